// The real program runs reports from its command line, unattended: one
// numbered PDF file per respondent, also when a respondent's missing
// responses make it ask first.
#include <gtest/gtest.h>

#include "ReportRunSupport.h"
#include "common/ProgramRun.h"
#include "common/ScratchDir.h"
#include "output/PdfTools.h"
#include "common/ToolCheck.h"

#include <chrono>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

TEST(ReportRunProgram, BasicReportsToNumberedPDFFilesUnattended)
{
    TScratchDir box("zia-reportprog");
    const std::string settings = box / "NorvaSoft for Windows";
    fs::create_directories(settings);
    fs::create_directories(box / "data");
    fs::create_directories(box / "output");
    fs::create_directories(box / "tmp");
    // "Missing Responses" 1 asks before the report of Gaps: the run must answer it itself.
    std::ofstream(settings + "/NORVAZIA.INI")
        << "[Directories]\r\nData=" << box / "data"
        << "\r\nOutput=" << box / "output"
        << "\r\n[Reports]\r\nMissing Responses=1\r\nMaximum Missing Items=7\r\nLast Type=1\r\n";
    MakeRespondentFile(box / "data/group.DAT", {Person("Jones", "Ann"), WithBlanks(Person("Gaps", "Ida"), 9),
                                                Person("Brown", "Carl")});
    TProgramRun run;
    ASSERT_TRUE(run.Start({std::string(ZIA_PROGRAM_DIR) + "/zia", "/DOgroup", "/RB", "/Fgroup", "/XA"},
                          {{"ProgramData", box.Folder()},
                           {"TMPDIR", box / "tmp"},
                           {"XDG_RUNTIME_DIR", box / "tmp"},
                           {"QT_QPA_PLATFORM", "offscreen"}},
                          box / "log.txt"));
    int code = -1;
    ASSERT_TRUE(run.Wait(60000, code)) << "the run waited for a person\n" << ReadWholeFile(box / "log.txt");
    EXPECT_EQ(code, 0);
    const char* names[] = {"Jones", "Gaps", "Brown"};
    for (int i = 0; i < 3; ++i) {
        const std::string pdf = box / ("output/GROUP_" + std::to_string(i + 1) + ".PDF");
        ASSERT_TRUE(fs::exists(pdf)) << pdf;
        const std::string text = PdfText(pdf);
        EXPECT_NE(text.find(names[i]), std::string::npos) << pdf;
        // The warning was answered Yes: the normal report.
        EXPECT_NE(text.find("Basic Report"), std::string::npos) << pdf;
    }
    EXPECT_FALSE(fs::exists(box / "output/GROUP_4.PDF"));
    // The type of the run is remembered.
    EXPECT_NE(ReadWholeFile(settings + "/NORVAZIA.INI").find("Last Type=2"), std::string::npos);
}

// /RG writes one group summary of every respondent into exactly one PDF
// file, named by /F and not numbered, and the run ends by itself.
TEST(ReportRunProgram, GroupSummaryToOnePDFUnattended)
{
    TScratchDir box("zia-groupprog");
    const std::string settings = box / "NorvaSoft for Windows";
    fs::create_directories(settings);
    fs::create_directories(box / "data");
    fs::create_directories(box / "output");
    fs::create_directories(box / "tmp");
    std::ofstream(settings + "/NORVAZIA.INI")
        << "[Directories]\r\nData=" << box / "data"
        << "\r\nOutput=" << box / "output"
        << "\r\n[Reports]\r\nMissing Responses=1\r\nMaximum Missing Items=7\r\nLast Type=1\r\n";
    const std::vector<TRespData> people = {Person("Jones", "Ann", "101", "F"),
                                           WithBlanks(Person("Gaps", "Ida"), 9),
                                           Person("Brown", "Carl", "103", "M"), ScalesOnly("Scales")};
    MakeRespondentFile(box / "data/group.DAT", people);
    TProgramRun run;
    ASSERT_TRUE(run.Start({std::string(ZIA_PROGRAM_DIR) + "/zia", "/DOgroup", "/RG", "/Fsummary", "/XA"},
                          {{"ProgramData", box.Folder()},
                           {"TMPDIR", box / "tmp"},
                           {"XDG_RUNTIME_DIR", box / "tmp"},
                           {"QT_QPA_PLATFORM", "offscreen"}},
                          box / "log.txt"));
    int code = -1;
    ASSERT_TRUE(run.Wait(60000, code)) << "the run waited for a person\n" << ReadWholeFile(box / "log.txt");
    EXPECT_EQ(code, 0) << ReadWholeFile(box / "log.txt");
    std::vector<std::string> written;
    for (const auto& entry : fs::directory_iterator(box / "output"))
        written.push_back(entry.path().filename());
    ASSERT_EQ(written, std::vector<std::string>{"SUMMARY.PDF"});
    const std::string pdf = box / "output/SUMMARY.PDF";
    if (HaveProgram("qpdf")) {
        int status = -1;
        RunCommand("qpdf --check '" + pdf + "' >/dev/null 2>&1", &status);
        EXPECT_EQ(status, 0);
    }
    const std::string text = PdfText(pdf);
    EXPECT_NE(text.find("ZIA Group Summary"), std::string::npos) << text;
    for (const TRespData& r : people) EXPECT_NE(text.find(r.LastName()), std::string::npos) << r.LastName();
    EXPECT_NE(ReadWholeFile(settings + "/NORVAZIA.INI").find("Last Type=4"), std::string::npos);
}

// /P sends the command line's reports through the print queue: a Basic report
// per respondent and then the one group summary, each a job of its own, and
// the run never waits for a person.
TEST(ReportRunProgram, ReportsAndTheGroupSummaryThroughThePrintQueue)
{
    if (!HaveProgram("lpstat") || RunCommand("lpstat -p ZIA-PDF 2>/dev/null").find("ZIA-PDF") == std::string::npos)
        ZIA_MISSING_TOOL("the CUPS queue ZIA-PDF (scripts/start-cups makes it)");
    if (!HaveProgram("pdftotext")) ZIA_MISSING_TOOL("poppler-utils are needed");
    TScratchDir box("zia-printprog");
    const std::string settings = box / "NorvaSoft for Windows";
    fs::create_directories(settings);
    fs::create_directories(box / "data");
    fs::create_directories(box / "tmp");
    std::ofstream(settings + "/NORVAZIA.INI")
        << "[Directories]\r\nData=" << box / "data" << "\r\n[Reports]\r\nDefaultPrinter=ZIA-PDF\r\n";
    // A mark of this run in every name, to know its jobs from any other.
    const std::string stamp = std::to_string(std::chrono::system_clock::now().time_since_epoch().count() % 1000000007);
    const std::vector<std::string> names = {"Jones" + stamp, "Brown" + stamp};
    MakeRespondentFile(box / "data/group.DAT", {Person(names[0], "Ann", "101", "F"), Person(names[1], "Carl", "102", "M")});
    const auto started = fs::file_time_type::clock::now();
    TProgramRun run;
    ASSERT_TRUE(run.Start({std::string(ZIA_PROGRAM_DIR) + "/zia", "/DOgroup", "/RG", "/RB", "/P", "/XA"},
                          {{"ProgramData", box.Folder()},
                           {"TMPDIR", box / "tmp"},
                           {"XDG_RUNTIME_DIR", box / "tmp"},
                           {"QT_QPA_PLATFORM", "offscreen"}},
                          box / "log.txt"));
    int code = -1;
    ASSERT_TRUE(run.Wait(60000, code)) << "the run waited for a person\n" << ReadWholeFile(box / "log.txt");
    EXPECT_EQ(code, 0) << ReadWholeFile(box / "log.txt");

    const std::vector<std::string> printed = TakeCupsPdfs(stamp, 3, started);
    ASSERT_EQ(printed.size(), 3u) << "the queue gave " << printed.size() << " of 3 jobs";
    int basic = 0, summaries = 0;
    for (const std::string& text : printed) {
        if (text.find("ZIA Group Summary") != std::string::npos) {
            ++summaries;
            for (const std::string& name : names) EXPECT_NE(text.find(name), std::string::npos) << name;
        } else if (text.find("Basic Report") != std::string::npos) {
            ++basic;
        }
    }
    EXPECT_EQ(basic, 2);
    EXPECT_EQ(summaries, 1);
}
