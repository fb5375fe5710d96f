#pragma once
// The application's idle event.  The handler runs whenever the user-interface
// thread's event queue has emptied, also inside modal dialogs.  It returns
// Done: false asks for the next call at once, true waits for the next event
// (no busy loop).  Dialogs that must act on their own install a handler of
// their own and restore the previous one when they close.
#include <functional>
#include <memory>

using TIdleHandler = std::function<bool()>;

// Starts idle handling for the running application (once, after QApplication exists).
void InstallIdleDispatch();
// Sets the handler and returns the previous one (which may be empty).
TIdleHandler SetIdleHandler(TIdleHandler handler);
const TIdleHandler& CurrentIdleHandler();

// A step of a window's own put in front of the handler that was current,
// which still runs after it.  When the owner goes while a later handler
// still calls this one, the link stays as a plain call of the one before;
// when it is still the current handler, the one before comes back.
class TChainedIdleStep {
public:
    TChainedIdleStep() = default;
    ~TChainedIdleStep();
    TChainedIdleStep(const TChainedIdleStep&) = delete;
    TChainedIdleStep& operator=(const TChainedIdleStep&) = delete;
    void Install(std::function<void()> step);

private:
    struct TLink;
    struct TCall;
    std::shared_ptr<TLink> FLink;
};

// Swaps in a handler for the lifetime of a scope.
class TIdleHandlerScope {
public:
    explicit TIdleHandlerScope(TIdleHandler handler) : FPrevious(SetIdleHandler(std::move(handler))) {}
    ~TIdleHandlerScope() { SetIdleHandler(std::move(FPrevious)); }
    TIdleHandlerScope(const TIdleHandlerScope&) = delete;
    TIdleHandlerScope& operator=(const TIdleHandlerScope&) = delete;

private:
    TIdleHandler FPrevious;
};
