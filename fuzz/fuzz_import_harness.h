#pragma once
// The body of the import fuzzers: the input becomes a file in memory, the
// importer reads it to the end, and anything but a sane record or one of the
// import errors is a finding.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/TextCodec.h"
#include "app/ZiaError.h"
#include "io/ZIAImport.h"

namespace {

void Check(bool condition)
{
    if (!condition) std::abort();
}

void CheckRecord(const TRespData& record)
{
    for (char r : record.Responses) Check(r == 'A' || r == 'B' || r == '*');
    for (auto s : record.ScaleScores) Check(s >= 0 && s <= 24);
    for (const std::string* text : {&record.LastName(), &record.FirstName(), &record.MiddleName()}) {
        Check(IsValidUtf8(*text));
        Check(Utf8Length(*text) <= 25);
    }
    Check(IsValidUtf8(record.IDNumber()) && Utf8Length(record.IDNumber()) <= 15);
    Check(IsValidUtf8(record.Gender()) && Utf8Length(record.Gender()) <= 1);
}

template <class TImporter>
int FuzzImport(const std::uint8_t* data, std::size_t size, std::int16_t fileType)
{
    static const int fd = ::memfd_create("zia_import", 0);
    static const std::string name = "/proc/self/fd/" + std::to_string(fd);
    Check(fd >= 0);
    Check(::ftruncate(fd, 0) == 0);
    Check(size == 0 || ::pwrite(fd, data, size, 0) == static_cast<ssize_t>(size));

    TImporter import;
    try {
        import.Open(name);
        import.FileType = fileType;
        TRespData record;
        std::size_t records = 0;
        while (import.ReadRecord(record)) {
            CheckRecord(record);
            Check(++records <= size);  // a record takes at least one byte
        }
    } catch (const ZiaIOError& e) {
        Check(e.Code >= 3525 && e.Code <= 3527);
    }
    import.Close();
    return 0;
}

}  // namespace
