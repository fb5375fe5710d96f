#pragma once
// Finds and ends the desktop's process monitors while a respondent sits at the
// keyboard (the task manager would let them leave the test).
#include <functional>
#include <string>
#include <sys/types.h>
#include <vector>

// The process names watched: "taskmgr.exe" and the process monitors of Linux desktops.
const std::vector<std::string>& WatchedProcessNames();
struct TProcessSweep {
    int Found = 0;
    int Ended = 0;
};
// Ends (SIGKILL) every process of this user (its real user id is ours) whose
// executable name, lower-cased, is one of the watched names.  Processes of
// other users are none of the program's business, even when it could end them.
TProcessSweep EndWatchedProcesses();

// Test seam: what ends a process found (true when it was ended).  Setting one
// returns the previous; an empty one restores SIGKILL.
using TEndProcess = std::function<bool(pid_t)>;
TEndProcess SetEndProcess(TEndProcess endProcess);
