#pragma once
// The files that import and export read and write: the name a command was
// given made whole, and the importer or exporter for the file's type (from
// its extension: .CSV comma-delimited, .TAB tab-delimited, .TXT fixed columns).
#include <cstdint>
#include <memory>
#include <string>

class TExport;
class TImport;

// ".CSV" when there is no extension, the import folder when there is no folder.
std::string TransferFileName(const std::string& name, const std::string& importFolder);

// The importer or exporter for a file type; none for ftUnknown.
std::unique_ptr<TImport> MakeImporter(std::int16_t fileType);
std::unique_ptr<TExport> MakeExporter(std::int16_t fileType);

// How many records the file of this type holds, read once through; 0 when
// it cannot be read (the import that follows says why).
int CountImportRecords(const std::string& file, std::int16_t fileType);
