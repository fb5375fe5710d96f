/*
 * Runs the program under test as a child process. Start forks and execs it with a merged
 * environment, sending its output to a log. Wait, Running, Stop and Kill reap the child and set
 * Pid to -1, so later calls see that no child is left, and the destructor kills any child still
 * running. The remaining functions are helpers for reading files and /proc and for polling.
 */
#include "support/ProgramRun.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <grp.h>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace {
const char* const kWatchNothing = "zia-tests-watch-no-process";
}  // namespace

bool TProgramRun::Start(const std::vector<std::string>& argv, const std::map<std::string, std::string>& env,
                        const std::string& logFile, int user)
{
    // Starts from this process's own environment, split at the first '='.
    std::map<std::string, std::string> all;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        const auto eq = entry.find('=');
        if (eq != std::string::npos) all[entry.substr(0, eq)] = entry.substr(eq + 1);
    }
    // The topmost messages' watchdog of a program started here watches a
    // name longer than any process name the kernel keeps, so it can end
    // nothing, unless the test names what it is to watch.
    all["ZIA_WATCHED_PROCESSES"] = kWatchNothing;
    // An empty value removes the variable, so a test can drop one it inherited.
    for (const auto& [k, v] : env) {
        if (v.empty()) all.erase(k);
        else all[k] = v;
    }
    Pid = ::fork();
    if (Pid < 0) return false;
    if (Pid == 0) {
        // In the child, stdout and stderr are appended to the log; if the log cannot be opened
        // they stay inherited.
        const int fd = ::open(logFile.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        if (fd >= 0) {
            ::dup2(fd, 1);
            ::dup2(fd, 2);
        }
        // The exit codes 125, 126 and 127 tell Wait whether the chdir, the privilege drop or the
        // exec failed.
        if (!WorkingFolder.empty() && ::chdir(WorkingFolder.c_str()) != 0) ::_exit(125);
        // Only tried when running as root. setgroups and setgid come before setuid, which would
        // take away the right to call them. The same number serves as group and user id.
        if (user >= 0 && ::geteuid() == 0 &&
            (::setgroups(0, nullptr) != 0 || ::setgid(gid_t(user)) != 0 || ::setuid(uid_t(user)) != 0))
            ::_exit(126);
        std::vector<std::string> envStrings;
        for (const auto& [k, v] : all) envStrings.push_back(k + "=" + v);
        std::vector<char*> envp, args;
        for (auto& s : envStrings) envp.push_back(s.data());
        envp.push_back(nullptr);
        // The arguments are copied because execve takes non-const char pointers. execve does not
        // search PATH, so argv[0] must be a path.
        std::vector<std::string> argCopy = argv;
        for (auto& s : argCopy) args.push_back(s.data());
        args.push_back(nullptr);
        ::execve(args[0], args.data(), envp.data());
        ::_exit(127);
    }
    return true;
}

bool TProgramRun::Wait(int ms, int& exitCode)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (true) {
        int status = 0;
        const pid_t r = ::waitpid(Pid, &status, WNOHANG);
        if (r == Pid) {
            // A death by signal is reported as 128 plus the signal, so SIGKILL (9) gives 137.
            exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            Pid = -1;
            return true;
        }
        // The deadline is checked after waitpid, so an ms of 0 still polls once.
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

bool TProgramRun::Running()
{
    if (Pid <= 0) return false;
    int status = 0;
    // A child that has exited is reaped here and Pid cleared, so Kill never signals a pid the
    // system may have reused.
    if (::waitpid(Pid, &status, WNOHANG) == Pid) {
        Pid = -1;
        return false;
    }
    return true;
}

void TProgramRun::Kill()
{
    if (Pid > 0) {
        ::kill(Pid, SIGKILL);
        int status;
        ::waitpid(Pid, &status, 0);
        Pid = -1;
    }
}

void TProgramRun::Stop(int ms)
{
    if (Pid <= 0) return;
    ::kill(Pid, SIGTERM);
    int code = 0;
    // SIGTERM first; SIGKILL only if the child has not gone within ms.
    if (!Wait(ms, code)) Kill();
}

TProgramRun::~TProgramRun() { Kill(); }

std::string ReadWholeFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

bool HaveCommand(const std::string& name)
{
    // std::system returns 0 only when the shell exits 0.
    return std::system(("command -v " + name + " >/dev/null 2>&1").c_str()) == 0;
}

bool WaitUntil(const std::function<bool()>& condition, int ms, int stepMs)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
        // The condition is tested before the deadline, so an ms of 0 still checks it once.
        if (condition()) return true;
        if (std::chrono::steady_clock::now() >= until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(stepMs));
    }
}

bool SocketListeningIn(const std::string& folder)
{
    // Num RefCount Protocol Flags Type St Inode Path; a listening socket has
    // the flag __SO_ACCEPTCON (0x10000).
    std::ifstream table("/proc/net/unix");
    std::string line;
    // The first line of /proc/net/unix is the column header.
    std::getline(table, line);
    // The trailing slash keeps "/tmp/a" from matching "/tmp/ab/sock"; an empty folder matches any
    // path.
    const std::string prefix = folder.empty() || folder.back() == '/' ? folder : folder + "/";
    while (std::getline(table, line)) {
        std::istringstream fields(line);
        std::string num, refs, protocol, flags, type, state, inode, path;
        // Sockets with no path have only seven fields, so the extraction fails and they are
        // skipped.
        if (!(fields >> num >> refs >> protocol >> flags >> type >> state >> inode >> path)) continue;
        if ((std::stoul(flags, nullptr, 16) & 0x10000) && path.compare(0, prefix.size(), prefix) == 0)
            return true;
    }
    return false;
}

std::string ProcessName(pid_t pid)
{
    // comm ends in a newline, which is dropped; the kernel keeps at most 15 characters of the
    // name.
    std::string name = ReadWholeFile("/proc/" + std::to_string(pid) + "/comm");
    if (!name.empty() && name.back() == '\n') name.pop_back();
    return name;
}
