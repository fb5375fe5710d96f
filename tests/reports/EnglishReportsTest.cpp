/*
 * Tests for the English report handlers: basic, US and Canadian extended, error and data. Each
 * test runs a handler through TReportFixture, which records every writer call, then checks the
 * recorded text, size, style, page breaks and headers. The helpers at the top search that
 * recording: HeaderPages reads page numbers out of header lines, and IndexOf finds positions so
 * that texts can be checked in order. ExpectedSimilarityRow rebuilds similarity table rows, so the
 * extended and data tests compare against reference::Score rather than hard-coded numbers. Tests
 * that change the record call Score before Run, so the handler sees the new scores.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include "support/ReferenceScorer.h"
#include "reports/ReportTestSupport.h"
#include "reports/BasicReportHandler.h"
#include "reports/DataReportHandler.h"
#include "reports/ErrorReportHandler.h"
#include "reports/english/CNExtendedReportHandler.h"
#include "reports/english/USExtendedReportHandler.h"
#include "reports/texts/GroupText.h"

namespace {

// Builds a uniform answer string, such as 144 copies of 'A' for a full response sheet.
std::string Repeat(char ch, int n) { return std::string(n, ch); }

// The page numbers of the page headers of a report titled title, in order.
std::vector<int> HeaderPages(const TRecordingWriter& writer, const std::string& title)
{
    // Page 1 and the counsellor's summary carry no such header, so they never show up in the
    // returned list.
    std::vector<int> pages;
    const std::string prefix = title + "\tDate: March 5, 2024\tPage: ";
    // rfind(prefix, 0) == 0 is a starts-with test, and stoi reads the trailing number, so
    // "...Page: 3" yields 3; only WriteText calls are scanned.
    for (const auto& call : writer.Only("WriteText"))
        if (call.Text.rfind(prefix, 0) == 0) pages.push_back(std::stoi(call.Text.substr(prefix.size())));
    return pages;
}

// Index of the first call writing exactly text; -1 when none.
int IndexOf(const TRecordingWriter& writer, const std::string& text, int from = 0)
{
    // Matching is exact, not by substring, and the from argument lets callers chain searches so
    // that each text must come after the previous hit.
    for (int i = from; i < int(writer.Calls.size()); ++i)
        if (writer.Calls[i].Op == "WriteText" && writer.Calls[i].Text == text) return i;
    return -1;
}

// The band label as the similarity table prints it, from the published limits.
std::string ExpectedBand(double v)
{
    // The first limit is strict and the rest are inclusive: -0.60 is Dissimilar, -0.25 is
    // Dissimilar, 0.25 is Neutral, 0.40 is Moderately Similar and 0.60 is Similar.
    if (v < -0.60) return "Very Dissimilar";
    if (v <= -0.25) return "Dissimilar";
    if (v <= 0.25) return "Neutral";
    if (v <= 0.40) return "Moderately Similar";
    if (v <= 0.60) return "Similar";
    return "Very Similar";
}

// A row reads like "+0.47\tSimilar\t<name>"; group is 1-based, hence group - 1 when indexing
// OccupationalGroupNames.
std::string ExpectedSimilarityRow(double v, int group)
{
    char number[16];
    std::snprintf(number, sizeof number, "%.2f", v);
    // The plus sign depends on the value, not on the printed digits, so 0.004 gives "+0.00" while
    // exactly 0.0 gives "0.00".
    return std::string(v > 0 ? "+" : "") + number + "\t" + ExpectedBand(v) + "\t" +
           OccupationalGroupNames[group - 1];
}

// --- Basic report ---------------------------------------------------------------

TEST(BasicReport, PagesAndCounsellorsSummary)
{
    // The value returned by Run is compared against a fixed count for this report, here 15.
    TReportFixture f;
    TBasicReportHandler report;
    EXPECT_EQ(f.Run(report, TDestination::PDF), 15);
    // Headers appear only on pages 2 to 4, the profile, the descriptions and the summary.
    EXPECT_EQ(HeaderPages(f.Writer, "ZIA Basic Report"), (std::vector<int>{2, 3, 4}));
    // PageNumber is 4 when the summary starts: never a blank duplex page.
    EXPECT_EQ(f.Writer.Count("DuplexPageBreak"), 0);
    // After the run the handler's PageNumber is expected to be back at 1.
    EXPECT_EQ(report.PageNumber, 1);

    const auto* title = f.Writer.FindText("Zelvenor Interest Assessment (ZIA)");
    ASSERT_NE(title, nullptr);
    // Sizes are relative steps (-5 for the main title, -3 for the subtitle), and styles are bit
    // flags combined with |.
    EXPECT_EQ(title->Size, -5);
    EXPECT_EQ(title->Style, STYLE_BOLD);
    const auto* subtitle = f.Writer.FindText("Basic Report");
    ASSERT_NE(subtitle, nullptr);
    EXPECT_EQ(subtitle->Size, -3);
    EXPECT_EQ(subtitle->Style, STYLE_BOLD | STYLE_ITALIC);
    EXPECT_NE(f.Writer.FindText("Copyright © 2019 by"), nullptr);

    // Page 1, then the profile (2), descriptions (3), summary (4), then the
    // counsellor's summary without a header, its validity indices and the notice.
    const std::vector<std::string> order = {
        "Basic Report",
        "\tReport Date: ",
        "Copyright © 2019 by",
        "ZIA Basic Report\tDate: March 5, 2024\tPage: 2",
        "ZIA Basic Interest Profile",
        "ZIA Basic Report\tDate: March 5, 2024\tPage: 3",
        "Understanding Your Basic Interest Profile",
        "ZIA Scale Descriptions",
        "ZIA Basic Report\tDate: March 5, 2024\tPage: 4",
        "Summary of Your Zelvenor Interest Assessment Report",
        "Counselor's Summary Report",
        "\tReport Date: ",
        "ZIA Basic Interest Profile",
        "Validity Indices",
        "\tCopyright © 1997 - 2018, " + std::string(USPublisher().Name),
    };
    // Each search starts just past the previous hit, so a missing text or one out of order fails
    // and names the text; the second "\tReport Date: " therefore has to be the one in the
    // counsellor's summary.
    int at = 0;
    for (const std::string& text : order) {
        const int found = IndexOf(f.Writer, text, at);
        ASSERT_GE(found, 0) << text;
        at = found + 1;
    }
    // The summary starts on a new page with PageBreak, and its title box follows it.
    const int summary = IndexOf(f.Writer, "Counselor's Summary Report");
    // The expected layout is PageBreak, BeginBox, the size -3 title, then the size -2 summary
    // title, walked backwards from the summary index.
    const int zia = summary - 1;
    EXPECT_EQ(f.Writer.Calls[zia].Text, "Zelvenor Interest Assessment (ZIA)");
    EXPECT_EQ(f.Writer.Calls[zia].Size, -3);
    EXPECT_EQ(f.Writer.Calls[summary].Size, -2);
    EXPECT_EQ(f.Writer.Calls[zia - 1].Op, "BeginBox");
    EXPECT_EQ(f.Writer.Calls[zia - 2].Op, "PageBreak");
}

TEST(BasicReport, ScaleScoresOnlyHasNoValiditySection)
{
    TReportFixture f;
    // Empty responses plus twelve scale scores make Score take the scales as its source; the
    // ASSERT stops the test if it did not.
    f.Record.SetResponsesText("");
    f.Record.ScaleScores = {5, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 2};
    f.Score();
    ASSERT_EQ(f.Record.ScoreSource, TScoreSource::Scales);
    TBasicReportHandler report;
    f.Run(report);
    EXPECT_FALSE(f.Contains("Validity Indices"));
    // The profile graph is followed straight by the copyright line.
    EXPECT_TRUE(f.Contains("Copyright © 1997 - 2018"));
}

TEST(BasicReport, SecondReportInTheDocumentStartsOnANewPageWithItsOwnNumbers)
{
    TReportFixture f;
    // The same report object is run twice into one writer, and the second run's calls start at
    // index first.
    f.Writer.AdvanceOnText = true;
    TBasicReportHandler report;
    f.Run(report);
    const std::size_t first = f.Writer.Calls.size();
    f.Run(report);
    // A later report opens with GoToEnd, a blank line and a PageBreak, and its header numbering
    // restarts at 2.
    EXPECT_EQ(f.Writer.Calls[first].Op, "GoToEnd");
    EXPECT_EQ(f.Writer.Calls[first + 1].Op, "WriteBlankLine");
    EXPECT_EQ(f.Writer.Calls[first + 2].Op, "PageBreak");
    EXPECT_EQ(HeaderPages(f.Writer, "ZIA Basic Report"), (std::vector<int>{2, 3, 4, 2, 3, 4}));
}

// --- Extended report -------------------------------------------------------------

TEST(ExtendedReport, PageNumbersAndTheDuplexBlankPage)
{
    // Every destination gives the same page numbering; only the duplex blank page depends on the
    // destination.
    for (TDestination destination : {TDestination::Screen, TDestination::Printer, TDestination::PDF}) {
        TReportFixture f;
        TUSExtendedReportHandler report;
        EXPECT_EQ(f.Run(report, destination), 22);
        // Pages 2 to 9 are the main report; the final 2 shows the numbering starting over for a
        // later page.
        EXPECT_EQ(HeaderPages(f.Writer, "ZIA Extended Report"),
                  (std::vector<int>{2, 3, 4, 5, 6, 7, 8, 9, 2}));
        const int duplex = f.Writer.Count("DuplexPageBreak");
        // Screen never gets a DuplexPageBreak, while Printer and PDF each get exactly one.
        EXPECT_EQ(duplex, destination == TDestination::Screen ? 0 : 1) << static_cast<int>(destination);
        if (duplex) {
            // The blank back page comes just before the counsellor's summary.
            int i = 0;
            while (f.Writer.Calls[i].Op != "DuplexPageBreak") ++i;
            EXPECT_EQ(f.Writer.Calls[i - 1].Op, "PageBreak");
            EXPECT_EQ(f.Writer.Calls[i + 1].Op, "BeginBox");
            // i + 3 skips BeginBox and the box's first title to reach the summary title.
            EXPECT_EQ(f.Writer.Calls[i + 3].Text, "Counselor's Summary Report");
        }
        // The trailing space marks the continuation title, which stays on the same line so that "-
        // continued" can end it.
        const int continued = IndexOf(f.Writer, "Counselor's Summary Report ");
        ASSERT_GE(continued, 0);
        EXPECT_FALSE(f.Writer.Calls[continued].NewLine);
        EXPECT_EQ(f.Writer.Calls[continued].Size, -2);
        EXPECT_EQ(f.Writer.Calls[continued + 1].Text, "- continued");
        EXPECT_TRUE(f.Writer.Calls[continued + 1].NewLine);
    }
}

TEST(ExtendedReport, SimilarityTableAgreesWithTheReferenceScorer)
{
    // An empty Gender string is passed through to the fixture and to the reference scorer alike.
    struct Case {
        std::string Responses;
        std::string Gender;
    };
    std::string mixed;
    // Repeats an eight-answer pattern eighteen times to fill 144 items.
    for (int i = 0; i < 144; ++i) mixed += "AABABBBA"[i % 8];
    const Case cases[] = {
        {Repeat('A', 144), "F"},
        {Repeat('A', 144), "M"},
        {Repeat('B', 144), ""},
        {TReportFixture::Alternating(), "F"},
        {mixed, "M"},
    };
    for (const Case& c : cases) {
        TReportFixture f(c.Gender);
        f.Record.SetResponsesText(c.Responses);
        f.Score();
        // reference::Score computes the scores independently; Order holds the twelve group numbers
        // by rank, and Similarity is indexed by group - 1.
        const reference::TResult expected = reference::Score(c.Responses, c.Gender);
        TUSExtendedReportHandler report;
        f.Run(report);
        std::vector<std::string> rows;
        for (int i = 0; i < 12; ++i) {
            const int group = expected.Order[i];
            rows.push_back(ExpectedSimilarityRow(expected.Similarity[group - 1], group));
        }
        // The table appears twice: in the report and in the counsellor's summary.
        const auto lines = f.Writer.Lines();
        // After the first heading is found, the search for the second copy resumes one line past
        // it, and each heading must be followed directly by the twelve ranked rows.
        for (int copy = 0, from = 0; copy < 2; ++copy) {
            int heading = -1;
            for (int i = from; i < int(lines.size()); ++i)
                if (lines[i] == "Score\tSimilarity\tOccupational Group") {
                    heading = i;
                    break;
                }
            ASSERT_GE(heading, 0) << copy;
            for (int i = 0; i < 12; ++i)
                EXPECT_EQ(lines[heading + 1 + i], rows[i]) << c.Gender << " row " << i;
            from = heading + 1;
        }
        // The three group pages follow the ranking exactly.
        std::vector<std::string> titles;
        // Only the three top-ranked groups get pages, and their size -3 titles must appear in rank
        // order.
        for (int i = 0; i < 3; ++i) titles.push_back(EnglishGroupPageTitle(expected.Order[i]));
        int at = 0;
        for (const std::string& title : titles) {
            at = IndexOf(f.Writer, title, at);
            ASSERT_GE(at, 0) << title;
            EXPECT_EQ(f.Writer.Calls[at].Size, -3);
            ++at;
        }
    }
}

TEST(ExtendedReport, AllAFemaleRanksGeneralServiceFirst)
{
    TReportFixture f("F");
    f.Record.SetResponsesText(Repeat('A', 144));
    f.Score();
    TUSExtendedReportHandler report;
    f.Run(report);
    const auto lines = f.Writer.Lines();
    // Lines() is searched for the first table only; heading[1] is the top-ranked row and
    // heading[12] the last.
    const auto heading = std::find(lines.begin(), lines.end(), "Score\tSimilarity\tOccupational Group");
    ASSERT_NE(heading, lines.end());
    EXPECT_EQ(heading[1].substr(0, 1), "+");
    EXPECT_NE(heading[1].find("\tVery Similar\tGeneral Service Workers"), std::string::npos);
    // The bottom row must start at -0.7, so its band falls below the -0.60 limit.
    EXPECT_NE(heading[12].find("-0.7"), std::string::npos);
    EXPECT_NE(heading[12].find("\tVery Dissimilar\tOccupations in Sales"), std::string::npos);
}

TEST(ExtendedReport, SimilarityFormattingAndBands)
{
    struct Case {
        double Value;
        const char* Text;
        const char* Band;
    };
    // The cases cover both sides of each band limit, rounding to zero, exact zero, and
    // double(0.6f), which lies slightly above 0.6 and so lands in Very Similar while still
    // printing "+0.60".
    const Case cases[] = {
        {0.61, "+0.61", "Very Similar"},
        {0.47, "+0.47", "Similar"},
        {0.12, "+0.12", "Neutral"},
        {-0.31, "-0.31", "Dissimilar"},
        {-0.66, "-0.66", "Very Dissimilar"},
        {0.004, "+0.00", "Neutral"},
        {0.0, "0.00", "Neutral"},
        {double(0.6f), "+0.60", "Very Similar"},
        {0.25, "+0.25", "Neutral"},
        {-0.25, "-0.25", "Dissimilar"},
        {0.33, "+0.33", "Moderately Similar"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FormatSimilarity(c.Value), c.Text);
        EXPECT_STREQ(SimilarityBandText(SimilarityBand(c.Value)), c.Band) << c.Value;
    }
}

TEST(ExtendedReport, FlatProfileKeepsGroupOrder)
{
    // A single score of 1 among zeros gives a nearly flat profile; the test checks the group pages
    // that follow the O*NET introduction.
    TReportFixture f("M");
    f.Record.SetResponsesText("");
    f.Record.ScaleScores = {0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0};
    f.Score();
    TUSExtendedReportHandler report;
    f.Run(report);
    int at = IndexOf(f.Writer, "What is the O*NET?");
    // The searches are chained, so the three titles must appear in this order after that heading.
    for (const char* title : {"Arts and Crafts Workers", "Occupations in Sales", "General Office Workers"}) {
        at = IndexOf(f.Writer, title, at);
        ASSERT_GE(at, 0) << title;
    }
    // Rows of the sample job table pair a job with its code, separated by a tab.
    EXPECT_NE(f.Writer.FindText("Ceramic Artist\t27-1012.00"), nullptr);
    // Scale scores only: no validity section in the counsellor's summary.
    EXPECT_FALSE(f.Contains("Validity Indices"));
}

TEST(ExtendedReport, GroupTwelveTitleDiffersFromItsTableName)
{
    // Answers that favour Mechanical, Construction and Transportation.
    std::string responses;
    // Every sixth item is answered A; otherwise the answer is B when reference::ScaleOf(item, 2)
    // is 10 or 11, and A in all other cases.
    for (int item = 1; item <= 144; ++item) {
        const int bScale = reference::ScaleOf(item, 2);
        responses += item % 6 == 0 ? 'A' : (bScale == 10 || bScale == 11) ? 'B' : 'A';
    }
    TReportFixture f("M");
    f.Record.SetResponsesText(responses);
    f.Score();
    const auto& order = f.Scorer.OccupationOrder();
    // Group 12 must rank in the top three, or its page, whose title is being checked, would not be
    // printed.
    ASSERT_TRUE(order[0] == 12 || order[1] == 12 || order[2] == 12);
    TUSExtendedReportHandler report;
    f.Run(report);
    const auto* title = f.Writer.FindText("Assembling and Repair Occupations");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->Size, -3);
    // The table name appears only inside a longer tab-prefixed line, never as a separate WriteText
    // call, while the page title uses a different wording.
    EXPECT_TRUE(f.Contains("\tAssembling and Repairing Occupations\n"));
    EXPECT_EQ(f.Writer.FindText("Assembling and Repairing Occupations"), nullptr);
}

TEST(ExtendedReport, CodeSystemByEdition)
{
    struct Case {
        int Language;
        bool Canadian;
    };
    // Only language 1 is paired with the Canadian handler; 0, 3 and 4 use the US handler and its
    // O*NET texts.
    for (const Case c : {Case{0, false}, Case{1, true}, Case{3, false}, Case{4, false}}) {
        TReportFixture f("M", c.Language);
        std::unique_ptr<TExtendedReportHandler> report;
        if (c.Language == 1) report = std::make_unique<TCNExtendedReportHandler>();
        else report = std::make_unique<TUSExtendedReportHandler>();
        f.Run(*report);
        const std::string noc =
            " •\tA list of some of the jobs found in the group plus a 4-digit number which is the "
            "National Occupational Classification (NOC) code.";
        const std::string onet =
            " •\tA list of some of the jobs found in the group plus a number which is the "
            "Occupational Information Network (O*NET) code.";
        EXPECT_EQ(f.Writer.FindText(noc) != nullptr, c.Canadian) << c.Language;
        EXPECT_EQ(f.Writer.FindText(onet) != nullptr, !c.Canadian) << c.Language;
        EXPECT_EQ(f.Writer.FindText("What is the NOC?") != nullptr, c.Canadian);
        EXPECT_EQ(f.Writer.FindText("What is the O*NET?") != nullptr, !c.Canadian);
        int tables = 0;
        for (const auto& call : f.Writer.Only("WriteText"))
            tables += call.Text == (c.Canadian ? "Sample Job\tNOC Code" : "Sample Job\tO*Net Code");
        EXPECT_EQ(tables, 3);
        const std::string word = c.Canadian ? "counsellor" : "counselor";
        EXPECT_TRUE(f.Contains("Your " + word +
                               " can help you understand the Occupational Groups and show you how to "
                               "use the information that is provided.\n"));
        for (const char* question : {"1.\tWould I enjoy this job?", "2.\tAm I able to do this job?",
                                     "3.\tWould I be able to find a job like this?",
                                     "4.\tAre there similar jobs I should look at?"}) {
            const auto* line = f.Writer.FindText(question);
            ASSERT_NE(line, nullptr) << question;
            EXPECT_EQ(line->Style, STYLE_BOLD);
            EXPECT_TRUE(line->NewLine);
        }
        // The two editions describe group pages with different bold section names, and every one
        // of them must be present.
        const std::vector<std::string> sections =
            c.Canadian ? std::vector<std::string>{"Main Duties", "Employment Requirements",
                                                  "Additional Information", "Classified Elsewhere"}
                       : std::vector<std::string>{"Tasks",
                                                  "Work Activities",
                                                  "Interests",
                                                  "Work Context",
                                                  "Work Values",
                                                  "Work Styles",
                                                  "Tools and Technology",
                                                  "Knowledge",
                                                  "Skills",
                                                  "Abilities",
                                                  "Job Zone",
                                                  "Wages & Employment Trends",
                                                  "Related Occupations"};
        for (const std::string& name : sections) {
            const auto* piece = f.Writer.FindText(name);
            ASSERT_NE(piece, nullptr) << name;
            EXPECT_EQ(piece->Style, STYLE_BOLD) << name;
        }
        if (c.Canadian) {
            EXPECT_NE(f.Writer.FindText(std::string(NOCWebAddress) + ", "), nullptr);
            EXPECT_TRUE(f.Contains("or your counsellor may have a copy in the office.\n"));
        } else {
            EXPECT_NE(f.Writer.FindText(std::string(ONetWebAddress) + ", "), nullptr);
        }
    }
}

TEST(ExtendedReport, CanadianSpellingOnlyForLanguageOne)
{
    // Language 4 is Canadian for the other reports but not for this one.
    TReportFixture f("M", 4);
    // With language 4 the US handler still uses US conventions, so the spelling "counsellor" must
    // not appear anywhere.
    TUSExtendedReportHandler report;
    f.Run(report);
    EXPECT_FALSE(report.CanadianConventions);
    EXPECT_TRUE(f.Contains("Counselor's Summary Report\n"));
    EXPECT_FALSE(f.Contains("counsellor"));
}

// --- Error report ----------------------------------------------------------------

TEST(ErrorReport, TextsAndPages)
{
    TReportFixture f;
    std::string responses = Repeat('A', 144);
    // Stars go into every eleventh position, 0 to 121, so there are twelve omissions and item 12
    // closes the first row.
    for (int i = 0; i < 12; ++i) responses[i * 11] = '*';
    f.Record.SetResponsesText(responses);
    f.Score();
    ASSERT_EQ(f.Scorer.NOF(), 12);
    TErrorReportHandler report;
    // The error report gives 9 from Run, with one headed page numbered 2.
    EXPECT_EQ(f.Run(report), 9);
    const auto* title = f.Writer.FindText("Zelvenor Interest Assesment (ZIA)");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->Size, -5);
    EXPECT_EQ(title->Style, STYLE_BOLD);
    EXPECT_EQ(f.Writer.FindText("Error Report")->Style, STYLE_BOLD | STYLE_ITALIC);
    EXPECT_TRUE(f.Contains(
        "Responses to 12 items were either omitted or incorrectly marked.  Because this number "
        "exceeds the maximum number of allowed missing responses, a report has not been generated."));
    EXPECT_TRUE(
        f.Contains("all of your responses to the items of the Zelvenor Interest Assessment (ZIA).\n"));
    EXPECT_EQ(HeaderPages(f.Writer, "ZIA Error Report"), (std::vector<int>{2}));
    EXPECT_NE(f.Writer.FindText("Copyright © 2019 by"), nullptr);
    EXPECT_NE(f.Writer.FindText("\tCopyright © 2019, " + std::string(USPublisher().Name)), nullptr);
    // The first row of the response table shows the stars at items 1 and 12, with a space after
    // each answer.
    EXPECT_TRUE(f.Contains("\t1 - 12:\t* A A A A A A A A A A * "));
    // Two blank lines between the table and the copyright line.
    const int copyright = IndexOf(f.Writer, "\tCopyright © 2019, " + std::string(USPublisher().Name));
    EXPECT_EQ(f.Writer.Calls[copyright - 4].Op, "WriteBlankLine");
    EXPECT_EQ(f.Writer.Calls[copyright - 3].Op, "WriteBlankLine");
}

TEST(ErrorReport, TwoInOneDocumentEachNumberTheirPages)
{
    TReportFixture f;
    f.Writer.AdvanceOnText = true;
    TErrorReportHandler report;
    f.Run(report);
    const std::size_t first = f.Writer.Calls.size();
    f.Run(report);
    // As with the basic report, the second run's calls begin at index first, and a PageBreak
    // follows its opening call.
    EXPECT_EQ(f.Writer.Calls[first + 1].Op, "PageBreak");
    EXPECT_EQ(HeaderPages(f.Writer, "ZIA Error Report"), (std::vector<int>{2, 2}));
}

// --- Data report -----------------------------------------------------------------

TEST(DataReport, LinesAgreeWithTheReferenceScorer)
{
    TReportFixture f("F");
    std::string responses = TReportFixture::Alternating();
    // A lowercase 'a' and a blank are both printed as '*' in the R01 line and counted in NOF = 2.
    responses[2] = 'a';
    responses[5] = ' ';
    f.Record.SetResponsesText(responses);
    f.Score();
    TDataReportHandler report;
    EXPECT_EQ(f.Run(report), 6);
    const reference::TResult expected = reference::Score(responses, "F");
    // Joins the twelve values with commas and no spaces, in group order.
    auto join = [](const std::array<int, 12>& values) {
        std::string text;
        for (int i = 0; i < 12; ++i) text += (i ? "," : "") + std::to_string(values[i]);
        return text;
    };
    // OCC lists similarities in group order, not rank order, with two decimals and no plus sign.
    std::string occ;
    for (int g = 0; g < 12; ++g) {
        char number[16];
        std::snprintf(number, sizeof number, "%.2f", expected.Similarity[g]);
        occ += (g ? "," : "") + std::string(number);
    }
    char rci[16];
    std::snprintf(rci, sizeof rci, "%.2f", expected.RCI);
    const std::vector<std::string> lines = f.Writer.Lines();
    // 26 lines: six identity lines, twelve response lines (R01 to R12), then RAW, MPC, FPC, CPC,
    // OCC, NOF, POF and RCI.
    ASSERT_EQ(lines.size(), 26u);
    EXPECT_EQ(lines[0], "LNM = Sample");
    EXPECT_EQ(lines[1], "FNM = Robin");
    EXPECT_EQ(lines[2], "MNM = J");
    EXPECT_EQ(lines[3], "IDN =  4711 ");  // as stored, not trimmed
    EXPECT_EQ(lines[4], "SEX = Female");
    EXPECT_EQ(lines[5], "AGE = 16");
    EXPECT_EQ(lines[6], "R01 = A, B, *, B, A, *, A, B, A, B, A, B");
    EXPECT_EQ(lines[17], "R12 = A, B, A, B, A, B, A, B, A, B, A, B");
    EXPECT_EQ(lines[18], "RAW = " + join(expected.Raw));
    EXPECT_EQ(lines[19], "MPC = " + join(expected.Male));
    EXPECT_EQ(lines[20], "FPC = " + join(expected.Female));
    EXPECT_EQ(lines[21], "CPC = " + join(expected.Combined));
    EXPECT_EQ(lines[22], "OCC = " + occ);
    EXPECT_EQ(lines[23], "NOF = 2");
    EXPECT_EQ(lines[24], "POF = 1");
    EXPECT_EQ(lines[25], std::string("RCI = ") + rci);
    // Every data line is plain text with no size change and its own newline.
    for (const auto& call : f.Writer.Only("WriteText")) {
        EXPECT_EQ(call.Size, 0);
        EXPECT_EQ(call.Style, STYLE_NONE);
        EXPECT_TRUE(call.NewLine);
    }
    // No title, header, publisher or copyright.
    EXPECT_EQ(f.Writer.Count("BeginBox"), 0);
    EXPECT_EQ(f.Writer.Count("PageBreak"), 0);
}

TEST(DataReport, ScaleScoresOnly)
{
    // An unrecognised gender code prints as "Not Specified", and an age of 0 is still printed.
    TReportFixture f("X");
    f.Record.Age = 0;
    f.Record.SetResponsesText("");
    f.Record.ScaleScores = {5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 24};
    f.Score();
    TDataReportHandler report;
    f.Run(report);
    const auto lines = f.Writer.Lines();
    // With scale scores only there are no response lines and no NOF, POF or RCI; the eleven lines
    // end with OCC.
    ASSERT_EQ(lines.size(), 11u);
    EXPECT_EQ(lines[4], "SEX = Not Specified");
    EXPECT_EQ(lines[5], "AGE = 0");
    EXPECT_EQ(lines[6], "RAW = 5,0,0,0,0,0,0,0,0,0,0,24");
    EXPECT_EQ(lines[10].substr(0, 6), "OCC = ");
}

TEST(DataReport, ScoresLeftOutOnlyWhenTheWarningGoesIntoTheReport)
{
    struct Case {
        int MissingResponses;
        int MaxMissing;
        bool Scores;
    };
    // Ten omissions exceed a maximum of 7 or 9, yet the scores are left out only when
    // MissingResponses is 0; with 1, or with a maximum of 10, they are kept.
    for (const Case c : {Case{0, 7, false}, Case{1, 7, true}, Case{0, 10, true}, Case{0, 9, false}}) {
        TReportFixture f;
        std::string responses = Repeat('B', 144);
        // Stars at every thirteenth position give exactly ten omissions, as NOF confirms.
        for (int i = 0; i < 10; ++i) responses[i * 13] = '*';
        f.Record.SetResponsesText(responses);
        f.Score();
        f.Settings.MissingResponses = c.MissingResponses;
        f.Settings.MaxMissingItems = c.MaxMissing;
        TDataReportHandler report;
        f.Run(report);
        EXPECT_EQ(f.Contains("RAW = "), c.Scores) << c.MissingResponses << " " << c.MaxMissing;
        EXPECT_EQ(f.Contains("OCC = "), c.Scores);
        // The response lines and the closing counts are written in every case; only the score
        // lines depend on the settings.
        EXPECT_TRUE(f.Contains("R12 = "));
        EXPECT_TRUE(f.Contains("NOF = 10\nPOF = 7\nRCI = "));
    }
}

}  // namespace
