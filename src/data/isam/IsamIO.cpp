/*
 * Positioned file I/O for the ISAM engine. Every write and sync is routed through one replaceable
 * TIsamSystem pointer, and every failed write is noted in a per-thread errno. TIsamFd owns a
 * descriptor and turns short or interrupted reads, writes, truncations, syncs and lock calls into
 * whole results. TIsamUndo logs the bytes each write overwrites so that a change can be rolled
 * back, last write first. Small helpers sync a folder, make file ids, checksum bytes and build or
 * check the 64-byte header that both files open with.
 */
#include "data/isam/IsamIO.h"

#include "app/AtomicFile.h"

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A function-local static, so the default system is already built when gSystem's initializer below
// takes its address.
TIsamSystem& RealSystem()
{
    static TIsamSystem system;
    return system;
}

// Every write and sync goes through this pointer; IsamSetSystem swaps it, and it never holds null.
TIsamSystem* gSystem = &RealSystem();
// Each thread sees only its own failures. It stays 0 until a write fails and returns to 0 only
// through IsamClearWriteErrno.
thread_local int gLastWriteErrno = 0;

// The TFileWrites seam for files replaced whole. Each call is one system call with no retry loop,
// but it notes failures the same way WriteAll does.
class TIsamFileWrites : public TFileWrites {
public:
    std::int64_t Write(int fd, const void* data, std::size_t size, std::int64_t offset) override
    {
        const std::int64_t n = gSystem->Write(fd, data, size, offset);
        // An interrupted call is not a lasting failure, so it leaves the noted errno as it was.
        if (n < 0 && errno != EINTR) gLastWriteErrno = errno;
        if (n == 0 && size > 0) gLastWriteErrno = ENOSPC;  // no room, and no error to say so
        return n;
    }
    int SyncData(int fd) override { return gSystem->SyncData(fd); }
    int SyncFolder(int fd) override { return gSystem->SyncFolder(fd); }
};

}  // namespace

// One shared instance, built on first use.
TFileWrites& IsamFileWrites()
{
    static TIsamFileWrites writes;
    return writes;
}

std::int64_t TIsamSystem::Write(int fd, const void* data, std::size_t size, std::int64_t offset)
{
    return ::pwrite(fd, data, size, offset);
}

int TIsamSystem::SyncData(int fd) { return ::fdatasync(fd); }

int TIsamSystem::SyncFolder(int fd) { return ::fsync(fd); }

// Returns the replaced system so a test can put it back afterwards.
TIsamSystem* IsamSetSystem(TIsamSystem* system)
{
    TIsamSystem* previous = gSystem;
    gSystem = system ? system : &RealSystem();
    return previous;
}

// The self-move guard keeps Close from shutting the descriptor being moved in. Closing first
// releases the old descriptor and every lock it held.
TIsamFd& TIsamFd::operator=(TIsamFd&& other) noexcept
{
    if (this != &other) {
        Close();
        FFd = other.FFd;
        other.FFd = -1;
    }
    return *this;
}

// Retries only on EINTR. A failure still yields a TIsamFd, holding -1, so Valid() is false and
// errno is left from open.
TIsamFd TIsamFd::Open(const std::string& name, int flags, mode_t mode)
{
    int fd;
    do {
        fd = ::open(name.c_str(), flags | O_CLOEXEC, mode);
    } while (fd < 0 && errno == EINTR);
    return TIsamFd(fd);
}

void TIsamFd::Close()
{
    // Closing drops every lock this description holds.
    if (FFd >= 0) ::close(FFd);
    // Reset so that a second Close, or the destructor, does not close a reused number.
    FFd = -1;
}

// Loops over short reads. For example, with a 100-byte file, a read of size 64 at offset 80
// returns 20.
std::int64_t TIsamFd::ReadAt(void* buffer, std::size_t size, std::int64_t offset) const
{
    auto* p = static_cast<std::uint8_t*>(buffer);
    std::size_t done = 0;
    while (done < size) {
        ssize_t n = ::pread(FFd, p + done, size - done, offset + std::int64_t(done));
        if (n < 0) {
            if (errno == EINTR) continue;
            return -1;
        }
        if (n == 0) break;
        done += std::size_t(n);
    }
    return std::int64_t(done);
}

bool TIsamFd::ReadAll(void* buffer, std::size_t size, std::int64_t offset) const
{
    return ReadAt(buffer, size, offset) == std::int64_t(size);
}

// A short write carries on from where it stopped. For example, if 1000 of 4096 bytes are written,
// the next call writes 3096 bytes at offset + 1000.
bool TIsamFd::WriteAll(const void* buffer, std::size_t size, std::int64_t offset) const
{
    const auto* p = static_cast<const std::uint8_t*>(buffer);
    std::size_t done = 0;
    while (done < size) {
        const std::int64_t n = gSystem->Write(FFd, p + done, size - done, offset + std::int64_t(done));
        if (n < 0) {
            if (errno == EINTR) continue;
            gLastWriteErrno = errno;
            return false;
        }
        if (n == 0) {
            gLastWriteErrno = ENOSPC;  // no room, and no error to say so
            return false;
        }
        done += std::size_t(n);
    }
    return true;
}

bool TIsamFd::Truncate(std::int64_t size) const
{
    for (;;) {
        if (::ftruncate(FFd, off_t(size)) == 0) return true;
        if (errno != EINTR) return false;
    }
}

std::int64_t TIsamFd::Size() const
{
    struct stat st;
    if (::fstat(FFd, &st) != 0) return -1;
    return std::int64_t(st.st_size);
}

bool TIsamFd::Sync() const
{
    for (;;) {
        if (gSystem->SyncData(FFd) == 0) return true;
        if (errno != EINTR) return false;
    }
}

// Open-file-description locks, so two TIsamFd on one file conflict even within one process. EAGAIN
// or EACCES means another holder, and any other errno is a failure.
TIsamFd::TLock TIsamFd::Lock(std::int64_t start, std::int64_t length, short type, bool wait) const
{
    struct flock fl {};
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = start;
    fl.l_len = length;
    fl.l_pid = 0;  // required for open-file-description locks
    for (;;) {
        if (::fcntl(FFd, wait ? F_OFD_SETLKW : F_OFD_SETLK, &fl) == 0) return TLock::Done;
        if (errno == EINTR) continue;
        if (errno == EAGAIN || errno == EACCES) return TLock::Conflict;
        return TLock::Failed;
    }
}

// F_OFD_GETLK sets l_type to F_UNLCK when nothing conflicts. A failed call is reported as no
// conflict.
bool TIsamFd::Conflicts(std::int64_t start, std::int64_t length, short type) const
{
    struct flock fl {};
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = start;
    fl.l_len = length;
    fl.l_pid = 0;
    if (::fcntl(FFd, F_OFD_GETLK, &fl) != 0) return false;
    return fl.l_type != F_UNLCK;
}

// Of several writes with no old bytes, FEnd keeps the lowest offset. For example, writes at 8192
// and then 4096 leave FEnd at 4096.
bool TIsamUndo::Write(const void* data, std::size_t size, std::int64_t offset, const void* old)
{
    // Kept before writing: a write that fails half way is taken back too.
    if (old) FOld.push_back({offset, old, size});
    else if (FEnd < 0 || offset < FEnd) FEnd = offset;
    return FFd.WriteAll(data, size, offset);
}

// Putting entries back in reverse means overlapping writes end with the earliest old bytes. A
// header written as marked over before and then as after over marked ends as before. Each step is
// tried even after a failure, and clearing the log makes a second Undo do nothing.
bool TIsamUndo::Undo()
{
    bool ok = true;
    for (auto it = FOld.rbegin(); it != FOld.rend(); ++it)
        ok = FFd.WriteAll(it->Bytes, it->Size, it->Offset) && ok;
    // What lay past the end of the slots or pages in use (a record or page
    // left cut short by a crash) goes too.
    if (FEnd >= 0) ok = FFd.Truncate(FEnd) && ok;
    FOld.clear();
    FEnd = -1;
    return ok;
}

// For example, "a/b/c" syncs "a/b", "c" syncs ".", and "/c" syncs "/". The folder descriptor
// closes when dir goes out of scope.
bool IsamSyncFolder(const std::string& name)
{
    auto slash = name.find_last_of('/');
    std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : name.substr(0, slash);
    TIsamFd dir = TIsamFd::Open(folder, O_RDONLY | O_DIRECTORY);
    if (!dir.Valid()) return false;
    for (;;) {
        if (gSystem->SyncFolder(dir.Get()) == 0) return true;
        if (errno != EINTR) return false;
    }
}

// Mixes 64 random bits, the steady clock and the process id. It never returns 0.
std::uint64_t IsamNewFileId()
{
    std::random_device rd;
    std::uint64_t id = (std::uint64_t(rd()) << 32) ^ rd();
    id ^= std::uint64_t(std::chrono::steady_clock::now().time_since_epoch().count());
    id ^= std::uint64_t(::getpid()) << 17;
    return id == 0 ? 1 : id;
}

// The standard 32-bit FNV-1a offset basis and prime. An empty range returns the basis unchanged.
std::uint32_t IsamChecksum(const std::uint8_t* data, std::size_t size)
{
    std::uint32_t h = 2166136261u;
    for (std::size_t i = 0; i < size; ++i) {
        h ^= data[i];
        h *= 16777619u;
    }
    return h;
}

// Zeroes all IsamHeaderBytes first, so fields the caller does not set read as 0 and the checksum
// is repeatable.
void IsamBeginHeader(std::uint8_t* header, const char (&magic)[8], std::uint32_t version)
{
    std::memset(header, 0, IsamHeaderBytes);
    std::memcpy(header + IsamMagicAt, magic, sizeof magic);
    PutLE32(header + IsamVersionAt, version);
}

// Covers bytes [0, IsamChecksumAt), so it must come after every field is set. Any later change
// makes IsamHeaderSound fail.
void IsamSealHeader(std::uint8_t* header)
{
    PutLE32(header + IsamChecksumAt, IsamChecksum(header, IsamChecksumAt));
}

bool IsamHeaderSound(const std::uint8_t* header, const char (&magic)[8], std::uint32_t version)
{
    return std::memcmp(header + IsamMagicAt, magic, sizeof magic) == 0 &&
           GetLE32(header + IsamVersionAt) == version &&
           GetLE32(header + IsamChecksumAt) == IsamChecksum(header, IsamChecksumAt);
}

int IsamLastWriteErrno() { return gLastWriteErrno; }

void IsamClearWriteErrno() { gLastWriteErrno = 0; }

// EDQUOT, a full quota, counts as no room as well.
bool IsamNoRoom(int error) { return error == ENOSPC || error == EDQUOT; }
