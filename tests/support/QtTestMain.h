#pragma once
// GUI tests run on Qt's offscreen platform inside one application object,
// made by the one main of the GUI test programs (QtTestMain.cpp), which
// dispatches idle time and focus changes as the program does.
#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLayout>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

// The application object of a test program: a TTestApplication unless the
// program names another kind, once, at namespace scope:
//   const bool kApplication = UseTestApplication<TZiaApplication>();
using TTestApplicationMaker = std::function<std::unique_ptr<QApplication>(int& argc, char** argv)>;
bool SetTestApplicationMaker(TTestApplicationMaker maker);
template <class App>
bool UseTestApplication()
{
    return SetTestApplicationMaker([](int& argc, char** argv) { return std::make_unique<App>(argc, argv); });
}
// The maker the main uses.
const TTestApplicationMaker& TestApplicationMaker();

// As the program's application object: an error that escapes an event
// handler goes to the error display (here, a list) instead of ending the run;
// a refused lock ends its operation silently.
class TTestApplication : public QApplication {
public:
    TTestApplication(int& argc, char** argv) : QApplication(argc, argv) {}
    bool notify(QObject* receiver, QEvent* event) override;
    std::vector<std::string> Errors;
    // Told of each error as it is recorded, for what else a test notes then.
    std::function<void(const std::string&)> OnError;
};
// The application object, when it is a TTestApplication.
TTestApplication& TestApp();

// Test failures show texts as text.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

// Runs a real event loop (one that waits, so idle calls happen) until the
// condition holds or the time is up.
inline bool WaitFor(const std::function<bool()>& condition, int ms = 3000)
{
    QElapsedTimer elapsed;
    elapsed.start();
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (condition() || elapsed.elapsed() > ms) loop.quit();
    });
    poll.start(10);
    if (!condition()) loop.exec();
    return condition();
}

// Lets the event loop run, waiting, for the given time.
inline void RunFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// What a person would see cut off in a window: every named, visible widget
// (Qt's own parts, named "qt_...", aside) that is smaller than its contents
// need or reaches outside its parent.  Empty when nothing is clipped.
inline QStringList ClippedWidgets(const QWidget* window)
{
    QStringList clipped;
    for (const QWidget* w : window->findChildren<QWidget*>()) {
        const QString name = w->objectName();
        if (name.isEmpty() || name.startsWith(QLatin1String("qt_")) || w->isWindow() ||
            !w->isVisibleTo(window))
            continue;
        const QString at = QStringLiteral("%1 %2,%3 %4x%5")
                               .arg(name)
                               .arg(w->x())
                               .arg(w->y())
                               .arg(w->width())
                               .arg(w->height());
        if (!w->parentWidget()->rect().contains(w->geometry()))
            clipped << at + QStringLiteral(" leaves its parent ") + w->parentWidget()->objectName();
        // Wrapped text needs a height that follows the width.
        QSize need = w->minimumSizeHint();
        if (w->layout() && w->layout()->hasHeightForWidth()) {
            need.setHeight(w->layout()->totalMinimumHeightForWidth(w->width()));
        } else if (!w->layout() && w->hasHeightForWidth()) {
            need.setHeight(w->heightForWidth(w->width()));
        }
        if (need.isValid() && (w->width() < need.width() || w->height() < need.height()))
            clipped << at + QStringLiteral(" needs %1x%2").arg(need.width()).arg(need.height());
    }
    return clipped;
}
