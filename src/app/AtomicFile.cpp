#include "app/AtomicFile.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

TFileWrites& SystemWrites()
{
    static TFileWrites writes;
    return writes;
}

// The error of a failed call; one that failed without saying why counts as
// an input/output error rather than as success.
int LastError() { return errno ? errno : EIO; }

bool EndsWithPattern(const std::string& name)
{
    static const std::string pattern = "XXXXXX";
    return name.size() >= pattern.size() &&
           name.compare(name.size() - pattern.size(), pattern.size(), pattern) == 0;
}

std::string FolderOf(const std::string& name)
{
    const auto slash = name.find_last_of('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : name.substr(0, slash);
}

}  // namespace

std::int64_t TFileWrites::Write(int fd, const void* data, std::size_t size, std::int64_t offset)
{
    return ::pwrite(fd, data, size, off_t(offset));
}

int TFileWrites::SyncData(int fd) { return ::fdatasync(fd); }

int TFileWrites::SyncFolder(int fd) { return ::fsync(fd); }

TAtomicFile::TAtomicFile(std::string fileName, TAtomicFileOptions options)
    : FFileName(std::move(fileName)),
      FOptions(std::move(options)),
      FWrites(FOptions.Writes ? FOptions.Writes : &SystemWrites())
{
    if (!FOptions.TempName.empty() && !EndsWithPattern(FOptions.TempName)) FTempName = FOptions.TempName;
}

TAtomicFile::~TAtomicFile() { Abandon(); }

int TAtomicFile::Fail(int error)
{
    Abandon();
    return error ? error : EIO;
}

int TAtomicFile::Create()
{
    Abandon();
    FRenamed = false;
    FOffset = 0;
    const std::string& given = FOptions.TempName;
    if (given.empty() || EndsWithPattern(given)) {
        FTempName = given.empty() ? FFileName + ".XXXXXX" : given;
        FFd = ::mkostemp(FTempName.data(), O_CLOEXEC);
    } else {
        do {
            FFd = ::open(FTempName.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        } while (FFd < 0 && errno == EINTR);
    }
    if (FFd < 0) return LastError();  // nothing was made
    FOwnsTemp = true;

    mode_t mode = mode_t(FOptions.Mode);
    struct stat old;
    if (FOptions.KeepMode && ::stat(FFileName.c_str(), &old) == 0) {
        mode = old.st_mode & 07777;
    } else if (!FOptions.ExactMode) {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode &= ~mask;
    }
    if (::fchmod(FFd, mode) != 0 && FOptions.ModeRequired) return Fail(LastError());
    return 0;
}

void TAtomicFile::Adopt()
{
    if (FTempName.empty()) return;  // a unique name is only known once made
    FRenamed = false;
    FOwnsTemp = true;
}

int TAtomicFile::WriteOut(const char* data, std::size_t size)
{
    while (size > 0) {
        errno = 0;
        const std::int64_t n = FWrites->Write(FFd, data, size, FOffset);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return Fail(LastError());
        if (n == 0) return Fail(ENOSPC);  // no room, and no error to say so
        data += n;
        size -= std::size_t(n);
        FOffset += n;
    }
    return 0;
}

int TAtomicFile::Write(std::string_view bytes)
{
    if (FFd < 0) return EBADF;
    if (FOptions.BufferSize == 0) return WriteOut(bytes.data(), bytes.size());
    if (FBuffer.size() + bytes.size() > FOptions.BufferSize)
        if (const int error = Flush()) return error;
    if (bytes.size() >= FOptions.BufferSize) return WriteOut(bytes.data(), bytes.size());
    FBuffer.append(bytes);
    return 0;
}

int TAtomicFile::Flush()
{
    if (FBuffer.empty()) return 0;
    if (FFd < 0) return EBADF;
    std::string pending;
    pending.swap(FBuffer);
    return WriteOut(pending.data(), pending.size());
}

int TAtomicFile::Sync()
{
    if (!FOwnsTemp) return EBADF;
    if (const int error = Flush()) return error;
    if (!FOptions.Sync) return 0;
    if (FFd < 0) return Fail(EBADF);
    for (;;) {
        errno = 0;
        if (FWrites->SyncData(FFd) == 0) return 0;
        if (errno != EINTR) return Fail(LastError());
    }
}

int TAtomicFile::Close()
{
    if (!FOwnsTemp) return EBADF;
    if (FFd < 0) return 0;
    if (const int error = Flush()) return error;
    const int fd = std::exchange(FFd, -1);
    errno = 0;
    // The descriptor is gone even when close fails (also on EINTR).
    if (::close(fd) != 0 && errno != EINTR) return Fail(LastError());
    return 0;
}

int TAtomicFile::Rename()
{
    if (const int error = Close()) return error;
    errno = 0;
    if (::rename(FTempName.c_str(), FFileName.c_str()) != 0) return Fail(LastError());
    FOwnsTemp = false;
    FRenamed = true;
    return 0;
}

int TAtomicFile::SyncFolder() const
{
    int dir;
    do {
        dir = ::open(FolderOf(FFileName).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    } while (dir < 0 && errno == EINTR);
    if (dir < 0) return LastError();
    int error = 0;
    for (;;) {
        errno = 0;
        if (FWrites->SyncFolder(dir) == 0) break;
        if (errno == EINTR) continue;
        error = LastError();
        break;
    }
    ::close(dir);
    return error;
}

int TAtomicFile::Commit()
{
    if (const int error = Sync()) return error;
    return Rename();  // closes first
}

void TAtomicFile::Abandon()
{
    if (FFd >= 0) ::close(std::exchange(FFd, -1));
    if (FOwnsTemp) ::unlink(FTempName.c_str());
    FOwnsTemp = false;
    FBuffer.clear();
}
