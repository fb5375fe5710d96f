#pragma once
// The program-wide focus-change handler: called whenever the keyboard focus
// moves from one widget to another, also between windows.  Windows that act
// on focus changes install their own handler and restore the previous one
// when they close, as with the idle handler.
#include <functional>

class QWidget;

// old lost the focus, now gained it; either may be null (no widget of this
// program had, or has, the focus).
using TFocusHandler = std::function<void(QWidget* old, QWidget* now)>;

// Feeds the handler from the running application's focus changes (once,
// after QApplication exists; setting a handler does it too).  It also makes
// every window of the program give the keyboard back when it closes: after a
// dialog or a message box, the window that was active when it opened is
// active again, with its focus where it was, whatever the window manager did
// with the focus meanwhile.
void InstallFocusDispatch();

// Makes `window` the active window again and puts the focus back on `focus`
// when the window has none and that is still one of its widgets.  Nothing
// when the window is hidden.
void ReturnToWindow(QWidget* window, QWidget* focus);
// Sets the handler and returns the previous one (which may be empty).
TFocusHandler SetFocusHandler(TFocusHandler handler);
const TFocusHandler& CurrentFocusHandler();

// Swaps in a handler for the lifetime of a scope.
class TFocusHandlerScope {
public:
    explicit TFocusHandlerScope(TFocusHandler handler) : FPrevious(SetFocusHandler(std::move(handler))) {}
    ~TFocusHandlerScope() { SetFocusHandler(std::move(FPrevious)); }
    TFocusHandlerScope(const TFocusHandlerScope&) = delete;
    TFocusHandlerScope& operator=(const TFocusHandlerScope&) = delete;

private:
    TFocusHandler FPrevious;
};
