#pragma once
// Every user setting of the program, and the settings file NORVAZIA.INI.
// One object is shared by the whole program; the settings dialogs edit a copy
// (Assign) and hand it back when the user confirms.
#include <array>
#include <functional>
#include <string>

#include "platform/FontDescription.h"

// What the settings need of the screen: its size in pixels and a way to
// measure a one-line text in a font at a given height.  The program hands in
// the real screen at start-up; without it a plain estimate stands in.
struct TScreenMetrics {
    int Width = 1024;
    int Height = 768;
    std::function<int(const TFontSpec& font, int height, const std::string& text)> TextWidth;
};
const TScreenMetrics& ScreenMetrics();
void SetScreenMetrics(const TScreenMetrics& metrics);

// The report font's size in points when the settings give none that works:
// its default, and what a size of 0 or less, or one above the largest size
// the font dialogs offer, falls back to when the settings file is read.
constexpr int DefaultOutputFontSize = 11;
constexpr int MaxOutputFontSize = 72;

class TDefaults {
public:
    TDefaults();

    int ScreenWidth;
    int ScreenHeight;
    TFontSpec ScreenFont;
    TFontSpec AdminFont;
    TFontSpec OutputFont;
    std::string DataDirectory;
    std::string ImportDirectory;
    std::string OutputDirectory;
    // The folders as the program uses them: the one set, or, while none is
    // set, the user's documents folder (never the folder the program is
    // installed in).  File dialogs start there and backups go there.
    std::string DataFolder() const;
    std::string ImportFolder() const;
    std::string OutputFolder() const;
    std::array<std::string, 4> DataFiles;    // newest first
    std::array<std::string, 4> OutputFiles;  // newest first
    bool BackupEnabled;
    int BackupDays;
    int LastReportType;
    int AdminLanguage;
    // The test read aloud to the respondent (opt-in: it changes how the test is given).
    bool ReadAloud;
    bool ShowImages;
    int ReportLanguage;
    int MissingResponses;
    int MaxMissingItems;
    float LeftMargin;
    float RightMargin;
    float TopMargin;
    float BottomMargin;
    std::string PaperType;
    int Orientation;
    std::string PaperBin;
    int Duplex;
    int Copies;
    std::string DefaultPrinter;
    bool Collate;
    int SendToPrinter;

    void SetDefaults();
    void SetMaxMissingItems(int n) { MaxMissingItems = n; }
    void Assign(const TDefaults& other) { *this = other; }
    // Reads the file over the current values; a missing file or key leaves
    // them, and so does a margin below 0, above 3 inches or not finite.
    void Load(const std::string& path);
    // Writes every key over what the file on disk holds, keeping the keys,
    // sections and comments it does not know; a value that holds a line
    // break is not written.  Throws ZiaError 2543 "Save Error: <path>" when
    // the file cannot be written, and leaves the old file as it was; also
    // when the file is there but marked read-only, not ours to write, or
    // could not be read (the caller shows it and goes on).
    void Save(const std::string& path) const;
    // Push a name onto the front of a recent-file list; an empty name, or one
    // that holds a line break, changes nothing.
    void AddDataFile(const std::string& name);
    void AddOutputFile(const std::string& name);
    int FitAdminFontHeight() const;

    static std::string PaperTypeName(int code);
    static std::string PaperBinName(int code);
    // A margin as the file holds it: up to 15 significant digits of the 32-bit
    // value, with the given decimal separator (0.1 gives 0.100000001490116).
    static std::string FormatMargin(float value, char decimalSeparator);

    bool operator==(const TDefaults&) const = default;
};

// The point size of report text of the given size, as both back ends, every
// report and the font dialog take it: a size above 0 is itself; 0 or less is
// relative to the report font (the settings' OutputFont), the font's size
// less size (0 is the font's size, -2 two points larger).  A report font
// without a size (0 or less) counts as DefaultOutputFontSize.
int OutputPointSize(const TFontSpec& outputFont, int size = 0);

// The settings file's full path: the common data folder, "NorvaSoft for Windows/NORVAZIA.INI".
std::string SettingsFolder();
std::string SettingsPath();
