// Opens and walks an arbitrary file pair with the ISAM engine, then rebuilds
// it and walks it again.  Input: a 4-byte little-endian length n, n bytes of
// the data file, and the index file in the rest.  Whatever the bytes, the
// engine must refuse or read them without crashing or hanging, and a walk
// must give strictly ascending keys.  One write of the change made through
// the opened file fails (which one follows from the input's size), so the
// engine takes back half-made changes on damaged files too; whatever each
// record call reports must be so (a record added reads back, one deleted
// does not, one whose delete failed still does).  On the rebuilt file, which
// is sound, the key calls are held to what they report too.  The files live
// in a folder of the run's own under $TMPDIR (a tmpfs there spares the syncs).
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

#include "data/isam/Isam.h"
#include "data/isam/IsamFile.h"
#include "data/isam/IsamIO.h"

namespace {

void Check(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "finding: %s\n", what);
        std::abort();
    }
}

std::string& FolderName()
{
    static std::string folder;
    return folder;
}

void RemoveFolder()
{
    for (const char* name : {"/F.DAT", "/F.IX", "/F.DAT.rebuild", "/F.IX.rebuild"})
        std::remove((FolderName() + name).c_str());
    ::rmdir(FolderName().c_str());
}

const std::string& Folder()
{
    if (FolderName().empty()) {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/zia-fuzz-isam-XXXXXX";
        Check(::mkdtemp(pattern.data()) != nullptr, "no scratch folder");
        FolderName() = pattern;
        std::atexit(RemoveFolder);
    }
    return FolderName();
}

void WriteFile(const std::string& name, const std::uint8_t* data, std::size_t size)
{
    TIsamFd fd = TIsamFd::Open(name, O_RDWR | O_CREAT | O_TRUNC);
    Check(fd.Valid() && fd.WriteAll(data, size, 0), "writing the input");
}

// Fails one write with EIO: the nth from when it is put in place (0: none).
class TFailingWrite : public TIsamSystem {
public:
    explicit TFailingWrite(int n) : FLeft(n) { FPrevious = IsamSetSystem(this); }
    ~TFailingWrite() override { IsamSetSystem(FPrevious); }
    std::int64_t Write(int fd, const void* data, std::size_t size, std::int64_t offset) override
    {
        if (--FLeft == 0) {
            errno = EIO;
            return -1;
        }
        return TIsamSystem::Write(fd, data, size, offset);
    }

private:
    int FLeft;
    TIsamSystem* FPrevious;
};

// strict: the index is sound (rebuilt), so every key found walking is found by search too.
void Walk(TIsamFile& file, bool strict)
{
    std::vector<std::uint8_t> record(std::size_t(file.RecordLength()));
    std::int32_t ref = 0;
    std::string key, previous;
    file.ClearKey(1);
    for (bool first = true; file.NextKey(1, ref, key); first = false) {
        Check(first || key > previous, "a walk went backwards");
        previous = key;
        file.GetRecord(ref, record.data());
        if (strict) {
            Check(file.LastOK(), "a key of a rebuilt file on a record that does not read");
            Check(file.FindKey(1, key) == ref, "a key found walking is not found by search");
        }
    }
    file.ClearKey(1);
    for (bool first = true; file.PrevKey(1, ref, key); first = false) {
        Check(first || key < previous, "a walk backwards went forwards");
        previous = key;
    }
    file.KeyChangedByOthers(1);
}

// Adds a record and a key, takes them away again, and holds each call to
// what it reports.  sound: the index is sound, so its calls are held too.
void Change(TIsamFile& file, bool sound)
{
    const std::size_t length = std::size_t(file.RecordLength());
    std::vector<std::uint8_t> record(length), back(length);
    for (std::size_t i = 0; i < length; ++i) record[i] = std::uint8_t(i * 7 + 1);
    std::fill(record.begin(), record.begin() + TIsamFile::MarkSize, 0);
    const std::int32_t ref = file.AddRecord(record.data());
    Check((ref != 0) == file.LastOK(), "an add's result and its error disagree");
    if (ref == 0) return;
    Check(file.GetRecord(ref, back.data()) && back == record, "an added record does not read back");
    const bool keyed = file.AddKey(1, ref, "zzzzz");
    Check(!sound || keyed, "a key could not be added to a sound index");
    if (keyed) {
        if (sound) Check(file.FindKey(1, "zzzzz") == ref, "an added key is not found");
        const bool unkeyed = file.DeleteKey(1, ref, "zzzzz");
        if (sound && unkeyed) Check(file.FindKey(1, "zzzzz") == 0, "a deleted key is still found");
        if (sound && !unkeyed) Check(file.FindKey(1, "zzzzz") == ref, "a key whose delete failed is gone");
    }
    if (file.DeleteRecord(ref)) {
        Check(!file.GetRecord(ref, back.data()) && file.LastError() == IsamRecordDeleted,
              "a deleted record still reads");
    } else {
        Check(file.GetRecord(ref, back.data()) && back == record, "a record whose delete failed is changed");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (!IsamInitialized()) IsamInit(8, true);
    if (size < 4) return 0;
    const std::size_t dataSize = std::min<std::size_t>(GetLE32(data), size - 4);
    const std::string name = Folder() + "/F.DAT";
    WriteFile(name, data + 4, dataSize);
    WriteFile(Folder() + "/F.IX", data + 4 + dataSize, size - 4 - dataSize);

    if (auto file = TIsamFile::Open(name)) {
        Walk(*file, false);
        // One change through the damaged file, which must fail or succeed
        // cleanly, as it reports.
        TFailingWrite failing(int(size % 8));
        Change(*file, false);
    }
    // Rebuild from the data file alone, then the result must open and walk.
    int counter = 0;
    if (TIsamFile::Restructure(name, 285, 285,
                               [](const std::uint8_t* in, std::uint8_t* out) {
                                   std::memcpy(out, in, 285);
                                   return GetLE32(in) == 0;
                               }) &&
        TIsamFile::Reindex(name, 5, false, [&counter](const std::uint8_t*) {
            char key[16];
            std::snprintf(key, sizeof key, "%5.5d", ++counter);
            return std::string(key);
        })) {
        auto file = TIsamFile::Open(name);
        Check(file != nullptr, "a rebuilt file does not open");
        Walk(*file, true);
        Change(*file, true);
        Walk(*file, true);
    }
    return 0;
}
