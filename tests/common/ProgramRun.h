#pragma once
// Starts the real program (or another command) as a child process with its
// own environment, and waits for it with a time limit.
#include <map>
#include <string>
#include <sys/types.h>
#include <vector>

struct TProgramRun {
    pid_t Pid = -1;
    // Starts argv[0] with the given arguments; env entries are added to or
    // replace the inherited environment (an empty value removes the entry).
    // stdout and stderr go to logFile.
    bool Start(const std::vector<std::string>& argv, const std::map<std::string, std::string>& env,
               const std::string& logFile = "/dev/null");
    // Waits up to ms milliseconds; true with the exit status when it ended.
    bool Wait(int ms, int& exitCode);
    bool Running();
    void Kill();
    ~TProgramRun();
};

std::string ReadWholeFile(const std::string& path);
bool HaveCommand(const std::string& name);
