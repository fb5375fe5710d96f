/*
 * Tests the English report handler section by section. Each test binds a TZIAReportHandler to a
 * TReportFixture, calls one Write method and inspects the writer's recorded calls: text lines, tab
 * stops, boxes, styles and point sizes. Scores are compared with reference::Score run on the same
 * responses, so the handler must print what an independent scorer computes. Bind comes before any
 * write. f.Writer.Clear() is called between writes so that Lines, Only and FindText see only the
 * latest section. Language 1 gives the "counsellor" spelling and 0 gives "counselor".
 */
#include <gtest/gtest.h>

#include <cmath>

#include "support/ReferenceScorer.h"
#include "reports/ReportTestSupport.h"
#include "reports/ZIAReportHandler.h"

namespace {

// Builds the 144-character answer strings of all "A" or all "B" used below.
std::string Repeat(char ch, int n) { return std::string(n, ch); }

// Responses whose consistency index falls at or below 0.30: a fixed
// pseudo-random sequence, tried until one qualifies.
std::string LowConsistencyResponses()
{
    // The seed is fixed and carries on across attempts, so every attempt is a new string but each
    // run yields the same one. An empty result means none of the 1000 attempts qualified;
    // ValidityTextsByBand asserts against that.
    unsigned seed = 12345;
    for (int attempt = 0; attempt < 1000; ++attempt) {
        std::string text;
        for (int i = 0; i < 144; ++i) {
            seed = seed * 1103515245u + 12345u;
            // Bit 16 of the new state picks the answer for each of the 144 items.
            text += (seed >> 16) & 1 ? 'A' : 'B';
        }
        // Scored as a male respondent; 0.30 and below is the band that gets the "low" validity
        // wording.
        if (reference::Score(text, "M").RCI <= 0.30) return text;
    }
    return "";
}

TEST(EnglishSections, RespondentBlock)
{
    TReportFixture f;
    TZIAReportHandler handler;
    f.Bind(handler);
    handler.WriteRespondentBlock();
    // Each line is a label and a value, each starting with a tab; the fixture's default record
    // fills all five.
    EXPECT_EQ(f.Writer.Lines(), (std::vector<std::string>{
                                    "\tName: \tRobin J Sample",
                                    "\tID Number: \t4711",
                                    "\tGender: \tMale",
                                    "\tAge: \t16",
                                    "\tReport Date: \tMarch 5, 2024",
                                }));
    // Two stops: a right stop at 3.475 (3.5 minus 0.025) that clears earlier stops, so labels end
    // just left of 3.5, and a left stop at 3.55 where the values begin.
    const auto tabs = f.Writer.Only("SetTab");
    ASSERT_EQ(tabs.size(), 2u);
    EXPECT_EQ(tabs[0].Kind, TAB_RIGHT);
    EXPECT_TRUE(tabs[0].Clear);
    EXPECT_DOUBLE_EQ(tabs[0].A, 3.5 - 0.025);
    EXPECT_EQ(tabs[1].Kind, TAB_LEFT);
    EXPECT_DOUBLE_EQ(tabs[1].A, 3.55);
    // A line is two WriteText calls: an italic label that does not end the line, then a bold value
    // that does.
    const auto* label = f.Writer.FindText("\tGender: ");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->Style, STYLE_ITALIC);
    EXPECT_FALSE(label->NewLine);
    const auto* value = f.Writer.FindText("\tMale");
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->Style, STYLE_BOLD);
    EXPECT_TRUE(value->NewLine);

    // No age and no ID: three lines; no name either: two.
    f.Record.Age = 0;
    // An age of 0 and an ID of only spaces both drop their lines; an unknown gender code prints
    // "Not Specified".
    f.Record.SetIDNumber("   ");
    f.Record.SetGender("X");
    f.Writer.Clear();
    handler.WriteRespondentBlock();
    EXPECT_EQ(f.Writer.Lines(),
              (std::vector<std::string>{"\tName: \tRobin J Sample", "\tGender: \tNot Specified",
                                        "\tReport Date: \tMarch 5, 2024"}));
    // With every part of the name empty, the name line goes too, leaving gender and date.
    f.Record.SetFirstName("");
    f.Record.SetMiddleName("");
    f.Record.SetLastName("");
    f.Writer.Clear();
    handler.WriteRespondentBlock();
    EXPECT_EQ(f.Writer.Lines().size(), 2u);
}

TEST(EnglishSections, ProfileWordingFollowsTheRespondentsGender)
{
    // Per gender code: the first name, the comparison group, the word used in the column titles
    // and the expected column heading.
    struct Case {
        const char* Gender;
        const char* Name;
        const char* Group;
        const char* Sex;
        const char* Columns;
    };
    // Only "F" gets the female wording, with M% before F%. "M", an empty code and "X" all read as
    // male, with F% before M%, so the respondent's own column is always last.
    const Case cases[] = {
        {"F", "Mary", "women", "Female", "Scale\tRaw\tM%\tF%"},
        {"M", "John", "men", "Male", "Scale\tRaw\tF%\tM%"},
        {"", "John", "men", "Male", "Scale\tRaw\tF%\tM%"},
        {"X", "John", "men", "Male", "Scale\tRaw\tF%\tM%"},
    };
    for (const Case& c : cases) {
        TReportFixture f(c.Gender);
        TZIAReportHandler handler;
        f.Bind(handler);
        handler.WriteProfilePage();
        const std::string name = c.Name;
        // The fixture's scores give Arts and Crafts a percent of 70 for each of these respondents.
        EXPECT_TRUE(f.Contains(name + " has a percent score of 70 in Arts and Crafts. This means " + name +
                               " likes the Arts and Crafts activities more than 70% of all the " + c.Group +
                               " who answered this questionnaire."))
            << c.Gender;
        EXPECT_TRUE(f.Contains("Page 3 has a description of the 12 Basic Interest scales.\n"));
        EXPECT_TRUE(f.Contains(std::string("The bars on the right show the scores in the ") + c.Sex +
                               " Percent column.\n"));
        EXPECT_NE(f.Writer.FindText(std::string("\t\tScores\t\t") + c.Sex + " Percent Graph"), nullptr)
            << c.Gender;
        const auto* columns = f.Writer.FindText(c.Columns);
        ASSERT_NE(columns, nullptr) << c.Gender;
        EXPECT_EQ(columns->Style, STYLE_BOLD);
        EXPECT_FALSE(columns->NewLine);
        // The percent marks along the graph are written at 8 points.
        const auto* marks = f.Writer.FindText("\t0\t10\t20\t30\t40\t50\t60\t70\t80\t90\t100");
        ASSERT_NE(marks, nullptr);
        EXPECT_EQ(marks->Size, 8);
        // The column explanation names the column headings in bold, females first.
        for (const char* bold : {"Scale ", "Raw Score ", "Percent Scores", "F%", "M%"}) {
            const auto* piece = f.Writer.FindText(bold);
            ASSERT_NE(piece, nullptr) << bold;
            EXPECT_EQ(piece->Style, STYLE_BOLD) << bold;
        }
        const std::string all = f.Writer.AllText();
        // Females are explained before males whatever the respondent's gender.
        EXPECT_LT(all.find("females (F%"), all.find("males (M%"));
    }
}

TEST(EnglishSections, ProfileGraphRowsBarsAndScaleMarks)
{
    struct Case {
        const char* Gender;
        char Answer;
    };
    // Three genders with all "A", and male and unspecified with all "B", so the percents range
    // widely.
    for (const Case c : {Case{"M", 'A'}, Case{"F", 'A'}, Case{"M", 'B'}, Case{"", 'B'}}) {
        TReportFixture f(c.Gender);
        f.Record.SetResponsesText(Repeat(c.Answer, 144));
        // Score() must follow SetResponsesText, or the handler would print the previous scores.
        f.Score();
        const reference::TResult expected = reference::Score(Repeat(c.Answer, 144), c.Gender);
        TZIAReportHandler handler;
        f.Bind(handler);
        handler.WriteProfileGraph();

        // Tabs: centres at 2.05, 2.45, 2.85; left at the origin; right at each tenth.
        const auto tabs = f.Writer.Only("SetTab");
        // Three centre stops for the number columns, one left stop at the graph's origin and ten
        // right stops, 14 in all.
        ASSERT_EQ(tabs.size(), 14u);
        EXPECT_TRUE(tabs[0].Clear);
        EXPECT_EQ(tabs[0].Kind, TAB_CENTER);
        EXPECT_DOUBLE_EQ(tabs[0].A, 2.05);
        EXPECT_DOUBLE_EQ(tabs[1].A, 2.45);
        EXPECT_DOUBLE_EQ(tabs[2].A, 2.85);
        EXPECT_EQ(tabs[3].Kind, TAB_LEFT);
        EXPECT_DOUBLE_EQ(tabs[3].A, 3.2);
        for (int k = 1; k <= 10; ++k) {
            EXPECT_EQ(tabs[3 + k].Kind, TAB_RIGHT);
            // Each tenth of the 3.8-inch graph gets a right stop past 3.2: k = 5 gives 5.1 and k =
            // 10 gives 7.0.
            EXPECT_NEAR(tabs[3 + k].A, 3.2 + k * 3.8 / 10, 1e-12);
        }

        const bool female = std::string(c.Gender) == "F";
        const auto boxes = f.Writer.Only("DrawBox");
        // boxes[0] and boxes[13] are the rules with C 7.0; boxes[1 + s] is the bar of scale s.
        ASSERT_EQ(boxes.size(), 14u);  // two rules and 12 bars
        EXPECT_DOUBLE_EQ(boxes.front().C, 7.0);
        EXPECT_DOUBLE_EQ(boxes.back().C, 7.0);
        for (int s = 0; s < 12; ++s) {
            // The respondent's own percent drives the bar and is printed last; the other gender's
            // is printed before it.
            const int own = female ? expected.Female[s] : expected.Male[s];
            const int other = female ? expected.Male[s] : expected.Female[s];
            const auto* row =
                f.Writer.FindText(std::string(ScaleNames[s]) + "\t" + std::to_string(expected.Raw[s]) + "\t" +
                                  std::to_string(other) + "\t" + std::to_string(own));
            ASSERT_NE(row, nullptr) << c.Gender << c.Answer << " scale " << s + 1;
            const auto& bar = boxes[1 + s];
            EXPECT_DOUBLE_EQ(bar.A, 3.2);
            // For the fixture's 11-point font a line is 11/72 = 0.1528 inch: a fifth is 0.0306 and
            // four fifths is 0.1222.
            EXPECT_NEAR(bar.B, 0.031, 0.0005);  // a fifth of an 11-point line
            EXPECT_NEAR(bar.D, 0.122, 0.0005);  // four fifths of it
            // The width is 3.8 inches times percent / 100, so 70 gives 2.66; a zero percent draws
            // a 0.02-inch stub instead of an empty box.
            EXPECT_NEAR(bar.C, own == 0 ? 0.02 : 3.8 * own / 100, 1e-12) << s + 1;
        }
        // A dotted guide line between rows, but not after rows 4, 8 and 12,
        // which get an empty line instead (after 4 and 8).
        int guides = 0;
        // 12 rows leave 11 gaps; the gaps after rows 4 and 8 have no guide line, which leaves 9
        // guides, each at 4 points and bold.
        for (const auto& call : f.Writer.Only("WriteText"))
            if (call.Text == "\t\t\t\t.\t.\t.\t.\t.\t.\t.\t.\t.\t.\t.") {
                ++guides;
                EXPECT_EQ(call.Size, 4);
                EXPECT_EQ(call.Style, STYLE_BOLD);
            }
        EXPECT_EQ(guides, 9);
        // Each of the 12 rows saves and restores the writer's position exactly once.
        EXPECT_EQ(f.Writer.Count("SavePosition"), 12);
        EXPECT_EQ(f.Writer.Count("RestorePosition"), 12);
    }
}

TEST(EnglishSections, ProfileBarReachesTheHundredMarkAndZeroLeavesAStub)
{
    // All "A", male: Protective Service scores 24 (100 percent); all "B":
    // it scores 0 (0 percent).
    TReportFixture f("M");
    f.Record.SetResponsesText(Repeat('A', 144));
    f.Score();
    // Index 3 of the male percents is the Protective Service scale; its bar is DrawBox[4], because
    // the first box is a rule.
    ASSERT_EQ(f.Scorer.MalePercent()[3], 100);
    TZIAReportHandler handler;
    f.Bind(handler);
    handler.WriteProfileGraph();
    // At 100 percent the bar is 3.8 wide and ends at 7.0, on the last right tab.
    EXPECT_DOUBLE_EQ(f.Writer.Only("DrawBox")[4].C, 7.0 - 3.2);

    f.Record.SetResponsesText(Repeat('B', 144));
    f.Score();
    ASSERT_EQ(f.Scorer.MalePercent()[3], 0);
    f.Writer.Clear();
    handler.WriteProfileGraph();
    EXPECT_DOUBLE_EQ(f.Writer.Only("DrawBox")[4].C, 0.02);

    // A larger report font makes taller bars.
    f.Settings.OutputFont.Size = 18;
    f.Writer.Clear();
    handler.WriteProfileGraph();
    EXPECT_NEAR(f.Writer.Only("DrawBox")[1].D, 0.2, 1e-12);
}

TEST(EnglishSections, ValidityTextsByBand)
{
    struct Case {
        std::string Responses;
        std::string Gender;
        int Language;
        std::vector<std::string> Expected;
    };
    std::string nof7 = Repeat('A', 144);
    std::string nof8 = nof7;
    // Seven '*' and eight ' ' answers fail. 7/144 = 4.86% prints as 5, in the normal range; 8/144
    // = 5.56% prints as 6, above 5%. The positions i*20 (up to 120) and i*17 (up to 119) never
    // collide.
    for (int i = 0; i < 7; ++i) nof7[i * 20] = '*';
    for (int i = 0; i < 8; ++i) nof8[i * 17] = ' ';
    const std::string low = LowConsistencyResponses();
    ASSERT_FALSE(low.empty());
    // All "A" gives an RCI of 1.00 and alternating answers give 0.50, the moderate band. An empty
    // gender uses "his", like "M"; language 1 switches the low-band text to "counsellor".
    const Case cases[] = {
        {nof7,
         "M",
         0,
         {"\tNumber of Failed Responses:\t7", "\tPercentage of Failed Responses:\t5",
          "The Percentage of Failed Responses falls in the normal range."}},
        {nof8,
         "M",
         0,
         {"\tNumber of Failed Responses:\t8", "\tPercentage of Failed Responses:\t6",
          "The Percentage of Failed Responses is above 5%. This number of incorrectly answered "
          "questions could seriously affect the results. This report should be interpreted with "
          "caution."}},
        {Repeat('A', 144),
         "F",
         0,
         {"\tResponse Consistency Index:\t1.00",
          "This respondent's Response Consistency Index falls in the normal range, indicating a "
          "pattern of consistent, purposeful responses."}},
        {TReportFixture::Alternating(),
         "F",
         0,
         {"\tResponse Consistency Index:\t0.50",
          "This respondent's Response Consistency Index falls in the moderate range, suggesting "
          "that there may be some inconsistencies in her responses. While this index does not by "
          "itself invalidate the report"}},
        {TReportFixture::Alternating(), "", 0, {"some inconsistencies in his responses. While"}},
        {low,
         "M",
         0,
         {"This respondent's Response Consistency Index is low, suggesting that there may be some "
          "inconsistencies in his responses. Before judging this profile to be valid, the "
          "counselor should ensure that the respondent answered in a careful manner, marked "
          "responses correctly, was focused, understood the instructions, and generally agrees "
          "with the results."}},
        {low,
         "F",
         1,
         {"inconsistencies in her responses. Before judging this profile to be valid, the counsellor "
          "should"}},
    };
    for (const Case& c : cases) {
        TReportFixture f(c.Gender, c.Language);
        f.Record.SetResponsesText(c.Responses);
        f.Score();
        TZIAReportHandler handler;
        f.Bind(handler);
        handler.WriteValidityIndices();
        for (const std::string& text : c.Expected) EXPECT_TRUE(f.Contains(text)) << text;
        // The number is printed exactly as the reference scorer computes it.
        const auto expected = reference::Score(c.Responses, c.Gender);
        char rci[16];
        std::snprintf(rci, sizeof rci, "%.2f", expected.RCI);
        EXPECT_TRUE(f.Contains(std::string("\tResponse Consistency Index:\t") + rci + "\n"));
    }
}

TEST(EnglishSections, ResponsesTable)
{
    TReportFixture f;
    std::string responses = Repeat('A', 144);
    // A lowercase letter, a blank and an unknown character all count as unanswered and print as
    // '*'; only 'A' and 'B' print as themselves.
    responses[0] = 'a';
    responses[1] = ' ';
    responses[2] = 'B';
    responses[143] = 'x';
    f.Record.SetResponsesText(responses);
    TZIAReportHandler handler;
    f.Bind(handler);
    handler.WriteResponsesSection();
    const auto lines = f.Writer.Lines();
    // Each row holds 12 items, each followed by a space, and the 12 rows cover items 1 to 144.
    ASSERT_EQ(lines.size(), 15u);  // title, blank, heading, 12 rows
    EXPECT_EQ(lines[0], "Your ZIA Responses");
    EXPECT_EQ(lines[2], "\tItem Number\tResponses");
    EXPECT_EQ(lines[3], "\t1 - 12:\t* * B A A A A A A A A A ");
    EXPECT_EQ(lines[12], "\t109 - 120:\tA A A A A A A A A A A A ");
    EXPECT_EQ(lines[14], "\t133 - 144:\tA A A A A A A A A A A * ");
    EXPECT_EQ(f.Writer.FindText("\tItem Number")->Style, STYLE_BOLD | STYLE_UNDERLINE);

    // Empty response text makes every item unanswered, so every row prints 12 asterisks.
    f.Record.SetResponsesText("");
    f.Writer.Clear();
    handler.WriteResponsesSection();
    for (std::size_t i = 3; i < 15; ++i) {
        const std::string line = f.Writer.Lines()[i];
        EXPECT_EQ(line.substr(line.rfind('\t') + 1), "* * * * * * * * * * * * ");
    }
}

TEST(EnglishSections, ScaleDescriptionsInScaleOrder)
{
    TReportFixture f;
    TZIAReportHandler handler;
    f.Bind(handler);
    handler.WriteScaleDescriptions();
    const auto lines = f.Writer.Lines();
    std::vector<std::string> entries;
    // Entries are lines with a tab, except the column heading "Scale\tDescription".
    for (const auto& line : lines)
        if (line.find('\t') != std::string::npos && line != "Scale\tDescription") entries.push_back(line);
    ASSERT_EQ(entries.size(), 12u);
    EXPECT_EQ(
        entries[0],
        "Arts and Crafts\tLikes to make arts and crafts such as drawing, sewing, painting and carving.");
    EXPECT_EQ(entries[8],
              "Plant or Animal Care\tEnjoys activities that involve looking after plants or animals.");
    EXPECT_EQ(entries[11], "Mechanical\tEnjoys making and fixing things such as appliances.");
    // The last entry has no blank line of its own after it: EndBox follows.
    const auto& calls = f.Writer.Calls;
    int last = 0;
    // The twelfth description is written exactly once, and the very next call is EndBox with no
    // blank line between them.
    for (std::size_t i = 0; i < calls.size(); ++i)
        if (calls[i].Text == EnglishScaleDescriptions[11]) {
            ++last;
            ASSERT_LT(i + 1, calls.size());
            EXPECT_EQ(calls[i + 1].Op, "EndBox");
        }
    EXPECT_EQ(last, 1) << "the last description was not written once";
    // One paragraph setting, with B at 2.0, serves the whole list.
    const auto wrap = f.Writer.Only("SetParagraph");
    ASSERT_EQ(wrap.size(), 1u);
    EXPECT_DOUBLE_EQ(wrap[0].B, 2.0);
}

TEST(EnglishSections, CounsellorSpellingByEdition)
{
    // Three sections are written into the same writer, so the other spelling must be absent from
    // all of them together.
    for (int language : {0, 1}) {
        TReportFixture f("M", language);
        TZIAReportHandler handler;
        f.Bind(handler);
        handler.WriteReportIntroduction();
        handler.WriteReportSummary();
        handler.WriteSummaryTitle();
        const std::string word = language == 1 ? "counsellor" : "counselor";
        EXPECT_TRUE(f.Contains(" •\tA summary report for your " + word + ".\n"));
        EXPECT_TRUE(
            f.Contains("The career section at the library and talking to your " + word + " can help you."));
        EXPECT_TRUE(
            f.Contains("Your " + word + " can answer your questions and help you understand this report.\n"));
        EXPECT_TRUE(f.Contains(" •\tMake a list of questions and discuss them with a " + word + ".\n"));
        EXPECT_TRUE(
            f.Contains(language == 1 ? "Counsellor's Summary Report\n" : "Counselor's Summary Report\n"));
        const std::string other = language == 1 ? "counselor" : "counsellor";
        EXPECT_FALSE(f.Contains(other));
    }
}

TEST(EnglishSections, BulletListsHangAtTheirIndent)
{
    TReportFixture f;
    TZIAReportHandler handler;
    f.Bind(handler);
    handler.WriteUnderstandingSection();
    // The understanding section uses a single paragraph setting with A 0 and B 0.25 for its
    // bullets.
    const auto paragraphs = f.Writer.Only("SetParagraph");
    ASSERT_EQ(paragraphs.size(), 1u);
    EXPECT_DOUBLE_EQ(paragraphs[0].A, 0);
    EXPECT_DOUBLE_EQ(paragraphs[0].B, 0.25);
    int bullets = 0;
    // rfind with position 0 is a starts-with test for the bullet prefix " •\t".
    for (const auto& call : f.Writer.Only("WriteText")) bullets += call.Text.rfind(" •\t", 0) == 0;
    EXPECT_EQ(bullets, 6);

    f.Writer.Clear();
    handler.WriteReportSummary();
    // The summary's bullets use B 0.2 and there are five of them.
    EXPECT_DOUBLE_EQ(f.Writer.Only("SetParagraph")[0].B, 0.2);
    bullets = 0;
    for (const auto& call : f.Writer.Only("WriteText")) bullets += call.Text.rfind(" •\t", 0) == 0;
    EXPECT_EQ(bullets, 5);
}

}  // namespace
