/*
 * Stands in for the ISAM engine's system calls: the constructor records the folder as synced and
 * installs itself with IsamSetSystem, and the destructor puts the previous system back. Write,
 * SyncData and SyncFolder count their calls, use FFault and FAt to decide whether this call fails,
 * and otherwise pass it on to TIsamSystem. Each real sync that succeeds refreshes the record: a
 * file sync stores that file's bytes under its inode, and a folder sync lists the regular files
 * again as name-to-inode pairs. Pin keeps a duplicated descriptor per inode, so files can be read
 * again later, and SaveSynced writes the record out.
 */
#include "support/FaultyDisk.h"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Reads through pread at explicit offsets, so the file position, which a dup'd descriptor shares
// with the engine's own, is left where it was. An error or an early end of file stops the loop,
// and the buffer shrinks to what was read.
std::vector<std::uint8_t> Contents(int fd)
{
    struct stat st;
    if (::fstat(fd, &st) != 0) throw std::runtime_error("fstat failed");
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(st.st_size));
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::pread(fd, bytes.data() + done, bytes.size() - done, off_t(done));
        if (n <= 0) break;
        done += std::size_t(n);
    }
    bytes.resize(done);
    return bytes;
}

}  // namespace

const char* FaultName(TFault fault)
{
    switch (fault) {
    case TFault::None:
        return "None";
    case TFault::NoSpace:
        return "NoSpace";
    case TFault::IOError:
        return "IOError";
    case TFault::ShortWrite:
        return "ShortWrite";
    case TFault::FailedSync:
        return "FailedSync";
    case TFault::PowerLoss:
        return "PowerLoss";
    }
    return "?";
}

TFaultyDisk::TFaultyDisk(const std::string& folder, TFault fault, int at)
    : FFolder(folder), FFault(fault), FAt(at)
{
    // What the folder holds now counts as synced.
    KeepFolder();
    // Every name KeepFolder just listed was pinned, so at() finds a descriptor for each inode.
    for (const auto& [name, ino] : FSyncedNames) FSynced[ino] = Contents(FPinned.at(ino));
    // From here on the engine's writes and syncs come through this object until the destructor
    // restores FPrevious.
    FPrevious = IsamSetSystem(this);
}

TFaultyDisk::~TFaultyDisk()
{
    IsamSetSystem(FPrevious);
    // The pinned descriptors are only closed here, so no inode seen can be reused while the disk
    // exists.
    for (const auto& [ino, fd] : FPinned) ::close(fd);
}

// Looks to the engine like a failed system call: errno set and -1 returned.
int TFaultyDisk::Fail(int error)
{
    FStruck = true;
    errno = error;
    return -1;
}

std::int64_t TFaultyDisk::Write(int fd, const void* data, std::size_t size, std::int64_t offset)
{
    // The count goes up before the comparison, so FAt is 1-based: an at of 3 strikes the third
    // write.
    ++FWrites;
    if (FPowerOff) return Fail(EIO);
    const bool now = FWrites == FAt;
    switch (FFault) {
    case TFault::NoSpace: {
        if (now) FFull = true;
        struct stat st;
        // Once the disk is full, overwrites inside the file still succeed and only growth fails.
        // For example, offset 4000 with size 200 on a 4096-byte file ends at 4200 > 4096 and gets
        // ENOSPC.
        if (now || (FFull && ::fstat(fd, &st) == 0 && offset + std::int64_t(size) > st.st_size))
            return Fail(ENOSPC);
        break;
    }
    case TFault::IOError:
        if (now) return Fail(EIO);
        break;
    case TFault::ShortWrite:
        if (FFailNextWrite) {
            FFailNextWrite = false;
            return Fail(EIO);
        }
        if (now) {
            // What is there now (nothing past the end of the file).
            std::vector<std::uint8_t> old(size);
            const ssize_t have = ::pread(fd, old.data(), size, offset);
            const auto* bytes = static_cast<const std::uint8_t*>(data);
            // Trims unchanged trailing bytes. Bytes past the old end (have too short) count as
            // changed. Example: size 10 with the last 3 bytes equal to the old ones gives changed
            // 7, and 6 bytes are written.
            std::size_t changed = size;  // one past the last byte that changes
            while (changed > 0 && have >= ssize_t(changed) && bytes[changed - 1] == old[changed - 1])
                --changed;
            // With at most one changed byte there is nothing shorter to write, so the write fails
            // outright.
            if (changed <= 1) return Fail(EIO);
            FFailNextWrite = true;
            FStruck = true;
            // The caller gets back a short byte count, and FFailNextWrite makes its retry fail
            // with EIO.
            return TIsamSystem::Write(fd, data, changed - 1, offset);
        }
        break;
    case TFault::PowerLoss:
        // FWrites already includes this write, so Events() counts it.
        if (Events() == FAt) {
            FPowerOff = true;
            return Fail(EIO);
        }
        break;
    default:
        break;
    }
    return TIsamSystem::Write(fd, data, size, offset);
}

int TFaultyDisk::SyncData(int fd) { return Sync(fd, false); }

int TFaultyDisk::SyncFolder(int fd) { return Sync(fd, true); }

int TFaultyDisk::Sync(int fd, bool folder)
{
    ++FSyncs;
    if (FPowerOff) return Fail(EIO);
    if (FFault == TFault::FailedSync && FSyncs == FAt) return Fail(EIO);
    if (FFault == TFault::PowerLoss && Events() == FAt) {
        FPowerOff = true;
        return Fail(EIO);
    }
    // The snapshot is refreshed only after a real sync succeeds, so a failed sync leaves the
    // earlier state as what survives.
    const int result = folder ? TIsamSystem::SyncFolder(fd) : TIsamSystem::SyncData(fd);
    if (result != 0) return result;
    if (folder) KeepFolder();
    else KeepFile(fd);
    return 0;
}

ino_t TFaultyDisk::Pin(int fd)
{
    struct stat st;
    if (::fstat(fd, &st) != 0) throw std::runtime_error("fstat failed");
    // Only the first descriptor seen for an inode is duplicated; later ones share that entry.
    if (!FPinned.count(st.st_ino)) {
        const int held = ::dup(fd);
        if (held < 0) throw std::runtime_error("dup failed");
        FPinned[st.st_ino] = held;
    }
    return st.st_ino;
}

void TFaultyDisk::KeepFile(int fd) { FSynced[Pin(fd)] = Contents(fd); }

void TFaultyDisk::KeepFolder()
{
    FSyncedNames.clear();
    DIR* dir = ::opendir(FFolder.c_str());
    if (!dir) throw std::runtime_error("cannot list " + FFolder);
    // Entries "." and ".." and subfolders open but fail S_ISREG and are left out; entries that
    // cannot be opened are skipped.
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        const int fd = ::open((FFolder + "/" + name).c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat st;
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) FSyncedNames[name] = Pin(fd);
        ::close(fd);
    }
    ::closedir(dir);
}

void TFaultyDisk::SaveSynced(const std::string& to) const
{
    for (const auto& [name, ino] : FSyncedNames) {
        // A file made since the last sync of its own, but named by a folder
        // sync, comes back empty.
        const auto found = FSynced.find(ino);
        // A name whose inode has no stored bytes, or empty ones, still gets a file, truncated to
        // empty.
        const int fd = ::open((to + "/" + name).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0) throw std::runtime_error("cannot write " + to + "/" + name);
        if (found != FSynced.end() && !found->second.empty() &&
            ::write(fd, found->second.data(), found->second.size()) != ssize_t(found->second.size()))
            throw std::runtime_error("cannot write " + to + "/" + name);
        ::close(fd);
    }
}
