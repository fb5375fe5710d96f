#include "ProgramRun.h"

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
        Env = {{"ProgramData", Scratch.Folder()}, {"TMPDIR", Scratch / "tmp"}, {"QT_QPA_PLATFORM", platform},
               {"XDG_RUNTIME_DIR", Scratch / "tmp"}};
    }
    std::string SettingsFolder() const { return Scratch / "NorvaSoft for Windows"; }
    std::string SettingsFile() const { return SettingsFolder() + "/NORVAZIA.INI"; }
    std::string Log() const { return Scratch / "log.txt"; }
};

void Sleep(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// An X server (and a window manager, so windows take the focus as on a desktop).
struct XServer {
    TProgramRun Server, Manager;
    std::string Display;
    bool Up = false;
    XServer()
    {
        if (!HaveCommand("Xvfb")) return;
        for (int n = 90 + ::getpid() % 300; n < 1000 && !Up; n += 7) {
            const std::string socket = "/tmp/.X11-unix/X" + std::to_string(n);
            if (fs::exists(socket)) continue;
            Display = ":" + std::to_string(n);
            Server.Start({"/usr/bin/Xvfb", Display, "-screen", "0", "1024x768x24", "-nolisten", "tcp"}, {});
            for (int i = 0; i < 100 && !fs::exists(socket); ++i) Sleep(30);
            Up = fs::exists(socket) && Server.Running();
        }
        if (Up && HaveCommand("openbox")) {
            Manager.Start({"/usr/bin/openbox"}, {{"DISPLAY", Display}});
            Sleep(300);
        }
    }
    int Run(const std::string& command) const
    {
        return std::system(("DISPLAY=" + Display + " " + command + " >/dev/null 2>&1").c_str());
    }
};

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
    const char* inOrder[] = {"[Screen]\nWidth=640\nHeight=480\n", "[Directories]\n", "[Screen Font]\n",
                             "[Admin Font]\n", "Resolution=", "[Images]\nShow=1\n", "[Output Font]\nName=Times New Roman\nSize=11\n",
                             "[Data Files]\n", "[Output Files]\n", "[Backup]\nEnabled=1\nDays=10\n",
                             "[Administration]\nLanguage=0\n", "[Reports]\nLast Type=2\n",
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
    { std::ofstream(box.SettingsFile(), std::ios::binary) << edited; }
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
    { std::ofstream(box.Scratch / "notafolder") << "x"; }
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
    XServer x;
    if (!x.Up || !HaveCommand("xdotool")) GTEST_SKIP() << "no X server or xdotool";
    Sandbox box("xcb");
    box.Env["DISPLAY"] = x.Display;
    fs::create_directories(box.SettingsFolder());
    TSecuritySettings security;
    security.Password = "OPEN";
    security.CheckAtStart = true;
    security.Save(box.SettingsFolder() + "/NORVAZIA.SEC");

    TProgramRun run;
    ASSERT_TRUE(run.Start({kProgram, "/XA"}, box.Env, box.Log()));
    ASSERT_EQ(x.Run("xdotool search --sync --onlyvisible --name '^NorvaSoft ZIA for Windows$'"), 0);
    for (int i = 0; i < 3; ++i) {
        Sleep(300);
        x.Run("xdotool search --onlyvisible --name '^NorvaSoft ZIA for Windows$' windowactivate --sync");
        x.Run("xdotool type --delay 20 wrong");
        x.Run("xdotool key Return");
        Sleep(400);  // "Invalid password"
        x.Run("xdotool key Return");
    }
    int code = -1;
    ASSERT_TRUE(run.Wait(15000, code)) << ReadWholeFile(box.Log());
    EXPECT_EQ(code, 0);
    EXPECT_FALSE(fs::exists(box.SettingsFile()));
}

TEST(StartupOnX, StartsInAWindowAndXAAnswersTheAboutBox)
{
    XServer x;
    if (!x.Up) GTEST_SKIP() << "no X server";
    Sandbox box("xcb");
    box.Env["DISPLAY"] = x.Display;
    TProgramRun run;
    ASSERT_TRUE(run.Start({kProgram, "/XA"}, box.Env, box.Log()));
    int code = -1;
    ASSERT_TRUE(run.Wait(30000, code)) << ReadWholeFile(box.Log());
    EXPECT_EQ(code, 0);
    EXPECT_NE(ReadWholeFile(box.SettingsFile()).find("[Screen]\nWidth=640\n"), std::string::npos);
}
