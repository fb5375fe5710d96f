#include "platform/Focus.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

namespace {

TFocusHandler& Handler()
{
    static TFocusHandler handler;
    return handler;
}

// Connects to the running application's focusChanged once per application
// object (tests make more than one in turn).
void EnsureConnected()
{
    static QPointer<QApplication> connectedTo;
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (!app || connectedTo == app) return;
    connectedTo = app;
    QObject::connect(app, &QApplication::focusChanged, app, [](QWidget* old, QWidget* now) {
        // A copy: the handler may replace itself while it runs.
        const TFocusHandler handler = Handler();
        if (handler) handler(old, now);
    });
}

}  // namespace

void InstallFocusDispatch() { EnsureConnected(); }

TFocusHandler SetFocusHandler(TFocusHandler handler)
{
    EnsureConnected();
    TFocusHandler previous = std::move(Handler());
    Handler() = std::move(handler);
    return previous;
}

const TFocusHandler& CurrentFocusHandler() { return Handler(); }
