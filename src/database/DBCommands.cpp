/*
 * Carries out the database window's commands: deleting, exporting, importing, editing, adding,
 * administering, reports and the group summary. Each command first returns when another command is
 * running, no file is open, or (for most) nothing is selected. It then holds a TCommandScope while
 * it walks the rows from CommandRows, asking about each respondent through Confirm, a dialog or a
 * message box. Once the scope has ended, it shows the command notes, reloads the list when
 * something changed, and reports a count. The ports installed by MakeDatabaseCommands decide which
 * of these commands can do anything.
 */
#include "database/DBCommands.h"

#include "app/Defaults.h"
#include "app/HelpContexts.h"
#include "app/Program.h"
#include "app/Utilities.h"
#include "app/ZiaError.h"
#include "commands/RespondentBackup.h"
#include "commands/TransferFiles.h"
#include "database/ConfirmForm.h"
#include "database/DBForm.h"
#include "io/Export.h"
#include "io/Import.h"
#include "platform/FileSystem.h"
#include "platform/qt/FileDialog.h"
#include "platform/qt/MessageBox.h"
#include "report_run/GroupSummaryRun.h"
#include "report_run/ReportRun.h"
#include "report_run/window/GroupSummaryForm.h"
#include "report_run/window/ReportForm.h"
#include "report_run/window/ReportTypeForm.h"

#include <QDateTime>
#include <cstdlib>

namespace {

QString Caption() { return ApplicationTitle(); }

}  // namespace

// The ports are copied into the commands object the form owns. The button functions capture that
// object by reference, so they stay valid only as long as the form does.
TDBCommands& MakeDatabaseCommands(TDBForm& form, TDBCommandPorts ports)
{
    TDBCommands& commands = form.Commands();
    static_cast<TDBCommandPorts&>(commands) = std::move(ports);
    // A button whose command lacks what it needs stays disabled.
    form.AddCommand = commands.EditDialogHandler
                          ? std::function<void()>([&commands] { commands.AddRespondent(); })
                          : nullptr;
    form.EditCommand = commands.EditDialogHandler
                           ? std::function<void()>([&commands] { commands.EditSelected(); })
                           : nullptr;
    form.ReportCommand =
        commands.ReportOutput ? std::function<void()>([&commands] { commands.ReportSelected(); }) : nullptr;
    return commands;
}

QString TDBCommands::RespondentCountText(int count, const char* done)
{
    // The count, the suffix PluralSuffix gives for count != 1, and the verb: for example 3 and
    // "deleted" give "3 respondent", the suffix, then " deleted.".
    return QStringLiteral("%1 respondent%2 %3.")
        .arg(count)
        .arg(QString::fromStdString(PluralSuffix(count != 1)))
        .arg(QString::fromLatin1(done));
}

TConfirmFunc TDBCommands::ConfirmFor(const QString& caption, const QString& heading, bool allAndAbort)
{
    // The texts are captured by value, so the returned function outlives the caller's strings. The
    // callers pass allAndAbort as true only when more than one row is selected (import always
    // passes true).
    return [this, caption, heading, allAndAbort](const TRespData& record) {
        return Confirm(record, caption, heading, allAndAbort, &FForm);
    };
}

void TDBCommands::DeleteSelected()
{
    if (FForm.CommandRunning() || !FForm.IsOpen() || FForm.SelectedCount() == 0) return;
    int deleted = 0;
    {
        // The scope covers only the walk; the notes and the list reload come after it has ended.
        TDBForm::TCommandScope running(FForm);
        // The backup name is made before the first question; without one
        // (no import folder, or it cannot be written) deleting goes on.
        std::unique_ptr<TExportCommaDelim> backup =
            OpenDeleteBackup(FForm.Settings().BackupEnabled, FForm.Settings().ImportFolder());
        std::unique_ptr<TBatchRows> rows = FForm.CommandRows();
        // DeleteRespondents returns how many were deleted; the backup pointer is null when no
        // backup could be opened.
        deleted = DeleteRespondents(FForm.Store(), *rows,
                                    ConfirmFor(QStringLiteral("Delete respondent data"),
                                               QStringLiteral("Delete?"), FForm.SelectedCount() > 1),
                                    backup.get());
        // A backup that received nobody is removed as it closes.
        if (backup) backup->Close();
    }
    FForm.ShowCommandNotes();
    // The list is reloaded only when a respondent is actually gone.
    if (deleted > 0) {
        FForm.ReloadListShowingError();
        FForm.Information(RespondentCountText(deleted, "deleted"));
    }
}

void TDBCommands::ExportSelected(const std::string& name, bool unattended)
{
    if (FForm.CommandRunning() || !FForm.IsOpen() || name.empty()) return;
    const std::string file = TransferFileName(name, FForm.Settings().ImportDirectory);
    // The exporter is chosen by file type. A null exporter means an unknown format, reported
    // before any scope is taken.
    std::unique_ptr<TExport> exporter = MakeExporter(TImportExport::GetFileType(file));
    if (!exporter) {
        FForm.Error(QStringLiteral("Unknown export file format"), HelpContext::UnknownExportFormat);
        return;
    }
    int exported = 0;
    {
        TDBForm::TCommandScope running(FForm);
        // A failure while opening or exporting is shown, and exported keeps whatever was assigned
        // before the throw (0 if ExportRespondents threw). The exporter is still closed.
        try {
            exporter->Open(file);
            std::unique_ptr<TBatchRows> rows = FForm.CommandRows();
            exported = ExportRespondents(FForm.Store(), *rows,
                                         ConfirmFor(QStringLiteral("Export respondent data"),
                                                    QStringLiteral("Export?"), FForm.SelectedCount() > 1),
                                         unattended, *exporter);
        } catch (const std::exception& e) {
            FForm.ShowError(e.what());
        }
        // An export file left empty is removed.
        exporter->Close();
    }
    FForm.ShowCommandNotes();
    if (exported > 0)
        FForm.Information(
            QStringLiteral("%1 respondent%2 exported to %3")
                .arg(exported)
                .arg(QString::fromStdString(PluralSuffix(exported != 1)), QString::fromStdString(file)));
}

void TDBCommands::ImportFile(const std::string& name, bool unattended)
{
    if (FForm.CommandRunning() || !FForm.IsOpen() || name.empty()) return;
    const std::string file = TransferFileName(name, FForm.Settings().ImportDirectory);
    if (!FileExists(file)) {
        FForm.Error(QString::fromStdString(file) + QStringLiteral(" does not exist."));
        return;
    }
    const std::int16_t type = TImportExport::GetFileType(file);
    std::unique_ptr<TImport> importer = MakeImporter(type);
    if (!importer) {
        FForm.Error(QStringLiteral("Unknown import file format"), HelpContext::UnknownImportFormat);
        return;
    }
    // How many records the file holds, for the progress of a run that goes
    // on by itself ("n of N" in the status line): the file read once ahead.
    const int total = StatusHint ? CountImportRecords(file, type) : 0;
    TImportOutcome outcome;
    {
        TDBForm::TCommandScope running(FForm);
        // Asked only before each record read until All; after that before each next one.
        int asked = 0, silent = 0;
        qint64 shown = 0;
        const TConfirmFunc confirm =
            ConfirmFor(QStringLiteral("Import respondent data"), QStringLiteral("Import?"), true);
        // Runs for each record. It derives the number read from both counters: with asked = 3 and
        // silent = 5 it gives 3 + 5 - 1 = 7. The status changes at most every 100 ms, and always
        // on the last record so that the final count shows. Because shown starts at 0, the first
        // call always shows.
        const auto progress = [&] {
            ++silent;
            const int read = asked > 0 ? asked + silent - 1 : silent;
            const qint64 now = QDateTime::currentMSecsSinceEpoch();
            if (total > 0 && (now - shown >= 100 || read == total)) {
                shown = now;
                StatusHint("Importing respondent " + std::to_string(read) + " of " + std::to_string(total));
            }
        };
        try {
            importer->Open(ResolveFileName(file));
            importer->FileType = type;
            // The confirm function is wrapped to count questions. The per-record callback updates
            // progress and returns whether the user asked the batch to stop.
            outcome = ImportRespondents(
                FForm.Store(), *importer,
                [&](const TRespData& record) {
                    ++asked;
                    return confirm(record);
                },
                unattended,
                [&] {
                    progress();
                    return FForm.BatchStopRequested();
                },
                FForm.ReportsLeftUndone());
        } catch (const std::exception& e) {
            // The error is kept, not shown at once, so the importer closes and the status clears
            // first. Keeping it also stops the "no respondents" warning and lets the notes know
            // the file was not read to its end.
            outcome.Error = e.what();
        }
        importer->Close();
    }
    // Clears the progress text that the run left in the status line.
    if (total > 0) StatusHint(std::string());
    FForm.ShowCommandNotes();
    if (!outcome.Error.empty()) FForm.ShowError(outcome.Error);
    ShowImportNotes(*importer, file, outcome.Error.empty());
    // The list is reloaded before selecting, because the imported keys are new rows.
    if (!outcome.Keys.empty()) {
        FForm.ReloadListShowingError();
        FForm.SelectKeys(outcome.Keys);
        const int count = static_cast<int>(outcome.Keys.size());
        FForm.Information(
            QStringLiteral("%1 respondent%2 imported from %3")
                .arg(count)
                .arg(QString::fromStdString(PluralSuffix(count != 1)), QString::fromStdString(file)));
    } else if (outcome.Read == 0 && outcome.Error.empty()) {
        ShowMessageBox(Caption(),
                       QStringLiteral("No respondent information was found in ") +
                           QString::fromStdString(file),
                       TMsgKind::Warning, QMessageBox::Ok | QMessageBox::Help, QMessageBox::Ok,
                       HelpContext::NoRespondentsFound);
    }
}

void TDBCommands::ShowImportNotes(const TImport& importer, const std::string& file, bool readToTheEnd)
{
    // An empty line ends an import: the lines after it are not read, which
    // the user must hear of (a run nobody watches ends with status 1).
    if (readToTheEnd && importer.LinesNotRead() > 0) {
        const int after = importer.LinesNotRead();
        FForm.Error(
            QString::fromStdString(file) +
            QStringLiteral(": an empty line at line %1 ended the import; %2 line%3 after it %4 not read")
                .arg(importer.EmptyLineAt())
                .arg(after)
                .arg(after == 1 ? QString() : QStringLiteral("s"))
                .arg(after == 1 ? QStringLiteral("was") : QStringLiteral("were")));
    }
    // Names came in, with a character or two the file cannot hold.
    if (importer.ReplacedNames() > 0) {
        const int count = importer.ReplacedNames();
        ShowMessageBox(
            Caption(),
            QStringLiteral("Characters outside Windows-1252 were replaced by \"?\" in the names of "
                           "%1 respondent%2; the first: %3")
                .arg(count)
                .arg(count == 1 ? QString() : QStringLiteral("s"))
                .arg(QString::fromStdString(importer.FirstReplacedName())),
            TMsgKind::Warning, QMessageBox::Ok, QMessageBox::Ok);
    }
}

// --- edit and add ------------------------------------------------------------------

namespace {

// The values the edit dialog handler returns for saving and for cancelling; any other value skips
// the respondent.
constexpr int EditYes = 6;
constexpr int EditCancel = 2;

}  // namespace

std::string TDBCommands::KeepUnsaved(const TRespData& record) const
{
    // The import folder first, where backups belong; when it cannot take
    // the file (it may be on the drive that has gone), the home folder.
    std::vector<std::string> folders = {FForm.Settings().ImportDirectory};
    // HOME is added only when it is set and not empty, after the import folder, so the import
    // folder is tried first.
    if (const char* home = std::getenv("HOME"); home && *home) folders.emplace_back(home);
    // The global KeepUnsaved, not this member of the same name.
    return ::KeepUnsaved(record, folders);
}

int TDBCommands::EditDialog(TRespData& record, bool multiple)
{
    // With no handler, 7 is returned, which matches neither EditYes nor EditCancel: adding returns
    // and editing skips.
    if (!EditDialogHandler) return 7;
    return EditDialogHandler(record, multiple, FForm.window());
}

void TDBCommands::EditSelected()
{
    if (FForm.CommandRunning() || !FForm.IsOpen() || FForm.SelectedCount() == 0) return;
    int edited = 0;
    {
        // The list stays as it is while the dialogs are open: a reload would
        // renumber the rows under the walk.
        TDBForm::TCommandScope running(FForm);
        const bool multiple = FForm.SelectedCount() > 1;
        std::unique_ptr<TBatchRows> rows = FForm.CommandRows();
        TBatchCommand command(FForm.Store(), *rows);
        // Save writes the record and counts it, Cancel ends the whole walk, and anything else
        // skips this respondent.
        edited = command.Run([&](TRespData& record, const std::string&, std::int32_t ref) {
            switch (EditDialog(record, multiple)) {
            case EditYes:
                UpdateKeeping(record, ref);
                return TStepResult::Done;
            case EditCancel:
                return TStepResult::Stop;
            default:
                return TStepResult::Skipped;
            }
        });
    }
    FForm.ShowCommandNotes();
    if (edited > 0) {
        FForm.ReloadListShowingError();
        FForm.Information(RespondentCountText(edited, "edited"));
    }
}

void TDBCommands::AddRespondent()
{
    if (FForm.CommandRunning() || !FForm.IsOpen()) return;
    TRespData record;
    // A new respondent starts with the administration language from the settings.
    record.Language = static_cast<std::int16_t>(FForm.Settings().AdminLanguage);
    std::string key;
    {
        TDBForm::TCommandScope running(FForm);
        // Returning here ends the scope, but shows no notes and does no reload.
        if (EditDialog(record, false) != EditYes) return;
        try {
            // A non-empty key means the add succeeded; each failure path below leaves key empty.
            key = FForm.Store().Add(record);
        } catch (const ZiaAbort&) {
            // "Try again?" answered No: what was typed is not lost.
            const std::string kept = KeepUnsaved(record);
            ShowMessageBox(Caption(),
                           QString::fromStdString(KeptText(FForm.Store().MessageName() +
                                                               " is locked by another workstation, so the "
                                                               "respondent was not added.",
                                                           kept)),
                           TMsgKind::Warning, QMessageBox::Ok, QMessageBox::Ok);
        } catch (const std::exception& e) {
            const std::string kept = KeepUnsaved(record);
            FForm.ShowError(KeptText(e.what(), kept));
        }
        // Reopen runs only after a successful add. Its failure is shown, but the key stays, so the
        // new row is still selected.
        if (!key.empty()) {
            try {
                FForm.Store().Reopen();
            } catch (const std::exception& e) {
                FForm.ShowError(e.what());
            }
        }
    }
    FForm.ShowCommandNotes();
    // If the file has gone, no reload is tried.
    if (!FForm.CheckFileThere()) return;
    FForm.ReloadListShowingError();
    // The list is reloaded even when the add failed; only selecting and the message need a key.
    if (key.empty()) return;
    FForm.SelectKeys({key});
    FForm.Information(QStringLiteral("1 respondent added."));
}

void TDBCommands::UpdateKeeping(const TRespData& record, std::int32_t ref)
{
    // A ZiaError is thrown again with the same code, its message extended by where the record was
    // kept, so the typed data can be found. Other exception types pass through unchanged.
    try {
        FForm.Store().Update(record, ref);
    } catch (const ZiaError& e) {
        throw ZiaError(e.Code, KeptText(e.Message, KeepUnsaved(record)));
    }
}

// --- administer ------------------------------------------------------------------------

bool TDBCommands::Administer()
{
    // Returns false without asking anyone when there is no handler or nothing is selected.
    if (FForm.CommandRunning() || !FForm.IsOpen() || FForm.SelectedCount() == 0 || !AdministerHandler)
        return false;
    bool tested = false;
    int written = 0;
    {
        TDBForm::TCommandScope running(FForm);
        std::unique_ptr<TBatchRows> rows = FForm.CommandRows();
        TBatchCommand command(FForm.Store(), *rows);
        written = command.Run([&](TRespData& record, const std::string&, std::int32_t ref) {
            // Asked for each respondent; Yes is the default button.
            const QMessageBox::StandardButton answer = ShowMessageBox(
                Caption(), QString::fromStdString("Administer ZIA to " + record.FullName() + "?"),
                TMsgKind::Question, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                QMessageBox::Yes);
            // Cancel (and Esc, which the box turns into Cancel) stops the command.
            if (answer == QMessageBox::Cancel) return TStepResult::Stop;
            if (answer != QMessageBox::Yes) return TStepResult::Skipped;
            // A test that could not start (its file did not load) would fail
            // for everyone after this one too: its one error is enough.
            if (!AdministerHandler(record, FForm.window())) return TStepResult::Stop;
            // Set before UpdateKeeping, so a test that ran still counts even if saving its result
            // then throws.
            tested = true;
            UpdateKeeping(record, ref);
            return TStepResult::Done;
        });
    }
    FForm.ShowCommandNotes();
    if (written > 0) {
        FForm.ReloadListShowingError();
    }
    // The result tells whether any test ran, not how many records were written.
    return tested;
}

// --- reports ---------------------------------------------------------------------------

bool TDBCommands::RunReports(int reportType, bool processAll, TDestination destination,
                             const std::string& pdfFileName)
{
    // The result is whether the destination was the screen, even when nothing ran; ReportSelected
    // shows the output only on true.
    if (FForm.CommandRunning() || !FForm.IsOpen() || !ReportOutput)
        return destination == TDestination::Screen;
    if (reportType == ReportTypeGroupSummary) return RunGroupSummary(destination, pdfFileName);
    // Remembered before the run, so the next AskReportType offers this type first.
    FForm.Settings().LastReportType = reportType;
    TReportRun run(reportType, FForm.Settings(), *ReportOutput);
    run.PDFFileName = pdfFileName;
    // The runs of one command line number their files on from one counter,
    // so a later run never overwrites what an earlier one wrote.
    if (FForm.ReportNumbering) run.ReportCount = *FForm.ReportNumbering;
    TReportForm form(run, FForm.Settings(), FForm.SelectedCount() > 1, FForm.window());
    form.setWindowTitle(form.windowTitle() + QString::fromStdString(TReportRun::CaptionSuffix(reportType)));
    // With processAll, the form goes on through the respondents without asking.
    form.Continue = processAll;
    int generated = 0;
    bool toPDF = false;
    {
        TDBForm::TCommandScope running(FForm);
        std::unique_ptr<TBatchRows> rows = FForm.CommandRows();
        const int count = FForm.SelectedCount();
        int index = 0;
        generated = RunReportRows(FForm.Store(), *rows, run, destination,
                                  [&](TReportRun& current, const TRespData& record, TDestination& shown) {
                                      form.SetRunPosition(++index, count);
                                      current.ReportHandler().ProgressForm = &form;
                                      form.ReportHandler = &current.ReportHandler();
                                      form.ErrorHandler = current.ErrorHandler();
                                      form.SetRespondent(record.FullName(), record.FirstName(), shown,
                                                         record.Age, record.Gender(), record.IDNumber(),
                                                         record.MiddleName(), record.LastName());
                                      const TReportAnswer answer = form.Execute(shown);
                                      if (answer == TReportAnswer::Yes && shown == TDestination::PDF)
                                          toPDF = true;
                                      return answer;
                                  });
    }
    // Closed after the scope has ended and the walk is over.
    form.CloseRun();
    // Written back, so the next run of the same command line numbers its files after this one.
    if (FForm.ReportNumbering) *FForm.ReportNumbering = run.ReportCount;
    FForm.ShowCommandNotes();
    if (generated > 0) {
        if (toPDF && StatusHint) {
            // The folder is taken from the PDF name the run makes.
            const std::string folder = ExtractFilePath(run.MakePDFFileName());
            StatusHint("PDF files written to " + folder);
        }
        FForm.Information(QString::fromStdString(ReportsGeneratedText(generated)));
    }
    return destination == TDestination::Screen;
}

void TDBCommands::ReportSelected()
{
    if (FForm.CommandRunning() || !FForm.IsOpen() || FForm.SelectedCount() == 0) return;
    const int type = AskReportType(FForm.Settings().LastReportType, FForm.window());
    if (type == 0) return;
    // Taken before the run, so the output is shown from the place it had when the command started.
    const int position = OutputPosition ? OutputPosition() : 0;
    // SendToPrinter 1 means printer, 2 means PDF, and any other value means screen.
    const int d = FForm.Settings().SendToPrinter;
    const TDestination destination = d == 1   ? TDestination::Printer
                                     : d == 2 ? TDestination::PDF
                                              : TDestination::Screen;
    if (RunReports(type, false, destination) && ShowOutputAt) ShowOutputAt(position);
}

// --- group summary ---------------------------------------------------------------------

bool TDBCommands::RunGroup(TGroupSummaryRun& run, const QString& caption, const std::function<bool()>& finish)
{
    TGroupSummaryForm form(caption, FForm.window());
    // The form shows progress, and rows are named through the list, for the summary's list of
    // respondents left out.
    run.Progress = &form;
    run.RowName = [this](int row) { return FForm.RowName(row); };
    bool done = false;
    std::string failure;
    {
        TDBForm::TCommandScope running(FForm);
        std::unique_ptr<TBatchRows> rows = FForm.CommandRows();
        // A respondent in use elsewhere is left out and named in the
        // summary: nobody is asked "Try again?" for each one.
        FForm.Store().SetQuestion(TLockPolicy::NeverRetry());
        form.Start();
        try {
            // finish runs only when gathering succeeded and the user did not abort. A ZiaAbort
            // ends the command silently with done false.
            if (run.Gather(FForm.Store(), *rows) && !form.Aborted()) done = finish();
        } catch (const ZiaAbort&) {
        } catch (const std::exception& e) {
            failure = e.what();
        }
        // The form's own lock question is restored on every path, because every exception is
        // caught above.
        FForm.Store().SetQuestion(FForm.LockPolicy().Question());
        form.Finish();
    }
    FForm.ShowCommandNotes();
    // Cleared because the form it points to is destroyed when this method returns.
    run.Progress = nullptr;
    if (!failure.empty()) FForm.ShowError(failure);
    return done;
}

bool TDBCommands::RunGroupSummary(TDestination destination, const std::string& pdfFileName)
{
    const bool screen = destination == TDestination::Screen;
    if (FForm.CommandRunning() || !FForm.IsOpen() || !ReportOutput || FForm.SelectedCount() == 0)
        return screen;
    FForm.Settings().LastReportType = ReportTypeGroupSummary;
    TGroupSummaryRun run(FForm.Settings(), ReportOutput);
    run.PDFFileName = pdfFileName;
    // A name given by the caller skips the dialog; only PDF output needs a name.
    if (destination == TDestination::PDF && run.PDFFileName.empty()) {
        // Asked once, before anything is read, as for the other reports.
        TFileDialogRequest request;
        request.Kind = TFileDialogKind::Save;
        request.Title = QStringLiteral("Save PDF File");
        request.Folder = QString::fromStdString(FForm.Settings().OutputFolder());
        request.Filters = FileFilters(QStringLiteral("PDF Files|*.pdf;*.PDF"));
        request.DefaultSuffix = QStringLiteral("pdf");
        request.OverwritePrompt = true;
        run.PDFFileName = ShowFileDialog(request).toStdString();
        // A cancelled dialog ends the command before anything is read.
        if (run.PDFFileName.empty()) return false;
    }
    const QString caption =
        QStringLiteral("Generating report") + QString::fromStdString(TGroupSummaryRun::CaptionSuffix());
    if (!RunGroup(run, caption, [&] { return run.Write(destination); })) return false;
    if (destination == TDestination::PDF && StatusHint) StatusHint("PDF file written to " + run.PDFFile());
    // The count is the summary's rows, not the selection.
    const int reported = static_cast<int>(run.Summary().Rows().size());
    FForm.Information(QStringLiteral("Group summary of %1 respondent%2 generated.")
                          .arg(reported)
                          .arg(QString::fromStdString(PluralSuffix(reported != 1))));
    return screen;
}

void TDBCommands::ExportGroupSummary(const std::string& name)
{
    if (FForm.CommandRunning() || !FForm.IsOpen() || FForm.SelectedCount() == 0) return;
    std::string file = name;
    if (file.empty()) {
        TFileDialogRequest request;
        request.Kind = TFileDialogKind::Save;
        request.Title = QStringLiteral("Export Group Summary");
        request.Folder = QString::fromStdString(FForm.Settings().OutputFolder());
        request.FileName = QStringLiteral("*.CSV");
        request.Filters = FileFilters(QStringLiteral("Comma-delimited Files|*.CSV"));
        request.DefaultSuffix = QStringLiteral("CSV");
        request.OverwritePrompt = true;
        file = ShowFileDialog(request).toStdString();
        if (file.empty()) return;
    }
    // ".CSV" when there is no extension, the output folder when there is no folder.
    if (ExtractFileExt(file).empty()) file = ChangeFileExt(file, ".CSV");
    if (ExtractFilePath(file).empty()) file = AddBackslash(FForm.Settings().OutputDirectory) + file;
    // No report output is needed: only the summary is gathered and then written as a file.
    TGroupSummaryRun run(FForm.Settings(), nullptr);
    // The finish step returns true once the file is written; a throw is caught in RunGroup and
    // shown there.
    if (!RunGroup(run, QStringLiteral("Export group summary"), [&] {
            WriteGroupSummaryFile(run.Summary(), file);
            return true;
        }))
        return;
    const int exported = static_cast<int>(run.Summary().Rows().size());
    FForm.Information(
        QStringLiteral("Group summary of %1 respondent%2 exported to %3")
            .arg(exported)
            .arg(QString::fromStdString(PluralSuffix(exported != 1)), QString::fromStdString(file)));
}
