// The ISAM engine on its own: keys, records, free slots, locks between two
// handles, rebuilding, and files it must refuse.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <unistd.h>

#include "support/ScratchDir.h"
#include "data/isam/Isam.h"
#include "data/isam/IsamFile.h"
#include "data/isam/IsamIO.h"

namespace fs = std::filesystem;

namespace {

// Every record slot in these tests is this many bytes; Rec fills exactly that much, and the size
// checks on the data file multiply by it.
constexpr int RecLen = 40;

// Each test gets a fresh scratch folder holding T.DAT, made with 40-byte records and
// five-character keys; the tests later find its index as T.IX in the same folder.
class IsamTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The engine's setup is process-wide, so it runs once and later tests find it already
        // done.
        if (!IsamInitialized()) {
            ASSERT_TRUE(IsamInit(8, true));
        }
        Scratch = std::make_unique<TScratchDir>("zia-isam");
        Dir = Scratch->Folder();
        Name = Dir + "/T.DAT";
        // Make reports through the Error field of its result; stopping here means every test can
        // open T.DAT without checking that it was made.
        ASSERT_EQ(TIsamFile::Make(Name, RecLen, 5, false).Error, IsamNoError);
    }

    // The first four bytes stay zero, the mark that a live slot carries. Bytes 4 to 7 hold n and
    // bytes 8 on hold n*7+i, so Rec(1) has 15 at byte 8. Different n give different contents, so
    // comparing with Rec(n) catches a record read from the wrong slot.
    static std::vector<std::uint8_t> Rec(int n)
    {
        std::vector<std::uint8_t> r(RecLen, 0);
        for (int i = 4; i < RecLen; ++i) r[std::size_t(i)] = std::uint8_t(n * 7 + i);
        std::memcpy(r.data() + 4, &n, 4);
        return r;
    }
    static std::string Key(int n)
    {
        char buf[16];
        // Zero-padding to five digits makes string order match number order, so Key(42) is
        // "00042"; numbers past 99999 would give six characters, which a five-character key
        // refuses.
        std::snprintf(buf, sizeof buf, "%5.5d", n);
        return buf;
    }
    // On failure this reports the error text but still returns the empty pointer, so callers can
    // ASSERT on it.
    std::unique_ptr<TIsamFile> OpenIt()
    {
        TIsamResult result;
        auto f = TIsamFile::Open(Name, &result);
        EXPECT_TRUE(f) << IsamErrorText(result.Error);
        return f;
    }
    // ClearKey resets the position of key 1, so the first NextKey gives the smallest key and the
    // first PrevKey the largest. A walk must end with IsamNoMoreKeys and not some other error.
    std::vector<std::string> WalkKeys(TIsamFile& f, bool backwards = false)
    {
        std::vector<std::string> keys;
        std::int32_t ref;
        std::string key;
        f.ClearKey(1);
        while (backwards ? f.PrevKey(1, ref, key) : f.NextKey(1, ref, key)) keys.push_back(key);
        EXPECT_EQ(f.LastError(), IsamNoMoreKeys);
        return keys;
    }
    // Truncating first means a shorter or empty vector replaces the whole file rather than
    // overwriting its start.
    void WriteBytes(const std::string& name, const std::vector<std::uint8_t>& bytes)
    {
        std::ofstream(name, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    std::vector<std::uint8_t> ReadBytes(const std::string& name)
    {
        std::ifstream in(name, std::ios::binary);
        return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
    }

    std::unique_ptr<TScratchDir> Scratch;
    std::string Dir, Name;
};

TEST_F(IsamTest, EmptyFileWalksNothing)
{
    auto f = OpenIt();
    ASSERT_TRUE(f);
    std::int32_t ref;
    std::string key;
    f->ClearKey(1);
    EXPECT_FALSE(f->NextKey(1, ref, key));
    EXPECT_EQ(f->LastError(), IsamNoMoreKeys);
    // Running out of keys is class 2, the same class as a refused key, while a lock held by
    // another handle is class 1 and a damaged file is class 3 or more.
    EXPECT_EQ(IsamErrorClass(f->LastError()), 2);
    f->ClearKey(1);
    EXPECT_FALSE(f->PrevKey(1, ref, key));
    // A miss returns 0, which never names a record because references start at 1.
    EXPECT_EQ(f->FindKey(1, "00001"), 0);
    EXPECT_EQ(f->LastError(), IsamKeyNotFound);
}

// Random adds and removals against a model, through page splits and emptied
// leaves: walks in both directions and exact finds agree with the model.
TEST_F(IsamTest, IndexAgreesWithModel)
{
    // Seeds 1 and 2 draw 3000 keys from only 4000 numbers, so keys repeat and the delete and
    // duplicate branches both run. Seed 3 uses step+1, so its keys only ascend, never repeat, and
    // every step adds.
    for (unsigned seed : {1u, 2u, 3u}) {
        // Making the file again empties it, so one seed's keys do not carry into the next.
        ASSERT_TRUE(TIsamFile::Make(Name, RecLen, 5, false));
        auto f = OpenIt();
        ASSERT_TRUE(f);
        std::mt19937 rng(seed);
        std::map<std::string, std::int32_t> model;
        for (int step = 0; step < 3000; ++step) {
            const int n = int(rng() % 4000) + 1;
            const std::string k = seed == 3 ? Key(step + 1) : Key(n);  // seed 3: ascending keys
            // A key already present is deleted about one time in three; otherwise adding it again
            // must be refused.
            if (model.count(k) && rng() % 3 == 0) {
                ASSERT_TRUE(f->DeleteKey(1, model[k], k)) << f->LastError();
                model.erase(k);
            } else if (model.count(k)) {
                // The refused add leaves the model alone, and the reference it offered is never
                // stored.
                EXPECT_FALSE(f->AddKey(1, 77, k));
                EXPECT_EQ(f->LastError(), IsamDuplicateKey);
            } else {
                ASSERT_TRUE(f->AddKey(1, n, k)) << f->LastError();
                model[k] = n;
            }
        }
        std::vector<std::string> expected;
        // std::map keeps its keys sorted, so its order is the order a forward walk must give.
        for (auto& [k, r] : model) expected.push_back(k);
        EXPECT_EQ(WalkKeys(*f), expected);
        std::reverse(expected.begin(), expected.end());
        EXPECT_EQ(WalkKeys(*f, true), expected);
        for (auto& [k, r] : model) ASSERT_EQ(f->FindKey(1, k), r) << k;
        // Deleting with the wrong reference leaves the key.
        const auto& [k0, r0] = *model.begin();
        // r0 + 1 can never equal r0, so the key is present but the reference does not match, and
        // the delete must fail.
        EXPECT_FALSE(f->DeleteKey(1, r0 + 1, k0));
        EXPECT_EQ(f->FindKey(1, k0), r0);
        // Survives closing and opening.
        f.reset();
        f = OpenIt();
        // expected was reversed for the backward walk, so reversing it again restores forward
        // order.
        std::reverse(expected.begin(), expected.end());
        EXPECT_EQ(WalkKeys(*f), expected);
    }
}

TEST_F(IsamTest, KeysOutsideTheKeyLengthAreRefused)
{
    auto f = OpenIt();
    // The refused keys are six characters long, empty, and three bytes with a NUL in the middle;
    // that last string is built with an explicit length so the NUL is kept.
    for (const std::string& bad : {std::string("100000"), std::string(""), std::string("1\0002", 3)}) {
        EXPECT_FALSE(f->AddKey(1, 1, bad));
        EXPECT_EQ(f->LastError(), IsamBadKey);
        EXPECT_EQ(IsamErrorClass(f->LastError()), 2);
    }
    // An unknown key number is a bad parameter, not a bad key.
    EXPECT_FALSE(f->AddKey(2, 1, "00001"));
    EXPECT_EQ(f->LastError(), IsamBadParameter);
}

TEST_F(IsamTest, RecordsLiveDeletedAndReused)
{
    auto f = OpenIt();
    std::vector<std::int32_t> refs;
    // On a fresh file, references count up from 1 in the order the records are added.
    for (int i = 1; i <= 5; ++i) refs.push_back(f->AddRecord(Rec(i).data()));
    EXPECT_EQ(refs, (std::vector<std::int32_t>{1, 2, 3, 4, 5}));
    std::vector<std::uint8_t> buf(RecLen);
    ASSERT_TRUE(f->GetRecord(3, buf.data()));
    EXPECT_EQ(buf, Rec(3));
    ASSERT_TRUE(f->PutRecord(3, Rec(33).data()));
    ASSERT_TRUE(f->GetRecord(3, buf.data()));
    EXPECT_EQ(buf, Rec(33));

    ASSERT_TRUE(f->DeleteRecord(2));
    ASSERT_TRUE(f->DeleteRecord(4));
    EXPECT_FALSE(f->GetRecord(4, buf.data()));
    EXPECT_EQ(f->LastError(), IsamRecordDeleted);
    EXPECT_FALSE(f->DeleteRecord(4));
    EXPECT_FALSE(f->PutRecord(2, Rec(9).data()));
    // Slot 6 lies past the last slot, so this is a bad reference rather than a deleted record.
    EXPECT_FALSE(f->GetRecord(6, buf.data()));
    EXPECT_EQ(f->LastError(), IsamBadReference);

    // On disk: live records start with four zero bytes, free slots do not,
    // and the chain runs from the last deleted slot to the first.
    auto bytes = ReadBytes(Name);
    // Deleting does not shrink the file; the five slots stay behind the header.
    ASSERT_EQ(bytes.size(), std::size_t(TIsamFile::HeaderSize + 5 * RecLen));
    // Reads the first four bytes of slot ref as a little-endian number; slot r starts at
    // HeaderSize + (r - 1) * 40.
    auto mark = [&](int ref) { return GetLE32(bytes.data() + TIsamFile::HeaderSize + (ref - 1) * RecLen); };
    EXPECT_EQ(mark(1), 0u);
    EXPECT_EQ(mark(3), 0u);
    // Slot 4 was freed after slot 2, so the chain head is 4, slot 4 points on to 2, and slot 2
    // ends the chain.
    EXPECT_EQ(mark(4), 2u);
    EXPECT_EQ(mark(2), TIsamFile::EndOfChain);
    EXPECT_EQ(GetLE32(bytes.data() + IsamDataHeader::FreeHead), 4u);

    // Free slots are reused, last freed first, before the file grows.
    EXPECT_EQ(f->AddRecord(Rec(6).data()), 4);
    EXPECT_EQ(f->AddRecord(Rec(7).data()), 2);
    EXPECT_EQ(f->AddRecord(Rec(8).data()), 6);
    ASSERT_TRUE(f->GetRecord(4, buf.data()));
    EXPECT_EQ(buf, Rec(6));
    // A caller's non-zero first bytes never make a live record look free.
    auto odd = Rec(9);
    odd[0] = 0x55;
    const auto ref = f->AddRecord(odd.data());
    ASSERT_TRUE(f->GetRecord(ref, buf.data()));
    // Whatever the caller puts in the first four bytes, the stored slot reads back with a zero
    // mark, so the caller's bytes 0 to 3 are not kept.
    EXPECT_EQ(GetLE32(buf.data()), 0u);
}

TEST_F(IsamTest, LocksExcludeOtherHandles)
{
    auto a = OpenIt();
    auto b = OpenIt();
    const auto ref = a->AddRecord(Rec(1).data());
    std::vector<std::uint8_t> buf(RecLen);

    ASSERT_TRUE(a->LockRecord(ref));
    EXPECT_TRUE(a->GetRecord(ref, buf.data()));  // its own lock does not stop it
    EXPECT_FALSE(b->GetRecord(ref, buf.data()));
    EXPECT_EQ(b->LastError(), IsamRecordLocked);
    // A record locked by another handle is class 1, apart from class 2 for missing keys.
    EXPECT_EQ(IsamErrorClass(b->LastError()), 1);
    EXPECT_TRUE(a->LastOK());  // one handle's failure is not the other's
    EXPECT_FALSE(b->LockRecord(ref));
    EXPECT_FALSE(b->PutRecord(ref, Rec(2).data()));
    EXPECT_FALSE(b->DeleteRecord(ref));
    ASSERT_TRUE(a->UnlockRecord(ref));
    EXPECT_TRUE(b->GetRecord(ref, buf.data()));

    ASSERT_TRUE(a->LockFile());
    EXPECT_FALSE(b->LockFile());
    EXPECT_EQ(b->LastError(), IsamFileLocked);
    ASSERT_TRUE(a->UnlockFile());
    ASSERT_TRUE(b->LockFile());

    // Closing releases every lock of a handle.
    ASSERT_TRUE(a->LockRecord(ref));
    a->Close();
    // b gets the lock only because a's close released it.
    EXPECT_TRUE(b->LockRecord(ref));
    EXPECT_TRUE(b->UnlockAllRecords());
}

TEST_F(IsamTest, ChangeCounterSeesOtherHandlesOnly)
{
    auto a = OpenIt();
    auto b = OpenIt();
    EXPECT_FALSE(b->KeyChangedByOthers(1));
    ASSERT_TRUE(a->AddKey(1, 1, "00001"));
    // A handle's own change never shows up in its own check.
    EXPECT_FALSE(a->KeyChangedByOthers(1));
    EXPECT_TRUE(b->KeyChangedByOthers(1));
    // The flag is cleared when it is read, so a second check without a new change gives false.
    EXPECT_FALSE(b->KeyChangedByOthers(1));
    // A change of the other's that came before one's own still counts.
    ASSERT_TRUE(a->AddKey(1, 2, "00002"));
    ASSERT_TRUE(b->AddKey(1, 3, "00003"));
    // b still sees a's earlier add even though b changed the key after it.
    EXPECT_TRUE(b->KeyChangedByOthers(1));
    EXPECT_TRUE(a->KeyChangedByOthers(1));
    // Adding a record alone changes no key; updating one moves the mark, so
    // that other handles see a name change, and only theirs.
    ASSERT_TRUE(a->AddRecord(Rec(1).data()));
    // AddRecord writes no key, so the mark does not move.
    EXPECT_FALSE(b->KeyChangedByOthers(1));
    ASSERT_TRUE(a->PutRecord(1, Rec(2).data()));
    EXPECT_FALSE(a->KeyChangedByOthers(1));
    EXPECT_TRUE(b->KeyChangedByOthers(1));
    EXPECT_FALSE(b->KeyChangedByOthers(1));
}

TEST_F(IsamTest, RestructureAndReindexKeepLiveRecordsInOrder)
{
    {
        auto f = OpenIt();
        for (int i = 1; i <= 6; ++i) {
            const auto ref = f->AddRecord(Rec(i).data());
            ASSERT_TRUE(f->AddKey(1, ref, Key(i)));
        }
        ASSERT_TRUE(f->DeleteKey(1, 2, Key(2)));
        ASSERT_TRUE(f->DeleteRecord(2));
        ASSERT_TRUE(f->DeleteKey(1, 5, Key(5)));
        ASSERT_TRUE(f->DeleteRecord(5));
        // Open elsewhere: neither may run.
        EXPECT_EQ(TIsamFile::Restructure(Name, RecLen, RecLen, [](auto, auto) { return true; }).Error,
                  IsamFileInUse);
        EXPECT_EQ(TIsamFile::Reindex(Name, 5, false, [](auto) { return std::string("x"); }).Error,
                  IsamFileInUse);
    }
    // Every slot is copied, but only those whose first four bytes are zero are kept. The freed
    // slots 2 and 5 carry chain marks, so they are dropped and records 1, 3, 4 and 6 move up into
    // four slots.
    ASSERT_TRUE(TIsamFile::Restructure(Name, RecLen, RecLen, [](const std::uint8_t* in, std::uint8_t* out) {
        std::memcpy(out, in, RecLen);
        return GetLE32(in) == 0;
    }));
    // Restructuring removes the index, so the file cannot be opened until it is reindexed.
    EXPECT_FALSE(fs::exists(Dir + "/T.IX"));
    TIsamResult opened;
    EXPECT_FALSE(TIsamFile::Open(Name, &opened));  // no index until reindexed
    EXPECT_EQ(opened.Error, IsamIndexMissing);
    int counter = 0;
    // The key function ignores the record and counts, so the four kept records get keys 00001 to
    // 00004 in slot order; expected maps them back to Rec 1, 3, 4 and 6.
    ASSERT_TRUE(TIsamFile::Reindex(Name, 5, false, [&](const std::uint8_t*) { return Key(++counter); }));
    auto f = OpenIt();
    ASSERT_TRUE(f);
    EXPECT_EQ(WalkKeys(*f), (std::vector<std::string>{"00001", "00002", "00003", "00004"}));
    std::vector<std::uint8_t> buf(RecLen);
    const int expected[] = {1, 3, 4, 6};
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(f->GetRecord(f->FindKey(1, Key(i + 1)), buf.data()));
        EXPECT_EQ(buf, Rec(expected[i]));
    }
    EXPECT_EQ(ReadBytes(Name).size(), std::size_t(TIsamFile::HeaderSize + 4 * RecLen));
    // Duplicate keys from the key function are refused and leave no index behind.
    f.reset();
    // Every record gets the same key, so the second one clashes and the rebuild fails.
    EXPECT_EQ(
        TIsamFile::Reindex(Name, 5, false, [](const std::uint8_t*) { return std::string("00001"); }).Error,
        IsamDuplicateKey);
    // The file still opens, and it refused to open with no index earlier, so the failed rebuild
    // leaves a usable index in place.
    EXPECT_TRUE(TIsamFile::Open(Name));
}

TEST_F(IsamTest, ReindexBuildsThreeLevels)
{
    // More records than two levels of pages hold (six-character keys here);
    // the slots are written straight into the data file to keep this quick.
    constexpr int Count = 200000;
    auto key6 = [](int n) {
        char buf[16];
        std::snprintf(buf, sizeof buf, "%6.6d", n);
        return std::string(buf);
    };
    // The file is made again with six-character keys, because key6 produces six digits.
    ASSERT_TRUE(TIsamFile::Make(Name, RecLen, 6, false));
    {
        std::vector<std::uint8_t> slots;
        slots.reserve(std::size_t(Count) * RecLen);
        for (int i = 1; i <= Count; ++i) {
            const auto r = Rec(i);
            slots.insert(slots.end(), r.begin(), r.end());
        }
        auto fd = TIsamFd::Open(Name, O_RDWR);
        // One write at HeaderSize skips AddRecord, and each Rec starts with a zero mark, so all
        // 200000 slots read as live records 1 to 200000.
        ASSERT_TRUE(fd.WriteAll(slots.data(), slots.size(), TIsamFile::HeaderSize));
    }
    int counter = 0;
    ASSERT_TRUE(TIsamFile::Reindex(Name, 6, false, [&](const std::uint8_t*) { return key6(++counter); }));
    // The height field of the index header shows that the rebuild needed three levels.
    EXPECT_EQ(GetLE32(ReadBytes(Dir + "/T.IX").data() + IsamIndexHeader::Height), 3u);
    auto f = OpenIt();
    // Grows on the right: a split on every level.
    for (int i = Count + 1; i <= Count + 500; ++i) ASSERT_TRUE(f->AddKey(1, i, key6(i)));
    std::mt19937 rng(7);
    std::vector<std::uint8_t> buf(RecLen);
    for (int i = 0; i < 300; ++i) {
        const int n = int(rng() % Count) + 1;
        // Key n was given to slot n, so the reference found must be n itself.
        ASSERT_EQ(f->FindKey(1, key6(n)), n);
        ASSERT_TRUE(f->GetRecord(n, buf.data()));
        ASSERT_EQ(buf, Rec(n));
    }
    std::int32_t ref;
    std::string key;
    f->ClearKey(1);
    for (int i = 1; i <= 1000; ++i) {
        ASSERT_TRUE(f->NextKey(1, ref, key));
        ASSERT_EQ(key, key6(i));
    }
    f->ClearKey(1);
    // These 2000 steps run from the newly added keys back into the rebuilt ones, checking that the
    // walk crosses between them and that each reference still equals its key number.
    for (int i = Count + 500; i > Count - 1500; --i) {
        ASSERT_TRUE(f->PrevKey(1, ref, key));
        ASSERT_EQ(key, key6(i));
        ASSERT_EQ(ref, i);
    }
}

// Files that are not ours, cut short or damaged are refused with a serious
// error, never opened as if they were sound.
TEST_F(IsamTest, BadFilesAreRefused)
{
    {
        auto f = OpenIt();
        for (int i = 1; i <= 3; ++i) ASSERT_TRUE(f->AddKey(1, f->AddRecord(Rec(i).data()), Key(i)));
    }
    const auto dat = ReadBytes(Name);
    const auto ix = ReadBytes(Dir + "/T.IX");
    struct TCase {
        const char* What;
        std::vector<std::uint8_t> Dat, Ix;
        int Error;
    };
    // Each helper takes its vector by value, so flip (one bit toggled at an offset) and cut
    // (truncation) never change the saved originals.
    auto flip = [](std::vector<std::uint8_t> b, std::size_t at) {
        b[at] ^= 0x40;
        return b;
    };
    auto cut = [](std::vector<std::uint8_t> b, std::size_t n) {
        b.resize(n);
        return b;
    };
    std::vector<std::uint8_t> foreign(600, 'x');
    std::vector<std::uint8_t> changing = ix;
    PutLE32(changing.data() + IsamIndexHeader::State, 1);  // left marked as changing ...
    IsamSealHeader(changing.data());                       // ... with a sound check value
    const std::vector<TCase> cases = {
        {"empty data file", {}, ix, IsamNotIsamFile},
        {"foreign data file", foreign, ix, IsamNotIsamFile},
        {"data header cut", cut(dat, 30), ix, IsamNotIsamFile},
        {"data header damaged", flip(dat, 17), ix, IsamNotIsamFile},
        {"empty index", dat, {}, IsamIndexDamaged},
        {"index cut to its header", dat, cut(ix, 100), IsamIndexDamaged},
        {"index header damaged", dat, flip(ix, 33), IsamIndexDamaged},
        {"index left half-written", dat, changing, IsamIndexDamaged},
        {"index of another file", dat,
         [&] {
             auto b = ix;
             // Only the file id is changed, and the header is sealed again, so the mismatch is the
             // only fault left to find.
             PutLE64(b.data() + IsamIndexHeader::FileId, 12345);
             IsamSealHeader(b.data());
             return b;
         }(),
         IsamIndexMismatch},
    };
    // Both files are rewritten in every case, so one case's damage does not reach the next.
    for (const auto& c : cases) {
        WriteBytes(Name, c.Dat);
        WriteBytes(Dir + "/T.IX", c.Ix);
        TIsamResult opened;
        EXPECT_FALSE(TIsamFile::Open(Name, &opened)) << c.What;
        EXPECT_EQ(opened.Error, c.Error) << c.What;
        // Every refused file, whatever the reason, has class 3 or more.
        EXPECT_GE(IsamErrorClass(opened.Error), 3) << c.What;
    }
    WriteBytes(Name, dat);
    std::remove((Dir + "/T.IX").c_str());
    TIsamResult opened;
    EXPECT_FALSE(TIsamFile::Open(Name, &opened));
    EXPECT_EQ(opened.Error, IsamIndexMissing);
    // A data file that does not exist at all gives IsamFileNotFound, not a damaged or foreign file
    // error.
    EXPECT_FALSE(TIsamFile::Open(Dir + "/NONE.DAT", &opened));
    EXPECT_EQ(opened.Error, IsamFileNotFound);

    // A damaged leaf opens (opening reads the header only) but the walk reports it.
    auto badLeaf = ix;
    // This sets the type byte of the page that starts PageSize bytes into the index; opening does
    // not read that page, but the first NextKey does.
    badLeaf[TIsamIndex::PageSize + IsamIndexPage::Type] = 9;
    WriteBytes(Dir + "/T.IX", badLeaf);
    auto f = TIsamFile::Open(Name);
    ASSERT_TRUE(f);
    std::int32_t ref;
    std::string key;
    EXPECT_FALSE(f->NextKey(1, ref, key));
    EXPECT_EQ(f->LastError(), IsamIndexDamaged);
}

TEST_F(IsamTest, NamesResolveWithoutRegardToCase)
{
    {
        auto f = OpenIt();
        ASSERT_TRUE(f->AddKey(1, f->AddRecord(Rec(1).data()), "00001"));
    }
    // The index is renamed to lower case and then opened through a lower-case data name, so both
    // names must still find their files.
    fs::rename(Dir + "/T.IX", Dir + "/t.ix");
    auto f = TIsamFile::Open(Dir + "/t.dat");
    ASSERT_TRUE(f);
    EXPECT_EQ(f->FindKey(1, "00001"), 1);
}

}  // namespace
