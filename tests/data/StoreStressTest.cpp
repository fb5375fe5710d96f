// Several workstations at once, and workstations killed in the middle of an
// add: separate processes on one respondent file.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sched.h>
#include <set>
#include <sys/wait.h>
#include <unistd.h>

#include "app/ZiaError.h"
#include "support/ScratchDir.h"
#include "data/ZIAStore.h"

namespace fs = std::filesystem;

namespace {

// A record that tells who wrote it and whether it is whole: every field is
// derived from the writer and its sequence number.
TRespData Stamp(int writer, int seq)
{
    TRespData r;
    r.SetLastName("W" + std::to_string(writer));
    r.SetFirstName("S" + std::to_string(seq));
    r.SetIDNumber(std::to_string(writer * 1000003 + seq));
    r.SetGender(seq % 2 ? "M" : "F");
    r.Age = std::int16_t(seq % 90);
    for (int i = 0; i < ZIA_ITEMS; ++i) r.Responses[std::size_t(i)] = "AB *"[(seq + writer + i) % 4];
    for (int i = 0; i < ZIA_SCALES; ++i) r.ScaleScores[std::size_t(i)] = (seq * 7 + i) % 25;
    r.Language = std::int16_t(writer % 3);
    return r;
}

// The writer and sequence of a whole record; false when any field disagrees.
bool Unstamp(const TRespData& r, int& writer, int& seq)
{
    if (r.LastName().size() < 2 || r.FirstName().size() < 2) return false;
    writer = std::atoi(r.LastName().c_str() + 1);
    seq = std::atoi(r.FirstName().c_str() + 1);
    return r == Stamp(writer, seq);
}

// Every lock conflict: yield, then try again.
TAnswer RetryAlways(const TQuestion&)
{
    sched_yield();
    return TAnswer::Yes;
}

class StoreStressTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Scratch = std::make_unique<TScratchDir>("zia-stress");
        Dir = Scratch->Folder();
        Name = Dir + "/SHARED.DAT";
        TZIAStore s;
        s.CreateFile(Name, TZIAStore::RecordLength);
    }

    // Runs body in a child process; its exit status is 0 when body returned.
    pid_t Spawn(const std::function<void()>& body)
    {
        const pid_t pid = ::fork();
        if (pid == 0) {
            int status = 0;
            try {
                body();
            } catch (const std::exception& e) {
                std::fprintf(stderr, "child %d: %s\n", ::getpid(), e.what());
                status = 1;
            }
            ::_exit(status);
        }
        return pid;
    }
    static int Wait(pid_t pid)
    {
        int status = 0;
        ::waitpid(pid, &status, 0);
        return status;
    }

    std::unique_ptr<TScratchDir> Scratch;
    std::string Dir, Name;
};

TEST_F(StoreStressTest, FourWorkstationsAddingAtOnce)
{
    std::vector<pid_t> children;
    for (int w = 1; w <= 4; ++w)
        children.push_back(Spawn([&, w] {
            TZIAStore s(RetryAlways);
            s.Open(Name);
            for (int i = 1; i <= 500; ++i) {
                s.Add(Stamp(w, i));
                s.Reopen();  // as the import does
            }
        }));
    for (pid_t c : children) EXPECT_EQ(Wait(c), 0);

    TZIAStore s;
    s.Open(Name);
    std::set<std::pair<int, int>> seen;
    std::int32_t ref;
    int expected = 0;
    for (auto key = s.FirstKey(ref); s.LastOK(); key = s.NextKey(ref)) {
        ASSERT_EQ(key, TWinStore::FormatKey(++expected));
        TRespData r;
        s.Read(r, ref);
        int w, i;
        ASSERT_TRUE(Unstamp(r, w, i)) << key;
        EXPECT_TRUE(seen.insert({w, i}).second) << "twice: " << w << "/" << i;
    }
    EXPECT_EQ(expected, 2000);
    EXPECT_EQ(seen.size(), 2000u);
}

// Adds and deletes from three workstations: every key handed out once, the
// records under the keys those that were added last under them.
TEST_F(StoreStressTest, InterleavedDeletesAndAdds)
{
    std::vector<pid_t> children;
    for (int w = 1; w <= 3; ++w)
        children.push_back(Spawn([&, w] {
            std::mt19937 rng(static_cast<unsigned>(w));
            TZIAStore s(RetryAlways);
            s.Open(Name);
            std::vector<std::string> mine;
            std::ofstream log(Dir + "/log" + std::to_string(w));
            for (int i = 1; i <= 200; ++i) {
                if (!mine.empty() && rng() % 3 == 0) {
                    const std::size_t at = rng() % mine.size();
                    const std::int32_t ref = s.Find(mine[at]);
                    s.LockRecord(ref);
                    s.Delete(mine[at], ref);
                    s.UnlockRecord(ref);
                    log << "D " << mine[at] << '\n';
                    mine.erase(mine.begin() + long(at));
                } else {
                    const std::string key = s.Add(Stamp(w, i));
                    log << "A " << key << ' ' << i << '\n';
                    mine.push_back(key);
                }
                log.flush();
                s.Reopen();
            }
        }));
    for (pid_t c : children) EXPECT_EQ(Wait(c), 0);

    // The logs of different writers cannot be merged in time order, and a
    // key is handed out again after its record was deleted when it was the
    // largest.  So each key is checked on its own: every writer's events on
    // it alternate add, delete; over all writers at most one add is left
    // without its delete, and that add's record is the one under the key.
    // (Two live records under one key would have been refused by the unique
    // index and failed their writer.)
    std::map<std::string, std::map<int, std::vector<std::pair<char, int>>>> events;
    for (int w = 1; w <= 3; ++w) {
        std::ifstream log(Dir + "/log" + std::to_string(w));
        std::string op, key;
        while (log >> op >> key) {
            int seq = 0;
            if (op == "A") log >> seq;
            events[key][w].push_back({op[0], seq});
        }
    }
    std::map<std::string, std::pair<int, int>> live;
    for (const auto& [key, writers] : events) {
        int open = 0;
        for (const auto& [w, list] : writers) {
            for (std::size_t n = 0; n < list.size(); ++n)
                EXPECT_EQ(list[n].first, n % 2 == 0 ? 'A' : 'D') << "writer " << w << ", key " << key;
            if (list.size() % 2 == 1) {
                ++open;
                live[key] = {w, list.back().second};
            }
        }
        EXPECT_LE(open, 1) << "key " << key << " live for two writers at the end";
    }

    TZIAStore s;
    s.Open(Name);
    std::set<std::int32_t> refs;
    std::int32_t ref;
    std::size_t count = 0;
    for (auto key = s.FirstKey(ref); s.LastOK(); key = s.NextKey(ref), ++count) {
        ASSERT_TRUE(live.count(key)) << key;
        TRespData r;
        s.Read(r, ref);
        int w, i;
        ASSERT_TRUE(Unstamp(r, w, i)) << key;
        EXPECT_EQ(std::make_pair(w, i), live[key]) << key;
        EXPECT_TRUE(refs.insert(ref).second) << "two keys on one record";
    }
    EXPECT_EQ(count, live.size());
}

// A workstation killed at random moments while adding: afterwards the file
// opens with every add that returned, or a rebuild gives all of them back,
// with no record half-written.
TEST_F(StoreStressTest, KilledWhileAdding)
{
    std::mt19937 rng(2026);
    std::set<std::pair<int, int>> completed;
    int rebuilt = 0;
    for (int round = 1; round <= 50; ++round) {
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const pid_t pid = Spawn([&, round] {
            ::close(fds[0]);
            TZIAStore s;
            s.Open(Name);
            for (int i = 1;; ++i) {
                s.Add(Stamp(round, i));
                // Told only once the add has returned.
                if (::write(fds[1], &i, sizeof i) != sizeof i) ::_exit(3);
                if (i % 4 == 0) s.Reopen();
            }
        });
        ::close(fds[1]);
        ::usleep(useconds_t(1000 + rng() % 12000));
        ::kill(pid, SIGKILL);
        const int status = Wait(pid);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself in round " << round;
        int i;
        while (::read(fds[0], &i, sizeof i) == sizeof i) completed.insert({round, i});
        ::close(fds[0]);

        // Every record reachable, whole, and every completed add among them.
        auto check = [&](TZIAStore& s, const char* how) {
            std::set<std::pair<int, int>> present;
            std::int32_t ref;
            for (s.FirstKey(ref); s.LastOK(); s.NextKey(ref)) {
                TRespData r;
                s.Read(r, ref);
                int w, n;
                ASSERT_TRUE(Unstamp(r, w, n)) << "a half-written record in round " << round << how;
                present.insert({w, n});
            }
            for (const auto& c : completed)
                ASSERT_TRUE(present.count(c))
                    << "lost add " << c.first << "/" << c.second << " in round " << round << how;
        };
        // A rebuild of a copy must always give everything back: it reads the
        // data file alone, where a half-written record would show.
        const std::string copy = Dir + "/COPY.DAT";
        fs::copy_file(Name, copy, fs::copy_options::overwrite_existing);
        {
            TZIAStore s;
            ASSERT_TRUE(s.Restructure(copy, TZIAStore::RecordLength)) << "round " << round;
            ASSERT_TRUE(s.Reindex(copy)) << "round " << round;
            s.Open(copy);
            check(s, " (rebuilt copy)");
        }
        TZIAStore s;
        try {
            s.Open(Name);
        } catch (const ZiaError&) {
            ++rebuilt;
            ASSERT_TRUE(s.Restructure(Name, TZIAStore::RecordLength)) << "round " << round;
            ASSERT_TRUE(s.Reindex(Name)) << "round " << round;
            s.Open(Name);
        }
        check(s, "");
        if (HasFatalFailure()) return;
    }
    RecordProperty("rebuilds", rebuilt);
    std::printf("%zu adds completed; %d of 50 kills needed a rebuild\n", completed.size(), rebuilt);
}

}  // namespace
