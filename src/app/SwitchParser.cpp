#include "app/SwitchParser.h"

#include "app/SwitchTable.h"
#include "app/Utilities.h"

#include <cstring>

TWinParam::TWinParam(const std::vector<std::string>& args, const std::string& programPath)
{
    for (const auto& arg : args) ParseArgument(arg, programPath);
}

void TWinParam::ParseArgument(const std::string& arg, const std::string& programPath)
{
    if (IsFileArgument(arg)) {
        OpenNamedFile(arg);
        return;
    }
    // The switch letters are read without regard to case; a name after them
    // keeps the case it was typed in, as names do on this system.
    const TSwitch* item = FindSwitch(arg);
    if (!item) {
        Ignored.push_back(arg);
        return;
    }
    if (item->Pending) this->*(item->Pending) = true;
    if (item->Take) item->Take(*this, arg.substr(1 + std::strlen(item->Letters)), programPath);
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
