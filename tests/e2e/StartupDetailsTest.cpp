// The real program started as users start it: with Qt's own options among
// the switches, as a second copy from a shell with another temporary
// folder; the About box of the Help menu as it looks on the screen, and the
// frame the start-up password prompt asks of the window manager.
#include "support/ProgramRun.h"
#include "support/ScratchDir.h"
#include "support/ToolCheck.h"
#include "support/XSession.h"

#include "admin/SecuritySettings.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

#include <cstdio>
#include <filesystem>
#include <set>
#include <sstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

const std::string kProgram = std::string(ZIA_PROGRAM_DIR) + "/zia";

// A settings folder, a temporary folder and a runtime folder of the run's own.
struct TBox {
    TScratchDir Scratch{"zia-e2e-cmd"};
    std::map<std::string, std::string> Env;
    explicit TBox(const std::string& platform = "offscreen")
    {
        fs::create_directories(Scratch / "tmp");
        fs::create_directories(Scratch / "run");
        Env = {{"ProgramData", Scratch.Folder()},
               {"TMPDIR", Scratch / "tmp"},
               {"QT_QPA_PLATFORM", platform},
               {"XDG_RUNTIME_DIR", Scratch / "run"}};
    }
    std::string SettingsFile() const { return Scratch / "NorvaSoft for Windows/NORVAZIA.INI"; }
    std::string Log() const { return Scratch / "log.txt"; }
};

// Bands of rows (taller than two pixels) that hold dark pixels: the lines
// of text a region of the screen shows.
int TextBands(const QImage& image, const QRect& region)
{
    int bands = 0, run = 0;
    for (int y = region.top(); y <= region.bottom() + 1; ++y) {
        bool ink = false;
        if (y <= region.bottom())
            for (int x = region.left(); x <= region.right() && !ink; ++x)
                ink = QColor(image.pixel(x, y)).lightness() < 100;
        if (ink) {
            ++run;
        } else {
            if (run > 2) ++bands;
            run = 0;
        }
    }
    return bands;
}

}  // namespace

TEST(StartupDetails, QtOptionsAmongTheSwitchesTakeNothingAway)
{
    const struct {
        std::vector<std::string> args;
        const char* language;  // the report language the settings file must show
    } cases[] = {
        {{"-style", "fusion", "/XA"}, "0"},
        {{"/L2", "-style", "fusion", "/XA"}, "2"},
        {{"-style=fusion", "/L1", "/XA"}, "1"},
        {{"-reverse", "/L2", "-platform", "offscreen", "/XA"}, "2"},
        // Qt takes the word after -style for the style's name; the switch
        // parser still sees the switch.
        {{"/L1", "-style", "/XA"}, "1"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> argv{kProgram};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        std::string shown;
        for (const auto& a : c.args) shown += " " + a;
        SCOPED_TRACE("zia" + shown);
        TBox box;
        TProgramRun run;
        ASSERT_TRUE(run.Start(argv, box.Env, box.Log()));
        int code = -1;
        const bool ended = run.Wait(30000, code);
        if (!ended) run.Kill();
        ASSERT_TRUE(ended) << "the run waited at the About box: /XA was lost\n" << ReadWholeFile(box.Log());
        EXPECT_EQ(code, 0);
        const std::string ini = ReadWholeFile(box.SettingsFile());
        EXPECT_NE(ini.find(std::string("[Reports]\nLast Type=2\nLanguage=") + c.language + "\n"),
                  std::string::npos)
            << ini;
    }
}

TEST(StartupDetails, OneCopyPerSettingsFolderWhateverTheTemporaryFolder)
{
    for (const bool runtimeFolder : {true, false}) {
        SCOPED_TRACE(runtimeFolder ? "with XDG_RUNTIME_DIR" : "without XDG_RUNTIME_DIR");
        TBox box;
        if (!runtimeFolder) box.Env["XDG_RUNTIME_DIR"] = "";
        // Where the single-copy socket goes: the runtime folder, else a
        // folder of the user's own under /tmp.
        const std::string socketFolder =
            runtimeFolder ? box.Scratch / "run" : "/tmp/norvasoft-" + std::to_string(::getuid());
        std::set<std::string> before;
        std::error_code listed;
        for (const auto& entry : fs::directory_iterator(socketFolder, listed)) before.insert(entry.path());
        TProgramRun first;
        ASSERT_TRUE(first.Start({kProgram}, box.Env, box.Log()));
        ASSERT_TRUE(WaitUntil([&] { return SocketListeningIn(socketFolder); }, 15000))
            << "the first copy never listened in " << socketFolder << "\n"
            << ReadWholeFile(box.Log());
        ASSERT_TRUE(first.Running()) << ReadWholeFile(box.Log());

        // A shell with another TMPDIR: still the same user and settings file.
        auto other = box.Env;
        fs::create_directories(box.Scratch / "tmp2");
        other["TMPDIR"] = box.Scratch / "tmp2";
        TProgramRun second;
        ASSERT_TRUE(second.Start({kProgram, "/XA"}, other, box.Log()));
        int code = -1;
        const bool ended = second.Wait(10000, code);
        if (!ended) second.Kill();
        EXPECT_TRUE(ended) << "a second copy started";
        EXPECT_TRUE(first.Running());
        EXPECT_FALSE(fs::exists(box.SettingsFile())) << "a second copy wrote the settings file";

        // Another settings folder is another copy: it runs and writes its own.
        TBox elsewhere;
        auto apart = elsewhere.Env;
        if (!runtimeFolder) apart["XDG_RUNTIME_DIR"] = "";
        TProgramRun third;
        ASSERT_TRUE(third.Start({kProgram, "/XA"}, apart, elsewhere.Log()));
        EXPECT_TRUE(third.Wait(30000, code)) << ReadWholeFile(elsewhere.Log());
        EXPECT_TRUE(fs::exists(elsewhere.SettingsFile()));
        EXPECT_TRUE(first.Running());
        first.Kill();
        // A killed copy leaves its socket behind: the folder under /tmp is not the test's own.
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(socketFolder, ec))
            if (!before.count(entry.path())) fs::remove(entry.path(), ec);
    }
}

TEST(StartupDetailsOnX, TheAboutBoxOfTheHelpMenuShowsItsTextAfterStartUp)
{
    TXSession x;
    if (!x.Up() || !HaveCommand("xdotool") || !HaveCommand("import"))
        ZIA_MISSING_TOOL("no X server, xdotool or ImageMagick");
    TBox box("xcb");
    box.Env["DISPLAY"] = x.Display();
    TProgramRun run;
    ASSERT_TRUE(run.Start({kProgram}, box.Env, box.Log()));
    // The splash at start-up, answered as a person would.
    std::string about = x.WaitForWindow("^About$");
    ASSERT_FALSE(about.empty()) << ReadWholeFile(box.Log());
    x.Activate(about);
    x.Key("Return");
    const std::string main = x.WaitForWindow("^NorvaSoft ZIA for Windows - Version 2.72$");
    ASSERT_FALSE(main.empty());
    ASSERT_TRUE(x.WaitForWindowGone("^About$"));

    // Help, About: the menu takes the "a" once it is open, so the keys go
    // again until the box is there.
    about.clear();
    for (int tries = 0; tries < 10 && about.empty(); ++tries) {
        x.Activate(main);
        x.Key("alt+h");
        x.Key("a");
        about = x.WaitForWindow("^About$", 1500);
    }
    ASSERT_FALSE(about.empty());
    // The box as the screen shows it, once its text is drawn: the panel of
    // start-up, had it come back, would show one line for good.
    const std::string shot = box.Scratch / "about.png";
    TXSession::TGeometry g;
    ASSERT_TRUE(x.Geometry(about, g));
    int bands = 0;
    WaitUntil(
        [&] {
            QImage image;
            if (!x.Screenshot(shot) || !image.load(QString::fromStdString(shot))) return false;
            // Inside the window's edges: the frame's dark lines would join every row.
            const QRect region =
                QRect(g.X, g.Y, g.Width, g.Height).adjusted(8, 8, -8, -8).intersected(image.rect());
            bands = region.isEmpty() ? 0 : TextBands(image, region);
            return bands >= 6;
        },
        5000, 200);
    if (const char* keep = std::getenv("ZIA_ABOUT_SCREENSHOT"))
        fs::copy_file(shot, keep, fs::copy_options::overwrite_existing);
    // Product name, version, comments, credit, two publisher lines and the
    // OK button: not the one line of "Loading, please wait ...".
    EXPECT_GE(bands, 6) << "screen: " << shot;

    x.Activate(about);
    x.Key("Return");
    ASSERT_TRUE(x.WaitForWindowGone("^About$"));
    // Closed from the window manager's frame, as File, Exit would close it.
    x.Activate(main);
    x.Key("alt+F4");
    int code = -1;
    ASSERT_TRUE(run.Wait(15000, code));
    EXPECT_EQ(code, 0);
}

TEST(StartupDetailsOnX, ThePasswordPromptAsksForATitleBarWithoutButtons)
{
    TXSession x;
    if (!x.Up() || !HaveCommand("xprop")) ZIA_MISSING_TOOL("no X server or xprop");
    TBox box("xcb");
    box.Env["DISPLAY"] = x.Display();
    fs::create_directories(box.Scratch / "NorvaSoft for Windows");
    TSecuritySettings security;
    security.Password = "OPEN";
    security.CheckAtStart = true;
    security.Save(box.Scratch / "NorvaSoft for Windows/NORVAZIA.SEC");
    TProgramRun run;
    ASSERT_TRUE(run.Start({kProgram}, box.Env, box.Log()));
    const std::string prompt = x.WaitForWindow("^NorvaSoft ZIA for Windows$");
    ASSERT_FALSE(prompt.empty()) << ReadWholeFile(box.Log());
    // The Motif hint: flags, functions, decorations.
    std::string hints;
    if (FILE* p =
            ::popen(("DISPLAY=" + x.Display() + " xprop -id " + prompt + " _MOTIF_WM_HINTS").c_str(), "r")) {
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, p)) hints += buffer;
        ::pclose(p);
    }
    run.Kill();
    const auto eq = hints.find('=');
    ASSERT_NE(eq, std::string::npos) << hints;
    std::istringstream fields(hints.substr(eq + 1));
    std::vector<unsigned long> values;
    for (std::string field; std::getline(fields, field, ',');)
        values.push_back(std::stoul(field, nullptr, 0));
    ASSERT_GE(values.size(), 3u) << hints;
    const unsigned long flags = values[0], functions = values[1], decorations = values[2];
    EXPECT_TRUE(flags & 0x2) << "no decorations stated: " << hints;
    EXPECT_TRUE(decorations & 0x8) << "a title bar";
    EXPECT_EQ(decorations & (0x10 | 0x20 | 0x40), 0u) << "no menu, minimise or maximise button: " << hints;
    EXPECT_TRUE(flags & 0x1);
    EXPECT_EQ(functions & (0x1 | 0x8 | 0x10 | 0x20), 0u)
        << "nothing to minimise, maximise or close: " << hints;
}
