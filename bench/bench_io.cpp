// Export of 100,000 records to each of the three formats, scoring each one,
// and import of 100,000 comma-delimited records.  One iteration is one whole
// file; the copy of the records an export works on (it sets each record's
// score source) is made outside the timed part.  The files live in a scratch
// folder under $TMPDIR (else /tmp).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

#include "io/Export.h"
#include "io/Import.h"

namespace {

// Every benchmark here reports this many items per iteration, and the import checks that it read
// back exactly this many.
constexpr int RecordCount = 100000;

std::vector<TRespData> SampleRecords()
{
    // A fixed seed gives the same 100,000 records on every run, so results can be compared between
    // runs.
    std::mt19937 rng(20261212);
    const char* genders[] = {"M", "F", ""};
    const char* lastNames[] = {"Lindqvist", "Okafor", "Tremblay", "Hélène", "Nakamura", "O'Neil"};
    std::uniform_real_distribution<double> u(0, 1);
    std::vector<TRespData> records(RecordCount);
    int n = 0;
    for (TRespData& r : records) {
        r.SetLastName(lastNames[rng() % 6]);
        r.SetFirstName("Sam");
        r.SetMiddleName("Q");
        r.SetIDNumber(std::to_string(100000 + n++));
        r.SetGender(genders[rng() % 3]);
        r.Age = static_cast<std::int16_t>(14 + rng() % 50);
        // About one record in ten gets only random scale scores from 0 to 24 and keeps its default
        // responses. The rest get responses drawn with a per-record lean toward 'A'.
        if (rng() % 10 == 0) {
            for (auto& v : r.ScaleScores) v = static_cast<std::int32_t>(rng() % 25);
        } else {
            const double lean = u(rng);
            // About 2% of items become '*'. For the others, a second draw below lean gives 'A',
            // else 'B'. A lean of 0.8, for example, makes about 80% of the answered items 'A'.
            for (char& ch : r.Responses) ch = u(rng) < 0.02 ? '*' : u(rng) < lean ? 'A' : 'B';
        }
    }
    return records;
}

// Built once on the first call. BM_Export makes that call inside its paused section, and
// BM_ImportComma makes it before its loop, so generation is never timed.
const std::vector<TRespData>& Records()
{
    static const std::vector<TRespData> records = SampleRecords();
    return records;
}

std::string& Folder()
{
    static std::string folder;
    return folder;
}

std::string ScratchFile(const char* name)
{
    // The scratch folder is made on the first call only. The rmdir registered with atexit removes
    // it only if it is empty by then.
    if (Folder().empty()) {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/zia-bench-io-XXXXXX";
        if (!::mkdtemp(pattern.data())) std::abort();
        Folder() = pattern;
        std::atexit([] { ::rmdir(Folder().c_str()); });  // the benchmarks remove their files
    }
    return Folder() + "/" + name;
}

template <class TExporter>
void ExportAll(const std::string& name, std::vector<TRespData>& records)
{
    TExporter exporter('.');
    exporter.Open(name);
    for (TRespData& record : records) exporter.WriteRecord(record);
    exporter.Close();
}

template <class TExporter>
void BM_Export(benchmark::State& state, const char* fileName)
{
    const std::string name = ScratchFile(fileName);
    for (auto _ : state) {
        state.PauseTiming();
        // Each export gets a fresh copy, so none of them sees records an earlier export changed.
        std::vector<TRespData> records = Records();  // export sets each record's score source
        state.ResumeTiming();
        ExportAll<TExporter>(name, records);
    }
    // This makes the library report a record rate alongside the time.
    state.SetItemsProcessed(state.iterations() * RecordCount);
    std::remove(name.c_str());
}
void BM_ExportFixed(benchmark::State& state) { BM_Export<TExportFixedAscii>(state, "export.txt"); }
void BM_ExportComma(benchmark::State& state) { BM_Export<TExportCommaDelim>(state, "export.csv"); }
void BM_ExportTab(benchmark::State& state) { BM_Export<TExportTabDelim>(state, "export.tab"); }
BENCHMARK(BM_ExportFixed)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportComma)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportTab)->Unit(benchmark::kMillisecond);

void BM_ImportComma(benchmark::State& state)
{
    const std::string name = ScratchFile("import.csv");
    std::vector<TRespData> records = Records();
    // The input is written once, untimed, by the comma exporter itself, so the import reads
    // exactly the file that exporter produces. records is a copy because ExportAll takes a
    // non-const reference.
    ExportAll<TExportCommaDelim>(name, records);
    for (auto _ : state) {
        TImportCommaDelim import;
        import.Open(name);
        TRespData record;
        int count = 0;
        while (import.ReadRecord(record)) ++count;
        import.Close();
        // Each pass must read all 100,000 records back, or the run is marked as an error.
        if (count != RecordCount) state.SkipWithError("wrong record count");
    }
    state.SetItemsProcessed(state.iterations() * RecordCount);
    std::remove(name.c_str());
}
BENCHMARK(BM_ImportComma)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
