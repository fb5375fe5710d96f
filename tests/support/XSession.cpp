/*
 * Runs a private Xvfb server, and openbox on it when it is installed, then drives that display
 * through shell tools. The constructor learns the display number through a pipe. After that, every
 * query and every input goes through Capture, which runs one command with DISPLAY set and a
 * ten-second timeout and keeps its standard output. Windows parses xdotool's list of window ids,
 * and the WaitFor methods poll it through WaitUntil. When Up is false, FDisplay stays empty and
 * the tool calls have no display to reach.
 */
#include "support/XSession.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <set>
#include <sstream>
#include <unistd.h>

namespace {

// What Xvfb writes to its -displayfd: the display number and a line end;
// empty when nothing came within ms.
std::string ReadDisplayNumber(int fd, int ms)
{
    // Collects chunks until a newline arrives, since Xvfb may deliver "93\n" in one read or in
    // pieces; either way the result is "93".
    std::string number;
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (number.find('\n') == std::string::npos) {
        // The time left is recomputed on each turn, so the total wait stays within ms however many
        // reads or interruptions there are.
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now())
                .count();
        if (left <= 0) return {};
        pollfd p{fd, POLLIN, 0};
        const int ready = ::poll(&p, 1, int(left));
        // A signal that cuts the poll short is not a failure: the loop recomputes the time left
        // and polls again.
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) return {};
        char buffer[16];
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        // Zero means end of file. The parent has already closed its copy of the write end, so this
        // happens as soon as Xvfb exits without writing.
        if (n <= 0) return {};
        number.append(buffer, std::size_t(n));
    }
    number.erase(number.find('\n'));
    return number;
}

// Single quotes for the shell.
std::string Quoted(const std::string& text)
{
    // Each quote inside becomes '\'' (close, escaped quote, reopen), so it's turns into 'it'\''s'
    // and the shell passes the text as one word with no expansion.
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
    if (!HaveCommand("Xvfb")) return;
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    // Xvfb picks a free display itself and tells its number once it accepts
    // connections, so parallel sessions never race for one.
    int fds[2];
    if (::pipe(fds) != 0) return;
    ::fcntl(fds[0], F_SETFD, FD_CLOEXEC);
    // The read end is close-on-exec so the server does not inherit it. The write end stays open
    // across exec because its number is handed to Xvfb as the -displayfd argument.
    FServer.Start(
        {"/usr/bin/Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", screen, "-nolisten", "tcp"},
        {});
    ::close(fds[1]);
    // The write end was closed just above, so a dead server gives end of file at once instead of
    // using up the twenty seconds.
    const std::string number = ReadDisplayNumber(fds[0], 20000);
    ::close(fds[0]);
    // A display number alone is not enough: the server must also still be running.
    FUp = !number.empty() && FServer.Running();
    if (!FUp) {
        FServer.Kill();
        return;
    }
    FDisplay = ":" + number;
    // Without openbox the session still counts as up, just with no window manager.
    if (HaveCommand("openbox")) {
        // openbox manages the screen once it has announced itself on the root
        // window.  One that could not open the display yet is started again.
        std::string out;
        auto managed = [&] {
            return Capture("xprop -root _NET_SUPPORTING_WM_CHECK", out) &&
                   out.find("window id") != std::string::npos;
        };
        // Up to three starts. The wait ends early if the manager exits, and the loop breaks only
        // when it is still running, so a manager that quit or did not announce itself in time is
        // killed and started again; after three failures the session stays up without one.
        for (int attempt = 0; attempt < 3; ++attempt) {
            FManager.Start({"/usr/bin/openbox"}, {{"DISPLAY", FDisplay}});
            if (WaitUntil([&] { return managed() || !FManager.Running(); }, 10000, 50) && FManager.Running())
                break;
            FManager.Kill();
        }
    }
}

TXSession::~TXSession()
{
    // Ended, not killed: Xvfb removes its lock file and socket as it goes.
    FManager.Stop();
    FServer.Stop();
}

std::map<std::string, std::string> TXSession::Environment() const
{
    // Setting QT_QPA_PLATFORM to xcb makes a Qt program use this X display rather than whatever
    // platform its environment would pick.
    return {{"DISPLAY", FDisplay}, {"QT_QPA_PLATFORM", "xcb"}};
}

bool TXSession::Capture(const std::string& command, std::string& output) const
{
    output.clear();
    // Every call has a time limit: a tool waiting for a window that never
    // comes ends the call, not the test run.
    FILE* pipe = ::popen(("DISPLAY=" + FDisplay + " timeout 10 " + command + " 2>/dev/null").c_str(), "r");
    if (!pipe) return false;
    char buffer[512];
    while (const std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
    // pclose gives the command's exit status, so a failing tool, or one cut off by timeout, yields
    // false even though output keeps what was read.
    return ::pclose(pipe) == 0;
}

std::vector<std::string> TXSession::Windows(const std::string& titleRegex) const
{
    std::vector<std::string> ids;
    std::string out;
    // When the search command fails, the list is simply empty.
    if (Capture("xdotool search --onlyvisible --name " + Quoted(titleRegex), out)) {
        std::istringstream lines(out);
        for (std::string id; lines >> id;) ids.push_back(id);
    }
    return ids;
}

std::string TXSession::WaitForWindow(const std::string& titleRegex, int ms) const
{
    std::string found;
    WaitUntil(
        [&] {
            const auto ids = Windows(titleRegex);
            // The first id listed is taken; when several windows match, which one that is depends
            // on xdotool's order.
            if (!ids.empty()) found = ids.front();
            return !found.empty();
        },
        ms, 50);
    return found;
}

bool TXSession::WaitForWindowGone(const std::string& titleRegex, int ms) const
{
    return WaitUntil([&] { return Windows(titleRegex).empty(); }, ms, 50);
}

std::string TXSession::WaitForNewWindow(const std::vector<std::string>& before, int ms) const
{
    const std::set<std::string> known(before.begin(), before.end());
    std::string found;
    WaitUntil(
        [&] {
            // Of the ids not in before, the last one listed is kept.
            for (const auto& id : Windows(""))
                if (!known.count(id)) found = id;
            return !found.empty();
        },
        ms, 50);
    return found;
}

bool TXSession::Activate(const std::string& window) const
{
    std::string out;
    // --sync makes xdotool wait until the window is active, so keys sent next reach it.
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
    // --shell prints lines such as WIDTH=640; only X, Y, WIDTH and HEIGHT are used.
    if (!Capture("xdotool getwindowgeometry --shell " + window, out)) return false;
    std::istringstream lines(out);
    std::string line;
    int found = 0;
    while (std::getline(lines, line)) {
        const auto eq = line.find('=');
        if (eq == std::string::npos) continue;
        const std::string key = line.substr(0, eq);
        const int value = std::atoi(line.c_str() + eq + 1);
        if (key == "X") geometry.X = value, ++found;
        if (key == "Y") geometry.Y = value, ++found;
        if (key == "WIDTH") geometry.Width = value, ++found;
        if (key == "HEIGHT") geometry.Height = value, ++found;
    }
    // Fields are set as they are found, so on false the geometry may mix new and old values.
    return found == 4;
}

bool TXSession::Screenshot(const std::string& pngFile) const
{
    std::string out;
    // A missing import gives false without starting a shell.
    return HaveCommand("import") && Capture("import -window root " + Quoted(pngFile), out);
}
