#include "report_run/GroupSummaryRun.h"

#include "app/AtomicFile.h"
#include "app/Defaults.h"
#include "app/Utilities.h"
#include "app/ZiaError.h"
#include "data/RespData.h"
#include "io/ImportExport.h"
#include "platform/FileSystem.h"
#include "report_run/ReportRun.h"
#include "reports/GroupSummaryReportHandler.h"
#include "scoring/ZIAScoreResp.h"

#include <cstring>
#include <sstream>

// The generator's gauge goes to the dialog; between the steps of a print
// job, a stop asked for gives the job up (the job then leaves no file).
class TGroupSummaryRun::TWriteProgress : public TReportProgress {
public:
    explicit TWriteProgress(TGroupRunProgress* dialog) : FDialog(dialog) {}
    bool InDirectJob = false;
    void SetProgress(int percent) override
    {
        if (!FDialog) return;
        FDialog->SetProgress(percent);
        if (InDirectJob && FDialog->StopRequested()) throw TReportAborted{};
    }
    void SetProgressLabel(const std::string& text) override
    {
        if (FDialog) FDialog->SetProgressLabel(text);
    }
    void ShowBusy() override
    {
        if (FDialog) FDialog->ShowBusy();
    }

private:
    TGroupRunProgress* FDialog;
};

namespace {

std::string WithoutTrailingSeparator(std::string folder)
{
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return folder;
}

// Paint resumes on every way out of the writing.
class TPaintSuspended {
public:
    explicit TPaintSuspended(TOutputWriter& writer) : FWriter(writer) { FWriter.SuspendPaint(); }
    ~TPaintSuspended()
    {
        try {
            FWriter.ResumePaint();
        } catch (...) {
            // The report is over; a repaint that fails has nothing left to show.
        }
    }
    TPaintSuspended(const TPaintSuspended&) = delete;
    TPaintSuspended& operator=(const TPaintSuspended&) = delete;

private:
    TOutputWriter& FWriter;
};

}  // namespace

TGroupSummaryRun::TGroupSummaryRun(const TDefaults& settings, TReportOutput* output)
    : FSettings(settings), FOutput(output)
{}

TGroupSummaryRun::~TGroupSummaryRun() = default;

std::string TGroupSummaryRun::CaptionSuffix() { return " - Group Summary"; }

bool TGroupSummaryRun::Gather(TZIAStore& store, TBatchRows& rows)
{
    FSummary = TGroupSummary();
    FSummary.FileName = ExtractFileName(store.FileName());
    FRead = 0;
    int total = 0;
    for (int i = 0; i < rows.RowCount(); ++i)
        if (rows.Selected(i)) ++total;
    FSummary.Reserve(std::size_t(total));

    bool stopped = false;
    const auto progress = [&](const std::string& name) {
        ++FRead;
        if (!Progress) return;
        Progress->ShowRespondent(FRead, total, name);
        Progress->SetProgress(total > 0 ? static_cast<int>(static_cast<long long>(FRead) * 100 / total)
                                        : 100);
        if (Progress->StopRequested()) stopped = true;
    };
    if (Progress) {
        Progress->SetProgressLabel("Reading respondents");
        Progress->SetProgress(0);
        if (Progress->StopRequested()) return false;
    }

    TBatchCommand command(store, rows);
    TBatchOptions options;
    // The summary changes nothing: the lock keeps the record from changing
    // while it is read, and the file need not be reopened.
    options.Reopen = false;
    options.Failed = [&](int row, const std::string& key, bool lockRefused, const std::string& text) {
        // The record was not read (a locked one cannot be): the list's name serves.
        std::string name = RowName ? RowName(row) : std::string();
        if (name.empty()) name = key;
        if (lockRefused) FSummary.AddLeftOut(name, TLeftOutReason::Locked);
        else FSummary.AddLeftOut(name, TLeftOutReason::Unreadable, SplitErrorText(text).Message);
        progress(name);
    };
    TZIAScoreResp scorer;
    command.Run(
        [&](TRespData& record, const std::string&, std::int32_t) {
            if (stopped) return TStepResult::Stop;
            scorer.SetRespData(&record);
            scorer.Score();
            FSummary.Add(record, scorer, FSettings);
            scorer.SetRespData(nullptr);
            progress(record.FullName());
            return stopped ? TStepResult::Stop : TStepResult::Done;
        },
        options, [] { return true; });
    if (stopped || command.Stopped()) return false;
    FSummary.Finish();
    return true;
}

std::string TGroupSummaryRun::PDFFile() const
{
    if (PDFFileName.empty()) return {};
    std::string name = PDFFileName;
    if (ExtractFilePath(name).empty()) name = AddBackslash(FSettings.OutputDirectory) + name;
    if (ExtractFileExt(name).empty()) name += ".PDF";
    // A name from the command line arrives upper-cased: it goes into the
    // folder that exists under another letter case.
    const std::string folder = ExtractFilePath(name);
    return AddBackslash(ResolveFileName(WithoutTrailingSeparator(folder))) + ExtractFileName(name);
}

bool TGroupSummaryRun::Write(TDestination destination)
{
    if (!FOutput) throw ZiaError(0, "The report has no destination");
    FHandler = CreateGroupSummaryHandler(FSettings.ReportLanguage);
    FWriteProgress = std::make_unique<TWriteProgress>(Progress);
    FHandler->PrepareGroup(&FSummary, &FSettings);
    FHandler->ProgressForm = FWriteProgress.get();
    FHandler->SetDestination(destination);
    FOutput->SetDestination(destination);
    TOutputWriter& writer = FOutput->Writer();
    FHandler->SetOutput(&writer);
    if (Progress) {
        Progress->SetProgressLabel("Writing report");
        Progress->SetProgress(0);
    }
    writer.PrepareDocument(FHandler.get());
    TPaintSuspended paint(writer);
    if (destination == TDestination::Screen) {
        for (;;) {
            const bool complete = FHandler->Step();
            if (Progress) Progress->SetProgress(FHandler->Progress);
            if (complete) return true;
            if (Progress && Progress->StopRequested()) return false;
        }
    }
    if (destination == TDestination::PDF) {
        const std::string file = PDFFile();
        if (file.empty()) throw ZiaError(0, "No PDF file name was given for the report");
        FOutput->SetPDFFileName(file);
    }
    FWriteProgress->InDirectJob = true;
    try {
        FOutput->RunPrintJob();
    } catch (const TReportAborted&) {
        FWriteProgress->InDirectJob = false;
        return false;
    } catch (const ZiaError& e) {
        FWriteProgress->InDirectJob = false;
        // The user learns which file the failure concerns.
        const ZiaErrorText split = SplitErrorText(e.what());
        const std::string file = destination == TDestination::PDF ? PDFFile() : std::string();
        if (file.empty() || split.Message.find(file) != std::string::npos) throw;
        throw ZiaError(split.Code, split.Message + ": " + file);
    }
    FWriteProgress->InDirectJob = false;
    return true;
}

void WriteGroupSummaryFile(const TGroupSummary& summary, const std::string& fileName)
{
    std::ostringstream text;
    WriteGroupSummaryCSV(summary, text);
    const std::string folder = ExtractFilePath(fileName);
    TAtomicFileOptions options;
    options.TempName = (folder.empty() ? std::string("./") : folder) + ".zia-export-XXXXXX";
    // A file readable as any other the program writes, not the private mode
    // of a temporary one.
    options.Mode = 0666;
    options.Sync = false;
    TAtomicFile file(fileName, options);
    if (const int error = file.Create())
        throw ZiaIOError(ErrExportCreate, "Error creating " + fileName + ": " + std::strerror(error));
    int error = file.Write(text.str());
    if (!error) error = file.Commit();
    if (error)
        throw ZiaIOError(ErrExportWrite, std::string("Error while exporting: ") + std::strerror(error));
}
