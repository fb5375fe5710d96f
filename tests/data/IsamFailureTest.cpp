// The respondent file store on a disk that fails.  For an add (at the end,
// into a free slot, and one that splits index pages), a change, a delete and
// a rebuild, each write the call makes fails in turn, in every way a disk
// fails (full, I/O error, write cut short, failed sync, power loss): the call
// must report the error, and afterwards the file must open (or a rebuild
// bring it back) holding every record it held before, byte for byte, and no
// record torn.
//
// Adds, changes and deletes are not synced one by one, so a power loss in
// the middle of one takes back what it wrote since the last sync; it must
// take back nothing that was synced before, and leave the file readable.  A
// rebuild syncs before it reports success, so a power loss just after it
// must keep the rebuilt file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <set>

#include "app/ZiaError.h"
#include "support/ScratchDir.h"
#include "support/FaultyDisk.h"
#include "data/ZIAStore.h"
#include "data/isam/IsamFile.h"

namespace fs = std::filesystem;

namespace {

const std::string FileName = "GROUP.DAT";
const std::string IndexName = "GROUP.IX";

// A respondent whose every field comes from n, so a record cut short or
// mixed with another never equals any of them.
TStoreRecord Respondent(int n)
{
    TRespData r;
    r.SetLastName("Last" + std::to_string(n));
    r.SetFirstName("First" + std::to_string(n * 7));
    r.SetIDNumber(std::to_string(1000000 + n * 13));
    r.SetGender(n % 2 ? "M" : "F");
    r.Age = std::int16_t(10 + n % 70);
    for (int i = 0; i < ZIA_ITEMS; ++i) r.Responses[std::size_t(i)] = "AB*"[(n + i) % 3];
    for (int i = 0; i < ZIA_SCALES; ++i) r.ScaleScores[std::size_t(i)] = (n + i) % 25;
    return TZIAStore::ToRecord(r);
}

// What a file holds: its records by key.
using TContents = std::map<std::string, TStoreRecord>;
using TRecords = std::vector<TStoreRecord>;

TRecords InKeyOrder(const TContents& contents)
{
    TRecords out;
    for (const auto& [key, record] : contents) out.push_back(record);
    return out;
}

// Whether keys run 00001, 00002, ... as a rebuild numbers them.
bool Renumbered(const TContents& contents)
{
    int n = 0;
    for (const auto& [key, record] : contents)
        if (key != TWinStore::FormatKey(++n)) return false;
    return true;
}

struct TOperation {
    const char* Name;
    // Fills a new file (open in store) and says what it holds.
    std::function<void(TZIAStore& store, TContents& before)> Fill;
    // Runs the operation on the open store; false (or an exception) when it reports a failure.
    std::function<bool(TZIAStore& store, const std::string& name)> Run;
    // What the file may hold after the operation failed.
    std::function<std::vector<TContents>(const TContents& before)> Allowed;
    // A rebuild: it numbers the keys again, and it syncs, so a power loss after it keeps it.
    bool Rebuilds = false;
};

constexpr int NewRecord = 900;
constexpr int ChangedRecord = 901;

void AddRespondents(TZIAStore& store, TContents& before, int count)
{
    for (int n = 1; n <= count; ++n) before[store.Add(Respondent(n))] = Respondent(n);
}

void DeleteRespondent(TZIAStore& store, TContents& before, const std::string& key)
{
    store.Delete(key, store.Find(key));
    before.erase(key);
}

bool AddOne(TZIAStore& store, const std::string&)
{
    store.Add(Respondent(NewRecord));
    return true;
}

std::vector<TContents> Unchanged(const TContents& before) { return {before}; }

const std::vector<TOperation>& Operations()
{
    static const std::vector<TOperation> operations = {
        {"AddAtEnd", [](TZIAStore& s, TContents& b) { AddRespondents(s, b, 5); }, AddOne, Unchanged},
        {"AddIntoFreeSlot",
         [](TZIAStore& s, TContents& b) {
             AddRespondents(s, b, 5);
             DeleteRespondent(s, b, "00002");
             DeleteRespondent(s, b, "00004");
         },
         AddOne, Unchanged},
        // A leaf holds (4096 - 8) / (5 + 4) = 454 keys: the next add splits
        // the root leaf and puts a new root above the two.
        {"AddSplittingPages", [](TZIAStore& s, TContents& b) { AddRespondents(s, b, 454); }, AddOne,
         Unchanged},
        {"Change", [](TZIAStore& s, TContents& b) { AddRespondents(s, b, 5); },
         [](TZIAStore& s, const std::string&) {
             const std::int32_t ref = s.Find("00003");
             s.LockRecord(ref);
             s.Update(Respondent(ChangedRecord), ref);
             return true;
         },
         [](const TContents& b) {
             TContents changed = b;
             changed["00003"] = Respondent(ChangedRecord);
             return std::vector<TContents>{b, changed};
         }},
        {"Delete", [](TZIAStore& s, TContents& b) { AddRespondents(s, b, 5); },
         [](TZIAStore& s, const std::string&) {
             s.Delete("00003", s.Find("00003"));
             return true;
         },
         [](const TContents& b) {
             TContents deleted = b;
             deleted.erase("00003");
             return std::vector<TContents>{b, deleted};
         }},
        {"Rebuild",
         [](TZIAStore& s, TContents& b) {
             AddRespondents(s, b, 6);
             DeleteRespondent(s, b, "00002");
             DeleteRespondent(s, b, "00005");
         },
         [](TZIAStore& s, const std::string& name) {
             s.Close();
             return s.Restructure(name, TZIAStore::RecordLength) && s.Reindex(name);
         },
         Unchanged, true},
    };
    return operations;
}

// One file per operation, made once and copied for every case.
class TTemplates {
public:
    const TContents& Get(const TOperation& op, const std::string& to)
    {
        auto found = FMade.find(op.Name);
        const std::string folder = FScratch.File(op.Name);
        if (found == FMade.end()) {
            fs::create_directory(folder);
            TZIAStore store;
            store.CreateFile(folder + "/" + FileName, TZIAStore::RecordLength);
            store.Open(folder + "/" + FileName);
            TContents before;
            op.Fill(store, before);
            found = FMade.emplace(op.Name, before).first;
        }
        for (const auto& file : {FileName, IndexName})
            fs::copy_file(folder + "/" + file, to + "/" + file, fs::copy_options::overwrite_existing);
        return found->second;
    }

private:
    TScratchDir FScratch{"zia-faults-template"};
    std::map<std::string, TContents> FMade;
};

TTemplates& Templates()
{
    static TTemplates templates;
    return templates;
}

// What a file holds when looked at after a case: opened as it is, or after
// a rebuild when it does not open.
struct TFound {
    bool Rebuilt = false;
    TContents Contents;
};

std::vector<std::uint8_t> FileBytes(const std::string& name)
{
    std::ifstream in(name, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// The references of the live slots of a data file, read from its bytes.
std::set<std::int32_t> LiveSlots(const std::string& name)
{
    const auto bytes = FileBytes(name);
    std::set<std::int32_t> live;
    const std::size_t length = TZIAStore::RecordLength;
    for (std::size_t at = TIsamFile::HeaderSize, ref = 1; at + length <= bytes.size(); at += length, ++ref)
        if (GetLE32(bytes.data() + at) == 0) live.insert(std::int32_t(ref));
    return live;
}

void Look(const std::string& name, TFound& found)
{
    TZIAStore store;
    try {
        store.Open(name);
    } catch (const ZiaError& e) {
        // The remedy the program offers for a file that does not open.
        found.Rebuilt = true;
        ASSERT_TRUE(store.Restructure(name, TZIAStore::RecordLength)) << "restructure after: " << e.what();
        ASSERT_TRUE(store.Reindex(name)) << "reindex after: " << e.what();
        ASSERT_NO_THROW(store.Open(name)) << "the rebuilt file does not open";
    }
    std::set<std::int32_t> keyed;
    std::int32_t ref = 0;
    for (auto key = store.FirstKey(ref); store.LastOK(); key = store.NextKey(ref)) {
        EXPECT_TRUE(keyed.insert(ref).second) << "two keys for record " << ref;
        ASSERT_NO_THROW(store.Read(found.Contents[key], ref)) << "key " << key << " has no record";
    }
    ASSERT_EQ(store.LastError(), IsamNoMoreKeys) << "the walk ended early";
    // Every live record has its key: none is kept that a rebuild would bring back.
    EXPECT_EQ(LiveSlots(name), keyed) << "live records and keys differ";
    // The file takes the next add.
    const std::string key = store.Add(Respondent(NewRecord + 1));
    TStoreRecord back;
    store.Read(back, store.Find(key));
    EXPECT_EQ(back, Respondent(NewRecord + 1));
}

// Renders contents as keys and the names of their records, for failure messages.
std::string Describe(const TContents& contents)
{
    std::string out;
    for (const auto& [key, record] : contents) {
        TRespData resp;
        TZIAStore::FromRecord(record, resp);
        out += (out.empty() ? "" : " ") + key + "=" + resp.LastName();
    }
    return "[" + out + "]";
}

struct TCounts {
    int Writes = 0, Syncs = 0, Events = 0;
};

class IsamFailureTest : public ::testing::TestWithParam<std::tuple<int, TFault>> {
protected:
    const TOperation& Op() const { return Operations()[std::size_t(std::get<0>(GetParam()))]; }
    TFault Fault() const { return std::get<1>(GetParam()); }

    // The writes and syncs the operation makes when nothing fails.
    TCounts Count()
    {
        TScratchDir scratch("zia-faults");
        const std::string name = scratch.File(FileName);
        Templates().Get(Op(), scratch.Folder());
        TZIAStore store;
        store.Open(name);
        TFaultyDisk disk(scratch.Folder(), TFault::None, 0);
        EXPECT_TRUE(Op().Run(store, name)) << "fails without a fault";
        return {disk.Writes(), disk.Syncs(), disk.Events()};
    }

    // Runs the operation with the fault at at; lastOne: the power goes just
    // after the operation, which then succeeds.
    void RunCase(int at, bool lastOne)
    {
        SCOPED_TRACE(std::string(Op().Name) + " " + FaultName(Fault()) + " at " + std::to_string(at));
        TScratchDir scratch("zia-faults");
        const std::string name = scratch.File(FileName);
        const TContents& before = Templates().Get(Op(), scratch.Folder());
        std::optional<TScratchDir> image;
        bool succeeded = false;
        {
            TZIAStore store;
            store.Open(name);
            TFaultyDisk disk(scratch.Folder(), Fault(), at);
            try {
                succeeded = Op().Run(store, name);
            } catch (const ZiaError&) {
                succeeded = false;
            }
            EXPECT_EQ(disk.Struck(), !lastOne) << "the fault did not happen";
            if (Fault() == TFault::PowerLoss) {
                image.emplace("zia-faults-image");
                disk.SaveSynced(image->Folder());
            }
        }
        EXPECT_EQ(succeeded, lastOne) << (lastOne ? "failed" : "reported success");
        TFound found;
        Look(image ? image->File(FileName) : name, found);
        if (HasFatalFailure()) return;
        const std::string shown = Describe(found.Contents) + " after, " + Describe(before) + " before" +
                                  (found.Rebuilt ? " (rebuilt)" : "");
        if (lastOne) {
            // A rebuild that reported success is on the disk whole.
            EXPECT_FALSE(found.Rebuilt) << "the rebuilt file does not open after a power loss";
            EXPECT_TRUE(Renumbered(found.Contents) && InKeyOrder(found.Contents) == InKeyOrder(before))
                << shown;
            return;
        }
        // As it may be: the same keys with the same records, or, after a
        // rebuild, the same records in the same order under new keys.
        const auto allowed = Op().Allowed(before);
        const bool same = std::find(allowed.begin(), allowed.end(), found.Contents) != allowed.end();
        const bool renumbered = Renumbered(found.Contents) &&
                                std::any_of(allowed.begin(), allowed.end(), [&](const TContents& a) {
                                    return InKeyOrder(a) == InKeyOrder(found.Contents);
                                });
        if (Op().Rebuilds) {
            EXPECT_TRUE(same || renumbered) << shown;
        } else {
            // A failed add, change or delete takes back what it wrote: no rebuild is needed.
            EXPECT_FALSE(found.Rebuilt) << "the file needs a rebuild";
            EXPECT_TRUE(same) << shown;
        }
    }
};

TEST_P(IsamFailureTest, EveryWriteFailsInTurn)
{
    const TCounts counts = Count();
    ASSERT_GT(counts.Writes, 0);
    if (Fault() == TFault::FailedSync) {
        ASSERT_GT(counts.Syncs, 0);
    }
    int cases = 0;
    switch (Fault()) {
    case TFault::FailedSync:
        cases = counts.Syncs;
        break;
    case TFault::PowerLoss:
        cases = counts.Events;
        break;
    default:
        cases = counts.Writes;
        break;
    }
    for (int at = 1; at <= cases && !HasFatalFailure(); ++at) RunCase(at, false);
    if (Fault() == TFault::PowerLoss && Op().Rebuilds && !HasFatalFailure()) RunCase(cases + 1, true);
    RecordProperty("cases", cases);
    std::printf("%s %s: %d writes, %d syncs, %d cases\n", Op().Name, FaultName(Fault()), counts.Writes,
                counts.Syncs, cases);
}

// Adds, changes and deletes make no sync (a sync each would cost far more
// than the change); a rebuild syncs its two files and the folder twice.
TEST(IsamDurability, OnlyRebuildsSync)
{
    for (std::size_t i = 0; i < Operations().size(); ++i) {
        const TOperation& op = Operations()[i];
        TScratchDir scratch("zia-faults");
        const std::string name = scratch.File(FileName);
        Templates().Get(op, scratch.Folder());
        TZIAStore store;
        store.Open(name);
        TFaultyDisk disk(scratch.Folder(), TFault::None, 0);
        ASSERT_TRUE(op.Run(store, name)) << op.Name;
        EXPECT_EQ(disk.Syncs(), op.Rebuilds ? 4 : 0) << op.Name;
    }
}

// Every operation with every fault; failed syncs only where there are syncs.
std::vector<std::tuple<int, TFault>> Cases()
{
    std::vector<std::tuple<int, TFault>> cases;
    for (std::size_t i = 0; i < Operations().size(); ++i)
        for (TFault fault :
             {TFault::NoSpace, TFault::IOError, TFault::ShortWrite, TFault::FailedSync, TFault::PowerLoss})
            if (fault != TFault::FailedSync || Operations()[i].Rebuilds) cases.emplace_back(int(i), fault);
    return cases;
}

// Creating a file syncs it and its folder: a power loss right after keeps
// both files, and they open.
TEST(IsamDurability, CreatedFileSurvivesAPowerLoss)
{
    TScratchDir scratch("zia-faults");
    TScratchDir image("zia-faults-image");
    {
        TFaultyDisk disk(scratch.Folder(), TFault::None, 0);
        TZIAStore store;
        store.CreateFile(scratch.File(FileName), TZIAStore::RecordLength);
        disk.SaveSynced(image.Folder());
    }
    TZIAStore store;
    EXPECT_NO_THROW(store.Open(image.File(FileName)));
    EXPECT_EQ(store.Add(Respondent(1)), "00001");
}

std::string CaseName(const ::testing::TestParamInfo<std::tuple<int, TFault>>& info)
{
    return std::string(Operations()[std::size_t(std::get<0>(info.param))].Name) + "_" +
           FaultName(std::get<1>(info.param));
}

INSTANTIATE_TEST_SUITE_P(Store, IsamFailureTest, ::testing::ValuesIn(Cases()), CaseName);

}  // namespace
