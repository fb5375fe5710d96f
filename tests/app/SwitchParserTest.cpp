/*
 * Checks how TWinParam turns command-line arguments into requests, and how SwitchTable drives that
 * parsing and the help texts. A switch is "/" then its letters, in either case, and any name
 * follows in the same argument, keeping the case it was typed in. Arguments that match no table
 * entry go to Ignored in the order given. A later switch overwrites an earlier one, including the
 * report destination shared by /P and /F. The table's help must also match what UsageText,
 * SwitchListMarkdown, the README and the help page show.
 */
#include "app/SwitchParser.h"
#include "app/SwitchTable.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>
#include <sstream>

namespace {
// Every test parses against the same program path; PrinterAndPdfOverwriteEachOther checks that
// another path gives the same default PDF name.
TWinParam Parse(std::vector<std::string> args) { return TWinParam(args, "/opt/zia/bin/zia"); }
}  // namespace

TEST(WinParam, NoArgumentsLeavesEverythingOff)
{
    const TWinParam p = Parse({});
    EXPECT_FALSE(p.OpenDataFile || p.NewDataFile || p.ExitRequested || p.AutoConfirm || p.LanguageRequested);
    EXPECT_EQ(p.ReportDestination, TDestination::Screen);
    EXPECT_EQ(p.DataFileName, "");
}

TEST(WinParam, SwitchesAndTheirNames)
{
    // "/Anything" counts as the A switch followed by a name. "/R" alone, "/Q" and "/DX" match no
    // entry and must not disturb the switches around them.
    const TWinParam p = Parse({"/dogroup", "/ONreport.rtf", "/Idata.csv", "/Tout.tab", "/E", "/Anything",
                               "/RB", "/RD", "/RE", "/XA", "not-a-switch", "/Q", "/DX", "/R"});
    EXPECT_TRUE(p.OpenDataFile);
    EXPECT_FALSE(p.NewDataFile);
    EXPECT_EQ(p.DataFileName, "group");  // the switch letters in any case, the name as typed
    EXPECT_TRUE(p.NewOutputFile);
    EXPECT_EQ(p.OutputFileName, "report.rtf");
    EXPECT_TRUE(p.ImportRequested);
    EXPECT_EQ(p.ImportFileName, "data.csv");
    EXPECT_TRUE(p.ExportRequested);
    EXPECT_EQ(p.ExportFileName, "out.tab");
    EXPECT_TRUE(p.EditRequested && p.AdministerRequested);
    EXPECT_TRUE(p.BasicReportRequested && p.DataReportRequested && p.ExtendedReportRequested);
    EXPECT_TRUE(p.ExitRequested && p.AutoConfirm);
}

TEST(WinParam, NamesKeepTheCaseTheyWereTypedIn)
{
    // The name starts right after the matched letters, so in "/oOnotes.rtf" the letters "oO" match
    // OO and the name is "notes.rtf"; /F appends ".PDF" to its name.
    const TWinParam p = Parse({"/DO/home/me/Class", "/fReports/Group", "/Tout/Mixed.Csv", "/oOnotes.rtf"});
    EXPECT_EQ(p.DataFileName, "/home/me/Class");
    EXPECT_EQ(p.PDFFileName, "Reports/Group.PDF");
    EXPECT_EQ(p.ExportFileName, "out/Mixed.Csv");
    EXPECT_TRUE(p.OpenOutputFile);
    EXPECT_EQ(p.OutputFileName, "notes.rtf");
    // Accented letters are not touched either.
    EXPECT_EQ(Parse({"/Iélèves.csv"}).ImportFileName, "élèves.csv");
}

TEST(WinParam, ArgumentsThatAreNoSwitchAreNamedInTheOrderGiven)
{
    // "/RX" and "/OZ" start like known switches but match no entry, so they are ignored like
    // "--foo" or a bare "/".
    const TWinParam p = Parse({"/RX", "--foo", "/RB", "not-a-switch", "/Q", "/DX", "/R", "/OZ", "-h", "/"});
    EXPECT_TRUE(p.BasicReportRequested);
    EXPECT_EQ(p.Ignored, (std::vector<std::string>{"/RX", "--foo", "not-a-switch", "/Q", "/DX", "/R", "/OZ",
                                                   "-h", "/"}));
    EXPECT_EQ(TWinParam::IgnoredText("/RX"), "Unknown switch /RX was ignored.");
    EXPECT_EQ(TWinParam::IgnoredText("--foo"), "Unknown switch --foo was ignored.");
    // An argument that looks like a switch gets the "Unknown switch" text; a plain word is
    // reported as neither a switch nor an existing file.
    EXPECT_EQ(TWinParam::IgnoredText("class.csv"),
              "class.csv is neither a switch nor an existing file; it was ignored.");
    // Every known switch, in either case, is no stranger.
    const TWinParam known = Parse({"/dn", "/DO", "/on", "/OO", "/I", "/t", "/e", "/a", "/rd", "/RB", "/re",
                                   "/rg", "/l1", "/p", "/f", "/x", "/xa", "/XB"});
    EXPECT_TRUE(known.Ignored.empty()) << known.Ignored.front();
}

TEST(WinParam, GroupSummarySwitchStandsApartFromTheOtherReports)
{
    // /RG only sets the group summary, and /F alone chooses the PDF destination and the name
    // "class.PDF".
    const TWinParam group = Parse({"/rg", "/Fclass"});
    EXPECT_TRUE(group.GroupSummaryRequested);
    EXPECT_FALSE(group.BasicReportRequested || group.DataReportRequested || group.ExtendedReportRequested);
    EXPECT_EQ(group.ReportDestination, TDestination::PDF);
    EXPECT_EQ(group.PDFFileName, "class.PDF");
    const TWinParam others = Parse({"/RB", "/RD", "/RE", "/R"});
    EXPECT_FALSE(others.GroupSummaryRequested);
}

TEST(WinParam, ValueBelongsToTheSameArgument)
{
    // The next argument is never taken as the value: "group" is not the data file name, and a bare
    // "/X" exits without confirming.
    const TWinParam p = Parse({"/DO", "group", "/X"});
    EXPECT_TRUE(p.OpenDataFile);
    EXPECT_EQ(p.DataFileName, "");
    EXPECT_TRUE(p.ExitRequested);
    EXPECT_FALSE(p.AutoConfirm);
}

TEST(WinParam, LastOfATwiceGivenSwitchWins)
{
    const TWinParam p = Parse({"/DOa", "/DOb"});
    EXPECT_EQ(p.DataFileName, "b");
}

TEST(WinParam, Language)
{
    struct Case {
        const char* arg;
        int language;
    };
    // LanguageRequested is set even when the number is rejected; "/L12", a letter, an empty value
    // and "-1" all give language 0.
    const Case cases[] = {{"/L1", 1}, {"/L2", 2}, {"/L5", 5}, {"/L12", 0},
                          {"/Lx", 0}, {"/L", 0},  {"/L-1", 0}};
    for (const auto& c : cases) {
        const TWinParam p = Parse({c.arg});
        EXPECT_TRUE(p.LanguageRequested) << c.arg;
        EXPECT_EQ(p.Language, c.language) << c.arg;
    }
}

TEST(WinParam, PrinterAndPdfOverwriteEachOther)
{
    // Both switches write the single ReportDestination field, so whichever comes last decides.
    EXPECT_EQ(Parse({"/P", "/Fgroup"}).ReportDestination, TDestination::PDF);
    EXPECT_EQ(Parse({"/Fgroup", "/P"}).ReportDestination, TDestination::Printer);
    EXPECT_EQ(Parse({"/Fgroup"}).PDFFileName, "group.PDF");
    // An extension given with /F is replaced: "group.txt" becomes "group.PDF"; with no name at all
    // the default "ZIA Report.PDF" is used.
    EXPECT_EQ(Parse({"/Fgroup.txt"}).PDFFileName, "group.PDF");
    EXPECT_EQ(Parse({"/F"}).PDFFileName, "ZIA Report.PDF");
    EXPECT_EQ(TWinParam({"/F"}, "/x/zia.bin").PDFFileName, "ZIA Report.PDF");
}

TEST(WinParam, ExitWithoutConfirm)
{
    // "/XB" matches the X entry and the B is just text after it, so AutoConfirm stays off; only
    // the XA entry sets it.
    const TWinParam p = Parse({"/XB"});
    EXPECT_TRUE(p.ExitRequested);
    EXPECT_FALSE(p.AutoConfirm);
}

TEST(SwitchTable, LettersAreUniqueAndTheLongestMatchWins)
{
    std::set<std::string> letters;
    for (const TSwitch& item : SwitchTable()) {
        // set::insert returns false for letters already seen, so it catches duplicate entries.
        EXPECT_TRUE(letters.insert(item.Letters).second) << item.Letters << " twice";
        EXPECT_TRUE(item.Pending || item.Take) << item.Letters << " sets nothing";
        EXPECT_NE(std::string(item.Help), "") << item.Letters;
    }
    struct Case {
        const char* arg;
        const char* letters;  // nullptr: no switch
    };
    // FindSwitch takes the longest entry that prefixes the argument: "/xa" picks XA over X, "/dnx"
    // picks DN. It needs a leading "/", so "X" and "-XA" find nothing.
    const Case cases[] = {{"/xa", "XA"}, {"/XAnything", "XA"}, {"/X", "X"},   {"/XB", "X"},
                          {"/rg", "RG"}, {"/R", nullptr},      {"/RZ", nullptr}, {"/Ifile", "I"},
                          {"/", nullptr}, {"X", nullptr},      {"-XA", nullptr}, {"/dnx", "DN"}};
    for (const Case& c : cases) {
        const TSwitch* found = FindSwitch(c.arg);
        EXPECT_STREQ(found ? found->Letters : nullptr, c.letters) << c.arg;
    }
}

TEST(SwitchTable, HelpListsEverySwitchWithItsText)
{
    // Long lines are broken between words: compare with the blanks run together.
    const auto collapse = [](const std::string& text) {
        std::string out;
        for (char c : text)
            if (c != ' ' && c != '\n') out += c;
            else if (out.empty() || out.back() != ' ') out += ' ';
        return out;
    };
    const std::string usage = UsageText();
    const std::string flat = collapse(usage);
    for (const TSwitch& item : SwitchTable()) {
        // The spaces on both sides make the syntax and help text match only between blanks.
        const std::string line = " " + SwitchSyntax(item) + " " + item.Help + " ";
        EXPECT_NE(flat.find(line), std::string::npos) << line << "\n" << usage;
    }
    EXPECT_NE(usage.find("\n  /DNname  create a respondent file"), std::string::npos) << usage;
    EXPECT_NE(usage.find("\n  /Ln      report language"), std::string::npos) << usage;
    EXPECT_NE(usage.find("--version"), std::string::npos);
    std::istringstream lines(usage);
    // Help lines must stay within 100 characters.
    for (std::string one; std::getline(lines, one);) EXPECT_LE(one.size(), 100u) << one;
}

TEST(SwitchTable, ReadmeListsTheSwitchesOfTheTable)
{
    // The README's table is the one made from the switch table: when this
    // fails, put the text below in its place.
    std::ifstream in(ZIA_TEST_ROOT "/../README.md");
    ASSERT_TRUE(in) << "README.md not found";
    std::string readme, line;
    bool inList = false;
    // Collects the markdown table from its header row through every following line that starts
    // with "|"; the first line that does not start with "|" ends it.
    while (std::getline(in, line)) {
        if (line == "| switch | action |") inList = true;
        if (inList && line.rfind("|", 0) != 0) break;
        if (inList) readme += line + "\n";
    }
    EXPECT_EQ(readme, SwitchListMarkdown()) << "The README's list of switches should read:\n"
                                            << SwitchListMarkdown();
    EXPECT_NE(SwitchListMarkdown().find("| `/DN`name | create a respondent file"), std::string::npos);
    EXPECT_NE(SwitchListMarkdown().find("(with `/F`, into"), std::string::npos);
    // The help page says more of each, but names every one.
    std::ifstream page(ZIA_TEST_ROOT "/../resources/help/commandline.html");
    ASSERT_TRUE(page) << "commandline.html not found";
    const std::string html((std::istreambuf_iterator<char>(page)), std::istreambuf_iterator<char>());
    // Only each switch's letters must appear in a <code> element; the page's wording is free.
    for (const TSwitch& item : SwitchTable())
        EXPECT_NE(html.find(std::string("<code>/") + item.Letters + "</code>"), std::string::npos)
            << "the help page's table has no /" << item.Letters;
}
