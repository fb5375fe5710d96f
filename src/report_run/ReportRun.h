#pragma once
// One report run over the selected respondents, without its windows: the
// generator chosen by report type and language, the error report that
// replaces it for a respondent with too many unscorable responses, the
// numbered PDF file of each report, and the count of reports written.  The
// "Generating report" dialog drives one of these; tests drive it directly.
#include <functional>
#include <memory>
#include <string>

#include "app/Destination.h"
#include "commands/BatchCommand.h"
#include "reports/ReportHandler.h"

class TDefaults;
class TRespData;
class TZIAScoreResp;

// What a report run needs of the Output window: the writing operations of
// the current destination, and the print job of a report written straight
// to the printer or a PDF file.
class TReportOutput {
public:
    virtual ~TReportOutput() = default;
    // Where the next report goes: 0 the on-screen document, 1 printer, 2 PDF file.
    virtual void SetDestination(TDestination destination) = 0;
    // The writing operations of the destination set last.
    virtual TOutputWriter& Writer() = 0;
    // The file the next PDF job writes.
    virtual void SetPDFFileName(const std::string& name) = 0;
    // Runs the prepared report as one print job; a step that throws gives
    // the job up (no file is left, the printer job is cancelled).
    virtual void RunPrintJob() = 0;
};

class TDirectOutput;

// Reports to the printer and to PDF files through the direct back end, and
// to the on-screen document through screen (the Output window's writing
// operations; without them a report for the Output window is refused with
// an error).
class TDirectReportOutput : public TReportOutput {
public:
    TDirectReportOutput(TDirectOutput& direct, TOutputWriter* screen) : FDirect(direct), FScreen(screen) {}
    void SetDestination(TDestination destination) override;
    TOutputWriter& Writer() override;
    void SetPDFFileName(const std::string& name) override;
    void RunPrintJob() override;

private:
    TDirectOutput& FDirect;
    TOutputWriter* FScreen;
    TDestination FDestination = TDestination::Screen;
};

// Thrown from the progress calls of a print job when Abort was pressed: the
// job is given up at that step.
struct TReportAborted {};

class TReportRun {
public:
    // Raises "Invalid report type" for a type outside 1 to 3.  The settings
    // and the output must outlive the run.
    TReportRun(int reportType, const TDefaults& settings, TReportOutput& output);
    ~TReportRun();
    TReportRun(const TReportRun&) = delete;
    TReportRun& operator=(const TReportRun&) = delete;

    int ReportType() const { return FReportType; }
    // " - Extended Report", " - Basic Report" or " - Data Report".
    static std::string CaptionSuffix(int reportType);

    TReportHandler& ReportHandler() { return *FReportHandler; }
    // None for a Data run: a Data report leaves out its scores itself.
    TReportHandler* ErrorHandler() { return FReportType == ReportTypeData ? nullptr : FErrorHandler.get(); }

    // --- one respondent ------------------------------------------------------
    // Scores the record and prepares both generators for it; Error tells
    // whether the respondent has too many unscorable responses.  The record
    // must stay alive until the next Bind.
    void Bind(TRespData& record);
    bool Error = false;

    // Generation: Begin counts the respondent (ReportCount, which numbers
    // the PDF files) and prepares the document, then either StepScreen
    // until it returns true, or RunDirectJob once; End on every way out.
    void Begin(TDestination destination);
    bool StepScreen();
    void RunDirectJob();
    void End();
    bool Generating() const { return FGenerator != nullptr; }
    TReportHandler* Generator() const { return FGenerator; }
    // The PDF file of the report being generated (empty for the screen and the printer).
    const std::string& CurrentPDFFile() const { return FCurrentPDFFile; }

    // The PDF name chosen for the run (from /F, or asked once); it stays for
    // the whole run.
    std::string PDFFileName;
    // The number the last report of this run gave its file (the count of
    // earlier command-line runs included); a report that failed gives its
    // number back.
    int ReportCount = 0;
    // The numbered file of the current count: the folder of PDFFileName (or
    // the output folder), found without regard to case when it exists.
    std::string MakePDFFileName() const;

private:
    const TDefaults& FSettings;
    TReportOutput& FOutput;
    int FReportType;
    std::unique_ptr<TReportHandler> FReportHandler;
    std::unique_ptr<TReportHandler> FErrorHandler;
    std::unique_ptr<TZIAScoreResp> FScorer;
    TReportHandler* FGenerator = nullptr;
    TDestination FDestination = TDestination::Screen;
    std::string FCurrentPDFFile;
    bool FPaintSuspended = false;
};

// What the dialog made of one respondent.
enum class TReportAnswer { Yes, No, Cancel };

// The walk over the selected rows: for each one, find, lock and read the
// record, Bind it, and hand it to ask (the dialog) with the destination
// current for it; ask says what became of it and leaves in destination the
// one the dialog showed at the end.  Cancel ends the run after this
// respondent.  An error for one respondent is shown (through the rows) and
// the run goes on with the destination unchanged.  Returns the number of
// reports generated (Yes answers).
using TReportAsk =
    std::function<TReportAnswer(TReportRun& run, const TRespData& record, TDestination& destination)>;
int RunReportRows(TZIAStore& store, TBatchRows& rows, TReportRun& run, TDestination& destination,
                  const TReportAsk& ask);

// The closing message of a run: "%d report%s generated."
std::string ReportsGeneratedText(int count);
