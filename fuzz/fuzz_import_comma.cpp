// Any bytes read as a comma-delimited import file, and one respondent exported and imported again.
#include "fuzz_import_harness.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return FuzzImport<TImportCommaDelim, TExportCommaDelim>(data, size, ftCommaDelim);
}
