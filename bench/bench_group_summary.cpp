// The group summary of a whole class, without windows, as /RG /F runs it:
// every respondent found, locked, read and scored from a real respondent
// file, then one report written into one PDF file.
//   GroupSummaryToPDF/1000, /10000   the whole run (store reads included)
// Counters: peak_growth_kb, how far the process's peak resident memory rose
// above where it stood before the run (the rows kept for the tables and the
// writing), and bytes_per_respondent, that growth shared over the group;
// pdf_kb, the size of the PDF file.
#include <benchmark/benchmark.h>

#include "app/Defaults.h"
#include "data/ZIAStore.h"
#include "output/DirectOutput.h"
#include "report_run/GroupSummaryRun.h"
#include "report_run/ReportRun.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

TRespData Sample(int i)
{
    TRespData r;
    r.SetLastName("Tremblay" + std::to_string(i));
    r.SetFirstName("Ann");
    r.SetIDNumber(std::to_string(100000 + i));
    r.SetGender(i % 3 == 0 ? "M" : i % 3 == 1 ? "F" : "");
    r.Age = static_cast<std::int16_t>(14 + i % 40);
    std::string responses;
    for (int k = 0; k < ZIA_ITEMS; ++k) responses += ((k * 7 + i * 13 + k * i) % 5) < 3 ? 'A' : 'B';
    // Every 25th leaves many answers out, so the flags and the left-out rows are written too.
    if (i % 25 == 0)
        for (int k = 0; k < 20; ++k) responses[std::size_t(k)] = ' ';
    r.SetResponsesText(responses);
    return r;
}

class TAllRows : public TBatchRows {
public:
    explicit TAllRows(int count)
    {
        for (int i = 1; i <= count; ++i) Keys.push_back(TWinStore::FormatKey(i));
    }
    int RowCount() const override { return static_cast<int>(Keys.size()); }
    bool Selected(int) const override { return true; }
    std::string RowKey(int row) const override { return Keys[std::size_t(row)]; }
    void ShowError(const std::string& text) override { throw std::runtime_error(text); }
    std::vector<std::string> Keys;
};

// A kilobyte figure of /proc/self/status ("VmRSS", "VmHWM").
long StatusKB(const std::string& field)
{
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(field + ":", 0) == 0) return std::stol(line.substr(field.size() + 1));
    return 0;
}

// Starts the peak resident memory again from the memory in use now.
void ResetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

struct TBench {
    std::string Folder;
    TDefaults Settings;
    TBench()
    {
        Folder = fs::temp_directory_path() / ("zia-bench-group-" + std::to_string(::getpid()));
        fs::create_directories(Folder + "/output");
        Settings.OutputDirectory = Folder + "/output";
        Settings.SetMaxMissingItems(7);
        Settings.LeftMargin = Settings.RightMargin = 0.75f;
        Settings.TopMargin = Settings.BottomMargin = 0.5f;
    }
    ~TBench()
    {
        std::error_code ec;
        fs::remove_all(Folder, ec);
    }
    // The respondent file of count respondents, made once.
    std::string File(int count)
    {
        const std::string name = Folder + "/group" + std::to_string(count) + ".DAT";
        if (!fs::exists(name)) {
            TZIAStore store;
            store.CreateFile(name, TZIAStore::RecordLength);
            store.Open(name);
            for (int i = 0; i < count; ++i) store.Add(Sample(i));
            store.Close();
        }
        return name;
    }
};

TBench& Bench()
{
    static TBench bench;
    return bench;
}

void GroupSummaryToPDF(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    TBench& b = Bench();
    const std::string file = b.File(count);
    const std::string pdf = b.Folder + "/output/summary.pdf";
    long growth = 0;
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove(pdf);
        TAllRows rows(count);
        ResetPeak();
        const long before = StatusKB("VmRSS");
        state.ResumeTiming();
        {
            TZIAStore store;
            store.Open(file);
            TDirectOutput direct(b.Settings);
            TDirectReportOutput output(direct, nullptr);
            TGroupSummaryRun run(b.Settings, &output);
            run.PDFFileName = pdf;
            if (!run.Gather(store, rows)) state.SkipWithError("the walk stopped");
            store.Close();
            if (!run.Write(TDestination::PDF)) state.SkipWithError("the writing stopped");
        }
        state.PauseTiming();
        growth = std::max(growth, StatusKB("VmHWM") - before);
        state.ResumeTiming();
    }
    state.counters["peak_growth_kb"] = static_cast<double>(growth);
    state.counters["bytes_per_respondent"] = static_cast<double>(growth) * 1024.0 / count;
    state.counters["pdf_kb"] = static_cast<double>(fs::file_size(pdf)) / 1024.0;
}
BENCHMARK(GroupSummaryToPDF)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
