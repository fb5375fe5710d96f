// Unattended runs of the real program from its command line, as a script
// would start them: reports into numbered PDF files, reports to the screen
// saved at exit, names as typed, and what a script reads: the exit status
// and the standard error.
#include "app/SwitchTable.h"
#include "support/ProgramRun.h"
#include "support/ScratchDir.h"
#include "support/ToolCheck.h"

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
    // The folder the next runs start in; empty: the test's own.
    std::string StartIn;
    // Runs the program to its end; the exit status, or -1 when it did not end.
    // The log holds only this run's output.
    int Run(const std::vector<std::string>& switches) { return RunCommand({kProgram}, switches); }
    // The same, with a file-size limit (ulimit -f, in blocks of 1024 bytes).
    int RunWithSizeLimit(int blocks, const std::vector<std::string>& switches)
    {
        return RunCommand(
            {"/bin/sh", "-c", "ulimit -f " + std::to_string(blocks) + " && exec \"$0\" \"$@\"", kProgram},
            switches);
    }
    int RunCommand(std::vector<std::string> argv, const std::vector<std::string>& switches)
    {
        argv.insert(argv.end(), switches.begin(), switches.end());
        fs::remove(Box / "log.txt");
        TProgramRun run;
        run.WorkingFolder = StartIn;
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
        ASSERT_EQ(Pdfs(Output), (std::vector<std::string>{"group_1.PDF", "group_2.PDF", "group_3.PDF"}))
            << Log();
        for (std::size_t i = 0; i < kGroup.size(); ++i) {
            const std::string text = PdfText(Output + "/group_" + std::to_string(i + 1) + ".PDF");
            EXPECT_NE(text.find(kGroup[i]), std::string::npos) << "group_" << i + 1 << ":\n" << text;
        }
    }
}

TEST_F(CommandLineRun, FoldersTypedInOtherLettersAreTheFoldersThatExist)
{
    if (!HaveCommand("pdftotext")) ZIA_MISSING_TOOL("pdftotext is not installed");
    WriteGroup("group.csv", {"Tremblay"});
    fs::create_directories(Box / "My Reports");
    // /F names a folder written in other letters than on disk.
    ASSERT_EQ(Run({"/DNgroup", "/Igroup.csv", "/RE", "/F" + Box.Path() + "my reports/g", "/XA"}), 0) << Log();
    EXPECT_EQ(Pdfs(Box / "My Reports"), (std::vector<std::string>{"g_1.PDF"})) << Log();
    // /T likewise for an export file.
    fs::create_directories(Box / "Exports");
    ASSERT_EQ(Run({"/DOgroup", "/T" + Box.Path() + "exports/out", "/XA"}), 0) << Log();
    EXPECT_TRUE(fs::exists(Box / "Exports/out.CSV")) << Log();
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
    const std::string english = PdfText(Output + "/english_1.PDF");
    const std::string french = PdfText(Output + "/french_1.PDF");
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
        EXPECT_NE(Log().find(Box.Path() + "no such folder/r"), std::string::npos) << report << Log();
    }
    // A run without errors exits with 0.
    EXPECT_EQ(Run({"/XA"}), 0) << Log();
}

TEST_F(CommandLineRun, HelpAndVersionPrintAndExitWithoutADisplay)
{
    // No display and no platform chosen, as on a server.
    Env["DISPLAY"] = "";
    Env["WAYLAND_DISPLAY"] = "";
    Env["QT_QPA_PLATFORM"] = "";
    EXPECT_EQ(Run({"--version"}), 0);
    EXPECT_EQ(Log(), "NorvaSoft ZIA for Windows - Version 2.72\n");
    for (const char* help : {"--help", "-h"}) {
        EXPECT_EQ(Run({help}), 0) << help;
        EXPECT_EQ(Log(), UsageText()) << help;
    }
    // None opened a window, so none wrote the settings file.
    EXPECT_EQ(ReadWholeFile(Settings + "/NORVAZIA.INI").find("[Screen]"), std::string::npos);
}

TEST_F(CommandLineRun, WithoutADisplayAnUnattendedRunRunsAndAnInteractiveStartSaysWhyNot)
{
    if (!HaveCommand("pdftotext")) ZIA_MISSING_TOOL("pdftotext is not installed");
    Env["DISPLAY"] = "";
    Env["WAYLAND_DISPLAY"] = "";
    Env["QT_QPA_PLATFORM"] = "";
    WriteGroup("group.csv", {"Tremblay"});
    // /XA and /X alone both finish on their own: nobody could answer anyway.
    ASSERT_EQ(Run({"/DNgroup", "/Igroup.csv", "/RB", "/Fgroup", "/XA"}), 0) << Log();
    EXPECT_EQ(Log(), "");
    ASSERT_EQ(Run({"/DOgroup", "/RE", "/Fagain", "/X"}), 0) << Log();
    EXPECT_EQ(Log(), "");
    EXPECT_NE(PdfText(Output + "/again_1.PDF").find("Tremblay"), std::string::npos);
    // A start for a person at the screen cannot show its window: one line, status 1.
    EXPECT_EQ(Run({"/DOgroup"}), 1);
    const std::string said = Log();
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_EQ(Log().rfind("zia: ", 0), 0u) << Log();
    EXPECT_NE(Log().find("display"), std::string::npos) << Log();
}

TEST_F(CommandLineRun, OnAFreshInstallRelativeNamesAreFoundWhereTheRunStarted)
{
    if (!HaveCommand("pdftotext")) ZIA_MISSING_TOOL("pdftotext is not installed");
    // No folders set, a home of the test's own.
    fs::remove(Settings + "/NORVAZIA.INI");
    const std::string home = Box / "home";
    fs::create_directories(home + "/Documents");
    Env["HOME"] = home;
    Env["XDG_CONFIG_HOME"] = home + "/.config";
    StartIn = Box / "work";
    fs::create_directories(StartIn + "/sub");
    WriteGroup("class.csv", {"Tremblay", "Gagnon"});
    fs::rename(Import + "/class.csv", StartIn + "/class.csv");
    ASSERT_EQ(Run({"/DNclass", "/Iclass.csv", "/RE", "/Fout", "/Tsub/copy", "/XA"}), 0) << Log();
    EXPECT_EQ(Log(), "");
    EXPECT_TRUE(fs::exists(StartIn + "/class.DAT"));
    EXPECT_EQ(Pdfs(StartIn), (std::vector<std::string>{"out_1.PDF", "out_2.PDF"}));
    EXPECT_NE(PdfText(StartIn + "/out_2.PDF").find("Gagnon"), std::string::npos);
    EXPECT_TRUE(fs::exists(StartIn + "/sub/copy.CSV"));
    // Nothing went beside the program.
    EXPECT_FALSE(fs::exists(std::string(ZIA_PROGRAM_DIR) + "/class.DAT"));
    EXPECT_FALSE(fs::exists(std::string(ZIA_PROGRAM_DIR) + "/out_1.PDF"));
    // The respondent file is remembered by its full name: the next run, from
    // anywhere, opens it again.
    StartIn = Box / "work/sub";
    ASSERT_EQ(Run({"/RD", "/Fdata", "/XA"}), 0) << Log();
    EXPECT_EQ(Pdfs(StartIn), (std::vector<std::string>{"data_1.PDF", "data_2.PDF"}));
}

TEST_F(CommandLineRun, NamesKeepTheCaseTheyWereTypedIn)
{
    if (!HaveCommand("pdftotext")) ZIA_MISSING_TOOL("pdftotext is not installed");
    WriteGroup("Group.csv", {"Tremblay"});
    ASSERT_EQ(Run({"/DNMixed", "/IGroup.csv", "/RB", "/Fgroup", "/XA"}), 0) << Log();
    EXPECT_TRUE(fs::exists(Data + "/Mixed.DAT"));
    EXPECT_EQ(Pdfs(Output), (std::vector<std::string>{"group_1.PDF"}));
    // An existing file is found as typed, and failing that in other letters.
    ASSERT_EQ(Run({"/DOmixed", "/RB", "/FGroup", "/XA"}), 0) << Log();
    EXPECT_EQ(Pdfs(Output), (std::vector<std::string>{"Group_1.PDF", "group_1.PDF"}));
    // A message names the file as it was typed.
    EXPECT_EQ(Run({"/DO" + Box.Path() + "Home/Me/Class", "/XA"}), 1);
    EXPECT_NE(Log().find("zia: " + Box.Path() + "Home/Me/Class.DAT does not exist."), std::string::npos)
        << Log();
}

TEST_F(CommandLineRun, WhatWasLeftUndoneIsOneLineOnStandardErrorAndStatusOne)
{
    WriteGroup("group.csv", {"Tremblay"});
    ASSERT_EQ(Run({"/DNgroup", "/Igroup.csv", "/XA"}), 0) << Log();
    struct Case {
        std::vector<std::string> switches;
        std::string line;
    };
    // An empty line after the first respondent; two more after it.
    WriteGroup("gap.csv", {"Tremblay", "Gagnon", "Roy"});
    {
        std::string text = ReadWholeFile(Import + "/gap.csv");
        const auto second = text.find("Gagnon");
        text.insert(text.rfind("\r\n", second) + 2, "\r\n");
        std::ofstream(Import + "/gap.csv", std::ios::binary) << text;
    }
    const std::vector<Case> cases = {
        {{"/DOgroup", "/Inosuch.csv", "/XA"}, "zia: " + Import + "/nosuch.csv does not exist."},
        {{"/DOgroup", "/Igap.csv", "/XA"},
         "zia: " + Import + "/gap.csv: an empty line at line 3 ended the import; 2 lines after it were not read"},
        {{"/DOgroup", "/RX", "/XA"}, "zia: Unknown switch /RX was ignored."},
        {{"/DOgroup", "--foo", "/XA"}, "zia: Unknown switch --foo was ignored."},
        {{"/DOgroup", "stray", "/XA"},
         "zia: stray is neither a switch nor an existing file; it was ignored."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Run(c.switches), 1) << c.switches[1];
        EXPECT_EQ(Log(), c.line + "\n") << c.switches[1];
    }
    // Names the respondent file cannot hold come in with "?": a warning, counted, status 0.
    WriteGroup("names.csv", {"Łukasiewicz", "Smith", "Nguyễn"});
    EXPECT_EQ(Run({"/DNnames", "/Inames.csv", "/RB", "/Fnames", "/XA"}), 0);
    EXPECT_EQ(Log(), "zia: Characters outside Windows-1252 were replaced by \"?\" in the names of 2 respondents; "
                     "the first: Pat Łukasiewicz\n");
    if (HaveCommand("pdftotext"))
        EXPECT_NE(PdfText(Output + "/names_1.PDF").find("?ukasiewicz"), std::string::npos);
}

TEST_F(CommandLineRun, ReportsOfOneCommandLineNeverOverwriteEachOther)
{
    if (!HaveCommand("pdftotext")) ZIA_MISSING_TOOL("pdftotext is not installed");
    WriteGroup("group.csv", kGroup);
    ASSERT_EQ(Run({"/DNgroup", "/Igroup.csv", "/RD", "/RE", "/Fboth", "/XA"}), 0) << Log();
    EXPECT_EQ(Log(), "");
    ASSERT_EQ(Pdfs(Output), (std::vector<std::string>{"both_1.PDF", "both_2.PDF", "both_3.PDF", "both_4.PDF",
                                                      "both_5.PDF", "both_6.PDF"}));
    // The data reports first, then the extended ones, each once.
    EXPECT_NE(PdfText(Output + "/both_1.PDF").find("Tremblay"), std::string::npos);
    EXPECT_EQ(PdfText(Output + "/both_3.PDF").find("Extended"), std::string::npos);
    EXPECT_NE(PdfText(Output + "/both_4.PDF").find("Extended"), std::string::npos);
    EXPECT_NE(PdfText(Output + "/both_6.PDF").find("Roy"), std::string::npos);
}

TEST_F(CommandLineRun, AnUnscorableRespondentGetsTheErrorReportAndIsCounted)
{
    if (!HaveCommand("pdftotext")) ZIA_MISSING_TOOL("pdftotext is not installed");
    // Tremblay answered everything; Blank answered nothing.
    WriteGroup("group.csv", {"Tremblay"});
    {
        std::ofstream out(Import + "/group.csv", std::ios::app);
        out << "Blank,Never,,2000,30,F";
        for (int i = 0; i < 144 + 12; ++i) out << ",";
        out << "\r\n";
    }
    // "Warn on screen" is the default: with nobody there it cannot be asked.
    ASSERT_EQ(Run({"/DNgroup", "/Igroup.csv", "/RE", "/Fext", "/XA"}), 0) << Log();
    EXPECT_EQ(Log(), "zia: 1 respondent had too many unscorable responses: the error report was written "
                     "instead.\n");
    ASSERT_EQ(Pdfs(Output), (std::vector<std::string>{"ext_1.PDF", "ext_2.PDF"}));
    const std::string blank = PdfText(Output + "/ext_2.PDF");
    EXPECT_NE(blank.find("Blank"), std::string::npos) << blank;
    EXPECT_NE(blank.find("ZIA Error Report"), std::string::npos) << blank.substr(0, 600);
    EXPECT_EQ(PdfText(Output + "/ext_1.PDF").find("ZIA Error Report"), std::string::npos);
}

TEST_F(CommandLineRun, AFileSizeLimitIsAFailedWriteNamedAndCleanedUp)
{
    WriteGroup("group.csv", kGroup);
    ASSERT_EQ(Run({"/DNgroup", "/Igroup.csv", "/XA"}), 0) << Log();
    // 8 KiB: less than an Extended report needs.
    EXPECT_EQ(RunWithSizeLimit(8, {"/DOgroup", "/RE", "/Ful", "/XA"}), 1) << Log();
    const std::string log = Log();
    EXPECT_NE(log.find("zia: Error (File too large) writing " + Output + "/ul_1.PDF\n"), std::string::npos)
        << log;
    for (const std::string& line : {std::string("ul_2.PDF"), std::string("ul_3.PDF")})
        EXPECT_EQ(log.find(line), std::string::npos) << "a failed report keeps its number: " << log;
    EXPECT_EQ(log.find("Error : "), std::string::npos) << log;
    // Nothing written, nothing half-written left behind.
    EXPECT_TRUE(fs::is_empty(Output)) << fs::directory_iterator(Output)->path();
}

TEST_F(CommandLineRun, StandardErrorCarriesTheProgramsOwnLinesOnly)
{
    // Nothing at all from a run that went well, Qt's own notes included.
    WriteGroup("group.csv", {"Tremblay"});
    Env.erase("XDG_RUNTIME_DIR");
    Env["XDG_RUNTIME_DIR"] = "";
    ASSERT_EQ(Run({"/DNgroup", "/Igroup.csv", "/RB", "/Fgroup", "/XA"}), 0) << Log();
    EXPECT_EQ(Log(), "");
    // A settings file that cannot be written: its error as the program names errors.
    fs::remove(Settings + "/NORVAZIA.INI");
    fs::create_directories(Settings + "/NORVAZIA.INI");
    EXPECT_EQ(Run({"/XA"}), 0) << Log();
    EXPECT_EQ(Log(), "zia: Error 2543: Save Error: " + Settings + "/NORVAZIA.INI\n");
    // Qt's notes come through when asked for.
    fs::remove(Settings + "/NORVAZIA.INI");
    Env["ZIA_DEBUG"] = "1";
    EXPECT_EQ(Run({"/XA"}), 0) << Log();
    EXPECT_NE(Log().find("XDG_RUNTIME_DIR"), std::string::npos) << Log();
}

}  // namespace
