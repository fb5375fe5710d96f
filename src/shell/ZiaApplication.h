#pragma once
// The application object: an error that escapes any command reaches the main
// window's handler instead of ending the program; a refused lock (ZiaAbort)
// ends its operation silently.
#include <QApplication>
#include <functional>
#include <string>

class TZiaApplication : public QApplication {
public:
    TZiaApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
    // Empty while no handler is attached (start-up, shutdown): errors are then dropped.
    std::function<void(const std::string&)> ExceptionHandler;
};
