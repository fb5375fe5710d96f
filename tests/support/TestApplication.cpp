#include "support/QtTestMain.h"

#include "app/ZiaError.h"

namespace {
TTestApplicationMaker& Maker()
{
    // Built on first use, so a namespace-scope UseTestApplication in any file can replace it
    // before main asks for it.
    static TTestApplicationMaker maker = [](int& argc, char** argv) {
        return std::unique_ptr<QApplication>(std::make_unique<TTestApplication>(argc, argv));
    };
    return maker;
}
}  // namespace

bool SetTestApplicationMaker(TTestApplicationMaker maker)
{
    Maker() = std::move(maker);
    // Returns true only so the call can initialise a namespace-scope bool.
    return true;
}

const TTestApplicationMaker& TestApplicationMaker() { return Maker(); }

bool TTestApplication::notify(QObject* receiver, QEvent* event)
{
    // A ZiaAbort is swallowed unrecorded, another std::exception is recorded, and both leave the
    // event unhandled. Any other exception propagates.
    try {
        return QApplication::notify(receiver, event);
    } catch (const ZiaAbort&) {
    } catch (const std::exception& e) {
        Errors.push_back(e.what());
        if (OnError) OnError(Errors.back());
    }
    return false;
}

TTestApplication& TestApp() { return *static_cast<TTestApplication*>(QCoreApplication::instance()); }
