#include "data/WinStore.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <random>
#include <thread>

#include "app/HelpContexts.h"
#include "app/Utilities.h"
#include "app/ZiaError.h"
#include "data/isam/Isam.h"
#include "data/isam/IsamFile.h"
#include "data/isam/IsamIO.h"

namespace {

// The engine is initialised once per process; it is shut down when the last
// store goes, so a second store (a test's second workstation) keeps working.
int& LiveStores()
{
    static int count = 0;
    return count;
}

// Releases the whole-file lock when an add or delete ends, also by an exception.
class TFileUnlock {
public:
    explicit TFileUnlock(TIsamFile& file) : FFile(file) {}
    ~TFileUnlock() { FFile.UnlockFile(); }

private:
    TIsamFile& FFile;
};

// Releases a record lock that a delete took for itself, also by an exception.
class TRecordUnlock {
public:
    TRecordUnlock(TIsamFile& file, std::int32_t ref) : FFile(file), FRef(ref) {}
    ~TRecordUnlock()
    {
        if (FRef > 0) FFile.UnlockRecord(FRef);
    }
    void Keep() { FRef = 0; }

private:
    TIsamFile& FFile;
    std::int32_t FRef;
};

}  // namespace

TWinStore::TWinStore(TQuestionFunc ask, TStoreMessageFunc show) : FAsk(std::move(ask)), FShow(std::move(show))
{
    ++LiveStores();
    if (!IsamInitialized() && !Result(IsamInit(8, true).Error)) {
        const std::string text = "Error " + std::to_string(HelpContext::DatabaseInitError) +
                                 " Create error: Unable to initialize database object." + ErrorSuffix();
        if (FShow) FShow(text, HelpContext::DatabaseInitError);
        else std::cerr << text << '\n';
    }
}

TWinStore::~TWinStore()
{
    CloseQuietly();
    if (--LiveStores() == 0 && IsamInitialized()) IsamExit();
}

std::string TWinStore::ErrorSuffix() const
{
    return IsamErrorClass(FError) >= 3 ? " (ISAM ERROR " + std::to_string(FError) + ")" : "";
}

bool TWinStore::FileResult()
{
    int error = FFile->LastError();
    // A write that found no room says so: the user can free some.
    if (error == IsamWriteError && IsamNoRoom(IsamLastWriteErrno())) error = IsamDiskFull;
    return Result(error);
}

std::string TWinStore::ErrorReason() const
{
    switch (FError) {
    case IsamDiskFull:
        return "the disk is full";
    case IsamFileGone:
        return "the file is no longer there (its folder or network drive may have gone)";
    case IsamFileNotFound:
        return "the file cannot be found (its folder or network drive may have gone)";
    case IsamFileLocked:
        return "it is locked by another workstation";
    case IsamRecordLocked:
        return "the record is in use by another workstation";
    case IsamFileInUse:
        return "the file is open at another workstation";
    default:
        return {};
    }
}

std::string TWinStore::ReasonAndSuffix() const
{
    const std::string reason = ErrorReason();
    return (reason.empty() ? std::string() : ": " + reason) + ErrorSuffix();
}

bool TWinStore::CheckStillThere()
{
    if (FFile->StillAtName()) return true;
    return Result(IsamFileGone);
}

bool TWinStore::StillThere() { return IsOpen() && FFile->StillAtName(); }

template <class TTry>
bool TWinStore::WaitForLock(TTry tryLock, int conflictError, int ms)
{
    using Clock = std::chrono::steady_clock;
    const auto end = Clock::now() + std::chrono::milliseconds(ms);
    // Pauses from 1 ms, doubling up to 20 ms, each a little longer or
    // shorter at random, so two workstations waiting for each other do not
    // keep meeting in step.
    thread_local std::minstd_rand jitter{std::random_device{}()};
    int pause = 1000;
    for (;;) {
        if (tryLock()) return true;
        if (FError != conflictError) return false;
        const auto now = Clock::now();
        if (now >= end) return false;
        const auto sleep = std::min<Clock::duration>(
            std::chrono::microseconds(pause / 2 + int(jitter() % unsigned(pause))), end - now);
        std::this_thread::sleep_for(sleep);
        pause = std::min(pause * 2, 20000);
    }
}

void TWinStore::Scramble(std::uint8_t* record, std::size_t size)
{
    for (std::size_t i = 4; i < size; ++i) record[i] ^= ScrambleMask;
}

std::string TWinStore::FormatKey(int number)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "%5.5d", number);
    return buf;
}

bool TWinStore::AskRetry(const std::string& text, int helpContext)
{
    if (!FAsk) return false;
    return FAsk(TQuestion{text, helpContext, false}) == TAnswer::Yes;
}

void TWinStore::CreateFile(const std::string& name, int recordLength)
{
    if (!IsamInitialized())
        throw ZiaError(2532, "Create error: Unable to create " + name + ". Database object not initialized.");
    if (!Result(TIsamFile::Make(name, recordLength, KeyLength, false).Error))
        throw ZiaError(2532, "Create error: Unable to create " + name + ReasonAndSuffix());
}

void TWinStore::Open(const std::string& name)
{
    if (!IsamInitialized())
        throw ZiaError(2533, "Open error: Unable to open " + name + ". Database object not initialized.");
    CloseQuietly();
    TIsamResult opened;
    FFile = TIsamFile::Open(name, &opened);
    if (!Result(opened.Error)) throw ZiaError(2533, "Open error: Unable to open " + name + ReasonAndSuffix());
    FName = name;
    FLastName = name;
    FKeyBuffer.clear();
    FLockedRecords.clear();
    FChangePending = false;
    // The file starts unlocked.
    FFile->UnlockFile();
    FFile->UnlockAllRecords();
    Result(IsamNoError);
}

void TWinStore::Close()
{
    if (!IsamInitialized() || !FFile) return;
    FFile->UnlockFile();
    FFile->UnlockAllRecords();
    FFile->Close();
    const bool ok = FileResult();
    FFile.reset();
    FLockedRecords.clear();
    const std::string name = FName;
    FName.clear();
    if (!ok) throw ZiaError(2534, "Close error: Error while closing " + name + ErrorSuffix());
}

void TWinStore::CloseQuietly()
{
    FFile.reset();  // closing the descriptors drops every lock
    FLockedRecords.clear();
    FName.clear();
}

void TWinStore::Reopen()
{
    if (!IsOpen()) return;
    // The new handle is opened before the old one closes, and the old one
    // is asked last whether others changed the file: a change made by
    // another workstation in between is seen by one or the other.
    const std::string name = FName;
    const bool pending = FChangePending || FFile->KeyChangedByOthers(1);
    TIsamResult opened;
    std::unique_ptr<TIsamFile> fresh = TIsamFile::Open(name, &opened);
    if (!fresh) {
        Close();
        Result(opened.Error);
        throw ZiaError(2533, "Open error: Unable to open " + name + ReasonAndSuffix());
    }
    const bool changed = pending || FFile->KeyChangedByOthers(1);
    Close();
    FFile = std::move(fresh);
    FName = name;
    FKeyBuffer.clear();
    FFile->UnlockFile();
    FFile->UnlockAllRecords();
    FChangePending = changed;
    Result(IsamNoError);
}

bool TWinStore::IsOpen() const { return IsamInitialized() && FFile != nullptr; }

std::string TWinStore::FileName() const { return FFile ? FName : std::string(); }

int TWinStore::FileRecordLength() const { return FFile ? FFile->RecordLength() : 0; }

bool TWinStore::ChangedByOthers()
{
    if (!IsOpen()) return false;
    bool changed = FFile->KeyChangedByOthers(1);
    FileResult();
    if (FChangePending) {
        FChangePending = false;
        changed = true;
    }
    return changed;
}

bool TWinStore::RecordLockedElsewhere(std::int32_t ref)
{
    return IsOpen() && FFile->RecordLockedByOthers(ref);
}

void TWinStore::LockWholeFile(int errorCode, const std::string& errorText)
{
    if (!IsOpen()) {
        Result(IsamFileNotOpen);
        throw ZiaError(errorCode, errorText + ErrorSuffix());
    }
    for (;;) {
        // The whole-file lock of another workstation's add or delete lasts a
        // moment: it is waited for before anybody is asked.
        if (WaitForLock(
                [this] {
                    FFile->LockFile();
                    return FileResult();
                },
                IsamFileLocked, FFileLockWait))
            break;
        // Only a lock held elsewhere is worth waiting for; anything else is an error.
        if (FError != IsamFileLocked)
            throw ZiaError(LockErrorCode, "Lock error: " + MessageName() + ReasonAndSuffix());
        if (!AskRetry(FName + " is locked by another workstation. Try again?", HelpContext::FileLocked))
            throw ZiaAbort(LockErrorCode);
    }
    // A file whose folder has gone would take the change and lose it with the folder.
    if (!CheckStillThere()) {
        FFile->UnlockFile();
        throw ZiaError(errorCode, errorText + ReasonAndSuffix());
    }
}

std::string TWinStore::Add(const TStoreRecord& record)
{
    const std::string addError = "Add error: Unable to add record to ";
    IsamClearWriteErrno();
    LockWholeFile(2535, addError + MessageName());
    TFileUnlock unlock(*FFile);
    const std::string key = NextFreeKey();
    TStoreRecord stored = record;
    if (int(stored.size()) != FFile->RecordLength()) {
        Result(IsamBadParameter);
        throw ZiaError(2535, addError + FileName() + ErrorSuffix());
    }
    Scramble(stored.data(), stored.size());
    const std::int32_t ref = FFile->AddRecord(stored.data());
    if (!FileResult()) throw ZiaError(2535, addError + FileName() + ReasonAndSuffix());
    FFile->AddKey(1, ref, key);
    if (!FileResult()) {
        // No record without a key is left behind; the message tells why the key failed.
        const std::string suffix = ReasonAndSuffix();
        const int error = FError;
        FFile->DeleteRecord(ref);
        Result(error);
        throw ZiaError(2536, "Add error: Unable to add index entry to " + FileName() + suffix);
    }
    return key;
}

void TWinStore::Delete(const std::string& key, std::int32_t ref)
{
    const std::string keyError = "Delete error: Unable to delete index entry from ";
    const std::string recordError = "Delete error: Unable to delete data record from ";
    IsamClearWriteErrno();
    LockWholeFile(2538, keyError + MessageName());
    TFileUnlock unlock(*FFile);
    // A record that another workstation has locked is being edited there:
    // the delete is refused before the key goes.  Its lock is held from here
    // until the record is gone, so no workstation takes it half way; a lock
    // this store held already stays for its caller to release.
    TRecordUnlock release(*FFile, ref);
    if (FLockedRecords.count(ref)) release.Keep();
    else if (!FFile->LockRecord(ref)) {
        release.Keep();
        FileResult();
        if (FError == IsamRecordLocked) throw ZiaError(2539, recordError + FileName() + ReasonAndSuffix());
        // Any other failure (a reference past the file) is the key's or the record's to report.
    }
    FFile->DeleteKey(1, ref, key);
    if (!FileResult()) throw ZiaError(2538, keyError + FileName() + ReasonAndSuffix());
    FFile->DeleteRecord(ref);
    if (!FileResult()) {
        // The key goes back, so the record is neither kept without a key
        // (a rebuild would bring it back) nor its key left without a record.
        const std::string suffix = ReasonAndSuffix();
        const int error = FError;
        FFile->AddKey(1, ref, key);
        Result(error);
        throw ZiaError(2539, recordError + FileName() + suffix);
    }
}

std::int32_t TWinStore::Find(const std::string& key)
{
    if (!IsOpen()) Result(IsamFileNotOpen);
    const std::int32_t ref = IsOpen() ? FFile->FindKey(1, key) : 0;
    if (IsOpen()) FileResult();
    if (!LastOK())
        throw ZiaError(2540, "Find error: Unable to find record in " + MessageName() + ReasonAndSuffix());
    return ref;
}

void TWinStore::LockRecord(std::int32_t ref)
{
    if (!IsOpen()) {
        Result(IsamFileNotOpen);
        throw ZiaError(LockErrorCode, "Lock error: " + MessageName() + ReasonAndSuffix());
    }
    for (;;) {
        // Another workstation may be saving this record this moment; one
        // that a person is editing there is not waited for long.
        if (WaitForLock(
                [this, ref] {
                    FFile->LockRecord(ref);
                    return FileResult();
                },
                IsamRecordLocked, FRecordLockWait)) {
            FLockedRecords.insert(ref);
            return;
        }
        if (FError != IsamRecordLocked)
            throw ZiaError(LockErrorCode, "Lock error: " + MessageName() + ReasonAndSuffix());
        if (!AskRetry("This record is in use by another work station. Try again?", HelpContext::RecordLocked))
            throw ZiaAbort(LockErrorCode);
    }
}

void TWinStore::UnlockRecord(std::int32_t ref)
{
    if (!IsOpen()) Result(IsamFileNotOpen);
    else {
        FFile->UnlockRecord(ref);
        FileResult();
        FLockedRecords.erase(ref);
    }
    if (!LastOK())
        throw ZiaError(2541,
                       "Unlock error: Unable to unlock record in " + MessageName() + "." + ErrorSuffix());
}

void TWinStore::Read(TStoreRecord& record, std::int32_t ref)
{
    if (!IsOpen()) Result(IsamFileNotOpen);
    else {
        record.resize(std::size_t(FFile->RecordLength()));
        FFile->GetRecord(ref, record.data());
        FileResult();
    }
    if (!LastOK())
        throw ZiaError(2542, "Read error: Unable to read record from " + MessageName() + ReasonAndSuffix());
    Scramble(record.data(), record.size());
}

void TWinStore::Update(const TStoreRecord& record, std::int32_t ref)
{
    TStoreRecord stored = record;
    IsamClearWriteErrno();
    if (!IsOpen()) Result(IsamFileNotOpen);
    else if (int(stored.size()) != FFile->RecordLength()) Result(IsamBadParameter);
    else if (CheckStillThere()) {
        Scramble(stored.data(), stored.size());
        FFile->PutRecord(ref, stored.data());
        FileResult();
    }
    if (!LastOK())
        throw ZiaError(2543, "Save error: Unable to save changes to " + MessageName() + ReasonAndSuffix());
}

std::string TWinStore::FirstKey(std::int32_t& ref)
{
    FKeyBuffer.clear();
    if (!IsOpen()) {
        Result(IsamFileNotOpen);
        return FKeyBuffer;
    }
    FFile->ClearKey(1);
    if (!FFile->NextKey(1, ref, FKeyBuffer)) FKeyBuffer.clear();
    FileResult();
    return FKeyBuffer;
}

std::string TWinStore::NextKey(std::int32_t& ref)
{
    if (!IsOpen()) {
        Result(IsamFileNotOpen);
        FKeyBuffer.clear();
        return FKeyBuffer;
    }
    std::string key;
    FKeyBuffer = FFile->NextKey(1, ref, key) ? key : std::string();
    FileResult();
    return FKeyBuffer;
}

std::string TWinStore::LastKey()
{
    if (!IsOpen()) {
        Result(IsamFileNotOpen);
        return {};
    }
    std::int32_t ref = 0;
    std::string key;
    FFile->ClearKey(1);
    if (!FFile->PrevKey(1, ref, key)) key.clear();
    FileResult();
    return key;
}

std::string TWinStore::NextFreeKey() { return FormatKey(StrToIntDefault(LastKey(), 0) + 1); }

bool TWinStore::Restructure(const std::string& name, int recordLength)
{
    // Records whose first four bytes are not zero are deleted ones and are
    // dropped; the others are copied byte for byte, still scrambled.
    return Result(TIsamFile::Restructure(name, recordLength, recordLength,
                                         [recordLength](const std::uint8_t* in, std::uint8_t* out) {
                                             if (GetLE32(in) != 0) return false;
                                             std::memcpy(out, in, std::size_t(recordLength));
                                             return true;
                                         })
                      .Error);
}

bool TWinStore::Reindex(const std::string& name)
{
    // The counter starts again for every rebuild and goes up before each answer.
    int counter = 0;
    return Result(TIsamFile::Reindex(name, KeyLength, false, [&counter](const std::uint8_t*) {
                      return FormatKey(++counter);
                  }).Error);
}
