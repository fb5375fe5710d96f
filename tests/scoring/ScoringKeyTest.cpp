// The constant tables: the scoring key against its regular pattern, the norm
// and profile tables against their shape and against the second scorer's copy.
#include <gtest/gtest.h>

#include <set>

#include "support/ReferenceScorer.h"
#include "support/ToolCheck.h"
#include "scoring/ZIAScoreKey.h"

namespace {

// The scale an item's "A" counts towards goes by the item number mod 6.
int ScaleOfA(int item)
{
    static const int byRemainder[6] = {12, 3, 6, 4, 7, 8};
    return byRemainder[item % 6];
}

// The scale of "B" goes by blocks of six items, in a cycle of 48 per half.
int ScaleOfB(int item)
{
    const int block = (item - 1) / 6;    // 0..23
    const bool second = block % 2 == 1;  // 7-12, 19-24, ... are the second of a pair
    if (item <= 48) return second ? 2 : 11;
    if (item <= 96) return second ? 5 : 10;
    return second ? 9 : 1;
}

TEST(ScoringKey, EveryCodeOnceEachScaleByThePattern)
{
    const TZIAScoreKey key;
    std::set<int> seen;
    for (int s = 0; s < ZIA_SCALES; ++s) {
        int previous = 0;
        for (int p = 0; p < ZIA_KEY_ITEMS; ++p) {
            const int code = key.ScoringKey[s][p];
            const int item = code / 10, option = code % 10;
            SCOPED_TRACE("scale " + std::to_string(s + 1) + " position " + std::to_string(p + 1));
            ASSERT_GE(item, 1);
            ASSERT_LE(item, ZIA_ITEMS);
            ASSERT_TRUE(option == 1 || option == 2);
            EXPECT_TRUE(seen.insert(code).second) << "code " << code << " twice";
            EXPECT_GT(code, previous) << "row does not ascend";
            previous = code;
            EXPECT_EQ(s + 1, option == 1 ? ScaleOfA(item) : ScaleOfB(item)) << "code " << code;
        }
    }
    EXPECT_EQ(seen.size(), 288u);
}

TEST(ScoringKey, NormsRisePercentsStayInRange)
{
    const TZIAScoreKey key;
    for (const TNormTable* table : {&key.MaleNorms, &key.FemaleNorms, &key.CombinedNorms})
        for (int s = 0; s < ZIA_SCALES; ++s)
            for (int r = 0; r <= ZIA_MAX_RAW; ++r) {
                const int v = (*table)[s][r];
                EXPECT_GE(v, 0);
                EXPECT_LE(v, 100);
                if (r > 0) {
                    EXPECT_GE(v, (*table)[s][r - 1]) << "scale " << s + 1 << " raw " << r;
                }
            }
    for (const auto& row : key.OccupationalProfiles)
        for (int v : row) {
            EXPECT_GE(v, 0);
            EXPECT_LE(v, 100);
        }
    // Corners that catch a row or column typed in the wrong place.
    EXPECT_EQ(key.MaleNorms[3][0], 0);
    EXPECT_EQ(key.FemaleNorms[0][24], 99);
    EXPECT_EQ(key.CombinedNorms[11][23], 100);
    EXPECT_EQ(key.OccupationalProfiles[11][0], 31);
    EXPECT_EQ(key.OccupationalProfiles[0][11], 14);
}

TEST(ScoringKey, TablesAgreeWithTheSecondScorersCopy)
{
    auto answer = RunReference({"K"});
    if (!answer) ZIA_MISSING_TOOL("python3 not found");
    ASSERT_EQ(answer->size(), 1u);
    auto f = SplitFields(answer->front());
    const TZIAScoreKey key;
    std::vector<std::string> mine{"K"};
    for (const auto& row : key.ScoringKey)
        for (int v : row) mine.push_back(std::to_string(v));
    for (const TNormTable* t : {&key.MaleNorms, &key.FemaleNorms, &key.CombinedNorms})
        for (const auto& row : *t)
            for (int v : row) mine.push_back(std::to_string(v));
    for (const auto& row : key.OccupationalProfiles)
        for (int v : row) mine.push_back(std::to_string(v));
    ASSERT_EQ(f.size(), mine.size());
    for (std::size_t i = 0; i < f.size(); ++i) EXPECT_EQ(f[i], mine[i]) << "entry " << i;
}

}  // namespace
