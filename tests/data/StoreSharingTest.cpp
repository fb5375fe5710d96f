// Two workstations on one respondent file (two stores in one process, each
// with its own handles and locks): a lock held for a moment is waited for
// before anybody is asked, the change mark sees every change the other one
// makes (across reopening too), and a failed change says why and names the
// file: a full disk, a folder that has gone, a file open elsewhere.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "support/FaultyDisk.h"
#include "app/ZiaError.h"
#include "support/ScratchDir.h"
#include "data/ZIAStore.h"
#include "data/isam/Isam.h"
#include "data/isam/IsamFile.h"

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

long long MsSince(Clock::time_point start)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

TRespData Person(const std::string& last)
{
    TRespData r;
    r.SetLastName(last);
    return r;
}

class SharingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Name = Dir.File("GROUP.DAT");
        Store = std::make_unique<TZIAStore>([this](const TQuestion& q) {
            Asked.push_back({q.Text, MsSince(AskStart)});
            return TAnswer::No;
        });
        Store->CreateFile(Name, TZIAStore::RecordLength);
        Store->Open(Name);
        Store->Add(Person("One"));
        Store->Add(Person("Two"));
        Other.Open(Name);
    }

    struct TAsked {
        std::string Text;
        long long AfterMs;
    };
    TScratchDir Dir{"zia-sharing"};
    std::string Name;
    std::unique_ptr<TZIAStore> Store;
    TZIAStore Other;
    std::vector<TAsked> Asked;
    Clock::time_point AskStart = Clock::now();
};

// A whole-file lock or a record lock that the other workstation lets go of
// during the wait: the change goes through and nobody is asked.
TEST_F(SharingTest, MomentaryLocksAreWaitedForWithoutAQuestion)
{
    struct Case {
        const char* What;
        bool FileLock;
        int HoldMs;
    };
    for (const Case c : {Case{"add under a file lock", true, 300}, Case{"record lock", false, 200}}) {
        Asked.clear();
        auto holder = TIsamFile::Open(Name);
        const std::int32_t ref = Store->Find("00001");
        ASSERT_TRUE(c.FileLock ? holder->LockFile() : holder->LockRecord(ref)) << c.What;
        std::thread release([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(c.HoldMs));
            if (c.FileLock) holder->UnlockFile();
            else holder->UnlockRecord(ref);
        });
        const auto start = Clock::now();
        if (c.FileLock) EXPECT_EQ(Store->Add(Person("Three")), "00003") << c.What;
        else EXPECT_NO_THROW(Store->LockRecord(ref)) << c.What;
        const long long took = MsSince(start);
        release.join();
        EXPECT_TRUE(Asked.empty()) << c.What << ": " << Asked.front().Text;
        EXPECT_GE(took, c.HoldMs - 20) << c.What;
        EXPECT_LT(took, c.HoldMs + 500) << c.What;
        if (!c.FileLock) Store->UnlockRecord(ref);
    }
}

// A lock that stays held is waited for about as long as set (the whole
// file longer than a record), then the question comes, and No ends it.
TEST_F(SharingTest, LockStillHeldAfterTheWaitAsks)
{
    Store->SetLockWaits(400, 150);
    auto holder = TIsamFile::Open(Name);
    const std::int32_t ref = Store->Find("00002");
    ASSERT_TRUE(holder->LockFile());
    ASSERT_TRUE(holder->LockRecord(ref));
    AskStart = Clock::now();
    EXPECT_THROW(Store->Add(Person("Three")), ZiaAbort);
    AskStart = Clock::now();
    EXPECT_THROW(Store->LockRecord(ref), ZiaAbort);
    ASSERT_EQ(Asked.size(), 2u);
    EXPECT_EQ(Asked[0].Text, Name + " is locked by another workstation. Try again?");
    EXPECT_GE(Asked[0].AfterMs, 390);
    EXPECT_LT(Asked[0].AfterMs, 1000);
    EXPECT_EQ(Asked[1].Text, "This record is in use by another work station. Try again?");
    EXPECT_GE(Asked[1].AfterMs, 140);
    EXPECT_LT(Asked[1].AfterMs, 700);
    EXPECT_TRUE(Store->RecordLockedElsewhere(ref));
    holder->UnlockRecord(ref);
    EXPECT_FALSE(Store->RecordLockedElsewhere(ref));
}

// Every change of the other workstation's is seen once: an add, a delete,
// an update of a name; the store's own changes are not; and one made while
// this store reopens after its own change is not lost with the old handle.
TEST_F(SharingTest, ChangeMarkSeesOthersChangesOnceAndAcrossReopen)
{
    EXPECT_FALSE(Store->ChangedByOthers());
    struct Step {
        const char* What;
        std::function<void()> Change;
        bool Seen;
    };
    const std::vector<Step> steps = {
        {"other adds", [&] { Other.Add(Person("Three")); }, true},
        {"nothing", [] {}, false},
        {"other updates a name", [&] { Other.Update(Person("Renamed"), Other.Find("00001")); }, true},
        {"other deletes", [&] { Other.Delete("00003", Other.Find("00003")); }, true},
        {"own add and reopen", [&] { Store->Add(Person("Mine")), Store->Reopen(); }, false},
        {"own update", [&] { Store->Update(Person("Mine too"), Store->Find("00002")); }, false},
        {"own add, other adds, own reopen",
         [&] {
             Store->Add(Person("Four"));
             Other.Add(Person("Five"));
             Store->Reopen();
         },
         true},
        {"other adds, own reopen twice",
         [&] {
             Other.Add(Person("Six"));
             Store->Reopen();
             Store->Reopen();
         },
         true},
    };
    for (const Step& s : steps) {
        s.Change();
        EXPECT_EQ(Store->ChangedByOthers(), s.Seen) << s.What;
        EXPECT_FALSE(Store->ChangedByOthers()) << s.What << ", asked again";
    }
}

// Stores that fail say why and name the file: a full disk, a folder that
// has gone (the change would go into a file nobody will see again), and a
// file that another workstation has open.
TEST_F(SharingTest, FailuresSayWhyAndNameTheFile)
{
    {
        TFaultyDisk disk(Dir.Folder(), TFault::NoSpace, 1);
        try {
            Store->Add(Person("Three"));
            ADD_FAILURE() << "added on a full disk";
        } catch (const ZiaError& e) {
            EXPECT_EQ(e.Code, 2535);
            EXPECT_EQ(e.Message, "Add error: Unable to add record to " + Name +
                                     ": the disk is full (ISAM ERROR " + std::to_string(IsamDiskFull) + ")");
        }
    }
    EXPECT_EQ(Store->Add(Person("Three")), "00003");

    const auto create = [&] {
        try {
            Store->CreateFile(Name, TZIAStore::RecordLength);
            return std::string("made");
        } catch (const ZiaError& e) {
            return e.Message;
        }
    };
    Store->Close();
    EXPECT_EQ(create(),
              "Create error: Unable to create " + Name + ": the file is open at another workstation");
    Other.Close();
    Store->Open(Name);
    Store->Add(Person("Four"));

    EXPECT_TRUE(Store->StillThere());
    fs::remove_all(Dir.Folder());
    EXPECT_FALSE(Store->StillThere());
    for (int op : {0, 1}) {
        try {
            if (op == 0) Store->Add(Person("Lost"));
            else Store->Update(Person("Lost"), 1);
            ADD_FAILURE() << "stored into a file whose folder has gone";
        } catch (const ZiaError& e) {
            EXPECT_EQ(e.Code, op == 0 ? 2535 : 2543);
            EXPECT_NE(e.Message.find(Name + ": the file is no longer there"), std::string::npos) << e.Message;
        }
    }
    try {
        Store->Reopen();
        ADD_FAILURE() << "opened again";
    } catch (const ZiaError& e) {
        EXPECT_EQ(e.Code, 2533);
        EXPECT_NE(e.Message.find("Open error: Unable to open " + Name + ": the file cannot be found"),
                  std::string::npos)
            << e.Message;
    }
    // Closed now, and still named.
    EXPECT_FALSE(Store->IsOpen());
    EXPECT_EQ(Store->MessageName(), Name);
    try {
        Store->LockRecord(1);
        ADD_FAILURE() << "locked a record of a closed file";
    } catch (const ZiaError& e) {
        EXPECT_EQ(e.Message.rfind("Lock error: " + Name, 0), 0u) << e.Message;
    }
}

}  // namespace
