/*
 * Tests the occupational group pages of the US and Canadian editions. Editions pairs each edition
 * with its page factory, its table heading and a regular expression for its job codes. Jobs()
 * writes a page into a TRecordingWriter and returns the job rows that follow the heading. The
 * tests check the page layout, the job lists of all 12 groups, description texts that differ only
 * in Canadian spellings, the pointer sentence, and pages with no lines.
 */
#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <sstream>

#include "reports/ReportTestSupport.h"
#include "reports/english/ZIACNOccupation.h"
#include "reports/english/ZIAUSOccupation.h"
#include "reports/texts/GroupText.h"

namespace {

struct TEdition {
    const char* Name;
    bool Canadian;
    // Factory from a group number and a writer; it returns null outside 1 to 12, as the job-list
    // test checks with 0 and 13.
    std::unique_ptr<TZIAOccupation> (*Create)(int, TOutputWriter*);
    const char* Heading;
    const char* Code;  // pattern of a job code
};
// US codes look like 27-1012.00; Canadian codes are four digits.
const TEdition Editions[] = {
    {"US", false, CreateUSOccupation, "Sample Job\tO*Net Code", R"(\d\d-\d{4}\.\d\d)"},
    {"CN", true, CreateCNOccupation, "Sample Job\tNOC Code", R"(\d{4})"},
};

// The page is written without Prepare, so only the text that needs no respondent is used here.
std::vector<std::string> Jobs(const TEdition& edition, int group)
{
    TRecordingWriter writer;
    auto page = edition.Create(group, &writer);
    page->WriteGroupPage();
    // The job rows are the 12-point lines after the table heading.
    std::vector<std::string> rows;
    bool inTable = false;
    for (const auto& call : writer.Only("WriteText")) {
        // Anything before the heading, including the 12-point description, is ignored; from the
        // heading on, every 12-point text is a job row.
        if (call.Text == edition.Heading) inTable = true;
        else if (inTable && call.Size == 12) rows.push_back(call.Text);
    }
    return rows;
}

TEST(GroupPages, LayoutOfAPage)
{
    for (const TEdition& edition : Editions) {
        // Language 1 is passed for the Canadian edition, 0 for the US one.
        TReportFixture f("M", edition.Canadian ? 1 : 0);
        auto page = edition.Create(5, &f.Writer);
        ASSERT_NE(page, nullptr);
        // Prepare hands the page the record, scorer and settings before WriteGroupPage.
        page->Prepare(&f.Record, &f.Scorer, &f.Settings);
        page->WriteGroupPage();
        const auto& calls = f.Writer.Calls;
        const auto texts = f.Writer.Only("WriteText");

        // The running text: description pieces, a line break, the pointer
        // sentence, a line break that ends the paragraph; all at 12 points.
        const auto description = EnglishGroupDescription(5, edition.Canadian);
        const auto pointer = EnglishGroupPointer(edition.Canadian);
        // The running text is expected in order: description pieces, "\r\n\r\n\r\n", pointer
        // pieces and "\r\n\r\n\r\n". Only its last call ends the line.
        std::vector<std::string> expected = description;
        expected.push_back("\r\n\r\n\r\n");
        expected.insert(expected.end(), pointer.begin(), pointer.end());
        expected.push_back("\r\n\r\n\r\n");
        ASSERT_GT(texts.size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(texts[i].Text, expected[i]);
            EXPECT_EQ(texts[i].Size, 12);
            EXPECT_EQ(texts[i].Style, STYLE_NONE);
            EXPECT_EQ(texts[i].NewLine, i + 1 == expected.size());
        }
        EXPECT_EQ(calls[0].Op, "ResetParagraph");
        // A small gap after the paragraph and another before the table.
        EXPECT_EQ(texts[expected.size()].Size, 4);
        EXPECT_EQ(texts[expected.size() + 1].Size, 4);

        // The table: centred 6.5 inches, the code column at 5.5 inches.
        const auto paragraphs = f.Writer.Only("SetParagraph");
        ASSERT_EQ(paragraphs.size(), 1u);
        EXPECT_DOUBLE_EQ(paragraphs[0].A, 0.25);
        EXPECT_DOUBLE_EQ(paragraphs[0].B, 0.25);
        const auto tabs = f.Writer.Only("SetTab");
        ASSERT_EQ(tabs.size(), 1u);
        EXPECT_EQ(tabs[0].Kind, TAB_LEFT);
        EXPECT_TRUE(tabs[0].Clear);
        EXPECT_DOUBLE_EQ(tabs[0].A, 5.75);
        const auto* heading = f.Writer.FindText(edition.Heading);
        ASSERT_NE(heading, nullptr);
        // The heading is bold with a size of 0, unlike the 12-point rows.
        EXPECT_EQ(heading->Size, 0);
        EXPECT_EQ(heading->Style, STYLE_BOLD);
        const auto rules = f.Writer.Only("DrawBox");
        ASSERT_EQ(rules.size(), 2u);
        // Both rules start at 0.25 with C 6.5 and D 0.01.
        for (const auto& rule : rules) {
            EXPECT_DOUBLE_EQ(rule.A, 0.25);
            EXPECT_DOUBLE_EQ(rule.C, 6.5);
            EXPECT_DOUBLE_EQ(rule.D, 0.01);
        }
        // The page ends with two 4-point texts followed by EndBox.
        EXPECT_EQ(calls.back().Op, "EndBox");
        EXPECT_EQ(texts.back().Size, 4);
        EXPECT_EQ(texts[texts.size() - 2].Size, 4);
    }
}

TEST(GroupPages, JobListsOfBothEditions)
{
    for (const TEdition& edition : Editions) {
        // A row is one or more characters that are neither '|' nor a tab, then a tab, then a whole
        // code; a '|' left in a row fails the match.
        const std::regex row(std::string(R"([^|\t]+\t)") + edition.Code);
        for (int group = 1; group <= 12; ++group) {
            const auto jobs = Jobs(edition, group);
            // Every group lists between 11 and 22 jobs in each edition.
            EXPECT_GE(jobs.size(), 11u) << edition.Name << group;
            EXPECT_LE(jobs.size(), 22u) << edition.Name << group;
            for (const auto& job : jobs)
                EXPECT_TRUE(std::regex_match(job, row)) << edition.Name << " " << job;
        }
    }
    // Group 1 is pinned exactly: 11 US jobs and 13 Canadian ones, in the order written.
    EXPECT_EQ(
        Jobs(Editions[0], 1),
        (std::vector<std::string>{
            "Ceramic Artist\t27-1012.00", "Portrait Artist\t27-1013.00", "Wedding Decorator\t27-1023.00",
            "All installation, maintenance, and repair workers not listed separately.\t49-9099.00",
            "Couturier\t51-6051.00", "Seamstress\t51-6052.00", "Weaver\t51-6063.00",
            "Textile, Apparel, and Furnishings Workers, All Other\t51-6099.00", "Gemologist\t51-9071.00",
            "Glass Decorator\t51-9123.00", "Neon Glass Bender\t51-9195.04"}));
    EXPECT_EQ(
        Jobs(Editions[1], 1),
        (std::vector<std::string>{"Artist\t5136", "Oil Painter\t5136", "Sculptor\t5136", "Weaver, Hand\t5244",
                                  "Glass Blower\t5244", "Floral Designer\t5244", "Dressmaker\t6342",
                                  "Jeweller\t6344", "Painter\t7294", "Knitter - Textiles\t9442",
                                  "Drapery Sewer\t9446", "Knitter Helper\t9616", "Yarn Handler\t9616"}));
    EXPECT_EQ(CreateUSOccupation(0, nullptr), nullptr);
    EXPECT_EQ(CreateCNOccupation(13, nullptr), nullptr);
}

TEST(GroupPages, DescriptionsDifferOnlyInTheCanadianSpellings)
{
    // Pieces are joined with no separator, so they must carry their own spaces.
    auto join = [](const std::vector<std::string>& pieces) {
        std::string text;
        for (const auto& piece : pieces) text += piece;
        return text;
    };
    EXPECT_EQ(join(EnglishGroupDescription(1, false)),
              "People working at Arts and Crafts enjoy making things with their hands. They do many "
              "things such as drawing, carving, painting, weaving, or making jewelry. Usually they "
              "follow a set pattern, but sometimes they make things they have created themselves. "
              "Arts and Crafts Workers usually find work in private studios, craft stores, and "
              "clothing factories.");
    // Each pair holds the Canadian form first and the US form second.
    const std::pair<const char*, const char*> spellings[] = {
        {"centres", "centers"},
        {"shovelling", "shoveling"},
        {"licence", "license"},
        {"counsellor", "counselor"},
        {"chimneys and cleaning", "chimneys, and cleaning"},
    };
    // The groups whose descriptions use each Canadian form; no other group may contain it.
    const std::map<int, std::vector<const char*>> differences = {
        {6, {"centres"}},  {8, {"chimneys and cleaning"}}, {10, {"shovelling", "counsellor"}},
        {11, {"licence"}}, {12, {"counsellor"}},
    };
    for (int group = 1; group <= 12; ++group) {
        const std::string us = join(EnglishGroupDescription(group, false));
        std::string canadian = join(EnglishGroupDescription(group, true));
        const auto found = differences.find(group);
        // Each Canadian form must be in the Canadian text exactly where the map lists it, and its
        // US form in the US text at the same groups.
        for (const auto& [cn, usWord] : spellings) {
            const bool expected =
                found != differences.end() &&
                std::find_if(found->second.begin(), found->second.end(),
                             [&](const char* w) { return std::string(w) == cn; }) != found->second.end();
            EXPECT_EQ(canadian.find(cn) != std::string::npos, expected) << group << " " << cn;
            EXPECT_EQ(us.find(usWord) != std::string::npos, expected) << group << " " << usWord;
            // No US form contains its Canadian form, so searching again from the start always
            // ends. After every pair is replaced, the two texts must match.
            for (auto at = canadian.find(cn); at != std::string::npos; at = canadian.find(cn))
                canadian.replace(at, std::string(cn).size(), usWord);
        }
        EXPECT_EQ(canadian, us) << group;
        // Our own descriptions (groups 2 to 12): one paragraph of 60 to 230 words.
        std::istringstream words(us);
        int count = 0;
        for (std::string word; words >> word;) ++count;
        if (group > 1) {
            EXPECT_GE(count, 60) << group;
            EXPECT_LE(count, 230) << group;
        }
        // Descriptions carry no '\r'; the line breaks on the page are separate pieces.
        EXPECT_EQ(us.find("\r"), std::string::npos);
    }
}

TEST(GroupPages, PointerSentenceByEdition)
{
    // The two editions differ only in the site and in the name of the code list.
    EXPECT_EQ(EnglishGroupPointer(false),
              (std::vector<std::string>{" Listed below are examples of jobs found in this area. ",
                                        " To learn more about the jobs,  ", "look online at",
                                        " www.onetonline.org ", "for a complete listings of O*NET codes. "}));
    EXPECT_EQ(EnglishGroupPointer(true),
              (std::vector<std::string>{" Listed below are examples of jobs found in this area. ",
                                        " To learn more about the jobs,  ", "look online at",
                                        " noc.esdc.gc.ca ", "for a complete listings of NOC codes. "}));
    EXPECT_EQ(EnglishGroupPageTitle(12), "Assembling and Repair Occupations");
    EXPECT_EQ(EnglishGroupPageTitle(9), "Plant or Animal Caretakers");
}

TEST(GroupPages, EmptyListsWriteNothing)
{
    TRecordingWriter writer;
    // A page made from just a writer has no lines, so none of the four writes records any call,
    // and TextSize stays 12.
    TZIAOccupation page(&writer);
    page.WriteLines();
    page.WriteTable("Sample Job", "Code");
    page.WriteGroupPage();
    page.WriteJobTable();
    EXPECT_TRUE(writer.Calls.empty());
    EXPECT_EQ(page.TextSize, 12);

    // Lines are split at '|': a line without one is written with a trailing tab, and
    // "Two|1234|extra" gives a text with its first two fields joined by a tab.
    page.Lines = {"Title only", "Two|1234|extra"};
    page.WriteTable("A", "B");
    EXPECT_NE(writer.FindText("Title only\t"), nullptr);
    EXPECT_NE(writer.FindText("Two\t1234"), nullptr);
}

}  // namespace
