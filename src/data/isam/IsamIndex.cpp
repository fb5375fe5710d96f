#include "data/isam/IsamIndex.h"

#include <algorithm>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>

#include "data/isam/Isam.h"

namespace {

constexpr char IndexMagic[8] = {'Z', 'I', 'A', 'I', 'S', 'A', 'M', 'X'};
constexpr std::uint32_t IndexVersion = 1;
constexpr std::size_t HeaderBytes = 64;
constexpr std::uint32_t MaxHeight = 16;
constexpr std::uint8_t LeafPage = 1;
constexpr std::uint8_t InnerPage = 2;
constexpr std::uint32_t StateClean = 0;
constexpr std::uint32_t StateChanging = 1;
// The short lock every index operation holds; far past any real page.
constexpr std::int64_t LatchOffset = std::int64_t(1) << 40;

// Holds the index lock for one operation.
class TLatch {
public:
    TLatch(const TIsamFd& fd, bool exclusive) : FFd(fd)
    {
        FOk = fd.Lock(LatchOffset, 1, exclusive ? F_WRLCK : F_RDLCK, true) == TIsamFd::TLock::Done;
    }
    ~TLatch()
    {
        if (FOk) FFd.Lock(LatchOffset, 1, F_UNLCK, false);
    }
    bool Ok() const { return FOk; }

private:
    const TIsamFd& FFd;
    bool FOk = false;
};

std::uint16_t Count(const std::uint8_t* page) { return GetLE16(page + 2); }

// A read without the lock met a page that is not in the buffers.
constexpr int NeedLock = -1;

}  // namespace

bool TIsamIndex::ValidKey(const std::string& key, int keyLength)
{
    if (key.empty() || int(key.size()) > keyLength) return false;
    return key.find('\0') == std::string::npos;
}

bool TIsamIndex::PadKey(const std::string& key, std::uint8_t* out) const
{
    if (!ValidKey(key, FKeyLength)) return false;
    std::memset(out, 0, std::size_t(FKeyLength));
    std::memcpy(out, key.data(), key.size());
    return true;
}

std::string TIsamIndex::KeyText(const std::uint8_t* padded) const
{
    std::size_t n = std::size_t(FKeyLength);
    while (n > 0 && padded[n - 1] == 0) --n;
    return std::string(reinterpret_cast<const char*>(padded), n);
}

void TIsamIndex::EncodeHeader(const THeader& h, std::uint8_t* out)
{
    std::memset(out, 0, HeaderBytes);
    std::memcpy(out, IndexMagic, 8);
    PutLE32(out + 8, IndexVersion);
    PutLE32(out + 12, PageSize);
    PutLE32(out + 16, h.KeyLength);
    PutLE32(out + 20, 0);  // duplicates not allowed
    PutLE64(out + 24, h.FileId);
    PutLE32(out + 32, h.Root);
    PutLE32(out + 36, h.PageCount);
    PutLE32(out + 40, h.Height);
    PutLE32(out + 44, h.State);
    PutLE64(out + 48, h.Counter);
    PutLE32(out + 60, IsamChecksum(out, 60));
}

int TIsamIndex::DecodeHeader(const std::uint8_t* in, THeader& h)
{
    if (std::memcmp(in, IndexMagic, 8) != 0 || GetLE32(in + 8) != IndexVersion ||
        GetLE32(in + 12) != PageSize || GetLE32(in + 60) != IsamChecksum(in, 60))
        return IsamIndexDamaged;
    h.KeyLength = GetLE32(in + 16);
    h.FileId = GetLE64(in + 24);
    h.Root = GetLE32(in + 32);
    h.PageCount = GetLE32(in + 36);
    h.Height = GetLE32(in + 40);
    h.State = GetLE32(in + 44);
    h.Counter = GetLE64(in + 48);
    if (GetLE32(in + 20) != 0 || h.KeyLength < 1 || h.KeyLength > std::uint32_t(MaxKeyLength) ||
        h.PageCount < 2 || h.Root < 1 || h.Root >= h.PageCount || h.Height < 1 ||
        h.Height > MaxHeight)
        return IsamIndexDamaged;
    return IsamNoError;
}

int TIsamIndex::LoadHeader()
{
    std::uint8_t buf[HeaderBytes];
    if (!FFd.ReadAll(buf, HeaderBytes, 0)) return IsamIndexDamaged;
    THeader h;
    if (int err = DecodeHeader(buf, h)) return err;
    if (int(h.KeyLength) != FKeyLength) return IsamIndexDamaged;
    if (h.FileId != FFileId) return IsamIndexMismatch;
    // We hold the index lock, so no writer is at work: a header still marked
    // as changing belongs to a writer that died half-way.
    if (h.State != StateClean) return IsamIndexDamaged;
    FHeader = h;
    if (h.Counter != FCacheCounter) {
        ClearCache();
        FCacheCounter = h.Counter;
    }
    return IsamNoError;
}

bool TIsamIndex::WriteHeader() const
{
    std::uint8_t buf[HeaderBytes];
    EncodeHeader(FHeader, buf);
    return FFd.WriteAll(buf, HeaderBytes, 0);
}

void TIsamIndex::ClearCache()
{
    for (auto& c : FCache) c = TCached{};
}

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
    std::uint8_t buf[HeaderBytes];
    THeader h;
    if (!FHeaderMap && ++FHeaderChecks == MapAfterChecks) {
        void* map = ::mmap(nullptr, PageSize, PROT_READ, MAP_SHARED, FFd.Get(), 0);
        if (map != MAP_FAILED) FHeaderMap = static_cast<const std::uint8_t*>(map);
    }
    if (FHeaderMap) std::memcpy(buf, FHeaderMap, HeaderBytes);
    else if (!FFd.ReadAll(buf, HeaderBytes, 0)) return false;
    if (DecodeHeader(buf, h) != IsamNoError) return false;
    if (int(h.KeyLength) != FKeyLength || h.FileId != FFileId || h.State != StateClean ||
        h.Counter != FCacheCounter)
        return false;
    FHeader = h;
    return true;
}

template <class TOp> int TIsamIndex::Read(TOp op)
{
    // Writers advance the counter before they touch a page, so buffers read
    // under an unchanged counter are what the file holds now.
    if (QuickHeader()) {
        const int err = op();
        if (err != NeedLock) return err;
    }
    TLatch latch(FFd, false);
    if (!latch.Ok()) return IsamReadError;
    if (int err = LoadHeader()) return err;
    FLatched = true;
    const int err = op();
    FLatched = false;
    return err;
}

int TIsamIndex::CheckPage(const TPage& page, std::uint32_t number) const
{
    const std::uint8_t* p = page.data();
    const std::uint8_t type = p[0];
    const int n = Count(p);
    if ((type != LeafPage && type != InnerPage) || p[1] != 0 || n > MaxEntries())
        return IsamIndexDamaged;
    const int e = Entry();
    const std::size_t k = std::size_t(FKeyLength);
    auto childOk = [&](std::uint32_t c) { return c >= 1 && c < FHeader.PageCount && c != number; };
    if (type == InnerPage && !childOk(GetLE32(p + 4))) return IsamIndexDamaged;
    for (int i = 0; i < n; ++i) {
        const std::uint8_t* entry = p + 8 + i * e;
        if (i > 0 && std::memcmp(entry - e, entry, k) >= 0) return IsamIndexDamaged;
        if (entry[0] == 0) return IsamIndexDamaged;  // keys are never empty
        const std::uint32_t v = GetLE32(entry + k);
        if (type == InnerPage ? !childOk(v) : v == 0) return IsamIndexDamaged;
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
    FCache.assign(std::size_t(std::max(pageBuffers, 1)), TCached{});
    FCacheNext = 0;
    FCacheCounter = 0;
    int err = IsamNoError;
    THeader quick;
    std::uint8_t buf[HeaderBytes];
    if (FFd.ReadAll(buf, HeaderBytes, 0) && DecodeHeader(buf, quick) == IsamNoError &&
        int(quick.KeyLength) == FKeyLength && quick.FileId == FFileId && quick.State == StateClean) {
        FHeader = quick;  // the usual case: no lock needed
        FCacheCounter = quick.Counter;
    } else {
        // The long way tells a damaged header from one caught mid-change.
        TLatch latch(FFd, false);
        err = latch.Ok() ? LoadHeader() : IsamReadError;
    }
    if (!err && FFd.Size() < std::int64_t(FHeader.PageCount) * PageSize) err = IsamIndexDamaged;
    if (err) {
        FFd.Close();
        return err;
    }
    FSeenCounter = FHeader.Counter;
    FChangePending = false;
    FHeaderChecks = 0;
    return IsamNoError;
}

void TIsamIndex::Close()
{
    if (FHeaderMap) ::munmap(const_cast<std::uint8_t*>(FHeaderMap), PageSize);
    FHeaderMap = nullptr;
    FFd.Close();
    FCache.clear();
}

int TIsamIndex::Find(const std::string& key, std::uint32_t& ref)
{
    if (!FFd.Valid()) return IsamFileNotOpen;
    std::uint8_t k[MaxKeyLength];
    if (!PadKey(key, k)) return IsamBadKey;
    return Read([&]() -> int {
        const int e = Entry();
        const std::size_t kl = std::size_t(FKeyLength);
        std::uint32_t number = FHeader.Root;
        for (std::uint32_t depth = 1;; ++depth) {
            TPagePtr page;
            if (int err = GetPage(number, page)) return err;
            const std::uint8_t* p = page->data();
            const int n = Count(p);
            const bool leaf = depth == FHeader.Height;
            if (p[0] != (leaf ? LeafPage : InnerPage)) return IsamIndexDamaged;
            // lo: the number of keys at or below k.
            int lo = 0, hi = n;
            while (lo < hi) {
                int mid = (lo + hi) / 2;
                if (std::memcmp(p + 8 + mid * e, k, kl) <= 0) lo = mid + 1;
                else hi = mid;
            }
            if (leaf) {
                if (lo == 0 || std::memcmp(p + 8 + (lo - 1) * e, k, kl) != 0) return IsamKeyNotFound;
                ref = GetLE32(p + 8 + (lo - 1) * e + kl);
                return IsamNoError;
            }
            number = lo == 0 ? GetLE32(p + 4) : GetLE32(p + 8 + (lo - 1) * e + kl);
        }
    });
}

int TIsamIndex::FindAfter(std::uint32_t number, std::uint32_t depth, const std::uint8_t* bound,
                          std::string& key, std::uint32_t& ref, std::int64_t& budget)
{
    // The budget bounds the pages one search may visit, so a damaged index
    // whose pages point at each other cannot keep a walk busy.
    if (--budget < 0) return IsamIndexDamaged;
    TPagePtr page;
    if (int err = GetPage(number, page)) return err;
    const std::uint8_t* p = page->data();
    const int n = Count(p);
    const int e = Entry();
    const std::size_t kl = std::size_t(FKeyLength);
    const bool leaf = depth == FHeader.Height;
    if (p[0] != (leaf ? LeafPage : InnerPage)) return IsamIndexDamaged;
    int j = 0;  // keys at or below the bound
    if (bound) {
        int lo = 0, hi = n;
        while (lo < hi) {
            int mid = (lo + hi) / 2;
            if (std::memcmp(p + 8 + mid * e, bound, kl) <= 0) lo = mid + 1;
            else hi = mid;
        }
        j = lo;
    }
    if (leaf) {
        if (j >= n) return IsamNoMoreKeys;
        key = KeyText(p + 8 + j * e);
        ref = GetLE32(p + 8 + j * e + kl);
        return IsamNoError;
    }
    // The page stays alive while we hold it, even if its buffer is reused.
    for (int c = j; c <= n; ++c) {
        const std::uint32_t child = c == 0 ? GetLE32(p + 4) : GetLE32(p + 8 + (c - 1) * e + kl);
        int err = FindAfter(child, depth + 1, bound, key, ref, budget);
        if (err != IsamNoMoreKeys) return err;
    }
    return IsamNoMoreKeys;
}

int TIsamIndex::FindBefore(std::uint32_t number, std::uint32_t depth, const std::uint8_t* bound,
                           std::string& key, std::uint32_t& ref, std::int64_t& budget)
{
    if (--budget < 0) return IsamIndexDamaged;
    TPagePtr page;
    if (int err = GetPage(number, page)) return err;
    const std::uint8_t* p = page->data();
    const int n = Count(p);
    const int e = Entry();
    const std::size_t kl = std::size_t(FKeyLength);
    const bool leaf = depth == FHeader.Height;
    if (p[0] != (leaf ? LeafPage : InnerPage)) return IsamIndexDamaged;
    int j = n;  // keys below the bound
    if (bound) {
        int lo = 0, hi = n;
        while (lo < hi) {
            int mid = (lo + hi) / 2;
            if (std::memcmp(p + 8 + mid * e, bound, kl) < 0) lo = mid + 1;
            else hi = mid;
        }
        j = lo;
    }
    if (leaf) {
        if (j == 0) return IsamNoMoreKeys;
        key = KeyText(p + 8 + (j - 1) * e);
        ref = GetLE32(p + 8 + (j - 1) * e + kl);
        return IsamNoError;
    }
    for (int c = j; c >= 0; --c) {
        const std::uint32_t child = c == 0 ? GetLE32(p + 4) : GetLE32(p + 8 + (c - 1) * e + kl);
        int err = FindBefore(child, depth + 1, bound, key, ref, budget);
        if (err != IsamNoMoreKeys) return err;
    }
    return IsamNoMoreKeys;
}

int TIsamIndex::Next(const std::string* after, std::string& key, std::uint32_t& ref)
{
    if (!FFd.Valid()) return IsamFileNotOpen;
    std::uint8_t k[MaxKeyLength];
    if (after && !PadKey(*after, k)) return IsamBadKey;
    return Read([&] {
        std::int64_t budget = std::int64_t(FHeader.PageCount) + 1;
        return FindAfter(FHeader.Root, 1, after ? k : nullptr, key, ref, budget);
    });
}

int TIsamIndex::Prev(const std::string* before, std::string& key, std::uint32_t& ref)
{
    if (!FFd.Valid()) return IsamFileNotOpen;
    std::uint8_t k[MaxKeyLength];
    if (before && !PadKey(*before, k)) return IsamBadKey;
    return Read([&] {
        std::int64_t budget = std::int64_t(FHeader.PageCount) + 1;
        return FindBefore(FHeader.Root, 1, before ? k : nullptr, key, ref, budget);
    });
}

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

int TIsamIndex::Add(const std::string& key, std::uint32_t ref)
{
    if (!FFd.Valid()) return IsamFileNotOpen;
    std::uint8_t k[MaxKeyLength];
    if (!PadKey(key, k)) return IsamBadKey;
    if (ref == 0) return IsamBadReference;
    TLatch latch(FFd, true);
    if (!latch.Ok()) return IsamReadError;
    if (int err = LoadHeader()) return err;
    FLatched = true;
    struct TUnlatch {
        bool& Flag;
        ~TUnlatch() { Flag = false; }
    } unlatch{FLatched};

    const int e = Entry();
    const std::size_t kl = std::size_t(FKeyLength);
    const int maxEntries = MaxEntries();
    struct TStep {
        std::uint32_t Number;
        TPage Page;
        int Pos;
    };
    std::vector<TStep> path;
    std::uint32_t number = FHeader.Root;
    for (std::uint32_t depth = 1;; ++depth) {
        TStep step{number, {}, 0};
        TPagePtr cached;
        if (int err = GetPage(number, cached)) return err;
        step.Page = *cached;
        const std::uint8_t* p = step.Page.data();
        const int n = Count(p);
        const bool leaf = depth == FHeader.Height;
        if (p[0] != (leaf ? LeafPage : InnerPage)) return IsamIndexDamaged;
        int lo = 0, hi = n;
        if (leaf) {  // first key not below k
            while (lo < hi) {
                int mid = (lo + hi) / 2;
                if (std::memcmp(p + 8 + mid * e, k, kl) < 0) lo = mid + 1;
                else hi = mid;
            }
            if (lo < n && std::memcmp(p + 8 + lo * e, k, kl) == 0) return IsamDuplicateKey;
            step.Pos = lo;
            path.push_back(std::move(step));
            break;
        }
        while (lo < hi) {  // keys at or below k
            int mid = (lo + hi) / 2;
            if (std::memcmp(p + 8 + mid * e, k, kl) <= 0) lo = mid + 1;
            else hi = mid;
        }
        step.Pos = lo;
        number = lo == 0 ? GetLE32(p + 4) : GetLE32(p + 8 + (lo - 1) * e + kl);
        path.push_back(std::move(step));
    }

    if (FHeader.Counter != FSeenCounter) FChangePending = true;
    THeader next = FHeader;
    ++next.Counter;

    // The entry to insert at the current level: key and value (reference in
    // a leaf, right-hand child page above).
    std::vector<std::uint8_t> entry(static_cast<std::size_t>(e));
    std::memcpy(entry.data(), k, kl);
    PutLE32(entry.data() + kl, ref);

    std::vector<std::pair<std::uint32_t, const TPage*>> writes;
    std::vector<TPage> newPages;
    newPages.reserve(path.size() + 1);
    bool carry = true;
    for (int level = int(path.size()) - 1; level >= 0 && carry; --level) {
        TStep& step = path[std::size_t(level)];
        std::uint8_t* p = step.Page.data();
        const int n = Count(p);
        const int pos = step.Pos;
        if (n < maxEntries) {
            std::memmove(p + 8 + (pos + 1) * e, p + 8 + pos * e, std::size_t((n - pos) * e));
            std::memcpy(p + 8 + pos * e, entry.data(), std::size_t(e));
            PutLE16(p + 2, std::uint16_t(n + 1));
            writes.emplace_back(step.Number, &step.Page);
            carry = false;
            break;
        }
        // Split: all n + 1 entries in order, then divide.  Appending at the
        // right end keeps the left page full, as keys mostly grow.
        std::vector<std::uint8_t> all(std::size_t((n + 1) * e));
        std::memcpy(all.data(), p + 8, std::size_t(pos * e));
        std::memcpy(all.data() + pos * e, entry.data(), std::size_t(e));
        std::memcpy(all.data() + (pos + 1) * e, p + 8 + pos * e, std::size_t((n - pos) * e));
        const bool leaf = p[0] == LeafPage;
        const int m = pos == n ? n : (n + 1) / 2;
        const std::uint32_t rightNumber = next.PageCount++;
        newPages.emplace_back(PageSize, 0);
        std::uint8_t* r = newPages.back().data();
        r[0] = p[0];
        if (leaf) {
            // left: entries [0, m); right: [m, n]; the separator is right's first key.
            PutLE16(r + 2, std::uint16_t(n + 1 - m));
            std::memcpy(r + 8, all.data() + m * e, std::size_t((n + 1 - m) * e));
            std::memcpy(entry.data(), all.data() + m * e, kl);
        } else {
            // left: entries [0, m); entry m moves up; right: child0 = its child, entries (m, n].
            PutLE16(r + 2, std::uint16_t(n - m));
            PutLE32(r + 4, GetLE32(all.data() + m * e + kl));
            std::memcpy(r + 8, all.data() + (m + 1) * e, std::size_t((n - m) * e));
            std::memcpy(entry.data(), all.data() + m * e, kl);
        }
        PutLE32(entry.data() + kl, rightNumber);
        std::memset(p + 8, 0, PageSize - 8);
        std::memcpy(p + 8, all.data(), std::size_t(m * e));
        PutLE16(p + 2, std::uint16_t(m));
        writes.emplace_back(step.Number, &step.Page);
        writes.emplace_back(rightNumber, &newPages.back());
    }
    if (carry) {  // the root split: a new root above the old one
        const std::uint32_t rootNumber = next.PageCount++;
        newPages.emplace_back(PageSize, 0);
        std::uint8_t* r = newPages.back().data();
        r[0] = InnerPage;
        PutLE16(r + 2, 1);
        PutLE32(r + 4, FHeader.Root);
        std::memcpy(r + 8, entry.data(), std::size_t(e));
        writes.emplace_back(rootNumber, &newPages.back());
        next.Root = rootNumber;
        ++next.Height;
        if (next.Height > MaxHeight) return IsamFileFull;
    }
    if (next.PageCount < FHeader.PageCount) return IsamFileFull;  // page numbers ran out

    if (writes.size() == 1) {
        // One page: the counter first, so no reader keeps a stale copy.
        FHeader = next;
        if (!WriteHeader()) return IsamWriteError;
        if (!FFd.WriteAll(writes[0].second->data(), PageSize, std::int64_t(writes[0].first) * PageSize))
            return IsamWriteError;
    } else {
        FHeader.State = StateChanging;
        FHeader.Counter = next.Counter;
        if (!WriteHeader()) return IsamWriteError;
        for (const auto& [n, page] : writes)
            if (!FFd.WriteAll(page->data(), PageSize, std::int64_t(n) * PageSize)) return IsamWriteError;
        FHeader = next;
        FHeader.State = StateClean;
        if (!WriteHeader()) return IsamWriteError;
    }
    FSeenCounter = FHeader.Counter;
    FCacheCounter = FHeader.Counter;
    for (const auto& [n, page] : writes) StorePage(n, *page);
    return IsamNoError;
}

int TIsamIndex::Remove(const std::string& key, std::uint32_t ref)
{
    if (!FFd.Valid()) return IsamFileNotOpen;
    std::uint8_t k[MaxKeyLength];
    if (!PadKey(key, k)) return IsamBadKey;
    TLatch latch(FFd, true);
    if (!latch.Ok()) return IsamReadError;
    if (int err = LoadHeader()) return err;
    FLatched = true;
    struct TUnlatch {
        bool& Flag;
        ~TUnlatch() { Flag = false; }
    } unlatch{FLatched};
    const int e = Entry();
    const std::size_t kl = std::size_t(FKeyLength);
    std::uint32_t number = FHeader.Root;
    TPage page;
    for (std::uint32_t depth = 1;; ++depth) {
        TPagePtr cached;
        if (int err = GetPage(number, cached)) return err;
        page = *cached;
        const std::uint8_t* p = page.data();
        const int n = Count(p);
        const bool leaf = depth == FHeader.Height;
        if (p[0] != (leaf ? LeafPage : InnerPage)) return IsamIndexDamaged;
        int lo = 0, hi = n;
        while (lo < hi) {
            int mid = (lo + hi) / 2;
            if (std::memcmp(p + 8 + mid * e, k, kl) <= 0) lo = mid + 1;
            else hi = mid;
        }
        if (leaf) {
            const int pos = lo - 1;
            if (pos < 0 || std::memcmp(p + 8 + pos * e, k, kl) != 0 || GetLE32(p + 8 + pos * e + kl) != ref)
                return IsamKeyNotFound;
            std::uint8_t* w = page.data();
            std::memmove(w + 8 + pos * e, w + 8 + (pos + 1) * e, std::size_t((n - pos - 1) * e));
            std::memset(w + 8 + (n - 1) * e, 0, std::size_t(e));
            PutLE16(w + 2, std::uint16_t(n - 1));
            break;
        }
        number = lo == 0 ? GetLE32(p + 4) : GetLE32(p + 8 + (lo - 1) * e + kl);
    }
    if (FHeader.Counter != FSeenCounter) FChangePending = true;
    ++FHeader.Counter;
    if (!WriteHeader()) return IsamWriteError;
    if (!FFd.WriteAll(page.data(), PageSize, std::int64_t(number) * PageSize)) return IsamWriteError;
    FSeenCounter = FHeader.Counter;
    FCacheCounter = FHeader.Counter;
    StorePage(number, page);
    return IsamNoError;
}

int TIsamIndex::Build(const std::string& name, int keyLength, std::uint64_t fileId,
                      const std::vector<TEntry>& entries)
{
    if (keyLength < 1 || keyLength > MaxKeyLength) return IsamBadParameter;
    // Keys without zero bytes order as texts exactly as padded keys do.
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (!ValidKey(entries[i].first, keyLength)) return IsamBadKey;
        if (entries[i].second == 0) return IsamBadReference;
        if (i > 0 && entries[i - 1].first >= entries[i].first) return IsamDuplicateKey;
    }
    TIsamFd fd = TIsamFd::Open(name, O_RDWR | O_CREAT | O_TRUNC);
    if (!fd.Valid()) return IsamCreateError;
    const std::size_t kl = std::size_t(keyLength);
    const int e = keyLength + 4;
    const int maxEntries = int((PageSize - 8) / std::uint32_t(e));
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
    do {  // leaves, full; an empty index is one empty leaf
        std::fill(page.begin(), page.end(), 0);
        page[0] = LeafPage;
        int n = 0;
        std::vector<std::uint8_t> first(kl, 0);
        for (; i < entries.size() && n < maxEntries; ++i, ++n) {
            const auto& [key, ref] = entries[i];
            std::uint8_t* p = page.data() + 8 + n * e;
            std::memcpy(p, key.data(), key.size());
            if (n == 0) std::memcpy(first.data(), p, kl);
            PutLE32(p + kl, ref);
        }
        PutLE16(page.data() + 2, std::uint16_t(n));
        level.push_back({first, nextPage});
        if (!writePage(nextPage++)) return IsamWriteError;
    } while (i < entries.size());
    std::uint32_t height = 1;
    while (level.size() > 1) {
        std::vector<TChild> upper;
        for (std::size_t c = 0; c < level.size();) {
            std::fill(page.begin(), page.end(), 0);
            page[0] = InnerPage;
            PutLE32(page.data() + 4, level[c].Number);
            upper.push_back({level[c].FirstKey, nextPage});
            ++c;
            int n = 0;
            for (; c < level.size() && n < maxEntries; ++c, ++n) {
                std::uint8_t* p = page.data() + 8 + n * e;
                std::memcpy(p, level[c].FirstKey.data(), kl);
                PutLE32(p + kl, level[c].Number);
            }
            PutLE16(page.data() + 2, std::uint16_t(n));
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
    h.Counter = 1;
    std::fill(page.begin(), page.end(), 0);
    EncodeHeader(h, page.data());
    if (!writePage(0)) return IsamWriteError;
    if (!fd.Sync()) return IsamWriteError;
    return IsamNoError;
}
