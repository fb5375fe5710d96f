/*
 * Picks the importer format from a file name's extension by exact comparison, so ".cs" or ".dat"
 * gives ftUnknown.
 */
#include "io/ImportExport.h"

#include "app/Utilities.h"

std::int16_t TImportExport::GetFileType(const std::string& fileName)
{
    const std::string ext = UpperCase(ExtractFileExt(fileName)).substr(0, 4);
    if (ext == ".CSV") return ftCommaDelim;
    if (ext == ".TAB") return ftTabDelim;
    if (ext == ".TXT") return ftFixedAscii;
    return ftUnknown;
}
