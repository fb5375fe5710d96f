#include "data/isam/IsamFile.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "app/WinUtil.h"
#include "data/isam/Isam.h"

namespace {

constexpr char DataMagic[8] = {'Z', 'I', 'A', 'I', 'S', 'A', 'M', 'D'};
constexpr std::uint32_t DataVersion = 1;
constexpr std::size_t HeaderBytes = 64;
constexpr std::uint32_t EndOfChain = 0xFFFFFFFFu;

// Lock bytes, far past the end of any data file.
constexpr std::int64_t OpenLock = std::int64_t(1) << 40;
constexpr std::int64_t FileLock = OpenLock + 1;
constexpr std::int64_t RecordLockBase = std::int64_t(1) << 41;

}  // namespace

// Holds the whole-file lock for the moment a slot is taken or freed, unless
// the handle holds it already (as the store does around every add and delete).
class TIsamFile::TSlotLatch {
public:
    explicit TSlotLatch(const TIsamFile& file) : FFile(file)
    {
        FTaken = !file.FFileLocked;
        FOk = !FTaken || file.FFd.Lock(FileLock, 1, F_WRLCK, true) == TIsamFd::TLock::Done;
    }
    ~TSlotLatch()
    {
        if (FTaken && FOk) FFile.FFd.Lock(FileLock, 1, F_UNLCK, false);
    }
    bool Ok() const { return FOk; }

private:
    const TIsamFile& FFile;
    bool FTaken = false;
    bool FOk = false;
};

namespace {

bool SameFile(const struct stat& a, const std::string& path)
{
    struct stat b;
    return ::stat(path.c_str(), &b) == 0 && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Removes a file whatever the case of its name; true when none is left.
bool RemoveFile(const std::string& name)
{
    const std::string found = ResolveFileName(name);
    if (::unlink(found.c_str()) != 0 && errno != ENOENT) return false;
    if (found != name && ::unlink(name.c_str()) != 0 && errno != ENOENT) return false;
    return true;
}

}  // namespace

std::string TIsamFile::IndexFileName(const std::string& dataName) { return ChangeFileExt(dataName, ".IX"); }

void TIsamFile::EncodeHeader(const THeader& h, std::uint8_t* out)
{
    std::memset(out, 0, HeaderBytes);
    std::memcpy(out, DataMagic, 8);
    PutLE32(out + 8, DataVersion);
    PutLE32(out + 12, HeaderSize);
    PutLE32(out + 16, h.RecordLength);
    PutLE32(out + 20, 1);  // number of keys
    PutLE32(out + 24, h.KeyLength);
    PutLE64(out + 32, h.FileId);
    PutLE32(out + 40, h.FreeHead);
    PutLE32(out + 60, IsamChecksum(out, 60));
}

bool TIsamFile::DecodeHeader(const std::uint8_t* in, THeader& h)
{
    if (std::memcmp(in, DataMagic, 8) != 0 || GetLE32(in + 8) != DataVersion ||
        GetLE32(in + 12) != std::uint32_t(HeaderSize) || GetLE32(in + 20) != 1 ||
        GetLE32(in + 60) != IsamChecksum(in, 60))
        return false;
    h.RecordLength = GetLE32(in + 16);
    h.KeyLength = GetLE32(in + 24);
    h.FileId = GetLE64(in + 32);
    h.FreeHead = GetLE32(in + 40);
    return h.RecordLength >= std::uint32_t(MinRecordLength) &&
           h.RecordLength <= std::uint32_t(MaxRecordLength) && h.KeyLength >= 1 &&
           h.KeyLength <= std::uint32_t(TIsamIndex::MaxKeyLength) && h.FreeHead <= std::uint32_t(INT32_MAX);
}

bool TIsamFile::ReadHeader(THeader& h) const
{
    std::uint8_t buf[HeaderBytes];
    return FFd.ReadAll(buf, HeaderBytes, 0) && DecodeHeader(buf, h) &&
           h.RecordLength == std::uint32_t(FRecordLength);
}

bool TIsamFile::WriteHeader(const THeader& h) const
{
    // One small write inside the first page: it lands whole or not at all.
    std::uint8_t buf[HeaderBytes];
    EncodeHeader(h, buf);
    return FFd.WriteAll(buf, HeaderBytes, 0);
}

std::int64_t TIsamFile::SlotCount() const
{
    const std::int64_t size = FFd.Size();
    if (size < HeaderSize) return -1;
    // A record cut short by a crash at the end does not count; the next add overwrites it.
    return (size - HeaderSize) / FRecordLength;
}

bool TIsamFile::CheckKeyNumber(int keyNumber) const
{
    if (keyNumber != 1) return IsamSetResult(IsamBadParameter);
    if (!FFd.Valid()) return IsamSetResult(IsamFileNotOpen);
    return true;
}

bool TIsamFile::Make(const std::string& name, int recordLength, int keyLength, bool allowDuplicates)
{
    if (!IsamInitialized()) return IsamSetResult(IsamNotInitialized);
    if (allowDuplicates || recordLength < MinRecordLength || recordLength > MaxRecordLength ||
        keyLength < 1 || keyLength > TIsamIndex::MaxKeyLength || name.empty())
        return IsamSetResult(IsamBadParameter);
    const std::string indexName = IndexFileName(name);
    if (!RemoveFile(name) || !RemoveFile(indexName)) return IsamSetResult(IsamCreateError);
    THeader h;
    h.RecordLength = std::uint32_t(recordLength);
    h.KeyLength = std::uint32_t(keyLength);
    h.FileId = IsamNewFileId();
    if (int err = TIsamIndex::Build(indexName, keyLength, h.FileId, {})) {
        ::unlink(indexName.c_str());
        return IsamSetResult(err == IsamWriteError ? IsamCreateError : err);
    }
    TIsamFd fd = TIsamFd::Open(name, O_RDWR | O_CREAT | O_TRUNC);
    std::vector<std::uint8_t> block(HeaderSize, 0);
    EncodeHeader(h, block.data());
    if (!fd.Valid() || !fd.WriteAll(block.data(), block.size(), 0) || !fd.Sync()) {
        ::unlink(indexName.c_str());
        if (fd.Valid()) ::unlink(name.c_str());
        return IsamSetResult(IsamCreateError);
    }
    return IsamSetResult(IsamNoError);
}

std::unique_ptr<TIsamFile> TIsamFile::Open(const std::string& name)
{
    if (!IsamInitialized()) {
        IsamSetResult(IsamNotInitialized);
        return nullptr;
    }
    std::unique_ptr<TIsamFile> file(new TIsamFile);
    const std::string path = ResolveFileName(name);
    // A rebuild replaces the data file by renaming; make sure the file we
    // locked is still the one under this name.
    for (int attempt = 0;; ++attempt) {
        file->FFd = TIsamFd::Open(path, O_RDWR);
        if (!file->FFd.Valid()) {
            IsamSetResult(errno == ENOENT || errno == ENOTDIR ? IsamFileNotFound : IsamReadError);
            return nullptr;
        }
        struct stat st;
        if (::fstat(file->FFd.Get(), &st) != 0 || !S_ISREG(st.st_mode)) {
            IsamSetResult(IsamNotIsamFile);
            return nullptr;
        }
        const auto lock = file->FFd.Lock(OpenLock, 1, F_RDLCK, false);
        if (lock != TIsamFd::TLock::Done) {
            IsamSetResult(lock == TIsamFd::TLock::Conflict ? IsamFileInUse : IsamReadError);
            return nullptr;
        }
        if (SameFile(st, path)) break;
        if (attempt == 3) {
            IsamSetResult(IsamFileInUse);
            return nullptr;
        }
    }
    std::uint8_t buf[HeaderBytes];
    THeader h;
    if (!file->FFd.ReadAll(buf, HeaderBytes, 0) || !DecodeHeader(buf, h)) {
        IsamSetResult(IsamNotIsamFile);
        return nullptr;
    }
    file->FName = name;
    file->FRecordLength = int(h.RecordLength);
    file->FKeyLength = int(h.KeyLength);
    const std::string indexName = ResolveFileName(IndexFileName(path));
    if (int err = file->FIndex.Open(indexName, file->FKeyLength, h.FileId, IsamPageBuffers())) {
        IsamSetResult(err);
        return nullptr;
    }
    IsamSetResult(IsamNoError);
    return file;
}

TIsamFile::~TIsamFile()
{
    // Leaves the engine's last result alone: a failed Open reports why.
    FIndex.Close();
    FFd.Close();
}

bool TIsamFile::Close()
{
    if (!FFd.Valid()) return IsamSetResult(IsamFileNotOpen);
    FIndex.Close();
    FFd.Close();  // drops every lock of this handle
    FFileLocked = false;
    FPositioned = false;
    return IsamSetResult(IsamNoError);
}

bool TIsamFile::LockFile()
{
    if (!FFd.Valid()) return IsamSetResult(IsamFileNotOpen);
    switch (FFd.Lock(FileLock, 1, F_WRLCK, false)) {
    case TIsamFd::TLock::Done: FFileLocked = true; return IsamSetResult(IsamNoError);
    case TIsamFd::TLock::Conflict: return IsamSetResult(IsamFileLocked);
    default: return IsamSetResult(IsamReadError);
    }
}

bool TIsamFile::UnlockFile()
{
    if (!FFd.Valid()) return IsamSetResult(IsamFileNotOpen);
    FFileLocked = false;
    return IsamSetResult(FFd.Lock(FileLock, 1, F_UNLCK, false) == TIsamFd::TLock::Done ? IsamNoError
                                                                                        : IsamReadError);
}

bool TIsamFile::LockRecord(std::int32_t ref)
{
    if (!FFd.Valid()) return IsamSetResult(IsamFileNotOpen);
    if (ref < 1 || ref > SlotCount()) return IsamSetResult(IsamBadReference);
    switch (FFd.Lock(RecordLockBase + ref, 1, F_WRLCK, false)) {
    case TIsamFd::TLock::Done: return IsamSetResult(IsamNoError);
    case TIsamFd::TLock::Conflict: return IsamSetResult(IsamRecordLocked);
    default: return IsamSetResult(IsamReadError);
    }
}

bool TIsamFile::UnlockRecord(std::int32_t ref)
{
    if (!FFd.Valid()) return IsamSetResult(IsamFileNotOpen);
    if (ref < 1) return IsamSetResult(IsamBadReference);
    return IsamSetResult(FFd.Lock(RecordLockBase + ref, 1, F_UNLCK, false) == TIsamFd::TLock::Done
                             ? IsamNoError
                             : IsamReadError);
}

bool TIsamFile::UnlockAllRecords()
{
    if (!FFd.Valid()) return IsamSetResult(IsamFileNotOpen);
    return IsamSetResult(FFd.Lock(RecordLockBase, 0, F_UNLCK, false) == TIsamFd::TLock::Done ? IsamNoError
                                                                                             : IsamReadError);
}

std::int32_t TIsamFile::AddRecord(const std::uint8_t* record)
{
    if (!FFd.Valid()) return IsamSetResult(IsamFileNotOpen), 0;
    TSlotLatch latch(*this);
    if (!latch.Ok()) return IsamSetResult(IsamReadError), 0;
    THeader h;
    if (!ReadHeader(h)) return IsamSetResult(IsamDataDamaged), 0;
    const std::int64_t slots = SlotCount();
    if (slots < 0) return IsamSetResult(IsamDataDamaged), 0;
    const std::size_t length = std::size_t(FRecordLength);
    std::uint8_t zero[4] = {0, 0, 0, 0};

    // Reuse the first free slot when the chain looks sound; a chain that
    // points outside the file or at a live record is dropped (the slots it
    // held stay unused until a rebuild).
    std::int32_t ref = 0;
    std::uint32_t nextFree = 0;
    if (h.FreeHead != 0 && std::int64_t(h.FreeHead) <= slots) {
        std::uint8_t mark[4];
        if (!FFd.ReadAll(mark, 4, Offset(std::int32_t(h.FreeHead)))) return IsamSetResult(IsamReadError), 0;
        const std::uint32_t m = GetLE32(mark);
        if (m != 0) {
            ref = std::int32_t(h.FreeHead);
            nextFree = m == EndOfChain || std::int64_t(m) > slots || m == h.FreeHead ? 0 : m;
        }
    }
    if (ref != 0) {
        // The slot stays marked free while its body is written, leaves the
        // chain, and only then becomes live.
        if (!FFd.WriteAll(record + 4, length - 4, Offset(ref) + 4)) return IsamSetResult(IsamWriteError), 0;
        h.FreeHead = nextFree;
        if (!WriteHeader(h)) return IsamSetResult(IsamWriteError), 0;
        if (!FFd.WriteAll(zero, 4, Offset(ref))) return IsamSetResult(IsamWriteError), 0;
        return IsamSetResult(IsamNoError), ref;
    }
    if (h.FreeHead != 0) {
        h.FreeHead = 0;
        if (!WriteHeader(h)) return IsamSetResult(IsamWriteError), 0;
    }
    if (slots >= INT32_MAX) return IsamSetResult(IsamFileFull), 0;
    ref = std::int32_t(slots + 1);
    // A new slot is written whole, marked free, then marked live.
    std::vector<std::uint8_t> buf(record, record + length);
    PutLE32(buf.data(), EndOfChain);
    if (!FFd.WriteAll(buf.data(), length, Offset(ref)) || !FFd.WriteAll(zero, 4, Offset(ref)))
        return IsamSetResult(IsamWriteError), 0;
    return IsamSetResult(IsamNoError), ref;
}

bool TIsamFile::DeleteRecord(std::int32_t ref)
{
    if (!FFd.Valid()) return IsamSetResult(IsamFileNotOpen);
    if (FFd.Conflicts(RecordLockBase + ref, 1, F_WRLCK)) return IsamSetResult(IsamRecordLocked);
    TSlotLatch latch(*this);
    if (!latch.Ok()) return IsamSetResult(IsamReadError);
    THeader h;
    if (!ReadHeader(h)) return IsamSetResult(IsamDataDamaged);
    if (ref < 1 || ref > SlotCount()) return IsamSetResult(IsamBadReference);
    std::uint8_t mark[4];
    if (!FFd.ReadAll(mark, 4, Offset(ref))) return IsamSetResult(IsamReadError);
    if (GetLE32(mark) != 0) return IsamSetResult(IsamRecordDeleted);
    // Marked free first (a slot lost to a crash here is only unused space),
    // then put at the head of the chain.
    PutLE32(mark, h.FreeHead != 0 ? h.FreeHead : EndOfChain);
    if (!FFd.WriteAll(mark, 4, Offset(ref))) return IsamSetResult(IsamWriteError);
    h.FreeHead = std::uint32_t(ref);
    if (!WriteHeader(h)) return IsamSetResult(IsamWriteError);
    return IsamSetResult(IsamNoError);
}

bool TIsamFile::GetRecord(std::int32_t ref, std::uint8_t* record)
{
    if (!FFd.Valid()) return IsamSetResult(IsamFileNotOpen);
    if (ref < 1) return IsamSetResult(IsamBadReference);
    if (FFd.Conflicts(RecordLockBase + ref, 1, F_RDLCK)) return IsamSetResult(IsamRecordLocked);
    const std::int64_t n = FFd.ReadAt(record, std::size_t(FRecordLength), Offset(ref));
    if (n < 0) return IsamSetResult(IsamReadError);
    if (n != FRecordLength) return IsamSetResult(IsamBadReference);
    if (GetLE32(record) != 0) return IsamSetResult(IsamRecordDeleted);
    return IsamSetResult(IsamNoError);
}

bool TIsamFile::PutRecord(std::int32_t ref, const std::uint8_t* record)
{
    if (!FFd.Valid()) return IsamSetResult(IsamFileNotOpen);
    if (ref < 1) return IsamSetResult(IsamBadReference);
    if (FFd.Conflicts(RecordLockBase + ref, 1, F_WRLCK)) return IsamSetResult(IsamRecordLocked);
    std::vector<std::uint8_t> old(static_cast<std::size_t>(FRecordLength));
    const std::int64_t n = FFd.ReadAt(old.data(), old.size(), Offset(ref));
    if (n < 0) return IsamSetResult(IsamReadError);
    if (n != FRecordLength) return IsamSetResult(IsamBadReference);
    if (GetLE32(old.data()) != 0) return IsamSetResult(IsamRecordDeleted);
    // The first four bytes stay zero: a live record keeps its live mark.
    if (!FFd.WriteAll(record + 4, std::size_t(FRecordLength) - 4, Offset(ref) + 4))
        return IsamSetResult(IsamWriteError);
    return IsamSetResult(IsamNoError);
}

bool TIsamFile::AddKey(int keyNumber, std::int32_t ref, const std::string& key)
{
    if (!CheckKeyNumber(keyNumber)) return false;
    if (ref < 1) return IsamSetResult(IsamBadReference);
    return IsamSetResult(FIndex.Add(key, std::uint32_t(ref)));
}

bool TIsamFile::DeleteKey(int keyNumber, std::int32_t ref, const std::string& key)
{
    if (!CheckKeyNumber(keyNumber)) return false;
    if (ref < 1) return IsamSetResult(IsamKeyNotFound);
    return IsamSetResult(FIndex.Remove(key, std::uint32_t(ref)));
}

std::int32_t TIsamFile::FindKey(int keyNumber, const std::string& key)
{
    if (!CheckKeyNumber(keyNumber)) return 0;
    std::uint32_t ref = 0;
    if (!IsamSetResult(FIndex.Find(key, ref))) return 0;
    if (ref > std::uint32_t(INT32_MAX)) return IsamSetResult(IsamIndexDamaged), 0;
    return std::int32_t(ref);
}

void TIsamFile::ClearKey(int keyNumber)
{
    if (!CheckKeyNumber(keyNumber)) return;
    FPositioned = false;
    FPosition.clear();
    IsamSetResult(IsamNoError);
}

bool TIsamFile::NextKey(int keyNumber, std::int32_t& ref, std::string& key)
{
    if (!CheckKeyNumber(keyNumber)) return false;
    std::uint32_t r = 0;
    std::string k;
    if (!IsamSetResult(FIndex.Next(FPositioned ? &FPosition : nullptr, k, r))) return false;
    if (r > std::uint32_t(INT32_MAX)) return IsamSetResult(IsamIndexDamaged);
    ref = std::int32_t(r);
    key = FPosition = k;
    FPositioned = true;
    return true;
}

bool TIsamFile::PrevKey(int keyNumber, std::int32_t& ref, std::string& key)
{
    if (!CheckKeyNumber(keyNumber)) return false;
    std::uint32_t r = 0;
    std::string k;
    if (!IsamSetResult(FIndex.Prev(FPositioned ? &FPosition : nullptr, k, r))) return false;
    if (r > std::uint32_t(INT32_MAX)) return IsamSetResult(IsamIndexDamaged);
    ref = std::int32_t(r);
    key = FPosition = k;
    FPositioned = true;
    return true;
}

bool TIsamFile::KeyChangedByOthers(int keyNumber)
{
    if (!CheckKeyNumber(keyNumber)) return false;
    bool changed = false;
    if (!IsamSetResult(FIndex.ChangedByOthers(changed))) return false;
    return changed;
}

int TIsamFile::OpenExclusive(const std::string& name, TIsamFd& fd, std::string& path, THeader& h)
{
    if (!IsamInitialized()) return IsamNotInitialized;
    path = ResolveFileName(name);
    fd = TIsamFd::Open(path, O_RDWR);
    if (!fd.Valid()) return errno == ENOENT || errno == ENOTDIR ? IsamFileNotFound : IsamReadError;
    struct stat st;
    if (::fstat(fd.Get(), &st) != 0 || !S_ISREG(st.st_mode)) return IsamNotIsamFile;
    const auto lock = fd.Lock(OpenLock, 1, F_WRLCK, false);
    if (lock != TIsamFd::TLock::Done) return lock == TIsamFd::TLock::Conflict ? IsamFileInUse : IsamReadError;
    std::uint8_t buf[HeaderBytes];
    if (!fd.ReadAll(buf, HeaderBytes, 0) || !DecodeHeader(buf, h)) return IsamNotIsamFile;
    return IsamNoError;
}

bool TIsamFile::Restructure(const std::string& name, int oldLength, int newLength, const TCopyFunc& copy)
{
    if (newLength < MinRecordLength || newLength > MaxRecordLength) return IsamSetResult(IsamBadParameter);
    TIsamFd in;
    std::string path;
    THeader h;
    if (int err = OpenExclusive(name, in, path, h)) return IsamSetResult(err);
    if (h.RecordLength != std::uint32_t(oldLength)) return IsamSetResult(IsamRecordLengthMismatch);

    const std::string temp = path + ".rebuild";
    TIsamFd out = TIsamFd::Open(temp, O_RDWR | O_CREAT | O_TRUNC);
    if (!out.Valid()) return IsamSetResult(IsamCreateError);
    auto fail = [&](int err) {
        out.Close();
        ::unlink(temp.c_str());
        return IsamSetResult(err);
    };
    THeader nh = h;
    nh.RecordLength = std::uint32_t(newLength);
    nh.FileId = IsamNewFileId();
    nh.FreeHead = 0;
    std::vector<std::uint8_t> block(HeaderSize, 0);
    EncodeHeader(nh, block.data());
    if (!out.WriteAll(block.data(), block.size(), 0)) return fail(IsamWriteError);

    const std::int64_t size = in.Size();
    const std::int64_t slots = size < HeaderSize ? 0 : (size - HeaderSize) / oldLength;
    constexpr std::int64_t Chunk = 512;
    std::vector<std::uint8_t> inBuf(std::size_t(Chunk * oldLength));
    std::vector<std::uint8_t> outBuf;
    std::vector<std::uint8_t> record(static_cast<std::size_t>(newLength));
    std::int64_t outPos = HeaderSize;
    for (std::int64_t first = 0; first < slots; first += Chunk) {
        const std::int64_t count = std::min(Chunk, slots - first);
        if (!in.ReadAll(inBuf.data(), std::size_t(count * oldLength), HeaderSize + first * oldLength))
            return fail(IsamReadError);
        outBuf.clear();
        for (std::int64_t i = 0; i < count; ++i) {
            std::fill(record.begin(), record.end(), 0);
            if (copy(inBuf.data() + i * oldLength, record.data()))
                outBuf.insert(outBuf.end(), record.begin(), record.end());
        }
        if (!out.WriteAll(outBuf.data(), outBuf.size(), outPos)) return fail(IsamWriteError);
        outPos += std::int64_t(outBuf.size());
    }
    if (!out.Sync()) return fail(IsamWriteError);
    // The old index no longer fits the records: it goes before the new data
    // file takes the name, so a crash in between leaves no stale index.
    if (!RemoveFile(IndexFileName(path))) return fail(IsamWriteError);
    if (::rename(temp.c_str(), path.c_str()) != 0) return fail(IsamWriteError);
    IsamSyncFolder(path);
    return IsamSetResult(IsamNoError);
}

bool TIsamFile::Reindex(const std::string& name, int keyLength, bool allowDuplicates, const TKeyFunc& key)
{
    if (allowDuplicates || keyLength < 1 || keyLength > TIsamIndex::MaxKeyLength)
        return IsamSetResult(IsamBadParameter);
    TIsamFd fd;
    std::string path;
    THeader h;
    if (int err = OpenExclusive(name, fd, path, h)) return IsamSetResult(err);
    const int length = int(h.RecordLength);
    const std::int64_t size = fd.Size();
    const std::int64_t slots = size < HeaderSize ? 0 : (size - HeaderSize) / length;
    if (slots > INT32_MAX) return IsamSetResult(IsamFileFull);

    std::vector<TIsamIndex::TEntry> entries;
    constexpr std::int64_t Chunk = 512;
    std::vector<std::uint8_t> buf(std::size_t(Chunk * length));
    for (std::int64_t first = 0; first < slots; first += Chunk) {
        const std::int64_t count = std::min(Chunk, slots - first);
        if (!fd.ReadAll(buf.data(), std::size_t(count * length), HeaderSize + first * length))
            return IsamSetResult(IsamReadError);
        for (std::int64_t i = 0; i < count; ++i) {
            const std::uint8_t* record = buf.data() + i * length;
            if (GetLE32(record) != 0) continue;  // a free slot
            std::string k = key(record);
            if (!TIsamIndex::ValidKey(k, keyLength)) return IsamSetResult(IsamBadKey);
            entries.emplace_back(std::move(k), std::uint32_t(first + i + 1));
        }
    }
    std::stable_sort(entries.begin(), entries.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });

    if (h.KeyLength != std::uint32_t(keyLength)) {
        h.KeyLength = std::uint32_t(keyLength);
        std::uint8_t head[HeaderBytes];
        EncodeHeader(h, head);
        if (!fd.WriteAll(head, HeaderBytes, 0)) return IsamSetResult(IsamWriteError);
    }
    const std::string indexName = ResolveFileName(IndexFileName(path));
    const std::string temp = indexName + ".rebuild";
    if (int err = TIsamIndex::Build(temp, keyLength, h.FileId, entries)) {
        ::unlink(temp.c_str());
        return IsamSetResult(err);
    }
    if (::rename(temp.c_str(), indexName.c_str()) != 0) {
        ::unlink(temp.c_str());
        return IsamSetResult(IsamWriteError);
    }
    IsamSyncFolder(indexName);
    return IsamSetResult(IsamNoError);
}
