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
    // replace the inherited environment.  stdout and stderr go to logFile.
    bool Start(const std::vector<std::string>& argv, const std::map<std::string, std::string>& env,
               const std::string& logFile = "/dev/null");
    // Waits up to ms milliseconds; true with the exit status when it ended.
    bool Wait(int ms, int& exitCode);
    bool Running();
    void Kill();
    ~TProgramRun();
};

// A scratch folder removed when the test ends.
struct TScratch {
    std::string Path;
    TScratch();
    ~TScratch();
    std::string operator/(const std::string& name) const { return Path + "/" + name; }
};

std::string ReadWholeFile(const std::string& path);
bool HaveCommand(const std::string& name);
