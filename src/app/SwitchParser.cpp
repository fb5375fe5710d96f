#include "app/SwitchParser.h"

#include "app/Utilities.h"

TWinParam::TWinParam(const std::vector<std::string>& args, const std::string& programPath)
{
    for (const auto& arg : args) ParseArgument(arg, programPath);
}

void TWinParam::ParseArgument(const std::string& original, const std::string& programPath)
{
    if (IsFileArgument(original)) {
        OpenNamedFile(original);
        return;
    }
    // The switch letters are read without regard to case; a name after them
    // keeps the case it was typed in, as names do on this system.
    const std::string& arg = original;
    if (arg.size() < 2 || arg[0] != '/') {
        Ignored.push_back(original);
        return;
    }
    const auto letter = [](char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; };
    const char second = letter(arg[1]);
    const char third = arg.size() > 2 ? letter(arg[2]) : '\0';
    const std::string afterSecond = arg.substr(2);
    const std::string afterThird = arg.size() > 3 ? arg.substr(3) : "";
    switch (second) {
    case 'D':
        if (third == 'N') {
            NewDataFile = true;
            DataFileName = afterThird;
        } else if (third == 'O') {
            OpenDataFile = true;
            DataFileName = afterThird;
        } else {
            Ignored.push_back(original);
        }
        break;
    case 'O':
        if (third == 'N') {
            NewOutputFile = true;
            OutputFileName = afterThird;
        } else if (third == 'O') {
            OpenOutputFile = true;
            OutputFileName = afterThird;
        } else {
            Ignored.push_back(original);
        }
        break;
    case 'I':
        ImportRequested = true;
        ImportFileName = afterSecond;
        break;
    case 'T':
        ExportRequested = true;
        ExportFileName = afterSecond;
        break;
    case 'E':
        EditRequested = true;
        break;
    case 'A':
        AdministerRequested = true;
        break;
    case 'R':
        if (third == 'D') DataReportRequested = true;
        else if (third == 'B') BasicReportRequested = true;
        else if (third == 'E') ExtendedReportRequested = true;
        else if (third == 'G') GroupSummaryRequested = true;
        else Ignored.push_back(original);
        break;
    case 'L': {
        LanguageRequested = true;
        int n = 0;
        Language = (TryStrToInt(afterSecond, n) && n >= 0 && n <= 9) ? n : 0;
        break;
    }
    case 'P':
        ReportDestination = TDestination::Printer;
        break;
    case 'F': {
        ReportDestination = TDestination::PDF;
        std::string name = afterSecond;
        if (name.empty()) name = UpperCase(ChangeFileExt(ExtractFileName(programPath), "")) + " Report";
        PDFFileName = ChangeFileExt(name, ".PDF");
        break;
    }
    case 'X':
        ExitRequested = true;
        if (third == 'A') AutoConfirm = true;
        break;
    default:
        Ignored.push_back(original);
        break;
    }
}

std::string TWinParam::IgnoredText(const std::string& arg)
{
    if (!arg.empty() && arg[0] != '/' && arg[0] != '-')
        return arg + " is neither a switch nor an existing file; it was ignored.";
    return "Unknown switch " + arg + " was ignored.";
}

bool TWinParam::IsFileArgument(const std::string& arg)
{
    // A switch is "/" and letters; a file from the desktop comes by its full
    // path, so a name with a folder in it that names an existing file is a file.
    const bool notASwitch = !arg.empty() && (arg[0] != '/' || arg.find('/', 1) != std::string::npos);
    return notASwitch && FileExists(arg);
}

bool TWinParam::IsDocumentName(const std::string& name)
{
    const std::string ext = UpperCase(ExtractFileExt(name));
    return ext == ".RTF" || ext == ".TXT";
}

void TWinParam::OpenNamedFile(const std::string& name)
{
    // A file named without a switch, as the desktop hands over a file the user
    // opened: an output document by its extension, anything else as a
    // respondent file.  The name keeps its case: it names an existing file.
    if (IsDocumentName(name)) {
        OpenOutputFile = true;
        OutputFileName = name;
    } else {
        OpenDataFile = true;
        DataFileName = name;
    }
}
