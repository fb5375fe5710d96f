#pragma once
// Import and export of respondent data files: fixed-column ASCII,
// comma-delimited and tab-delimited.  The importers are in Import.h, the
// exporters in Export.h; this is their common base.
#include <cstdint>
#include <string>

// FileType values, chosen from the file name's extension.
enum : std::int16_t {
    ftUnknown = 0,
    ftCommaDelim = 1,  // ".CSV"
    ftTabDelim = 2,    // ".TAB"
    ftFixedAscii = 3,  // ".TXT"
};

// Help topics of the import and export errors.
enum : int {
    ErrExportCreate = 3521,  // "Error creating <file>: <reason>"
    ErrExportWrite = 3522,   // "Error while exporting: <reason>"
    ErrImportOpen = 3523,    // "Error opening <file>"
    ErrImportRead = 3524,    // "Error while importing: <reason>"
    ErrImportTest = 3525,    // "Incorrect test imported"
    ErrImportType = 3526,    // "Unknown import file type"
    ErrImportScale = 3527,   // "Scale score <n> out of range (0 to 24) for scale <s> on line <l>"
};

class TImportExport {
public:
    TImportExport() = default;
    TImportExport(const TImportExport&) = delete;
    TImportExport& operator=(const TImportExport&) = delete;
    virtual ~TImportExport() = default;

    // The format from the file name: the extension with its dot, upper-cased
    // and cut to four characters, so ".csv" and ".CSVX" are both comma-delimited.
    static std::int16_t GetFileType(const std::string& fileName);

    bool FirstRecord = true;
    std::int16_t FileType = ftUnknown;
};
