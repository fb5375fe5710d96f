#pragma once
// What the data-entry tests share: the application object that routes an
// escaped error as the program's does, the scripted message boxes, a
// captured help viewer and small helpers for the widgets.
#include "support/QtTestMain.h"

#include "data/RespData.h"
#include "platform/qt/Help.h"
#include "platform/qt/MessageBox.h"

#include <QApplication>
#include <QColor>
#include <QImage>
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

// As the program's application object: an error that escapes an event
// handler goes to the error display (here, a list) instead of ending the run.
class TEntryTestApplication : public QApplication {
public:
    TEntryTestApplication(int& argc, char** argv) : QApplication(argc, argv) {}
    bool notify(QObject* receiver, QEvent* event) override;
    std::vector<std::string> Errors;
};
TEntryTestApplication& TestApp();

// Collects every message box instead of showing it; answers from Answers in
// turn, then with OK.
struct ScriptedMessages {
    std::vector<TShownMessage> Shown;
    std::vector<QMessageBox::StandardButton> Answers;
    TMessageScript Previous;
    ScriptedMessages();
    ~ScriptedMessages();
    QStringList Texts() const;
};

// The help pages opened, with a page of its own for each context asked
// about (a missing page would open the contents and hide a wrong context).
struct CapturedHelp {
    std::vector<std::string> Pages;
    THelpViewer Previous;
    std::vector<std::string> Made;
    std::string MadeFolder;
    explicit CapturedHelp(std::initializer_list<int> contexts);
    ~CapturedHelp();
};

// Shows a window and waits until it is the active one (keys, focus, idle).
bool ShowActive(QWidget* window);

// The responses as text, "*" where none; and back.
TResponses ResponsesOf(const std::string& text);
std::string TextOf(const TResponses& responses);

// A font twice the usual size, as a user with poor sight would choose.
QFont LargeFont();

template <typename T>
T* Named(const QObject* parent, const QString& name)
{
    return parent->findChild<T*>(name);
}
