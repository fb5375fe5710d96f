#pragma once
// Finds and ends the desktop's process monitors while a respondent sits at the
// keyboard (the task manager would let them leave the test).
#include <string>
#include <vector>

// The process names watched: "taskmgr.exe" and the process monitors of Linux desktops.
const std::vector<std::string>& WatchedProcessNames();
struct TProcessSweep {
    int Found = 0;
    int Ended = 0;
};
// Ends (SIGKILL) every process of this user whose executable name, lower-cased,
// is one of the watched names.
TProcessSweep EndWatchedProcesses();
