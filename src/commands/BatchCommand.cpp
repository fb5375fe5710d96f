#include "commands/BatchCommand.h"

#include "app/ZiaError.h"
#include "io/ZIAExport.h"
#include "io/ZIAImport.h"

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
        try {
            key = FRows.RowKey(row);
            ref = FStore.Find(key);
            if (options.LockRecords) {
                locking = true;
                FStore.LockRecord(ref);
                locking = false;
                locked = true;
            }
            TRespData record;
            FStore.Read(record, ref);
            switch (step(record, key, ref)) {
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

TImportOutcome ImportRespondents(TZIAStore& store, TImport& importer, const TConfirmFunc& confirm,
                                 bool unattended, const std::function<bool()>& stopRequested)
{
    TImportOutcome outcome;
    TBatchConfirm ask(confirm, unattended);
    TRespData record;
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
                store.Reopen();
            } catch (const ZiaAbort&) {
                throw;
            } catch (const std::exception&) {
                // The store's own message has been given up for the one the user
                // can act on; the records stored before stay.
                if (!key.empty()) outcome.Keys.push_back(key);
                throw ZiaError(3511, "Error updating database");
            }
            outcome.Keys.push_back(key);
        }
    } catch (const ZiaAbort&) {
        outcome.Aborted = true;
    } catch (const std::exception& e) {
        outcome.Error = e.what();
    }
    return outcome;
}
