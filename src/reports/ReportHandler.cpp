#include "reports/ReportHandler.h"

#include <cctype>
#include <ctime>
#include <stdexcept>

#include "app/FormatSettings.h"
#include "app/Defaults.h"
#include "app/Utilities.h"
#include "data/RespData.h"
#include "scoring/ZIAScoreResp.h"

namespace {

// Two publishers: one for the Canadian editions (English and French), one
// for every other edition.
const TPublisher CanadianPublisherIdentity{
    "Vellacourt Career Press Ltd.",
    "1180 Amberlane Road, Unit 4",
    "Northbrae, Ontario  L0X 1Z0",
};
const TPublisher USPublisherIdentity{
    "Vellacourt Career Press, Inc.",
    "3 Quarry Hollow Drive",
    "Millbrae Falls, MN  55999",
};

// The French reports take their month names from this table, whatever the
// user's regional settings ("decembre" is written without its accent).
const char* const FrenchMonths[12] = {
    "janvier", "février", "mars",      "avril",   "mai",      "juin",
    "juillet", "août",    "septembre", "octobre", "novembre", "decembre",
};

}  // namespace

const TPublisher& CanadianPublisher() { return CanadianPublisherIdentity; }
const TPublisher& USPublisher() { return USPublisherIdentity; }

// Canadian English and French get the Canadian publisher; every other code, including 0 when no
// settings are bound, gets the other one.
const TPublisher& PublisherFor(int reportLanguage)
{
    return reportLanguage == ReportLanguageCanada || reportLanguage == ReportLanguageFrench
               ? CanadianPublisherIdentity
               : USPublisherIdentity;
}

std::string CopyrightNotice(const std::string& years, bool french)
{
    return (french ? "Droits d'auteur © " : "Copyright © ") + years;
}

// Reset here gives fresh step, progress and page counters before any Prepare.
TReportHandler::TReportHandler(TOutputWriter* output) : FOutput(output) { Reset(); }

TReportHandler::~TReportHandler() = default;

void TReportHandler::Reset()
{
    StepIndex = 0;
    Progress = 0;
    PageNumber = 1;
    CanadianConventions = true;
    Destination = TDestination::Screen;
}

std::string TReportHandler::GenderText(const std::string& code) const
{
    if (code == "M") return "Male";
    if (code == "F") return "Female";
    // Any code other than exactly "M" or "F", lower case or empty included, gives the unspecified
    // text.
    return "Not Specified";
}

std::string TReportHandler::FrenchGenderText(const std::string& code) const
{
    if (code == "M") return "masculin";
    if (code == "F") return "féminin";
    return "?";
}

void TReportHandler::WritePublisherBlock(const std::string& years)
{
    const int language = ReportLanguage();
    const TPublisher& publisher = PublisherFor(language);
    const bool french = language == ReportLanguageFrench;
    TOutputWriter& out = Out();
    out.SetParagraph(ALIGN_CENTER, 0, 0, 0, 0, 0);
    out.WriteText(CopyrightNotice(years, french) + (french ? " par" : " by"), 0, STYLE_ITALIC, true);
    out.WriteText(publisher.Name, 0, STYLE_ITALIC, true);
    out.WriteText(publisher.Address1, 0, STYLE_ITALIC, true);
    out.WriteText(publisher.Address2, 0, STYLE_ITALIC, true);
    out.EndBox();
}

void TReportHandler::WriteCopyrightLine(const std::string& years)
{
    const int language = ReportLanguage();
    TOutputWriter& out = Out();
    out.ResetParagraph();
    // One right tab at the full text width pushes the notice, after its leading tab character, to
    // the right margin.
    out.SetTab(TAB_RIGHT, true, out.GetTextWidth());
    out.WriteText("\t" + CopyrightNotice(years, language == ReportLanguageFrench) + ", " +
                      PublisherFor(language).Name,
                  8, STYLE_ITALIC, true);
    out.EndBox();
}

// The base generator has nothing to write, so its first step already reports the report finished.
bool TReportHandler::Step() { return true; }

bool TReportHandler::Prepare(const TRespData* record, const TZIAScoreResp* scorer, const TDefaults* settings)
{
    // Reset first, so a reused generator starts again at step zero, no progress and page 1.
    Reset();
    RespData = record;
    Scorer = scorer;
    Settings = settings;
    // 4 is a code no dialog offers; it has always meant Canadian spelling too.
    const int language = ReportLanguage();
    CanadianConventions = language == ReportLanguageCanada || language == 4;
    return CanadianConventions;
}

void TReportHandler::SetDestination(TDestination destination) { Destination = destination; }

void TReportHandler::ShowProgress()
{
    if (!ProgressForm) return;
    ProgressForm->SetProgress(Progress);
    // At 100 the bar is full and the label switches to the spooling text.
    if (Progress >= 100) ProgressForm->SetProgressLabel("Spooling");
}

std::string TReportHandler::PublisherName() const { return PublisherFor(ReportLanguage()).Name; }

int TReportHandler::ReportLanguage() const { return Settings ? Settings->ReportLanguage : 0; }

void TReportHandler::SetReportDate(int year, int month, int day)
{
    FDateYear = year;
    FDateMonth = month;
    FDateDay = day;
}

std::string TReportHandler::FormatReportDate() const
{
    int year = FDateYear;
    int month = FDateMonth;
    int day = FDateDay;
    // A year of 0 means no date was set, so today's local date is used.
    if (year == 0) {
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        year = local.tm_year + 1900;
        month = local.tm_mon + 1;
        day = local.tm_mday;
    }
    // An out-of-range month becomes January, keeping both month tables within their 12 entries;
    // the day is written as given. Month 3, day 7 in French gives "le 7 mars, " then the year.
    if (month < 1 || month > 12) month = 1;
    if (ReportLanguage() == ReportLanguageFrench)
        return "le " + std::to_string(day) + " " + FrenchMonths[month - 1] + ", " + std::to_string(year);
    return FormatSettings().LongMonthNames[month - 1] + " " + std::to_string(day) + ", " +
           std::to_string(year);
}

void TReportHandler::StartSection(bool checkDuplex)
{
    TOutputWriter& out = Out();
    out.PageBreak();
    // On printer or PDF a duplex break follows the plain one when PageNumber is odd; the screen
    // never gets it.
    if (checkDuplex && (Destination == TDestination::Printer || Destination == TDestination::PDF) &&
        PageNumber % 2 != 0)
        out.DuplexPageBreak();
}

void TReportHandler::WritePageHeader(const std::string& title, const std::string& name)
{
    // Each header starts a page without the duplex check and counts it before writing, so the
    // first header after Reset shows page 2.
    StartSection(false);
    ++PageNumber;
    TOutputWriter& out = Out();
    out.ResetParagraph();
    const double width = out.GetTextWidth();
    out.SetTab(TAB_CENTER, true, width / 2);
    out.SetTab(TAB_RIGHT, false, width);
    // Title at the left, date at the centre tab and page number at the right tab, italic at size
    // 8.
    out.WriteText(title + "\tDate: " + FormatReportDate() + "\tPage: " + std::to_string(PageNumber), 8,
                  STYLE_ITALIC, true);
    out.DrawBox(COLOR_BLACK, 0, 0, width, 0.01);
    out.GoToEnd();
    // The "Report for" line is left out when no name is given.
    if (!name.empty()) {
        out.WriteText(ReportLanguage() == ReportLanguageFrench ? "Rapport de " : "Report for ", 8,
                      STYLE_ITALIC, false);
        out.WriteText(name, 8, STYLE_BOLD, true);
    }
    out.WriteText("", 0, STYLE_NONE, true);
    out.EndBox();
}

std::string TReportHandler::ChooseWord(const std::string& first, const std::string& second, bool capitalise,
                                       bool pickFirst) const
{
    std::string word = pickFirst ? first : second;
    if (capitalise && !word.empty())
        word[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(word[0])));
    return word;
}

std::string TReportHandler::CounsellorStem(bool capitalise) const
{
    // Canadian conventions pick the double-l stem, otherwise the single-l one.
    return ChooseWord("counsell", "counsel", capitalise, CanadianConventions);
}

std::string TReportHandler::HisHer(const std::string& gender, bool capitalise) const
{
    // Every gender code but "F", unspecified ones included, takes the first word.
    return ChooseWord("his", "her", capitalise, gender != "F");
}

std::string TReportHandler::MenWomen(const std::string& gender, bool capitalise) const
{
    return ChooseWord("men", "women", capitalise, gender != "F");
}

std::string TReportHandler::HommesFemmes(const std::string& gender, bool capitalise) const
{
    return ChooseWord("hommes", "femmes", capitalise, gender != "F");
}

void TReportHandler::BeginStep()
{
    // Stepping before the generator is bound throws a logic_error.
    if (!IsBound())
        throw std::logic_error("report generator stepped before Prepare bound a record, its scores "
                               "and the settings");
    Out();  // a generator without a writer stops here too
    if (ProgressForm) ProgressForm->ShowBusy();
}

bool TReportHandler::FinishStep(int lastStep, int n)
{
    ++StepIndex;
    // Progress is an integer percentage of n: with n 5 the first call gives 20 and the fifth 100.
    // The result turns true once StepIndex passes lastStep, so with lastStep 4 the fifth call ends
    // the report.
    Progress = StepIndex * 100 / n;
    return StepIndex > lastStep;
}

void TReportHandler::StartReport(bool blankLineFirst)
{
    TOutputWriter& out = Out();
    out.GoToEnd();
    // A report written into an empty writer starts on its first page; one appended after earlier
    // text starts on a fresh page.
    if (out.GetPosition() > 0) {
        if (blankLineFirst) out.WriteBlankLine();
        out.PageBreak();
    }
}

void TReportHandler::FinishReport()
{
    TOutputWriter& out = Out();
    out.ResumePaint();
    out.Repaginate();
    out.SuspendPaint();
}

TOutputWriter& TReportHandler::Out() const
{
    // Every writer access passes here, so a generator built without a writer throws at its first
    // use.
    if (!FOutput) throw std::logic_error("report generator used without a writer");
    return *FOutput;
}

std::string MakePDFFileName(const std::string& pdfFileName, int reportCount, const std::string& outputFolder)
{
    // An empty requested name gives an empty result, with no folder or number.
    if (pdfFileName.empty()) return "";
    std::string folder = ExtractFilePath(pdfFileName);
    // A bare file name is placed in outputFolder.
    if (folder.empty()) folder = outputFolder;
    const std::string fileName = ExtractFileName(pdfFileName);
    const auto firstDot = fileName.find('.');
    const auto lastDot = fileName.rfind('.');
    // The base ends at the first dot and the extension starts at the last, so "a.b.pdf" with
    // reportCount 3 becomes "a_3.pdf"; a name without a dot just gains "_3".
    const std::string base = firstDot == std::string::npos ? fileName : fileName.substr(0, firstDot);
    const std::string ext = lastDot == std::string::npos ? "" : fileName.substr(lastDot);
    return AddBackslash(folder) + base + "_" + std::to_string(reportCount) + ext;
}

bool TooManyMissingResponses(const TRespData& record, const TZIAScoreResp& scorer, const TDefaults& settings)
{
    // Records scored from scales are never rejected; otherwise NOF must exceed MaxMissingItems, so
    // a count equal to the limit passes.
    if (record.ScoreSource == TScoreSource::Scales) return false;
    return scorer.NOF() > settings.MaxMissingItems;
}
