#pragma once
// The index file (.IX): a B-tree of fixed-length keys, each with the record
// reference it stands for, in pages of 4096 bytes.  Page 0 is the header
// (root, height, page count, state, change counter and the identity of the
// data file it indexes); every other page is a leaf (keys and references) or
// an inner node (separator keys and child pages).
//
// Every operation takes a short lock on the index (shared to read, exclusive
// to change) so no workstation ever reads a page another is writing; the lock
// goes with the process, so a killed writer cannot leave it held.  A change
// that touches more than one page marks the header as changing first and
// clean last: an index found marked as changing, with no writer alive, was
// left half-written and is reported damaged (rebuild repairs it).  A change
// of one page writes the advanced counter first and the page second.
//
// Pages read are kept in a few buffers, which stay valid while the change
// counter stays the same: a read that finds every page it needs there, under
// a header showing no change, takes no lock at all.  Emptied leaves are left in place; rebuilding packs
// the index again.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "data/isam/IsamIO.h"

class TIsamIndex {
public:
    static constexpr std::uint32_t PageSize = 4096;
    static constexpr int MaxKeyLength = 32;

    using TEntry = std::pair<std::string, std::uint32_t>;

    TIsamIndex() = default;
    ~TIsamIndex() { Close(); }
    TIsamIndex(const TIsamIndex&) = delete;
    TIsamIndex& operator=(const TIsamIndex&) = delete;

    // Writes a complete index file holding entries, which must be sorted and
    // unique.  Returns an error number (0 when done).
    static int Build(const std::string& name, int keyLength, std::uint64_t fileId,
                     const std::vector<TEntry>& entries);

    // Opens an index and checks its header only (the same cost for any size).
    int Open(const std::string& name, int keyLength, std::uint64_t fileId, int pageBuffers);
    void Close();

    int Add(const std::string& key, std::uint32_t ref);
    int Remove(const std::string& key, std::uint32_t ref);
    int Find(const std::string& key, std::uint32_t& ref);
    // The smallest key above after (the first key when after is null).
    int Next(const std::string* after, std::string& key, std::uint32_t& ref);
    // The largest key below before (the last key when before is null).
    int Prev(const std::string* before, std::string& key, std::uint32_t& ref);
    // Whether another handle added or removed a key since this one last looked.
    int ChangedByOthers(bool& changed);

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

    static void EncodeHeader(const THeader& h, std::uint8_t* out);
    static int DecodeHeader(const std::uint8_t* in, THeader& h);
    int LoadHeader();
    bool QuickHeader();
    template <class TOp> int Read(TOp op);
    bool WriteHeader() const;
    void StorePage(std::uint32_t number, const TPage& page);
    int ReadPage(std::uint32_t number, TPage& page) const;
    int GetPage(std::uint32_t number, TPagePtr& page);
    int CheckPage(const TPage& page, std::uint32_t number) const;
    void ClearCache();

    int FindAfter(std::uint32_t number, std::uint32_t depth, const std::uint8_t* bound,
                  std::string& key, std::uint32_t& ref, std::int64_t& budget);
    int FindBefore(std::uint32_t number, std::uint32_t depth, const std::uint8_t* bound,
                   std::string& key, std::uint32_t& ref, std::int64_t& budget);

    int Entry() const { return FKeyLength + 4; }
    int MaxEntries() const { return int((PageSize - 8) / std::uint32_t(Entry())); }
    bool PadKey(const std::string& key, std::uint8_t* out) const;
    std::string KeyText(const std::uint8_t* padded) const;

    TIsamFd FFd;
    // The header page mapped into memory once a handle has checked it often
    // (a long walk), so each further check costs no system call.  A handle
    // opened for a few calls never pays for the mapping.  Null until then,
    // or when mapping failed.  Files are replaced by unlink or rename, never
    // truncated in place, so the mapped page stays readable.
    static constexpr int MapAfterChecks = 32;
    const std::uint8_t* FHeaderMap = nullptr;
    int FHeaderChecks = 0;
    int FKeyLength = 0;
    std::uint64_t FFileId = 0;
    THeader FHeader;
    std::vector<TCached> FCache;
    std::size_t FCacheNext = 0;
    std::uint64_t FCacheCounter = 0;
    bool FLatched = false;
    std::uint64_t FSeenCounter = 0;
    bool FChangePending = false;
};
