/*
 * Keeps every user setting in TDefaults and moves it to and from the settings file through
 * TIniFile. SetDefaults fills the built-in values, Load reads the file over whatever the object
 * holds, and Save writes each value back, refusing files it may not replace. Two process-wide
 * objects feed both directions: the screen metrics, to which the admin font height is fitted and
 * whose size is saved beside it, and the format settings, whose decimal separator every margin is
 * written and read with. Paper, bin and printer names are quoted on save and unquoted on load, so
 * they read back as they were written.
 */
#include "app/Defaults.h"

#include "app/FormatSettings.h"
#include "app/IniFile.h"
#include "app/Utilities.h"
#include "app/ZiaError.h"
#include "platform/FileSystem.h"

#include <cmath>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

namespace {

TScreenMetrics& CurrentScreen()
{
    // The metrics live in a function-local static, made on the first call and replaced whole by
    // SetScreenMetrics. With the estimate, ten X's at height 20 in a font that is not bold measure
    // 10 * 20 * 12 / 20 = 120 pixels.
    static TScreenMetrics metrics{1024, 768, [](const TFontSpec& font, int height, const std::string& text) {
                                      // A stand-in for font metrics: an average character is a little over half the height.
                                      return static_cast<int>(text.size()) * height * (font.Bold ? 13 : 12) /
                                             20;
                                  }};
    return metrics;
}

std::string Resolution()
{
    // Saved with the admin font and compared on load, so "1024x768" on both sides keeps the stored
    // height.
    return std::to_string(ScreenMetrics().Width) + "x" + std::to_string(ScreenMetrics().Height);
}

// Each single quote is doubled, so O'Neil is written as 'O''Neil'; Unquoted turns it back.
std::string Quoted(const std::string& value)
{
    std::string out = "'";
    for (char c : value) {
        out += c;
        if (c == '\'') out += '\'';
    }
    return out + "'";
}

// A value written between single quotes with its quotes doubled reads back as
// it was written; a value without enclosing quotes is taken as it stands.
std::string Unquoted(const TIniFile& ini, const std::string& section, const std::string& key,
                     const std::string& def)
{
    std::string raw;
    if (!ini.ReadRaw(section, key, raw)) return def;
    // Traced: 'O''Neil' has the inner text O''Neil; the first quote of the pair is kept and the
    // second skipped, giving O'Neil. A lone quote inside is kept as it stands.
    if (raw.size() >= 2 && raw.front() == '\'' && raw.back() == '\'') {
        std::string out;
        const std::string inner = raw.substr(1, raw.size() - 2);
        for (std::size_t i = 0; i < inner.size(); ++i) {
            out += inner[i];
            if (inner[i] == '\'' && i + 1 < inner.size() && inner[i + 1] == '\'') ++i;
        }
        return out;
    }
    // A value without enclosing single quotes, such as one typed by hand, goes through ReadString
    // like any other string.
    return ini.ReadString(section, key, def);
}

// A stored folder replaces the field only if it exists now; the field, new or kept, is then
// expanded to a full name. An empty field stays empty, so the folder accessors fall back to the
// documents folder.
void ReadFolder(const TIniFile& ini, const std::string& key, std::string& field)
{
    const std::string value = ini.ReadString("Directories", key, field);
    if (!value.empty() && DirectoryExists(value)) field = ResolveFileName(value);
    if (!field.empty()) field = ExpandFileName(field);
}

void ReadFont(const TIniFile& ini, const std::string& section, TFontSpec& font)
{
    font.Name = ini.ReadString(section, "Name", font.Name);
    font.Color = ini.ReadInteger(section, "Color", font.Color);
    if (ini.ReadBool(section, "Bold", font.Bold)) font.Bold = true;
    if (ini.ReadBool(section, "Italic", font.Italic)) font.Italic = true;
}

// The largest margin a page can take, in inches.
constexpr float MaxMargin = 3.0f;

void ReadMargin(const TIniFile& ini, const std::string& key, float& field)
{
    const char sep = FormatSettings().DecimalSeparator;
    // The current value, formatted with the same separator, is the default, so a missing key
    // parses back to the value already held.
    const std::string text = ini.ReadString("Reports", key, TDefaults::FormatMargin(field, sep));
    // A margin that is no number, or one no page can have (below 0, above 3
    // inches, or too large to hold), keeps the current value.
    const auto value = static_cast<float>(StrToFloatDefault(text, field, sep));
    // Traced: "2,5" with a comma separator gives 2.5 and is taken; "5" is above MaxMargin and "-1"
    // below 0, so both leave the field unchanged.
    if (std::isfinite(value) && value >= 0.0f && value <= MaxMargin) field = value;
}

// A plain string setting: written as it is, unless the reader would change
// it (blanks at its ends are trimmed, one pair of enclosing quotes is
// stripped); then it goes between double quotes, which the reader strips.
void WritePlain(TIniFile& ini, const std::string& section, const std::string& key, const std::string& value)
{
    // Traced: " x" has a blank end and is written as " x" inside double quotes; 'a' is wrapped the
    // same way. A lone quote character is too short to count as quoted.
    const bool blankEnd = !value.empty() && (std::string(" \t").find(value.front()) != std::string::npos ||
                                             std::string(" \t").find(value.back()) != std::string::npos);
    const bool quoted =
        value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front();
    ini.WriteString(section, key, blankEnd || quoted ? '"' + value + '"' : value);
}

// A name that holds a line break (legal in a Linux file name) cannot be kept in the file.
bool HasLineBreak(const std::string& text) { return text.find_first_of("\r\n") != std::string::npos; }

void ReadList(const TIniFile& ini, const std::string& section, std::array<std::string, 4>& list)
{
    // The keys are "1" to "4"; a missing key keeps that slot's current name.
    for (int i = 0; i < 4; ++i) list[i] = ini.ReadString(section, std::to_string(i + 1), list[i]);
}

// Traced: pushing c onto [a,b,c,d] removes the c at slot 2, giving [a,b,d,d], then shifts right
// and puts c first: [c,a,b,d]. A new name e gives [e,a,b,c] and drops d. A match in the last slot
// needs no removal because the shift drops that slot anyway.
void PushName(std::array<std::string, 4>& list, const std::string& name)
{
    if (name.empty() || HasLineBreak(name)) return;
    for (int i = 0; i < 3; ++i)
        if (list[i] == name)
            for (int j = i; j < 3; ++j) list[j] = list[j + 1];
    for (int j = 3; j > 0; --j) list[j] = list[j - 1];
    list[0] = name;
}

}  // namespace

const TScreenMetrics& ScreenMetrics() { return CurrentScreen(); }
void SetScreenMetrics(const TScreenMetrics& metrics) { CurrentScreen() = metrics; }

TDefaults::TDefaults() { SetDefaults(); }

// AdminFont.Height is fitted last, after AdminFont has its name, because the measurer reads the
// font it is given. Margins are in inches.
void TDefaults::SetDefaults()
{
    ScreenWidth = 640;
    ScreenHeight = 480;
    ScreenFont = {"MS Sans Serif", 0, false, false, -15, 0};
    AdminFont = {"Arial", 0, false, false, 0, 0};
    OutputFont = {"Times New Roman", 0, false, false, 0, DefaultOutputFontSize};
    DataDirectory.clear();
    ImportDirectory.clear();
    OutputDirectory.clear();
    DataFiles = {};
    OutputFiles = {};
    BackupEnabled = true;
    BackupDays = 10;
    LastReportType = 2;
    AdminLanguage = 0;
    ReadAloud = false;
    ShowImages = true;
    ReportLanguage = 0;
    MissingResponses = 1;
    MaxMissingItems = 0;
    LeftMargin = 1.0f;
    RightMargin = 1.0f;
    TopMargin = 0.75f;
    BottomMargin = 0.75f;
    PaperType.clear();
    Orientation = 0;
    PaperBin.clear();
    Duplex = 1;
    Copies = 1;
    DefaultPrinter.clear();
    Collate = true;
    SendToPrinter = 0;
    AdminFont.Height = FitAdminFontHeight();
}

int TDefaults::FitAdminFontHeight() const
{
    const TScreenMetrics& screen = ScreenMetrics();
    // The admin font is the tallest that fits ten X's in 14% of the screen width, give or take one
    // step (see below).
    const double limit = 0.14 * screen.Width;
    // The first height measured is 2; the loop stops at the first height whose text is wider than
    // the limit and returns that height, or at the screen height. With the estimate on a 1024-wide
    // screen the limit is 143.36: height 23 measures 138 and 24 measures 144, so the result is 24.
    int height = 1;
    // A measurer that never grows would loop for ever; no real font is taller than the screen.
    while (height < screen.Height) {
        ++height;
        if (screen.TextWidth(AdminFont, height, "XXXXXXXXXX") > limit) break;
    }
    return height;
}

std::string TDefaults::PaperTypeName(int code)
{
    // Used by Load when the file holds the paper as a number: "9" becomes A4, and any code not
    // listed here becomes LETTER.
    switch (code) {
    case 5:
        return "LEGAL";
    case 6:
        return "STATEMENT";
    case 7:
        return "EXECUTIVE";
    case 8:
        return "A3";
    case 9:
        return "A4";
    case 11:
        return "A5";
    case 12:
        return "B4";
    case 13:
        return "B5";
    case 17:
        return "11X17";
    default:
        return "LETTER";
    }
}

// Any code not listed here, 0 included, becomes AUTO.
std::string TDefaults::PaperBinName(int code)
{
    switch (code) {
    case 1:
        return "UPPER";
    case 2:
        return "LOWER";
    case 3:
        return "MIDDLE";
    case 4:
        return "MANUAL";
    default:
        return "AUTO";
    }
}

std::string TDefaults::FormatMargin(float value, char decimalSeparator)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.15g", static_cast<double>(value));
    std::string text = buf;
    // The separator is swapped in because ReadMargin parses with the same separator.
    if (decimalSeparator != '.')
        for (char& c : text)
            if (c == '.') c = decimalSeparator;
    return text;
}

std::string TDefaults::DataFolder() const
{
    return DataDirectory.empty() ? DocumentsFolder() : DataDirectory;
}

std::string TDefaults::ImportFolder() const
{
    return ImportDirectory.empty() ? DocumentsFolder() : ImportDirectory;
}

std::string TDefaults::OutputFolder() const
{
    return OutputDirectory.empty() ? DocumentsFolder() : OutputDirectory;
}

void TDefaults::AddDataFile(const std::string& name) { PushName(DataFiles, name); }
void TDefaults::AddOutputFile(const std::string& name) { PushName(OutputFiles, name); }

void TDefaults::Load(const std::string& path)
{
    // A missing file leaves every field as it was, since each read falls back to the current
    // value.
    const TIniFile ini(path);
    ScreenWidth = ini.ReadInteger("Screen", "Width", ScreenWidth);
    ScreenHeight = ini.ReadInteger("Screen", "Height", ScreenHeight);

    ReadFolder(ini, "Data", DataDirectory);
    ReadFolder(ini, "Import", ImportDirectory);
    ReadFolder(ini, "Output", OutputDirectory);

    ReadFont(ini, "Screen Font", ScreenFont);
    ScreenFont.Height = ini.ReadInteger("Screen Font", "Height", ScreenFont.Height);

    ReadFont(ini, "Admin Font", AdminFont);
    AdminFont.Height = ini.ReadInteger("Admin Font", "Height", AdminFont.Height);
    // A file written on another screen gets a height that fits this one.
    if (ini.ReadString("Admin Font", "Resolution", Resolution()) != Resolution())
        AdminFont.Height = FitAdminFontHeight();

    // Unlike most keys, a missing Show key sets true whatever the field held before; the two
    // Backup keys below likewise fall back to true and 10.
    ShowImages = ini.ReadBool("Images", "Show", true);

    ReadFont(ini, "Output Font", OutputFont);
    OutputFont.Size = ini.ReadInteger("Output Font", "Size", OutputFont.Size);
    // Every report is laid out in this size (text, line heights, the profile
    // bars): a size that cannot be printed is replaced here, once.
    if (OutputFont.Size <= 0 || OutputFont.Size > MaxOutputFontSize) OutputFont.Size = DefaultOutputFontSize;

    ReadList(ini, "Data Files", DataFiles);
    ReadList(ini, "Output Files", OutputFiles);

    BackupEnabled = ini.ReadBool("Backup", "Enabled", true);
    BackupDays = ini.ReadInteger("Backup", "Days", 10);
    LastReportType = ini.ReadInteger("Reports", "Last Type", LastReportType);
    AdminLanguage = ini.ReadInteger("Administration", "Language", AdminLanguage);
    ReadAloud = ini.ReadBool("Administration", "Read Aloud", ReadAloud);
    ReportLanguage = ini.ReadInteger("Reports", "Language", ReportLanguage);
    MissingResponses = ini.ReadInteger("Reports", "Missing Responses", MissingResponses);
    MaxMissingItems = ini.ReadInteger("Reports", "Maximum Missing Items", MaxMissingItems);

    ReadMargin(ini, "LeftMargin", LeftMargin);
    ReadMargin(ini, "RightMargin", RightMargin);
    ReadMargin(ini, "TopMargin", TopMargin);
    ReadMargin(ini, "BottomMargin", BottomMargin);

    PaperType = Unquoted(ini, "Reports", "PaperType", PaperType);
    // A type stored as a number is turned into its name, so the field always holds a name after
    // loading.
    if (IsAllDigits(PaperType)) PaperType = PaperTypeName(StrToIntDefault(PaperType, 0));
    Orientation = ini.ReadInteger("Reports", "Orientation", Orientation);
    PaperBin = Unquoted(ini, "Reports", "PaperBin", PaperBin);
    if (IsAllDigits(PaperBin)) PaperBin = PaperBinName(StrToIntDefault(PaperBin, 0));
    Duplex = ini.ReadInteger("Reports", "Duplex", Duplex);
    Copies = ini.ReadInteger("Reports", "Copies", Copies);
    DefaultPrinter = Unquoted(ini, "Reports", "DefaultPrinter", DefaultPrinter);
    Collate = ini.ReadBool("Reports", "Collate", Collate);
    SendToPrinter = ini.ReadInteger("Reports", "SendToPrinter", SendToPrinter);
}

void TDefaults::Save(const std::string& path) const
{
    // The name is resolved once, so the check and the write below act on the same file.
    const std::string file = ResolveFileName(path);
    // Keys already in the file keep their place, and keys, sections and
    // comments we do not know stay; new ones follow in our order.
    TIniFile ini(file);
    // A file we may not write (marked read-only, or another user's), or one
    // we could not read, is the user's to keep: replacing it would lose
    // what it holds.
    struct stat st;
    // A file that does not exist yet passes the check and is created by the save.
    const bool exists = ::stat(file.c_str(), &st) == 0;
    if (exists && (ini.ReadFailed() || !S_ISREG(st.st_mode) || (st.st_mode & S_IWUSR) == 0 ||
                   ::access(file.c_str(), W_OK) != 0))
        throw ZiaError(2543, "Save Error: " + path);
    ini.WriteInteger("Screen", "Width", ScreenWidth);
    ini.WriteInteger("Screen", "Height", ScreenHeight);
    WritePlain(ini, "Directories", "Data", DataDirectory);
    WritePlain(ini, "Directories", "Import", ImportDirectory);
    WritePlain(ini, "Directories", "Output", OutputDirectory);
    // The output font is stored by point size; the screen and admin fonts by pixel height.
    auto writeFont = [&](const std::string& section, const TFontSpec& font, bool points) {
        WritePlain(ini, section, "Name", font.Name);
        if (points) {
            ini.WriteInteger(section, "Size", font.Size);
        } else {
            ini.WriteInteger(section, "Height", font.Height);
        }
        ini.WriteInteger(section, "Color", font.Color);
        ini.WriteBool(section, "Bold", font.Bold);
        ini.WriteBool(section, "Italic", font.Italic);
    };
    writeFont("Screen Font", ScreenFont, false);
    writeFont("Admin Font", AdminFont, false);
    // Written so that Load can tell when the file came from a screen of another size.
    ini.WriteString("Admin Font", "Resolution", Resolution());
    ini.WriteBool("Images", "Show", ShowImages);
    writeFont("Output Font", OutputFont, true);
    for (int i = 0; i < 4; ++i) WritePlain(ini, "Data Files", std::to_string(i + 1), DataFiles[i]);
    for (int i = 0; i < 4; ++i) WritePlain(ini, "Output Files", std::to_string(i + 1), OutputFiles[i]);
    ini.WriteBool("Backup", "Enabled", BackupEnabled);
    ini.WriteInteger("Backup", "Days", BackupDays);
    ini.WriteInteger("Administration", "Language", AdminLanguage);
    ini.WriteBool("Administration", "Read Aloud", ReadAloud);
    // The same separator ReadMargin parses with, so margins read back in this locale.
    const char sep = FormatSettings().DecimalSeparator;
    ini.WriteInteger("Reports", "Last Type", LastReportType);
    ini.WriteInteger("Reports", "Language", ReportLanguage);
    ini.WriteInteger("Reports", "Missing Responses", MissingResponses);
    ini.WriteInteger("Reports", "Maximum Missing Items", MaxMissingItems);
    ini.WriteString("Reports", "LeftMargin", FormatMargin(LeftMargin, sep));
    ini.WriteString("Reports", "RightMargin", FormatMargin(RightMargin, sep));
    ini.WriteString("Reports", "TopMargin", FormatMargin(TopMargin, sep));
    ini.WriteString("Reports", "BottomMargin", FormatMargin(BottomMargin, sep));
    // Single-quoted with doubled quotes, matching Unquoted on load.
    ini.WriteString("Reports", "PaperType", Quoted(PaperType));
    ini.WriteInteger("Reports", "Orientation", Orientation);
    ini.WriteString("Reports", "PaperBin", Quoted(PaperBin));
    ini.WriteInteger("Reports", "Duplex", Duplex);
    ini.WriteInteger("Reports", "Copies", Copies);
    ini.WriteString("Reports", "DefaultPrinter", Quoted(DefaultPrinter));
    ini.WriteBool("Reports", "Collate", Collate);
    ini.WriteInteger("Reports", "SendToPrinter", SendToPrinter);
    // Any failure of the write itself becomes the same 2543 error as a refused file.
    try {
        ini.SaveToFile(file);
    } catch (const std::exception&) {
        throw ZiaError(2543, "Save Error: " + path);
    }
}

int OutputPointSize(const TFontSpec& outputFont, int size)
{
    if (size > 0) return size;
    const int base = outputFont.Size > 0 ? outputFont.Size : DefaultOutputFontSize;
    return base - size;
}

std::string SettingsFolder() { return CommonDataFolder() + "NorvaSoft for Windows/"; }
std::string SettingsPath() { return SettingsFolder() + "NORVAZIA.INI"; }
