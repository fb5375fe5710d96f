#pragma once
// The command-line switches, parsed once when the main window is created.
// The main window's idle handler carries the actions out, one per idle call,
// in a fixed order (the order of the switches does not matter).
#include "app/Destination.h"
#include <string>
#include <vector>

class TWinParam {
public:
    // args: the arguments after the program's own path; programPath: that path
    // (the default PDF name of /F is made from it).
    TWinParam(const std::vector<std::string>& args, const std::string& programPath);

    bool NewDataFile = false;
    bool OpenDataFile = false;
    bool NewOutputFile = false;
    bool OpenOutputFile = false;
    bool ImportRequested = false;
    bool ExportRequested = false;
    bool EditRequested = false;
    bool AdministerRequested = false;
    bool DataReportRequested = false;
    bool BasicReportRequested = false;
    bool ExtendedReportRequested = false;
    bool AutoConfirm = false;
    bool ExitRequested = false;
    bool LanguageRequested = false;
    TDestination ReportDestination = TDestination::Screen;
    std::string DataFileName;
    std::string OutputFileName;
    std::string ImportFileName;
    std::string ExportFileName;
    std::string PDFFileName;
    int Language = 0;

private:
    void ParseArgument(const std::string& arg, const std::string& programPath);
};
