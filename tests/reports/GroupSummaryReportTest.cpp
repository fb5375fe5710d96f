// The group summary report: a few hundred random respondents scored, summed
// up and written to PDF files through the direct back end, read back with
// poppler and qpdf.  Every row is found whole on one page under the table's
// heading, with the summary's numbers in its columns; every word stays inside
// the margins; French keeps its accents.  The numbers themselves are the
// summary's (checked against the reference scorer elsewhere): here the report
// must print the numbers it is given.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <random>
#include <regex>

#include "app/FormatSettings.h"
#include "app/Defaults.h"
#include "support/ToolCheck.h"
#include "data/RespData.h"
#include "output/DirectOutput.h"
#include "support/PdfTools.h"
#include "output/pdf/PdfCanvas.h"
#include "reports/RecordingWriter.h"
#include "reports/GroupSummaryReportHandler.h"
#include "reports/ZIALayout.h"
#include "reports/french/ZIAFrenchReportHandler.h"
#include "scoring/ZIAScoreKey.h"
#include "scoring/ZIAScoreResp.h"

namespace {

constexpr double kPt = 72;

// A first name no other word of the report has: "Fx" and letters for i.
std::string Token(const char* prefix, int i)
{
    std::string letters;
    do {
        letters.insert(letters.begin(), char('a' + i % 26));
        i /= 26;
    } while (i > 0);
    return prefix + letters;
}

std::string WithoutSpaces(std::string text)
{
    text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
    return text;
}

std::string Join(const std::vector<TPdfWord>& words)
{
    std::string s;
    for (const auto& w : words) s += (s.empty() ? "" : " ") + w.Text;
    return s;
}

std::string OneDecimal(double value)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.1f", value);
    std::string text = buffer;
    std::replace(text.begin(), text.end(), '.', FormatSettings().DecimalSeparator);
    return text;
}

bool IsNumber(const std::string& text)
{
    return std::regex_match(text, std::regex(R"([+-]?[0-9]+([.,][0-9]+)?)"));
}

// The kinds of respondent the group is made of.
enum class TKind { Female, Male, Unspecified, ScalesOnly, Careless, TooManyMissing, NothingToScore };

// The words of the file grouped into lines, page by page (one pdftotext run).
using TLine = std::vector<TPdfWord>;
std::vector<std::vector<TLine>> PageLines(const std::string& pdf)
{
    std::vector<std::vector<TLine>> pages(std::size_t(PdfPageCount(pdf)));
    for (const TPdfWord& w : PdfWords(pdf)) {
        if (w.Page < 1 || w.Page > int(pages.size())) continue;
        auto& lines = pages[std::size_t(w.Page - 1)];
        // Words of one line share their middle height; the last lines are the likeliest.
        auto line = std::find_if(lines.rbegin(), lines.rend(), [&](const TLine& l) {
            const TPdfWord& f = l.front();
            const double wc = (w.YMin + w.YMax) / 2, fc = (f.YMin + f.YMax) / 2;
            return (wc > f.YMin && wc < f.YMax) || (fc > w.YMin && fc < w.YMax);
        });
        if (line == lines.rend()) lines.push_back({w});
        else line->push_back(w);
    }
    for (auto& lines : pages) {
        std::sort(lines.begin(), lines.end(),
                  [](const TLine& a, const TLine& b) { return a.front().YMax < b.front().YMax; });
        for (auto& l : lines)
            std::sort(l.begin(), l.end(),
                      [](const TPdfWord& a, const TPdfWord& b) { return a.XMin < b.XMin; });
    }
    return pages;
}

class GroupSummaryReport : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!HaveProgram("pdftotext") || !HaveProgram("pdfinfo") || !HaveProgram("qpdf"))
            ZIA_MISSING_TOOL("poppler-utils and qpdf are needed");
        Settings.LeftMargin = Settings.RightMargin = 0.75f;
        Settings.TopMargin = Settings.BottomMargin = 0.5f;
        // Above the 8 failed responses that make a POF above 5%, so the flags
        // can show apart.
        Settings.MaxMissingItems = 12;
        // Too long for its line: it keeps its end.
        Summary.FileName = "/home/counsellor/Respondent files/Grade 11, spring term 2025/GROUP11B.ZIA";
    }

    // Scores one random respondent of the kind and adds it to the summary.
    void AddRespondent(TKind kind, int i, std::mt19937& rng)
    {
        static const char* const LastNames[] = {
            "Tremblay", "Bélanger-Côté", "Gagnon",    "O'Neill", "Fitzwilliamson-Beauregard",
            "Lê",       "Nguyen",        "Østergaard"};
        TRespData record;
        record.SetFirstName(Token("Fx", i));
        if (rng() % 3 == 0) record.SetMiddleName(rng() % 2 ? "J" : "Marie-Ève");
        record.SetLastName(LastNames[rng() % std::size(LastNames)]);
        const int idKind = int(rng() % 4);
        if (idKind == 1) record.SetIDNumber(std::to_string(1000 + i));
        if (idKind == 2) record.SetIDNumber("QC-" + std::to_string(700000000 + i) + "X");
        record.Age = rng() % 5 == 0 ? 0 : 14 + int(rng() % 50);
        const char* gender = kind == TKind::Female        ? "F"
                             : kind == TKind::Male        ? "M"
                             : kind == TKind::Unspecified ? ""
                                                          : (rng() % 2 ? "F" : "M");
        record.SetGender(gender);
        std::uniform_real_distribution<double> u(0, 1);
        const double failRate = kind == TKind::Careless ? 0.07 : kind == TKind::TooManyMissing ? 0.3 : 0.01;
        const double leanA = std::uniform_real_distribution<double>(0.15, 0.85)(rng);
        if (kind != TKind::ScalesOnly && kind != TKind::NothingToScore) {
            for (char& ch : record.Responses) ch = u(rng) < failRate ? ' ' : u(rng) < leanA ? 'A' : 'B';
        }
        if (kind == TKind::ScalesOnly)
            for (auto& v : record.ScaleScores) v = std::int32_t(rng() % 25);
        TZIAScoreResp scorer;
        scorer.SetRespData(&record);
        scorer.Score();
        Summary.Add(record, scorer, Settings);
    }

    // A group of every kind, in random order, with respondents left out.
    void MakeGroup(int count, unsigned seed)
    {
        std::mt19937 rng(seed);
        const TKind kinds[] = {TKind::Female,   TKind::Female,         TKind::Male,
                               TKind::Male,     TKind::Unspecified,    TKind::ScalesOnly,
                               TKind::Careless, TKind::TooManyMissing, TKind::NothingToScore};
        for (int i = 0; i < count; ++i) AddRespondent(kinds[rng() % std::size(kinds)], i, rng);
        Summary.AddLeftOut(Token("Gx", 1) + " Tremblay", TLeftOutReason::Locked);
        Summary.AddLeftOut(Token("Gx", 2) + " Côté", TLeftOutReason::Unreadable, "Read error");
        Summary.Finish();
    }

    // Writes the report the way a report run does: to a PDF file, which is
    // always Letter paper; or, for the paper and orientation of the
    // settings, as a printer job whose pages our PDF canvas takes.
    std::string Write(int language, bool printer = false)
    {
        const std::string pdf = Folder + "group" + std::to_string(++Count) + ".pdf";
        Settings.ReportLanguage = language;
        auto report = CreateGroupSummaryHandler(language);
        TDirectOutput out(Settings);
        report->SetOutput(&out);
        report->PrepareGroup(&Summary, &Settings);
        report->SetDestination(printer ? TDestination::Printer : TDestination::PDF);
        report->SetReportDate(2025, 3, 14);
        out.SetDestination(printer ? TDestination::Printer : TDestination::PDF);
        out.PrepareDocument(report.get());
        if (printer) {
            TPdfCanvas canvas(pdf);
            out.RunPrintJob(canvas);
        } else {
            out.SetPDFFileName(pdf);
            out.RunPrintJob();
        }
        return pdf;
    }

    TDefaults Settings;
    TGroupSummary Summary;
    std::string Folder = MakeTempFolder();
    int Count = 0;
};

// The words the tables and sections are found by, in one language.
struct TLanguageCase {
    const char* Title;
    std::array<const char*, 9> HeadingStarts;  // the first word of each column heading
    const char* NotScored;
    std::array<const char*, 4> Flags;  // missing, POF, RCI moderate, RCI low
    std::array<const char*, 3> Genders;
    const char* LegendStart;
    const char* ProfileTitle;
    const char* const* ScaleNames;
    const char* const* GroupNames;
    std::array<const char*, 3> Reasons;
};

const TLanguageCase English{
    "ZIA Group Summary",    {"Name", "ID", "Gender", "Age", "Highest", "%", "Most", "Sim.", "Validity"},
    "not scored",           {"Missing", "POF>5%", "RCI mod.", "RCI low"},
    {"M", "F", "\u2013"},   "Gender:",
    "Group Profile",        ScaleNames,
    OccupationalGroupNames, {"Nothing to score", "Could not be read", "In use at another workstation"}};
const TLanguageCase French{"Sommaire de groupe ZIA",
                           {"Nom", "No.", "Sexe", "Âge", "Échelles", "%", "Groupe", "Sim.", "Validité"},
                           "non évalué",
                           {"Omis", "ÉR>5%", "IF modéré", "IF faible"},
                           {"M", "F", "\u2013"},
                           "Sexe:",
                           "Profil du groupe",
                           TZIAFrenchReportHandler::ScaleNames.data(),
                           TZIAFrenchReportHandler::GroupNames.data(),
                           {"Rien à évaluer", "Dossier illisible", "Utilisé à un autre poste de travail"}};

}  // namespace

TEST_F(GroupSummaryReport, EveryRowWholeUnderItsHeadingWithItsNumbersInsideTheMargins)
{
    MakeGroup(300, 2411);
    ASSERT_GT(Summary.Rows().size(), 200u);
    ASSERT_GT(Summary.GroupCount(), 150);
    // Every kind of row is there to be checked.
    const auto some = [&](auto predicate) {
        return std::any_of(Summary.Rows().begin(), Summary.Rows().end(), predicate);
    };
    ASSERT_TRUE(some([](const TGroupRow& r) { return r.Gender != "M" && r.Gender != "F"; }));
    ASSERT_TRUE(some([](const TGroupRow& r) { return r.Source == TScoreSource::Scales; }));
    ASSERT_TRUE(some([](const TGroupRow& r) { return r.Flags.TooManyMissing; }));
    ASSERT_TRUE(some([](const TGroupRow& r) { return r.Flags.POFCaution && !r.Flags.TooManyMissing; }));
    ASSERT_TRUE(some([](const TGroupRow& r) { return r.Flags.Consistency == TRCIBand::Moderate; }));
    ASSERT_TRUE(some([](const TGroupRow& r) { return r.Flags.Consistency == TRCIBand::Low; }));
    const struct {
        const TLanguageCase* Words;
        int Language;
        const char* Paper;
        int Orientation;
        double Width, Height;  // points
        int FontSize;          // of the report font
    } cases[] = {
        {&English, ReportLanguageUS, "Letter", 0, 612, 792, 11},
        {&French, ReportLanguageFrench, "A4", 0, 595.3, 841.9, 11},
        {&English, ReportLanguageCanada, "A4", 1, 841.9, 595.3, 11},
        {&French, ReportLanguageFrench, "Letter", 1, 792, 612, 11},
        {&French, ReportLanguageFrench, "Letter", 0, 612, 792, 22},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "language " << c.Language << ", " << c.Paper << (c.Orientation ? " landscape" : "")
                     << ", " << c.FontSize << " pt");
        const TLanguageCase& words = *c.Words;
        Settings.PaperType = c.Paper;
        Settings.Orientation = c.Orientation;
        Settings.OutputFont.Size = c.FontSize;
        const std::string pdf = Write(c.Language, std::string(c.Paper) != "Letter" || c.Orientation != 0);
        std::smatch size;
        const std::string info = RunCommand("pdfinfo '" + pdf + "'");
        ASSERT_TRUE(std::regex_search(info, size, std::regex(R"(Page size:\s+([0-9.]+) x ([0-9.]+))")));
        ASSERT_NEAR(std::stod(size[1]), c.Width, 1);
        ASSERT_NEAR(std::stod(size[2]), c.Height, 1);

        int status = -1;
        RunCommand("qpdf --check '" + pdf + "' >/dev/null 2>&1", &status);
        EXPECT_EQ(status, 0) << "qpdf --check fails";

        const auto pages = PageLines(pdf);
        ASSERT_GE(pages.size(), 3u);
        const double left = 0.75 * kPt, right = c.Width - 0.75 * kPt;
        const double top = 0.5 * kPt, bottom = c.Height - 0.5 * kPt;

        // The rows by the first name that starts them.
        std::map<std::string, const TGroupRow*> rowsByToken;
        for (const TGroupRow& row : Summary.Rows())
            rowsByToken[row.FullName.substr(0, row.FullName.find(' '))] = &row;
        std::map<std::string, int> seen;
        int tablePages = 0;
        bool legendSeen = false;

        for (std::size_t p = 0; p < pages.size(); ++p) {
            const auto& lines = pages[p];
            for (const TLine& line : lines)
                for (const TPdfWord& w : line) {
                    EXPECT_GE(w.XMin, left - 0.5) << "page " << p + 1 << ": " << Join(line);
                    EXPECT_LE(w.XMax, right + 0.5) << "page " << p + 1 << ": " << Join(line);
                    EXPECT_GE(w.YMin, top - 0.5) << "page " << p + 1 << ": " << Join(line);
                    EXPECT_LE(w.YMax, bottom + 3) << "page " << p + 1 << ": " << Join(line);
                }
            // Every page after the first begins with its header: no page
            // was started by running off the bottom of the one before.
            if (p > 0) {
                const std::string header = lines.empty() ? "" : Join(lines.front());
                EXPECT_EQ(header.rfind(words.Title, 0), 0u) << "page " << p + 1 << ": " << header;
                EXPECT_NE(header.find("Page: " + std::to_string(p + 1)), std::string::npos) << header;
            }
            if (legendSeen) continue;
            // The respondent table's heading: the line holding the first word of every column's heading.
            std::size_t heading = lines.size();
            std::array<double, 9> columnX{};
            for (std::size_t i = 0; i < lines.size() && heading == lines.size(); ++i) {
                std::size_t found = 0;
                for (std::size_t k = 0; k < 9; ++k)
                    for (const TPdfWord& w : lines[i])
                        if (w.Text == words.HeadingStarts[k]) {
                            columnX[k] = w.XMin;
                            ++found;
                            break;
                        }
                if (found == 9 && lines[i].front().Text == words.HeadingStarts[0]) heading = i;
            }
            // Rows start with a known first name at the margin.
            std::vector<std::size_t> starts;
            std::size_t end = lines.size();
            for (std::size_t i = 0; i < lines.size(); ++i) {
                if (lines[i].front().Text == words.LegendStart) {
                    end = i;
                    legendSeen = true;
                    break;
                }
                if (rowsByToken.count(lines[i].front().Text) && lines[i].front().XMin < left + 1)
                    starts.push_back(i);
            }
            if (starts.empty()) continue;
            ++tablePages;
            ASSERT_LT(heading, lines.size()) << "no table heading on page " << p + 1;
            EXPECT_LT(heading, starts.front()) << "page " << p + 1;
            // Nothing but the rest of the heading between it and the first row.
            EXPECT_LE(starts.front() - heading, 3u) << "page " << p + 1;
            starts.push_back(end);

            for (std::size_t r = 0; r + 1 < starts.size(); ++r) {
                const std::string token = lines[starts[r]].front().Text;
                const TGroupRow& row = *rowsByToken[token];
                ++seen[token];
                SCOPED_TRACE(testing::Message() << "page " << p + 1 << ", " << row.FullName);
                // The row's words by column, in reading order.
                std::array<std::vector<std::string>, 9> cell;
                for (std::size_t i = starts[r]; i < starts[r + 1]; ++i)
                    for (const TPdfWord& w : lines[i]) {
                        std::size_t k = 0;
                        const std::size_t columnOf[] = {0, 1, 2,
                                                        4, 6, 8};  // the left edges that split the line
                        for (const std::size_t x : columnOf)
                            if (w.XMin >= columnX[x] - 0.5 || x == 0) k = x;
                        // Numbers right-aligned at the end of a column are columns of their own.
                        if ((k == 2 || k == 4 || k == 6) && IsNumber(w.Text)) ++k;
                        cell[k].push_back(w.Text);
                    }
                const auto joined = [&](std::size_t k) {
                    std::string s;
                    for (const auto& t : cell[k]) s += t;
                    return s;
                };
                EXPECT_EQ(joined(0), WithoutSpaces(row.FullName));
                EXPECT_EQ(joined(1), WithoutSpaces(row.IDNumber));
                EXPECT_EQ(joined(2), row.Gender == "M"   ? words.Genders[0]
                                     : row.Gender == "F" ? words.Genders[1]
                                                         : words.Genders[2]);
                EXPECT_EQ(joined(3), row.Age > 0 ? std::to_string(row.Age) : "");
                std::string flags;
                if (row.Flags.TooManyMissing) flags += words.Flags[0];
                if (row.Flags.POFCaution) flags += words.Flags[1];
                if (row.Flags.Consistency == TRCIBand::Moderate) flags += words.Flags[2];
                if (row.Flags.Consistency == TRCIBand::Low) flags += words.Flags[3];
                EXPECT_EQ(joined(8), WithoutSpaces(flags));
                if (row.Flags.TooManyMissing) {
                    EXPECT_EQ(joined(4), WithoutSpaces(words.NotScored));
                    EXPECT_EQ(joined(5) + joined(6) + joined(7), "");
                    continue;
                }
                std::string scales, scores;
                for (const std::int32_t s : row.TopScales) {
                    scales += WithoutSpaces(words.ScaleNames[s - 1]);
                    scores += std::to_string(row.Percent[s - 1]);
                }
                EXPECT_EQ(joined(4), scales);
                EXPECT_EQ(joined(5), scores);
                EXPECT_EQ(joined(6), WithoutSpaces(words.GroupNames[row.BestGroup - 1]));
                EXPECT_EQ(joined(7), FormatSimilarity(row.BestSimilarity()));
            }
        }
        EXPECT_TRUE(legendSeen);
        EXPECT_GE(tablePages, 2);
        for (const TGroupRow& row : Summary.Rows())
            EXPECT_EQ(seen[row.FullName.substr(0, row.FullName.find(' '))], 1) << row.FullName;

        // The group tables: a line for every scale and every occupational
        // group with the summary's numbers; the respondents left out with
        // their reasons.
        std::vector<std::string> text;
        for (const auto& lines : pages)
            for (const TLine& line : lines) text.push_back(Join(line));
        const auto has = [&](const std::string& wanted) {
            return std::find(text.begin(), text.end(), wanted) != text.end();
        };
        EXPECT_TRUE(has(words.Title));
        EXPECT_TRUE(has(words.ProfileTitle));
        for (int s = 0; s < 12; ++s) {
            const TGroupScale& scale = Summary.Scales()[s];
            EXPECT_TRUE(has(std::string(words.ScaleNames[s]) + " " + OneDecimal(scale.Mean) + " " +
                            OneDecimal(scale.Median) + " " + std::to_string(scale.TopThreeCount)))
                << words.ScaleNames[s];
        }
        for (int g = 0; g < 12; ++g) {
            const TGroupOccupation& group = Summary.Occupations()[g];
            EXPECT_TRUE(has(std::string(words.GroupNames[g]) + " " + std::to_string(group.BestCount) + " " +
                            FormatSimilarity(group.MeanSimilarity)))
                << words.GroupNames[g];
        }
        for (const TLeftOut& one : Summary.LeftOut())
            EXPECT_TRUE(has(one.Name + " " + words.Reasons[int(one.Reason)])) << one.Name;
    }
}

TEST_F(GroupSummaryReport, AGroupNobodyCouldBeScoredGetsASentenceInsteadOfEmptyTables)
{
    const struct {
        const char* name;
        int language;
        bool rowsNotScored;                 // rows, all with too many missing responses; else none at all
        const char* sentence;               // the start of what the report says instead
        const char* respondentHeading;      // only with rows
        std::array<const char*, 2> absent;  // the group tables' headings
    } cases[] = {
        {"nobody to report",
         ReportLanguageUS,
         false,
         "No respondent could be reported",
         "Highest scales",
         {"Median", "Occupational group"}},
        {"nobody scored",
         ReportLanguageUS,
         true,
         "No respondent could be scored",
         "Highest scales",
         {"Median", "Occupational group"}},
        {"personne",
         ReportLanguageFrench,
         false,
         "Aucun répondant n'a pu être inclus",
         "Échelles",
         {"Médiane", "Groupe professionnel"}},
        {"personne d'évalué",
         ReportLanguageFrench,
         true,
         "Aucun répondant n'a pu être évalué",
         "Échelles",
         {"Médiane", "Groupe professionnel"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Summary = TGroupSummary();
        Summary.FileName = "EMPTY.ZIA";
        std::mt19937 rng(7);
        for (int i = 0; i < 3; ++i)
            AddRespondent(c.rowsNotScored ? TKind::TooManyMissing : TKind::NothingToScore, i, rng);
        Summary.AddLeftOut(Token("Gx", 1), TLeftOutReason::Locked);
        Summary.Finish();
        ASSERT_EQ(Summary.GroupCount(), 0);
        ASSERT_EQ(Summary.Rows().size(), c.rowsNotScored ? 3u : 0u);

        const std::string pdf = Write(c.language);
        int status = -1;
        RunCommand("qpdf --check '" + pdf + "' >/dev/null 2>&1", &status);
        EXPECT_EQ(status, 0);
        const std::string text = PdfText(pdf);
        EXPECT_NE(text.find(c.sentence), std::string::npos) << text;
        EXPECT_EQ(text.find(c.respondentHeading) != std::string::npos, c.rowsNotScored) << text;
        for (const char* heading : c.absent) EXPECT_EQ(text.find(heading), std::string::npos) << heading;
        // Everyone is named once: in the table, or among those left out.
        for (int i = 0; i < 3; ++i) {
            const std::string token = Token("Fx", i) + " ";
            const auto at = text.find(token);
            EXPECT_NE(at, std::string::npos) << token;
            EXPECT_EQ(text.find(token, at + 1), std::string::npos) << token;
        }
        EXPECT_NE(text.find(Token("Gx", 1)), std::string::npos);
    }
}

namespace {

struct TProgressLog : TReportProgress {
    std::vector<int> Percents;
    int Busy = 0;
    void SetProgress(int percent) override { Percents.push_back(percent); }
    void SetProgressLabel(const std::string&) override {}
    void ShowBusy() override { ++Busy; }
};

}  // namespace

TEST_F(GroupSummaryReport, WritesInStepsWithProgressInTheWordsOfItsEdition)
{
    MakeGroup(95, 5);
    const std::size_t slices = (Summary.Rows().size() + 39) / 40;
    ASSERT_GE(slices, 2u);
    const struct {
        int language;
        const char* wanted;
        const char* unwanted;
    } cases[] = {
        {ReportLanguageUS, "counselor", "counsellor"},
        {ReportLanguageCanada, "counsellor", "counselor"},
        {ReportLanguageFrench, "conseiller/la conseillère", "counsel"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        Settings.ReportLanguage = c.language;
        auto report = CreateGroupSummaryHandler(c.language);
        TRecordingWriter writer;
        TProgressLog progress;
        report->SetOutput(&writer);
        report->ProgressForm = &progress;
        report->PrepareGroup(&Summary, &Settings);
        int steps = 0;
        for (bool done = false; !done && steps < 1000; ++steps) {
            report->ShowProgress();
            done = report->Step();
        }
        // The title, a step for every 40 rows, the two group tables, those
        // left out, the close.
        EXPECT_EQ(steps, int(1 + slices + 4));
        EXPECT_EQ(progress.Busy, steps);
        EXPECT_EQ(report->Progress, 100);
        EXPECT_TRUE(std::is_sorted(progress.Percents.begin(), progress.Percents.end()));
        const std::string text = writer.AllText();
        EXPECT_NE(text.find(c.wanted), std::string::npos);
        EXPECT_EQ(text.find(c.unwanted), std::string::npos);
        // Every row once, as the rows came.
        std::size_t at = 0;
        for (const TGroupRow& row : Summary.Rows()) {
            const std::string token = row.FullName.substr(0, row.FullName.find(' '));
            at = text.find(token, at);
            ASSERT_NE(at, std::string::npos) << token;
        }
    }
    // Stepped before it is bound, it stops before writing anything.
    auto unbound = CreateGroupSummaryHandler(ReportLanguageUS);
    TRecordingWriter writer;
    unbound->SetOutput(&writer);
    EXPECT_THROW(unbound->Step(), std::logic_error);
    EXPECT_TRUE(writer.Calls.empty());
}
