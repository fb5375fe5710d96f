#pragma once
// An X display of the test's own, for runs that need a real window system:
// Xvfb with the openbox window manager (so windows take the focus as on a
// desktop), keys typed through xdotool, screenshots through ImageMagick's
// import.  Xvfb picks a display number nobody uses (-displayfd), so parallel
// tests never meet.  Nothing here sleeps to let the screen catch up: waits
// poll for a window, with a time limit, and every tool call has one too.
#include "support/ProgramRun.h"

#include <map>
#include <string>
#include <vector>

class TXSession {
public:
    explicit TXSession(int width = 1024, int height = 768);
    ~TXSession();
    TXSession(const TXSession&) = delete;
    TXSession& operator=(const TXSession&) = delete;

    // False when Xvfb is missing or did not start: the test should skip.
    bool Up() const { return FUp; }
    // ":93" and the like.
    const std::string& Display() const { return FDisplay; }
    // What a program needs in its environment to show its windows here.
    std::map<std::string, std::string> Environment() const;

    // The ids of the visible windows whose title matches the regular
    // expression (xdotool's; "" for every visible window, menus included).
    std::vector<std::string> Windows(const std::string& titleRegex) const;
    // The id of a visible window whose title matches the regular expression
    // (xdotool's), once there is one; empty when none came within ms.
    std::string WaitForWindow(const std::string& titleRegex, int ms = 15000) const;
    // Whether every window whose title matches has gone within ms.
    bool WaitForWindowGone(const std::string& titleRegex, int ms = 15000) const;
    // A visible window that is not among before (Windows("") taken earlier),
    // once there is one; empty when none came within ms.
    std::string WaitForNewWindow(const std::vector<std::string>& before, int ms = 15000) const;
    // Raises the window and gives it the keyboard.
    bool Activate(const std::string& window) const;
    // Types text, or presses keys ("Return", "alt+n"), on the window that has the keyboard.
    bool Type(const std::string& text) const;
    bool Key(const std::string& keys) const;
    struct TGeometry {
        int X = 0, Y = 0, Width = 0, Height = 0;
    };
    // The window's position and size on the screen (frame excluded).
    bool Geometry(const std::string& window, TGeometry& geometry) const;
    // The whole screen as a PNG file.
    bool Screenshot(const std::string& pngFile) const;

    int Width() const { return FWidth; }
    int Height() const { return FHeight; }

private:
    // Runs a command with DISPLAY set to this session; its standard output.
    bool Capture(const std::string& command, std::string& output) const;

    int FWidth;
    int FHeight;
    TProgramRun FServer;
    TProgramRun FManager;
    std::string FDisplay;
    bool FUp = false;
};
