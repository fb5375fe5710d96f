/*
 * Completes the name of a transfer file and builds the importer or exporter for a file-type code.
 * It counts the records of an import file by reading it once with an importer of its own, apart
 * from the one the import uses.
 */
#include "commands/TransferFiles.h"

#include "app/Utilities.h"
#include "io/Export.h"
#include "io/Import.h"
#include "platform/FileSystem.h"

std::string TransferFileName(const std::string& name, const std::string& importFolder)
{
    // With folder "C:\IMP", "report" becomes "C:\IMP\report.CSV", while "D:\x.TAB" has both an
    // extension and a folder and stays as it is.
    std::string file = ExtractFileExt(name).empty() ? ChangeFileExt(name, ".CSV") : name;
    if (ExtractFilePath(file).empty()) file = AddBackslash(importFolder) + file;
    return file;
}

std::unique_ptr<TImport> MakeImporter(std::int16_t fileType)
{
    switch (fileType) {
    case ftCommaDelim:
        return std::make_unique<TImportCommaDelim>();
    case ftTabDelim:
        return std::make_unique<TImportTabDelim>();
    case ftFixedAscii:
        return std::make_unique<TImportFixedAscii>();
    // Any other code gives null, which callers must check before use.
    default:
        return nullptr;
    }
}

std::unique_ptr<TExport> MakeExporter(std::int16_t fileType)
{
    switch (fileType) {
    case ftCommaDelim:
        return std::make_unique<TExportCommaDelim>();
    case ftTabDelim:
        return std::make_unique<TExportTabDelim>();
    case ftFixedAscii:
        return std::make_unique<TExportFixedAscii>();
    default:
        return nullptr;
    }
}

int CountImportRecords(const std::string& file, std::int16_t fileType)
{
    std::unique_ptr<TImport> counter = MakeImporter(fileType);
    if (!counter) return 0;
    int total = 0;
    try {
        counter->Open(ResolveFileName(file));
        counter->FileType = fileType;
        TRespData record;
        while (counter->ReadRecord(record)) ++total;
    } catch (const std::exception&) {
        // A file that fails part way counts as 0, not as the records read before the failure.
        total = 0;
    }
    // Close runs after a failed Open or read too.
    counter->Close();
    return total;
}
