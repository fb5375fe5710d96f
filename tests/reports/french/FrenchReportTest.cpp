// The French reports as written through the writing operations: the texts
// that depend on gender, date and score bands, the step lists, and the layout
// values in which the French pages differ from the English ones.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "app/TextCodec.h"
#include "app/Defaults.h"
#include "data/RespData.h"
#include "report_run/ReportChoice.h"
#include "reports/RecordingWriter.h"
#include "reports/english/ZIACNOccupation.h"
#include "reports/french/FrenchReports.h"
#include "reports/french/FrenchBasicReportHandler.h"
#include "reports/french/FrenchExtendedReportHandler.h"
#include "reports/french/FrenchErrorReportHandler.h"
#include "reports/french/ZIAFrOccupation.h"
#include "scoring/ZIAScoreResp.h"

namespace {

// A response pattern with some spread in the scale scores.
std::string MixedResponses()
{
    // The fixed seed makes the pattern the same on every run, so the scale scores, percents and
    // similarities that later tests read back from the scorer stay stable; about one response in
    // three is 'B' and the rest are 'A', across 144 items.
    std::mt19937 random(20241205);
    std::string text;
    for (int i = 0; i < 144; ++i) text += (random() % 3 == 0) ? 'B' : 'A';
    return text;
}

// One French report run: the settings of report language 2, a record, its
// scorer and the recording writer.
struct TFrenchRun {
    // Report language is set to French in the constructor; the rest of the defaults stay as
    // constructed.
    TDefaults Settings;
    TRespData Record;
    TZIAScoreResp Scorer;
    TRecordingWriter Writer;
    // Progress is read after each Step call, the last one included, so a report of n steps leaves
    // exactly n entries here; the tests compare them with ExpectedProgress(n).
    std::vector<int> ProgressSeen;
    // After a Run that ends, this holds the number of Step calls made; if the report never ends,
    // it is left at 101, one past the cap.
    int StepCalls = 0;

    // The record is scored at once, so the scorer's raw scores, percents and indices can be read
    // before any handler is bound.
    explicit TFrenchRun(const std::string& gender = "F", const std::string& responses = MixedResponses())
    {
        Settings.ReportLanguage = ReportLanguageFrench;
        // The layout tests compute from this width: the profile graph runs from the 3.45-inch tab
        // to 6.5 inches, which gives a graph 3.05 inches wide.
        Writer.TextWidth = 6.5;  // Letter paper with 1-inch margins
        Record.SetFirstName("Élise");
        Record.SetLastName("Côté");
        // The spaces around the number are deliberate; the respondent-block test expects the
        // report to print it as "4521" with no spaces.
        Record.SetIDNumber(" 4521 ");
        Record.SetGender(gender);
        Record.Age = 17;
        Record.SetResponsesText(responses);
        // Scoring has to follow every change to Record; tests that replace ScaleScores afterwards
        // call Score again themselves.
        Score();
    }

    void Score()
    {
        // The scorer keeps a pointer to Record rather than a snapshot, so the run object must
        // outlive any scorer use.
        Scorer.SetRespData(&Record);
        Scorer.Score();
    }

    // The order is output, then Prepare with record, scorer and settings, then destination and a
    // fixed report date, so header and respondent-block texts can be matched literally.
    void Bind(TReportHandler& handler, TDestination destination = TDestination::Screen)
    {
        handler.SetOutput(&Writer);
        handler.Prepare(&Record, &Scorer, &Settings);
        handler.SetDestination(destination);
        handler.SetReportDate(2024, 12, 5);
    }

    // Runs the report to its end; fails the test if it never ends.
    void Run(TReportHandler& handler, TDestination destination = TDestination::Screen)
    {
        Bind(handler, destination);
        // The loop is capped at 100 calls so a handler whose Step never returns true fails the
        // test instead of hanging; Step returns true on its final step.
        for (StepCalls = 1; StepCalls <= 100; ++StepCalls) {
            const bool done = handler.Step();
            ProgressSeen.push_back(handler.Progress);
            if (done) return;
        }
        // ADD_FAILURE is non-fatal, so the calling test keeps running and checks whatever was
        // written before the cap.
        ADD_FAILURE() << "the report never completed";
    }

    // The Contains checks search this single string for whole runs of labels, tabs and newlines,
    // so those sequences must be written in the order shown.
    std::string Text() const { return Writer.AllText(); }
};

bool Contains(const std::string& text, const std::string& piece)
{
    // Returns true if piece occurs anywhere in text; an empty piece always matches.
    return text.find(piece) != std::string::npos;
}

std::vector<int> ExpectedProgress(int n)
{
    // Integer division: for n = 15 the values run 6, 13, 20, … 100, and for n = 8 they run 12, 25,
    // 37, 50, 62, 75, 87, 100. The last entry is always exactly 100.
    std::vector<int> progress;
    for (int i = 1; i <= n; ++i) progress.push_back(i * 100 / n);
    return progress;
}

// The page header lines ("title\tDate: ...\tPage: n") in order.
std::vector<std::string> PageHeaders(const TRecordingWriter& writer)
{
    // Only size-8 WriteText calls that contain "\tPage: " count as headers, so body text with a
    // similar wording at another size is not picked up.
    std::vector<std::string> headers;
    for (const TRecordedCall& call : writer.Calls)
        if (call.Op == "WriteText" && call.Size == 8 && call.Text.find("\tPage: ") != std::string::npos)
            headers.push_back(call.Text);
    return headers;
}

std::vector<const TRecordedCall*> CallsOf(const TRecordingWriter& writer, const std::string& op)
{
    // The pointers point into writer.Calls and stay valid only while no calls are appended to or
    // cleared from that writer.
    std::vector<const TRecordedCall*> calls;
    for (const TRecordedCall& call : writer.Calls)
        if (call.Op == op) calls.push_back(&call);
    return calls;
}

}  // namespace

// --- words chosen by gender ----------------------------------------------------------

struct TGenderCase {
    // The value passed to SetGender; the cases cover "F", "M", an unknown letter and an empty
    // string.
    const char* Gender;
    // The word printed after "Sexe:"; only "F" and "M" get a word, and anything else prints "?".
    const char* GenderText;
    // The sample first name used in the profile explanation sentence, not the respondent's name.
    const char* Name;
    const char* Group;
    const char* GraphCaption;
    // The two percent column headings, the other group first and the own group last.
    const char* Columns;
    // The bold word that ends the column explanation, naming the respondent's own column.
    const char* LastColumnWord;
    // True when the bars and the last percent column use the female norms; any gender other than
    // "F" uses the male norms.
    bool FemaleBars;
};

class FrenchGenderWords : public ::testing::TestWithParam<TGenderCase> {};

TEST_P(FrenchGenderWords, ProfileAndRespondentBlockFollowTheGender)
{
    const TGenderCase& c = GetParam();
    // Each parameter case builds its own run, so the gender is set before scoring.
    TFrenchRun run(c.Gender);
    TFrenchBasicReportHandler report;
    run.Run(report);
    const std::string text = run.Text();

    EXPECT_TRUE(Contains(text, std::string("\tSexe: \t") + c.GenderText + "\n"));
    // The sample sentence uses a fixed percentile of 70 whatever the respondent scored; only the
    // sample name and the group word follow the gender.
    EXPECT_TRUE(Contains(text, std::string(c.Name) +
                                   " a obtenu un score-percentile de 70 sur l'échelle intitulée "
                                   "Arts et Artisanat. Ceci indique que " +
                                   c.Name +
                                   " aime les activités d'art et d'artisanat plus que 70% de tous "
                                   "les " +
                                   c.Group + " qui ont rempli ce questionnaire."));
    EXPECT_TRUE(Contains(text, std::string("\t\tScores\t\tGraphique percentile ") + c.GraphCaption + "\n"));
    EXPECT_TRUE(Contains(text, std::string("Échelle\tBrut\t") + c.Columns +
                                   "\t0\t10\t20\t30\t40\t50\t60\t70\t80\t90\t100\n"));

    // The column explanation ends with the respondent's own column, in bold.
    const int last = run.Writer.IndexOfText("de la colonne ");
    // Assumes the call after "de la colonne " is the closing column word, which must be bold and
    // end its line.
    ASSERT_GE(last, 0);
    const TRecordedCall& word = run.Writer.Calls[last + 1];
    EXPECT_EQ(word.Text, c.LastColumnWord);
    EXPECT_EQ(word.Style, STYLE_BOLD);
    EXPECT_TRUE(word.NewLine);

    // Rows: the other group's percent, then the own group's; the bars follow
    // the own group, with a stub for a score of 0.
    const TPercentScores& own = c.FemaleBars ? run.Scorer.FemalePercent() : run.Scorer.MalePercent();
    const TPercentScores& other = c.FemaleBars ? run.Scorer.MalePercent() : run.Scorer.FemalePercent();
    // A row is scale name, raw score, the other group's percent, then the own group's percent,
    // each followed by a tab except the last, which ends the line.
    EXPECT_TRUE(Contains(text, "Arts et artisanat\t" + std::to_string(run.Scorer.RawScores()[0]) + "\t" +
                                   std::to_string(other[0]) + "\t" + std::to_string(own[0]) + "\n"));
    std::vector<const TRecordedCall*> bars;
    // Bars are told apart from other boxes by their left edge in Args[1], which equals the
    // 3.45-inch graph tab exactly.
    for (const TRecordedCall* box : CallsOf(run.Writer, "DrawBox"))
        if (box->Args[1] == 3.45) bars.push_back(box);
    // 24 is 12 scales times two graphs; the first 12 bars come from the profile page and the next
    // 12 from the summary.
    ASSERT_EQ(bars.size(), 24u);  // the profile page and the counsellor's summary
    const double graphWidth = 6.5 - 3.45;
    for (int s = 0; s < 12; ++s) {
        // Worked example: a percent of 70 gives 3.05 / 100 × 70 = 2.135 inches; a percent of 0
        // gets a 0.02-inch stub instead of a zero-width box.
        const double expected = own[s] > 0 ? graphWidth / 100 * own[s] : 0.02;
        EXPECT_DOUBLE_EQ(bars[s]->Args[3], expected) << "scale " << s + 1;
        // The summary's bar for the same scale, 12 places later, must have the same width, so the
        // summary also follows the own group.
        EXPECT_DOUBLE_EQ(bars[s + 12]->Args[3], expected) << "scale " << s + 1;
    }
}

// The "X" and "" cases show that any gender other than "F" or "M" falls back to the male wording,
// with "?" as its printed gender.
INSTANTIATE_TEST_SUITE_P(
    Genders, FrenchGenderWords,
    ::testing::Values(TGenderCase{"F", "féminin", "Marie", "femmes", "féminin ", "M%\tF%", "F%.", true},
                      TGenderCase{"M", "masculin", "Jean", "hommes", "masculin ", "F%\tM%", "M%.", false},
                      TGenderCase{"X", "?", "Jean", "hommes", "masculin ", "F%\tM%", "M%.", false},
                      TGenderCase{"", "?", "Jean", "hommes", "masculin ", "F%\tM%", "M%.", false}));

// --- the respondent block and the date -----------------------------------------------------

TEST(FrenchRespondentBlock, LabelsValuesAndFrenchDate)
{
    TFrenchRun run("F");
    TFrenchBasicReportHandler report;
    run.Run(report);
    const std::string text = run.Text();
    // One literal covers the order and tabs of the whole block: the trimmed ID, the age and the
    // French date form.
    EXPECT_TRUE(Contains(text, "\tNom: \tÉlise Côté\n\tNo. d'identité: \t4521\n\tSexe: \tféminin\n"
                               "\tÂge: \t17\n\tDate du rapport: \tle 5 decembre, 2024\n"));
    // The first header names page 2; the first page carries no header line.
    EXPECT_EQ(PageHeaders(run.Writer).front(), "Rapport de base\tDate: le 5 decembre, 2024\tPage: 2");
    // The heading is written as "Rapport de " followed by the full name as a separate call, so the
    // name can take its own style.
    const int forName = run.Writer.IndexOfText("Rapport de ");
    ASSERT_GE(forName, 0);
    EXPECT_EQ(run.Writer.Calls[forName + 1].Text, "Élise Côté");
}

TEST(FrenchRespondentBlock, LeavesOutEmptyIdAndAge)
{
    // Calls WriteRespondentBlock directly without Bind, so no destination or report date is set;
    // the block must still write the gender line.
    TFrenchRun run("M");
    run.Record.SetIDNumber("   ");
    // An ID made only of spaces and an age of 0 must both drop their lines entirely, label
    // included.
    run.Record.Age = 0;
    TFrenchBasicReportHandler report;
    report.SetOutput(&run.Writer);
    report.Prepare(&run.Record, &run.Scorer, &run.Settings);
    report.WriteRespondentBlock();
    const std::string text = run.Text();
    EXPECT_FALSE(Contains(text, "No. d'identité"));
    EXPECT_FALSE(Contains(text, "Âge"));
    EXPECT_TRUE(Contains(text, "\tSexe: \tmasculin\n"));
}

// --- validity indices ------------------------------------------------------------------------

TEST(FrenchValidity, PercentageOfFailedResponsesBands)
{
    // Missing is how many responses are blanked; POF is the percent the scorer should report for
    // that count; Normal says which of the two notices should appear.
    struct TCase {
        int Missing;
        int POF;
        bool Normal;
    };
    // 7 / 144 is 4.86% and 8 / 144 is 5.56%, which the scorer reports as 5 and 6. These two cases
    // sit on either side of the boundary where the normal notice gives way to the warning.
    for (const TCase& c : {TCase{7, 5, true}, TCase{8, 6, false}}) {
        std::string responses = MixedResponses();
        // The '*' marks go at positions 0, 10, 20 and so on, so 8 of them reach index 70, well
        // inside the 144 responses.
        for (int i = 0; i < c.Missing; ++i) responses[i * 10] = '*';
        TFrenchRun run("M", responses);
        ASSERT_EQ(run.Scorer.POF(), c.POF);
        TFrenchBasicReportHandler report;
        run.Run(report);
        const std::string text = run.Text();
        EXPECT_TRUE(Contains(text, "\tNombre d'énoncés ratés:\t" + std::to_string(c.Missing) + "\n"));
        EXPECT_TRUE(Contains(text, "\t Pourcentage d'énoncés ratés:\t" + std::to_string(c.POF) + "\n"));
        EXPECT_EQ(Contains(text, "Le pourcentage d'énoncés ratés se trouve dans la marge normale.\n"),
                  c.Normal);
        // Exactly one of the two notices appears; the warning must match byte for byte as the
        // report writes it.
        EXPECT_EQ(Contains(text, "Le Pourcentage d'énoncés ratés est au dessus de 5%. Ce nombre "
                                 "d'énoncés répondus incorrectment peut affecter les résultats "
                                 "sévèrement. Ce rapport devrait donc être interprété avec "
                                 "prudence.\n"),
                  !c.Normal);
    }
}

TEST(FrenchValidity, ConsistencyTextByBand)
{
    // Only the opening of each band's text is fixed here; the checks below test that each text
    // starts with one of these.
    const std::string normal = "L'index de fiabilité de cette personne se trouve dans la marge normale;";
    const std::string moderate = "L'index de fiabilité de cette personne se trouve dans la marge modérée.";
    const std::string low = "L'index de fiabilité de cette personne est peu élevé,";
    struct TCase {
        double RCI;
        const std::string* Start;
    };
    // The single-precision value nearest to 0.3 lies above it: moderate.
    for (const TCase& c : {TCase{0.51, &normal}, TCase{0.50, &moderate}, TCase{0.30, &low},
                           TCase{double(0.3f), &moderate}, TCase{-0.2, &low}}) {
        // RCIText is static, so the bands are tested without scoring a record.
        const std::string text = TZIAFrenchReportHandler::RCIText(c.RCI);
        // rfind with position 0 matches only at the start, so this is a starts-with check.
        EXPECT_EQ(text.rfind(*c.Start, 0), 0u) << c.RCI << ": " << text;
    }
}

TEST(FrenchValidity, ReportWordsTheScoredIndex)
{
    // Alternating responses give an index of exactly 0.50: moderate.
    std::string alternating;
    // Strict A/B alternation over 144 items; the index must be printed with two decimals, as
    // "0.50".
    for (int i = 0; i < 144; ++i) alternating += i % 2 ? 'B' : 'A';
    TFrenchRun moderate("F", alternating);
    TFrenchBasicReportHandler report;
    moderate.Run(report);
    // The printed index and the band text must agree, with a blank line between them.
    EXPECT_TRUE(Contains(moderate.Text(), "\tIndex de fiabilité:\t0.50\n"
                                          "\nL'index de fiabilité de cette personne se trouve "
                                          "dans la marge modérée."));

    // Some pattern with a low index, found from a fixed seed.
    std::mt19937 random(7);
    // With seed 7 the sequence is fixed. Patterns are scored one by one until RCIBand reports Low,
    // and only that first one is rendered, so the band function and the report's text must agree
    // on what counts as low.
    for (int attempt = 0; attempt < 2000; ++attempt) {
        std::string responses;
        for (int i = 0; i < 144; ++i) responses += random() % 2 ? 'A' : 'B';
        TFrenchRun run("M", responses);
        if (RCIBand(run.Scorer.RCI()) != TRCIBand::Low) continue;
        TFrenchBasicReportHandler lowReport;
        run.Run(lowReport);
        EXPECT_TRUE(Contains(run.Text(), "\nL'index de fiabilité de cette personne est peu élevé, "
                                         "mettant en question la fiabilité de ses réponses au IZIP."));
        return;
    }
    // This is reached only if 2000 random patterns gave no low index.
    FAIL() << "no response pattern with a low consistency index";
}

// --- the French Basic report -------------------------------------------------------------------

TEST(FrenchBasic, StepsPagesAndCounsellorSummary)
{
    // A Screen destination with a fresh writer, so there are no duplex breaks and no break before
    // the title page.
    TFrenchRun run("F");
    TFrenchBasicReportHandler report;
    run.Run(report);
    // The Basic report takes 15 Step calls.
    EXPECT_EQ(run.ProgressSeen, ExpectedProgress(15));
    // Three header lines, on pages 2 to 4; the summary pages that follow carry no header of their
    // own.
    EXPECT_EQ(PageHeaders(run.Writer),
              (std::vector<std::string>{"Rapport de base\tDate: le 5 decembre, 2024\tPage: 2",
                                        "Rapport de base\tDate: le 5 decembre, 2024\tPage: 3",
                                        "Rapport de base\tDate: le 5 decembre, 2024\tPage: 4"}));
    // A fresh document: no page break before the report; three headers and
    // the counsellor's summary start pages.
    EXPECT_EQ(run.Writer.Count("PageBreak"), 4);
    // Screen output never asks for a blank back page; the PDF Extended test below gets one.
    EXPECT_EQ(run.Writer.Count("DuplexPageBreak"), 0);

    // Title boxes of the first page and of the summary, with their sizes.
    const int title = run.Writer.IndexOfText("Rapport de base ");
    // The title text is two calls after the inventory name, which is written at size -5, while the
    // report title is at -3 in bold italic.
    ASSERT_GE(title, 2);
    EXPECT_EQ(run.Writer.Calls[title - 2].Text, "Inventaire Zelvenor des Intérêts ");
    EXPECT_EQ(run.Writer.Calls[title - 2].Size, -5);
    EXPECT_EQ(run.Writer.Calls[title].Size, -3);
    EXPECT_EQ(run.Writer.Calls[title].Style, STYLE_BOLD | STYLE_ITALIC);
    // The summary title is at size -2, with the counsellor wording as the next call.
    const int summary = run.Writer.IndexOfText("Résumé du rapport pour le ");
    ASSERT_GE(summary, 2);
    EXPECT_EQ(run.Writer.Calls[summary - 2].Size, -5);
    EXPECT_EQ(run.Writer.Calls[summary].Size, -2);
    EXPECT_EQ(run.Writer.Calls[summary + 1].Text, "conseiller/la conseillère ");
    // The summary has no title box over its graph: "Votre Profil IZIP" is the
    // profile page's alone.
    EXPECT_EQ(run.Writer.IndexOfText("Votre Profil IZIP", summary), -1);
    // The validity box is repeated after the summary title.
    EXPECT_GE(run.Writer.IndexOfText("Indices de validité", summary), 0);
    EXPECT_TRUE(Contains(run.Text(), "Droits d'auteur © 2019 par\n"));
    EXPECT_TRUE(Contains(run.Text(), "\tDroits d'auteur © 1997 - 2018, "));
    // The last recorded call is SuspendPaint, as at the end of the error report's tail below.
    EXPECT_EQ(run.Writer.Calls.back().Op, "SuspendPaint");
}

TEST(FrenchBasic, AfterEarlierTextStartsNewPageAfterBlankLine)
{
    // Position 120 makes the writer look as if it already holds text, so the report must not start
    // at the top of an empty document.
    TFrenchRun run("M");
    run.Writer.Position = 120;
    TFrenchBasicReportHandler report;
    report.SetOutput(&run.Writer);
    report.Prepare(&run.Record, &run.Scorer, &run.Settings);
    // A single Step without Bind: the first step alone must give exactly these three calls, moving
    // to the end, leaving a blank line and breaking the page.
    report.Step();
    ASSERT_EQ(run.Writer.Calls.size(), 3u);
    EXPECT_EQ(run.Writer.Calls[0].Op, "GoToEnd");
    EXPECT_EQ(run.Writer.Calls[1].Op, "WriteBlankLine");
    EXPECT_EQ(run.Writer.Calls[2].Op, "PageBreak");
}

TEST(FrenchBasic, ScaleScoresOnlyHaveNoValiditySection)
{
    TFrenchRun run("F", "");
    // Empty responses with 12 scale scores make the scorer take the scale scores as its source,
    // which the assert below confirms.
    run.Record.ScaleScores = {20, 3, 0, 7, 12, 5, 9, 1, 0, 14, 6, 2};
    run.Score();
    ASSERT_EQ(run.Record.ScoreSource, TScoreSource::Scales);
    TFrenchBasicReportHandler report;
    run.Run(report);
    // With no item responses there is nothing to count, so the validity section is left out, but
    // the step count stays at 15.
    EXPECT_FALSE(Contains(run.Text(), "Indices de validité"));
    EXPECT_EQ(run.ProgressSeen.size(), 15u);
}

// --- the French error report ---------------------------------------------------------------------

TEST(FrenchError, TwoPagesWithoutClosingNotice)
{
    std::string responses = MixedResponses();
    // Blanking items 1 to 12 fills the first table row with asterisks, which is checked below.
    for (int i = 0; i < 12; ++i) responses[i] = '*';
    TFrenchRun run("M", responses);
    TFrenchErrorReportHandler report;
    // PDF destination; the error report takes 8 steps.
    run.Run(report, TDestination::PDF);
    EXPECT_EQ(run.ProgressSeen, ExpectedProgress(8));
    EXPECT_EQ(run.ProgressSeen.back(), 100);

    const std::string text = run.Text();
    EXPECT_TRUE(Contains(text, "Inventaire Zelvenor des Intérêts Professionnels (IZIP)\n"
                               "Rapport des Erreurs\n"));
    EXPECT_TRUE(Contains(text, "Vos réponses à 12 items étaient soit omises ou remplies "
                               "incorrectement. "));
    // The closing sentence ends with the word on its own call, right after the inventory name, and
    // that call ends the line.
    const int last = run.Writer.IndexOfText("Professionnels.");
    ASSERT_GE(last, 1);
    EXPECT_EQ(run.Writer.Calls[last - 1].Text, "Inventaire Zelvenor des Intérêts ");
    EXPECT_TRUE(run.Writer.Calls[last].NewLine);
    // One header and one PageBreak: the error report is two pages.
    EXPECT_EQ(PageHeaders(run.Writer),
              (std::vector<std::string>{"Rapport des erreurs (IZIP)\tDate: le 5 decembre, 2024\tPage: 2"}));
    EXPECT_EQ(run.Writer.Count("PageBreak"), 1);
    EXPECT_TRUE(Contains(text, "\tNuméro d'item \tRéponses\n\t1 - 12:\t* * * * * * * * * * * * \n"));
    // The table lists items in rows of twelve, up to the row for 109 to 120.
    EXPECT_TRUE(Contains(text, "\t109 - 120:\t"));

    // No copyright line, and one blank line after the table.
    for (const TRecordedCall* call : CallsOf(run.Writer, "WriteText"))
        EXPECT_FALSE(call->Size == 8 && Contains(call->Text, "Droits d'auteur")) << call->Text;
    // The report ends by closing the table box, one blank line, then resuming paint, repaginating
    // and suspending paint again.
    const std::vector<std::string> tail{"EndBox", "WriteBlankLine", "ResumePaint", "Repaginate",
                                        "SuspendPaint"};
    ASSERT_GT(run.Writer.Calls.size(), tail.size());
    const std::size_t start = run.Writer.Calls.size() - tail.size();
    for (std::size_t i = 0; i < tail.size(); ++i) EXPECT_EQ(run.Writer.Calls[start + i].Op, tail[i]);
    // The call just before the tail is the last table row, which starts with a tab.
    EXPECT_EQ(run.Writer.Calls[start - 1].Text.rfind("\t", 0), 0u);  // the last table row
}

// --- the French Extended report --------------------------------------------------------------------

TEST(FrenchExtended, StepsAndPageHeaders)
{
    TFrenchRun run("F");
    TFrenchExtendedReportHandler report;
    run.Run(report);
    // The Extended report takes 22 Step calls.
    EXPECT_EQ(run.ProgressSeen, ExpectedProgress(22));
    std::vector<std::string> expected;
    // Pages 2 to 9 of the report, then a header that reads page 2 again: page numbering restarts
    // inside the counsellor's summary.
    for (int page : {2, 3, 4, 5, 6, 7, 8, 9, 2})
        expected.push_back("Rapport approfondi IZIP\tDate: le 5 decembre, 2024\tPage: " +
                           std::to_string(page));
    EXPECT_EQ(PageHeaders(run.Writer), expected);
    // On Screen no DuplexPageBreak is written; compare the PDF test that follows.
    EXPECT_EQ(run.Writer.Count("DuplexPageBreak"), 0);

    const std::string text = run.Text();
    EXPECT_TRUE(Contains(text, "Inventaire Zelvenor des Intérêts Professionnels \n"
                               "(IZIP) Rapport approfondi\n"));
    EXPECT_TRUE(Contains(text, "Droits d'auteur © 2019 par\n"));
    EXPECT_TRUE(Contains(text, "\tDroits d'auteur © 1997 - 2018, "));
    EXPECT_TRUE(Contains(text, "Inventaire Zelvenor des Intérêts Professionnels (IZIP)\n"
                               "Résumé du rapport pour le conseiller/la conseillère\n"));
    EXPECT_TRUE(Contains(text, "Résumé du rapport pour le conseiller - suite \n"));
    // The summary's own profile box.
    const int summary = run.Writer.IndexOfText("Résumé du rapport pour le conseiller/la conseillère");
    // IndexOfText with a start index finds the first match at or after it, so the result must lie
    // after the summary title, inside the summary.
    EXPECT_GT(run.Writer.IndexOfText("Profil IZIP", summary), summary);
}

TEST(FrenchExtended, TwoSidedJobGetsBlankPageBeforeSummary)
{
    TFrenchRun run("M");
    TFrenchExtendedReportHandler report;
    // Only the PDF destination is two-sided here, so exactly one DuplexPageBreak goes in before
    // the summary.
    run.Run(report, TDestination::PDF);
    EXPECT_EQ(run.Writer.Count("DuplexPageBreak"), 1);
    // Finds the first DuplexPageBreak; -1 if there is none.
    const int duplex = [&] {
        for (int i = 0; i < int(run.Writer.Calls.size()); ++i)
            if (run.Writer.Calls[i].Op == "DuplexPageBreak") return i;
        return -1;
    }();
    ASSERT_GE(duplex, 0);
    // Two calls after the break, the summary's inventory title must follow.
    ASSERT_LT(duplex + 2, int(run.Writer.Calls.size()));
    EXPECT_EQ(run.Writer.Calls[duplex + 2].Text, "Inventaire Zelvenor des Intérêts Professionnels (IZIP)");
}

TEST(FrenchExtended, GroupPagesFollowTheOrderAndGroupOneKeepsItsSpelling)
{
    TFrenchRun run("M", "");
    // Only the first scale is scored, at 24, so group 1 has to rank among the three most similar
    // groups, which the next assert requires.
    run.Record.ScaleScores = {24, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    run.Score();
    const TOccupationOrder& order = run.Scorer.OccupationOrder();
    ASSERT_TRUE(order[0] == 1 || order[1] == 1 || order[2] == 1);
    // A wider text width shows that the similarity rules are drawn at a fixed 6 inches, not at the
    // text width.
    run.Writer.TextWidth = 7.5;  // the similarity rules stay 6 inches all the same
    TFrenchExtendedReportHandler report;
    run.Run(report);

    const std::string group1 = "Travaileurs/travailleuses en art et artisanat";
    // Title boxes of the three group pages, in the order of similarity, each
    // followed by the group's description.
    int from = 0;
    // Each search starts after the previous title, so the three group pages must appear in the
    // scorer's order; order holds group numbers counted from 1, hence the - 1.
    for (int position = 0; position < 3; ++position) {
        const std::string name = TZIAFrenchReportHandler::GroupNames[order[position] - 1];
        const int title = run.Writer.IndexOfText(name, from);
        ASSERT_GE(title, 0) << name;
        EXPECT_EQ(run.Writer.Calls[title].Size, -3);
        EXPECT_EQ(run.Writer.Calls[title - 1].Op, "BeginBox");
        from = title + 1;
    }
    // Group one's name is compared with this literal, so its printed spelling is held exactly as
    // stored.
    EXPECT_GE(run.Writer.IndexOfText(group1), 0);
    EXPECT_GE(run.Writer.IndexOfText(TZIAFROccupation01::Description.front()), 0);

    // Similarity rows, most similar first, in the section and in the summary.
    const std::string text = run.Text();
    // Similarity is indexed by group number minus 1; the first row under the heading must be the
    // most similar group.
    const double first = run.Scorer.Similarity()[order[0] - 1];
    // SimilarityLabel ends in a tab, so the row is value, tab, label, tab, group name.
    const std::string firstRow = TZIAFrenchReportHandler::SimilarityValue(first) + "\t" +
                                 TZIAFrenchReportHandler::SimilarityLabel(first) +
                                 TZIAFrenchReportHandler::GroupNames[order[0] - 1] + "\n";
    EXPECT_TRUE(Contains(text, "Score\tSimilarité\tGroupe professionnel\n" + firstRow));
    EXPECT_NE(text.find(group1 + "\n"), std::string::npos);

    int rules = 0;
    // Each comparison adds 1 when a DrawBox is exactly 6.0 inches wide; there must be four such
    // rules, across the section and the summary.
    for (const TRecordedCall* box : CallsOf(run.Writer, "DrawBox")) rules += box->Args[3] == 6.0;
    EXPECT_EQ(rules, 4);
}

TEST(FrenchExtended, SimilarityValuesAndBands)
{
    struct TCase {
        double Value;
        const char* Text;
        const char* Label;
    };
    // Worked cases: two decimals with a sign; 0.004 rounds to "+0.00" but keeps its plus sign,
    // while an exact 0 prints "0.00" with none; 0.30 is still "Modérément semblable" and 0.12 is
    // "Neutre".
    for (const TCase& c : {TCase{0.61, "+0.61", "Très semblable\t"}, TCase{0.47, "+0.47", "Semblable\t"},
                           TCase{0.30, "+0.30", "Modérément semblable\t"}, TCase{0.12, "+0.12", "Neutre\t"},
                           TCase{-0.31, "-0.31", "Différent\t"}, TCase{-0.66, "-0.66", "Très différent\t"},
                           TCase{0.004, "+0.00", "Neutre\t"}, TCase{0.0, "0.00", "Neutre\t"}}) {
        EXPECT_EQ(TZIAFrenchReportHandler::SimilarityValue(c.Value), c.Text);
        EXPECT_EQ(TZIAFrenchReportHandler::SimilarityLabel(c.Value), c.Label);
    }
}

TEST(FrenchExtended, TopGroupsAndClassificationExplanation)
{
    TFrenchRun run("F");
    TFrenchExtendedReportHandler report;
    // Bind and then only this one section, so the recorded calls hold nothing but the top-groups
    // section.
    run.Bind(report);
    report.WriteTopGroupsSection();
    const TRecordingWriter& w = run.Writer;
    const std::string text = run.Text();

    EXPECT_TRUE(Contains(text, "Votre conseiller/conseillère peut vous aider à interpréter les "
                               "Groupes professionnels et l'information qui vous est présentée.\n"
                               "\nLes trois descriptions de Groupes professionnels contiennent:\n"
                               " •\tLe nom du groupe.\n"));
    // A blank line between the list and the box, as in English; the box has
    // its two lines at -3 bold.
    const int box = w.IndexOfText("La Classification nationale des professions:");
    // The call order just before the box heading is text, EndBox, WriteBlankLine, BeginBox; index
    // 4 or more keeps these look-backs in range.
    ASSERT_GE(box, 4);
    EXPECT_EQ(w.Calls[box - 1].Op, "BeginBox");
    EXPECT_EQ(w.Calls[box - 2].Op, "WriteBlankLine");
    EXPECT_EQ(w.Calls[box - 3].Op, "EndBox");
    EXPECT_EQ(w.Calls[box - 4].Op, "WriteText");
    EXPECT_EQ(w.Calls[box + 1].Text, "Qu-est ce que c'est?");
    // Both heading lines of the box are -3 bold, and each ends its line.
    for (int i : {box, box + 1}) {
        EXPECT_EQ(w.Calls[i].Size, -3);
        EXPECT_EQ(w.Calls[i].Style, STYLE_BOLD);
        EXPECT_TRUE(w.Calls[i].NewLine);
    }

    // Each section of the classification: a bullet without its tab, the
    // name in bold starting with the tab, then its explanation.
    for (const char* name : {"\tFonctions principales ", "\tConditions d'accès à la profession ",
                             "\tRenseignements supplémentaires ", "\tAppelations à ne pas confondre "}) {
        // Each section name starts with a tab and follows a bullet call of " •" alone; the
        // explanation after it is plain and opens with " - Cette section ".
        const int at = w.IndexOfText(name);
        ASSERT_GE(at, 1) << name;
        EXPECT_EQ(w.Calls[at - 1].Text, " •");
        EXPECT_EQ(w.Calls[at].Style, STYLE_BOLD);
        EXPECT_EQ(w.Calls[at + 1].Style, STYLE_NONE);
        EXPECT_EQ(w.Calls[at + 1].Text.rfind(" - Cette section ", 0), 0u);
    }
    EXPECT_TRUE(Contains(text, "de renseignements détaillés comprenant les:\n"));
    // The run of spaces before the address is part of the expected text and must match exactly.
    EXPECT_TRUE(Contains(text, std::string("au site web        ") +
                                   TFrenchExtendedReportHandler::ClassificationWebAddress + ", "));
}

// --- layout values --------------------------------------------------------------------------------

TEST(FrenchLayout, ProfileGraphStartsAtThreeAndAHalfInches)
{
    TFrenchRun run("F");
    TFrenchBasicReportHandler report;
    // Bind and then WriteProfileGraph alone, so the SetTab calls come from the graph only.
    run.Bind(report);
    report.WriteProfileGraph();
    std::vector<std::vector<double>> tabs;
    for (const TRecordedCall* tab : CallsOf(run.Writer, "SetTab")) tabs.push_back(tab->Args);
    // 14 tabs: three centered ones for the raw score and the two percent columns, the left tab
    // where the graph starts, then ten right tabs.
    ASSERT_EQ(tabs.size(), 14u);
    EXPECT_EQ(tabs[0], (std::vector<double>{TAB_CENTER, 1, 2.3}));
    EXPECT_EQ(tabs[1], (std::vector<double>{TAB_CENTER, 0, 2.7}));
    EXPECT_EQ(tabs[2], (std::vector<double>{TAB_CENTER, 0, 3.1}));
    EXPECT_EQ(tabs[3], (std::vector<double>{TAB_LEFT, 0, 3.45}));
    // Worked example: k = 1 puts a tab at 3.45 + 0.305 = 3.755 inches, and k = 10 at 6.5, the
    // right edge.
    for (int k = 1; k <= 10; ++k) {
        EXPECT_EQ(tabs[3 + k][0], TAB_RIGHT);
        EXPECT_NEAR(tabs[3 + k][2], 3.45 + k * (6.5 - 3.45) / 10, 1e-12);
    }
    // The bars: 11-point font, so a row is 11/72 inch; bars start a fifth down.
    int bars = 0;
    // The bar's top offset in Args[2] is a fifth of the 11-point row, about 0.031 inch, and
    // Args[4] is four fifths, about 0.122 inch.
    for (const TRecordedCall* box : CallsOf(run.Writer, "DrawBox")) {
        if (box->Args[1] != 3.45) continue;
        ++bars;
        EXPECT_NEAR(box->Args[2], 0.2 * 11 / 72, 1e-12);
        EXPECT_NEAR(box->Args[4], 0.8 * 11 / 72, 1e-12);
    }
    EXPECT_EQ(bars, 12);  // one a scale: the checks above looked at something
    // The scale names of the rows, with the guide dots between them.
    const std::string text = run.Text();
    // Each scale name must start a line and be followed by a tab.
    for (const char* name : TZIAFrenchReportHandler::ScaleNames)
        EXPECT_TRUE(Contains(text, std::string("\n") + name + "\t")) << name;
    // Four tabs reach the 3.45-inch tab, then one dot there and one at each of the ten right tabs:
    // 11 dots in line with the 0 to 100 headings.
    EXPECT_EQ(run.Writer.IndexOfText("\t\t\t\t.\t.\t.\t.\t.\t.\t.\t.\t.\t.\t.") >= 0, true);
}

TEST(FrenchLayout, ScaleDescriptionsAtTwoAndAHalfInches)
{
    TFrenchRun run("M");
    TFrenchBasicReportHandler report;
    run.Bind(report);
    report.WriteScaleDescriptions();
    const TRecordingWriter& w = run.Writer;
    // The heading row comes right after its SetTab: a left tab at 2.5 inches with a middle
    // argument of 1.
    const int heading = w.IndexOfText("Échelle\tDescription");
    ASSERT_GE(heading, 1);
    EXPECT_EQ(w.Calls[heading - 1].Args, (std::vector<double>{TAB_LEFT, 1, 2.5}));
    bool hanging = false;
    // A 2.5-inch paragraph indent must be set somewhere in the section, so the descriptions wrap
    // under their own column.
    for (const TRecordedCall* p : CallsOf(w, "SetParagraph"))
        hanging |= p->Args == std::vector<double>{ALIGN_LEFT, 0, 0, 2.5, 0, 0};
    EXPECT_TRUE(hanging);

    const int first = w.IndexOfText("Arts et artisanat \t");
    // These labels include their trailing tab, and the first one has a space before its tab, so
    // they match exactly.
    const int ninth = w.IndexOfText("Soins de plantes ou d'animaux\t");
    const int last = w.IndexOfText("Mécanique\t");
    ASSERT_GE(first, 0);
    ASSERT_GE(ninth, 0);
    ASSERT_GE(last, 0);
    EXPECT_EQ(w.Calls[first].Style, STYLE_BOLD);
    EXPECT_EQ(w.Calls[ninth + 1].Text, "Aime les activités telles que le soin des plantes ou des animaux.");
    // A blank line between entries, none after the last; then the closing rule.
    int blanks = 0;
    // Twelve entries with a blank line between each pair give 11 blank lines between the first
    // entry and the last.
    for (int i = first; i < last; ++i) blanks += w.Calls[i].Op == "WriteBlankLine";
    EXPECT_EQ(blanks, 11);
    const std::vector<std::string> ending{"EndBox", "DrawBox", "GoToEnd", "WriteBlankLine"};
    // After the last entry's name and its description come exactly EndBox, the closing rule,
    // GoToEnd and one blank line; nothing may follow.
    ASSERT_EQ(int(w.Calls.size()), last + 2 + 4);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(w.Calls[last + 2 + i].Op, ending[i]);
}

TEST(FrenchLayout, UnderstandingSectionEndsWithoutBlankLine)
{
    TFrenchRun run("M");
    TFrenchBasicReportHandler report;
    run.Bind(report);
    report.WriteUnderstandingSection();
    const TRecordingWriter& w = run.Writer;
    // The section must end on EndBox with no blank line after it.
    EXPECT_EQ(w.Calls.back().Op, "EndBox");
    const std::string text = run.Text();
    const std::string same = " •\tTrouvez le nom des échelles correspondantes dans la description "
                             "ci-dessous.\n";
    // The same bullet appears twice, so its first and last positions differ.
    EXPECT_NE(text.find(same), text.rfind(same));  // steps two and five
    bool quarter = false;
    // A quarter-inch paragraph indent must be set somewhere in the section.
    for (const TRecordedCall* p : CallsOf(w, "SetParagraph"))
        quarter |= p->Args == std::vector<double>{ALIGN_LEFT, 0, 0, 0.25, 0, 0};
    EXPECT_TRUE(quarter);
}

// --- the group pages ---------------------------------------------------------------------------

TEST(FrenchGroupPages, EveryGroupHasDescriptionPointerAndCodedJobs)
{
    TFrenchRun run("M");
    // Groups 1 to 12; the writer is cleared each time, so the text checked belongs to that one
    // group page alone.
    for (int group = 1; group <= 12; ++group) {
        run.Writer.Clear();
        std::unique_ptr<TZIAFrOccupation> page =
            TFrenchExtendedReportHandler::CreateOccupation(group, &run.Writer);
        ASSERT_TRUE(page) << group;
        page->Prepare(&run.Record, &run.Scorer, &run.Settings);
        page->WriteGroupPage();
        const TRecordingWriter& w = run.Writer;

        const std::string text = run.Text();
        std::string pointer;
        for (const std::string& piece : TZIAFrOccupation::PointerPieces) pointer += piece;
        // The pointer paragraph is joined from its stored pieces and framed by three CR-LF pairs
        // on each side, then a plain newline.
        EXPECT_TRUE(Contains(text, "\r\n\r\n\r\n" + pointer + "\r\n\r\n\r\n\n")) << group;
        const int heading = w.IndexOfText("Exemples de Profession\tCode CNP");
        ASSERT_GE(heading, 0) << group;
        int jobs = 0;
        for (int i = heading + 1; i < int(w.Calls.size()); ++i) {
            const TRecordedCall& call = w.Calls[i];
            // Job rows are recognised as size-12 WriteText calls after the heading.
            if (call.Op != "WriteText" || call.Size != 12) continue;
            ++jobs;
            const std::size_t tab = call.Text.find('\t');
            ASSERT_NE(tab, std::string::npos) << call.Text;
            // Written rows put a tab before the code, whereas the stored entries use '|'; each
            // code is four digits.
            const std::string code = call.Text.substr(tab + 1);
            EXPECT_EQ(code.size(), 4u) << call.Text;
            EXPECT_EQ(code.find_first_not_of("0123456789"), std::string::npos) << call.Text;
        }
        // Each group lists between 10 and 23 jobs.
        EXPECT_GE(jobs, 10) << group;
        EXPECT_LE(jobs, 23) << group;
    }
    EXPECT_FALSE(TFrenchExtendedReportHandler::CreateOccupation(0, &run.Writer));
    EXPECT_FALSE(TFrenchExtendedReportHandler::CreateOccupation(13, &run.Writer));
}

TEST(FrenchGroupPages, GroupOneAndEightAsPrinted)
{
    // Group 1's exact list, in order, as "name|code".
    EXPECT_EQ(TZIAFROccupation01::Jobs,
              (std::vector<std::string>{
                  "Sculpteur/sculpteure|5136", "Peintre à l'huile|5136", "Artiste|5136",
                  "Tisserand/tisserande - Métiers d'arts|5244", "Souffleur/souffleuse de verre|5244",
                  "Décorateur floral/décoratrice florale|5244", "Couturier/couturière|6342",
                  "Bijoutier/bijoutière|6344", "Peintre|7294", "Tricoteur/tricoteuse - textiles|9442",
                  "Couseur/couseuse de draperies|9446", "Manutentionnaire de fils|9616",
                  "Aide-tricoteur/aide-tricoteuse|9616"}));
    std::string description;
    for (const std::string& piece : TZIAFROccupation01::Description) description += piece;
    // The description pieces joined must begin with this sentence.
    EXPECT_EQ(description.rfind("Les personnes qui travaillent dans le domaine des arts et de "
                                "l'artisanat aiment travailler avec leurs mains.",
                                0),
              0u);
    EXPECT_TRUE(Contains(description, "de fabrication de vêtements."));
    const auto& jobs = TZIAFROccupation08::Jobs;
    // Group 8 holds this finisher entry, which the code-count test below allows for.
    EXPECT_NE(std::find(jobs.begin(), jobs.end(), "Finisseur / finisseuse de vêtements en soie|6741"),
              jobs.end());
}

TEST(FrenchGroupPages, SameCodesAsTheCanadianLists)
{
    // Each French list carries the Canadian list's codes, job for job; group 8
    // has one more silk finisher than the Canadian list.
    const std::vector<std::string>* canadian[12] = {
        &TZIACNOccupation01::Jobs(), &TZIACNOccupation02::Jobs(), &TZIACNOccupation03::Jobs(),
        &TZIACNOccupation04::Jobs(), &TZIACNOccupation05::Jobs(), &TZIACNOccupation06::Jobs(),
        &TZIACNOccupation07::Jobs(), &TZIACNOccupation08::Jobs(), &TZIACNOccupation09::Jobs(),
        &TZIACNOccupation10::Jobs(), &TZIACNOccupation11::Jobs(), &TZIACNOccupation12::Jobs()};
    const std::vector<std::string>* french[12] = {
        &TZIAFROccupation01::Jobs, &TZIAFROccupation02::Jobs, &TZIAFROccupation03::Jobs,
        &TZIAFROccupation04::Jobs, &TZIAFROccupation05::Jobs, &TZIAFROccupation06::Jobs,
        &TZIAFROccupation07::Jobs, &TZIAFROccupation08::Jobs, &TZIAFROccupation09::Jobs,
        &TZIAFROccupation10::Jobs, &TZIAFROccupation11::Jobs, &TZIAFROccupation12::Jobs};
    // Counts each code, the text after '|'; if an entry had no '|', find would return npos and
    // npos + 1 wraps to 0, so the whole entry would count as its code.
    auto codes = [](const std::vector<std::string>& jobs) {
        std::map<std::string, int> count;
        for (const std::string& job : jobs) ++count[job.substr(job.find('|') + 1)];
        return count;
    };
    // Only the code counts are compared, so job names and order may differ; index 7 is group 8,
    // which carries one extra 6741.
    for (int g = 0; g < 12; ++g) {
        std::map<std::string, int> expected = codes(*canadian[g]);
        if (g == 7) ++expected["6741"];
        EXPECT_EQ(codes(*french[g]), expected) << "group " << g + 1;
    }
}

// --- every letter survives Windows-1252 --------------------------------------------------------

TEST(FrenchText, EveryTextFitsWindows1252)
{
    // All three reports run in turn into the same writer, and the group pages are added after
    // them, so every WriteText call of every French text is checked below.
    TFrenchRun run("F");
    {
        TFrenchExtendedReportHandler extended;
        run.Run(extended);
        TFrenchBasicReportHandler basic;
        run.Run(basic);
        TFrenchErrorReportHandler error;
        run.Run(error);
    }
    // The handlers' block has ended by now; the group pages are created on their own.
    for (int group = 1; group <= 12; ++group) {
        auto page = TFrenchExtendedReportHandler::CreateOccupation(group, &run.Writer);
        page->Prepare(&run.Record, &run.Scorer, &run.Settings);
        page->WriteGroupPage();
    }
    std::set<std::string> accented;
    for (const TRecordedCall* call : CallsOf(run.Writer, "WriteText")) {
        EXPECT_TRUE(IsValidUtf8(call->Text)) << call->Text;
        // Each text must be valid UTF-8 and come back unchanged after conversion to Windows-1252
        // and back.
        EXPECT_EQ(Cp1252ToUtf8(Utf8ToCp1252(call->Text)), call->Text) << call->Text;
        // Records which of the 11 marked letters were actually written; all 11 must turn up.
        for (const char* letter : {"é", "è", "à", "ç", "É", "Â", "ê", "ô", "î", "•", "©"})
            if (Contains(call->Text, letter)) accented.insert(letter);
    }
    // The check above is only worth something if these letters were written.
    EXPECT_EQ(accented.size(), 11u);
}

// --- the choice of French generator ------------------------------------------------------------

TEST(FrenchReports, ChoiceByReportType)
{
    // The factory results are used through get(); Data and 0 give null.
    EXPECT_TRUE(
        dynamic_cast<TFrenchExtendedReportHandler*>(CreateFrenchReportHandler(ReportTypeExtended).get()));
    EXPECT_TRUE(dynamic_cast<TFrenchBasicReportHandler*>(CreateFrenchReportHandler(ReportTypeBasic).get()));
    EXPECT_FALSE(CreateFrenchReportHandler(ReportTypeData));
    EXPECT_FALSE(CreateFrenchReportHandler(0));
    EXPECT_TRUE(dynamic_cast<TFrenchErrorReportHandler*>(CreateFrenchErrorReportHandler().get()));

    // The report run's choice takes them for report language 2 only.
    EXPECT_TRUE(dynamic_cast<TFrenchExtendedReportHandler*>(
        CreateReportHandler(ReportTypeExtended, ReportLanguageFrench).get()));
    // The general factory hands French report types to the French handlers when the language is
    // French.
    EXPECT_TRUE(dynamic_cast<TFrenchBasicReportHandler*>(
        CreateReportHandler(ReportTypeBasic, ReportLanguageFrench).get()));
    EXPECT_TRUE(
        dynamic_cast<TFrenchErrorReportHandler*>(CreateErrorReportHandler(ReportLanguageFrench).get()));
    // dynamic_cast of a null pointer gives null, so these two checks hold whether the factory
    // returns null or a handler that is not French.
    EXPECT_FALSE(dynamic_cast<TZIAFrenchReportHandler*>(
        CreateReportHandler(ReportTypeBasic, ReportLanguageCanada).get()));
    EXPECT_FALSE(dynamic_cast<TZIAFrenchReportHandler*>(
        CreateReportHandler(ReportTypeData, ReportLanguageFrench).get()));
}
