// Opens and walks an arbitrary file pair with the ISAM engine, then rebuilds
// it and walks it again.  Input: a 4-byte little-endian length n, n bytes of
// the data file, and the index file in the rest.  Whatever the bytes, the
// engine must refuse or read them without crashing or hanging, and a walk
// must give strictly ascending keys.  One write of the change made through
// the opened file fails (which one follows from the input's size), so the
// engine takes back half-made changes on damaged files too.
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

const std::string& Folder()
{
    static const std::string folder = [] {
        char tmpl[] = "/tmp/zia-fuzz-isam-XXXXXX";
        if (!::mkdtemp(tmpl)) std::abort();
        return std::string(tmpl);
    }();
    return folder;
}

void WriteFile(const std::string& name, const std::uint8_t* data, std::size_t size)
{
    TIsamFd fd = TIsamFd::Open(name, O_RDWR | O_CREAT | O_TRUNC);
    if (!fd.Valid() || !fd.WriteAll(data, size, 0)) std::abort();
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
        if (!first && key <= previous) std::abort();  // a walk must move forward
        previous = key;
        file.GetRecord(ref, record.data());
        if (strict && file.FindKey(1, key) != ref) std::abort();
    }
    file.ClearKey(1);
    for (bool first = true; file.PrevKey(1, ref, key); first = false) {
        if (!first && key >= previous) std::abort();
        previous = key;
    }
    file.KeyChangedByOthers(1);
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
        // One change through the damaged index, which must fail or succeed cleanly.
        TFailingWrite failing(int(size % 8));
        std::vector<std::uint8_t> record(std::size_t(file->RecordLength()), 0);
        if (const std::int32_t ref = file->AddRecord(record.data())) {
            if (file->AddKey(1, ref, "zzzzz")) file->DeleteKey(1, ref, "zzzzz");
            file->DeleteRecord(ref);
        }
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
        if (!file) std::abort();  // a rebuilt file always opens
        Walk(*file, true);
    }
    return 0;
}
