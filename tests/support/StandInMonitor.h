#pragma once
// Stand-in process monitors for the tests of the topmost message's watchdog.
// A stand-in is a child process of the test that goes by a name no real
// program has (made from the test's process id and a random number), and the
// watchdog is told to watch that name alone: its sweep then cannot end a
// process the test did not start, on a desktop or in another test run.
#include "platform/qt/Processes.h"
#include "support/ProgramRun.h"

#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

// "zt", the test's process id and a random number in hex: 15 characters, as
// many as the kernel keeps of a process name.
inline std::string StandInMonitorName()
{
    static std::mt19937_64 random(std::random_device{}() ^ std::uint64_t(::getpid()) << 32 ^
                                  std::uint64_t(std::chrono::steady_clock::now().time_since_epoch().count()));
    char name[16];
    std::snprintf(name, sizeof name, "zt%06x%07llx", unsigned(::getpid()) & 0xFFFFFFu,
                  static_cast<unsigned long long>(random() & 0xFFFFFFFull));
    return name;
}

// Whether a child of ours has not ended yet.
inline bool ChildRunning(pid_t pid)
{
    int status = 0;
    return ::waitpid(pid, &status, WNOHANG) == 0;
}

// Ends a child of ours and waits for it.
inline void EndChild(pid_t pid)
{
    if (pid <= 0) return;
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
}

// Starts a child of ours that goes by name and sleeps until it is ended (as
// user when we are root and it differs from ours), and waits until the name
// shows.  It dies with the test, should the test die first.  -1 on failure.
inline pid_t StartNamedProcess(const std::string& name, uid_t user = ::getuid())
{
    const pid_t parent = ::getpid();
    const pid_t child = ::fork();
    if (child < 0) return -1;
    if (child == 0) {
        if (user != ::getuid() && ::setuid(user) != 0) ::_exit(3);
        // After setuid, which clears it.
        ::prctl(PR_SET_PDEATHSIG, SIGKILL, 0, 0, 0);
        if (::getppid() != parent) ::_exit(4);
        ::prctl(PR_SET_NAME, name.c_str(), 0, 0, 0);
        for (;;) ::pause();
    }
    for (int i = 0; i < 500; ++i) {
        if (ProcessName(child) == name) return child;
        if (!ChildRunning(child)) return -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EndChild(child);
    return -1;
}

// While it lives, the watchdog watches the names given and no others.
class TWatchedNamesScope {
public:
    explicit TWatchedNamesScope(std::vector<std::string> names)
        : FPrevious(SetWatchedProcessNames(std::move(names)))
    {}
    ~TWatchedNamesScope() { SetWatchedProcessNames(std::move(FPrevious)); }
    TWatchedNamesScope(const TWatchedNamesScope&) = delete;
    TWatchedNamesScope& operator=(const TWatchedNamesScope&) = delete;

private:
    std::vector<std::string> FPrevious;
};
