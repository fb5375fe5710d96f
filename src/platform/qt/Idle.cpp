/*
 * Calls one replaceable handler each time the event queue empties after some other event, and
 * calls it again while it returns false. A filter on the application marks every event. The
 * dispatcher's aboutToBlock then posts a low-priority idle event to the dispatch object, whose
 * event override runs the handler. A handler set before InstallIdleDispatch waits in a pending
 * slot and moves in at installation. TChainedIdleStep chains handlers: each link runs its step,
 * then the handler it replaced.
 */
#include "platform/qt/Idle.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEvent>
#include <QObject>

namespace {

// A type of its own lets the filter tell idle calls from every other event.
const QEvent::Type kIdleEvent = static_cast<QEvent::Type>(QEvent::registerEventType());

// Watches the event queue: any event other than our own idle call means the
// program did something, so the next empty queue deserves an idle call.
class TIdleDispatch : public QObject {
public:
    TIdleHandler Handler;

    TIdleDispatch()
    {
        QCoreApplication::instance()->installEventFilter(this);
        connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this,
                [this] { AboutToBlock(); });
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The event is passed on unchanged; the filter only watches.
        if (event->type() != kIdleEvent) FEventSeen = true;
        return QObject::eventFilter(watched, event);
    }

    bool event(QEvent* event) override
    {
        if (event->type() != kIdleEvent) return QObject::event(event);
        // These are cleared before the handler runs, so events the handler itself causes earn the
        // next idle call.
        FPosted = false;
        FEventSeen = false;
        FWantMore = false;
        if (Handler) {
            // A copy: the handler may replace itself while it runs.
            const TIdleHandler handler = Handler;
            FWantMore = !handler();
        }
        return true;
    }

private:
    void AboutToBlock()
    {
        // At most one idle event is queued at a time. With no event since the last call and no
        // request for more, nothing is posted, so an idle program sleeps.
        if (FPosted || !(FEventSeen || FWantMore)) return;
        FPosted = true;
        QCoreApplication::postEvent(this, new QEvent(kIdleEvent), Qt::LowEventPriority);
    }

    bool FPosted = false;
    // Starts true so that the first time the queue empties brings an idle call.
    bool FEventSeen = true;
    bool FWantMore = false;
};

TIdleDispatch*& Dispatch()
{
    static TIdleDispatch* dispatch = nullptr;
    return dispatch;
}

TIdleHandler& PendingHandler()
{
    static TIdleHandler handler;
    return handler;
}

}  // namespace

void InstallIdleDispatch()
{
    if (Dispatch()) return;
    Dispatch() = new TIdleDispatch;
    Dispatch()->setParent(QCoreApplication::instance());
    Dispatch()->Handler = std::move(PendingHandler());
}

TIdleHandler SetIdleHandler(TIdleHandler handler)
{
    // Before installation the handler goes to the pending slot, which InstallIdleDispatch moves
    // into the dispatch object.
    TIdleHandler& slot = Dispatch() ? Dispatch()->Handler : PendingHandler();
    TIdleHandler previous = std::move(slot);
    slot = std::move(handler);
    return previous;
}

const TIdleHandler& CurrentIdleHandler() { return Dispatch() ? Dispatch()->Handler : PendingHandler(); }

struct TChainedIdleStep::TLink {
    std::function<void()> Step;
    TIdleHandler Previous;
};

struct TChainedIdleStep::TCall {
    std::shared_ptr<TLink> Link;
    bool operator()() const
    {
        if (Link->Step) Link->Step();
        // A copy: the handler before may be replaced while it runs.
        const TIdleHandler previous = Link->Previous;
        // With no handler before it, the chain reports done.
        return previous ? previous() : true;
    }
};

void TChainedIdleStep::Install(std::function<void()> step)
{
    // Shared with the TCall in the handler, so the link outlives this object while a later handler
    // still holds it.
    FLink = std::make_shared<TLink>(TLink{std::move(step), {}});
    FLink->Previous = SetIdleHandler(TCall{FLink});
}

TChainedIdleStep::~TChainedIdleStep()
{
    if (!FLink) return;
    // Cleared first, so a link still held by a later handler only passes the call on to the one
    // before.
    FLink->Step = nullptr;
    const auto* current = CurrentIdleHandler().target<TCall>();
    // The previous handler is put back only when this link is still current; otherwise resetting
    // would drop the handlers installed after it.
    if (current && current->Link == FLink) SetIdleHandler(std::move(FLink->Previous));
}
