// The respondent file store at the sizes the program meets:
//   AddWithReopen   99,999 adds to a new file, each followed by Reopen as the
//                   import does (the five-digit keys end at 99999)
//   WalkAll         all 99,999 records of a full file in key order, each read
//   Open            opening (and closing) a 99,999-record file
//   StoreAdd / SqliteAdd*   the same 285-byte rows added one by one: the store's
//                   Add against SQLite with one transaction per row in WAL mode
// Files go to $ZIA_BENCH_DIR, else /tmp.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "data/ZIAStore.h"
#include "data/isam/IsamFile.h"
#include "data/isam/IsamIO.h"

#ifdef ZIA_HAVE_SQLITE
#include <sqlite3.h>
#endif

namespace {

constexpr int FullFile = 99999;

const std::string& Folder()
{
    static const std::string folder = [] {
        const char* base = std::getenv("ZIA_BENCH_DIR");
        std::string tmpl = std::string(base && *base ? base : "/tmp") + "/zia-bench-XXXXXX";
        if (!::mkdtemp(tmpl.data())) std::abort();
        std::atexit([] { std::filesystem::remove_all(Folder()); });
        return tmpl;
    }();
    return folder;
}

TRespData Sample(int i)
{
    TRespData r;
    r.SetLastName("Respondent" + std::to_string(i));
    r.SetFirstName("Given");
    r.SetIDNumber(std::to_string(100000 + i));
    r.SetGender(i % 2 ? "M" : "F");
    r.Age = std::int16_t(14 + i % 50);
    for (int k = 0; k < ZIA_ITEMS; ++k) r.Responses[std::size_t(k)] = (i + k) % 3 ? 'A' : 'B';
    return r;
}

// A full file, made once: the records written straight into the data file
// and indexed by a rebuild (making it by 99,999 adds is the first benchmark).
const std::string& FullFileName()
{
    static const std::string name = [] {
        const std::string n = Folder() + "/FULL.DAT";
        TZIAStore store;
        store.CreateFile(n, TZIAStore::RecordLength);
        std::vector<std::uint8_t> slots;
        slots.reserve(std::size_t(FullFile) * TZIAStore::RecordLength);
        for (int i = 1; i <= FullFile; ++i) {
            auto rec = TZIAStore::ToRecord(Sample(i));
            TWinStore::Scramble(rec.data(), rec.size());
            slots.insert(slots.end(), rec.begin(), rec.end());
        }
        TIsamFd fd = TIsamFd::Open(n, O_RDWR);
        if (!fd.WriteAll(slots.data(), slots.size(), TIsamFile::HeaderSize)) std::abort();
        if (!store.Reindex(n)) std::abort();
        return n;
    }();
    return name;
}

void AddWithReopen(benchmark::State& state)
{
    const std::string name = Folder() + "/IMPORT.DAT";
    TZIAStore store;
    for (auto _ : state) {
        state.PauseTiming();
        store.CreateFile(name, TZIAStore::RecordLength);
        store.Open(name);
        state.ResumeTiming();
        for (int i = 1; i <= FullFile; ++i) {
            store.Add(Sample(i));
            store.Reopen();
        }
        state.PauseTiming();
        store.Close();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * FullFile);
}
BENCHMARK(AddWithReopen)->Unit(benchmark::kMillisecond)->Iterations(1);

void WalkAll(benchmark::State& state)
{
    TZIAStore store;
    store.Open(FullFileName());
    for (auto _ : state) {
        int count = 0;
        std::int32_t ref;
        TRespData r;
        for (store.FirstKey(ref); store.LastOK(); store.NextKey(ref)) {
            store.Read(r, ref);
            ++count;
        }
        if (count != FullFile) state.SkipWithError("walk incomplete");
        benchmark::DoNotOptimize(r);
    }
    state.SetItemsProcessed(state.iterations() * FullFile);
}
BENCHMARK(WalkAll)->Unit(benchmark::kMillisecond);

void Open(benchmark::State& state)
{
    const std::string& name = FullFileName();
    TZIAStore store;
    for (auto _ : state) {
        store.Open(name);
        store.Close();
    }
}
BENCHMARK(Open)->Unit(benchmark::kMicrosecond);

constexpr int CompareRows = 10000;

void StoreAdd(benchmark::State& state)
{
    const std::string name = Folder() + "/ADD.DAT";
    TZIAStore store;
    std::vector<TRespData> rows;
    for (int i = 1; i <= CompareRows; ++i) rows.push_back(Sample(i));
    for (auto _ : state) {
        state.PauseTiming();
        store.CreateFile(name, TZIAStore::RecordLength);
        store.Open(name);
        state.ResumeTiming();
        for (const auto& r : rows) store.Add(r);
        state.PauseTiming();
        store.Close();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * CompareRows);
}
BENCHMARK(StoreAdd)->Unit(benchmark::kMillisecond);

#ifdef ZIA_HAVE_SQLITE
// synchronous NORMAL keeps every committed row through a crash of the
// process, as the store does; FULL also syncs the disk at every commit.
void SqliteAdd(benchmark::State& state, const char* synchronous)
{
    const std::string name = Folder() + "/ADD.sqlite";
    std::vector<std::vector<std::uint8_t>> rows;
    for (int i = 1; i <= CompareRows; ++i) {
        auto rec = TZIAStore::ToRecord(Sample(i));
        TWinStore::Scramble(rec.data(), rec.size());
        rows.push_back(std::move(rec));
    }
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove(name);
        std::filesystem::remove(name + "-wal");
        std::filesystem::remove(name + "-shm");
        sqlite3* db = nullptr;
        sqlite3_open(name.c_str(), &db);
        sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
        sqlite3_exec(db, (std::string("PRAGMA synchronous=") + synchronous).c_str(), nullptr, nullptr,
                     nullptr);
        sqlite3_exec(db, "CREATE TABLE resp (key TEXT PRIMARY KEY, rec BLOB NOT NULL)", nullptr, nullptr,
                     nullptr);
        sqlite3_stmt* insert = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO resp VALUES (?, ?)", -1, &insert, nullptr);
        state.ResumeTiming();
        int key = 0;
        for (const auto& rec : rows) {
            // One transaction per row, as each of the store's adds stands alone.
            const std::string k = TWinStore::FormatKey(++key);
            sqlite3_bind_text(insert, 1, k.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_blob(insert, 2, rec.data(), int(rec.size()), SQLITE_STATIC);
            if (sqlite3_step(insert) != SQLITE_DONE) state.SkipWithError(sqlite3_errmsg(db));
            sqlite3_reset(insert);
        }
        state.PauseTiming();
        sqlite3_finalize(insert);
        sqlite3_close(db);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * CompareRows);
}
BENCHMARK_CAPTURE(SqliteAdd, normal, "NORMAL")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SqliteAdd, full, "FULL")->Unit(benchmark::kMillisecond);
#endif

}  // namespace

BENCHMARK_MAIN();
