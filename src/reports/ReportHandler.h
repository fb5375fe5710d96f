#pragma once
// The base of every report generator.
//
// A report is written step by step: the caller (the report run, or a print
// job in direct output) calls Step until it returns true.  Each call writes
// one section, so the progress dialog stays responsive between sections and
// its Abort button works.  Generators write only through a TOutputWriter.
//
//     handler->SetOutput(&writer);
//     handler->Prepare(&record, &scorer, &settings);
//     handler->SetDestination(TDestination::Screen);
//     writer.PrepareDocument(handler);
//     while (!handler->Step()) {}
//
// This class also holds the blocks every report shares: the page header, the
// report date, the publisher block, the copyright line and the choice of words
// by edition and gender.
#include "app/Destination.h"
#include <cstdint>
#include <string>

#include "output/OutputWriter.h"

class TDefaults;
class TRespData;
class TZIAScoreResp;

// Report type codes.
// The group summary (4) is one report over all the selected respondents
// (TGroupSummaryReportHandler); an older program reads 4 as Extended.
enum : int { ReportTypeExtended = 1, ReportTypeBasic = 2, ReportTypeData = 3, ReportTypeGroupSummary = 4 };
// Report language codes (the "Language" key of the report settings).
enum : int { ReportLanguageUS = 0, ReportLanguageCanada = 1, ReportLanguageFrench = 2 };

// What a generator needs of the dialog that shows its progress ("Generating
// report"): a gauge from 0 to 100 and the label above it.
class TReportProgress {
public:
    virtual ~TReportProgress() = default;
    virtual void SetProgress(int percent) = 0;
    virtual void SetProgressLabel(const std::string& text) = 0;
    // Called at the start of every step: the dialog shows the hourglass.
    virtual void ShowBusy() {}
};

// A publisher as the reports print it.
struct TPublisher {
    const char* Name;
    const char* Address1;
    const char* Address2;
};
// The publisher of report languages 1 and 2 (Canada), and of every other language.
const TPublisher& CanadianPublisher();
const TPublisher& USPublisher();
const TPublisher& PublisherFor(int reportLanguage);
// "Copyright © <years>" (English) or "Droits d'auteur © <years>" (French).
std::string CopyrightNotice(const std::string& years, bool french);

class TReportHandler : public TOutputHandler {
public:
    explicit TReportHandler(TOutputWriter* output = nullptr);
    ~TReportHandler() override;
    TReportHandler(const TReportHandler&) = delete;
    TReportHandler& operator=(const TReportHandler&) = delete;

    // --- fields ----------------------------------------------------------------
    TReportProgress* ProgressForm = nullptr;  // not owned; may be null
    std::int32_t StepIndex = 0;               // the next step to run, from 0
    std::int32_t Progress = 0;                // percent done
    std::int32_t PageNumber = 1;              // the page being written
    bool CanadianConventions = true;          // "counsellor" and NOC instead of "counselor" and O*NET
    TDestination Destination = TDestination::Screen;
    const TDefaults* Settings = nullptr;    // not owned
    const TRespData* RespData = nullptr;    // not owned
    const TZIAScoreResp* Scorer = nullptr;  // not owned; already scored

    // The writing operations the report goes through (not owned).
    TOutputWriter* Output() const { return FOutput; }
    void SetOutput(TOutputWriter* output) { FOutput = output; }

    // --- virtual operations ------------------------------------------------------
    // StepIndex 0, Progress 0, PageNumber 1, CanadianConventions true, Destination the Output window.
    virtual void Reset();
    // "M" "Male", "F" "Female", anything else "Not Specified".
    virtual std::string GenderText(const std::string& code) const;
    // "M" "masculin", "F" "féminin", anything else "?".
    virtual std::string FrenchGenderText(const std::string& code) const;
    // Four centred italic lines: the notice with Years, the publisher, its address.
    virtual void WritePublisherBlock(const std::string& years);
    // One small italic line flush right: the notice with Years and the publisher.
    virtual void WriteCopyrightLine(const std::string& years);
    // Writes the next part of the report; true once the report is complete.
    // The base writes nothing and is complete at once.
    bool Step() override;
    // Reset, bind the three references; CanadianConventions for report
    // languages 1 and 4.  Returns CanadianConventions.
    virtual bool Prepare(const TRespData* record, const TZIAScoreResp* scorer, const TDefaults* settings);
    // 0 Output window, 1 printer, 2 PDF file.  The report run sets the
    // writer's own destination; the generator only needs to know it for the
    // two-sided blank page.
    virtual void SetDestination(TDestination destination);

    // --- shared operations -------------------------------------------------------
    // Puts Progress on the dialog's gauge; from 100 on the label reads "Spooling".
    void ShowProgress() override;
    // The publisher of the report language: a PDF file of the report names it
    // as its creator and producer.
    std::string PublisherName() const override;
    // Today (or the date set by SetReportDate): "March 5, 2024"; for report
    // language 2 "le 5 mars, 2024".
    std::string FormatReportDate() const;
    // A new page; with CheckDuplex, on a printer or PDF job, and on an odd
    // PageNumber, the blank back of a two-sided sheet as well.
    void StartSection(bool checkDuplex);
    // Starts the next page with its header line, its rule and the name line.
    void WritePageHeader(const std::string& title, const std::string& name);
    std::string ChooseWord(const std::string& first, const std::string& second, bool capitalise,
                           bool pickFirst) const;
    // "counsell" or "counsel": callers append "or", "or's" ...
    std::string CounsellorStem(bool capitalise) const;
    // First word unless the gender is exactly "F": an unspecified gender reads as male.
    std::string HisHer(const std::string& gender, bool capitalise) const;
    std::string MenWomen(const std::string& gender, bool capitalise) const;
    std::string HommesFemmes(const std::string& gender, bool capitalise) const;

    // The report language of the settings (0 without settings).
    int ReportLanguage() const;
    // Fixes the date the reports print (sample output, tests); year 0 goes
    // back to today's date.
    void SetReportDate(int year, int month, int day);

    // Whether Prepare has bound a record, its scores and the settings.
    bool IsBound() const { return RespData && Scorer && Settings; }

    // --- the step protocol, for the generators' Step ------------------------------
    // BeginStep at the start of every step, FinishStep at its end with the
    // number of the generator's last step and its progress divisor N.
    // FinishStep returns true once the report is complete.  BeginStep is
    // where a generator that was never bound is stopped, before it writes
    // anything: the section writers rely on the record, the scores and the
    // settings being there.
    void BeginStep();
    bool FinishStep(int lastStep, int n);
    // Step 0 of every report: to the end of the document and, when it already
    // holds text, a new page (after a blank line when blankLineFirst).
    void StartReport(bool blankLineFirst);
    // The last step of every report: the finished report is shown once.
    void FinishReport();
    // The writer; throws when none was set.
    TOutputWriter& Out() const;

private:
    TOutputWriter* FOutput = nullptr;
    int FDateYear = 0;
    int FDateMonth = 0;
    int FDateDay = 0;
};

// Whether the error report replaces a Basic or Extended report (and a Data
// report leaves out its scores): never for scale scores entered without
// responses, otherwise when the unscorable responses outnumber the
// settings' "Maximum Missing Items".  The report run then asks on screen
// first when "Missing Responses" is 1.
bool TooManyMissingResponses(const TRespData& record, const TZIAScoreResp& scorer, const TDefaults& settings);

// The numbered PDF file of one report of a run: the folder of pdfFileName (or
// outputFolder when it has none), its name up to the first ".", "_", the
// report count and its extension.  Empty when pdfFileName is empty.
std::string MakePDFFileName(const std::string& pdfFileName, int reportCount, const std::string& outputFolder);
