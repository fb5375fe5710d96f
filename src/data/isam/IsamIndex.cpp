/*
 * A B+-tree index that maps fixed-length, zero-padded keys to nonzero 32-bit references, stored in
 * fixed-size pages after a header in page 0. Readers first try without any lock, trusting cached
 * pages while the header's change counter matches the one the cache was filled under. When a page
 * is not cached they retry under a shared one-byte latch lock. Changes take the exclusive latch,
 * reload the header, build altered copies of the pages on the descent path, and hand them to
 * Commit. Commit writes them through a TIsamUndo and advances the counter. Build writes a whole
 * tree bottom-up from sorted entries.
 */
#include "data/isam/IsamIndex.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <sys/mman.h>

#include "data/isam/Isam.h"

namespace {

constexpr char IndexMagic[8] = {'Z', 'I', 'A', 'I', 'S', 'A', 'M', 'X'};
constexpr std::uint32_t IndexVersion = 1;
// The header's State: a multi-page Commit writes StateChanging first and StateClean last, so a
// header left changing means a writer stopped part way.
constexpr std::uint32_t StateClean = 0;
constexpr std::uint32_t StateChanging = 1;
// The short lock every index operation holds; far past any real page.
constexpr std::int64_t LatchOffset = std::int64_t(1) << 40;

// Holds the index lock for one operation.
class TLatch {
public:
    // Blocks until granted. Shared for reads and exclusive for changes, so a change waits out
    // every reader and every other writer.
    TLatch(const TIsamFd& fd, bool exclusive) : FFd(fd)
    {
        FOk = fd.Lock(LatchOffset, 1, exclusive ? F_WRLCK : F_RDLCK, true) == TIsamFd::TLock::Done;
    }
    ~TLatch()
    {
        // Unlocks only a lock that was actually taken.
        if (FOk) FFd.Lock(LatchOffset, 1, F_UNLCK, false);
    }
    bool Ok() const { return FOk; }

private:
    const TIsamFd& FFd;
    bool FOk = false;
};

// Marks the pages read as read under the lock for as long as it lives.
class TLatched {
public:
    // While FLatched is true, GetPage may read pages from the file; without it, a cache miss
    // returns NeedLock.
    explicit TLatched(bool& flag) : FFlag(flag) { FFlag = true; }
    ~TLatched() { FFlag = false; }
    TLatched(const TLatched&) = delete;
    TLatched& operator=(const TLatched&) = delete;

private:
    bool& FFlag;
};

// A read without the lock met a page that is not in the buffers.
constexpr int NeedLock = -1;

}  // namespace

// One page as its entries, and the one search every operation makes in them.
class TIsamIndex::TView {
public:
    // Each entry is the padded key followed by a little-endian 32-bit value.
    TView(const std::uint8_t* page, int keyLength)
        : FPage(page),
          FKeyLength(std::size_t(keyLength)),
          FEntry(std::size_t(keyLength) + IsamIndexPage::ValueSize)
    {}
    std::uint8_t Type() const { return FPage[IsamIndexPage::Type]; }
    int Count() const { return GetLE16(FPage + IsamIndexPage::Count); }
    const std::uint8_t* Key(int i) const { return FPage + IsamIndexPage::Entries + std::size_t(i) * FEntry; }
    std::uint32_t Value(int i) const { return GetLE32(Key(i) + FKeyLength); }
    // Child c of an inner page: 0 the first child, else the child of separator c - 1.
    std::uint32_t Child(int c) const
    {
        return c == 0 ? GetLE32(FPage + IsamIndexPage::FirstChild) : Value(c - 1);
    }
    // The number of keys below key; with orEqual, at or below it.
    int Rank(const std::uint8_t* key, bool orEqual) const
    {
        // Binary search over the sorted keys. For example, with keys B and D: for key D,
        // Rank(false) is 1 and Rank(true) is 2; for key C, both are 1.
        int lo = 0, hi = Count();
        while (lo < hi) {
            const int mid = (lo + hi) / 2;
            const int c = std::memcmp(Key(mid), key, FKeyLength);
            if (c < 0 || (orEqual && c == 0)) lo = mid + 1;
            else hi = mid;
        }
        return lo;
    }
    // Whether the entry at pos, usually a Rank result, is exactly key.
    bool Holds(int pos, const std::uint8_t* key) const
    {
        return pos < Count() && std::memcmp(Key(pos), key, FKeyLength) == 0;
    }

private:
    const std::uint8_t* FPage;
    std::size_t FKeyLength;
    std::size_t FEntry;
};

// Zero bytes are the padding, so a key holding one could not be recovered by KeyText and would not
// order as its text.
bool TIsamIndex::ValidKey(const std::string& key, int keyLength)
{
    if (key.empty() || int(key.size()) > keyLength) return false;
    return key.find('\0') == std::string::npos;
}

// Pads to FKeyLength with zeros. For example, "ab" with key length 4 becomes a, b, 0, 0.
int TIsamIndex::PadKey(const std::string& key, std::uint8_t* out) const
{
    if (!FFd.Valid()) return IsamFileNotOpen;
    if (!ValidKey(key, FKeyLength)) return IsamBadKey;
    std::memset(out, 0, std::size_t(FKeyLength));
    std::memcpy(out, key.data(), key.size());
    return IsamNoError;
}

// Strips the trailing zero padding. ValidKey's ban on zero bytes means this gives back the key as
// added.
std::string TIsamIndex::KeyText(const std::uint8_t* padded) const
{
    std::size_t n = std::size_t(FKeyLength);
    while (n > 0 && padded[n - 1] == 0) --n;
    return std::string(reinterpret_cast<const char*>(padded), n);
}

void TIsamIndex::EncodeHeader(const THeader& h, std::uint8_t* out)
{
    namespace At = IsamIndexHeader;
    IsamBeginHeader(out, IndexMagic, IndexVersion);
    PutLE32(out + At::PageSize, TIsamIndex::PageSize);
    PutLE32(out + At::KeyLength, h.KeyLength);
    // Always 0; DecodeHeader rejects any other value.
    PutLE32(out + At::Duplicates, 0);
    PutLE64(out + At::FileId, h.FileId);
    PutLE32(out + At::Root, h.Root);
    PutLE32(out + At::PageCount, h.PageCount);
    PutLE32(out + At::Height, h.Height);
    PutLE32(out + At::State, h.State);
    PutLE64(out + At::Counter, h.Counter);
    IsamSealHeader(out);
}

// Beyond the checksum, it checks the ranges the rest of the code relies on. The header plus root
// need PageCount ≥ 2, the root must be a real page, and Height must fit in TPath's steps.
int TIsamIndex::DecodeHeader(const std::uint8_t* in, THeader& h)
{
    namespace At = IsamIndexHeader;
    if (!IsamHeaderSound(in, IndexMagic, IndexVersion) || GetLE32(in + At::PageSize) != TIsamIndex::PageSize)
        return IsamIndexDamaged;
    h.KeyLength = GetLE32(in + At::KeyLength);
    h.FileId = GetLE64(in + At::FileId);
    h.Root = GetLE32(in + At::Root);
    h.PageCount = GetLE32(in + At::PageCount);
    h.Height = GetLE32(in + At::Height);
    h.State = GetLE32(in + At::State);
    h.Counter = GetLE64(in + At::Counter);
    if (GetLE32(in + At::Duplicates) != 0 || h.KeyLength < 1 || h.KeyLength > std::uint32_t(MaxKeyLength) ||
        h.PageCount < 2 || h.Root < 1 || h.Root >= h.PageCount || h.Height < 1 || h.Height > MaxHeight)
        return IsamIndexDamaged;
    return IsamNoError;
}

// Called only with the latch held, so a mismatch here is real and not a header caught mid-write.
int TIsamIndex::LoadHeader()
{
    std::uint8_t buf[IsamHeaderBytes];
    if (!FFd.ReadAll(buf, IsamHeaderBytes, 0)) return IsamIndexDamaged;
    THeader h;
    if (int err = DecodeHeader(buf, h)) return err;
    if (int(h.KeyLength) != FKeyLength) return IsamIndexDamaged;
    if (h.FileId != FFileId) return IsamIndexMismatch;
    // We hold the index lock, so no writer is at work: a header still marked
    // as changing belongs to a writer that died half-way.
    if (h.State != StateClean) return IsamIndexDamaged;
    // FHeaderBytes must be the bytes now on disk; Commit uses them as the old header for its undo
    // log.
    FHeader = h;
    std::memcpy(FHeaderBytes, buf, IsamHeaderBytes);
    // A changed counter means some writer touched pages, so every cached page may be stale.
    if (h.Counter != FCacheCounter) {
        ClearCache();
        FCacheCounter = h.Counter;
    }
    return IsamNoError;
}

void TIsamIndex::ClearCache()
{
    for (auto& c : FCache) c = TCached{};
}

// After a commit, updates the cached copy of a written page, or takes the next round-robin slot
// for it. A new shared copy is made, so readers still holding the old pointer keep the old bytes.
void TIsamIndex::StorePage(std::uint32_t number, const TPage& page)
{
    if (FCache.empty()) return;
    auto copy = std::make_shared<const TPage>(page);
    for (auto& c : FCache)
        if (c.Page && c.Number == number) {
            c.Page = copy;
            return;
        }
    FCache[FCacheNext] = TCached{number, copy};
    FCacheNext = (FCacheNext + 1) % FCache.size();
}

bool TIsamIndex::QuickHeader()
{
    // Read without the lock; a header caught half-written fails its check
    // value and sends the caller the long way.
    std::uint8_t buf[IsamHeaderBytes];
    THeader h;
    // The header is read from the file until MapAfterChecks quick checks, then mapped once. The
    // map is tried only once, because the count passes MapAfterChecks after that.
    if (!FHeaderMap && ++FHeaderChecks == MapAfterChecks) {
        void* map = ::mmap(nullptr, PageSize, PROT_READ, MAP_SHARED, FFd.Get(), 0);
        if (map != MAP_FAILED) FHeaderMap = static_cast<const std::uint8_t*>(map);
    }
    // Copied out first so that decoding and the checksum see one fixed snapshot.
    if (FHeaderMap) std::memcpy(buf, FHeaderMap, IsamHeaderBytes);
    else if (!FFd.ReadAll(buf, IsamHeaderBytes, 0)) return false;
    if (DecodeHeader(buf, h) != IsamNoError) return false;
    // Any mismatch, including a counter that differs from the cache's, sends the caller to the
    // locked path, which reloads and clears the cache.
    if (int(h.KeyLength) != FKeyLength || h.FileId != FFileId || h.State != StateClean ||
        h.Counter != FCacheCounter)
        return false;
    FHeader = h;
    return true;
}

// op may run twice: first without the lock, then again under it if it returned NeedLock. It must
// give the same result either way.
template <class TOp>
int TIsamIndex::Read(TOp op)
{
    // Writers advance the counter before they touch a page, so buffers read
    // under an unchanged counter are what the file holds now.
    if (QuickHeader()) {
        const int err = op();
        if (err != NeedLock) return err;
    }
    // A shared latch waits out any writer, then LoadHeader reconciles the cache with the current
    // counter.
    TLatch latch(FFd, false);
    if (!latch.Ok()) return IsamReadError;
    if (int err = LoadHeader()) return err;
    TLatched latched(FLatched);
    return op();
}

template <class TOp>
int TIsamIndex::Change(TOp op)
{
    // Changes always run under the exclusive latch with a freshly loaded header and FLatched set,
    // so every page read comes from the file or a current cache.
    TLatch latch(FFd, true);
    if (!latch.Ok()) return IsamReadError;
    if (int err = LoadHeader()) return err;
    TLatched latched(FLatched);
    return op();
}

// Validates a page before use: a known type, a zero reserved byte, at most MaxEntries entries,
// strictly ascending keys, and no empty key. Inner values must be other existing pages, and leaf
// references must be nonzero.
int TIsamIndex::CheckPage(const TPage& page, std::uint32_t number) const
{
    const TView view(page.data(), FKeyLength);
    const std::uint8_t type = view.Type();
    const int n = view.Count();
    if ((type != IsamIndexPage::Leaf && type != IsamIndexPage::Inner) || page[IsamIndexPage::Reserved] != 0 ||
        n > MaxEntries())
        return IsamIndexDamaged;
    const std::size_t k = std::size_t(FKeyLength);
    // Page 0 is the header and a page cannot name itself, so these are rejected as children.
    auto childOk = [&](std::uint32_t c) { return c >= 1 && c < FHeader.PageCount && c != number; };
    if (type == IsamIndexPage::Inner && !childOk(view.Child(0))) return IsamIndexDamaged;
    for (int i = 0; i < n; ++i) {
        if (i > 0 && std::memcmp(view.Key(i - 1), view.Key(i), k) >= 0) return IsamIndexDamaged;
        if (view.Key(i)[0] == 0) return IsamIndexDamaged;  // keys are never empty
        const std::uint32_t v = view.Value(i);
        if (type == IsamIndexPage::Inner ? !childOk(v) : v == 0) return IsamIndexDamaged;
    }
    return IsamNoError;
}

int TIsamIndex::ReadPage(std::uint32_t number, TPage& page) const
{
    if (number < 1 || number >= FHeader.PageCount) return IsamIndexDamaged;
    page.resize(PageSize);
    if (!FFd.ReadAll(page.data(), PageSize, std::int64_t(number) * PageSize)) return IsamIndexDamaged;
    return CheckPage(page, number);
}

// A cache hit needs no lock. A miss reads from the file only under the latch, checks the page, and
// caches it round-robin.
int TIsamIndex::GetPage(std::uint32_t number, TPagePtr& page)
{
    for (const auto& c : FCache)
        if (c.Page && c.Number == number) {
            page = c.Page;
            return IsamNoError;
        }
    if (!FLatched) return NeedLock;
    auto fresh = std::make_shared<TPage>();
    if (int err = ReadPage(number, *fresh)) return err;
    page = fresh;
    if (!FCache.empty()) {
        FCache[FCacheNext] = TCached{number, page};
        FCacheNext = (FCacheNext + 1) % FCache.size();
    }
    return IsamNoError;
}

int TIsamIndex::Open(const std::string& name, int keyLength, std::uint64_t fileId, int pageBuffers)
{
    Close();
    if (keyLength < 1 || keyLength > MaxKeyLength) return IsamBadParameter;
    FFd = TIsamFd::Open(name, O_RDWR);
    if (!FFd.Valid()) return IsamIndexMissing;
    FKeyLength = keyLength;
    FFileId = fileId;
    // At least one buffer, so StorePage and GetPage always have a slot.
    FCache.assign(std::size_t(std::max(pageBuffers, 1)), TCached{});
    FCacheNext = 0;
    FCacheCounter = 0;
    int err = IsamNoError;
    THeader quick;
    std::uint8_t buf[IsamHeaderBytes];
    // The same checks as LoadHeader but without the lock. If any fails, the header might just be
    // mid-change, so it is re-read under a shared latch.
    if (FFd.ReadAll(buf, IsamHeaderBytes, 0) && DecodeHeader(buf, quick) == IsamNoError &&
        int(quick.KeyLength) == FKeyLength && quick.FileId == FFileId && quick.State == StateClean) {
        FHeader = quick;  // the usual case: no lock needed
        FCacheCounter = quick.Counter;
    } else {
        // The long way tells a damaged header from one caught mid-change.
        TLatch latch(FFd, false);
        err = latch.Ok() ? LoadHeader() : IsamReadError;
    }
    // The file must hold every page the header counts, so that ReadAll of any page in range can
    // succeed.
    if (!err && FFd.Size() < std::int64_t(FHeader.PageCount) * PageSize) err = IsamIndexDamaged;
    if (err) {
        FFd.Close();
        return err;
    }
    // Changes by others are counted only from this open on.
    FSeenCounter = FHeader.Counter;
    FChangePending = false;
    FHeaderChecks = 0;
    return IsamNoError;
}

// Unmaps before closing the descriptor, and closing releases any latch this handle holds.
void TIsamIndex::Close()
{
    if (FHeaderMap) ::munmap(const_cast<std::uint8_t*>(FHeaderMap), PageSize);
    FHeaderMap = nullptr;
    FFd.Close();
    FCache.clear();
}

// Fills one TStep per level, from root to leaf. Depth counts only the steps whose page was read,
// so a failed read leaves the path short.
int TIsamIndex::Descend(const std::uint8_t* key, TPath& path)
{
    path.Depth = 0;
    std::uint32_t number = FHeader.Root;
    for (std::uint32_t depth = 1;; ++depth) {
        TStep& step = path.Steps[depth - 1];
        step.Number = number;
        if (int err = GetPage(number, step.Page)) return err;
        path.Depth = depth;
        const TView page(step.Page->data(), FKeyLength);
        // The leaf sits at exactly Height; any other page type at a level means the tree is
        // damaged.
        const bool leaf = depth == FHeader.Height;
        if (page.Type() != (leaf ? IsamIndexPage::Leaf : IsamIndexPage::Inner)) return IsamIndexDamaged;
        // Inner pages: the child holding the keys at or below key.  Leaves:
        // the first key not below key, where it is or would go.
        step.Pos = page.Rank(key, !leaf);
        if (leaf) return IsamNoError;
        // Child Pos holds keys from separator Pos - 1 up to, but not including, separator Pos. A
        // key equal to a separator goes right.
        number = page.Child(step.Pos);
    }
}

// On IsamKeyNotFound the path still ends at the insertion point, which Add relies on.
int TIsamIndex::Locate(const std::uint8_t* key, TPath& path)
{
    if (int err = Descend(key, path)) return err;
    return TView(path.Leaf().Page->data(), FKeyLength).Holds(path.Leaf().Pos, key) ? IsamNoError
                                                                                   : IsamKeyNotFound;
}

std::uint32_t TIsamIndex::LeafValue(const TPath& path) const
{
    return TView(path.Leaf().Page->data(), FKeyLength).Value(path.Leaf().Pos);
}

int TIsamIndex::Find(const std::string& key, std::uint32_t& ref)
{
    std::uint8_t k[MaxKeyLength];
    if (int err = PadKey(key, k)) return err;
    return Read([&]() -> int {
        TPath path;
        if (int err = Locate(k, path)) return err;
        ref = LeafValue(path);
        return IsamNoError;
    });
}

// Finds the next key after from (forward) or before it (backward), or the first or last key when
// from is null. It recurses into children in order until one yields a key. budget limits the total
// pages visited, so a cycle in a damaged file ends as IsamIndexDamaged.
int TIsamIndex::Near(std::uint32_t number, std::uint32_t depth, const std::uint8_t* from, bool forward,
                     std::string& key, std::uint32_t& ref, std::int64_t& budget)
{
    if (--budget < 0) return IsamIndexDamaged;
    // The page stays alive while we hold it, even if its buffer is reused.
    TPagePtr held;
    if (int err = GetPage(number, held)) return err;
    const TView page(held->data(), FKeyLength);
    const int n = page.Count();
    const bool leaf = depth == FHeader.Height;
    if (page.Type() != (leaf ? IsamIndexPage::Leaf : IsamIndexPage::Inner)) return IsamIndexDamaged;
    // Forwards the keys at or below from are passed over, backwards the keys from from on.
    const int j = from ? page.Rank(from, forward) : forward ? 0 : n;
    if (leaf) {
        // Forward, j counts the keys at or below from, so pos is the first key above it. Backward,
        // j counts the keys below from, so j - 1 is the last key below it.
        const int pos = forward ? j : j - 1;
        if (pos < 0 || pos >= n) return IsamNoMoreKeys;
        key = KeyText(page.Key(pos));
        ref = page.Value(pos);
        return IsamNoError;
    }
    // A child can hold no matching key, for example an emptied leaf, so the search moves on to its
    // neighbour.
    for (int c = j; forward ? c <= n : c >= 0; c += forward ? 1 : -1) {
        const int err = Near(page.Child(c), depth + 1, from, forward, key, ref, budget);
        if (err != IsamNoMoreKeys) return err;
    }
    return IsamNoMoreKeys;
}

int TIsamIndex::Neighbour(const std::string* from, bool forward, std::string& key, std::uint32_t& ref)
{
    if (!FFd.Valid()) return IsamFileNotOpen;
    std::uint8_t k[MaxKeyLength];
    if (from) {
        if (int err = PadKey(*from, k)) return err;
    }
    return Read([&] {
        // One visit for each page of the file, plus one.
        std::int64_t budget = std::int64_t(FHeader.PageCount) + 1;
        return Near(FHeader.Root, 1, from ? k : nullptr, forward, key, ref, budget);
    });
}

// Reports whether the counter moved since this handle last looked, or whether a change by others
// was seen while this handle was committing. It then resets both.
int TIsamIndex::ChangedByOthers(bool& changed)
{
    changed = false;
    if (!FFd.Valid()) return IsamFileNotOpen;
    return Read([&] {
        changed = FChangePending || FHeader.Counter != FSeenCounter;
        FSeenCounter = FHeader.Counter;
        FChangePending = false;
        return int(IsamNoError);
    });
}

// Advances the counter with no page written, so other handles' ChangedByOthers reports a change.
int TIsamIndex::Touch()
{
    if (!FFd.Valid()) return IsamFileNotOpen;
    return Change([&]() -> int {
        // This handle's own Commit will overwrite FSeenCounter, so a change by others seen now is
        // saved in FChangePending.
        if (FHeader.Counter != FSeenCounter) FChangePending = true;
        THeader next = FHeader;
        ++next.Counter;
        return Commit({}, next);
    });
}

// Each write is logged with its old bytes, so any failure rolls the file back to its state before
// the change.
int TIsamIndex::Commit(const std::vector<TPageWrite>& writes, const THeader& next)
{
    // A change follows LoadHeader under the lock: FHeaderBytes are on the disk now.
    TIsamUndo undo(FFd);
    const std::uint8_t* before = FHeaderBytes;
    std::uint8_t marked[IsamHeaderBytes];
    std::uint8_t after[IsamHeaderBytes];
    EncodeHeader(next, after);
    auto writePages = [&] {
        for (const auto& w : writes)
            if (!undo.Write(w.Page->data(), PageSize, std::int64_t(w.Number) * PageSize,
                            w.Old ? w.Old->data() : nullptr))
                return false;
        return true;
    };
    bool ok;
    // Readers caching this page see the new counter and take the locked path, which waits for this
    // writer's latch.
    if (writes.size() <= 1) {
        // One page (or only the header): the counter first, so no reader
        // keeps a stale copy.
        ok = undo.Write(after, IsamHeaderBytes, 0, before) && writePages();
    } else {
        // Several pages cannot be written at once, so the header first says changing with the new
        // counter. Only after every page does it say clean, and a crash in between leaves the
        // marker for LoadHeader.
        THeader changing = FHeader;
        changing.State = StateChanging;
        changing.Counter = next.Counter;
        EncodeHeader(changing, marked);
        // The marked header is logged as the old bytes of the final write, so Undo restores marked
        // and then before.
        ok = undo.Write(marked, IsamHeaderBytes, 0, before) && writePages() &&
             undo.Write(after, IsamHeaderBytes, 0, marked);
    }
    if (!ok) {
        // Puts back the old pages and the old header; should that fail too,
        // a header left marked as changing tells the next reader.
        undo.Undo();
        return IsamWriteError;
    }
    // Only after success does the in-memory state move on, and the written pages replace their
    // cached copies under the new counter.
    FHeader = next;
    std::memcpy(FHeaderBytes, after, IsamHeaderBytes);
    FSeenCounter = FHeader.Counter;
    FCacheCounter = FHeader.Counter;
    for (const auto& w : writes) StorePage(w.Number, *w.Page);
    return IsamNoError;
}

int TIsamIndex::Add(const std::string& key, std::uint32_t ref)
{
    std::uint8_t k[MaxKeyLength];
    if (int err = PadKey(key, k)) return err;
    // 0 is never a valid reference: CheckPage treats a zero leaf value as damage.
    if (ref == 0) return IsamBadReference;
    return Change([&]() -> int {
        TPath path;
        const int found = Locate(k, path);
        if (found == IsamNoError) return IsamDuplicateKey;
        if (found != IsamKeyNotFound) return found;
        if (FHeader.Counter != FSeenCounter) FChangePending = true;
        THeader next = FHeader;
        ++next.Counter;

        const int e = Entry();
        const std::size_t kl = std::size_t(FKeyLength);
        const int maxEntries = MaxEntries();
        constexpr std::size_t At = IsamIndexPage::Entries;
        // The entry to insert at the current level: key and value (reference
        // in a leaf, right-hand child page above).
        std::vector<std::uint8_t> entry(static_cast<std::size_t>(e));
        std::memcpy(entry.data(), k, kl);
        PutLE32(entry.data() + kl, ref);

        // TPageWrite holds pointers into pages, so the pages must not move while later pages are
        // added.
        std::deque<TPage> pages;  // the changed and the new pages; a deque keeps them in place
        std::vector<TPageWrite> writes;
        bool carry = true;
        // Works from the leaf upward. Each level either takes the carried entry and stops, or
        // splits and carries its separator up.
        for (int level = int(path.Depth) - 1; level >= 0 && carry; --level) {
            const TStep& step = path.Steps[std::size_t(level)];
            pages.push_back(*step.Page);
            TPage& changed = pages.back();
            std::uint8_t* p = changed.data();
            const int n = TView(p, FKeyLength).Count();
            const int pos = step.Pos;
            // Room on the page: entries from pos on move right one slot and the new entry goes at
            // pos.
            if (n < maxEntries) {
                std::memmove(p + At + std::size_t((pos + 1) * e), p + At + std::size_t(pos * e),
                             std::size_t((n - pos) * e));
                std::memcpy(p + At + std::size_t(pos * e), entry.data(), std::size_t(e));
                PutLE16(p + IsamIndexPage::Count, std::uint16_t(n + 1));
                // The old bytes are the path's cached page, which the path keeps alive through
                // Commit as TIsamUndo requires.
                writes.push_back({step.Number, &changed, step.Page.get()});
                carry = false;
                break;
            }
            // Split: all n + 1 entries in order, then divide.  Appending at the
            // right end keeps the left page full, as keys mostly grow.
            std::vector<std::uint8_t> all(std::size_t((n + 1) * e));
            std::memcpy(all.data(), p + At, std::size_t(pos * e));
            std::memcpy(all.data() + pos * e, entry.data(), std::size_t(e));
            std::memcpy(all.data() + (pos + 1) * e, p + At + std::size_t(pos * e),
                        std::size_t((n - pos) * e));
            const bool leaf = p[IsamIndexPage::Type] == IsamIndexPage::Leaf;
            // For example, with n = 4: inserting at pos 4 gives m = 4, so left keeps 4 entries and
            // right gets 1. Inserting at pos 1 gives m = 2, so left keeps 2 and right gets 3.
            const int m = pos == n ? n : (n + 1) / 2;
            // New pages take numbers at the file's end, so Commit logs them with no old bytes and
            // Undo cuts them off.
            const std::uint32_t rightNumber = next.PageCount++;
            pages.emplace_back(PageSize, 0);
            TPage& right = pages.back();
            std::uint8_t* r = right.data();
            r[IsamIndexPage::Type] = p[IsamIndexPage::Type];
            if (leaf) {
                // left: entries [0, m); right: [m, n]; the separator is right's first key.
                PutLE16(r + IsamIndexPage::Count, std::uint16_t(n + 1 - m));
                std::memcpy(r + At, all.data() + m * e, std::size_t((n + 1 - m) * e));
            } else {
                // left: entries [0, m); entry m moves up; right: its child first, then entries (m, n].
                PutLE16(r + IsamIndexPage::Count, std::uint16_t(n - m));
                // The child of the entry moving up becomes right's first child, because it holds
                // the keys at and above that separator.
                PutLE32(r + IsamIndexPage::FirstChild, GetLE32(all.data() + m * e + kl));
                std::memcpy(r + At, all.data() + (m + 1) * e, std::size_t((n - m) * e));
            }
            // The separator goes into the parent at the parent's step Pos, just after the child
            // that split, and points at the new right page.
            std::memcpy(entry.data(), all.data() + m * e, kl);
            PutLE32(entry.data() + kl, rightNumber);
            // Clears the stale tail so unused entry bytes stay zero.
            std::memset(p + At, 0, PageSize - At);
            std::memcpy(p + At, all.data(), std::size_t(m * e));
            PutLE16(p + IsamIndexPage::Count, std::uint16_t(m));
            writes.push_back({step.Number, &changed, step.Page.get()});
            writes.push_back({rightNumber, &right, nullptr});
        }
        // The loop ran out of levels with an entry still carried. The new root has the old root as
        // its first child and the separator to the new right page.
        if (carry) {  // the root split: a new root above the old one
            const std::uint32_t rootNumber = next.PageCount++;
            pages.emplace_back(PageSize, 0);
            std::uint8_t* r = pages.back().data();
            r[IsamIndexPage::Type] = IsamIndexPage::Inner;
            PutLE16(r + IsamIndexPage::Count, 1);
            PutLE32(r + IsamIndexPage::FirstChild, FHeader.Root);
            std::memcpy(r + At, entry.data(), std::size_t(e));
            writes.push_back({rootNumber, &pages.back(), nullptr});
            next.Root = rootNumber;
            ++next.Height;
            // Nothing has been written before Commit, so returning here leaves the file as it was.
            if (next.Height > MaxHeight) return IsamFileFull;
        }
        // PageCount is 32 bits: an increment past its largest value wraps to a number below the
        // old count.
        if (next.PageCount < FHeader.PageCount) return IsamFileFull;  // page numbers ran out
        return Commit(writes, next);
    });
}

int TIsamIndex::Remove(const std::string& key, std::uint32_t ref)
{
    std::uint8_t k[MaxKeyLength];
    if (int err = PadKey(key, k)) return err;
    return Change([&]() -> int {
        TPath path;
        if (int err = Locate(k, path)) return err;
        // The key must map to this exact reference; otherwise nothing is removed.
        if (LeafValue(path) != ref) return IsamKeyNotFound;
        const TStep& leaf = path.Leaf();
        const int pos = leaf.Pos;
        const int n = TView(leaf.Page->data(), FKeyLength).Count();
        const std::size_t e = std::size_t(Entry());
        TPage page = *leaf.Page;
        std::uint8_t* w = page.data() + IsamIndexPage::Entries;
        // Pages are never merged or freed, so a leaf may become empty, which Descend and Near
        // accept.
        std::memmove(w + std::size_t(pos) * e, w + std::size_t(pos + 1) * e, std::size_t(n - pos - 1) * e);
        // Zeroes the vacated last slot so unused bytes stay zero.
        std::memset(w + std::size_t(n - 1) * e, 0, e);
        PutLE16(page.data() + IsamIndexPage::Count, std::uint16_t(n - 1));
        if (FHeader.Counter != FSeenCounter) FChangePending = true;
        THeader next = FHeader;
        ++next.Counter;
        return Commit({{leaf.Number, &page, leaf.Page.get()}}, next);
    });
}

// Creates or truncates the file and writes full leaves, then each inner level above them, then the
// header, then syncs.
int TIsamIndex::Build(const std::string& name, int keyLength, std::uint64_t fileId,
                      const std::vector<TEntry>& entries)
{
    if (keyLength < 1 || keyLength > MaxKeyLength) return IsamBadParameter;
    // Keys without zero bytes order as texts exactly as padded keys do.
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (!ValidKey(entries[i].first, keyLength)) return IsamBadKey;
        if (entries[i].second == 0) return IsamBadReference;
        // Entries must be strictly ascending; an equal neighbour is reported as a duplicate.
        if (i > 0 && entries[i - 1].first >= entries[i].first) return IsamDuplicateKey;
    }
    TIsamFd fd = TIsamFd::Open(name, O_RDWR | O_CREAT | O_TRUNC);
    if (!fd.Valid()) return IsamCreateError;
    const std::size_t kl = std::size_t(keyLength);
    const int e = keyLength + int(IsamIndexPage::ValueSize);
    // The same count as MaxEntries, worked out from keyLength because no file is open.
    const int maxEntries = int((PageSize - IsamIndexPage::Entries) / std::uint32_t(e));
    std::uint32_t nextPage = 1;
    TPage page(PageSize);
    auto writePage = [&](std::uint32_t number) {
        return fd.WriteAll(page.data(), PageSize, std::int64_t(number) * PageSize);
    };
    struct TChild {
        std::vector<std::uint8_t> FirstKey;
        std::uint32_t Number;
    };
    std::vector<TChild> level;
    std::size_t i = 0;
    // The do-while always writes at least one leaf. With no entries that is one empty leaf, which
    // becomes root 1 with height 1 and PageCount 2.
    do {  // leaves, full; an empty index is one empty leaf
        std::fill(page.begin(), page.end(), 0);
        page[IsamIndexPage::Type] = IsamIndexPage::Leaf;
        int n = 0;
        std::vector<std::uint8_t> first(kl, 0);
        for (; i < entries.size() && n < maxEntries; ++i, ++n) {
            const auto& [key, ref] = entries[i];
            std::uint8_t* p = page.data() + IsamIndexPage::Entries + n * e;
            std::memcpy(p, key.data(), key.size());
            if (n == 0) std::memcpy(first.data(), p, kl);
            PutLE32(p + kl, ref);
        }
        PutLE16(page.data() + IsamIndexPage::Count, std::uint16_t(n));
        // A node's first key is the smallest key beneath it, and it becomes the separator for that
        // node in the level above.
        level.push_back({first, nextPage});
        if (!writePage(nextPage++)) return IsamWriteError;
    } while (i < entries.size());
    std::uint32_t height = 1;
    // Each inner page takes one child as FirstChild plus up to maxEntries more, so a level of c
    // children needs ceil(c / (maxEntries + 1)) pages.
    while (level.size() > 1) {
        std::vector<TChild> upper;
        for (std::size_t c = 0; c < level.size();) {
            std::fill(page.begin(), page.end(), 0);
            page[IsamIndexPage::Type] = IsamIndexPage::Inner;
            PutLE32(page.data() + IsamIndexPage::FirstChild, level[c].Number);
            upper.push_back({level[c].FirstKey, nextPage});
            ++c;
            int n = 0;
            for (; c < level.size() && n < maxEntries; ++c, ++n) {
                std::uint8_t* p = page.data() + IsamIndexPage::Entries + n * e;
                std::memcpy(p, level[c].FirstKey.data(), kl);
                PutLE32(p + kl, level[c].Number);
            }
            PutLE16(page.data() + IsamIndexPage::Count, std::uint16_t(n));
            if (!writePage(nextPage++)) return IsamWriteError;
        }
        level = std::move(upper);
        ++height;
    }
    THeader h;
    h.KeyLength = std::uint32_t(keyLength);
    h.FileId = fileId;
    h.Root = level[0].Number;
    h.PageCount = nextPage;
    h.Height = height;
    h.State = StateClean;
    // A fresh index starts its counter at 1.
    h.Counter = 1;
    std::fill(page.begin(), page.end(), 0);
    EncodeHeader(h, page.data());
    // The header is written last, so the file has no sound header until every page is in place.
    if (!writePage(0)) return IsamWriteError;
    if (!fd.Sync()) return IsamWriteError;
    return IsamNoError;
}
