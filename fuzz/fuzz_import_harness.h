#pragma once
// The body of the import fuzzers, two checks on one input:
//  - the input as a file: the importer reads it to the end, and anything but
//    a sane record or one of the import errors is a finding;
//  - the input as a respondent: the record it describes, exported in the
//    same format and imported again, must come back field for field (a field
//    that lands in the wrong place, or a character lost on the way, is a
//    finding, not only a crash).
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "app/TextCodec.h"
#include "app/ZiaError.h"
#include "io/Export.h"
#include "io/Import.h"

namespace {

void Check(bool condition, const char* what = "")
{
    if (!condition) {
        std::fprintf(stderr, "finding: %s\n", what);
        std::abort();
    }
}

void CheckRecord(const TRespData& record)
{
    for (char r : record.Responses) Check(r == 'A' || r == 'B' || r == '*', "a response other than A, B, *");
    for (auto s : record.ScaleScores) Check(s >= 0 && s <= 24, "a scale score outside 0 to 24");
    for (const std::string* text : {&record.LastName(), &record.FirstName(), &record.MiddleName()}) {
        Check(IsValidUtf8(*text), "a name that is not UTF-8");
        Check(Utf8Length(*text) <= 25, "a name longer than 25");
    }
    Check(IsValidUtf8(record.IDNumber()) && Utf8Length(record.IDNumber()) <= 15, "a bad ID number");
    Check(IsValidUtf8(record.Gender()) && Utf8Length(record.Gender()) <= 1, "a bad gender");
}

// A file in memory under a name the importer can open.
const std::string& MemoryFile(const std::uint8_t* data, std::size_t size)
{
    static const int fd = ::memfd_create("zia_import", 0);
    static const std::string name = "/proc/self/fd/" + std::to_string(fd);
    Check(fd >= 0, "no memory file");
    Check(::ftruncate(fd, 0) == 0, "ftruncate");
    Check(size == 0 || ::pwrite(fd, data, size, 0) == static_cast<ssize_t>(size), "pwrite");
    return name;
}

// A folder of the run's own under $TMPDIR (else /tmp), removed at exit.
std::string& ScratchFolderName()
{
    static std::string folder;
    return folder;
}

void RemoveScratchFolder()
{
    std::remove((ScratchFolderName() + "/export").c_str());
    ::rmdir(ScratchFolderName().c_str());
}

const std::string& ScratchFolder()
{
    std::string& folder = ScratchFolderName();
    if (folder.empty()) {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/zia-fuzz-import-XXXXXX";
        Check(::mkdtemp(pattern.data()) != nullptr, "no scratch folder");
        folder = pattern;
        std::atexit(RemoveScratchFolder);
    }
    return folder;
}

// Takes the input byte by byte; zero once it is used up.
class TBytes {
public:
    TBytes(const std::uint8_t* data, std::size_t size) : FData(data), FSize(size) {}
    unsigned Next() { return FPos < FSize ? FData[FPos++] : 0; }
    unsigned Below(unsigned n) { return Next() % n; }

private:
    const std::uint8_t* FData;
    std::size_t FSize;
    std::size_t FPos = 0;
};

// A text a user could type into a field: letters of Windows-1252 (which the
// files are written in), blanks, punctuation, quotes and the delimiters, but
// no line break, no other control character, and no blank at either end
// (the edit fields and the importers trim them).
std::string Text(TBytes& in, std::size_t capacity)
{
    static const std::string alphabet[] = {"a", "b", "Z",  "0", "9", " ", ",", ";", "\"", "'",  "-", ".",
                                           "é", "È", "ü",  "Ç", "ß", "æ", "Œ", "€", "ÿ",  "\t", "(", "=",
                                           "|", "*", "\\", "/", "ñ", "«", "»", "’", "ï",  "x",  "Q", " "};
    const std::size_t length = in.Below(unsigned(capacity + 1));
    std::string out;
    for (std::size_t i = 0; i < length; ++i) out += alphabet[in.Below(sizeof alphabet / sizeof *alphabet)];
    while (!out.empty() && (out.front() == ' ' || out.front() == '\t')) out.erase(0, 1);
    while (!out.empty() && (out.back() == ' ' || out.back() == '\t')) out.pop_back();
    return out;
}

// The respondent the input describes.
TRespData Respondent(TBytes& in)
{
    TRespData r;
    r.SetLastName(Text(in, TRespData::NameSize));
    r.SetFirstName(Text(in, TRespData::NameSize));
    r.SetMiddleName(Text(in, TRespData::NameSize));
    r.SetIDNumber(Text(in, TRespData::IDNumberSize));
    static const char* const genders[] = {"", "M", "F"};
    r.SetGender(genders[in.Below(3)]);
    r.Age = std::int16_t(in.Below(1000));
    const unsigned kind = in.Below(3);  // responses, scale scores, or both
    if (kind != 1)
        for (char& c : r.Responses) c = "AB*"[in.Below(3)];
    if (kind != 0)
        for (auto& s : r.ScaleScores) s = std::int32_t(in.Below(25));
    return r;
}

template <class TExporter, class TImporter>
void CheckRoundTrip(TBytes& in, std::int16_t fileType)
{
    const TRespData original = Respondent(in);
    const std::string exported = ScratchFolder() + "/export";
    {
        TExporter exporter('.');
        exporter.Open(exported);
        TRespData copy = original;
        exporter.WriteRecord(copy);
        exporter.Close();
    }
    std::string bytes;
    {
        std::ifstream file(exported, std::ios::binary);
        std::ostringstream text;
        text << file.rdbuf();
        bytes = text.str();
    }
    // A fixed-column file is exported with a header line that the importer
    // does not take.
    if (fileType == ftFixedAscii) bytes.erase(0, bytes.find("\r\n") + 2);
    // A file that happens to be valid UTF-8 as a whole ("æ€€" in Windows-1252
    // is the UTF-8 of one Chinese character) is read as UTF-8, as every file
    // that is: its texts are then not the ones written, and are not compared
    // (nor, in fixed columns, which count characters, anything after them).
    bool textsAmbiguous = IsValidUtf8(bytes);
    if (textsAmbiguous) {
        textsAmbiguous = false;
        for (unsigned char c : bytes) textsAmbiguous = textsAmbiguous || c >= 0x80;
    }
    if (textsAmbiguous && fileType == ftFixedAscii) return;
    TImporter import;
    import.Open(MemoryFile(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
    import.FileType = fileType;
    TRespData back;
    try {
        Check(import.ReadRecord(back), "the exported record did not read back");
    } catch (const ZiaIOError& e) {
        std::fprintf(stderr, "%s\nfile: %s\n", e.what(), bytes.c_str());
        Check(false, "the exported record was refused");
    }
    import.Close();
    auto same = [&](const std::string& a, const std::string& b, const char* field) {
        if (a == b) return;
        std::fprintf(stderr, "%s: exported \"%s\", imported \"%s\"\nfile: %s\n", field, a.c_str(), b.c_str(),
                     bytes.c_str());
        Check(false, "a field came back changed");
    };
    if (!textsAmbiguous) {
        same(original.LastName(), back.LastName(), "last name");
        same(original.FirstName(), back.FirstName(), "first name");
        same(original.MiddleName(), back.MiddleName(), "middle name");
        same(original.IDNumber(), back.IDNumber(), "ID number");
    }
    same(original.Gender(), back.Gender(), "gender");
    // The fixed columns hold two digits of age; a larger age is left blank (not given).
    const int age = fileType == ftFixedAscii && original.Age > 99 ? 0 : original.Age;
    same(std::to_string(age), std::to_string(back.Age), "age");
    same(original.ResponsesText(), back.ResponsesText(), "responses");
    for (int i = 0; i < ZIA_SCALES; ++i)
        same(std::to_string(original.ScaleScores[std::size_t(i)]),
             std::to_string(back.ScaleScores[std::size_t(i)]), "scale score");
}

template <class TImporter, class TExporter>
int FuzzImport(const std::uint8_t* data, std::size_t size, std::int16_t fileType)
{
    TImporter import;
    try {
        import.Open(MemoryFile(data, size));
        import.FileType = fileType;
        TRespData record;
        std::size_t records = 0;
        while (import.ReadRecord(record)) {
            CheckRecord(record);
            Check(++records <= size, "more records than bytes");  // a record takes at least one byte
        }
    } catch (const ZiaIOError& e) {
        Check(e.Code >= 3525 && e.Code <= 3527, "an import error of another kind");
    }
    import.Close();

    TBytes in(data, size);
    CheckRoundTrip<TExporter, TImporter>(in, fileType);
    return 0;
}

}  // namespace
