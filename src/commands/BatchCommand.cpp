#include "commands/BatchCommand.h"

#include "app/Utilities.h"
#include "app/ZiaError.h"
#include "data/isam/Isam.h"
#include "io/Export.h"
#include "io/Import.h"

TConfirmResult TBatchConfirm::Ask(const TRespData& record)
{
    if (FAll) return TConfirmResult::Yes;
    const TConfirmResult answer = FConfirm(record);
    if (answer == TConfirmResult::All) {
        FAll = true;
        return TConfirmResult::Yes;
    }
    return answer;
}

int TBatchCommand::Run(const TStep& step, const TBatchOptions& options, const std::function<bool()>& quiet)
{
    FStopped = false;
    // The selection the command was started on: marking a row selects it,
    // and nothing else may change what is walked.
    const int count = FRows.RowCount();
    std::vector<int> selected;
    for (int i = 0; i < count; ++i)
        if (FRows.Selected(i)) selected.push_back(i);

    int done = 0;
    bool first = true;
    for (int row : selected) {
        if (!first && quiet() && FRows.StopRequested()) {
            FStopped = true;
            break;
        }
        first = false;
        FRows.MarkRow(row);
        std::int32_t ref = 0;
        bool locked = false;
        bool locking = false;
        std::string key;
        const std::string shown = FRows.RowText(row);
        try {
            key = FRows.RowKey(row);
            bool gone = false;
            try {
                ref = FStore.Find(key);
            } catch (const ZiaError&) {
                // The respondent was deleted at another workstation.
                if (shown.empty() || FStore.LastError() != IsamKeyNotFound) throw;
                gone = true;
            }
            if (!gone && options.LockRecords) {
                locking = true;
                FStore.LockRecord(ref);
                locking = false;
                locked = true;
            }
            TRespData record;
            if (!gone) FStore.Read(record, ref);
            // Nothing is done to a respondent the list did not show.
            const bool changed = gone || (!shown.empty() && record.ListEntry() != shown);
            if (changed) FRows.RowChanged(row, shown);
            const TStepResult result = changed ? TStepResult::Skipped : step(record, key, ref);
            switch (result) {
            case TStepResult::Done:
                ++done;
                break;
            case TStepResult::Skipped:
                break;
            case TStepResult::Stop:
                FStopped = true;
                break;
            }
        } catch (const ZiaAbort&) {
            // "Try again?" answered No: this respondent is skipped.
            if (options.Failed && locking) options.Failed(row, key, true, {});
            if (locking) FRows.LockRefused(row, shown.empty() ? key : shown);
        } catch (const std::exception& e) {
            if (options.Failed) options.Failed(row, key, false, e.what());
            else FRows.ShowError(e.what());
        }
        // The lock goes and the file is reopened whatever happened above.
        try {
            if (locked) FStore.UnlockRecord(ref);
        } catch (const std::exception& e) {
            FRows.ShowError(e.what());
        }
        if (options.Reopen) {
            try {
                FStore.Reopen();
            } catch (const std::exception& e) {
                FRows.ShowError(e.what());
            }
        }
        FRows.UnmarkRow(row);
        if (FStopped || !FStore.IsOpen()) break;
    }
    return done;
}

int DeleteRespondents(TZIAStore& store, TBatchRows& rows, const TConfirmFunc& confirm, TExport* backup)
{
    TBatchConfirm ask(confirm, false);
    TBatchCommand command(store, rows);
    return command.Run(
        [&](TRespData& record, const std::string& key, std::int32_t ref) {
            switch (ask.Ask(record)) {
            case TConfirmResult::Abort:
                return TStepResult::Stop;
            case TConfirmResult::No:
                return TStepResult::Skipped;
            default:
                break;
            }
            // The backup first: a respondent whose backup could not be
            // written stays in the file (the error goes up to be shown).
            if (backup) backup->WriteRecord(record);
            store.Delete(key, ref);
            return TStepResult::Done;
        },
        TBatchOptions{}, [&] { return ask.Silent(); });
}

int ExportRespondents(TZIAStore& store, TBatchRows& rows, const TConfirmFunc& confirm, bool unattended,
                      TExport& exporter)
{
    TBatchConfirm ask(confirm, unattended);
    TBatchCommand command(store, rows);
    TBatchOptions options;
    // Export changes nothing: no lock, and the file need not be reopened.
    options.LockRecords = false;
    options.Reopen = false;
    return command.Run(
        [&](TRespData& record, const std::string&, std::int32_t) {
            switch (ask.Ask(record)) {
            case TConfirmResult::Abort:
                return TStepResult::Stop;
            case TConfirmResult::No:
                return TStepResult::Skipped;
            default:
                break;
            }
            exporter.WriteRecord(record);
            return TStepResult::Done;
        },
        options, [&] { return ask.Silent(); });
}

std::string GroupedCount(long long count)
{
    std::string digits = std::to_string(count < 0 ? -count : count);
    for (int at = int(digits.size()) - 3; at > 0; at -= 3) digits.insert(std::size_t(at), ",");
    return count < 0 ? "-" + digits : digits;
}

namespace {

// The records left in the importer, counted and thrown away; -1 when the
// rest cannot be read.
int CountRest(TImport& importer)
{
    int rest = 0;
    TRespData record;
    try {
        while (importer.ReadRecord(record)) ++rest;
    } catch (const std::exception&) {
        return -1;
    }
    return rest;
}

// "2,053 of 3,000 respondents", or "2,053 respondents" when the file's
// count is not known.
std::string CountOfTotal(int done, int total)
{
    const std::string of = total >= 0 ? " of " + GroupedCount(total) : std::string();
    return GroupedCount(done) + of + " respondent" + PluralSuffix((total >= 0 ? total : done) != 1);
}

}  // namespace

TImportOutcome ImportRespondents(TZIAStore& store, TImport& importer, const TConfirmFunc& confirm,
                                 bool unattended, const std::function<bool()>& stopRequested,
                                 bool reportLockHeld)
{
    TImportOutcome outcome;
    TBatchConfirm ask(confirm, unattended);
    TRespData record;
    const auto countRest = [&] {
        const int rest = CountRest(importer);
        outcome.Total = rest < 0 ? -1 : outcome.Read + rest;
    };
    // Why the store failed, in the words the user can act on when there are
    // some ("the disk is full"), and how many of the file's respondents came
    // in before.
    const auto storeFailed = [&](const std::exception& e) {
        std::string reason = store.ErrorReason();
        if (reason.empty()) reason = SplitErrorText(e.what()).Message;
        countRest();
        return ZiaError(3511, "Error updating database " + store.MessageName() + ": " +
                                  CountOfTotal(int(outcome.Keys.size()), outcome.Total) + " imported; " +
                                  reason);
    };
    try {
        for (;;) {
            if (outcome.Read > 0 && ask.Silent() && stopRequested && stopRequested()) {
                outcome.Aborted = true;
                break;
            }
            if (!importer.ReadRecord(record)) break;
            ++outcome.Read;
            const TConfirmResult answer = ask.Ask(record);
            if (answer == TConfirmResult::Abort) {
                outcome.Aborted = true;
                break;
            }
            if (answer == TConfirmResult::No) continue;
            std::string key;
            try {
                key = store.Add(record);
            } catch (const ZiaAbort&) {
                // The file stayed locked by another workstation after the
                // store's wait, and nobody wants to wait longer.
                outcome.Aborted = true;
                outcome.LockHeld = true;
                if (reportLockHeld) {
                    countRest();
                    outcome.Error = "3511|Import stopped after " +
                                    CountOfTotal(int(outcome.Keys.size()), outcome.Total) + ": " +
                                    store.MessageName() + " is locked by another workstation";
                }
                break;
            } catch (const std::exception& e) {
                throw storeFailed(e);
            }
            outcome.Keys.push_back(key);
            try {
                store.Reopen();
            } catch (const std::exception& e) {
                // The respondent is in the file; the file could not be opened again.
                throw storeFailed(e);
            }
        }
    } catch (const ZiaAbort&) {
        outcome.Aborted = true;
    } catch (const std::exception& e) {
        outcome.Error = e.what();
    }
    return outcome;
}
