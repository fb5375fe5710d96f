// The report run on Qt's offscreen platform, over a file of 1,000 selected
// respondents, Basic reports to numbered PDF files as /RB /F runs them:
//   RunReportsToPDF   the database window's run with "Generating report"
//   PlainRunToPDF     the same reports without the dialog: what the dialog adds
//                     is the difference per respondent (files: the PDFs written)
//   AbortDuringRun    Abort pressed mid-run: the time until the run has
//                     ended (abort_ms), the PDF files written after the press
//                     less the one in hand when it came (after_abort: -1 when
//                     that one was given up and no one else was processed),
//                     and the longest time the event queue went unserved
//                     while reports were written (max_gap_ms)
#include <benchmark/benchmark.h>

#include "BenchSupport.h"
#include "app/Program.h"
#include "app/Defaults.h"
#include "database/DBForm.h"
#include "output/DirectOutput.h"
#include "platform/qt/Idle.h"
#include "platform/qt/MessageBox.h"
#include "report_run/window/ReportForm.h"
#include "report_run/ReportRun.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTimer>
#include <filesystem>
#include <memory>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr int Respondents = 1000;

// Builds respondent i: the number in the last name keeps every record distinct, gender is F for
// even i and M for odd i, and age cycles through 16 to 65 (i = 73 gives 16 + 23 = 39).
TRespData Sample(int i)
{
    TRespData r;
    r.SetLastName("Tremblay" + std::to_string(i));
    r.SetFirstName("Ann");
    r.SetGender(i % 2 ? "M" : "F");
    r.Age = static_cast<std::int16_t>(16 + i % 50);
    std::string responses;
    // Item k is 'B' when k*7+i is a multiple of 3 and 'A' otherwise, so i = 0 gives B, A, A
    // repeating and each later i rotates the pattern.
    for (int k = 0; k < ZIA_ITEMS; ++k) responses += (k * 7 + i) % 3 ? 'A' : 'B';
    r.SetResponsesText(responses);
    return r;
}

// The fixture shared by every benchmark. Program().Settings keeps the address of Settings, so the
// fixture must outlive every run, which the static in Bench() ensures.
struct TBench {
    std::string Folder;
    TDefaults Settings;
    TBench()
    {
        // The process id in the folder name keeps two runs at once from writing into the same
        // folder.
        Folder = fs::temp_directory_path() / ("zia-bench-report-" + std::to_string(::getpid()));
        fs::create_directories(Folder + "/output");
        Settings.OutputDirectory = Folder + "/output";
        Settings.SetMaxMissingItems(7);
        Settings.LeftMargin = Settings.RightMargin = 0.75f;
        Settings.TopMargin = Settings.BottomMargin = 0.5f;
        Settings.DataFiles = {};
        Program().Settings = &Settings;
        MakeBenchFile(Folder + "/group.DAT", Respondents, Sample);
        // Every message the program shows is answered with Ok, so no modal box stops a timed run.
        SetMessageScript([](const TShownMessage&) { return QMessageBox::Ok; });
    }
    ~TBench()
    {
        // The error_code overloads keep a failed removal from throwing during exit.
        std::error_code ec;
        fs::remove_all(Folder, ec);
    }
    // Emptying the output folder before each run means the file count at the end covers only the
    // last run.
    void ClearOutput()
    {
        std::error_code ec;
        fs::remove_all(Folder + "/output", ec);
        fs::create_directories(Folder + "/output");
    }
};

// Built on the first benchmark call, which comes after main has created the QApplication.
TBench& Bench()
{
    static TBench bench;
    return bench;
}

void RunReportsToPDF(benchmark::State& state)
{
    TBench& b = Bench();
    TDirectOutput direct(b.Settings);
    TDirectReportOutput output(direct, nullptr);
    TDBForm form;
    MakeDatabaseCommands(form, {.ReportOutput = &output});
    form.OpenFile(b.Folder + "/group.DAT");
    for (auto _ : state) {
        // Clearing the output and selecting every row are kept out of the measured time, so only
        // RunReports is timed.
        state.PauseTiming();
        b.ClearOutput();
        form.SelectAll();
        state.ResumeTiming();
        form.RunReports(ReportTypeBasic, true, TDestination::PDF, b.Folder + "/output/GROUP.PDF");
    }
    // Counts the regular files left in the output folder after the last iteration.
    int files = 0;
    for (const auto& e : fs::directory_iterator(b.Folder + "/output")) files += e.is_regular_file();
    state.counters["files"] = files;
    // kIsRate divides the value by the elapsed time and kInvert turns that over, so the counter
    // reports elapsed time divided by 1,000 × iterations.
    state.counters["ms_per_respondent"] = benchmark::Counter(
        double(Respondents) * state.iterations(), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Lists every key in the store and marks every row selected, so the plain run covers the same
// respondents as SelectAll in the form.
class TAllRows : public TBatchRows {
public:
    explicit TAllRows(TZIAStore& store)
    {
        std::int32_t ref = 0;
        // The walk stops at the first failed step or empty key, so an empty store gives zero rows.
        for (std::string key = store.FirstKey(ref); store.LastOK() && !key.empty(); key = store.NextKey(ref))
            Keys.push_back(key);
    }
    int RowCount() const override { return int(Keys.size()); }
    bool Selected(int) const override { return true; }
    std::string RowKey(int row) const override { return Keys[std::size_t(row)]; }
    void ShowError(const std::string&) override {}
    std::vector<std::string> Keys;
};

void PlainRunToPDF(benchmark::State& state)
{
    TBench& b = Bench();
    TDirectOutput direct(b.Settings);
    TDirectReportOutput output(direct, nullptr);
    TZIAStore store;
    store.Open(b.Folder + "/group.DAT");
    TAllRows rows(store);
    for (auto _ : state) {
        state.PauseTiming();
        b.ClearOutput();
        state.ResumeTiming();
        // A new TReportRun is made for each iteration inside the timed part, so building it counts
        // toward the time.
        TReportRun run(ReportTypeBasic, b.Settings, output);
        run.PDFFileName = b.Folder + "/output/GROUP.PDF";
        TDestination destination = TDestination::PDF;
        // For every row, the callback runs Begin, RunDirectJob and End on the run and answers Yes.
        RunReportRows(store, rows, run, destination, [](TReportRun& r, const TRespData&, TDestination& d) {
            r.Begin(d);
            r.RunDirectJob();
            r.End();
            return TReportAnswer::Yes;
        });
    }
    store.Close();
    state.counters["ms_per_respondent"] = benchmark::Counter(
        double(Respondents) * state.iterations(), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void AbortDuringRun(benchmark::State& state)
{
    TBench& b = Bench();
    TDirectOutput direct(b.Settings);
    TDirectReportOutput output(direct, nullptr);
    TDBForm form;
    MakeDatabaseCommands(form, {.ReportOutput = &output});
    form.OpenFile(b.Folder + "/group.DAT");
    // maxGap is never reset, so it keeps the largest gap seen over all iterations, while abortMs
    // and after keep only the last iteration's values.
    double abortMs = 0, maxGap = 0, after = 0;
    for (auto _ : state) {
        state.PauseTiming();
        b.ClearOutput();
        form.SelectAll();
        QElapsedTimer clock;
        // A value of -1 means no press happened. If no visible TReportForm is found at 300 ms,
        // pressedAt stays -1 and abort_ms becomes -1.
        qint64 pressedAt = -1, last = -1;
        int atPress = 0;
        QTimer tick;
        // The timer fires only while RunReports lets the event loop run, so the time between two
        // ticks measures how long events waited.
        tick.setInterval(1);
        QObject::connect(&tick, &QTimer::timeout, [&] {
            const qint64 now = clock.elapsed();
            if (last >= 0) maxGap = std::max(maxGap, double(now - last));
            last = now;
        });
        // Fires 300 ms after it is scheduled and clicks Abort on the visible report dialog, as a
        // user would.
        QTimer::singleShot(300, [&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* dialog = qobject_cast<TReportForm*>(w); dialog && dialog->isVisible()) {
                    // The dialog's count is read before the click, so reports finished after the
                    // press can be told apart.
                    atPress = dialog->ReportCount();
                    pressedAt = clock.elapsed();
                    dialog->findChild<QPushButton*>(QStringLiteral("AbortButton"))->click();
                }
        });
        state.ResumeTiming();
        clock.start();
        tick.start();
        form.RunReports(ReportTypeBasic, true, TDestination::PDF, b.Folder + "/output/GROUP.PDF");
        tick.stop();
        // The time from the press until RunReports returns.
        abortMs = pressedAt >= 0 ? double(clock.elapsed() - pressedAt) : -1;
        int files = 0;
        for (const auto& e : fs::directory_iterator(b.Folder + "/output")) files += e.is_regular_file();
        // For example, 42 files at the press and 41 files at the end give -1.
        after = files - atPress;
    }
    state.counters["abort_ms"] = abortMs;
    state.counters["after_abort"] = after;
    state.counters["max_gap_ms"] = maxGap;
}

}  // namespace

// Each measured loop runs once, and the whole function runs three times, each time opening the
// file again in a new form.
BENCHMARK(RunReportsToPDF)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
BENCHMARK(PlainRunToPDF)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
BENCHMARK(AbortDuringRun)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

int main(int argc, char** argv)
{
    // The platform must be set before QApplication is built, so the runs need no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    InstallIdleDispatch();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
