// The Respondent Database window on Qt's offscreen platform, with a file of
// 99,999 respondents (the five-digit keys end there):
//   OpenFile        open and list, unsorted and sorted
//   SelectAll       every row selected
//   ReloadList      keeping every row, or every other row, selected
//   IdleUpdate      the main window's idle call with every row selected
//   Sort            the Sort box ticked (first argument 1) or cleared (0) on
//                   the full list, with no row selected (second argument 0)
//                   or every other one (2): under 0.3 s each
//   Export          all 99,999 unattended
//   Import          10,000 comma-delimited records unattended
//   DeleteAll       10,000 with All at the first question, backups on
//   Administer      500 respondents spread over the file, each answered Yes
//                   and "tested" at once: the time between two respondents
#include <benchmark/benchmark.h>

#include "BenchSupport.h"
#include "app/Program.h"
#include "app/Defaults.h"
#include "database/ConfirmForm.h"
#include "database/DBForm.h"
#include "io/Export.h"
#include "platform/qt/MessageBox.h"

#include <QApplication>
#include <filesystem>
#include <memory>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// The listing of the full file must hold this many rows: OpenFile, SelectAll and Sort check
// against it after their timed loops, and MakeBenchFile keys the records 00001 to 99999.
constexpr int FullFile = 99999;
// Size of both the SMALL file and the comma-delimited file; Import and DeleteAll check their row
// counts against it.
constexpr int Batch = 10000;

// Deterministic in i, so FULL and SMALL share their first 10,000 records and IN.CSV holds the same
// ones. For example, i = 9 gives the last name "Émond9" (9 % 8 = 1, 9 % 977 = 9), the first name
// "Ann9", ID 100009, gender M and age 25.
TRespData Sample(int i)
{
    TRespData r;
    static const char* const last[] = {"Smith",    "Émond",  "Brown",  "lee",
                                       "Tremblay", "Nguyen", "Gagnon", "O'Neil"};
    r.SetLastName(std::string(last[i % 8]) + std::to_string(i % 977));
    r.SetFirstName("Ann" + std::to_string(i % 131));
    r.SetIDNumber(std::to_string(100000 + i));
    r.SetGender(i % 2 ? "M" : "F");
    // Ages run from 16 to 65, cycling every 50 respondents.
    r.Age = static_cast<std::int16_t>(16 + i % 50);
    std::string responses;
    // An item is 'B' only where (k + i) is a multiple of 3. For i = 0 that is items 0, 3, 6 and so
    // on; every other item is 'A'.
    for (int k = 0; k < ZIA_ITEMS; ++k) responses += (k + i) % 3 ? 'A' : 'B';
    r.SetResponsesText(responses);
    return r;
}

// from and to are base names without an extension. Both the .DAT and .IX files are copied and
// overwrite any earlier copy, so each run starts from an untouched file.
void CopyPair(const std::string& from, const std::string& to)
{
    for (const char* ext : {".DAT", ".IX"})
        fs::copy_file(from + ext, to + ext, fs::copy_options::overwrite_existing);
}

// Built once through World(). Its constructor points Program().Settings at its own Settings member
// and never puts the old pointer back, so it must live until the process ends.
struct TBenchWorld {
    std::string Folder;
    TDefaults Settings;
    std::string Full;   // 99,999 respondents
    std::string Small;  // 10,000
    std::string Csv;    // 10,000 comma-delimited records

    TBenchWorld()
    {
        Folder = MakeBenchFolder("dbform");
        fs::create_directories(Folder + "import");
        Settings.DataDirectory = Folder;
        Settings.ImportDirectory = Folder + "import";
        Settings.BackupEnabled = true;
        Settings.DataFiles = {};
        // World() holds this object in a function-local static, so the pointer stays valid for
        // every benchmark.
        Program().Settings = &Settings;
        Full = Folder + "FULL";
        Small = Folder + "SMALL";
        // All three input files are written here, before any benchmark starts timing.
        MakeBenchFile(Full + ".DAT", FullFile, Sample);
        MakeBenchFile(Small + ".DAT", Batch, Sample);
        TExportCommaDelim out;
        out.Open(Folder + "IN.CSV");
        for (int i = 0; i < Batch; ++i) {
            TRespData r = Sample(i);
            out.WriteRecord(r);
        }
        out.Close();
        Csv = Folder + "IN.CSV";
        // From here on, every message box is answered Ok and every confirmation All. Administer
        // swaps in its own message script for a while and then restores this one.
        SetMessageScript([](const TShownMessage&) { return QMessageBox::Ok; });
        SetConfirmScript([](const TConfirmShown&) { return TConfirmResult::All; });
    }
    ~TBenchWorld()
    {
        // The error_code overload makes a failed removal at exit report through ec instead of
        // throwing from a destructor.
        std::error_code ec;
        fs::remove_all(Folder, ec);
    }
};

// Function-local static, built on the first call. main calls it before benchmark::Initialize so
// that making the 99,999-record file falls outside every timed section.
TBenchWorld& World()
{
    static TBenchWorld world;
    return world;
}

// With Iterations(1) and Repetitions(5), each argument is five single opens. The sort mode comes
// from range(0) and is set once before the file opens, so only the open and the listing are timed.
void OpenFile(benchmark::State& state)
{
    TBenchWorld& w = World();
    TDBForm form;
    form.resize(600, 400);
    form.show();
    form.SetSorted(state.range(0) != 0);
    for (auto _ : state) {
        form.OpenFile(w.Full + ".DAT");
        // Lets queued Qt events run inside the timed section, so their cost is counted with the
        // open.
        QCoreApplication::processEvents();
    }
    if (form.RowCount() != FullFile) state.SkipWithError("not every respondent listed");
}
BENCHMARK(OpenFile)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void SelectAll(benchmark::State& state)
{
    TDBForm form;
    form.show();
    form.OpenFile(World().Full + ".DAT");
    for (auto _ : state) {
        // Clearing the selection untimed makes each timed pass start with no row selected.
        state.PauseTiming();
        form.DeselectAll();
        state.ResumeTiming();
        form.SelectAll();
        QCoreApplication::processEvents();
    }
    if (form.SelectedCount() != FullFile) state.SkipWithError("not every row selected");
}
BENCHMARK(SelectAll)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void ReloadList(benchmark::State& state)
{
    TDBForm form;
    form.show();
    form.OpenFile(World().Full + ".DAT");
    // With step 2 the keys come from rows 0, 2, 4 and so on up to 99,998: 50,000 keys. With step 1
    // all 99,999 rows are selected.
    const int step = static_cast<int>(state.range(0));
    std::vector<std::string> keys;
    for (int r = 0; r < form.RowCount(); r += step) keys.push_back(form.RowKey(r));
    form.SelectKeys(keys);
    for (auto _ : state) {
        form.ReloadList();
        QCoreApplication::processEvents();
    }
    if (form.SelectedCount() != static_cast<int>(keys.size())) state.SkipWithError("selection lost");
}
BENCHMARK(ReloadList)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void Sort(benchmark::State& state)
{
    TDBForm form;
    form.resize(600, 400);
    form.show();
    form.OpenFile(World().Full + ".DAT");
    const bool sorted = state.range(0) != 0;
    const int step = static_cast<int>(state.range(1));
    std::vector<std::string> keys;
    // The step > 0 guard leaves keys empty for the (x, 0) cases. Without it, r += 0 would never
    // end.
    for (int r = 0; step > 0 && r < form.RowCount(); r += step) keys.push_back(form.RowKey(r));
    form.SelectKeys(keys);
    for (auto _ : state) {
        state.PauseTiming();
        // The list is flipped to the other order untimed, so each timed SetSorted is a real change
        // of order rather than a repeat of the current one.
        form.SetSorted(!sorted);
        QCoreApplication::processEvents();
        state.ResumeTiming();
        form.SetSorted(sorted);
        QCoreApplication::processEvents();
    }
    if (form.RowCount() != FullFile || form.Sorted() != sorted) state.SkipWithError("rows lost");
    if (form.SelectedCount() != static_cast<int>(keys.size())) state.SkipWithError("selection lost");
}
BENCHMARK(Sort)
    ->Args({1, 0})
    ->Args({0, 0})
    ->Args({1, 2})
    ->Args({0, 2})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void IdleUpdate(benchmark::State& state)
{
    TDBForm form;
    form.show();
    form.OpenFile(World().Full + ".DAT");
    form.SelectAll();
    // No Iterations is set, so the library chooses how many idle calls to time.
    for (auto _ : state) form.IdleUpdate();
}
BENCHMARK(IdleUpdate)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void ExportAll(benchmark::State& state)
{
    TBenchWorld& w = World();
    TDBForm form;
    form.show();
    form.OpenFile(w.Full + ".DAT");
    form.SelectAll();
    for (auto _ : state) form.ExportSelected(w.Folder + "OUT.CSV", true);
    if (!fs::exists(w.Folder + "OUT.CSV")) state.SkipWithError("nothing exported");
}
BENCHMARK(ExportAll)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

void Import(benchmark::State& state)
{
    TBenchWorld& w = World();
    TDBForm form;
    form.show();
    for (auto _ : state) {
        state.PauseTiming();
        // A fresh empty NEW.DAT is created before each import, untimed, so every pass imports into
        // an empty file and ends with Batch rows.
        TZIAStore().CreateFile(w.Folder + "NEW.DAT", TZIAStore::RecordLength);
        form.OpenFile(w.Folder + "NEW.DAT");
        state.ResumeTiming();
        form.ImportFile(w.Csv, true);
    }
    if (form.RowCount() != Batch) state.SkipWithError("not every record imported");
}
BENCHMARK(Import)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->ReportAggregatesOnly(true);

void DeleteAll(benchmark::State& state)
{
    TBenchWorld& w = World();
    TDBForm form;
    form.show();
    for (auto _ : state) {
        state.PauseTiming();
        // Deletion empties WORK, so it is restored from SMALL before each pass, outside the timed
        // part.
        CopyPair(w.Small, w.Folder + "WORK");
        form.OpenFile(w.Folder + "WORK.DAT");
        form.SelectAll();
        state.ResumeTiming();
        form.DeleteSelected();
    }
    if (form.RowCount() != 0) state.SkipWithError("not every respondent deleted");
}
BENCHMARK(DeleteAll)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

// Unlock, reopen, find, lock, read and the question, and the answers
// written, per respondent; the test itself is left out.
void Administer(benchmark::State& state)
{
    // Taking every 200th row of the 99,999 gives rows 0 to 99,800, which is 500 respondents.
    constexpr int Spread = 200;
    TBenchWorld& w = World();
    // The work happens on a copy, so the ages written below never reach FULL, which the other
    // benchmarks read.
    CopyPair(w.Full, w.Folder + "ADMIN");
    TDBForm form;
    form.show();
    form.OpenFile(w.Folder + "ADMIN.DAT");
    std::vector<std::string> keys;
    for (int row = 0; row < form.RowCount(); row += Spread) keys.push_back(form.RowKey(row));
    form.SelectKeys(keys);
    // Yes is chosen wherever the box offers it, and Ok otherwise. SetMessageScript hands back the
    // script in force so that it can be restored after the loop.
    TMessageScript previous = SetMessageScript([](const TShownMessage& m) {
        return m.Buttons.testFlag(QMessageBox::Yes) ? QMessageBox::Yes : QMessageBox::Ok;
    });
    int tested = 0;
    // Each call writes an age cycling from 20 to 59 into the record, reports success, and counts
    // itself in tested.
    form.Commands().AdministerHandler = [&tested](TRespData& record, QWidget*) {
        record.Age = static_cast<std::int16_t>(20 + tested++ % 40);
        return true;
    };
    for (auto _ : state)
        if (!form.Administer()) state.SkipWithError("nobody administered");
    SetMessageScript(std::move(previous));
    // tested must equal the respondents times the iterations: 500 × 1 per repetition here.
    if (tested != static_cast<int>(keys.size() * state.iterations()))
        state.SkipWithError("not every respondent administered");
    // kIsIterationInvariantRate multiplies 500 by the iteration count and divides by the elapsed
    // time; kInvert then turns that rate into seconds per respondent.
    state.counters["respondent"] =
        benchmark::Counter(static_cast<double>(keys.size()),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
// Wall-clock time is reported instead of CPU time, so time spent waiting on the files counts.
BENCHMARK(Administer)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv)
{
    // Must be set before QApplication is constructed, because Qt picks its platform at
    // construction.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    World();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
