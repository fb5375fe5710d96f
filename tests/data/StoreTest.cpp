// The respondent file store: keys, the stored record byte for byte, the
// acceptance check, every numbered error, locks between two workstations
// (two stores in one process), and rebuilding.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <utility>

#include "app/HelpContexts.h"
#include "app/ZiaError.h"
#include "support/ScratchDir.h"
#include "data/ZIAStore.h"
#include "data/isam/Isam.h"
#include "data/isam/IsamFile.h"
#include "data/isam/IsamIO.h"

namespace fs = std::filesystem;

namespace {

class StoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Scratch = std::make_unique<TScratchDir>("zia-store");
        Dir = Scratch->Folder();
        Name = Dir + "/GROUP.DAT";
        Store = std::make_unique<TZIAStore>([this](const TQuestion& q) { return Answer(q); });
        Store->CreateFile(Name, TZIAStore::RecordLength);
        Store->Open(Name);
    }
    void TearDown() override { Store.reset(); }

    // Scripted answers to "Try again?": each question asked is kept.
    TAnswer Answer(const TQuestion& q)
    {
        Asked.push_back(q);
        if (OnAsk) OnAsk();
        if (Answers.empty()) return TAnswer::No;
        const TAnswer a = Answers.front();
        Answers.erase(Answers.begin());
        return a;
    }

    static TRespData Person(const std::string& last, const std::string& id = "")
    {
        TRespData r;
        r.SetLastName(last);
        r.SetIDNumber(id);
        return r;
    }
    std::vector<std::string> Keys(TWinStore& s)
    {
        std::vector<std::string> keys;
        std::int32_t ref;
        for (auto k = s.FirstKey(ref); s.LastOK(); k = s.NextKey(ref)) keys.push_back(k);
        return keys;
    }
    std::vector<std::string> LastNames(TZIAStore& s)
    {
        std::vector<std::string> names;
        std::int32_t ref;
        for (s.FirstKey(ref); s.LastOK(); s.NextKey(ref)) {
            TRespData r;
            s.Read(r, ref);
            names.push_back(r.LastName());
        }
        return names;
    }
    std::vector<std::uint8_t> Bytes(const std::string& name)
    {
        std::ifstream in(name, std::ios::binary);
        return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
    }
    template <class F>
    ZiaError Raised(F f)
    {
        try {
            f();
        } catch (const ZiaError& e) {
            return e;
        }
        ADD_FAILURE() << "no error raised";
        return ZiaError(-1, "");
    }

    std::unique_ptr<TScratchDir> Scratch;
    std::string Dir, Name;
    std::unique_ptr<TZIAStore> Store;
    std::vector<TQuestion> Asked;
    std::vector<TAnswer> Answers;
    std::function<void()> OnAsk;
};

TEST_F(StoreTest, NewKeysFollowTheLargest)
{
    EXPECT_EQ(Store->NextFreeKey(), "00001");
    EXPECT_EQ(Store->LastKey(), "");
    EXPECT_EQ(Store->Add(Person("One")), "00001");
    for (int i = 2; i <= 5; ++i) Store->Add(Person("P" + std::to_string(i)));
    for (const char* k : {"00003", "00004"}) Store->Delete(k, Store->Find(k));
    EXPECT_EQ(Keys(*Store), (std::vector<std::string>{"00001", "00002", "00005"}));
    EXPECT_EQ(Store->NextFreeKey(), "00006");
    EXPECT_EQ(Store->Add(Person("Six")), "00006");
    // Deleting the largest key hands it out again.
    Store->Delete("00006", Store->Find("00006"));
    EXPECT_EQ(Store->NextFreeKey(), "00006");
}

TEST_F(StoreTest, RecordRoundTripsThroughTheFile)
{
    TRespData r;
    r.SetLastName("Lévesque");
    r.SetFirstName("Zoë");
    r.SetMiddleName("Q");
    r.SetIDNumber("123456789012345");
    r.SetGender("F");
    r.Age = 17;
    r.SetResponsesText(std::string(72, 'A') + std::string(70, 'B') + " x");
    r.ScaleScores = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 24, 40000};
    r.Language = 2;
    r.ScoreSource = TScoreSource(1);
    Store->Reopen();
    const auto key = Store->Add(r);
    Store->Reopen();
    TRespData back;
    back.ScoreSource = TScoreSource(2);
    Store->Read(back, Store->Find(key));
    EXPECT_EQ(back.ScaleScores[11], -25536);       // the low 16 bits of 40000
    EXPECT_EQ(back.ScoreSource, TScoreSource(2));  // not stored, left alone
    back.ScaleScores[11] = 40000;
    back.ScoreSource = TScoreSource(1);
    EXPECT_EQ(back, r);

    // Update writes a changed record in place.
    back.SetLastName("Smith");
    back.Age = 40;
    Store->Update(back, Store->Find(key));
    TRespData again;
    Store->Read(again, Store->Find(key));
    EXPECT_EQ(again.LastName(), "Smith");
    EXPECT_EQ(again.Age, 40);
}

TEST_F(StoreTest, StoredBytesFollowTheLayout)
{
    TRespData r = Person("A");
    r.SetFirstName("Bé");
    r.SetGender("M");
    r.Age = -2;
    r.ScaleScores[0] = 0x12345;
    r.ScaleScores[11] = -1;
    r.Language = 0x0102;
    r.Responses[0] = 'B';
    r.Responses[143] = 'A';
    Store->Add(r);
    const auto bytes = Bytes(Name);
    ASSERT_EQ(bytes.size(), std::size_t(TIsamFile::HeaderSize + TZIAStore::RecordLength));
    std::vector<std::uint8_t> disk(bytes.begin() + TIsamFile::HeaderSize, bytes.end());
    const std::uint8_t m = TWinStore::ScrambleMask;
    ASSERT_NE(m, 0);
    // The first four bytes of a live record are zero on disk; the rest is scrambled.
    EXPECT_EQ(GetLE32(disk.data()), 0u);
    EXPECT_EQ(disk[11], 1 ^ m);
    EXPECT_EQ(disk[12], 'A' ^ m);
    TWinStore::Scramble(disk.data(), disk.size());
    struct TField {
        std::size_t Offset;
        std::vector<std::uint8_t> Bytes;
    };
    const std::vector<TField> fields = {
        {0, {0, 0, 0, 0}},
        {4, {3, 'Z', 'I', 'A', 0}},
        {9, {2, 0}},
        {11, {1, 'A', 0}},
        {37, {2, 'B', 0xE9, 0}},  // Windows-1252
        {63, {0}},
        {89, {0}},
        {105, {1, 'M'}},
        {107, {0xFE, 0xFF}},
        {109, {'B', '*'}},
        {252, {'A'}},
        {253, {0x45, 0x23, 0, 0}},
        {275, {0xFF, 0xFF}},
        {277, {0, 0, 0, 0, 0, 0}},
        {283, {0x02, 0x01}},
    };
    for (const auto& f : fields)
        EXPECT_EQ(std::vector<std::uint8_t>(disk.begin() + long(f.Offset),
                                            disk.begin() + long(f.Offset + f.Bytes.size())),
                  f.Bytes)
            << "offset " << f.Offset;
    EXPECT_EQ(disk, TZIAStore::ToRecord(r));
}

TEST_F(StoreTest, KeyPastTheLastIsRefusedAndTheRecordRemoved)
{
    Store->Close();
    {
        auto f = TIsamFile::Open(Name);
        auto rec = TZIAStore::ToRecord(Person("Last"));
        TWinStore::Scramble(rec.data(), rec.size());
        ASSERT_TRUE(f->AddKey(1, f->AddRecord(rec.data()), "99999"));
    }
    Store->Open(Name);
    const auto e = Raised([&] { Store->Add(Person("Over")); });
    EXPECT_EQ(e.Code, 2536);
    EXPECT_EQ(e.Message, "Add error: Unable to add index entry to " + Name);
    EXPECT_EQ(Keys(*Store), (std::vector<std::string>{"99999"}));
    // The slot of the removed record is free again, and the file is unlocked.
    const auto bytes = Bytes(Name);
    EXPECT_NE(GetLE32(bytes.data() + TIsamFile::HeaderSize + TZIAStore::RecordLength), 0u);
    auto other = TIsamFile::Open(Name);
    EXPECT_TRUE(other->LockFile());
}

TEST_F(StoreTest, OpenAcceptsOnlyZiaFiles)
{
    struct TCase {
        const char* Tag;
        int Version;
        std::string Error;  // empty: accepted
    };
    const std::vector<TCase> cases = {
        {"ZIA", 2, ""},
        {"SII", 2, "Open error: " + Name + " does not contain ZIA data."},
        {"", 2, "Open error: " + Name + " does not contain ZIA data."},
        {"ZIA", 1, "Open error: You must rebuild " + Name + " before continuing."},
        {"ZIA", 3, "Open error: You must rebuild " + Name + " before continuing."},
    };
    for (const auto& c : cases) {
        Store->Close();
        Store->CreateFile(Name, TZIAStore::RecordLength);
        Store->Open(Name);
        TRespData r = Person("First");
        r.SetProductTag(c.Tag);
        r.FormatVersion = std::int16_t(c.Version);
        Store->Add(r);
        Store->Add(Person("Second"));
        Store->Close();
        if (c.Error.empty()) {
            EXPECT_NO_THROW(Store->Open(Name)) << c.Tag;
            EXPECT_TRUE(Store->IsOpen());
            Store->Close();
            continue;
        }
        const auto e = Raised([&] { Store->Open(Name); });
        EXPECT_EQ(e.Code, 0) << c.Tag;
        EXPECT_EQ(std::string(e.what()), c.Error);
        EXPECT_FALSE(Store->IsOpen());
        EXPECT_EQ(Store->FileName(), "");
    }
    // A file of our engine with records of another length is refused like
    // any foreign file, empty or not (its records would read as blanks).
    const std::string other = Dir + "/OTHER.DAT";
    for (int records : {0, 1}) {
        Store->CreateFile(other, 100);
        if (records) {
            auto f = TIsamFile::Open(other);
            std::vector<std::uint8_t> rec(100, 0);
            ASSERT_TRUE(f->AddKey(1, f->AddRecord(rec.data()), "00001"));
        }
        const auto e = Raised([&] { Store->Open(other); });
        EXPECT_EQ(e.Code, 2533) << records;
        EXPECT_EQ(e.Message, "Open error: Unable to open " + other + " (ISAM ERROR 3010)") << records;
        EXPECT_FALSE(Store->IsOpen());
    }
}

TEST_F(StoreTest, FailuresRaiseTheirCodes)
{
    Store->Add(Person("One"));
    const std::int32_t ref = Store->Find("00001");
    struct TCase {
        const char* What;
        std::function<void()> Call;
        int Code;
        std::string Message;
    };
    const std::string missing = Dir + "/NONE.DAT";
    const std::vector<TCase> cases = {
        {"find", [&] { Store->Find("00009"); }, 2540, "Find error: Unable to find record in " + Name},
        {"read",
         [&] {
             TRespData r;
             Store->Read(r, 9);
         },
         2542, "Read error: Unable to read record from " + Name},
        {"update", [&] { Store->Update(Person("X"), 9); }, 2543,
         "Save error: Unable to save changes to " + Name},
        {"delete key", [&] { Store->Delete("00009", ref); }, 2538,
         "Delete error: Unable to delete index entry from " + Name},
        {"open", [&] { Store->Open(missing); }, 2533,
         "Open error: Unable to open " + missing +
             ": the file cannot be found (its folder or network drive may have gone) (ISAM ERROR 3001)"},
        {"create", [&] { Store->CreateFile(Dir + "/no/such/X.DAT", 285); }, 2532,
         "Create error: Unable to create " + Dir + "/no/such/X.DAT (ISAM ERROR 3009)"},
    };
    for (const auto& c : cases) {
        const auto e = Raised(c.Call);
        EXPECT_EQ(e.Code, c.Code) << c.What;
        EXPECT_EQ(e.Message, c.Message) << c.What;
    }
    // The failed open left no file open.
    EXPECT_FALSE(Store->IsOpen());
    EXPECT_THROW(Store->UnlockRecord(1), ZiaError);
}

TEST_F(StoreTest, DamagedFilesAreRefusedOnOpen)
{
    Store->Add(Person("One"));
    Store->Close();
    const std::string ix = Dir + "/GROUP.IX";
    const auto good = Bytes(ix);
    auto write = [&](const std::string& name, std::vector<std::uint8_t> b) {
        std::ofstream(name, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(b.data()), long(b.size()));
    };
    auto leafDamaged = good;
    leafDamaged[TIsamIndex::PageSize + IsamIndexPage::Count] = 0xFF;  // entry count past a page
    for (const auto& [what, bytes, suffix] :
         std::vector<std::tuple<const char*, std::vector<std::uint8_t>, std::string>>{
             {"empty index", {}, " (ISAM ERROR 3004)"},
             {"leaf damaged", leafDamaged, " (ISAM ERROR 3004)"},
         }) {
        write(ix, bytes);
        const auto e = Raised([&] { Store->Open(Name); });
        EXPECT_EQ(e.Code, 2533) << what;
        EXPECT_EQ(e.Message, "Open error: Unable to open " + Name + suffix) << what;
        EXPECT_FALSE(Store->IsOpen()) << what;
    }
}

TEST_F(StoreTest, LockedRecordsAskAndRefuseReads)
{
    Store->Add(Person("One"));
    TZIAStore other([this](const TQuestion& q) { return Answer(q); });
    other.Open(Name);
    const std::int32_t ref = other.Find("00001");
    Store->LockRecord(ref);
    TRespData r;
    Store->Read(r, ref);  // its own lock does not stop it
    const auto e = Raised([&] { other.Read(r, ref); });
    EXPECT_EQ(e.Code, 2542);
    EXPECT_EQ(e.Message, "Read error: Unable to read record from " + Name +
                             ": the record is in use by another workstation");

    // No: the silent abort, after one question.
    try {
        other.LockRecord(ref);
        ADD_FAILURE() << "locked twice";
    } catch (const ZiaAbort& a) {
        EXPECT_EQ(a.Code, 2537);
    }
    ASSERT_EQ(Asked.size(), 1u);
    EXPECT_EQ(Asked[0].Text, "This record is in use by another work station. Try again?");
    EXPECT_EQ(Asked[0].HelpContext, HelpContext::RecordLocked);

    // Yes, after the other workstation let go: the lock is taken.
    Answers = {TAnswer::Yes};
    OnAsk = [&] { Store->UnlockRecord(ref); };
    Asked.clear();
    EXPECT_NO_THROW(other.LockRecord(ref));
    EXPECT_EQ(Asked.size(), 1u);
    EXPECT_THROW(Store->Update(Person("Changed"), ref), ZiaError);
    other.Update(Person("Changed"), ref);
    other.UnlockRecord(ref);
    Store->Read(r, ref);
    EXPECT_EQ(r.LastName(), "Changed");
}

TEST_F(StoreTest, LockedFileAsksBeforeAddAndDelete)
{
    // Each question comes after a short wait (how long is tested with the sharing tests).
    Store->SetLockWaits(50, 50);
    Store->Add(Person("One"));
    auto holder = TIsamFile::Open(Name);
    ASSERT_TRUE(holder->LockFile());
    for (auto op : {0, 1}) {
        Asked.clear();
        Answers = {TAnswer::Yes, TAnswer::No};
        try {
            if (op == 0) Store->Add(Person("Two"));
            else Store->Delete("00001", Store->Find("00001"));
            ADD_FAILURE() << "went on under another's lock";
        } catch (const ZiaAbort& a) {
            EXPECT_EQ(a.Code, 2537);
        }
        ASSERT_EQ(Asked.size(), 2u);
        EXPECT_EQ(Asked[0].Text, Name + " is locked by another workstation. Try again?");
        EXPECT_EQ(Asked[0].HelpContext, HelpContext::FileLocked);
    }
    EXPECT_EQ(Keys(*Store), (std::vector<std::string>{"00001"}));
    Answers = {TAnswer::Yes};
    OnAsk = [&] { holder->UnlockFile(); };
    EXPECT_EQ(Store->Add(Person("Two")), "00002");
}

// Each store keeps the outcome of its own last operation: a failure at one
// workstation does not end a walk at another.
TEST_F(StoreTest, LastResultBelongsToEachStore)
{
    for (const char* n : {"R1", "R2", "R3"}) Store->Add(Person(n));
    TZIAStore other;
    other.Open(Name);
    std::vector<std::string> walked;
    std::int32_t ref;
    for (auto k = Store->FirstKey(ref); Store->LastOK(); k = Store->NextKey(ref)) {
        walked.push_back(k);
        EXPECT_THROW(other.Find("00009"), ZiaError);
        EXPECT_EQ(other.LastError(), IsamKeyNotFound);
        EXPECT_FALSE(other.LastOK());
    }
    EXPECT_EQ(walked, (std::vector<std::string>{"00001", "00002", "00003"}));
    EXPECT_EQ(Store->LastError(), IsamNoMoreKeys);
    other.Find("00002");
    EXPECT_TRUE(other.LastOK());
    EXPECT_FALSE(Store->LastOK());
}

TEST_F(StoreTest, SecondHandleSeesChangesByOthers)
{
    TZIAStore other;
    EXPECT_FALSE(other.ChangedByOthers());  // no file open
    other.Open(Name);
    EXPECT_FALSE(other.ChangedByOthers());
    Store->Add(Person("One"));
    EXPECT_FALSE(Store->ChangedByOthers());
    EXPECT_TRUE(other.ChangedByOthers());
    EXPECT_FALSE(other.ChangedByOthers());
    // A record written elsewhere is a change too (a name in the list may change).
    other.Update(Person("Edited"), other.Find("00001"));
    EXPECT_TRUE(Store->ChangedByOthers());
    EXPECT_FALSE(Store->ChangedByOthers());
    EXPECT_FALSE(other.ChangedByOthers());
    other.Delete("00001", other.Find("00001"));
    EXPECT_TRUE(Store->ChangedByOthers());
}

TEST_F(StoreTest, RebuildDropsDeletedRecordsAndRenumbers)
{
    for (const char* n : {"R1", "R2", "R3", "R4", "R5"}) Store->Add(Person(n));
    Store->Delete("00002", Store->Find("00002"));
    Store->Delete("00004", Store->Find("00004"));
    // Not while the file is open.
    EXPECT_FALSE(Store->Restructure(Name, TZIAStore::RecordLength));
    Store->Close();
    ASSERT_TRUE(Store->Restructure(Name, TZIAStore::RecordLength));
    ASSERT_TRUE(Store->Reindex(Name));
    Store->Open(Name);
    EXPECT_EQ(Keys(*Store), (std::vector<std::string>{"00001", "00002", "00003"}));
    EXPECT_EQ(LastNames(*Store), (std::vector<std::string>{"R1", "R3", "R5"}));
    EXPECT_EQ(Bytes(Name).size(), std::size_t(TIsamFile::HeaderSize + 3 * TZIAStore::RecordLength));
    EXPECT_EQ(Store->Add(Person("R6")), "00004");
}

TEST_F(StoreTest, RebuildWithoutIndexGivesAWorkingFile)
{
    for (const char* n : {"R1", "R2", "R3"}) Store->Add(Person(n));
    Store->Close();
    // As Save As leaves it: the data file copied alone, no index beside it.
    const std::string copy = Dir + "/COPY.DAT";
    fs::copy_file(Name, copy);
    EXPECT_THROW(Store->Open(copy), ZiaError);
    ASSERT_TRUE(Store->Restructure(copy, TZIAStore::RecordLength));
    ASSERT_TRUE(Store->Reindex(copy));
    Store->Open(copy);
    EXPECT_EQ(LastNames(*Store), (std::vector<std::string>{"R1", "R2", "R3"}));
    EXPECT_EQ(Store->Add(Person("R4")), "00004");
    // A damaged index is no obstacle either.
    Store->Close();
    std::ofstream(Dir + "/COPY.IX", std::ios::binary | std::ios::trunc) << "garbage";
    EXPECT_TRUE(Store->Restructure(copy, TZIAStore::RecordLength));
    EXPECT_TRUE(Store->Reindex(copy));
    Store->Open(copy);
    EXPECT_EQ(Keys(*Store).size(), 4u);
    // A file that is not a data file at all cannot be rebuilt.
    Store->Close();
    std::ofstream(Dir + "/JUNK.DAT") << "not a respondent file";
    EXPECT_FALSE(Store->Restructure(Dir + "/JUNK.DAT", TZIAStore::RecordLength));
    EXPECT_FALSE(Store->Reindex(Dir + "/JUNK.DAT"));
}

// After an add or a delete, whether it succeeded or was refused, another
// workstation can lock the whole file at once.
TEST_F(StoreTest, AddAndDeleteReleaseTheFileLock)
{
    Store->Add(Person("Kept"));
    TZIAStore other([this](const TQuestion& q) { return Answer(q); });
    other.Open(Name);
    TZIAStore editor;
    editor.Open(Name);
    struct TCase {
        const char* What;
        std::function<void()> Call;
    };
    const std::vector<TCase> cases = {
        {"add", [&] { Store->Add(Person("Added")); }},
        {"delete", [&] { Store->Delete("00002", Store->Find("00002")); }},
        {"failed delete", [&] { EXPECT_THROW(Store->Delete("00009", Store->Find("00001")), ZiaError); }},
        {"refused delete",
         [&] {
             editor.LockRecord(editor.Find("00001"));
             EXPECT_THROW(Store->Delete("00001", Store->Find("00001")), ZiaError);
             editor.UnlockRecord(editor.Find("00001"));
         }},
    };
    for (const auto& c : cases) {
        c.Call();
        Asked.clear();
        EXPECT_NO_THROW(other.Add(Person(c.What))) << c.What;
        EXPECT_TRUE(Asked.empty()) << c.What << ": the next add found the file locked";
    }
}

// Deleting a record that another workstation is editing is refused before
// anything changes: the record and its key both stay, and the index is not
// touched at all (no other workstation sees a change).
TEST_F(StoreTest, DeleteOfARecordLockedElsewhereChangesNothing)
{
    for (const char* n : {"R1", "R2"}) Store->Add(Person(n));
    TZIAStore editor;
    editor.Open(Name);
    const std::int32_t ref = editor.Find("00001");
    editor.LockRecord(ref);
    const auto data = Bytes(Name), index = Bytes(Dir + "/GROUP.IX");
    const auto e = Raised([&] { Store->Delete("00001", Store->Find("00001")); });
    EXPECT_EQ(e.Code, 2539);
    EXPECT_EQ(e.Message, "Delete error: Unable to delete data record from " + Name +
                             ": the record is in use by another workstation");
    EXPECT_EQ(Bytes(Name), data);
    EXPECT_EQ(Bytes(Dir + "/GROUP.IX"), index);
    EXPECT_FALSE(editor.ChangedByOthers());
    EXPECT_EQ(Keys(*Store), (std::vector<std::string>{"00001", "00002"}));
    TRespData r;
    editor.Read(r, editor.Find("00001"));
    EXPECT_EQ(r.LastName(), "R1");
    // Once the editor lets go, the delete goes through.
    editor.UnlockRecord(ref);
    Store->Delete("00001", Store->Find("00001"));
    EXPECT_EQ(Keys(*Store), (std::vector<std::string>{"00002"}));
}

// Calls a function once, just before the engine's Nth write from now into
// one file (0: never); counts those writes.  (The index is changed under a
// latch that readers wait for, so a reader can only come between its changes:
// the moments worth looking at are the data file's.)
class TBeforeWrite : public TIsamSystem {
public:
    TBeforeWrite(const std::string& file, int at, std::function<void()> call)
        : FAt(at), FCall(std::move(call))
    {
        struct stat st;
        if (::stat(file.c_str(), &st) == 0) FInode = st.st_ino;
        FPrevious = IsamSetSystem(this);
    }
    ~TBeforeWrite() override { IsamSetSystem(FPrevious); }
    std::int64_t Write(int fd, const void* data, std::size_t size, std::int64_t offset) override
    {
        struct stat st;
        if (::fstat(fd, &st) == 0 && st.st_ino == FInode && ++Writes == FAt && FCall)
            std::exchange(FCall, {})();
        return TIsamSystem::Write(fd, data, size, offset);
    }
    int Writes = 0;

private:
    ino_t FInode = 0;
    int FAt;
    std::function<void()> FCall;
    TIsamSystem* FPrevious;
};

// A workstation opens the file while another edits its first respondent, and
// at every moment of another's delete of the first respondent once its key
// is gone: the open is never refused, and nobody can lock the record being
// deleted.
TEST_F(StoreTest, OpenWhileAnotherHoldsOrDeletesTheFirstRecord)
{
    for (const char* n : {"R1", "R2"}) Store->Add(Person(n));
    TZIAStore other;
    const std::int32_t first = Store->Find("00001");
    Store->LockRecord(first);
    EXPECT_NO_THROW(other.Open(Name)) << "refused while the first record is being edited";
    EXPECT_TRUE(other.IsOpen());
    other.Close();
    Store->UnlockRecord(first);

    auto fresh = [&] {
        Store->Close();
        Store->CreateFile(Name, TZIAStore::RecordLength);
        Store->Open(Name);
        for (const char* n : {"R1", "R2"}) Store->Add(Person(n));
    };
    int writes = 0;
    {
        TBeforeWrite count(Name, 0, {});
        Store->Delete("00001", first);
        writes = count.Writes;
    }
    ASSERT_GE(writes, 1);
    for (int at = 1; at <= writes; ++at) {
        fresh();
        bool called = false;
        {
            TBeforeWrite during(Name, at, [&] {
                called = true;
                EXPECT_NO_THROW(other.Open(Name)) << "before write " << at << " of the delete";
                EXPECT_TRUE(other.IsOpen()) << "before write " << at;
                EXPECT_THROW(other.LockRecord(first), ZiaAbort) << "before write " << at;
                other.Close();
            });
            Store->Delete("00001", Store->Find("00001"));
        }
        EXPECT_TRUE(called) << at;
        EXPECT_EQ(Keys(*Store), (std::vector<std::string>{"00002"})) << at;
    }
}

// Creating a file replaces it; not while another workstation has it open,
// whatever the case of the name (it would go on adding into a deleted file).
TEST_F(StoreTest, CreateRefusesAFileInUse)
{
    Store->Add(Person("Kept"));
    TZIAStore creator;
    for (const std::string& name : {Name, Dir + "/group.dat"}) {
        const auto e = Raised([&] { creator.CreateFile(name, TZIAStore::RecordLength); });
        EXPECT_EQ(e.Code, 2532) << name;
        EXPECT_EQ(e.Message,
                  "Create error: Unable to create " + name + ": the file is open at another workstation")
            << name;
    }
    Store->Add(Person("After"));
    Store->Reopen();
    EXPECT_EQ(LastNames(*Store), (std::vector<std::string>{"Kept", "After"}));
    // Closed everywhere, it is replaced.
    Store->Close();
    creator.CreateFile(Name, TZIAStore::RecordLength);
    creator.Open(Name);
    EXPECT_TRUE(Keys(creator).empty());
}

}  // namespace
