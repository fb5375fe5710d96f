// Workstations that share a respondent file:
//   FollowTick      one look of the Respondent Database window at its file,
//                   as its timer makes once a second, on a file of 99,999
//                   that nobody changed (the window shown, every row listed)
//   ChangeCheck     the store's change mark alone on that file
//   AddingProcesses/N   N processes adding 10,000 respondents between them
//                   to one new file, one at a time with Reopen after each as
//                   the import does (wall time; 2 should stay within twice 1)
// Files go to $ZIA_BENCH_DIR, else /tmp.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "BenchSupport.h"
#include "app/Program.h"
#include "app/Defaults.h"
#include "data/ZIAStore.h"
#include "database/DBForm.h"
#include "platform/qt/MessageBox.h"

namespace fs = std::filesystem;

namespace {

constexpr int FullFile = 99999;
constexpr int Added = 10000;

TRespData Sample(int i)
{
    TRespData r;
    r.SetLastName("Respondent" + std::to_string(i));
    r.SetFirstName("Given");
    r.SetIDNumber(std::to_string(100000 + i));
    r.SetGender(i % 2 ? "M" : "F");
    r.Age = std::int16_t(16 + i % 50);
    for (int k = 0; k < ZIA_ITEMS; ++k) r.Responses[std::size_t(k)] = (i + k) % 3 ? 'A' : 'B';
    return r;
}

struct TWorld {
    std::string Folder;
    std::string Full;
    TDefaults Settings;
    TWorld()
    {
        Folder = MakeBenchFolder("sharing");
        Settings.DataDirectory = Folder;
        Settings.ImportDirectory = Folder;
        Settings.DataFiles = {};
        Program().Settings = &Settings;
        Full = Folder + "FULL.DAT";
        MakeBenchFile(Full, FullFile, Sample, 1);
        SetMessageScript([](const TShownMessage&) { return QMessageBox::Ok; });
    }
    ~TWorld()
    {
        std::error_code ec;
        fs::remove_all(Folder, ec);
    }
};

TWorld& World()
{
    static TWorld world;
    return world;
}

void FollowTick(benchmark::State& state)
{
    TDBForm form;
    form.show();
    form.OpenFile(World().Full);
    if (form.RowCount() != FullFile) state.SkipWithError("not every respondent listed");
    // Another workstation has the file open too.
    TZIAStore other;
    other.Open(World().Full);
    for (auto _ : state)
        if (form.FollowFile()) state.SkipWithError("reloaded a file nobody changed");
}
BENCHMARK(FollowTick)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void ChangeCheck(benchmark::State& state)
{
    TZIAStore store;
    store.Open(World().Full);
    for (auto _ : state) benchmark::DoNotOptimize(store.ChangedByOthers());
}
BENCHMARK(ChangeCheck)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// One process's share of the adding; its exit status tells whether all went in.
int AddShare(const std::string& name, int first, int count)
{
    try {
        TZIAStore store;  // no question: a lock still held after the wait is a failure
        store.Open(name);
        for (int i = first; i < first + count; ++i) {
            store.Add(Sample(i));
            store.Reopen();
        }
        store.Close();
        return 0;
    } catch (const std::exception&) {
        return 1;
    }
}

void AddingProcesses(benchmark::State& state)
{
    const int processes = int(state.range(0));
    const std::string name = World().Folder + "SHARED.DAT";
    for (auto _ : state) {
        state.PauseTiming();
        {
            TZIAStore store;
            store.CreateFile(name, TZIAStore::RecordLength);
        }
        state.ResumeTiming();
        std::vector<pid_t> children;
        for (int p = 0; p < processes; ++p) {
            const pid_t child = ::fork();
            if (child == 0) ::_exit(AddShare(name, 1 + p * (Added / processes), Added / processes));
            children.push_back(child);
        }
        bool ok = true;
        for (pid_t child : children) {
            int status = 0;
            ::waitpid(child, &status, 0);
            ok = ok && WIFEXITED(status) && WEXITSTATUS(status) == 0;
        }
        state.PauseTiming();
        TZIAStore store;
        store.Open(name);
        const std::string last = store.LastKey();
        store.Close();
        if (!ok || last != TWinStore::FormatKey(Added)) state.SkipWithError("not every respondent was added");
        state.ResumeTiming();
    }
}
BENCHMARK(AddingProcesses)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    World();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
