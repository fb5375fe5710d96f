/*
 * Holds the engine's process-wide state in one function-local object that every function here
 * reads or changes. IsamInit turns it on once, IsamExit turns it off, and the error helpers sort
 * error numbers into classes and describe them in words.
 */
#include "data/isam/Isam.h"

namespace {

// One engine per process, as with the engine this stands in for.
struct TIsamState {
    bool Initialized = false;
    // Until a successful IsamInit, IsamPageBuffers reports this default of 8.
    int PageBuffers = 8;
};

TIsamState& State()
{
    // A function-local static is built on its first call, so callers from other files' static
    // set-up still find it ready.
    static TIsamState state;
    return state;
}

}  // namespace

TIsamResult IsamInit(int pageBuffers, bool /*network: locking is always on*/)
{
    auto& s = State();
    // Checked before the parameter, so a second call reports IsamAlreadyInitialized even with
    // pageBuffers 0 and keeps the earlier count.
    if (s.Initialized) return {IsamAlreadyInitialized};
    if (pageBuffers < 1) return {IsamBadParameter};
    s.Initialized = true;
    s.PageBuffers = pageBuffers;
    return {};
}

bool IsamInitialized() { return State().Initialized; }

// Only the flag is cleared: the page buffer count stays, and a later IsamInit can succeed again.
void IsamExit() { State().Initialized = false; }

int IsamPageBuffers() { return State().PageBuffers; }

int IsamErrorClass(int error)
{
    if (error == IsamNoError) return 0;
    // The thousands digit is the class: 1002 gives 1, 3010 gives 3; anything outside 1000 to 4999,
    // such as 5000 or a negative number, counts as class 4.
    if (error >= 1000 && error < 5000) return error / 1000;
    return 4;
}

std::string IsamErrorText(int error)
{
    switch (error) {
    case IsamNoError:
        return "no error";
    case IsamFileLocked:
        return "file locked by another workstation";
    case IsamRecordLocked:
        return "record locked by another workstation";
    case IsamFileInUse:
        return "file in use by another workstation";
    case IsamKeyNotFound:
        return "key not found";
    case IsamDuplicateKey:
        return "duplicate key";
    case IsamNoMoreKeys:
        return "no more keys";
    case IsamBadKey:
        return "invalid key";
    case IsamBadReference:
        return "invalid record reference";
    case IsamRecordDeleted:
        return "record deleted";
    case IsamNotInitialized:
        return "engine not initialised";
    case IsamAlreadyInitialized:
        return "engine already initialised";
    case IsamFileNotOpen:
        return "file not open";
    case IsamBadParameter:
        return "invalid parameter";
    case IsamFileFull:
        return "file full";
    case IsamFileNotFound:
        return "file not found";
    case IsamNotIsamFile:
        return "not a data file";
    case IsamIndexMissing:
        return "index file missing";
    case IsamIndexDamaged:
        return "index file damaged";
    case IsamIndexMismatch:
        return "index file belongs to another data file";
    case IsamDataDamaged:
        return "data file damaged";
    case IsamReadError:
        return "read error";
    case IsamWriteError:
        return "write error";
    case IsamCreateError:
        return "cannot create file";
    case IsamRecordLengthMismatch:
        return "record length differs";
    case IsamDiskFull:
        return "the disk is full";
    case IsamFileGone:
        return "the file is no longer there";
    case IsamOutOfMemory:
        return "out of memory";
    case IsamInternalError:
        return "internal error";
    default:
        // An unlisted number such as 7 reads "error 7".
        return "error " + std::to_string(error);
    }
}
