/*
 * Drives one report run. The constructor builds both generators. Bind scores a record and prepares
 * both generators with the new scorer. Begin picks the generator, points it and the output at the
 * destination, and suspends painting. A screen report is then stepped, while a printer or PDF
 * report runs as one print job. End resumes painting and drops the generator. RunReportRows walks
 * the batch rows through Bind and the dialog callback. TDirectReportOutput routes writing either
 * to the direct back end or to the screen writer.
 */
#include "report_run/ReportRun.h"

#include "app/Defaults.h"
#include "app/Utilities.h"
#include "app/ZiaError.h"
#include "data/RespData.h"
#include "output/DirectOutput.h"
#include "platform/FileSystem.h"
#include "report_run/ReportChoice.h"
#include "scoring/ZIAScoreResp.h"

namespace {

// Strips every trailing '/' but keeps a lone "/": "out//" becomes "out", while "/" stays "/".
std::string WithoutTrailingSeparator(std::string folder)
{
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return folder;
}

}  // namespace

TReportRun::TReportRun(int reportType, const TDefaults& settings, TReportOutput& output)
    : FSettings(settings), FOutput(output), FReportType(reportType)
{
    // The generator first: it refuses a type outside 1 to 3.
    FReportHandler = CreateReportHandler(reportType, settings.ReportLanguage);
    // Built for every type, even Data, where ErrorHandler() hides it.
    FErrorHandler = CreateErrorReportHandler(settings.ReportLanguage);
}

TReportRun::~TReportRun()
{
    // End can throw through ResumePaint, and a destructor must not let that escape.
    try {
        End();
    } catch (...) {
        // The run is over; a repaint that fails now has nothing left to show.
    }
}

std::string TReportRun::CaptionSuffix(int reportType)
{
    switch (reportType) {
    case ReportTypeExtended:
        return " - Extended Report";
    case ReportTypeBasic:
        return " - Basic Report";
    case ReportTypeData:
        return " - Data Report";
    default:
        return "";
    }
}

void TReportRun::Bind(TRespData& record)
{
    // Ends any report still begun, because the handlers are about to be prepared against a new
    // scorer and record.
    End();
    FScorer = std::make_unique<TZIAScoreResp>();
    FScorer->SetRespData(&record);
    // Scoring comes before Prepare, so both handlers and the missing-responses check see the
    // scores.
    FScorer->Score();
    FReportHandler->Prepare(&record, FScorer.get(), &FSettings);
    FErrorHandler->Prepare(&record, FScorer.get(), &FSettings);
    Error = TooManyMissingResponses(record, *FScorer, FSettings);
}

void TReportRun::Begin(TDestination destination)
{
    End();
    // Counted before the job so the PDF name carries the new number; RunDirectJob gives it back
    // when the job fails.
    ++ReportCount;
    TReportHandler* errorHandler = ErrorHandler();
    // The error report is used only when Error is set and a handler exists; a Data run always gets
    // the main generator.
    FGenerator = Error && errorHandler ? errorHandler : FReportHandler.get();
    FDestination = destination;
    // Cleared so a screen or printer report reports no PDF file.
    FCurrentPDFFile.clear();
    FGenerator->SetDestination(destination);
    FOutput.SetDestination(destination);
    TOutputWriter& writer = FOutput.Writer();
    FGenerator->SetOutput(&writer);
    // Both the generator and the output must know the destination before the writer prepares the
    // document.
    writer.PrepareDocument(FGenerator);
    writer.SuspendPaint();
    FPaintSuspended = true;
}

bool TReportRun::StepScreen() { return FGenerator->Step(); }

std::string TReportRun::MakePDFFileName() const
{
    const std::string name = ::MakePDFFileName(PDFFileName, ReportCount, FSettings.OutputDirectory);
    // An empty name is passed through without resolving any folder.
    if (name.empty()) return name;
    // A folder typed in other letters than on disk is the folder that
    // exists.
    const std::string folder = ExtractFilePath(name);
    return AddBackslash(ResolveFileName(WithoutTrailingSeparator(folder))) + ExtractFileName(name);
}

void TReportRun::RunDirectJob()
{
    if (FDestination == TDestination::PDF) {
        FCurrentPDFFile = MakePDFFileName();
        FOutput.SetPDFFileName(FCurrentPDFFile);
    }
    try {
        FOutput.RunPrintJob();
    } catch (const ZiaError& e) {
        // A report that was not written leaves its number to the next one.
        --ReportCount;
        // The user learns which file the failure concerns.
        const ZiaErrorText split = SplitErrorText(e.what());
        if (FCurrentPDFFile.empty() || split.Message.find(FCurrentPDFFile) != std::string::npos) throw;
        throw ZiaError(split.Code, split.Message + ": " + FCurrentPDFFile);
    } catch (...) {
        // Any other exception, a TReportAborted among them, also gives the number back.
        --ReportCount;
        throw;
    }
}

void TReportRun::End()
{
    if (FPaintSuspended) {
        // The flag is cleared before ResumePaint, so a resume that throws is not tried again by
        // the next End.
        FPaintSuspended = false;
        FOutput.Writer().ResumePaint();
    }
    // A null generator makes Generating() false.
    FGenerator = nullptr;
}

int RunReportRows(TZIAStore& store, TBatchRows& rows, TReportRun& run, TDestination& destination,
                  const TReportAsk& ask)
{
    int generated = 0;
    TBatchCommand command(store, rows);
    TBatchOptions options;
    // A report changes nothing: the lock keeps the record from changing
    // while it is written, and the file need not be reopened.
    options.Reopen = false;
    command.Run(
        [&](TRespData& record, const std::string&, std::int32_t) {
            run.Bind(record);
            // The destination moves on only once the dialog is done with this respondent.
            TDestination shown = destination;
            const TReportAnswer answer = ask(run, record, shown);
            // Ends anything the dialog left begun before the next record is bound.
            run.End();
            destination = shown;
            // Yes counts a report and No skips the row; Cancel or any other answer stops the walk.
            switch (answer) {
            case TReportAnswer::Yes:
                ++generated;
                return TStepResult::Done;
            case TReportAnswer::No:
                return TStepResult::Skipped;
            default:
                return TStepResult::Stop;
            }
        },
        options, [] { return false; });
    return generated;
}

std::string ReportsGeneratedText(int count)
{
    // The plural suffix is requested for every count but 1, 0 included.
    return std::to_string(count) + " report" + PluralSuffix(count != 1) + " generated.";
}

void TDirectReportOutput::SetDestination(TDestination destination)
{
    FDestination = destination;
    // The direct back end keeps its last printer or PDF setting while the screen is chosen.
    if (destination != TDestination::Screen) FDirect.SetDestination(destination);
}

TOutputWriter& TDirectReportOutput::Writer()
{
    if (FDestination != TDestination::Screen) return FDirect;
    if (!FScreen)
        throw ZiaError(0, "The Output window cannot take reports; send them to the printer or to PDF files");
    return *FScreen;
}

void TDirectReportOutput::SetPDFFileName(const std::string& name) { FDirect.SetPDFFileName(name); }

void TDirectReportOutput::RunPrintJob() { FDirect.RunPrintJob(); }
