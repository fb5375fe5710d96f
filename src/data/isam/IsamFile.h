#pragma once
// One file block of the ISAM engine: a data file of fixed-length records and
// its index of unique keys, opened for shared use by several workstations.
//
// The data file (".DAT") starts with a header block of 512 bytes (record
// length, key length, the file's identity and the first free slot), followed
// by the records.  Record references count slots from 1.  The first four
// bytes of a live record are zero; a deleted slot holds there the reference
// of the next free slot (0xFFFFFFFF ends the chain), so deleted slots are
// never zero there and are reused by later adds.  The index (".IX", see
// TIsamIndex) carries the data file's identity, so an index left over from
// another file is refused.
//
// Every operation records its outcome with IsamSetResult (see Isam.h); the
// boolean results repeat IsamOK().
//
// Locks are byte-range locks on the open file description, placed far past
// the end of the data file: one shared by every open handle (a rebuild takes
// it exclusively, so no one rebuilds a file in use), the whole-file lock, and
// one byte per record.  Taking or freeing a slot needs the whole-file lock;
// a handle that does not hold it waits for it for that moment.
// Lock conflicts are reported at once, never waited on.
//
// Writes go straight to the file in an order that a process killed at any
// moment cannot turn into a half-written live record: a record is written
// whole while its slot is still marked free, and marked live last.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "data/isam/IsamIO.h"
#include "data/isam/IsamIndex.h"

class TIsamFile {
public:
    static constexpr int HeaderSize = 512;
    static constexpr int MinRecordLength = 5;
    static constexpr int MaxRecordLength = 65535;

    // Accepts or refuses one record of a restructure: old record in, new record out.
    using TCopyFunc = std::function<bool(const std::uint8_t* oldRecord, std::uint8_t* newRecord)>;
    // Gives the key of one live record of a reindex.
    using TKeyFunc = std::function<std::string(const std::uint8_t* record)>;

    ~TIsamFile();
    TIsamFile(const TIsamFile&) = delete;
    TIsamFile& operator=(const TIsamFile&) = delete;

    // The index file beside a data file: the same name with the extension ".IX".
    static std::string IndexFileName(const std::string& dataName);

    // Creates an empty file pair with one unique key, replacing any existing files.
    static bool Make(const std::string& name, int recordLength, int keyLength, bool allowDuplicates);
    // Opens a file pair for shared use; null when it fails.
    static std::unique_ptr<TIsamFile> Open(const std::string& name);
    // Rewrites the data file with the records copy accepts (in their order)
    // and removes the index, which a Reindex then builds.  Needs the file
    // closed everywhere; the index may be missing or damaged.
    static bool Restructure(const std::string& name, int oldLength, int newLength, const TCopyFunc& copy);
    // Builds a new index from the data file alone, asking key for the key of
    // each live record in data-file order.
    static bool Reindex(const std::string& name, int keyLength, bool allowDuplicates, const TKeyFunc& key);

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
    // Whether another workstation added or deleted keys since this handle last looked.
    bool KeyChangedByOthers(int keyNumber);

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
    bool ReadHeader(THeader& h) const;
    bool WriteHeader(const THeader& h) const;
    std::int64_t Offset(std::int32_t ref) const
    {
        return HeaderSize + std::int64_t(ref - 1) * FRecordLength;
    }
    std::int64_t SlotCount() const;
    bool CheckKeyNumber(int keyNumber) const;

    TIsamFd FFd;
    TIsamIndex FIndex;
    std::string FName;
    int FRecordLength = 0;
    int FKeyLength = 0;
    bool FFileLocked = false;
    bool FPositioned = false;
    std::string FPosition;
};
