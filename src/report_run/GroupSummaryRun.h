#pragma once
// The group summary run: one report over all the selected respondents.
//
// The walk reads each selected respondent as the other reports do (mark,
// find, lock, read, unlock), scores it and keeps only its row.  Nobody is
// asked about each one: a respondent in use at another workstation, or one
// whose record cannot be read, is left out and named in the report with the
// reason.  Then ONE report is written: step by step into the on-screen
// document, or as one print job to the printer or to one PDF file (the name
// as given, never numbered).  Stopping while the rows are read writes
// nothing; stopping while a print job runs gives the job up, so no PDF file
// is left.
//
//     TGroupSummaryRun run(settings, &output);
//     run.PDFFileName = "GROUP.PDF";
//     if (run.Gather(store, rows)) run.Write(TDestination::PDF);
//
// The export writes the same numbers as a comma-delimited file instead.
#include <functional>
#include <memory>
#include <string>

#include "app/Destination.h"
#include "commands/BatchCommand.h"
#include "reports/GroupSummary.h"
#include "reports/ReportHandler.h"

class TDefaults;
class TReportOutput;
class TGroupSummaryReportHandler;

// What the run tells its dialog, and how the dialog stops it.  The gauge
// (SetProgress, 0 to 100) goes over the respondents first, then over the
// writing, with the label saying which.
class TGroupRunProgress : public TReportProgress {
public:
    // Respondent number (from 1) of total is being read.
    virtual void ShowRespondent(int /*number*/, int /*total*/, const std::string& /*name*/) {}
    // Asked between respondents and between the steps of the writing; lets
    // the windows serve their events.  True stops the run.
    virtual bool StopRequested() { return false; }
};

class TGroupSummaryRun {
public:
    // The settings and the output must outlive the run.  Without an output
    // the run only gathers (the export).
    TGroupSummaryRun(const TDefaults& settings, TReportOutput* output);
    ~TGroupSummaryRun();
    TGroupSummaryRun(const TGroupSummaryRun&) = delete;
    TGroupSummaryRun& operator=(const TGroupSummaryRun&) = delete;

    // " - Group Summary", for the caption of the dialog.
    static std::string CaptionSuffix();

    // The dialog; may stay unset.
    TGroupRunProgress* Progress = nullptr;
    // The name of the list row, for a respondent whose record could not be
    // read (the row's key when unset).
    std::function<std::string(int row)> RowName;
    // The PDF file of a run to PDF, as given (/F, or asked once).
    std::string PDFFileName;

    // Reads the selected rows into the summary, in the list's order, and
    // completes its group tables.  False when it was stopped (nothing is
    // to be written then).  Each respondent's record is locked only while
    // it is read and scored.
    bool Gather(TZIAStore& store, TBatchRows& rows);
    // Writes the one report.  False when it was stopped; a print job given
    // up leaves no file.  Errors of the destination are thrown.
    bool Write(TDestination destination);
    // The file a run to PDF writes: PDFFileName in the output folder when it
    // names none, ".PDF" added when it has no extension; the folder found
    // without regard to case when it exists.  Empty without PDFFileName.
    std::string PDFFile() const;

    TGroupSummary& Summary() { return FSummary; }
    const TGroupSummary& Summary() const { return FSummary; }
    // Respondents read (scored or left out) by the last Gather.
    int Read() const { return FRead; }

private:
    class TWriteProgress;
    const TDefaults& FSettings;
    TReportOutput* FOutput;
    TGroupSummary FSummary;
    std::unique_ptr<TGroupSummaryReportHandler> FHandler;
    std::unique_ptr<TWriteProgress> FWriteProgress;
    int FRead = 0;
};

// Writes the numbers of a gathered summary as a comma-delimited file: into
// a temporary file beside it, renamed over fileName at the end, so an error
// leaves no half-written file (and an existing one as it was).  Raises 3521
// when the file cannot be created, 3522 when writing fails.
void WriteGroupSummaryFile(const TGroupSummary& summary, const std::string& fileName);
