#pragma once
// File access for the ISAM engine: an owned descriptor with positioned reads
// and writes that finish or fail as a whole, byte-range locks on the open file
// description (so two handles, in one process or in two, exclude each other),
// and little-endian field access.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <sys/types.h>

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
    // Writes all size bytes at offset.
    bool WriteAll(const void* buffer, std::size_t size, std::int64_t offset) const;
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

// Fsyncs the folder holding name, so a rename in it is kept.
void IsamSyncFolder(const std::string& name);

// A 64-bit number that tells one data file from another.
std::uint64_t IsamNewFileId();

// FNV-1a over a byte range: the headers' check value.
std::uint32_t IsamChecksum(const std::uint8_t* data, std::size_t size);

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
