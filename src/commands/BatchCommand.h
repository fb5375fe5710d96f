#pragma once
// The row-by-row walk that every command on the selected respondents shares,
// and the delete, export and import commands built on it.  The window only
// drives it: it hands over its rows (TBatchRows) and the person's answers
// (TConfirmFunc); tests hand over plain lists and scripted answers.
//
// For each selected row from the top, while the command has not been
// stopped: mark the row, find its key, lock the record (when the command
// changes it), read it, check that it is still the respondent the row shows
// (another workstation may have deleted it and given its key to someone
// else), act, then release the lock and reopen the store in every case, and
// unmark the row.  An error for one respondent is shown and
// the next one follows; a refused lock (ZiaAbort) skips the respondent
// without a word.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "data/RespData.h"
#include "data/ZIAStore.h"

class TExport;
class TImport;

// The answers of the per-respondent question.
enum class TConfirmResult { Yes, No, All, Abort };
using TConfirmFunc = std::function<TConfirmResult(const TRespData& record)>;

// The rows a command walks.  Selected() is asked once for every row before
// the walk starts: the selection the command works on is the one it found.
class TBatchRows {
public:
    virtual ~TBatchRows() = default;
    virtual int RowCount() const = 0;
    virtual bool Selected(int row) const = 0;
    virtual std::string RowKey(int row) const = 0;
    virtual void MarkRow(int /*row*/) {}
    virtual void UnmarkRow(int /*row*/) {}
    // Asked between respondents while nobody is asked anything (All, or
    // unattended): keeps the windows painting, and true stops the command
    // as Abort would.
    virtual bool StopRequested() { return false; }
    // Shows an error text ("code|message") for one respondent.
    virtual void ShowError(const std::string& text) = 0;
    // The respondent a row shows (its ListEntry), which the record read for
    // it must match; empty: not checked.
    virtual std::string RowText(int /*row*/) const { return {}; }
    // The row's key now belongs to another respondent than the one shown, or
    // to none: another workstation changed the file.  The row was skipped.
    virtual void RowChanged(int /*row*/, const std::string& /*shown*/) {}
    // The row's record stayed locked by another workstation after the wait,
    // and "Try again?" was answered No.  The row was skipped.
    virtual void LockRefused(int /*row*/, const std::string& /*shown*/) {}
};

// The question before each respondent, until All is chosen; unattended it
// is never asked.
class TBatchConfirm {
public:
    TBatchConfirm(TConfirmFunc confirm, bool unattended)
        : FConfirm(std::move(confirm)), FAll(unattended || !FConfirm)
    {}
    // Yes, No or Abort; All counts as Yes, for this one and every later one.
    TConfirmResult Ask(const TRespData& record);
    // Whether the rest runs without questions.
    bool Silent() const { return FAll; }

private:
    TConfirmFunc FConfirm;
    bool FAll;
};

// What one step did with its respondent.
enum class TStepResult { Done, Skipped, Stop };

struct TBatchOptions {
    bool LockRecords = true;  // lock each record while it is handled
    bool Reopen = true;       // reopen the store after each respondent
    // When set, a respondent the walk could not handle is handed here
    // instead: its row and key, whether its lock was refused ("Try again?"
    // answered No), and otherwise the error text ("code|message") that
    // would have been shown.  Unset, a refused lock passes without a word
    // and an error is shown.
    std::function<void(int row, const std::string& key, bool lockRefused, const std::string& text)> Failed;
};

class TBatchCommand {
public:
    // step gets the record read, its key and reference, and says what it did.
    using TStep = std::function<TStepResult(TRespData& record, const std::string& key, std::int32_t ref)>;

    TBatchCommand(TZIAStore& store, TBatchRows& rows) : FStore(store), FRows(rows) {}

    // Walks the selected rows; the number of steps that returned Done.
    // quiet: asked between respondents whether nobody is being asked, so
    // that Esc can stop the walk (StopRequested).
    int Run(
        const TStep& step, const TBatchOptions& options = {},
        const std::function<bool()>& quiet = [] { return true; });

    bool Stopped() const { return FStopped; }

private:
    TZIAStore& FStore;
    TBatchRows& FRows;
    bool FStopped = false;
};

// Delete: confirm, write to the backup (when there is one), delete.  The
// number deleted.  A backup write that fails leaves that respondent in the file.
int DeleteRespondents(TZIAStore& store, TBatchRows& rows, const TConfirmFunc& confirm, TExport* backup);

// Export: find and read without a lock, confirm unless unattended, write.
// The number exported.
int ExportRespondents(TZIAStore& store, TBatchRows& rows, const TConfirmFunc& confirm, bool unattended,
                      TExport& exporter);

// Import: every record the importer reads, confirmed unless unattended,
// added to the store (which is reopened after each).  Errors end the run and
// are kept in Error; what came in before stays.  A run that stops early
// reads the rest of the file only to count it, so the message can say how
// many of how many came in.  reportLockHeld: a whole-file lock that stayed
// held after the store's wait (and "Try again?" answered No) ends the run
// with an error that says so, rather than quietly, for a run that nobody
// watches.
struct TImportOutcome {
    int Read = 0;                   // records read from the file (and imported or skipped)
    int Total = -1;                 // records in the file, when the run stopped early; -1 not counted
    std::vector<std::string> Keys;  // the keys of the records added, in order
    std::string Error;              // "code|message" of the error that ended it; empty when none
    bool Aborted = false;           // Abort, Esc, or a "Try again?" answered No
    bool LockHeld = false;          // stopped by a lock that another workstation kept
};
TImportOutcome ImportRespondents(TZIAStore& store, TImport& importer, const TConfirmFunc& confirm,
                                 bool unattended, const std::function<bool()>& stopRequested = {},
                                 bool reportLockHeld = false);

// A count with commas between the thousands: 1,234.
std::string GroupedCount(long long count);
