#include "support/ProgramRun.h"
#include "support/ScratchDir.h"
#include "support/ToolCheck.h"
#include "support/XSession.h"

#include "io/SampleFile.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

const std::string kProgram = std::string(ZIA_PROGRAM_DIR) + "/zia";

// Runs a command line through the shell; its output, and its exit status.
std::string Shell(const std::string& command, int& status)
{
    std::string output;
    FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
    if (!pipe) {
        status = -1;
        return output;
    }
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
    status = ::pclose(pipe);
    return output;
}

std::string Quoted(const std::string& text)
{
    std::string quoted = "'";
    for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

std::string Trimmed(std::string text)
{
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    return text;
}

}  // namespace

TEST(Desktop, EntryValidates)
{
    if (!HaveCommand("desktop-file-validate"))
        ZIA_MISSING_TOOL("desktop-file-validate (desktop-file-utils) is missing");
    int status = 0;
    const std::string output = Shell("desktop-file-validate " + Quoted(ZIA_DESKTOP_FILE), status);
    EXPECT_EQ(status, 0) << output;
    // Hints are advice (two main categories are what we mean); nothing worse.
    EXPECT_EQ(output.find("error:"), std::string::npos) << output;
    EXPECT_EQ(output.find("warning:"), std::string::npos) << output;
    // What the desktop needs from the entry, beyond what the validator checks.
    std::ifstream in(ZIA_DESKTOP_FILE);
    std::string line, exec;
    bool mime = false;
    while (std::getline(in, line)) {
        if (line.rfind("Exec=", 0) == 0) exec = line.substr(5);
        if (line.rfind("MimeType=", 0) == 0)
            mime = line.find("application/x-zia-respondents;") != std::string::npos;
    }
    ASSERT_FALSE(exec.empty());
    EXPECT_EQ(exec.front(), '/') << "Exec names the installed program by its full path: " << exec;
    EXPECT_EQ(exec.substr(exec.size() - 3), " %f");
    EXPECT_TRUE(mime);
}

// With our file types known to the desktop, a respondent file and its index
// are ours by their content; another program's .dat file is not.
TEST(Desktop, FileTypesByContentNotByName)
{
    for (const char* tool : {"update-mime-database", "xdg-mime", "gio"})
        if (!HaveCommand(tool)) ZIA_MISSING_TOOL(std::string(tool) + " is missing");
    TScratchDir dir("zia-mime");
    const std::string data = dir / "share";
    fs::create_directories(data + "/mime/packages");
    fs::copy_file(ZIA_MIME_PACKAGE, data + "/mime/packages/com.norvasoft.zia.xml");
    int status = 0;
    std::string output = Shell("update-mime-database " + Quoted(data + "/mime"), status);
    ASSERT_EQ(status, 0) << output;

    fs::create_directories(dir / "files");
    const std::string sample = MakeSampleFile(dir / "files");
    {
        std::ofstream(dir / "files/OTHER.DAT") << "GAMEDATA level=3 score=1200\n";
    }
    {
        std::ofstream binary(dir / "files/plain.dat", std::ios::binary);
        for (int i = 0; i < 512; ++i) binary.put(static_cast<char>(i * 37));
    }
    // xdg-mime asks the desktop's own tool; GNOME's reads the data folders we give.
    const std::string env =
        "XDG_DATA_HOME=" + Quoted(data) + " XDG_DATA_DIRS=/usr/share XDG_CURRENT_DESKTOP=GNOME ";
    const auto type = [&](const std::string& file) {
        int rc = 0;
        return Trimmed(Shell(env + "xdg-mime query filetype " + Quoted(file), rc));
    };
    EXPECT_EQ(type(sample), "application/x-zia-respondents");
    EXPECT_EQ(type(dir / "files/SAMPLE.IX"), "application/x-zia-respondent-index");
    // The same respondent file under any name is still ours.
    fs::copy_file(sample, dir / "files/group.bin");
    EXPECT_EQ(type(dir / "files/group.bin"), "application/x-zia-respondents");
    for (const char* other : {"files/OTHER.DAT", "files/plain.dat"}) {
        const std::string t = type(dir / other);
        EXPECT_FALSE(t.empty()) << other;
        EXPECT_EQ(t.find("zia"), std::string::npos) << other << " taken for " << t;
    }
}

// A file named on the command line, as the desktop hands it over, opens:
// here the sample, reported in every report type to PDF files.
TEST(Desktop, NamedSampleFileOpensAndGivesEveryReportAsPDF)
{
    if (!HaveCommand("pdftotext")) ZIA_MISSING_TOOL("pdftotext (poppler-utils) is missing");
    TScratchDir dir("zia-named");
    fs::create_directories(dir / "tmp");
    fs::create_directories(dir / "data");
    const std::string sample = MakeSampleFile(dir / "data");
    const std::map<std::string, std::string> env = {{"ProgramData", dir.Folder()},
                                                    {"TMPDIR", dir / "tmp"},
                                                    {"XDG_RUNTIME_DIR", dir / "tmp"},
                                                    {"QT_QPA_PLATFORM", "offscreen"}};
    // The program upper-cases the switches' values, file names included (the
    // folders are found whatever their case).
    struct TCase {
        const char* Switch;
        const char* Name;
        int Report;            // the numbered PDF file to read
        const char* Expected;  // a respondent's name in it
    };
    for (const TCase& c : {TCase{"/RD", "DATA", 1, "Tremblay"}, TCase{"/RB", "BASIC", 8, "Kowalski"},
                           TCase{"/RE", "EXTENDED", 7, "Ramírez"}}) {
        const std::string out = dir / c.Name;
        TProgramRun run;
        ASSERT_TRUE(run.Start({kProgram, sample, c.Switch, "/F" + out, "/XA"}, env, dir / "log.txt"));
        int exitCode = -1;
        ASSERT_TRUE(run.Wait(180000, exitCode)) << c.Switch << ": the program did not end\n"
                                                << ReadWholeFile(dir / "log.txt");
        EXPECT_EQ(exitCode, 0) << ReadWholeFile(dir / "log.txt");
        int pdfs = 0;
        for (const auto& entry : fs::directory_iterator(dir.Folder()))
            if (entry.path().filename().string().rfind(std::string(c.Name) + "_", 0) == 0) ++pdfs;
        // Twelve respondents: one report each, the untested one's included.
        EXPECT_EQ(pdfs, 12) << c.Switch;
        int status = 0;
        const std::string pdf = out + "_" + std::to_string(c.Report) + ".PDF";
        const std::string text = Shell("pdftotext " + Quoted(pdf) + " -", status);
        EXPECT_EQ(status, 0) << c.Switch << text;
        EXPECT_NE(text.find(c.Expected), std::string::npos) << c.Switch << ":\n" << text.substr(0, 2000);
    }
}

namespace {

// Whether the process has the file open.
bool HasOpen(pid_t pid, const std::string& file)
{
    std::error_code ec;
    const fs::path wanted = fs::canonical(file, ec);
    for (const auto& fd : fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd", ec))
        if (fs::read_symlink(fd.path(), ec) == wanted) return true;
    return false;
}

}  // namespace

// The desktop starts a second copy for a file the user opens while the
// program runs: the file opens in the first copy, and the second ends.
TEST(Desktop, SecondCopysFileOpensInTheFirst)
{
    TXSession x;
    if (!x.Up() || !HaveCommand("xdotool")) ZIA_MISSING_TOOL("no X server or xdotool");
    TScratchDir dir("zia-handover");
    fs::create_directories(dir / "tmp");
    fs::create_directories(dir / "data");
    const std::string sample = MakeSampleFile(dir / "data");
    std::map<std::string, std::string> env = {{"ProgramData", dir.Folder()},
                                              {"TMPDIR", dir / "tmp"},
                                              {"XDG_RUNTIME_DIR", dir / "tmp"},
                                              {"QT_QPA_PLATFORM", "xcb"},
                                              {"DISPLAY", x.Display()}};
    TProgramRun first;
    ASSERT_TRUE(first.Start({kProgram}, env, dir / "first.txt"));
    const std::string about = x.WaitForWindow("^About$");
    ASSERT_FALSE(about.empty()) << ReadWholeFile(dir / "first.txt");
    ASSERT_TRUE(WaitUntil([&] { return SocketListeningIn(dir / "tmp"); }, 15000));

    // Handed over while the About box is up: held until it closes.
    TProgramRun second;
    ASSERT_TRUE(second.Start({kProgram, sample}, env, dir / "second.txt"));
    int code = -1;
    ASSERT_TRUE(second.Wait(15000, code)) << ReadWholeFile(dir / "second.txt");
    EXPECT_EQ(code, 0);
    EXPECT_FALSE(WaitUntil([&] { return HasOpen(first.Pid, sample); }, 1000)) << "opened under the About box";

    x.Activate(about);
    x.Key("Return");
    EXPECT_TRUE(WaitUntil([&] { return HasOpen(first.Pid, sample); }, 15000))
        << "the first copy did not open it";
    const std::string main = x.WaitForWindow("^NorvaSoft ZIA for Windows - Version 2.72$");
    ASSERT_FALSE(main.empty());
    x.Activate(main);
    const auto before = x.Windows("");
    x.Key("alt+f");
    ASSERT_FALSE(x.WaitForNewWindow(before).empty()) << "the File menu did not open";
    x.Key("x");
    ASSERT_TRUE(first.Wait(15000, code));
    // The open respondent file is remembered at exit.
    EXPECT_NE(ReadWholeFile(dir / "NorvaSoft for Windows/NORVAZIA.INI").find(sample), std::string::npos);
}
