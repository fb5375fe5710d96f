#pragma once
// The index file (.IX): a B-tree of fixed-length keys, each with the record
// reference it stands for, in pages of 4096 bytes.  All numbers are
// little-endian.  Page 0 is the header:
//
//   offset  size  field       meaning
//        0     8  Magic       "ZIAISAMX"
//        8     4  Version     1
//       12     4  PageSize    4096
//       16     4  KeyLength   bytes in a key, 1 to 32
//       20     4  Duplicates  0: keys are unique
//       24     8  FileId      the FileId of the data file this indexes
//       32     4  Root        the root page
//       36     4  PageCount   pages in the file, the header included
//       40     4  Height      levels of pages, 1 when the root is a leaf
//       44     4  State       0 clean, 1 changing (a change of several pages is under way)
//       48     8  Counter     goes up with every change of a key
//       56     4  -           zero
//       60     4  Checksum    FNV-1a of bytes 0 to 59
//       64  4032  -           zero
//
// Every other page is a leaf (keys and references) or an inner page
// (separator keys and child pages), at offset number * 4096:
//
//   offset  size  field       meaning
//        0     1  Type        1 leaf, 2 inner
//        1     1  Reserved    zero
//        2     2  Count       entries in the page
//        4     4  FirstChild  inner: the child holding the keys below the first separator; leaf: zero
//        8     -  entries     Count entries of KeyLength + 4 bytes: the key, padded
//                             with zero bytes, then its value: in a leaf the record
//                             reference, in an inner page the child holding the
//                             keys from this separator up to the next
//
// Keys in a page rise strictly; keys are never empty and hold no zero byte,
// so padded keys order as their texts do.
//
// Every operation takes a short lock on the index (shared to read, exclusive
// to change) at byte 2^40, so no workstation ever reads a page another is
// writing; the lock goes with the process, so a killed writer cannot leave it
// held.  A change that touches more than one page marks the header as
// changing first and clean last: an index found marked as changing, with no
// writer alive, was left half-written and is reported damaged (rebuild
// repairs it).  A change of one page writes the advanced counter first and
// the page second.  A change whose write fails puts back what it wrote.
//
// Pages read are kept in a few buffers, which stay valid while the change
// counter stays the same: a read that finds every page it needs there, under
// a header showing no change, takes no lock at all.  Emptied leaves are left
// in place; rebuilding packs the index again.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "data/isam/IsamIO.h"

// Offsets in the index header (the first table above).
namespace IsamIndexHeader {
inline constexpr std::size_t Magic = IsamMagicAt;
inline constexpr std::size_t Version = IsamVersionAt;
inline constexpr std::size_t PageSize = 12;
inline constexpr std::size_t KeyLength = 16;
inline constexpr std::size_t Duplicates = 20;
inline constexpr std::size_t FileId = 24;
inline constexpr std::size_t Root = 32;
inline constexpr std::size_t PageCount = 36;
inline constexpr std::size_t Height = 40;
inline constexpr std::size_t State = 44;
inline constexpr std::size_t Counter = 48;
inline constexpr std::size_t Checksum = IsamChecksumAt;
}  // namespace IsamIndexHeader

// Offsets in a leaf or inner page (the second table above).
namespace IsamIndexPage {
inline constexpr std::size_t Type = 0;
inline constexpr std::size_t Reserved = 1;
inline constexpr std::size_t Count = 2;
inline constexpr std::size_t FirstChild = 4;
inline constexpr std::size_t Entries = 8;
inline constexpr std::size_t ValueSize = 4;  // after the key in each entry
inline constexpr std::uint8_t Leaf = 1;
inline constexpr std::uint8_t Inner = 2;
}  // namespace IsamIndexPage

class TIsamIndex {
public:
    static constexpr std::uint32_t PageSize = 4096;
    static constexpr int MaxKeyLength = 32;
    static constexpr std::uint32_t MaxHeight = 16;

    using TEntry = std::pair<std::string, std::uint32_t>;

    TIsamIndex() = default;
    ~TIsamIndex() { Close(); }
    TIsamIndex(const TIsamIndex&) = delete;
    TIsamIndex& operator=(const TIsamIndex&) = delete;

    // Writes a complete index file holding entries, which must be sorted and
    // unique, and syncs it.  Returns an error number (0 when done).
    static int Build(const std::string& name, int keyLength, std::uint64_t fileId,
                     const std::vector<TEntry>& entries);

    // Opens an index and checks its header only (the same cost for any size).
    int Open(const std::string& name, int keyLength, std::uint64_t fileId, int pageBuffers);
    void Close();

    int Add(const std::string& key, std::uint32_t ref);
    int Remove(const std::string& key, std::uint32_t ref);
    int Find(const std::string& key, std::uint32_t& ref);
    // forward: the smallest key above from (the first key when from is null);
    // else the largest key below from (the last key when from is null).
    int Neighbour(const std::string* from, bool forward, std::string& key, std::uint32_t& ref);
    // Whether another handle added or removed a key, or touched the index,
    // since this one last looked.
    int ChangedByOthers(bool& changed);
    // Moves the change mark on without changing a key: a record of the data
    // file was written, and other handles should see that something changed.
    int Touch();

    static bool ValidKey(const std::string& key, int keyLength);

private:
    struct THeader {
        std::uint32_t KeyLength = 0;
        std::uint64_t FileId = 0;
        std::uint32_t Root = 0;
        std::uint32_t PageCount = 0;
        std::uint32_t Height = 0;
        std::uint32_t State = 0;
        std::uint64_t Counter = 0;
    };
    using TPage = std::vector<std::uint8_t>;
    using TPagePtr = std::shared_ptr<const TPage>;
    struct TCached {
        std::uint32_t Number = 0;
        TPagePtr Page;
    };
    class TView;
    // The pages from the root down to the leaf where a key belongs: Pos is
    // the child taken in an inner page, and in the leaf the number of keys
    // below the key (where it is, or would go).
    struct TStep {
        std::uint32_t Number = 0;
        TPagePtr Page;
        int Pos = 0;
    };
    struct TPath {
        std::array<TStep, MaxHeight> Steps;
        std::uint32_t Depth = 0;
        const TStep& Leaf() const { return Steps[Depth - 1]; }
    };
    // One page of a change: its new bytes, and the bytes it replaces (null
    // for a page added at the end).
    struct TPageWrite {
        std::uint32_t Number;
        const TPage* Page;
        const TPage* Old;
    };

    static void EncodeHeader(const THeader& h, std::uint8_t* out);
    static int DecodeHeader(const std::uint8_t* in, THeader& h);
    int LoadHeader();
    bool QuickHeader();
    template <class TOp>
    int Read(TOp op);
    // Takes the index lock for a change and loads the header.
    template <class TOp>
    int Change(TOp op);
    void StorePage(std::uint32_t number, const TPage& page);
    int ReadPage(std::uint32_t number, TPage& page) const;
    int GetPage(std::uint32_t number, TPagePtr& page);
    int CheckPage(const TPage& page, std::uint32_t number) const;
    void ClearCache();

    int Descend(const std::uint8_t* key, TPath& path);
    // Descends to key: IsamKeyNotFound when the leaf does not hold it.
    int Locate(const std::uint8_t* key, TPath& path);
    // The value of the leaf entry a path ends at.
    std::uint32_t LeafValue(const TPath& path) const;
    int Near(std::uint32_t number, std::uint32_t depth, const std::uint8_t* from, bool forward,
             std::string& key, std::uint32_t& ref, std::int64_t& budget);
    // Writes the pages of a change and the header next, or, when a write
    // fails, puts back what was written and leaves the index as it was.
    int Commit(const std::vector<TPageWrite>& writes, const THeader& next);

    int Entry() const { return FKeyLength + int(IsamIndexPage::ValueSize); }
    int MaxEntries() const { return int((PageSize - IsamIndexPage::Entries) / std::uint32_t(Entry())); }
    // The key padded to the key length; fails when no file is open or the key does not fit.
    int PadKey(const std::string& key, std::uint8_t* out) const;
    std::string KeyText(const std::uint8_t* padded) const;

    TIsamFd FFd;
    // The header page mapped into memory once a handle has checked it often
    // (a long walk), so each further check costs no system call.  A handle
    // opened for a few calls never pays for the mapping.  Null until then,
    // or when mapping failed.  Files are replaced by unlink or rename, and
    // cut back only past the header page, so the mapped page stays readable.
    static constexpr int MapAfterChecks = 32;
    const std::uint8_t* FHeaderMap = nullptr;
    int FHeaderChecks = 0;
    int FKeyLength = 0;
    std::uint64_t FFileId = 0;
    THeader FHeader;
    std::uint8_t FHeaderBytes[IsamHeaderBytes] = {};  // the header as LoadHeader read it
    std::vector<TCached> FCache;
    std::size_t FCacheNext = 0;
    std::uint64_t FCacheCounter = 0;
    bool FLatched = false;
    std::uint64_t FSeenCounter = 0;
    bool FChangePending = false;
};
