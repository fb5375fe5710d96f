// Unattended runs of the real program from its command line, as a script
// would start them: reports into numbered PDF files, reports to the screen
// saved at exit, names that arrive in capitals, and the exit status a script
// reads.
#include "common/ProgramRun.h"
#include "common/ScratchDir.h"
#include "common/ToolCheck.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>

namespace fs = std::filesystem;

namespace {

const std::string kProgram = std::string(ZIA_PROGRAM_DIR) + "/zia";

struct CommandLineRun : ::testing::Test {
    TScratchDir Box{"zia-cmdline"};
    std::map<std::string, std::string> Env;
    std::string Settings, Data, Import, Output;

    void SetUp() override
    {
        Settings = Box / "NorvaSoft for Windows";
        Data = Box / "data";
        Import = Box / "import";
        Output = Box / "output";
        for (const std::string& folder : {Settings, Data, Import, Output, Box / "tmp"})
            fs::create_directories(folder);
        fs::permissions(Box / "tmp", fs::perms::owner_all, fs::perm_options::replace);
        Env = {{"ProgramData", Box.Folder()},
               {"TMPDIR", Box / "tmp"},
               {"XDG_RUNTIME_DIR", Box / "tmp"},
               {"QT_QPA_PLATFORM", "offscreen"}};
        std::ofstream(Settings + "/NORVAZIA.INI")
            << "[Directories]\r\nData=" << Data << "\r\nImport=" << Import << "\r\nOutput=" << Output
            << "\r\n";
    }
    // A comma-delimited file of these respondents, each with every response given.
    void WriteGroup(const std::string& name, const std::vector<std::string>& lastNames)
    {
        std::ofstream out(Import + "/" + name);
        out << "Last Name,First Name,Middle Name,ID Number,Age,Gender";
        for (int i = 1; i <= 144; ++i) out << ",R" << i;
        for (int i = 1; i <= 12; ++i) out << ",S" << i;
        out << "\r\n";
        int n = 0;
        for (const std::string& last : lastNames) {
            out << last << ",Pat,," << 1000 + n << ",30," << (n % 2 ? "M" : "F");
            for (int i = 0; i < 144; ++i) out << "," << ((i * 5 + n) % 3 ? "A" : "B");
            for (int i = 0; i < 12; ++i) out << ",";
            out << "\r\n";
            ++n;
        }
    }
    // Runs the program to its end; the exit status, or -1 when it did not end.
    int Run(const std::vector<std::string>& switches)
    {
        std::vector<std::string> argv = {kProgram};
        argv.insert(argv.end(), switches.begin(), switches.end());
        TProgramRun run;
        if (!run.Start(argv, Env, Box / "log.txt")) return -1;
        int code = -1;
        if (!run.Wait(60000, code)) return -1;
        return code;
    }
    std::string Log() { return ReadWholeFile(Box / "log.txt"); }
    static std::string PdfText(const std::string& file)
    {
        const std::string text = file + ".txt";
        if (std::system(("pdftotext -q '" + file + "' '" + text + "'").c_str()) != 0) return {};
        return ReadWholeFile(text);
    }
    // The PDF files of a folder, sorted.
    static std::vector<std::string> Pdfs(const std::string& folder)
    {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(folder))
            if (e.path().extension() == ".PDF") names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
};

const std::vector<std::string> kGroup = {"Tremblay", "Gagnon", "Roy"};

TEST_F(CommandLineRun, BasicReportsIntoOnePdfPerRespondentWhateverTheOrderOfTheSwitches)
{
    if (!HaveCommand("pdftotext")) ZIA_MISSING_TOOL("pdftotext is not installed");
    WriteGroup("group.csv", kGroup);
    std::vector<std::string> switches = {"/DOgroup", "/Igroup.csv", "/RB", "/Fgroup", "/XA"};
    // The respondent file must exist for /DO: made first by /DN.
    ASSERT_EQ(Run({"/DNgroup", "/XA"}), 0) << Log();
    std::mt19937 random(21);
    for (int round = 0; round < 2; ++round) {
        for (const auto& e : fs::directory_iterator(Output)) fs::remove(e.path());
        if (round == 1) {
            // A new file this time, so the import does not double the group.
            switches = {"/DNgroup", "/Igroup.csv", "/RB", "/Fgroup", "/XA"};
            std::shuffle(switches.begin(), switches.end(), random);
        }
        ASSERT_EQ(Run(switches), 0) << Log();
        ASSERT_EQ(Pdfs(Output), (std::vector<std::string>{"GROUP_1.PDF", "GROUP_2.PDF", "GROUP_3.PDF"}))
            << Log();
        for (std::size_t i = 0; i < kGroup.size(); ++i) {
            const std::string text = PdfText(Output + "/GROUP_" + std::to_string(i + 1) + ".PDF");
            EXPECT_NE(text.find(kGroup[i]), std::string::npos) << "GROUP_" << i + 1 << ":\n" << text;
        }
    }
}

TEST_F(CommandLineRun, CapitalNamesFindTheFoldersThatExist)
{
    if (!HaveCommand("pdftotext")) ZIA_MISSING_TOOL("pdftotext is not installed");
    WriteGroup("group.csv", {"Tremblay"});
    fs::create_directories(Box / "My Reports");
    // /F names a folder written in other letters than on disk.
    ASSERT_EQ(Run({"/DNgroup", "/Igroup.csv", "/RE", "/F" + Box.Path() + "my reports/g", "/XA"}), 0) << Log();
    EXPECT_EQ(Pdfs(Box / "My Reports"), (std::vector<std::string>{"G_1.PDF"})) << Log();
    // /T likewise for an export file.
    fs::create_directories(Box / "Exports");
    ASSERT_EQ(Run({"/DOgroup", "/T" + Box.Path() + "exports/out", "/XA"}), 0) << Log();
    EXPECT_TRUE(fs::exists(Box / "Exports/OUT.CSV")) << Log();
}

TEST_F(CommandLineRun, ReportsToTheScreenAreSavedAtExit)
{
    WriteGroup("group.csv", kGroup);
    ASSERT_EQ(Run({"/DNgroup", "/Igroup.csv", "/RD", "/XA"}), 0) << Log();
    // The save question is answered with its default button: the document
    // is kept under the name the save dialog offers.
    const std::string rtf = ReadWholeFile(Output + "/Untitled.RTF");
    ASSERT_FALSE(rtf.empty()) << Log();
    for (const std::string& name : kGroup) EXPECT_NE(rtf.find(name), std::string::npos) << name;
    EXPECT_NE(rtf.find("\\page"), std::string::npos);
}

TEST_F(CommandLineRun, FrenchReportsWithL2)
{
    if (!HaveCommand("pdftotext")) ZIA_MISSING_TOOL("pdftotext is not installed");
    WriteGroup("group.csv", {"Tremblay"});
    ASSERT_EQ(Run({"/DNgroup", "/Igroup.csv", "/XA"}), 0) << Log();
    ASSERT_EQ(Run({"/DOgroup", "/RE", "/Fenglish", "/XA"}), 0) << Log();
    ASSERT_EQ(Run({"/L2", "/DOgroup", "/RE", "/Ffrench", "/XA"}), 0) << Log();
    const std::string english = PdfText(Output + "/ENGLISH_1.PDF");
    const std::string french = PdfText(Output + "/FRENCH_1.PDF");
    ASSERT_FALSE(english.empty());
    ASSERT_FALSE(french.empty());
    EXPECT_NE(english, french);
    // French text carries its accented letters.
    EXPECT_NE(french.find("é"), std::string::npos) << french.substr(0, 400);
}

TEST_F(CommandLineRun, AFailedUnattendedRunExitsWithOneAndSaysWhy)
{
    EXPECT_EQ(Run({"/DOnosuch", "/XA"}), 1);
    EXPECT_NE(Log().find("does not exist."), std::string::npos) << Log();
    // A report run that fails (its PDF folder is not there) shows its error
    // and ends too, whichever report it was.
    WriteGroup("group.csv", {"Tremblay"});
    ASSERT_EQ(Run({"/DNgroup", "/Igroup.csv", "/XA"}), 0) << Log();
    for (const char* report : {"/RB", "/RG"}) {
        EXPECT_EQ(Run({"/DOgroup", report, "/F" + Box.Path() + "no such folder/r", "/XA"}), 1) << report << Log();
        EXPECT_NE(Log().find("NO SUCH FOLDER"), std::string::npos) << report << Log();
    }
    // A run without errors exits with 0.
    EXPECT_EQ(Run({"/XA"}), 0) << Log();
}

TEST_F(CommandLineRun, HelpAndVersionPrintAndExit)
{
    EXPECT_EQ(Run({"--version"}), 0);
    EXPECT_NE(Log().find("NorvaSoft ZIA for Windows - Version 2.72"), std::string::npos) << Log();
    EXPECT_EQ(Run({"--help"}), 0);
    EXPECT_NE(Log().find("/DNname"), std::string::npos) << Log();
    // Neither opened a window, so neither wrote the settings file.
    EXPECT_EQ(ReadWholeFile(Settings + "/NORVAZIA.INI").find("[Screen]"), std::string::npos);
}

}  // namespace
