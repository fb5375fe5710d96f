/*
 * Checks how TWinParam reads command-line switches. Switch letters match in any case, a value must
 * follow its switch in the same argument and is upper-cased, and arguments that are not switches
 * are ignored. Further tests cover the language number range, the later of /P and /F deciding the
 * report destination, and /X with or without the A suffix.
 */
#include "app/WinParam.h"

#include <gtest/gtest.h>

namespace {
// Builds the parameters from the given arguments, with a fixed program path as the second
// constructor argument.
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
    // Unknown switches and "not-a-switch" change nothing; the values GROUP, REPORT.RTF, DATA.CSV
    // and OUT.TAB come from text joined to their switches.
    const TWinParam p = Parse({"/dogroup", "/ONreport.rtf", "/Idata.csv", "/Tout.tab", "/E", "/Anything",
                               "/RB", "/RD", "/RE", "/XA", "not-a-switch", "/Q", "/DX", "/R"});
    EXPECT_TRUE(p.OpenDataFile);
    EXPECT_FALSE(p.NewDataFile);
    EXPECT_EQ(p.DataFileName, "GROUP");  // upper-cased
    EXPECT_TRUE(p.NewOutputFile);
    EXPECT_EQ(p.OutputFileName, "REPORT.RTF");
    EXPECT_TRUE(p.ImportRequested);
    EXPECT_EQ(p.ImportFileName, "DATA.CSV");
    EXPECT_TRUE(p.ExportRequested);
    EXPECT_EQ(p.ExportFileName, "OUT.TAB");
    EXPECT_TRUE(p.EditRequested && p.AdministerRequested);
    EXPECT_TRUE(p.BasicReportRequested && p.DataReportRequested && p.ExtendedReportRequested);
    EXPECT_TRUE(p.ExitRequested && p.AutoConfirm);
}

TEST(WinParam, GroupSummarySwitchStandsApartFromTheOtherReports)
{
    // /F makes the report destination PDF and turns its value into CLASS.PDF.
    const TWinParam group = Parse({"/rg", "/Fclass"});
    EXPECT_TRUE(group.GroupSummaryRequested);
    EXPECT_FALSE(group.BasicReportRequested || group.DataReportRequested || group.ExtendedReportRequested);
    EXPECT_EQ(group.ReportDestination, TDestination::PDF);
    EXPECT_EQ(group.PDFFileName, "CLASS.PDF");
    const TWinParam others = Parse({"/RB", "/RD", "/RE", "/R"});
    EXPECT_FALSE(others.GroupSummaryRequested);
}

TEST(WinParam, ValueBelongsToTheSameArgument)
{
    // "group" is a separate argument, so /DO gets no name, and /X alone does not set AutoConfirm.
    const TWinParam p = Parse({"/DO", "group", "/X"});
    EXPECT_TRUE(p.OpenDataFile);
    EXPECT_EQ(p.DataFileName, "");
    EXPECT_TRUE(p.ExitRequested);
    EXPECT_FALSE(p.AutoConfirm);
}

TEST(WinParam, LastOfATwiceGivenSwitchWins)
{
    const TWinParam p = Parse({"/DOa", "/DOb"});
    EXPECT_EQ(p.DataFileName, "B");
}

TEST(WinParam, Language)
{
    struct Case {
        const char* arg;
        int language;
    };
    // Only /L1, /L2 and /L5 keep their number; 12, a letter, nothing or -1 give 0, yet
    // LanguageRequested is still set.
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
    // The later of /P and /F decides the destination. Any extension is replaced by .PDF, and a
    // bare /F gives "ZIA Report.PDF" for either program path.
    EXPECT_EQ(Parse({"/P", "/Fgroup"}).ReportDestination, TDestination::PDF);
    EXPECT_EQ(Parse({"/Fgroup", "/P"}).ReportDestination, TDestination::Printer);
    EXPECT_EQ(Parse({"/Fgroup"}).PDFFileName, "GROUP.PDF");
    EXPECT_EQ(Parse({"/Fgroup.txt"}).PDFFileName, "GROUP.PDF");
    EXPECT_EQ(Parse({"/F"}).PDFFileName, "ZIA Report.PDF");
    EXPECT_EQ(TWinParam({"/F"}, "/x/zia.bin").PDFFileName, "ZIA Report.PDF");
}

TEST(WinParam, ExitWithoutConfirm)
{
    // Only the A suffix confirms, so /XB exits without AutoConfirm.
    const TWinParam p = Parse({"/XB"});
    EXPECT_TRUE(p.ExitRequested);
    EXPECT_FALSE(p.AutoConfirm);
}
