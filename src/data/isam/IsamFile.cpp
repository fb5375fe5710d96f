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

#include "app/AtomicFile.h"
#include "app/Utilities.h"
#include "data/isam/Isam.h"

namespace {

constexpr char DataMagic[8] = {'Z', 'I', 'A', 'I', 'S', 'A', 'M', 'D'};
constexpr std::uint32_t DataVersion = 1;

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
    namespace At = IsamDataHeader;
    IsamBeginHeader(out, DataMagic, DataVersion);
    PutLE32(out + At::HeaderSize, TIsamFile::HeaderSize);
    PutLE32(out + At::RecordLength, h.RecordLength);
    PutLE32(out + At::KeyCount, 1);
    PutLE32(out + At::KeyLength, h.KeyLength);
    PutLE64(out + At::FileId, h.FileId);
    PutLE32(out + At::FreeHead, h.FreeHead);
    IsamSealHeader(out);
}

bool TIsamFile::DecodeHeader(const std::uint8_t* in, THeader& h)
{
    namespace At = IsamDataHeader;
    if (!IsamHeaderSound(in, DataMagic, DataVersion) ||
        GetLE32(in + At::HeaderSize) != std::uint32_t(TIsamFile::HeaderSize) ||
        GetLE32(in + At::KeyCount) != 1)
        return false;
    h.RecordLength = GetLE32(in + At::RecordLength);
    h.KeyLength = GetLE32(in + At::KeyLength);
    h.FileId = GetLE64(in + At::FileId);
    h.FreeHead = GetLE32(in + At::FreeHead);
    return h.RecordLength >= std::uint32_t(MinRecordLength) &&
           h.RecordLength <= std::uint32_t(MaxRecordLength) && h.KeyLength >= 1 &&
           h.KeyLength <= std::uint32_t(TIsamIndex::MaxKeyLength) && h.FreeHead <= std::uint32_t(INT32_MAX);
}

bool TIsamFile::ReadHeader(THeader& h, std::uint8_t* raw) const
{
    return FFd.ReadAll(raw, IsamHeaderBytes, 0) && DecodeHeader(raw, h) &&
           h.RecordLength == std::uint32_t(FRecordLength);
}

bool TIsamFile::WriteHeader(TIsamUndo& undo, const THeader& h, const std::uint8_t* raw) const
{
    // One small write inside the first page: it lands whole or not at all.
    std::uint8_t buf[IsamHeaderBytes];
    EncodeHeader(h, buf);
    return undo.Write(buf, IsamHeaderBytes, 0, raw);
}

std::int64_t TIsamFile::SlotCount() const
{
    const std::int64_t size = FFd.Size();
    if (size < HeaderSize) return -1;
    // A record cut short by a crash at the end does not count; the next add overwrites it.
    return (size - HeaderSize) / FRecordLength;
}

bool TIsamFile::CheckKeyNumber(int keyNumber)
{
    if (keyNumber != 1) return SetResult(IsamBadParameter);
    if (!FFd.Valid()) return SetResult(IsamFileNotOpen);
    return true;
}

TIsamResult TIsamFile::Make(const std::string& name, int recordLength, int keyLength, bool allowDuplicates)
{
    if (!IsamInitialized()) return {IsamNotInitialized};
    if (allowDuplicates || recordLength < MinRecordLength || recordLength > MaxRecordLength ||
        keyLength < 1 || keyLength > TIsamIndex::MaxKeyLength || name.empty())
        return {IsamBadParameter};
    const std::string indexName = IndexFileName(name);
    // A file that another workstation has open is not ours to replace: its
    // adds would go into a deleted file.  The in-use lock, taken as a rebuild
    // takes it, is held until the old names are gone, so nobody opens the
    // old file in between.
    TIsamFd old = TIsamFd::Open(ResolveFileName(name), O_RDWR);
    if (old.Valid()) {
        struct stat st;
        if (::fstat(old.Get(), &st) == 0 && S_ISREG(st.st_mode)) {
            const auto lock = old.Lock(OpenLock, 1, F_WRLCK, false);
            if (lock == TIsamFd::TLock::Conflict) return {IsamFileInUse};
            if (lock != TIsamFd::TLock::Done) return {IsamCreateError};
        }
    }
    if (!RemoveFile(name) || !RemoveFile(indexName)) return {IsamCreateError};
    old.Close();
    THeader h;
    h.RecordLength = std::uint32_t(recordLength);
    h.KeyLength = std::uint32_t(keyLength);
    h.FileId = IsamNewFileId();
    if (int err = TIsamIndex::Build(indexName, keyLength, h.FileId, {})) {
        ::unlink(indexName.c_str());
        return {err == IsamWriteError ? IsamCreateError : err};
    }
    TIsamFd fd = TIsamFd::Open(name, O_RDWR | O_CREAT | O_TRUNC);
    std::vector<std::uint8_t> block(HeaderSize, 0);
    EncodeHeader(h, block.data());
    // Both names must stay too, or a power loss could take back the new file.
    if (!fd.Valid() || !fd.WriteAll(block.data(), block.size(), 0) || !fd.Sync() || !IsamSyncFolder(name)) {
        ::unlink(indexName.c_str());
        if (fd.Valid()) ::unlink(name.c_str());
        return {IsamCreateError};
    }
    return {};
}

std::unique_ptr<TIsamFile> TIsamFile::Open(const std::string& name, TIsamResult* result)
{
    auto fail = [result](int error) {
        if (result) result->Error = error;
        return nullptr;
    };
    if (!IsamInitialized()) return fail(IsamNotInitialized);
    std::unique_ptr<TIsamFile> file(new TIsamFile);
    const std::string path = ResolveFileName(name);
    // A rebuild replaces the data file by renaming; make sure the file we
    // locked is still the one under this name.
    for (int attempt = 0;; ++attempt) {
        file->FFd = TIsamFd::Open(path, O_RDWR);
        if (!file->FFd.Valid())
            return fail(errno == ENOENT || errno == ENOTDIR ? IsamFileNotFound : IsamReadError);
        struct stat st;
        if (::fstat(file->FFd.Get(), &st) != 0 || !S_ISREG(st.st_mode)) return fail(IsamNotIsamFile);
        const auto lock = file->FFd.Lock(OpenLock, 1, F_RDLCK, false);
        if (lock != TIsamFd::TLock::Done)
            return fail(lock == TIsamFd::TLock::Conflict ? IsamFileInUse : IsamReadError);
        if (SameFile(st, path)) break;
        if (attempt == 3) return fail(IsamFileInUse);
    }
    std::uint8_t buf[IsamHeaderBytes];
    THeader h;
    if (!file->FFd.ReadAll(buf, IsamHeaderBytes, 0) || !DecodeHeader(buf, h)) return fail(IsamNotIsamFile);
    file->FName = name;
    file->FPath = path;
    file->FRecordLength = int(h.RecordLength);
    file->FKeyLength = int(h.KeyLength);
    const std::string indexName = ResolveFileName(IndexFileName(path));
    if (int err = file->FIndex.Open(indexName, file->FKeyLength, h.FileId, IsamPageBuffers()))
        return fail(err);
    if (result) result->Error = IsamNoError;
    return file;
}

TIsamFile::~TIsamFile()
{
    FIndex.Close();
    FFd.Close();
}

bool TIsamFile::Close()
{
    if (!FFd.Valid()) return SetResult(IsamFileNotOpen);
    FIndex.Close();
    FFd.Close();  // drops every lock of this handle
    FFileLocked = false;
    FPositioned = false;
    return SetResult(IsamNoError);
}

bool TIsamFile::LockFile()
{
    if (!FFd.Valid()) return SetResult(IsamFileNotOpen);
    switch (FFd.Lock(FileLock, 1, F_WRLCK, false)) {
    case TIsamFd::TLock::Done:
        FFileLocked = true;
        return SetResult(IsamNoError);
    case TIsamFd::TLock::Conflict:
        return SetResult(IsamFileLocked);
    default:
        return SetResult(IsamReadError);
    }
}

bool TIsamFile::UnlockFile()
{
    if (!FFd.Valid()) return SetResult(IsamFileNotOpen);
    FFileLocked = false;
    return SetResult(FFd.Lock(FileLock, 1, F_UNLCK, false) == TIsamFd::TLock::Done ? IsamNoError
                                                                                   : IsamReadError);
}

bool TIsamFile::LockRecord(std::int32_t ref)
{
    if (!FFd.Valid()) return SetResult(IsamFileNotOpen);
    if (ref < 1 || ref > SlotCount()) return SetResult(IsamBadReference);
    switch (FFd.Lock(RecordLockBase + ref, 1, F_WRLCK, false)) {
    case TIsamFd::TLock::Done:
        return SetResult(IsamNoError);
    case TIsamFd::TLock::Conflict:
        return SetResult(IsamRecordLocked);
    default:
        return SetResult(IsamReadError);
    }
}

bool TIsamFile::UnlockRecord(std::int32_t ref)
{
    if (!FFd.Valid()) return SetResult(IsamFileNotOpen);
    if (ref < 1) return SetResult(IsamBadReference);
    return SetResult(FFd.Lock(RecordLockBase + ref, 1, F_UNLCK, false) == TIsamFd::TLock::Done
                         ? IsamNoError
                         : IsamReadError);
}

bool TIsamFile::UnlockAllRecords()
{
    if (!FFd.Valid()) return SetResult(IsamFileNotOpen);
    return SetResult(FFd.Lock(RecordLockBase, 0, F_UNLCK, false) == TIsamFd::TLock::Done ? IsamNoError
                                                                                         : IsamReadError);
}

std::int32_t TIsamFile::AddRecord(const std::uint8_t* record)
{
    if (!FFd.Valid()) return SetResult(IsamFileNotOpen), 0;
    TSlotLatch latch(*this);
    if (!latch.Ok()) return SetResult(IsamReadError), 0;
    THeader h;
    std::uint8_t raw[IsamHeaderBytes];
    if (!ReadHeader(h, raw)) return SetResult(IsamDataDamaged), 0;
    const std::int64_t slots = SlotCount();
    if (slots < 0) return SetResult(IsamDataDamaged), 0;
    const std::size_t length = std::size_t(FRecordLength);
    const std::uint8_t live[MarkSize] = {0, 0, 0, 0};
    TIsamUndo undo(FFd);
    auto failed = [&](int error) {
        undo.Undo();
        SetResult(error);
        return std::int32_t(0);
    };

    // Reuse the first free slot when the chain looks sound; a chain that
    // points outside the file or at a live record is dropped (the slots it
    // held stay unused until a rebuild).
    THeader next = h;
    std::uint8_t mark[MarkSize];
    if (h.FreeHead != 0 && std::int64_t(h.FreeHead) <= slots) {
        if (!FFd.ReadAll(mark, MarkSize, Offset(std::int32_t(h.FreeHead)))) return failed(IsamReadError);
        const std::uint32_t m = GetLE32(mark);
        if (m != 0) {
            const auto ref = std::int32_t(h.FreeHead);
            next.FreeHead = m == EndOfChain || std::int64_t(m) > slots || m == h.FreeHead ? 0 : m;
            // The slot stays marked free while its body is written (a body
            // cut short there is a free slot's), leaves the chain, and only
            // then becomes live.
            if (!FFd.WriteAll(record + MarkSize, length - MarkSize, Offset(ref) + MarkSize) ||
                !WriteHeader(undo, next, raw) || !undo.Write(live, MarkSize, Offset(ref), mark))
                return failed(IsamWriteError);
            return SetResult(IsamNoError), ref;
        }
    }
    if (h.FreeHead != 0) {
        next.FreeHead = 0;
        if (!WriteHeader(undo, next, raw)) return failed(IsamWriteError);
    }
    if (slots >= INT32_MAX) return failed(IsamFileFull);
    const auto ref = std::int32_t(slots + 1);
    // A new slot is written whole, marked free, then marked live.  Taken
    // back, the file is cut to its old end again.
    std::vector<std::uint8_t> buf(record, record + length);
    PutLE32(buf.data(), EndOfChain);
    if (!undo.Write(buf.data(), length, Offset(ref), nullptr) ||
        !undo.Write(live, MarkSize, Offset(ref), buf.data()))
        return failed(IsamWriteError);
    return SetResult(IsamNoError), ref;
}

bool TIsamFile::DeleteRecord(std::int32_t ref)
{
    if (!FFd.Valid()) return SetResult(IsamFileNotOpen);
    if (FFd.Conflicts(RecordLockBase + ref, 1, F_WRLCK)) return SetResult(IsamRecordLocked);
    TSlotLatch latch(*this);
    if (!latch.Ok()) return SetResult(IsamReadError);
    THeader h;
    std::uint8_t raw[IsamHeaderBytes];
    if (!ReadHeader(h, raw)) return SetResult(IsamDataDamaged);
    if (ref < 1 || ref > SlotCount()) return SetResult(IsamBadReference);
    std::uint8_t mark[MarkSize];
    if (!FFd.ReadAll(mark, MarkSize, Offset(ref))) return SetResult(IsamReadError);
    if (GetLE32(mark) != 0) return SetResult(IsamRecordDeleted);
    // Marked free first (a slot lost to a crash here is only unused space),
    // then put at the head of the chain.
    std::uint8_t freed[MarkSize];
    PutLE32(freed, h.FreeHead != 0 ? h.FreeHead : EndOfChain);
    THeader next = h;
    next.FreeHead = std::uint32_t(ref);
    TIsamUndo undo(FFd);
    if (!undo.Write(freed, MarkSize, Offset(ref), mark) || !WriteHeader(undo, next, raw)) {
        undo.Undo();
        return SetResult(IsamWriteError);
    }
    return SetResult(IsamNoError);
}

bool TIsamFile::GetRecord(std::int32_t ref, std::uint8_t* record)
{
    if (!FFd.Valid()) return SetResult(IsamFileNotOpen);
    if (ref < 1) return SetResult(IsamBadReference);
    if (FFd.Conflicts(RecordLockBase + ref, 1, F_RDLCK)) return SetResult(IsamRecordLocked);
    const std::int64_t n = FFd.ReadAt(record, std::size_t(FRecordLength), Offset(ref));
    if (n < 0) return SetResult(IsamReadError);
    if (n != FRecordLength) return SetResult(IsamBadReference);
    if (GetLE32(record) != 0) return SetResult(IsamRecordDeleted);
    return SetResult(IsamNoError);
}

bool TIsamFile::PutRecord(std::int32_t ref, const std::uint8_t* record)
{
    if (!FFd.Valid()) return SetResult(IsamFileNotOpen);
    if (ref < 1) return SetResult(IsamBadReference);
    if (FFd.Conflicts(RecordLockBase + ref, 1, F_WRLCK)) return SetResult(IsamRecordLocked);
    std::vector<std::uint8_t> old(static_cast<std::size_t>(FRecordLength));
    const std::int64_t n = FFd.ReadAt(old.data(), old.size(), Offset(ref));
    if (n < 0) return SetResult(IsamReadError);
    if (n != FRecordLength) return SetResult(IsamBadReference);
    if (GetLE32(old.data()) != 0) return SetResult(IsamRecordDeleted);
    // The change mark moves first, so other workstations look again (a
    // mark moved for a write that then fails only makes them look for
    // nothing); a mark that cannot move fails the change, as any write.
    if (int err = FIndex.Touch()) return SetResult(err);
    // The first four bytes stay zero: a live record keeps its live mark.  A
    // write cut short puts the old record back, so none is left half changed.
    TIsamUndo undo(FFd);
    if (!undo.Write(record + MarkSize, old.size() - MarkSize, Offset(ref) + MarkSize,
                    old.data() + MarkSize)) {
        undo.Undo();
        return SetResult(IsamWriteError);
    }
    return SetResult(IsamNoError);
}

bool TIsamFile::AddKey(int keyNumber, std::int32_t ref, const std::string& key)
{
    if (!CheckKeyNumber(keyNumber)) return false;
    if (ref < 1) return SetResult(IsamBadReference);
    return SetResult(FIndex.Add(key, std::uint32_t(ref)));
}

bool TIsamFile::DeleteKey(int keyNumber, std::int32_t ref, const std::string& key)
{
    if (!CheckKeyNumber(keyNumber)) return false;
    if (ref < 1) return SetResult(IsamKeyNotFound);
    return SetResult(FIndex.Remove(key, std::uint32_t(ref)));
}

std::int32_t TIsamFile::FindKey(int keyNumber, const std::string& key)
{
    if (!CheckKeyNumber(keyNumber)) return 0;
    std::uint32_t ref = 0;
    if (!SetResult(FIndex.Find(key, ref))) return 0;
    if (ref > std::uint32_t(INT32_MAX)) return SetResult(IsamIndexDamaged), 0;
    return std::int32_t(ref);
}

void TIsamFile::ClearKey(int keyNumber)
{
    if (!CheckKeyNumber(keyNumber)) return;
    FPositioned = false;
    FPosition.clear();
    SetResult(IsamNoError);
}

bool TIsamFile::Step(int keyNumber, bool forward, std::int32_t& ref, std::string& key)
{
    if (!CheckKeyNumber(keyNumber)) return false;
    std::uint32_t r = 0;
    std::string k;
    if (!SetResult(FIndex.Neighbour(FPositioned ? &FPosition : nullptr, forward, k, r))) return false;
    if (r > std::uint32_t(INT32_MAX)) return SetResult(IsamIndexDamaged);
    ref = std::int32_t(r);
    key = FPosition = k;
    FPositioned = true;
    return true;
}

bool TIsamFile::NextKey(int keyNumber, std::int32_t& ref, std::string& key)
{
    return Step(keyNumber, true, ref, key);
}

bool TIsamFile::PrevKey(int keyNumber, std::int32_t& ref, std::string& key)
{
    return Step(keyNumber, false, ref, key);
}

bool TIsamFile::KeyChangedByOthers(int keyNumber)
{
    if (!CheckKeyNumber(keyNumber)) return false;
    bool changed = false;
    if (!SetResult(FIndex.ChangedByOthers(changed))) return false;
    return changed;
}

bool TIsamFile::RecordLockedByOthers(std::int32_t ref) const
{
    return FFd.Valid() && ref >= 1 && FFd.Conflicts(RecordLockBase + ref, 1, F_WRLCK);
}

bool TIsamFile::StillAtName() const
{
    struct stat st;
    return FFd.Valid() && ::fstat(FFd.Get(), &st) == 0 && st.st_nlink > 0 && SameFile(st, FPath);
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
    std::uint8_t buf[IsamHeaderBytes];
    if (!fd.ReadAll(buf, IsamHeaderBytes, 0) || !DecodeHeader(buf, h)) return IsamNotIsamFile;
    return IsamNoError;
}

TIsamResult TIsamFile::Restructure(const std::string& name, int oldLength, int newLength,
                                   const TCopyFunc& copy)
{
    if (newLength < MinRecordLength || newLength > MaxRecordLength) return {IsamBadParameter};
    TIsamFd in;
    std::string path;
    THeader h;
    if (int err = OpenExclusive(name, in, path, h)) return {err};
    if (h.RecordLength != std::uint32_t(oldLength)) return {IsamRecordLengthMismatch};

    TAtomicFileOptions options;
    options.TempName = path + ".rebuild";
    options.Mode = 0644;
    options.Writes = &IsamFileWrites();
    // The new file goes whenever the rebuild returns without renaming it.
    TAtomicFile out(path, options);
    if (out.Create()) return {IsamCreateError};
    THeader nh = h;
    nh.RecordLength = std::uint32_t(newLength);
    nh.FileId = IsamNewFileId();
    nh.FreeHead = 0;
    std::string block(HeaderSize, '\0');
    EncodeHeader(nh, reinterpret_cast<std::uint8_t*>(block.data()));
    if (out.Write(block)) return {IsamWriteError};

    const std::int64_t size = in.Size();
    const std::int64_t slots = size < HeaderSize ? 0 : (size - HeaderSize) / oldLength;
    constexpr std::int64_t Chunk = 512;
    std::vector<std::uint8_t> inBuf(std::size_t(Chunk * oldLength));
    std::vector<std::uint8_t> outBuf;
    std::vector<std::uint8_t> record(static_cast<std::size_t>(newLength));
    for (std::int64_t first = 0; first < slots; first += Chunk) {
        const std::int64_t count = std::min(Chunk, slots - first);
        if (!in.ReadAll(inBuf.data(), std::size_t(count * oldLength), HeaderSize + first * oldLength))
            return {IsamReadError};
        outBuf.clear();
        for (std::int64_t i = 0; i < count; ++i) {
            std::fill(record.begin(), record.end(), 0);
            if (copy(inBuf.data() + i * oldLength, record.data()))
                outBuf.insert(outBuf.end(), record.begin(), record.end());
        }
        if (!outBuf.empty() &&
            out.Write(std::string_view(reinterpret_cast<const char*>(outBuf.data()), outBuf.size())))
            return {IsamWriteError};
    }
    // The new file is on the disk before it takes the name.
    if (out.Sync()) return {IsamWriteError};
    // The old index no longer fits the records: it goes before the new data
    // file takes the name, so a crash in between leaves no stale index.
    if (!RemoveFile(IndexFileName(path))) return {IsamWriteError};
    if (out.Rename()) return {IsamWriteError};
    // Until the folder is synced a power loss could bring the old names back.
    if (out.SyncFolder()) return {IsamWriteError};
    return {};
}

TIsamResult TIsamFile::Reindex(const std::string& name, int keyLength, bool allowDuplicates,
                               const TKeyFunc& key)
{
    if (allowDuplicates || keyLength < 1 || keyLength > TIsamIndex::MaxKeyLength) return {IsamBadParameter};
    TIsamFd fd;
    std::string path;
    THeader h;
    if (int err = OpenExclusive(name, fd, path, h)) return {err};
    const int length = int(h.RecordLength);
    const std::int64_t size = fd.Size();
    const std::int64_t slots = size < HeaderSize ? 0 : (size - HeaderSize) / length;
    if (slots > INT32_MAX) return {IsamFileFull};

    std::vector<TIsamIndex::TEntry> entries;
    constexpr std::int64_t Chunk = 512;
    std::vector<std::uint8_t> buf(std::size_t(Chunk * length));
    for (std::int64_t first = 0; first < slots; first += Chunk) {
        const std::int64_t count = std::min(Chunk, slots - first);
        if (!fd.ReadAll(buf.data(), std::size_t(count * length), HeaderSize + first * length))
            return {IsamReadError};
        for (std::int64_t i = 0; i < count; ++i) {
            const std::uint8_t* record = buf.data() + i * length;
            if (GetLE32(record) != 0) continue;  // a free slot
            std::string k = key(record);
            if (!TIsamIndex::ValidKey(k, keyLength)) return {IsamBadKey};
            entries.emplace_back(std::move(k), std::uint32_t(first + i + 1));
        }
    }
    std::stable_sort(entries.begin(), entries.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });

    if (h.KeyLength != std::uint32_t(keyLength)) {
        h.KeyLength = std::uint32_t(keyLength);
        std::uint8_t head[IsamHeaderBytes];
        EncodeHeader(h, head);
        if (!fd.WriteAll(head, IsamHeaderBytes, 0) || !fd.Sync()) return {IsamWriteError};
    }
    const std::string indexName = ResolveFileName(IndexFileName(path));
    TAtomicFileOptions options;
    options.TempName = indexName + ".rebuild";
    options.Sync = false;  // Build syncs the new index before it takes the name
    options.Writes = &IsamFileWrites();
    TAtomicFile index(indexName, options);
    index.Adopt();
    if (int err = TIsamIndex::Build(index.TempName(), keyLength, h.FileId, entries)) return {err};
    if (index.Commit()) return {IsamWriteError};
    if (index.SyncFolder()) return {IsamWriteError};
    return {};
}
