#pragma once
// A disk that fails on purpose under the ISAM engine: put in place of the
// engine's system calls for its lifetime, it counts the writes and syncs the
// engine makes and lets one of them fail, and it remembers what a power loss
// would leave behind.
//
// What a power loss keeps: for each file, what it held at its last
// successful sync; for the folder, the names it held at its last successful
// folder sync.  What the folder held when the disk was put in place counts
// as synced.  Files are told apart by inode, and every inode seen is kept
// open so that none is reused while the disk lives.
#include <cstdint>
#include <map>
#include <string>
#include <sys/types.h>
#include <vector>

#include "data/isam/IsamIO.h"

enum class TFault {
    None,
    // The Nth write fails with ENOSPC; from then on the disk is full, and
    // every write that would make a file longer fails too.
    NoSpace,
    // The Nth write fails with EIO; the writes after it go through.
    IOError,
    // The Nth write stops just short of the last byte it would change, and
    // the write after it fails with EIO: whatever it writes is left torn,
    // new bytes before old ones.
    ShortWrite,
    // The Nth sync (of a file or of the folder) fails with EIO and keeps nothing.
    FailedSync,
    // The power goes at the Nth write or sync (counted together): it and
    // everything after it fail with EIO, and only what was synced is kept.
    PowerLoss,
};

const char* FaultName(TFault fault);

class TFaultyDisk : public TIsamSystem {
public:
    TFaultyDisk(const std::string& folder, TFault fault, int at);
    ~TFaultyDisk() override;
    TFaultyDisk(const TFaultyDisk&) = delete;
    TFaultyDisk& operator=(const TFaultyDisk&) = delete;

    std::int64_t Write(int fd, const void* data, std::size_t size, std::int64_t offset) override;
    int SyncData(int fd) override;
    int SyncFolder(int fd) override;

    int Writes() const { return FWrites; }
    int Syncs() const { return FSyncs; }
    // Writes and syncs together, in the count PowerLoss uses.
    int Events() const { return FWrites + FSyncs; }
    // Whether the fault has happened.
    bool Struck() const { return FStruck; }

    // Writes into the folder to what a power loss now would leave of the folder.
    void SaveSynced(const std::string& to) const;

private:
    int Sync(int fd, bool folder);
    ino_t Pin(int fd);
    void KeepFile(int fd);
    void KeepFolder();
    int Fail(int error);

    std::string FFolder;
    TFault FFault;
    int FAt;
    TIsamSystem* FPrevious;
    int FWrites = 0;
    int FSyncs = 0;
    bool FStruck = false;
    bool FFull = false;           // NoSpace: the disk is full
    bool FFailNextWrite = false;  // ShortWrite: the write after the short one fails
    bool FPowerOff = false;
    std::map<ino_t, int> FPinned;                        // inode -> a descriptor held open
    std::map<ino_t, std::vector<std::uint8_t>> FSynced;  // inode -> what its last sync kept
    std::map<std::string, ino_t> FSyncedNames;           // the folder at its last sync
};
