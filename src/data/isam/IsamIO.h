#pragma once
// File access for the ISAM engine: an owned descriptor with positioned reads
// and writes that finish or fail as a whole, byte-range locks on the open file
// description (so two handles, in one process or in two, exclude each other),
// and little-endian field access.
//
// Every write and every sync the engine makes goes through one TIsamSystem.
// The one in place passes them to the system; tests put in their own
// (IsamSetSystem) to make the Nth write fail, or to keep only what was synced
// as a power loss would.  Reads, locks and opening go straight to the system.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <sys/types.h>
#include <vector>

class TIsamSystem {
public:
    virtual ~TIsamSystem() = default;
    // pwrite(2): the number of bytes written, or -1 with errno set.
    virtual std::int64_t Write(int fd, const void* data, std::size_t size, std::int64_t offset);
    // fdatasync(2) of a file: 0, or -1 with errno set.
    virtual int SyncData(int fd);
    // fsync(2) of a folder, so the names made, renamed or removed in it stay.
    virtual int SyncFolder(int fd);
};

// Puts system in place (null: the one that calls the system) and gives back
// the one it replaces.
TIsamSystem* IsamSetSystem(TIsamSystem* system);

class TIsamFd {
public:
    TIsamFd() = default;
    explicit TIsamFd(int fd) : FFd(fd) {}
    ~TIsamFd() { Close(); }
    TIsamFd(const TIsamFd&) = delete;
    TIsamFd& operator=(const TIsamFd&) = delete;
    TIsamFd(TIsamFd&& other) noexcept : FFd(other.FFd) { other.FFd = -1; }
    TIsamFd& operator=(TIsamFd&& other) noexcept;

    // open(2) with O_CLOEXEC; errno tells why an invalid result failed.
    static TIsamFd Open(const std::string& name, int flags, mode_t mode = 0644);

    bool Valid() const { return FFd >= 0; }
    int Get() const { return FFd; }
    void Close();

    // Reads up to size bytes at offset; the count read (less at end of file), -1 on error.
    std::int64_t ReadAt(void* buffer, std::size_t size, std::int64_t offset) const;
    // Reads exactly size bytes; false on error or end of file.
    bool ReadAll(void* buffer, std::size_t size, std::int64_t offset) const;
    // Writes all size bytes at offset.  A write cut short is carried on from
    // where it stopped; false when the rest cannot be written.
    bool WriteAll(const void* buffer, std::size_t size, std::int64_t offset) const;
    // Cuts the file to size (never through the system seam: it needs no room).
    bool Truncate(std::int64_t size) const;
    std::int64_t Size() const;  // -1 on error
    bool Sync() const;

    enum class TLock { Done, Conflict, Failed };
    // type F_RDLCK, F_WRLCK or F_UNLCK on [start, start + length); wait
    // blocks until the lock is granted.
    TLock Lock(std::int64_t start, std::int64_t length, short type, bool wait) const;
    // Whether another open file description holds a lock that conflicts with type.
    bool Conflicts(std::int64_t start, std::int64_t length, short type) const;

private:
    int FFd = -1;
};

// The writes of one change to a file, kept so that a change that fails half
// way can be taken back: each write is given with the bytes it overwrites
// (or none, for a write at or past the end of the file), and Undo puts them
// back, last first, and cuts the file back to where the first write past the
// end began.  The old bytes are not copied: they must stay as they are while
// the log lives.  A change that succeeded drops the log.
class TIsamUndo {
public:
    explicit TIsamUndo(const TIsamFd& fd) : FFd(fd) {}
    TIsamUndo(const TIsamUndo&) = delete;
    TIsamUndo& operator=(const TIsamUndo&) = delete;

    // Writes size bytes at offset; old holds the size bytes there now, or is
    // null when the write makes the file longer.
    bool Write(const void* data, std::size_t size, std::int64_t offset, const void* old);
    // Puts back what the writes so far overwrote; true when all of it is back.
    bool Undo();

private:
    struct TOld {
        std::int64_t Offset;
        const void* Bytes;
        std::size_t Size;
    };
    const TIsamFd& FFd;
    std::vector<TOld> FOld;
    std::int64_t FEnd = -1;  // where the first write past the end began
};

// The errno of the last write of this thread that failed (ENOSPC for a
// write that wrote nothing), until IsamClearWriteErrno: tells a full disk
// from other write errors.
int IsamLastWriteErrno();
void IsamClearWriteErrno();
// Whether an error number of the last failed write means the disk had no room.
bool IsamNoRoom(int error);

// Fsyncs the folder holding name, so a rename or removal in it is kept.
bool IsamSyncFolder(const std::string& name);

// The engine's writes and syncs for a file replaced whole: through the
// TIsamSystem in place, a failed write noted for IsamLastWriteErrno.
class TFileWrites;
TFileWrites& IsamFileWrites();

// A 64-bit number that tells one data file from another.
std::uint64_t IsamNewFileId();

// FNV-1a over a byte range: the headers' check value.
std::uint32_t IsamChecksum(const std::uint8_t* data, std::size_t size);

// Both files begin with a header of IsamHeaderBytes that opens with a name of
// eight bytes and a version, and ends with the check value of what comes before it.
inline constexpr std::size_t IsamHeaderBytes = 64;
inline constexpr std::size_t IsamMagicAt = 0;
inline constexpr std::size_t IsamVersionAt = 8;
inline constexpr std::size_t IsamChecksumAt = 60;

inline std::uint16_t GetLE16(const std::uint8_t* p) { return std::uint16_t(p[0] | (p[1] << 8)); }
inline std::uint32_t GetLE32(const std::uint8_t* p)
{
    return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) |
           (std::uint32_t(p[3]) << 24);
}
inline std::uint64_t GetLE64(const std::uint8_t* p)
{
    return std::uint64_t(GetLE32(p)) | (std::uint64_t(GetLE32(p + 4)) << 32);
}
inline void PutLE16(std::uint8_t* p, std::uint16_t v)
{
    p[0] = std::uint8_t(v);
    p[1] = std::uint8_t(v >> 8);
}
inline void PutLE32(std::uint8_t* p, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i) p[i] = std::uint8_t(v >> (8 * i));
}
inline void PutLE64(std::uint8_t* p, std::uint64_t v)
{
    PutLE32(p, std::uint32_t(v));
    PutLE32(p + 4, std::uint32_t(v >> 32));
}

// Clears a header and starts it with its name and version.
void IsamBeginHeader(std::uint8_t* header, const char (&magic)[8], std::uint32_t version);
// Puts the check value at the end of a header.
void IsamSealHeader(std::uint8_t* header);
// Whether a header has the name, version and a sound check value.
bool IsamHeaderSound(const std::uint8_t* header, const char (&magic)[8], std::uint32_t version);
