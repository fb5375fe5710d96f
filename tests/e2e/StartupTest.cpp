#include "common/ProgramRun.h"
#include "common/ScratchDir.h"
#include "common/XSession.h"

#include "admin/SecuritySettings.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

const std::string kProgram = std::string(ZIA_PROGRAM_DIR) + "/zia";

// Every run gets its own settings folder and its own socket folder, so runs
// of parallel tests never meet each other.
struct Sandbox {
    TScratchDir Scratch{"zia-e2e"};
    std::map<std::string, std::string> Env;
    Sandbox(const std::string& platform = "offscreen")
    {
        fs::create_directories(Scratch / "tmp");
        Env = {{"ProgramData", Scratch.Folder()},
               {"TMPDIR", Scratch / "tmp"},
               {"QT_QPA_PLATFORM", platform},
               {"XDG_RUNTIME_DIR", Scratch / "tmp"}};
    }
    std::string SettingsFolder() const { return Scratch / "NorvaSoft for Windows"; }
    std::string SettingsFile() const { return SettingsFolder() + "/NORVAZIA.INI"; }
    std::string Log() const { return Scratch / "log.txt"; }
};

void Sleep(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// What the screen showed, for a run that went wrong (kept with ZIA_KEEP_TEST_FILES).
std::string Evidence(const TXSession& x, const Sandbox& box)
{
    const std::string shot = box.Scratch / "screen.png";
    return x.Screenshot(shot) ? "screen: " + shot + "\n" + ReadWholeFile(box.Log())
                              : ReadWholeFile(box.Log());
}

// A window lies wholly on the screen.
::testing::AssertionResult OnScreen(const TXSession& x, const std::string& window)
{
    TXSession::TGeometry g;
    if (!x.Geometry(window, g)) return ::testing::AssertionFailure() << "no geometry for window " << window;
    if (g.X < 0 || g.Y < 0 || g.X + g.Width > x.Width() || g.Y + g.Height > x.Height())
        return ::testing::AssertionFailure()
               << "window at " << g.X << "," << g.Y << " size " << g.Width << "x" << g.Height
               << " leaves the " << x.Width() << "x" << x.Height() << " screen";
    return ::testing::AssertionSuccess();
}

}  // namespace

TEST(Startup, FirstStartWithXAWritesACompleteSettingsFile)
{
    Sandbox box;
    TProgramRun run;
    ASSERT_TRUE(run.Start({kProgram, "/XA"}, box.Env, box.Log()));
    int code = -1;
    ASSERT_TRUE(run.Wait(30000, code)) << ReadWholeFile(box.Log());
    EXPECT_EQ(code, 0);
    const std::string ini = ReadWholeFile(box.SettingsFile());
    const char* inOrder[] = {
        "[Screen]\nWidth=640\nHeight=480\n",
        "[Directories]\n",
        "[Screen Font]\n",
        "[Admin Font]\n",
        "Resolution=",
        "[Images]\nShow=1\n",
        "[Output Font]\nName=Times New Roman\nSize=11\n",
        "[Data Files]\n",
        "[Output Files]\n",
        "[Backup]\nEnabled=1\nDays=10\n",
        "[Administration]\nLanguage=0\n",
        "[Reports]\nLast Type=2\n",
        "Maximum Missing Items=7\nLeftMargin=0.75\nRightMargin=0.75\nTopMargin=0.5\nBottomMargin=0.5\n",
        "SendToPrinter=0\n"};
    std::size_t at = 0;
    for (const char* part : inOrder) {
        const auto found = ini.find(part, at);
        ASSERT_NE(found, std::string::npos) << part << "\n--- in ---\n" << ini;
        at = found;
    }

    // A second run reads what the first wrote and keeps it.
    std::string edited = ini;
    edited.replace(edited.find("Width=640"), 9, "Width=700");
    {
        std::ofstream(box.SettingsFile(), std::ios::binary) << edited;
    }
    TProgramRun again;
    ASSERT_TRUE(again.Start({kProgram, "/L2", "/XA"}, box.Env, box.Log()));
    ASSERT_TRUE(again.Wait(30000, code));
    const std::string second = ReadWholeFile(box.SettingsFile());
    EXPECT_NE(second.find("Width=700\n"), std::string::npos) << second;
    EXPECT_NE(second.find("[Reports]\nLast Type=2\nLanguage=2\n"), std::string::npos) << second;
}

TEST(Startup, SecondCopyBringsTheFirstForwardAndTouchesNothing)
{
    Sandbox box;
    TProgramRun first;
    ASSERT_TRUE(first.Start({kProgram}, box.Env, box.Log()));
    Sleep(1500);  // the first copy is up and listening
    ASSERT_TRUE(first.Running()) << ReadWholeFile(box.Log());
    TProgramRun second;
    ASSERT_TRUE(second.Start({kProgram, "/XA"}, box.Env, box.Log()));
    int code = -1;
    ASSERT_TRUE(second.Wait(10000, code));
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(first.Running());
    EXPECT_FALSE(fs::exists(box.SettingsFile()));  // only an exit writes it, and nobody exited
    first.Kill();

    // A copy that crashed leaves its socket behind: the next start is not fooled.
    TProgramRun third;
    ASSERT_TRUE(third.Start({kProgram, "/XA"}, box.Env, box.Log()));
    ASSERT_TRUE(third.Wait(30000, code));
    EXPECT_TRUE(fs::exists(box.SettingsFile()));
}

TEST(Startup, ReadOnlySettingsFolderAtExitDoesNotStopTheRun)
{
    // The common data folder is a plain file, so the settings folder cannot be
    // made or written (this holds for root too, who writes through permissions).
    Sandbox box;
    {
        std::ofstream(box.Scratch / "notafolder") << "x";
    }
    auto env = box.Env;
    env["ProgramData"] = box.Scratch / "notafolder";
    TProgramRun run;
    ASSERT_TRUE(run.Start({kProgram, "/XA"}, env, box.Log()));
    int code = -1;
    ASSERT_TRUE(run.Wait(30000, code)) << "the save error box was left waiting";
    EXPECT_EQ(code, 0);
}

TEST(StartupOnX, PasswordPromptThreeWrongEntriesEndTheProgramWithNothingWritten)
{
    TXSession x;
    if (!x.Up() || !HaveCommand("xdotool")) GTEST_SKIP() << "no X server or xdotool";
    Sandbox box("xcb");
    box.Env["DISPLAY"] = x.Display();
    fs::create_directories(box.SettingsFolder());
    TSecuritySettings security;
    security.Password = "OPEN";
    security.CheckAtStart = true;
    security.Save(box.SettingsFolder() + "/NORVAZIA.SEC");

    TProgramRun run;
    ASSERT_TRUE(run.Start({kProgram, "/XA"}, box.Env, box.Log()));
    const std::string prompt = x.WaitForWindow("^NorvaSoft ZIA for Windows$");
    ASSERT_FALSE(prompt.empty()) << Evidence(x, box);
    EXPECT_TRUE(OnScreen(x, prompt));
    for (int i = 0; i < 3; ++i) {
        Sleep(300);
        x.Activate(prompt);
        x.Type("wrong");
        x.Key("Return");
        Sleep(400);  // "Invalid password"
        x.Key("Return");
    }
    int code = -1;
    ASSERT_TRUE(run.Wait(15000, code)) << Evidence(x, box);
    EXPECT_EQ(code, 0);
    EXPECT_FALSE(fs::exists(box.SettingsFile()));
}

TEST(StartupOnX, StartsInAWindowAndXAAnswersTheAboutBox)
{
    TXSession x;
    if (!x.Up()) GTEST_SKIP() << "no X server";
    Sandbox box("xcb");
    box.Env["DISPLAY"] = x.Display();
    TProgramRun run;
    ASSERT_TRUE(run.Start({kProgram, "/XA"}, box.Env, box.Log()));
    int code = -1;
    ASSERT_TRUE(run.Wait(30000, code)) << Evidence(x, box);
    EXPECT_EQ(code, 0);
    EXPECT_NE(ReadWholeFile(box.SettingsFile()).find("[Screen]\nWidth=640\n"), std::string::npos);
}

// Fonts twice the usual size (the layout itself is not scaled): the About
// box and the main window stay on a 1024 x 768 screen, and the program is
// driven by its keys as a person would.
TEST(StartupOnX, LargeFontWindowsStayOnTheScreen)
{
    TXSession x;
    if (!x.Up() || !HaveCommand("xdotool")) GTEST_SKIP() << "no X server or xdotool";
    Sandbox box("xcb");
    box.Env["DISPLAY"] = x.Display();
    box.Env["QT_FONT_DPI"] = "192";
    box.Env["QT_ENABLE_HIGHDPI_SCALING"] = "0";
    TProgramRun run;
    ASSERT_TRUE(run.Start({kProgram}, box.Env, box.Log()));
    const std::string about = x.WaitForWindow("^About$");
    ASSERT_FALSE(about.empty()) << Evidence(x, box);
    EXPECT_TRUE(OnScreen(x, about));
    Sleep(300);
    x.Activate(about);
    x.Key("Return");
    const std::string main = x.WaitForWindow("^NorvaSoft ZIA for Windows - Version 2.72$");
    ASSERT_FALSE(main.empty()) << Evidence(x, box);
    // The About box has gone; the main window is there, on the screen.
    for (int i = 0; i < 100 && !x.WaitForWindow("^About$", 0).empty(); ++i) Sleep(50);
    EXPECT_TRUE(x.WaitForWindow("^About$", 0).empty()) << Evidence(x, box);
    EXPECT_TRUE(OnScreen(x, main));
    x.Activate(main);
    x.Key("alt+f");
    Sleep(300);
    x.Key("x");
    int code = -1;
    ASSERT_TRUE(run.Wait(15000, code)) << Evidence(x, box);
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(fs::exists(box.SettingsFile()));
}
