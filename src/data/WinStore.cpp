#include "data/WinStore.h"

#include <cstdio>
#include <cstring>
#include <iostream>

#include "app/WinUtil.h"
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

}  // namespace

TWinStore::TWinStore(TQuestionFunc ask, TStoreMessageFunc show) : FAsk(std::move(ask)), FShow(std::move(show))
{
    ++LiveStores();
    if (!IsamInitialized() && !IsamInit(8, true)) {
        const std::string text = "Error 2531 Create error: Unable to initialize database object." + ErrorSuffix();
        if (FShow) FShow(text, 2531);
        else std::cerr << text << '\n';
    }
}

TWinStore::~TWinStore()
{
    CloseQuietly();
    if (--LiveStores() == 0 && IsamInitialized()) IsamExit();
}

std::string TWinStore::ErrorSuffix()
{
    const int error = IsamError();
    return IsamErrorClass(error) >= 3 ? " (ISAM ERROR " + std::to_string(error) + ")" : "";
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
    if (!TIsamFile::Make(name, recordLength, KeyLength, false))
        throw ZiaError(2532, "Create error: Unable to create " + name + ErrorSuffix());
}

void TWinStore::Open(const std::string& name)
{
    if (!IsamInitialized())
        throw ZiaError(2533, "Open error: Unable to open " + name + ". Database object not initialized.");
    CloseQuietly();
    FFile = TIsamFile::Open(name);
    if (!FFile) throw ZiaError(2533, "Open error: Unable to open " + name + ErrorSuffix());
    FName = name;
    FKeyBuffer.clear();
    // The file starts unlocked.
    FFile->UnlockFile();
    FFile->UnlockAllRecords();
    IsamSetResult(IsamNoError);
}

void TWinStore::Close()
{
    if (!IsamInitialized() || !FFile) return;
    FFile->UnlockFile();
    FFile->UnlockAllRecords();
    const bool ok = FFile->Close();
    const std::string suffix = ErrorSuffix();
    FFile.reset();
    const std::string name = FName;
    FName.clear();
    if (!ok) throw ZiaError(2534, "Close error: Error while closing " + name + suffix);
}

void TWinStore::CloseQuietly()
{
    FFile.reset();  // closing the descriptors drops every lock
    FName.clear();
}

void TWinStore::Reopen()
{
    if (!IsOpen()) return;
    const std::string name = FName;
    Close();
    Open(name);
}

bool TWinStore::IsOpen() const { return IsamInitialized() && FFile != nullptr; }

std::string TWinStore::FileName() const { return FFile ? FName : std::string(); }

bool TWinStore::ChangedByOthers()
{
    if (!IsOpen()) return false;
    return FFile->KeyChangedByOthers(1);
}

void TWinStore::LockWholeFile(int errorCode, const std::string& errorText)
{
    if (!IsOpen()) {
        IsamSetResult(IsamFileNotOpen);
        throw ZiaError(errorCode, errorText + ErrorSuffix());
    }
    for (;;) {
        if (FFile->LockFile()) return;
        // Only a lock held elsewhere is worth waiting for; anything else is an error.
        if (IsamError() != IsamFileLocked) throw ZiaError(LockErrorCode, "Lock error" + ErrorSuffix());
        if (!AskRetry(FName + " is locked by another workstation. Try again?", FileLockedHelp))
            throw ZiaAbort(LockErrorCode);
    }
}

std::string TWinStore::Add(const TStoreRecord& record)
{
    LockWholeFile(2535, "Add error: Unable to add record to " + FileName());
    TFileUnlock unlock(*FFile);
    const std::string key = NextFreeKey();
    TStoreRecord stored = record;
    if (int(stored.size()) != FFile->RecordLength()) {
        IsamSetResult(IsamBadParameter);
        throw ZiaError(2535, "Add error: Unable to add record to " + FileName() + ErrorSuffix());
    }
    Scramble(stored.data(), stored.size());
    const std::int32_t ref = FFile->AddRecord(stored.data());
    if (!IsamOK()) throw ZiaError(2535, "Add error: Unable to add record to " + FileName() + ErrorSuffix());
    if (!FFile->AddKey(1, ref, key)) {
        // No record without a key is left behind.
        const std::string suffix = ErrorSuffix();
        FFile->DeleteRecord(ref);
        throw ZiaError(2536, "Add error: Unable to add index entry to " + FileName() + suffix);
    }
    return key;
}

void TWinStore::Delete(const std::string& key, std::int32_t ref)
{
    LockWholeFile(2538, "Delete error: Unable to delete index entry from " + FileName());
    TFileUnlock unlock(*FFile);
    if (!FFile->DeleteKey(1, ref, key))
        throw ZiaError(2538, "Delete error: Unable to delete index entry from " + FileName() + ErrorSuffix());
    if (!FFile->DeleteRecord(ref))
        throw ZiaError(2539, "Delete error: Unable to delete data record from " + FileName() + ErrorSuffix());
}

std::int32_t TWinStore::Find(const std::string& key)
{
    if (!IsOpen()) IsamSetResult(IsamFileNotOpen);
    const std::int32_t ref = IsOpen() ? FFile->FindKey(1, key) : 0;
    if (!IsamOK()) throw ZiaError(2540, "Find error: Unable to find record in " + FileName() + ErrorSuffix());
    return ref;
}

void TWinStore::LockRecord(std::int32_t ref)
{
    if (!IsOpen()) {
        IsamSetResult(IsamFileNotOpen);
        throw ZiaError(LockErrorCode, "Lock error" + ErrorSuffix());
    }
    for (;;) {
        if (FFile->LockRecord(ref)) return;
        if (IsamError() != IsamRecordLocked) throw ZiaError(LockErrorCode, "Lock error" + ErrorSuffix());
        if (!AskRetry("This record is in use by another work station. Try again?", RecordLockedHelp))
            throw ZiaAbort(LockErrorCode);
    }
}

void TWinStore::UnlockRecord(std::int32_t ref)
{
    if (!IsOpen()) IsamSetResult(IsamFileNotOpen);
    if (!IsOpen() || !FFile->UnlockRecord(ref))
        throw ZiaError(2541, "Unlock error: Unable to unlock record." + ErrorSuffix());
}

void TWinStore::Read(TStoreRecord& record, std::int32_t ref)
{
    if (!IsOpen()) IsamSetResult(IsamFileNotOpen);
    if (IsOpen()) record.resize(std::size_t(FFile->RecordLength()));
    if (!IsOpen() || !FFile->GetRecord(ref, record.data()))
        throw ZiaError(2542, "Read error: Unable to read record from " + FileName() + ErrorSuffix());
    Scramble(record.data(), record.size());
}

void TWinStore::Update(const TStoreRecord& record, std::int32_t ref)
{
    TStoreRecord stored = record;
    if (!IsOpen()) IsamSetResult(IsamFileNotOpen);
    else if (int(stored.size()) != FFile->RecordLength()) IsamSetResult(IsamBadParameter);
    else {
        Scramble(stored.data(), stored.size());
        FFile->PutRecord(ref, stored.data());
    }
    if (!IsamOK()) throw ZiaError(2543, "Save error: Unable to save changes to " + FileName() + ErrorSuffix());
}

std::string TWinStore::FirstKey(std::int32_t& ref)
{
    FKeyBuffer.clear();
    if (!IsOpen()) {
        IsamSetResult(IsamFileNotOpen);
        return FKeyBuffer;
    }
    FFile->ClearKey(1);
    if (!FFile->NextKey(1, ref, FKeyBuffer)) FKeyBuffer.clear();
    return FKeyBuffer;
}

std::string TWinStore::NextKey(std::int32_t& ref)
{
    if (!IsOpen()) {
        IsamSetResult(IsamFileNotOpen);
        FKeyBuffer.clear();
        return FKeyBuffer;
    }
    std::string key;
    FKeyBuffer = FFile->NextKey(1, ref, key) ? key : std::string();
    return FKeyBuffer;
}

std::string TWinStore::LastKey()
{
    if (!IsOpen()) {
        IsamSetResult(IsamFileNotOpen);
        return {};
    }
    std::int32_t ref = 0;
    std::string key;
    FFile->ClearKey(1);
    if (!FFile->PrevKey(1, ref, key)) key.clear();
    return key;
}

std::string TWinStore::NextFreeKey() { return FormatKey(StrToIntDefault(LastKey(), 0) + 1); }

bool TWinStore::LastOK() const { return IsamOK(); }

bool TWinStore::Restructure(const std::string& name, int recordLength)
{
    // Records whose first four bytes are not zero are deleted ones and are
    // dropped; the others are copied byte for byte, still scrambled.
    return TIsamFile::Restructure(name, recordLength, recordLength,
                                  [recordLength](const std::uint8_t* in, std::uint8_t* out) {
                                      if (GetLE32(in) != 0) return false;
                                      std::memcpy(out, in, std::size_t(recordLength));
                                      return true;
                                  });
}

bool TWinStore::Reindex(const std::string& name)
{
    // The counter starts again for every rebuild and goes up before each answer.
    int counter = 0;
    return TIsamFile::Reindex(name, KeyLength, false,
                              [&counter](const std::uint8_t*) { return FormatKey(++counter); });
}
