// Full scorings per second: Score() on a pool of varied records (answered,
// sparse, scale scores only, both genders and none), one scorer reused.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "scoring/ZIAScoreResp.h"

namespace {

// The fixed seed gives the same pool on every run. Kinds 0–5 leave 1% of items blank, kinds 6–8
// leave 25% blank, and kind 9 sets only scale scores from 0 to 24. lean is the record's chance of
// 'A'.
std::vector<TRespData> VariedRecords(int count)
{
    std::mt19937 rng(12345);
    const char* genders[] = {"M", "F", ""};
    std::vector<TRespData> records(static_cast<std::size_t>(count));
    for (auto& r : records) {
        r.SetGender(genders[rng() % 3]);
        const int kind = static_cast<int>(rng() % 10);
        std::uniform_real_distribution<double> u(0, 1);
        const double lean = u(rng);
        const double failRate = kind < 6 ? 0.01 : 0.25;
        if (kind < 9) {
            // The second draw happens only when the item is not left blank.
            for (char& ch : r.Responses) ch = u(rng) < failRate ? ' ' : u(rng) < lean ? 'A' : 'B';
        } else {
            for (auto& v : r.ScaleScores) v = static_cast<std::int32_t>(rng() % 25);
        }
    }
    return records;
}

void BM_Score(benchmark::State& state)
{
    std::vector<TRespData> records = VariedRecords(1024);
    TZIAScoreResp scorer;
    std::size_t i = 0;
    for (auto _ : state) {
        // i++ & 1023 cycles through the 1,024 records without a modulo, which works only while the
        // pool size is a power of two.
        scorer.SetRespData(&records[i++ & 1023]);
        scorer.Score();
        // These calls keep the compiler from dropping the scoring as unused work.
        benchmark::DoNotOptimize(scorer.OccupationOrder().data());
        benchmark::ClobberMemory();
    }
    // One item for each iteration makes the reported rate equal to scorings per second.
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Score);

void BM_ScoreResponses(benchmark::State& state)
{
    std::vector<TRespData> records = VariedRecords(1024);
    TZIAScoreResp scorer;
    TScaleScores raw{};
    std::size_t i = 0;
    for (auto _ : state) {
        // Only the responses are scored here, and raw is reused on every call.
        scorer.ScoreResponses(records[i++ & 1023].Responses, raw);
        benchmark::DoNotOptimize(raw.data());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ScoreResponses);

}  // namespace

BENCHMARK_MAIN();
