#pragma once
// Free functions shared by the program's modules: folders, file copying and
// dated backup names, and the small text functions whose exact behaviour the
// import, export, report and settings code rely on.  They keep no state.
#include <ctime>
#include <string>
#include <vector>

#include "platform/FileSystem.h"

// --- folders and file names -----------------------------------------------
// Appends "/" unless the text is empty or already ends with it.
std::string AddBackslash(const std::string& folder);
bool FileExists(const std::string& name);       // a regular file, case-insensitively
bool DirectoryExists(const std::string& name);  // case-insensitively
// Absolute form of a path relative to the current folder.
std::string ExpandFileName(const std::string& name);
// Folder part with the trailing "/" ("" when none), file part, extension with its ".".
std::string ExtractFilePath(const std::string& name);
std::string ExtractFileName(const std::string& name);
std::string ExtractFileExt(const std::string& name);
// Replaces the extension (adds it when there is none).
std::string ChangeFileExt(const std::string& name, const std::string& ext);
// A file about to be created: its folders as they exist, found without regard
// to case (ResolveFileName), and its own name as given, so "/HOME/ME/REPORTS/G"
// names /home/me/Reports/G.  Folders that do not exist are left as given.
std::string ResolveNewFileName(const std::string& name);

// --- files -------------------------------------------------------------------
// Copies source to destination in blocks of 2048 bytes; throws ZiaIOError
// (no code) with "Error (<reason>) reading <source>", "Error (<reason>) writing
// <destination>" or "Error copying <source> to <destination>".  Two names of
// one file (same device and inode) copy nothing.
void CopyFileChecked(const std::string& source, const std::string& destination);
void DeleteIfEmpty(const std::string& name);
// Creates the file empty, only when no file of that name exists; false when
// it exists or cannot be created (errno says which).
bool CanCreateFile(const std::string& name);
// folder + prefix + six digits + extension, reserved as an empty file; the
// number is day*10000 + hour*300 + minute (+1 for each name already taken,
// at most 300 tries).  Empty when no name could be made.
std::string MakeDatedFileName(const std::string& folder, const std::string& prefix,
                              const std::string& extension);
std::string MakeDatedFileName(const std::string& folder, const std::string& prefix,
                              const std::string& extension, const std::tm& now);
// Deletes the files in folder matching pattern (wildcards * and ?, any case)
// whose age in whole days (today's date minus the date of last change) exceeds days.
void DeleteOldFiles(const std::string& folder, const std::string& pattern, int days);

// --- text --------------------------------------------------------------------
std::string TrimSpaces(const std::string& text);
std::string TrimLeftSpaces(const std::string& text);
std::string TrimRightSpaces(const std::string& text);
std::string PadLeft(const std::string& text, char ch, int length);
std::string PadRight(const std::string& text, char ch, int length);
std::string PluralSuffix(bool plural);
// Field n (from 1) of text split at delimiter; past the last field, "".
std::string ExtractField(const std::string& text, char delimiter, int n);
// Decimal number with the user's decimal separator (or the one given); def when it does not convert.
double StrToFloatDefault(const std::string& text, double def);
double StrToFloatDefault(const std::string& text, double def, char decimalSeparator);
// Strict decimal integer (optional sign, blanks not allowed); false when it does not convert.
bool TryStrToInt(const std::string& text, int& value);
int StrToIntDefault(const std::string& text, int def);
bool IsAllDigits(const std::string& text);
int FindListEntry(const std::vector<std::string>& list, const std::string& text, bool exact);
std::string BaseFileName(const std::string& path);
std::string UpperCase(const std::string& text);  // ASCII letters only, as file names need
