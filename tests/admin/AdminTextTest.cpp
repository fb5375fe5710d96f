// Reading pages and commands out of an administration text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "admin/AdminText.h"

namespace {

using Commands = std::vector<TAdminCommand>;

// Selector 0 stands for a one-letter command such as "@C".
TAdminCommand Cmd(char command, char selector, const std::string& text) { return {command, selector, text}; }

TEST(AdminText, FindsPagesByMarkerNotByPosition)
{
    const std::vector<std::string> lines = {
        "Comment before any page",
        "@#2",
        "@IN2",
        "@IABuild a deck",
        "@#10",
        "@IN10",
        "@#1",
        "@CCaption",
        "@IN1",
        "@#1",
        "@CA second page 1 is never reached",
    };
    const TAdminText text(lines);
    // FindPage gives the zero-based index of the marker line. Page 1 is found at index 6, the
    // first "@#1", and its commands stop at the second "@#1" at index 9.
    EXPECT_EQ(text.FindPage(1), 6u);
    EXPECT_EQ(text.FindPage(2), 1u);
    EXPECT_EQ(text.FindPage(10), 4u);
    EXPECT_FALSE(text.HasPage(3));
    EXPECT_FALSE(text.HasPage(0));
    // A page with no marker gives no commands instead of failing.
    EXPECT_TRUE(text.PageCommands(3).empty());
    EXPECT_EQ(text.PageCommands(1), (Commands{Cmd('C', 0, "Caption"), Cmd('I', 'N', "1")}));
    EXPECT_EQ(text.PageCommands(2), (Commands{Cmd('I', 'N', "2"), Cmd('I', 'A', "Build a deck")}));
    EXPECT_EQ(text.PageCommands(10), (Commands{Cmd('I', 'N', "10")}));
}

TEST(AdminText, PageEndsAtAnyLineHoldingAMarkerAndSkipsComments)
{
    const std::vector<std::string> lines = {
        "@#1",
        "@",                      // one character: a comment
        "x",                      // likewise
        "",                       // empty
        "Plain text is a note",   // does not begin with "@"
        " @CIndented is a note",  // neither does this
        "@C",                     // caption set empty
        "@IA",                    // empty activity
        "@I",                     // no selector: nothing to do
        "@IEHelp|Please choose|OK",
        "@D1Thank you! ",  // text kept as written
        "@Z?Unknown commands are passed on for the window to ignore",
        "note: page 2 is @#2 further down",  // holds "@#": the page ends here
        "@CNot on page 1",
        "@#2",
        "@IN2",
    };
    const TAdminText text(lines);
    // "@C" yields selector 0 and empty text, and "@I" yields nothing. The unknown "@Z?" is kept.
    // Page 1 ends at the note line because it holds "@#" somewhere, so "@CNot on page 1" belongs
    // to no page.
    EXPECT_EQ(text.PageCommands(1),
              (Commands{Cmd('C', 0, ""), Cmd('I', 'A', ""), Cmd('I', 'E', "Help|Please choose|OK"),
                        Cmd('D', '1', "Thank you! "),
                        Cmd('Z', '?', "Unknown commands are passed on for the window to ignore")}));
    EXPECT_EQ(text.PageCommands(2), (Commands{Cmd('I', 'N', "2")}));
    // Code is the command letter followed by the selector, or the letter alone when the selector
    // is 0.
    EXPECT_EQ(text.PageCommands(1).at(2).Code(), "IE");
    EXPECT_EQ(text.PageCommands(1).at(0).Code(), "C");
}

TEST(AdminText, LastPageRunsToTheEndAndLinesFromOtherSystemsRead)
{
    // The trailing "\r" is stripped from the marker and from the item number, and the last page
    // runs to the end of the list.
    const std::vector<std::string> lines = {"@#144\r", "@IN144\r", "@IBPull weeds"};
    const TAdminText text(lines);
    EXPECT_EQ(text.PageCommands(144), (Commands{Cmd('I', 'N', "144"), Cmd('I', 'B', "Pull weeds")}));
    EXPECT_FALSE(text.HasPage(145));
    // An empty list has no pages at all.
    EXPECT_FALSE(TAdminText(std::vector<std::string>{}).HasPage(1));
}

TEST(AdminText, SplitsTheUnansweredMessage)
{
    struct Case {
        const char* text;
        TAdminMessage message;
    };
    // Fields split at bars. Fields after the third are dropped, and missing fields come back
    // empty.
    const Case cases[] = {
        {"Title|Please choose A or B.|OK", {"Title", "Please choose A or B.", "OK"}},
        {"Title|Message|OK|ignored|too", {"Title", "Message", "OK"}},
        {"Title only", {"Title only", "", ""}},
        {"|Message|", {"", "Message", ""}},
        {"", {"", "", ""}},
    };
    for (const Case& c : cases) EXPECT_EQ(SplitAdminMessage(c.text), c.message) << c.text;
}

TEST(AdminText, LanguageChoosesTheFile)
{
    EXPECT_EQ(AdminTextFileName(0), "ZIAADMIN.USA");
    EXPECT_EQ(AdminTextFileName(1), "ZIAADMIN.CDN");
    EXPECT_EQ(AdminTextFileName(2), "ZIAADMIN.FRE");
    // Any setting other than 1 or 2, including 3 and -1, falls back to the USA file.
    EXPECT_EQ(AdminTextFileName(3), "ZIAADMIN.USA");
    EXPECT_EQ(AdminTextFileName(-1), "ZIAADMIN.USA");
}

}  // namespace
