#pragma once
// A file replaced whole or not at all.  The new contents go to a temporary
// file beside it (so the rename never crosses file systems), reach the disk,
// and only then take the file's name: a crash, a full disk or a write that
// fails part way leaves the old file as it was.  The temporary never
// outlives the object unless it took the name.
//
//     TAtomicFile file(name);
//     if (int error = file.Create()) ...        // each step: 0 or an errno
//     if (int error = file.Write(text)) ...
//     if (int error = file.Commit()) ...        // flush, sync, close, rename
//
// Every step gives 0 or the errno of its failure (never 0 for a failure: a
// call that fails without saying why counts as EIO), so each caller reports
// the failure in its own words.  A failed step closes and removes the
// temporary; the steps after it fail with EBADF.  Plain C++: the core uses it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The writes and syncs a TAtomicFile makes.  The one in place calls the
// system; a caller with a failing disk of its own for tests passes one that
// goes through it.  Opening, closing and renaming go straight to the system.
class TFileWrites {
public:
    virtual ~TFileWrites() = default;
    // pwrite(2): the number of bytes written, or -1 with errno set.
    virtual std::int64_t Write(int fd, const void* data, std::size_t size, std::int64_t offset);
    // fdatasync(2) of a file: 0, or -1 with errno set.
    virtual int SyncData(int fd);
    // fsync(2) of a folder, so that the names made or renamed in it stay.
    virtual int SyncFolder(int fd);
};

struct TAtomicFileOptions {
    // The temporary's name.  Empty: "<name>.XXXXXX" beside the file.  A name
    // ending in "XXXXXX" has that part made unique.  Any other name is taken
    // as it is, and a leftover of that name is written over.
    std::string TempName;
    // Permission bits of the new file, less the user's file-creation mask
    // unless ExactMode.
    unsigned Mode = 0666;
    bool ExactMode = false;
    // The replaced file's permission bits, when there is one, instead of Mode.
    bool KeepMode = false;
    // Whether a refusal to set the permission bits fails Create; else it is
    // ignored (file systems without permissions, such as a FAT memory stick).
    bool ModeRequired = false;
    // Whether Sync (and so Commit) puts the data on the disk before the rename.
    bool Sync = true;
    // Bytes gathered before they are written; 0 writes each Write at once.
    std::size_t BufferSize = 0;
    // Null: the system's own.
    TFileWrites* Writes = nullptr;
};

class TAtomicFile {
public:
    explicit TAtomicFile(std::string fileName, TAtomicFileOptions options = {});
    // Abandons a temporary that has not taken the name.
    ~TAtomicFile();
    TAtomicFile(const TAtomicFile&) = delete;
    TAtomicFile& operator=(const TAtomicFile&) = delete;

    // Makes and opens the temporary and gives it its permission bits.
    int Create();
    // Takes on a temporary that another writer made and wrote under
    // TempName(): from here on it is removed on failure and renamed by Commit,
    // like one this object made.  Syncs and writes need Create instead.
    void Adopt();
    // Appends the bytes, through the buffer when there is one.  A write that
    // moves nothing counts as ENOSPC.
    int Write(std::string_view bytes);
    // Writes out what the buffer holds.
    int Flush();
    // Flushes, and puts the data on the disk when the options ask for it.
    int Sync();
    // Flushes and closes the temporary.
    int Close();
    // Gives the closed temporary the file's name.
    int Rename();
    // Syncs the file's folder, so that a power loss cannot bring the old
    // name back.  After the rename; no longer touches the temporary.
    int SyncFolder() const;
    // Sync, Close and Rename: the new contents take the name.
    int Commit();
    // Closes and removes the temporary; the file keeps what it held.
    void Abandon();

    const std::string& FileName() const { return FFileName; }
    // The temporary's name once it is made (or, for a fixed name, from the start).
    const std::string& TempName() const { return FTempName; }
    bool IsOpen() const { return FFd >= 0; }
    // Whether the new contents have taken the name.
    bool Renamed() const { return FRenamed; }

private:
    int Fail(int error);
    int WriteOut(const char* data, std::size_t size);

    std::string FFileName;
    TAtomicFileOptions FOptions;
    TFileWrites* FWrites;
    std::string FTempName;
    int FFd = -1;
    bool FOwnsTemp = false;  // the temporary exists and is this object's to remove
    bool FRenamed = false;
    std::int64_t FOffset = 0;
    std::string FBuffer;
};
