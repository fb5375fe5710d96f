#pragma once
// A keyed record store over the ISAM engine (data/isam): creates, opens and
// closes file pairs, numbers new records with five-digit keys, locks, reads,
// writes, deletes and walks records in key order, rebuilds damaged files, and
// turns every engine failure into an exception with a numbered message.
//
// Records are stored scrambled: every byte from offset 4 on is exclusive-ored
// with one fixed mask byte.  The first four bytes are left for the engine,
// which marks deleted records there.
//
// A lock held by another workstation is first waited for a moment, trying
// again with growing pauses (the whole-file lock of one add or delete lasts
// a few milliseconds; a record lock is held while a person edits, so it is
// waited for less).  A lock still held then asks "Try again?" through the
// question function, and No ends the operation with the silent ZiaAbort(2537).
//
// The file's change mark (ChangedByOthers) covers keys added or removed and
// records written by any other workstation, and is carried across Reopen:
// a change made elsewhere while this store reopens is not lost.
// Every message names the file, also once it has been closed.
//
// Each store keeps the outcome of the last engine operation it made
// (LastError, LastOK): two stores, as two workstations, never see each
// other's.  A failed add or delete leaves the file as it was.
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "data/RespData.h"
#include "platform/Question.h"

class TIsamFile;

using TStoreRecord = std::vector<std::uint8_t>;
// Shows a message that asks nothing (an error box with OK): text and help context.
using TStoreMessageFunc = std::function<void(const std::string& text, int helpContext)>;

class TWinStore {
public:
    static constexpr int KeyLength = 5;
    static constexpr std::uint8_t ScrambleMask = 0xA7;
    static constexpr int LockErrorCode = 2537;

    // Initialises the engine unless it already is; a failure is shown through
    // show (the store still exists, and every operation then fails).
    explicit TWinStore(TQuestionFunc ask = {}, TStoreMessageFunc show = {});
    virtual ~TWinStore();
    TWinStore(const TWinStore&) = delete;
    TWinStore& operator=(const TWinStore&) = delete;

    // Without a question function every lock conflict is answered No (after the wait).
    void SetQuestion(TQuestionFunc ask) { FAsk = std::move(ask); }
    // How long a lock held elsewhere is waited for before the question, in
    // milliseconds: the whole-file lock and a record lock.
    void SetLockWaits(int fileMs, int recordMs)
    {
        FFileLockWait = fileMs;
        FRecordLockWait = recordMs;
    }
    static constexpr int DefaultFileLockWait = 2000;
    static constexpr int DefaultRecordLockWait = 500;
    void SetMessage(TStoreMessageFunc show) { FShow = std::move(show); }

    void CreateFile(const std::string& name, int recordLength);
    virtual void Open(const std::string& name);
    void Close();
    void Reopen();
    bool IsOpen() const;
    std::string FileName() const;
    // Whether another workstation added, deleted or changed respondents
    // since this store last looked; false when no file is open.
    bool ChangedByOthers();
    // Whether another workstation holds the lock of this record now.
    bool RecordLockedElsewhere(std::int32_t ref);
    // Whether the open file is still the one under its name (false once its
    // folder has gone); false when no file is open.
    bool StillThere();
    // The file named in messages: the open one, or the one open last.
    const std::string& MessageName() const { return FFile ? FName : FLastName; }
    // The record length of the open file (0 when none is open).
    int FileRecordLength() const;

    virtual std::string Add(const TStoreRecord& record);
    // Removes the key and the record.  A record that another workstation has
    // locked is not deleted (2539), and nothing is changed.
    void Delete(const std::string& key, std::int32_t ref);
    std::int32_t Find(const std::string& key);
    void LockRecord(std::int32_t ref);
    void UnlockRecord(std::int32_t ref);
    virtual void Read(TStoreRecord& record, std::int32_t ref);
    virtual void Update(const TStoreRecord& record, std::int32_t ref);

    // Walks in key order; the key is empty when there is none (then LastOK() is false).
    std::string FirstKey(std::int32_t& ref);
    std::string NextKey(std::int32_t& ref);
    std::string LastKey();
    // The largest key plus one, "%5.5d"; "00001" in an empty file.
    std::string NextFreeKey();
    // The outcome of this store's last engine operation: its error number
    // (IsamNoError when it succeeded).
    bool LastOK() const { return FError == 0; }
    int LastError() const { return FError; }

    // Rewrites the data file without its deleted records; the file must be closed everywhere.
    virtual bool Restructure(const std::string& name, int recordLength);
    // Builds a new index numbering the records 00001, 00002, ... in data-file order.
    bool Reindex(const std::string& name);

    // " (ISAM ERROR n)" when the last error is a serious one (class 3 and 4), else "".
    std::string ErrorSuffix() const;
    // Why the last operation failed, in words, for the errors a user can do
    // something about ("the disk is full"); empty for the others.
    std::string ErrorReason() const;
    // ": " and the reason, when there is one, then the suffix.
    std::string ReasonAndSuffix() const;
    // Scrambles or unscrambles (the same thing) a stored record.
    static void Scramble(std::uint8_t* record, std::size_t size);
    static std::string FormatKey(int number);

protected:
    // Closes without raising, for clean-up on the way out of a failure.
    void CloseQuietly();
    // Keeps an error found by a check of the store's own, for the message suffix.
    void SetLastError(int error) { FError = error; }

private:
    void LockWholeFile(int errorCode, const std::string& errorText);
    // Tries the lock again and again with growing pauses for up to ms
    // milliseconds; true once it is taken, false when it is still held
    // elsewhere, or on another error (in FError).
    template <class TTry>
    bool WaitForLock(TTry tryLock, int conflictError, int ms);
    // Fails with IsamFileGone when the open file is no longer under its name.
    bool CheckStillThere();
    bool AskRetry(const std::string& text, int helpContext);
    // Keeps the outcome of an engine operation; true when it succeeded.
    bool Result(int error)
    {
        FError = error;
        return error == 0;
    }
    // Keeps the outcome of the open file's last operation; its success.
    bool FileResult();

    std::unique_ptr<TIsamFile> FFile;
    int FError = 0;
    std::string FName;
    std::string FLastName;        // the file open last, for messages
    bool FChangePending = false;  // a change by others seen by a handle since closed
    int FFileLockWait = DefaultFileLockWait;
    int FRecordLockWait = DefaultRecordLockWait;
    std::string FKeyBuffer;                 // the key of the last walk step
    std::set<std::int32_t> FLockedRecords;  // the records this store has locked
    TQuestionFunc FAsk;
    TStoreMessageFunc FShow;
};
