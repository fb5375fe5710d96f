#pragma once
// The command-line switches, parsed once when the main window is created, by
// the table of switches (SwitchTable.h).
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
    // /RG: one group summary of every respondent, after the other reports.
    bool GroupSummaryRequested = false;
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
    // The arguments that were neither a switch nor an existing file, as
    // given: each is named to the user and otherwise ignored.
    std::vector<std::string> Ignored;
    // What the user is told about one of them.
    static std::string IgnoredText(const std::string& arg);

    // An existing file named without a switch (as the desktop hands one
    // over): opened as /DO, or as /OO for ".RTF" and ".TXT", its name as given.
    void OpenNamedFile(const std::string& name);
    // Whether an argument is such a file rather than a switch.
    static bool IsFileArgument(const std::string& arg);
    // ".RTF" and ".TXT" name output documents; any other file a respondent file.
    static bool IsDocumentName(const std::string& name);

private:
    void ParseArgument(const std::string& arg, const std::string& programPath);
};
