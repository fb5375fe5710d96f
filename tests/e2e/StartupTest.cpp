#include "support/ProgramRun.h"
#include "support/ScratchDir.h"
#include "support/ToolCheck.h"
#include "support/XSession.h"

#include "admin/SecuritySettings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>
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
    ASSERT_TRUE(WaitUntil([&] { return SocketListeningIn(box.Scratch.Folder()); }, 30000))
        << "the first copy never listened on its socket\n"
        << ReadWholeFile(box.Log());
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

// A settings file the program may not replace: one marked read-only, and one
// it cannot read (another user's, mode 0600: when the test runs as root the
// program runs as the user nobody).  The run ends as usual (the save error is
// answered) and the file is as it was.
TEST(Startup, SettingsFileThatMayNotBeReplacedIsLeftAsItIs)
{
    const std::string text = "; the user's own\n[Screen]\nWidth=777\n[Reports]\nLanguage=2\n";
    const bool root = ::geteuid() == 0;
    for (const bool readable : {true, false}) {
        SCOPED_TRACE(readable ? "read-only" : "unreadable");
        Sandbox box;
        fs::create_directories(box.SettingsFolder());
        {
            std::ofstream(box.SettingsFile(), std::ios::binary) << text;
        }
        int user = -1;
        if (readable) {
            fs::permissions(box.SettingsFile(),
                            fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
        } else if (root) {
            // Root's file, mode 0600; the program runs as nobody, in folders it may write.
            fs::permissions(box.SettingsFile(), fs::perms::owner_read | fs::perms::owner_write);
            for (const std::string& folder :
                 {box.Scratch.Folder(), box.SettingsFolder(), box.Scratch / "tmp"})
                fs::permissions(folder, fs::perms::all);
            box.Env["HOME"] = box.Scratch / "tmp";
            user = 65534;
        } else {
            // Our own file without read permission: writable, but not readable.
            fs::permissions(box.SettingsFile(), fs::perms::owner_write);
        }
        TProgramRun run;
        ASSERT_TRUE(run.Start({kProgram, "/L1", "/XA"}, box.Env, box.Log(), user));
        int code = -1;
        ASSERT_TRUE(run.Wait(30000, code)) << "the save error box was left waiting\n"
                                           << ReadWholeFile(box.Log());
        EXPECT_EQ(code, 0) << ReadWholeFile(box.Log());
        fs::permissions(box.SettingsFile(), fs::perms::owner_read | fs::perms::owner_write);
        EXPECT_EQ(ReadWholeFile(box.SettingsFile()), text);
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(box.SettingsFolder()))
            names.push_back(entry.path().filename());
        EXPECT_EQ(names, std::vector<std::string>{"NORVAZIA.INI"}) << "a temporary file was left";
    }
}

TEST(StartupOnX, PasswordPromptThreeWrongEntriesEndTheProgramWithNothingWritten)
{
    TXSession x;
    if (!x.Up() || !HaveCommand("xdotool")) ZIA_MISSING_TOOL("no X server or xdotool");
    Sandbox box("xcb");
    box.Env["DISPLAY"] = x.Display();
    fs::create_directories(box.SettingsFolder());
    TSecuritySettings security;
    security.Password = "OPEN";
    security.CheckAtStart = true;
    security.Save(box.SettingsFolder() + "/NORVAZIA.SEC");

    TProgramRun run;
    ASSERT_TRUE(run.Start({kProgram, "/XA"}, box.Env, box.Log()));
    const std::string title = "^NorvaSoft ZIA for Windows$";
    const std::string prompt = x.WaitForWindow(title);
    ASSERT_FALSE(prompt.empty()) << Evidence(x, box);
    EXPECT_TRUE(OnScreen(x, prompt));
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(x.Activate(prompt)) << "try " << i << "\n" << Evidence(x, box);
        x.Type("wrong");
        x.Key("Return");
        // "Invalid password" comes in a box with the prompt's title, over it.
        std::string box2;
        ASSERT_TRUE(WaitUntil(
            [&] {
                for (const auto& id : x.Windows(title))
                    if (id != prompt) box2 = id;
                return !box2.empty();
            },
            15000))
            << "no \"Invalid password\" box after try " << i << "\n"
            << Evidence(x, box);
        x.Activate(box2);
        x.Key("Return");
        ASSERT_TRUE(WaitUntil(
            [&] {
                for (const auto& id : x.Windows(title))
                    if (id == box2) return false;
                return true;
            },
            15000))
            << "the box stayed after try " << i << "\n"
            << Evidence(x, box);
    }
    int code = -1;
    ASSERT_TRUE(run.Wait(15000, code)) << Evidence(x, box);
    EXPECT_EQ(code, 0);
    EXPECT_FALSE(fs::exists(box.SettingsFile()));
}

TEST(StartupOnX, StartsInAWindowAndXAAnswersTheAboutBox)
{
    TXSession x;
    if (!x.Up()) ZIA_MISSING_TOOL("no X server");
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
    if (!x.Up() || !HaveCommand("xdotool")) ZIA_MISSING_TOOL("no X server or xdotool");
    Sandbox box("xcb");
    box.Env["DISPLAY"] = x.Display();
    box.Env["QT_FONT_DPI"] = "192";
    box.Env["QT_ENABLE_HIGHDPI_SCALING"] = "0";
    TProgramRun run;
    ASSERT_TRUE(run.Start({kProgram}, box.Env, box.Log()));
    const std::string about = x.WaitForWindow("^About$");
    ASSERT_FALSE(about.empty()) << Evidence(x, box);
    EXPECT_TRUE(OnScreen(x, about));
    x.Activate(about);
    x.Key("Return");
    const std::string main = x.WaitForWindow("^NorvaSoft ZIA for Windows - Version 2.72$");
    ASSERT_FALSE(main.empty()) << Evidence(x, box);
    // The About box has gone; the main window is there, on the screen.
    EXPECT_TRUE(x.WaitForWindowGone("^About$")) << Evidence(x, box);
    EXPECT_TRUE(OnScreen(x, main));
    x.Activate(main);
    // File > Exit, by the keys: the menu is open once its window is shown.
    const auto before = x.Windows("");
    x.Key("alt+f");
    EXPECT_FALSE(x.WaitForNewWindow(before).empty()) << "the File menu did not open\n" << Evidence(x, box);
    x.Key("x");
    int code = -1;
    ASSERT_TRUE(run.Wait(15000, code)) << Evidence(x, box);
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(fs::exists(box.SettingsFile()));
}
