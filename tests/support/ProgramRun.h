#pragma once
// Starts the real program (or another command) as a child process with its
// own environment, and waits for it with a time limit.  Tests never sleep to
// let something happen: they poll for it (WaitUntil) with a time limit, and
// a limit that runs out is a failure the test reports.
#include <functional>
#include <map>
#include <string>
#include <sys/types.h>
#include <vector>

struct TProgramRun {
    pid_t Pid = -1;
    // The folder the program starts in; empty: the test's own.
    std::string WorkingFolder;
    // Starts argv[0] with the given arguments; env entries are added to or
    // replace the inherited environment (an empty value removes the entry).
    // stdout and stderr go to logFile.  user: run as that user id (and group
    // id the same), when the test runs as root; -1 keeps the test's own.
    bool Start(const std::vector<std::string>& argv, const std::map<std::string, std::string>& env,
               const std::string& logFile = "/dev/null", int user = -1);
    // Waits up to ms milliseconds; true with the exit status when it ended.
    bool Wait(int ms, int& exitCode);
    bool Running();
    void Kill();
    // Asks the process to end (SIGTERM), so it can clean up after itself;
    // kills it when it has not ended within ms.
    void Stop(int ms = 5000);
    ~TProgramRun();
};

std::string ReadWholeFile(const std::string& path);
bool HaveCommand(const std::string& name);

// Asks condition every stepMs milliseconds until it holds or ms milliseconds
// have passed; whether it held.
bool WaitUntil(const std::function<bool()>& condition, int ms, int stepMs = 20);
// Whether a process listens on a Unix socket whose file lies in folder (as a
// running copy of the program does on its single-copy socket).
bool SocketListeningIn(const std::string& folder);
// The command name of a process (/proc/<pid>/comm, without the line end);
// empty when there is no such process.
std::string ProcessName(pid_t pid);
