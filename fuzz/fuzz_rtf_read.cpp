// RTF (or any bytes) read into a document.  Reading never crashes, hangs or
// grows without bound; what was read, written by our writer and read again,
// is the same document.
#include "output/rtf/RtfReader.h"
#include "output/rtf/RtfWriter.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const TRtfDocument document = ReadRtf(std::string_view(reinterpret_cast<const char*>(data), size));
    const std::string rtf = WriteRtf(document);
    if (!(ReadRtf(rtf) == document)) {
        std::fprintf(stderr, "finding: the document written and read again differs\n");
        std::abort();
    }
    return 0;
}
