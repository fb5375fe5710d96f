// Random records scored here and by the second, plainly written scorer
// (reference_scorer.py) must agree result by result, to the last bit.
#include <gtest/gtest.h>

#include <random>

#include "support/ReferenceScorer.h"
#include "support/ToolCheck.h"
#include "scoring/ZIAScoreResp.h"

namespace {

// Records of every kind: mostly answered, sparsely answered, blank, lower
// case and invalid marks, scale scores alone or beside responses, and a few
// stored scale scores outside 0..24.
std::vector<TRespData> RandomRecords(int count, unsigned seed)
{
    std::mt19937 rng(seed);
    const char* genders[] = {"M", "F", "", "f", "m", "X"};
    const std::string marks = "AB *ab?1\xE9";
    std::vector<TRespData> records;
    for (int k = 0; k < count; ++k) {
        TRespData r;
        r.SetGender(genders[rng() % 6]);
        const int kind = static_cast<int>(rng() % 10);
        // How often an item is left unanswered or marked invalidly.
        const double failRate = kind < 5 ? 0.02 : kind < 8 ? 0.3 : 1.0;
        // A leaning towards "A" or "B" makes uneven profiles.
        const double leanA = std::uniform_real_distribution<double>(0.1, 0.9)(rng);
        std::uniform_real_distribution<double> u(0, 1);
        for (char& ch : r.Responses) {
            if (u(rng) < failRate) ch = marks[2 + rng() % (marks.size() - 2)];
            else ch = u(rng) < leanA ? 'A' : 'B';
        }
        if (kind >= 7) {
            for (auto& v : r.ScaleScores) v = static_cast<std::int32_t>(rng() % 25);
            if (rng() % 8 == 0) r.ScaleScores[rng() % 12] = static_cast<std::int32_t>(rng() % 61) - 20;
            if (rng() % 4 == 0) r.ScaleScores.fill(static_cast<std::int32_t>(rng() % 3));  // flat
        }
        records.push_back(r);
    }
    return records;
}

TEST(ReferenceScorer, RandomRecordsAgreeResultByResult)
{
    const auto records = RandomRecords(600, 4711);
    std::vector<std::string> requests;
    for (const auto& r : records) requests.push_back(ScoreRequest(r));
    auto answers = RunReference(requests);
    if (!answers) ZIA_MISSING_TOOL("python3 not found");
    ASSERT_EQ(answers->size(), records.size());

    TZIAScoreResp scorer;
    int bySource[3] = {};
    for (std::size_t k = 0; k < records.size(); ++k) {
        SCOPED_TRACE("record " + std::to_string(k) + ": " + requests[k]);
        TRespData record = records[k];
        scorer.SetRespData(&record);
        scorer.Score();

        const auto f = SplitFields((*answers)[k]);
        ASSERT_EQ(f.size(), 1u + 2 + 12 * 6 + 3);
        std::size_t i = 1;
        auto next = [&] { return std::stoi(f[i++]); };
        EXPECT_EQ(record.ScoreSource, TScoreSource(next()));
        EXPECT_EQ(scorer.NormGroup(), next());
        for (int s = 0; s < 12; ++s) EXPECT_EQ(scorer.RawScores()[s], next()) << "raw " << s + 1;
        for (int s = 0; s < 12; ++s) EXPECT_EQ(scorer.MalePercent()[s], next()) << "MPC " << s + 1;
        for (int s = 0; s < 12; ++s) EXPECT_EQ(scorer.FemalePercent()[s], next()) << "FPC " << s + 1;
        for (int s = 0; s < 12; ++s) EXPECT_EQ(scorer.CombinedPercent()[s], next()) << "CPC " << s + 1;
        for (int g = 0; g < 12; ++g) {
            EXPECT_EQ(scorer.Similarity()[g], HexToDouble(f[i])) << "similarity " << g + 1 << " " << f[i];
            ++i;
        }
        for (int g = 0; g < 12; ++g) EXPECT_EQ(scorer.OccupationOrder()[g], next()) << "rank " << g + 1;
        EXPECT_EQ(scorer.NOF(), next());
        EXPECT_EQ(scorer.POF(), next());
        EXPECT_EQ(scorer.RCI(), HexToDouble(f[i])) << "RCI " << f[i];
        ++bySource[static_cast<std::size_t>(record.ScoreSource)];
    }
    // The sample must reach every score source.
    for (int n : bySource) EXPECT_GT(n, 10);
}

}  // namespace
