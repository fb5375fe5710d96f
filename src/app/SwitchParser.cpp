#include "app/SwitchParser.h"

#include "app/SwitchTable.h"
#include "app/Utilities.h"

#include <cstring>

// The table of switches lives with the parser: its rows set the parser's fields,
// and the parser reads the arguments by its rows.

namespace {

using Arg = TSwitchArgument;

char Upper(char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }

// The placeholder the help writes after the letters.
const char* Placeholder(TSwitchArgument argument)
{
    switch (argument) {
    case Arg::Name:
        return "name";
    case Arg::Number:
        return "n";
    case Arg::None:
        break;
    }
    return "";
}

// The lines --help opens and closes with, around the switches.
const char* const kUsageHead =
    "Usage: zia [switches]\n"
    "Switch letters are case-insensitive; a name follows its switch without a blank and keeps\n"
    "its case.  A relative name is taken from the current folder; a bare name goes to the\n"
    "Data, Import or Output folder of the program settings when one is set.  The actions\n"
    "run in this order, whatever the order of the switches:\n";
const char* const kUsageTail =
    "A run with /X or /XA prints every error and warning on the standard error, and exits\n"
    "with status 1 when an error was shown or a switch was not known.  Without a display\n"
    "it runs on Qt's offscreen platform.\n"
    "Example: zia /DNclass /Iclass.csv /RB /Fclass /XA  (beside class.csv; writes class.DAT\n"
    "and class_1.PDF, class_2.PDF ... there when no folders are set)\n"
    "  --help, -h  this text\n"
    "  --version   the program's version\n"
    "ZIA_DEBUG=1 also lets Qt's own warnings through to the standard error.\n";

// A help line longer than this goes on under its text.
constexpr std::size_t kUsageWidth = 96;

}  // namespace

const std::vector<TSwitch>& SwitchTable()
{
    static const std::vector<TSwitch> table = {
        {"DN", Arg::Name, "create a respondent file (no name: ask)", &TWinParam::NewDataFile,
         [](TWinParam& p, const std::string& name, const std::string&) { p.DataFileName = name; }},
        {"DO", Arg::Name, "open a respondent file (no name: ask)", &TWinParam::OpenDataFile,
         [](TWinParam& p, const std::string& name, const std::string&) { p.DataFileName = name; }},
        {"ON", Arg::Name, "start a new output document", &TWinParam::NewOutputFile,
         [](TWinParam& p, const std::string& name, const std::string&) { p.OutputFileName = name; }},
        {"OO", Arg::Name, "open an output document (no name: ask)", &TWinParam::OpenOutputFile,
         [](TWinParam& p, const std::string& name, const std::string&) { p.OutputFileName = name; }},
        {"I", Arg::Name, "import a data file (.CSV, .TAB or .TXT)", &TWinParam::ImportRequested,
         [](TWinParam& p, const std::string& name, const std::string&) { p.ImportFileName = name; }},
        {"E", Arg::None, "edit every respondent", &TWinParam::EditRequested, nullptr},
        {"A", Arg::None, "administer the test to every respondent", &TWinParam::AdministerRequested, nullptr},
        // Numbers other than 0 to 9, and text that is no number, give 0.
        {"L", Arg::Number, "report language: 0 English (U.S.A.), 1 English (Canada), 2 French (Canada)",
         &TWinParam::LanguageRequested,
         [](TWinParam& p, const std::string& text, const std::string&) {
             int n = 0;
             p.Language = (TryStrToInt(text, n) && n >= 0 && n <= 9) ? n : 0;
         }},
        {"RD", Arg::None, "run Data reports for every respondent", &TWinParam::DataReportRequested, nullptr},
        {"RB", Arg::None, "run Basic reports for every respondent", &TWinParam::BasicReportRequested,
         nullptr},
        {"RE", Arg::None, "run Extended reports for every respondent", &TWinParam::ExtendedReportRequested,
         nullptr},
        {"RG", Arg::None,
         "one group summary of every respondent, after the other reports (with /F, into the one PDF file "
         "named)",
         &TWinParam::GroupSummaryRequested, nullptr},
        // /P and /F overwrite each other: the last one given wins.
        {"P", Arg::None, "send command-line reports to the printer", nullptr,
         [](TWinParam& p, const std::string&, const std::string&) {
             p.ReportDestination = TDestination::Printer;
         }},
        // Without a name, the program's own name in capitals and " Report".
        {"F", Arg::Name, "send command-line reports to numbered PDF files (name_1.PDF, name_2.PDF ...)",
         nullptr,
         [](TWinParam& p, const std::string& text, const std::string& programPath) {
             p.ReportDestination = TDestination::PDF;
             std::string name = text;
             if (name.empty()) name = UpperCase(ChangeFileExt(ExtractFileName(programPath), "")) + " Report";
             p.PDFFileName = ChangeFileExt(name, ".PDF");
         }},
        {"T", Arg::Name, "export every respondent", &TWinParam::ExportRequested,
         [](TWinParam& p, const std::string& name, const std::string&) { p.ExportFileName = name; }},
        {"X", Arg::None, "exit when done", &TWinParam::ExitRequested, nullptr},
        {"XA", Arg::None, "exit when done, answering every question with its default button",
         &TWinParam::ExitRequested,
         [](TWinParam& p, const std::string&, const std::string&) { p.AutoConfirm = true; }},
    };
    return table;
}

const TSwitch* FindSwitch(const std::string& arg)
{
    if (arg.size() < 2 || arg[0] != '/') return nullptr;
    const TSwitch* found = nullptr;
    for (const TSwitch& item : SwitchTable()) {
        const std::size_t length = std::strlen(item.Letters);
        if (arg.size() < 1 + length || (found && std::strlen(found->Letters) >= length)) continue;
        bool match = true;
        for (std::size_t i = 0; i < length && match; ++i) match = Upper(arg[1 + i]) == item.Letters[i];
        if (match) found = &item;
    }
    return found;
}

std::string SwitchSyntax(const TSwitch& item)
{
    return std::string("/") + item.Letters + Placeholder(item.Argument);
}

std::string UsageText()
{
    std::size_t column = 0;
    for (const TSwitch& item : SwitchTable()) column = std::max(column, SwitchSyntax(item).size());
    std::string text = kUsageHead;
    for (const TSwitch& item : SwitchTable()) {
        const std::string indent(2 + column + 2, ' ');
        std::string line = "  " + SwitchSyntax(item);
        line.resize(indent.size(), ' ');
        // Long help goes on under itself, broken between words.
        std::string rest = item.Help;
        while (line.size() + rest.size() > kUsageWidth) {
            const std::size_t room = kUsageWidth - line.size();
            std::size_t cut = rest.rfind(' ', room);
            if (cut == std::string::npos || cut == 0) break;
            text += line + rest.substr(0, cut) + "\n";
            rest = rest.substr(cut + 1);
            line = indent;
        }
        text += line + rest + "\n";
    }
    return text + kUsageTail;
}

std::string SwitchListMarkdown()
{
    // A switch named in a help text is code in the README, as its own column is.
    const auto markdown = [](const std::string& help) {
        std::string out;
        for (std::size_t i = 0; i < help.size();) {
            const bool wordStart = i == 0 || help[i - 1] == ' ' || help[i - 1] == '(';
            std::size_t end = i + 1;
            while (end < help.size() && help[end] >= 'A' && help[end] <= 'Z') ++end;
            if (help[i] == '/' && wordStart && end > i + 1) {
                out += "`" + help.substr(i, end - i) + "`";
                i = end;
            } else {
                out += help[i++];
            }
        }
        return out;
    };
    std::string text = "| switch | action |\n|---|---|\n";
    for (const TSwitch& item : SwitchTable())
        text += std::string("| `/") + item.Letters + "`" + Placeholder(item.Argument) + " | " +
                markdown(item.Help) + " |\n";
    return text;
}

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
