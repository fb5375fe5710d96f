// Any bytes read as a tab-delimited import file, and one respondent exported and imported again.
#include "fuzz_import_harness.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return FuzzImport<TImportTabDelim, TExportTabDelim>(data, size, ftTabDelim);
}
