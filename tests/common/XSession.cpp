/*
 * Starts a private Xvfb X server, and an openbox window manager when one is installed, for GUI
 * tests, then drives windows on it through shell commands. The constructor tries display numbers
 * until one comes up with its socket present and the server still running; only then is FUp set.
 * Each query or action builds a command line that Capture runs with DISPLAY set to the session's
 * display, returning stdout and success only on a zero exit status. Environment hands a child
 * program the same display and the xcb Qt platform. The destructor kills the manager and then the
 * server.
 */
#include "common/XSession.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <thread>
#include <unistd.h>

namespace {

void Sleep(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// Single quotes for the shell.
std::string Quoted(const std::string& text)
{
    // Each embedded quote closes the quoted text, adds an escaped quote and reopens it, so it's
    // becomes 'it'\''s'.
    std::string out = "'";
    for (char c : text) {
        if (c == '\'') {
            out += "'\\''";
        } else {
            out += c;
        }
    }
    return out + "'";
}

}  // namespace

TXSession::TXSession(int width, int height) : FWidth(width), FHeight(height)
{
    namespace fs = std::filesystem;
    if (!HaveCommand("Xvfb")) return;
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    // The start depends on the process id so parallel test runs tend to try different displays:
    // pid 1234 gives 1234 % 300 = 34, so :124, then :131, :138 and on below 1000.
    for (int n = 90 + ::getpid() % 300; n < 1000 && !FUp; n += 7) {
        const std::string socket = "/tmp/.X11-unix/X" + std::to_string(n);
        const std::string lock = "/tmp/.X" + std::to_string(n) + "-lock";
        // A socket or lock file for this number means another X server has it.
        if (fs::exists(socket) || fs::exists(lock)) continue;
        FDisplay = ":" + std::to_string(n);
        FServer.Start({"/usr/bin/Xvfb", FDisplay, "-screen", "0", screen, "-nolisten", "tcp"}, {});
        // Waits up to 100 × 30 ms = 3 s for the socket, stopping early if the server exits.
        for (int i = 0; i < 100 && !fs::exists(socket) && FServer.Running(); ++i) Sleep(30);
        FUp = fs::exists(socket) && FServer.Running();
        // A server that did not come up is killed before the next number is tried.
        if (!FUp) FServer.Kill();
    }
    if (FUp && HaveCommand("openbox")) {
        FManager.Start({"/usr/bin/openbox"}, {{"DISPLAY", FDisplay}});
        // openbox manages the screen once it has announced itself on the root window.
        const bool canAsk = HaveCommand("xprop");
        // Without xprop there is no way to ask, so a fixed pause takes the place of the check.
        if (!canAsk) Sleep(300);
        // Polls up to 50 times, 50 ms apart (2.5 s); if openbox never announces itself the session
        // goes on anyway.
        for (int i = 0; i < 50 && canAsk; ++i) {
            std::string out;
            if (Capture("xprop -root _NET_SUPPORTING_WM_CHECK", out) &&
                out.find("window id") != std::string::npos)
                break;
            Sleep(50);
        }
    }
}

TXSession::~TXSession()
{
    FManager.Kill();
    FServer.Kill();
}

std::map<std::string, std::string> TXSession::Environment() const
{
    return {{"DISPLAY", FDisplay}, {"QT_QPA_PLATFORM", "xcb"}};
}

bool TXSession::Capture(const std::string& command, std::string& output) const
{
    output.clear();
    FILE* pipe = ::popen(("DISPLAY=" + FDisplay + " " + command + " 2>/dev/null").c_str(), "r");
    if (!pipe) return false;
    char buffer[512];
    while (const std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
    // stderr was sent to /dev/null, so output holds only stdout; true needs a zero exit status.
    return ::pclose(pipe) == 0;
}

std::string TXSession::WaitForWindow(const std::string& titleRegex, int ms) const
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    // The loop body runs once even when ms is zero; it returns the first window id printed, or an
    // empty string when the time runs out.
    do {
        std::string out;
        if (Capture("xdotool search --onlyvisible --name " + Quoted(titleRegex), out)) {
            std::istringstream lines(out);
            std::string id;
            if (lines >> id) return id;
        }
        Sleep(50);
    } while (std::chrono::steady_clock::now() < until);
    return {};
}

bool TXSession::Activate(const std::string& window) const
{
    std::string out;
    return Capture("xdotool windowactivate --sync " + window, out);
}

bool TXSession::Type(const std::string& text) const
{
    std::string out;
    return Capture("xdotool type --delay 20 " + Quoted(text), out);
}

bool TXSession::Key(const std::string& keys) const
{
    std::string out;
    return Capture("xdotool key " + Quoted(keys), out);
}

bool TXSession::Geometry(const std::string& window, TGeometry& geometry) const
{
    std::string out;
    if (!Capture("xdotool getwindowgeometry --shell " + window, out)) return false;
    std::istringstream lines(out);
    std::string line;
    int found = 0;
    while (std::getline(lines, line)) {
        const auto eq = line.find('=');
        if (eq == std::string::npos) continue;
        const std::string key = line.substr(0, eq);
        // atoi yields 0 for a value that is not a number.
        const int value = std::atoi(line.c_str() + eq + 1);
        if (key == "X") geometry.X = value, ++found;
        if (key == "Y") geometry.Y = value, ++found;
        if (key == "WIDTH") geometry.Width = value, ++found;
        if (key == "HEIGHT") geometry.Height = value, ++found;
    }
    // True only when all four of X, Y, WIDTH and HEIGHT were read; keys found before a failure are
    // still written into geometry.
    return found == 4;
}

bool TXSession::Screenshot(const std::string& pngFile) const
{
    std::string out;
    // Uses ImageMagick's import command; false when it is not installed.
    return HaveCommand("import") && Capture("import -window root " + Quoted(pngFile), out);
}
