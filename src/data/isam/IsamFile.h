#pragma once
// One file block of the ISAM engine: a data file of fixed-length records and
// its index of unique keys, opened for shared use by several workstations.
//
// The data file (".DAT"), all numbers little-endian:
//
//   offset  size  field         meaning
//        0     8  Magic         "ZIAISAMD"
//        8     4  Version       1
//       12     4  HeaderSize    512: where the first record starts
//       16     4  RecordLength  bytes in each record, 5 to 65535
//       20     4  KeyCount      1
//       24     4  KeyLength     bytes in a key, 1 to 32
//       28     4  -             zero
//       32     8  FileId        tells this data file from any other; the index carries it too
//       40     4  FreeHead      the first free slot, 0 when none
//       44    16  -             zero
//       60     4  Checksum      FNV-1a of bytes 0 to 59
//       64   448  -             zero
//      512     -  records       slot r (counted from 1) at 512 + (r - 1) * RecordLength
//
// The first four bytes of a slot (DeleteMark) are zero in a live record; a
// free slot holds there the next free slot (0xFFFFFFFF ends the chain), so a
// free slot is never zero there.  Free slots are reused by later adds.  The
// index (".IX", see TIsamIndex) carries the data file's FileId, so an index
// left over from another file is refused.
//
// Locks are byte-range locks on the open file description, far past the end
// of any data file:
//
//   offset          length  lock
//   2^40            1       OpenLock: shared by every open handle; a rebuild
//                           takes it exclusively, so no one rebuilds a file in use
//   2^40 + 1        1       FileLock: the whole-file lock
//   2^41 + r        1       the lock of record r
//
// Taking or freeing a slot needs the whole-file lock; a handle that does not
// hold it waits for it for that moment.  Lock conflicts are reported at once,
// never waited on.
//
// Every operation on a handle keeps its outcome in that handle (LastError);
// the boolean results repeat LastOK().  The operations without a handle give
// theirs as a TIsamResult.
//
// Writes go straight to the file in an order that a process killed at any
// moment cannot turn into a half-written live record: a record is written
// whole while its slot is still marked free, and marked live last.  A change
// whose write fails is taken back (TIsamUndo), so a failed call leaves the
// file as it was.  Changes are not synced one by one (a sync costs many times
// the change): a killed process loses no change that returned, but a power
// loss may take back changes the system had not yet written out.  Creating
// and rebuilding sync their files and the folder before they report success.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "data/isam/Isam.h"
#include "data/isam/IsamIO.h"
#include "data/isam/IsamIndex.h"

// Offsets in the data file's header (the table above).
namespace IsamDataHeader {
inline constexpr std::size_t Magic = IsamMagicAt;
inline constexpr std::size_t Version = IsamVersionAt;
inline constexpr std::size_t HeaderSize = 12;
inline constexpr std::size_t RecordLength = 16;
inline constexpr std::size_t KeyCount = 20;
inline constexpr std::size_t KeyLength = 24;
inline constexpr std::size_t FileId = 32;
inline constexpr std::size_t FreeHead = 40;
inline constexpr std::size_t Checksum = IsamChecksumAt;
}  // namespace IsamDataHeader

class TIsamFile {
public:
    static constexpr int HeaderSize = 512;
    static constexpr int MinRecordLength = 5;
    static constexpr int MaxRecordLength = 65535;
    // The DeleteMark at the start of every slot: zero in a live record.
    static constexpr std::size_t MarkSize = 4;
    // The DeleteMark of a free slot that ends the chain.
    static constexpr std::uint32_t EndOfChain = 0xFFFFFFFFu;

    // Accepts or refuses one record of a restructure: old record in, new record out.
    using TCopyFunc = std::function<bool(const std::uint8_t* oldRecord, std::uint8_t* newRecord)>;
    // Gives the key of one live record of a reindex.
    using TKeyFunc = std::function<std::string(const std::uint8_t* record)>;

    ~TIsamFile();
    TIsamFile(const TIsamFile&) = delete;
    TIsamFile& operator=(const TIsamFile&) = delete;

    // The index file beside a data file: the same name with the extension ".IX".
    static std::string IndexFileName(const std::string& dataName);

    // Creates an empty file pair with one unique key, replacing any existing
    // files; IsamFileInUse while the old data file is open anywhere.
    static TIsamResult Make(const std::string& name, int recordLength, int keyLength, bool allowDuplicates);
    // Opens a file pair for shared use; null when it fails, and then result
    // (when given) tells why.
    static std::unique_ptr<TIsamFile> Open(const std::string& name, TIsamResult* result = nullptr);
    // Rewrites the data file with the records copy accepts (in their order)
    // and removes the index, which a Reindex then builds.  Needs the file
    // closed everywhere; the index may be missing or damaged.
    static TIsamResult Restructure(const std::string& name, int oldLength, int newLength,
                                   const TCopyFunc& copy);
    // Builds a new index from the data file alone, asking key for the key of
    // each live record in data-file order.
    static TIsamResult Reindex(const std::string& name, int keyLength, bool allowDuplicates,
                               const TKeyFunc& key);

    // The outcome of this handle's last operation.
    int LastError() const { return FError; }
    bool LastOK() const { return FError == IsamNoError; }

    // Releases every lock and closes both files.
    bool Close();
    const std::string& DataFileName() const { return FName; }
    int RecordLength() const { return FRecordLength; }

    bool LockFile();
    bool UnlockFile();
    bool LockRecord(std::int32_t ref);
    bool UnlockRecord(std::int32_t ref);
    bool UnlockAllRecords();

    // Writes the record into a free slot or at the end; 0 when it fails.
    std::int32_t AddRecord(const std::uint8_t* record);
    bool DeleteRecord(std::int32_t ref);
    // Reads a live record; fails when another workstation has it locked.
    bool GetRecord(std::int32_t ref, std::uint8_t* record);
    bool PutRecord(std::int32_t ref, const std::uint8_t* record);

    bool AddKey(int keyNumber, std::int32_t ref, const std::string& key);
    bool DeleteKey(int keyNumber, std::int32_t ref, const std::string& key);
    // The reference of an exact key; 0 when it fails.
    std::int32_t FindKey(int keyNumber, const std::string& key);
    // Walks: after ClearKey, NextKey gives the first key and PrevKey the last.
    void ClearKey(int keyNumber);
    bool NextKey(int keyNumber, std::int32_t& ref, std::string& key);
    bool PrevKey(int keyNumber, std::int32_t& ref, std::string& key);
    // Whether another workstation added or deleted keys, or wrote a record
    // (PutRecord moves the index's change mark on), since this handle last looked.
    bool KeyChangedByOthers(int keyNumber);
    // Whether another handle holds the lock of record ref (no lock is taken).
    bool RecordLockedByOthers(std::int32_t ref) const;
    // Whether the data file open here is still the one under its name: false
    // once it (or its folder) was removed or replaced, as when a network
    // drive goes away and comes back empty.
    bool StillAtName() const;

private:
    class TSlotLatch;
    TIsamFile() = default;
    struct THeader {
        std::uint32_t RecordLength = 0;
        std::uint32_t KeyLength = 0;
        std::uint64_t FileId = 0;
        std::uint32_t FreeHead = 0;
    };
    static void EncodeHeader(const THeader& h, std::uint8_t* out);
    static bool DecodeHeader(const std::uint8_t* in, THeader& h);
    static int OpenExclusive(const std::string& name, TIsamFd& fd, std::string& path, THeader& h);
    bool SetResult(int error)
    {
        FError = error;
        return error == IsamNoError;
    }
    // Reads the header; raw keeps its bytes, for putting it back.
    bool ReadHeader(THeader& h, std::uint8_t* raw) const;
    bool WriteHeader(TIsamUndo& undo, const THeader& h, const std::uint8_t* raw) const;
    std::int64_t Offset(std::int32_t ref) const { return HeaderSize + std::int64_t(ref - 1) * FRecordLength; }
    std::int64_t SlotCount() const;
    bool CheckKeyNumber(int keyNumber);
    // One step of a walk, forwards or backwards from the position.
    bool Step(int keyNumber, bool forward, std::int32_t& ref, std::string& key);

    TIsamFd FFd;
    TIsamIndex FIndex;
    std::string FName;
    std::string FPath;  // the name as found on the disk when opened
    int FRecordLength = 0;
    int FKeyLength = 0;
    int FError = IsamNoError;
    bool FFileLocked = false;
    bool FPositioned = false;
    std::string FPosition;
};
