// The lock-down on a real display (Xvfb with openbox, a key binding of our
// own added to openbox's): while a test runs, the desktop's keys do nothing
// and activation comes back to the test window; the password typed at the
// topmost prompt arrives; the screen saver is held off through a fake
// service on a session bus of the test's own.  Screenshots of the three
// pages at 1024 x 768 and 800 x 600 stay in the scratch folder with
// ZIA_KEEP_TEST_FILES set.  Offscreen, on a bus of its own, the fallback to
// GNOME's session manager, and a test without any bus.
#include "support/ProgramRun.h"
#include "support/ScratchDir.h"
#include "support/ToolCheck.h"
#include "support/XSession.h"

#include <QColor>
#include <QImage>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iostream>
#include <sstream>
#include <thread>

namespace {

const std::string kShipped = std::string(ZIA_PROGRAM_DIR) + "/ZIAADMIN.USA";
const std::string kCaption = "^Zelvenor Interest Assessment$";

// openbox's own configuration with one binding of ours: Super+F12 touches a file.
void WriteOpenboxConfig(const std::string& configHome, const std::string& marker)
{
    std::filesystem::create_directories(configHome + "/openbox");
    std::string rc = ReadWholeFile("/etc/xdg/openbox/rc.xml");
    const std::string binding =
        "<keyboard>\n<keybind key=\"W-F12\"><action name=\"Execute\"><command>touch " + marker +
        "</command></action></keybind>\n";
    const auto at = rc.find("<keyboard>");
    if (at != std::string::npos) rc.replace(at, std::string("<keyboard>").size(), binding);
    std::ofstream(configHome + "/openbox/rc.xml") << rc;
}

// xdotool's output for the arguments, on the session's display.
std::string XdoTool(const TXSession& x, const std::string& arguments)
{
    FILE* pipe = ::popen(
        ("DISPLAY=" + x.Display() + " timeout 10 xdotool " + arguments + " 2>/dev/null").c_str(), "r");
    if (!pipe) return {};
    char buffer[64] = {};
    std::string out;
    while (std::fgets(buffer, sizeof buffer, pipe)) out += buffer;
    ::pclose(pipe);
    while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
    return out;
}

std::string ActiveWindow(const TXSession& x) { return XdoTool(x, "getactivewindow"); }

// The last value the driver reported for a key ("keys", "responses").
std::string Reported(const std::string& log, const std::string& key)
{
    std::istringstream lines(ReadWholeFile(log));
    std::string line, value;
    while (std::getline(lines, line))
        if (line.rfind(key + " ", 0) == 0) value = line.substr(key.size() + 1);
    return value;
}

bool Exists(const std::string& path) { return std::filesystem::exists(path); }

void Keep(const TScratchDir& scratch)
{
    if (std::getenv("ZIA_KEEP_TEST_FILES")) std::cout << "screenshots in " << scratch.Path() << "\n";
}

}  // namespace

TEST(AdminOnX, LockDownWhileTheTestRuns)
{
    if (!HaveCommand("xdotool") || !HaveCommand("xmessage") || !HaveCommand("dbus-run-session"))
        ZIA_MISSING_TOOL("xdotool, xmessage or dbus-run-session missing");
    TScratchDir scratch("zia-admin-x");
    const std::string marker = scratch / "binding-pressed";
    WriteOpenboxConfig(scratch / "config", marker);
    // openbox, started by the session, reads its configuration from here.
    const char* previousConfig = std::getenv("XDG_CONFIG_HOME");
    const std::string keepConfig = previousConfig ? previousConfig : "";
    ::setenv("XDG_CONFIG_HOME", (scratch / "config").c_str(), 1);
    TXSession x;
    if (previousConfig) ::setenv("XDG_CONFIG_HOME", keepConfig.c_str(), 1);
    else ::unsetenv("XDG_CONFIG_HOME");
    if (!x.Up()) ZIA_MISSING_TOOL("no X server");
    auto env = x.Environment();
    env["XDG_RUNTIME_DIR"] = scratch.Folder();

    // Our binding works before the test.  openbox takes its keys a moment
    // after it has announced itself (longer on a busy machine): pressed
    // again until it answers.
    ASSERT_TRUE(WaitUntil(
        [&] { return x.Key("super+F12") && WaitUntil([&] { return Exists(marker); }, 3000); }, 15000, 1))
        << "openbox did not take our binding";
    std::filesystem::remove(marker);

    TProgramRun other;
    other.Start({"/usr/bin/xmessage", "-title", "OtherProgram", "-geometry", "+10+10", "another program"},
                env);
    const std::string otherWindow = x.WaitForWindow("^OtherProgram$");
    ASSERT_FALSE(otherWindow.empty());

    const std::string log = scratch / "driver.log", saverLog = scratch / "saver.log";
    TProgramRun driver;
    driver.Start({"/usr/bin/dbus-run-session", "--", "/bin/sh", "-c",
                  "\"$0\" \"$1\" & exec \"$2\" \"$3\" --password secret --keys --wait-saver",
                  FAKE_SCREEN_SAVER, saverLog, ADMIN_DRIVER, kShipped},
                 env, log);
    const std::string test = x.WaitForWindow(kCaption);
    ASSERT_FALSE(test.empty()) << ReadWholeFile(log);
    ASSERT_TRUE(WaitUntil([&] { return Reported(log, "keys") == "1"; }, 5000)) << ReadWholeFile(log);
    EXPECT_EQ(Reported(log, "saver"), "org.freedesktop.ScreenSaver");
    EXPECT_NE(ReadWholeFile(saverLog).find("Inhibit zia "), std::string::npos) << ReadWholeFile(saverLog);
    ASSERT_TRUE(WaitUntil([&] { return ActiveWindow(x) == test; }, 3000));

    // The respondent's keys reach the test: the help page's OK, then A and Next.
    x.Key("Return");
    x.Key("a");
    x.Key("alt+n");
    // The desktop's keys do not reach the desktop.
    x.Key("super+F12");
    x.Key("alt+Tab");
    EXPECT_FALSE(WaitUntil([&] { return Exists(marker) || ActiveWindow(x) != test; }, 700))
        << "a desktop key got through";

    // Another program activated: the test window is back within half a second.
    x.Activate(otherWindow);
    EXPECT_TRUE(WaitUntil([&] { return ActiveWindow(x) == test; }, 500, 10))
        << "active: " << ActiveWindow(x) << " test: " << test;
    ASSERT_TRUE(WaitUntil([&] { return ActiveWindow(x) == test; }, 3000));
    // Minimised by the window manager's button: it comes back.
    XdoTool(x, "windowminimize " + test);
    EXPECT_TRUE(WaitUntil(
        [&] {
            return ActiveWindow(x) == test &&
                   XdoTool(x, "search --onlyvisible --name '" + kCaption + "'") == test;
        },
        3000))
        << "the minimised test stayed down";

    // Alt+F4 asks for the password at a topmost prompt; what is typed there arrives.
    x.Key("alt+F4");
    const std::string prompt = x.WaitForWindow("^NorvaSoft ZIA for Windows$", 5000);
    ASSERT_FALSE(prompt.empty()) << ReadWholeFile(log);
    ASSERT_TRUE(WaitUntil([&] { return ActiveWindow(x) == prompt; }, 3000));
    x.Type("secret");
    x.Key("Return");
    int code = -1;
    ASSERT_TRUE(driver.Wait(10000, code)) << ReadWholeFile(log);
    EXPECT_EQ(code, 0);
    const std::string responses = Reported(log, "responses");
    ASSERT_EQ(responses.size(), 144u);
    EXPECT_EQ(responses[0], 'A');
    EXPECT_NE(ReadWholeFile(saverLog).find("UnInhibit 41"), std::string::npos) << ReadWholeFile(saverLog);

    // Afterwards the desktop has its keys again.
    ASSERT_TRUE(x.Key("super+F12"));
    EXPECT_TRUE(WaitUntil([&] { return Exists(marker); }, 3000));
    x.Activate(otherWindow);
    ASSERT_TRUE(WaitUntil([&] { return ActiveWindow(x) == otherWindow; }, 3000));
    TProgramRun second;
    second.Start(
        {"/usr/bin/xmessage", "-title", "SecondProgram", "-geometry", "+300+300", "a second program"}, env);
    const std::string secondWindow = x.WaitForWindow("^SecondProgram$");
    ASSERT_TRUE(WaitUntil([&] { return ActiveWindow(x) == secondWindow; }, 3000));
    x.Key("alt+Tab");
    EXPECT_TRUE(WaitUntil([&] { return ActiveWindow(x) != secondWindow; }, 3000)) << "Alt+Tab switches again";
    other.Stop();
    second.Stop();
}

// The three pages at two screen sizes, in the usual font and in the largest
// size offered for the screen (in the French edition too), for a person to
// look at; the window covers 9/10 of the screen, centred, over the navy
// background, and nothing on a page shows cut.
TEST(AdminOnX, PagesAtTwoScreenSizes)
{
    if (!HaveCommand("xdotool") || !HaveCommand("import")) ZIA_MISSING_TOOL("xdotool or import missing");
    TScratchDir scratch("zia-admin-x");
    Keep(scratch);
    for (const auto& [width, height] : {std::pair{1024, 768}, std::pair{800, 600}}) {
        TXSession x(width, height);
        if (!x.Up()) ZIA_MISSING_TOOL("no X server");
        auto env = x.Environment();
        env["XDG_RUNTIME_DIR"] = scratch.Folder();
        env["DBUS_SESSION_BUS_ADDRESS"] = "unix:path=" + scratch / "no-bus";
        const std::pair<const char*, std::string> runs[] = {
            {"20", kShipped},
            {"largest", kShipped},
            {"largest", std::string(ZIA_PROGRAM_DIR) + "/ZIAADMIN.FRE"}};
        for (const std::string page : {"help", "item", "closing"})
            for (const auto& [font, file] : runs) {
                const std::string name =
                    page + "-" + std::to_string(width) + "-" + font + "-" + file.substr(file.size() - 3);
                const std::string log = scratch / (name + ".log");
                TProgramRun driver;
                driver.Start(
                    {ADMIN_DRIVER, file, "--page", page, "--answers", std::string(144, 'A'), "--font", font},
                    env, log);
                const bool french = file.ends_with("FRE");
                const std::string window = x.WaitForWindow(french ? "intérêts Zelvenor$" : kCaption);
                ASSERT_FALSE(window.empty()) << ReadWholeFile(log);
                ASSERT_TRUE(WaitUntil([&] { return Reported(log, "active") == "AdminForm"; }, 5000))
                    << ReadWholeFile(log);
                TXSession::TGeometry g;
                ASSERT_TRUE(x.Geometry(window, g));
                EXPECT_NEAR(g.Width, width * 9 / 10, 2) << name;
                EXPECT_NEAR(g.Height, height * 9 / 10, 2) << name;
                EXPECT_NEAR(g.X + g.Width / 2, width / 2, 12) << name;
                const std::string shot = scratch / (name + ".png");
                ASSERT_TRUE(x.Screenshot(shot));
                const QImage image(QString::fromStdString(shot));
                ASSERT_FALSE(image.isNull());
                EXPECT_EQ(image.pixelColor(width - 2, height - 2), QColor(0, 0, 128))
                    << name << ": no navy background";
                EXPECT_EQ(Reported(log, "cut"), "-") << name << ", font " << Reported(log, "font");
                driver.Stop();
            }
    }
}

// Another program holding the keyboard when the test starts (an open menu,
// a screen locker): the administrator is warned once, and the test window
// takes the keyboard as soon as the other program lets it go, seconds later.
TEST(AdminOnX, KeyboardTakenWhenAnotherProgramLetsItGo)
{
    if (!HaveCommand("xdotool")) ZIA_MISSING_TOOL("xdotool missing");
    TScratchDir scratch("zia-admin-grab");
    TXSession x;
    if (!x.Up()) ZIA_MISSING_TOOL("no X server");
    auto env = x.Environment();
    env["XDG_RUNTIME_DIR"] = scratch.Folder();
    env["DBUS_SESSION_BUS_ADDRESS"] = "unix:path=" + scratch / "no-bus";
    const std::string grabLog = scratch / "grabber.log", log = scratch / "driver.log";
    TProgramRun grabber;
    ASSERT_TRUE(grabber.Start({KEY_GRABBER, "3000"}, env, grabLog));
    ASSERT_TRUE(WaitUntil([&] { return ReadWholeFile(grabLog).find("held") != std::string::npos; }, 10000))
        << "the other program never held the keyboard";
    TProgramRun driver;
    ASSERT_TRUE(driver.Start({ADMIN_DRIVER, kShipped, "--keys"}, env, log));
    ASSERT_FALSE(x.WaitForWindow(kCaption).empty()) << ReadWholeFile(log);
    // Held elsewhere for the first second and more: no keys yet.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    EXPECT_NE(Reported(log, "keys"), "1") << ReadWholeFile(log);
    int code = -1;
    ASSERT_TRUE(grabber.Wait(10000, code)) << "the other program did not end";
    // Let go: the test window holds the keyboard within a moment.
    EXPECT_TRUE(WaitUntil([&] { return Reported(log, "keys") == "1"; }, 3000))
        << "the keyboard was not asked for again\n"
        << ReadWholeFile(log);
    driver.Stop();
}

// The screen saver held off through GNOME's session manager where that is
// the service there is, and a test that runs as well with no bus at all.
TEST(AdminScreenSaver, SessionManagerOrNoBus)
{
    if (!HaveCommand("dbus-run-session")) ZIA_MISSING_TOOL("dbus-run-session missing");
    TScratchDir scratch("zia-admin-bus");
    const std::map<std::string, std::string> env{{"QT_QPA_PLATFORM", "offscreen"},
                                                 {"XDG_RUNTIME_DIR", scratch.Folder()}};
    const std::string log = scratch / "gnome.log", saverLog = scratch / "manager.log";
    TProgramRun gnome;
    gnome.Start({"/usr/bin/dbus-run-session", "--", "/bin/sh", "-c",
                 "\"$0\" \"$1\" gnome & exec \"$2\" \"$3\" --wait-saver --close-after 300", FAKE_SCREEN_SAVER,
                 saverLog, ADMIN_DRIVER, kShipped},
                env, log);
    int code = -1;
    ASSERT_TRUE(gnome.Wait(15000, code)) << ReadWholeFile(log);
    EXPECT_EQ(code, 0) << ReadWholeFile(log);
    EXPECT_EQ(Reported(log, "saver"), "org.gnome.SessionManager");
    const std::string calls = ReadWholeFile(saverLog);
    EXPECT_NE(calls.find("Inhibit zia window A test is being taken flags 8 -> 71"), std::string::npos)
        << calls;
    EXPECT_NE(calls.find("Uninhibit 71"), std::string::npos) << calls;

    auto noBus = env;
    noBus["DBUS_SESSION_BUS_ADDRESS"] = "unix:path=" + scratch / "no-bus";
    const std::string alone = scratch / "alone.log";
    TProgramRun driver;
    driver.Start({ADMIN_DRIVER, kShipped, "--close-after", "300"}, noBus, alone);
    ASSERT_TRUE(driver.Wait(15000, code)) << ReadWholeFile(alone);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(Reported(alone, "saver"), "");
    EXPECT_EQ(Reported(alone, "responses").size(), 144u);
}
