#pragma once
// The real program on an X display of the test's own (Xvfb with openbox), in
// a scratch box: a settings folder, a data folder with a respondent file, an
// output folder.  The test types keys as a person would (xdotool) and looks
// at what the screen shows: which window has the keyboard, and screenshots.
//
// The MDI children are no X windows of their own: which one is in front is
// read from a screenshot.  The Respondent Database window's action panel on
// its right is pale yellow (0xFFFFCC), a colour the Output window never
// shows; the children are cascaded, so that panel is hidden exactly when the
// Output window is in front.
#include "support/ProgramRun.h"
#include "support/ScratchDir.h"
#include "support/ToolCheck.h"
#include "support/XSession.h"
#include "data/RespData.h"

#include <QImage>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace zia_on_x {

inline std::string Tool(const TXSession& x, const std::string& arguments)
{
    FILE* pipe =
        ::popen(("DISPLAY=" + x.Display() + " timeout 10 " + arguments + " 2>/dev/null").c_str(), "r");
    if (!pipe) return {};
    char buffer[512] = {};
    std::string out;
    while (std::fgets(buffer, sizeof buffer, pipe)) out += buffer;
    ::pclose(pipe);
    while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
    return out;
}

inline bool HaveXTools()
{
    return HaveCommand("xdotool") && HaveCommand("import") && HaveCommand("Xvfb") && HaveCommand("openbox");
}

class TZiaOnX {
public:
    TZiaOnX(const char* name, TXSession& x, const std::string& settingsText = {})
        : Box(name), X(x), Settings(Box / "NorvaSoft for Windows"), Log(Box / "log.txt")
    {
        for (const std::string& folder : {Settings, Box / "data", Box / "output", Box / "tmp"})
            std::filesystem::create_directories(folder);
        std::filesystem::permissions(Box / "tmp", std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::replace);
        std::ofstream(Settings + "/NORVAZIA.INI") << "[Directories]\r\nData=" << Box / "data"
                                                  << "\r\nOutput=" << Box / "output"
                                                  << "\r\nImport=" << Box / "data"
                                                  << "\r\n"
                                                  << settingsText;
        if (std::getenv("ZIA_KEEP_TEST_FILES")) std::cout << "files in " << Box.Path() << "\n";
    }
    ~TZiaOnX()
    {
        if (Run.Running()) Run.Stop(3000);
    }

    // Starts the program with the switches and answers the About box it
    // shows at start-up; false when the main window did not come (or, with
    // mainActive, did not take the keyboard).
    bool Start(const std::vector<std::string>& switches, bool mainActive = true)
    {
        // ZIA_TEST_PROGRAM_DIR runs another build of the program (an older one, to see a fault).
        const char* other = std::getenv("ZIA_TEST_PROGRAM_DIR");
        std::vector<std::string> argv = {std::string(other && *other ? other : ZIA_PROGRAM_DIR) + "/zia"};
        argv.insert(argv.end(), switches.begin(), switches.end());
        auto env = X.Environment();
        env["ProgramData"] = Box.Folder();
        env["TMPDIR"] = Box / "tmp";
        env["XDG_RUNTIME_DIR"] = Box / "tmp";
        env["HOME"] = Box.Folder();
        env["DBUS_SESSION_BUS_ADDRESS"] = "unix:path=" + Box / "no-bus";
        if (!Run.Start(argv, env, Log)) return false;
        const std::string about = X.WaitForWindow("^About$", 20000);
        if (about.empty()) return false;
        X.Activate(about);
        X.Key("Return");
        if (!X.WaitForWindowGone("^About$", 10000)) return false;
        Main = X.WaitForWindow("^NorvaSoft ZIA for Windows", 10000);
        return !Main.empty() && (!mainActive || WaitForActive(Main));
    }

    std::string Active() const { return Tool(X, "xdotool getactivewindow"); }
    std::string NameOf(const std::string& id) const { return Tool(X, "xdotool getwindowname " + id); }
    bool WaitForActive(const std::string& id, int ms = 10000) const
    {
        return WaitUntil([&] { return Active() == id; }, ms, 50);
    }
    // The window with the keyboard once its title matches exactly; empty when none within ms.
    std::string WaitForActiveNamed(const std::string& title, int ms = 10000) const
    {
        std::string found;
        WaitUntil(
            [&] {
                const std::string id = Active();
                if (id.empty() || NameOf(id) != title) return false;
                found = id;
                return true;
            },
            ms, 50);
        return found;
    }
    // The window with the keyboard once it is none of these; empty when none within ms.
    std::string WaitForActiveOtherThan(const std::vector<std::string>& ids, int ms = 10000) const
    {
        std::string found;
        WaitUntil(
            [&] {
                const std::string id = Active();
                if (id.empty() || std::find(ids.begin(), ids.end(), id) != ids.end()) return false;
                found = id;
                return true;
            },
            ms, 50);
        return found;
    }
    bool Keys(const std::string& keys) const { return Tool(X, "xdotool key --delay 60 " + keys) == ""; }

    // The share of the main window (less its menu and tool bars) painted in
    // the database window's action-panel yellow, from a screenshot.
    double DatabaseYellowShare(const std::string& shot) const
    {
        TXSession::TGeometry g;
        if (!X.Geometry(Main, g) || !X.Screenshot(shot)) return -1;
        const QImage image(QString::fromStdString(shot));
        if (image.isNull()) return -1;
        int yellow = 0, all = 0;
        for (int y = g.Y + 60; y < g.Y + g.Height - 30; y += 3)
            for (int x = g.X; x < g.X + g.Width; x += 3) {
                if (!image.rect().contains(x, y)) continue;
                ++all;
                if ((image.pixel(x, y) & 0xFFFFFF) == 0xFFFFCC) ++yellow;
            }
        return all ? double(yellow) / all : -1;
    }
    // Whether the Output window is the child in front, once the screen shows
    // it (or not) within ms.
    bool OutputInFront(const std::string& shot, bool wanted, int ms = 5000) const
    {
        return WaitUntil(
            [&] {
                const double share = DatabaseYellowShare(shot);
                return share >= 0 && (share < 0.01) == wanted;
            },
            ms, 200);
    }

    // The share of the database list's lower part shown in the selection
    // colour, from a screenshot taken into shot; -1 when none could be taken.
    double SelectionShare(const std::string& shot) const
    {
        TXSession::TGeometry g;
        if (!X.Geometry(Main, g) || !X.Screenshot(shot)) return -1.0;
        const QImage image(QString::fromStdString(shot));
        int blue = 0, all = 0;
        for (int y = g.Y + g.Height * 56 / 100; y < g.Y + g.Height * 78 / 100; y += 2)
            for (int x = g.X + g.Width / 10; x < g.X + g.Width * 6 / 10; x += 2) {
                if (!image.rect().contains(x, y)) continue;
                ++all;
                const QColor c = QColor::fromRgb(image.pixel(x, y));
                if (c.blue() > 150 && c.red() < 100 && c.green() > 100 && c.green() < 180) ++blue;
            }
        return all ? double(blue) / all : -1.0;
    }
    std::string Evidence(const std::string& name) const
    {
        const std::string shot = Box / (name + "-failure.png");
        return (X.Screenshot(shot) ? "screen: " + shot + "\n" : std::string()) +
               "active: " + NameOf(Active()) + "\nlog:\n" + ReadWholeFile(Log);
    }

    TScratchDir Box;
    TXSession& X;
    std::string Settings;
    std::string Log;
    TProgramRun Run;
    std::string Main;
};

}  // namespace zia_on_x
