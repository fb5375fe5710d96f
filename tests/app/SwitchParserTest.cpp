#include "app/SwitchParser.h"

#include <gtest/gtest.h>

namespace {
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
    const TWinParam p = Parse({"/RX", "--foo", "/RB", "not-a-switch", "/Q", "/DX", "/R", "/OZ", "-h", "/"});
    EXPECT_TRUE(p.BasicReportRequested);
    EXPECT_EQ(p.Ignored, (std::vector<std::string>{"/RX", "--foo", "not-a-switch", "/Q", "/DX", "/R", "/OZ",
                                                   "-h", "/"}));
    EXPECT_EQ(TWinParam::IgnoredText("/RX"), "Unknown switch /RX was ignored.");
    EXPECT_EQ(TWinParam::IgnoredText("--foo"), "Unknown switch --foo was ignored.");
    EXPECT_EQ(TWinParam::IgnoredText("class.csv"),
              "class.csv is neither a switch nor an existing file; it was ignored.");
    // Every known switch, in either case, is no stranger.
    const TWinParam known = Parse({"/dn", "/DO", "/on", "/OO", "/I", "/t", "/e", "/a", "/rd", "/RB", "/re",
                                   "/rg", "/l1", "/p", "/f", "/x", "/xa", "/XB"});
    EXPECT_TRUE(known.Ignored.empty()) << known.Ignored.front();
}

TEST(WinParam, GroupSummarySwitchStandsApartFromTheOtherReports)
{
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
    EXPECT_EQ(Parse({"/P", "/Fgroup"}).ReportDestination, TDestination::PDF);
    EXPECT_EQ(Parse({"/Fgroup", "/P"}).ReportDestination, TDestination::Printer);
    EXPECT_EQ(Parse({"/Fgroup"}).PDFFileName, "group.PDF");
    EXPECT_EQ(Parse({"/Fgroup.txt"}).PDFFileName, "group.PDF");
    EXPECT_EQ(Parse({"/F"}).PDFFileName, "ZIA Report.PDF");
    EXPECT_EQ(TWinParam({"/F"}, "/x/zia.bin").PDFFileName, "ZIA Report.PDF");
}

TEST(WinParam, ExitWithoutConfirm)
{
    const TWinParam p = Parse({"/XB"});
    EXPECT_TRUE(p.ExitRequested);
    EXPECT_FALSE(p.AutoConfirm);
}
