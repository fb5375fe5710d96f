// The real program runs reports from its command line, unattended: one
// numbered PDF file per respondent, also when a respondent's missing
// responses make it ask first.
#include <gtest/gtest.h>

#include "ReportRunSupport.h"
#include "support/ProgramRun.h"
#include "support/ScratchDir.h"
#include "support/PdfTools.h"
#include "support/ToolCheck.h"

#include <chrono>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// One run of the real program, unattended and offscreen, in a scratch box of
// its own: the settings folder with the settings file given, a data folder
// with the respondent file group.DAT, an output folder.
class ProgramBox {
public:
    ProgramBox(const char* name, const std::string& settingsText, const std::vector<TRespData>& people)
        : Box(name), Settings(Box / "NorvaSoft for Windows")
    {
        for (const std::string& folder : {Settings, Box / "data", Box / "output", Box / "tmp"})
            fs::create_directories(folder);
        std::ofstream(Settings + "/NORVAZIA.INI")
            << "[Directories]\r\nData=" << Box / "data" << "\r\nOutput=" << Box / "output" << "\r\n"
            << settingsText;
        MakeRespondentFile(Box / "data/group.DAT", people);
    }
    // Runs the program with the switches; the exit status, or a failure
    // when it is still running after a minute (it waited for a person).
    ::testing::AssertionResult Run(const std::vector<std::string>& switches, int& code)
    {
        std::vector<std::string> argv = {std::string(ZIA_PROGRAM_DIR) + "/zia"};
        argv.insert(argv.end(), switches.begin(), switches.end());
        TProgramRun run;
        if (!run.Start(argv,
                       {{"ProgramData", Box.Folder()},
                        {"TMPDIR", Box / "tmp"},
                        {"XDG_RUNTIME_DIR", Box / "tmp"},
                        {"QT_QPA_PLATFORM", "offscreen"}},
                       Box / "log.txt"))
            return ::testing::AssertionFailure() << "the program did not start";
        if (!run.Wait(60000, code))
            return ::testing::AssertionFailure() << "the run waited for a person\n" << Log();
        return ::testing::AssertionSuccess();
    }
    std::string Log() const { return ReadWholeFile(Box / "log.txt"); }
    std::string SettingsText() const { return ReadWholeFile(Settings + "/NORVAZIA.INI"); }
    std::string Output(const std::string& name) const { return Box / ("output/" + name); }

    TScratchDir Box;
    std::string Settings;
};

}  // namespace

TEST(ReportRunProgram, BasicReportsToNumberedPDFFilesUnattended)
{
    // "Missing Responses" 1 asks before the report of Gaps; nobody is there
    // to weigh it, so Gaps gets the error report and the run says so.
    ProgramBox box("zia-reportprog", "[Reports]\r\nMissing Responses=1\r\nMaximum Missing Items=7\r\nLast Type=1\r\n",
                   {Person("Jones", "Ann"), WithBlanks(Person("Gaps", "Ida"), 9), Person("Brown", "Carl")});
    int code = -1;
    ASSERT_TRUE(box.Run({"/DOgroup", "/RB", "/Fgroup", "/XA"}, code));
    EXPECT_EQ(code, 0);
    EXPECT_EQ(box.Log(), "zia: 1 respondent had too many unscorable responses: the error report was written "
                         "instead.\n");
    const struct {
        const char* Name;
        const char* Title;
    } expected[] = {{"Jones", "Basic Report"}, {"Gaps", "Error Report"}, {"Brown", "Basic Report"}};
    for (int i = 0; i < 3; ++i) {
        const std::string pdf = box.Output("group_" + std::to_string(i + 1) + ".PDF");
        ASSERT_TRUE(fs::exists(pdf)) << pdf;
        const std::string text = PdfText(pdf);
        EXPECT_NE(text.find(expected[i].Name), std::string::npos) << pdf;
        EXPECT_NE(text.find(expected[i].Title), std::string::npos) << pdf;
    }
    EXPECT_FALSE(fs::exists(box.Output("group_4.PDF")));
    // The type of the run is remembered.
    EXPECT_NE(box.SettingsText().find("Last Type=2"), std::string::npos);
}

// /RG writes one group summary of every respondent into exactly one PDF
// file, named by /F and not numbered, and the run ends by itself.
TEST(ReportRunProgram, GroupSummaryToOnePDFUnattended)
{
    const std::vector<TRespData> people = {Person("Jones", "Ann", "101", "F"),
                                           WithBlanks(Person("Gaps", "Ida"), 9),
                                           Person("Brown", "Carl", "103", "M"), ScalesOnly("Scales")};
    ProgramBox box("zia-groupprog", "[Reports]\r\nMissing Responses=1\r\nMaximum Missing Items=7\r\nLast Type=1\r\n",
                   people);
    int code = -1;
    ASSERT_TRUE(box.Run({"/DOgroup", "/RG", "/Fsummary", "/XA"}, code));
    EXPECT_EQ(code, 0) << box.Log();
    std::vector<std::string> written;
    for (const auto& entry : fs::directory_iterator(box.Output("")))
        written.push_back(entry.path().filename());
    ASSERT_EQ(written, std::vector<std::string>{"summary.PDF"});
    const std::string pdf = box.Output("summary.PDF");
    if (HaveProgram("qpdf")) {
        int status = -1;
        RunCommand("qpdf --check '" + pdf + "' >/dev/null 2>&1", &status);
        EXPECT_EQ(status, 0);
    }
    const std::string text = PdfText(pdf);
    EXPECT_NE(text.find("ZIA Group Summary"), std::string::npos) << text;
    for (const TRespData& r : people) EXPECT_NE(text.find(r.LastName()), std::string::npos) << r.LastName();
    EXPECT_NE(box.SettingsText().find("Last Type=4"), std::string::npos);
}

// /P sends the command line's reports through the print queue: a Basic report
// per respondent and then the one group summary, each a job of its own, and
// the run never waits for a person.
TEST(ReportRunProgram, ReportsAndTheGroupSummaryThroughThePrintQueue)
{
    if (!HaveProgram("lpstat") || RunCommand("lpstat -p ZIA-PDF 2>/dev/null").find("ZIA-PDF") == std::string::npos)
        ZIA_MISSING_TOOL("the CUPS queue ZIA-PDF (scripts/start-cups makes it)");
    if (!HaveProgram("pdftotext")) ZIA_MISSING_TOOL("poppler-utils are needed");
    // A mark of this run in every name, to know its jobs from any other.
    const std::string stamp = std::to_string(std::chrono::system_clock::now().time_since_epoch().count() % 1000000007);
    const std::vector<std::string> names = {"Jones" + stamp, "Brown" + stamp};
    ProgramBox box("zia-printprog", "[Reports]\r\nDefaultPrinter=ZIA-PDF\r\n",
                   {Person(names[0], "Ann", "101", "F"), Person(names[1], "Carl", "102", "M")});
    const auto started = fs::file_time_type::clock::now();
    int code = -1;
    ASSERT_TRUE(box.Run({"/DOgroup", "/RG", "/RB", "/P", "/XA"}, code));
    EXPECT_EQ(code, 0) << box.Log();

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
