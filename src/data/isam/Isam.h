#pragma once
// The ISAM engine's process-wide state (whether it is initialised, and with
// how many page buffers) and its error numbers.  The outcome of an operation
// belongs to the handle it was made on (TIsamFile::LastError); operations
// without a handle give theirs as a TIsamResult.
#include <string>

// Error numbers.  The thousands give the error class: 1 lock conflicts,
// 2 errors the file survives, 3 and 4 serious errors.
enum TIsamErrorCode : int {
    IsamNoError = 0,
    // class 1: another workstation holds a lock
    IsamFileLocked = 1001,    // the whole-file lock is held elsewhere
    IsamRecordLocked = 1002,  // the record is locked elsewhere
    IsamFileInUse = 1003,     // opened elsewhere (rebuild), or being rebuilt
    // class 2: the file is unharmed
    IsamKeyNotFound = 2001,
    IsamDuplicateKey = 2002,
    IsamNoMoreKeys = 2003,     // a walk went past the last (or first) key
    IsamBadKey = 2004,         // empty, too long, or holding a zero byte
    IsamBadReference = 2005,   // no such record slot
    IsamRecordDeleted = 2006,  // the slot holds a deleted record
    IsamNotInitialized = 2007,
    IsamAlreadyInitialized = 2008,
    IsamFileNotOpen = 2009,
    IsamBadParameter = 2010,  // key number, record or key length
    IsamFileFull = 2011,      // no record reference left
    // class 3: the file cannot be used as it is
    IsamFileNotFound = 3001,
    IsamNotIsamFile = 3002,  // the data file's header is not ours
    IsamIndexMissing = 3003,
    IsamIndexDamaged = 3004,
    IsamIndexMismatch = 3005,  // the index belongs to another data file
    IsamDataDamaged = 3006,
    IsamReadError = 3007,
    IsamWriteError = 3008,
    IsamCreateError = 3009,
    IsamRecordLengthMismatch = 3010,
    IsamDiskFull = 3011,  // a write found no room on the disk
    IsamFileGone = 3012,  // the file (or its folder) is no longer under its name
    // class 4
    IsamOutOfMemory = 4001,
    IsamInternalError = 4002,
};

// The outcome of an operation that has no handle to keep it: an error
// number, IsamNoError when it succeeded (then it tests true).
struct TIsamResult {
    int Error = IsamNoError;
    explicit operator bool() const { return Error == IsamNoError; }
};

// Initialises the engine with the given number of index page buffers per
// open file.  Initialising twice fails with IsamAlreadyInitialized.
TIsamResult IsamInit(int pageBuffers, bool network);
bool IsamInitialized();
void IsamExit();
int IsamPageBuffers();

// 0 no error; 1 and 2 lock conflicts and errors the file survives; 3 and 4 serious.
int IsamErrorClass(int error);
// Short English description of an error number (for diagnostics).
std::string IsamErrorText(int error);
