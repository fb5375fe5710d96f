#include "platform/qt/Focus.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <vector>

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

// Remembers, for each dialog or message box while it is shown, the window
// that was active when it opened, and gives that window the keyboard back
// when it closes.  Closing two windows at once (a message box answered, then
// the dialog under it) can leave no window active on X11: the window manager
// hands the focus to a window that is just going away.
class TWindowReturn : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if ((event->type() != QEvent::Show && event->type() != QEvent::Hide) || !watched->isWidgetType())
            return false;
        auto* window = static_cast<QWidget*>(watched);
        if (!window->isWindow() || window->windowType() != Qt::Dialog) return false;
        std::erase_if(FShown, [](const TShown& s) { return !s.Window; });
        const auto it =
            std::find_if(FShown.begin(), FShown.end(), [&](const TShown& s) { return s.Window == window; });
        if (event->type() == QEvent::Show) {
            QWidget* from = QApplication::activeWindow();
            if (!from || from == window)
                from = window->parentWidget() ? window->parentWidget()->window() : nullptr;
            if (!from || it != FShown.end()) return false;
            FShown.push_back({window, from, from->focusWidget(), ++FSequence});
            return false;
        }
        if (it == FShown.end()) return false;
        const TShown shown = *it;
        FShown.erase(it);
        // Once the window system has settled, and once more a moment later
        // for a window manager that hands the focus on late.
        for (const int ms : {0, 150})
            QTimer::singleShot(ms, this, [this, shown] { ReturnIfLost(shown); });
        return false;
    }

private:
    struct TShown {
        QPointer<QWidget> Window;
        QPointer<QWidget> From;
        QPointer<QWidget> Focus;
        unsigned long long Sequence = 0;  // the order in which they were shown
    };
    // Back to the window it came from when no window has the keyboard, or
    // when the window it came from waits for an answer and another one has
    // the keyboard that cannot be used until it is answered.
    void ReturnIfLost(const TShown& closed)
    {
        QWidget* from = closed.From;
        if (!from || !from->isVisible()) return;
        QWidget* active = QApplication::activeWindow();
        QWidget* modal = QApplication::activeModalWidget();
        if (active && active->isVisible()) {
            if (active == from || modal != from) return;
        } else {
            // A dialog opened since keeps the keyboard: the newest one still shown.
            for (auto it = FShown.rbegin(); it != FShown.rend() && it->Sequence > closed.Sequence; ++it)
                if (it->Window && it->Window->isVisible() && it->Window != from) {
                    ReturnToWindow(it->Window, it->Window->focusWidget());
                    return;
                }
            if (modal && modal != from) {
                ReturnToWindow(modal, modal->focusWidget());
                return;
            }
        }
        ReturnToWindow(from, closed.Focus);
    }
    std::vector<TShown> FShown;
    unsigned long long FSequence = 0;
};

void EnsureWindowReturn()
{
    static QPointer<QApplication> installedIn;
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (!app || installedIn == app) return;
    installedIn = app;
    app->installEventFilter(new TWindowReturn(app));
}

}  // namespace

void InstallFocusDispatch()
{
    EnsureConnected();
    EnsureWindowReturn();
}

void ReturnToWindow(QWidget* window, QWidget* focus)
{
    if (!window || !window->isVisible()) return;
    if (QApplication::activeWindow() != window) {
        window->raise();
        window->activateWindow();
    }
    // The window keeps the focus where the program put it meanwhile (the
    // Output window after a report, say); only a window that lost it gets it back.
    if (focus && focus != window && !window->focusWidget() && focus->window() == window && focus->isVisible() &&
        focus->isEnabled())
        focus->setFocus(Qt::ActiveWindowFocusReason);
}

TFocusHandler SetFocusHandler(TFocusHandler handler)
{
    EnsureConnected();
    TFocusHandler previous = std::move(Handler());
    Handler() = std::move(handler);
    return previous;
}

const TFocusHandler& CurrentFocusHandler() { return Handler(); }
