// The scorer on the worked examples: score source, raw scores, validity
// indices, percent lookup, occupational similarity and ranking, and the bands.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "scoring/ZIAScoreResp.h"

namespace {

using Scores = std::array<std::int32_t, 12>;

// An empty responses string leaves the record's own default responses in place.
TRespData MakeRecord(const std::string& gender, const std::string& responses, const Scores& scales = {})
{
    TRespData r;
    r.SetGender(gender);
    if (!responses.empty()) r.SetResponsesText(responses);
    r.ScaleScores = scales;
    return r;
}

std::string Repeat(const std::string& unit, int times)
{
    std::string s;
    for (int i = 0; i < times; ++i) s += unit;
    return s;
}

// All "A" with the first `failed` items replaced by `mark`.
std::string AllAWithFailed(int failed, char mark)
{
    // A string of 144 'A's, with the first failed entries replaced by mark. For example, (7, ' ')
    // gives seven blanks and 137 'A's.
    std::string s(144, 'A');
    for (int i = 0; i < failed; ++i) s[i] = mark;
    return s;
}

// Compares every result the scorer exposes, so a reused scorer can be checked against a fresh one.
void ExpectSameResults(const TZIAScoreResp& a, const TZIAScoreResp& b)
{
    EXPECT_EQ(a.NormGroup(), b.NormGroup());
    EXPECT_EQ(a.RawScores(), b.RawScores());
    EXPECT_EQ(a.MalePercent(), b.MalePercent());
    EXPECT_EQ(a.FemalePercent(), b.FemalePercent());
    EXPECT_EQ(a.CombinedPercent(), b.CombinedPercent());
    EXPECT_EQ(a.Similarity(), b.Similarity());
    EXPECT_EQ(a.OccupationOrder(), b.OccupationOrder());
    EXPECT_EQ(a.NOF(), b.NOF());
    EXPECT_EQ(a.POF(), b.POF());
    EXPECT_EQ(a.RCI(), b.RCI());
}

// A case whose raw or rci is nullopt skips that check.
struct ScaleCase {
    const char* name;
    std::string gender;
    std::string responses;
    Scores scales;
    // Compared with record.ScoreSource through TScoreSource(source).
    int source;  // 0 none, 1 responses, 2 scale scores
    std::optional<Scores> raw;
    int nof;
    int pof;
    std::optional<double> rci;
    int normGroup;
};

TEST(ZIAScoreResp, WorkedExamples)
{
    const Scores none{};
    // All "A" fills six scales, 3, 4, 6, 7, 8 and 12, with 24 each (6 × 24 = 144). All "B" fills
    // the other six.
    const Scores allA{0, 0, 24, 24, 0, 24, 24, 24, 0, 0, 0, 24};
    const Scores allB{24, 24, 0, 0, 24, 0, 0, 0, 24, 24, 24, 0};
    const Scores stored{5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    const ScaleCase cases[] = {
        {"all A", "M", std::string(144, 'A'), none, 1, allA, 0, 0, 1.0, 1},
        {"all B", "F", std::string(144, 'B'), none, 1, allB, 0, 0, 1.0, 2},
        {"alternating", "M", Repeat("AB", 72), none, 1, Scores{12, 12, 24, 24, 12, 0, 0, 24, 12, 12, 12, 0},
         0, 0, 0.5, 1},
        {"never entered", "", "", none, 0, none, 144, 100, 1.0, 0},
        {"blanks", "M", std::string(144, ' '), none, 0, none, 144, 100, 1.0, 1},
        {"scale scores only", "F", "", stored, 2, stored, 0, 0, 0.0, 2},
        {"blanks and scale scores", "F", std::string(144, ' '), stored, 2, stored, 0, 0, 0.0, 2},
        {"responses win", "M", std::string(144, 'A'), stored, 1, allA, 0, 0, 1.0, 1},
        {"lower case fails", "M", std::string(144, 'a'), none, 0, none, 144, 100, 1.0, 1},
        {"lower case fails, scale scores used", "M", Repeat("ab", 72), stored, 2, stored, 0, 0, 0.0, 1},
        {"7 failed", "M", AllAWithFailed(7, ' '), none, 1, std::nullopt, 7, 5, std::nullopt, 1},
        {"8 failed, lower case", "M", AllAWithFailed(8, 'b'), none, 1, std::nullopt, 8, 6, std::nullopt, 1},
        {"18 failed, invalid marks", "M", AllAWithFailed(18, '?'), none, 1, std::nullopt, 18, 13,
         std::nullopt, 1},
        {"143 failed", "M", AllAWithFailed(143, '*'), none, 1, std::nullopt, 143, 99, std::nullopt, 1},
        {"gender f lower case", "f", std::string(144, 'A'), none, 1, allA, 0, 0, 1.0, 0},
        {"gender X", "X", std::string(144, 'A'), none, 1, allA, 0, 0, 1.0, 0},
    };
    // Reusing one scorer across the cases also checks that nothing carries over from one Score to
    // the next.
    TZIAScoreResp scorer;  // one scorer for every case: each Score starts afresh
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TRespData record = MakeRecord(c.gender, c.responses, c.scales);
        scorer.SetRespData(&record);
        scorer.Score();
        EXPECT_EQ(record.ScoreSource, TScoreSource(c.source));
        EXPECT_EQ(scorer.NormGroup(), c.normGroup);
        if (c.raw) {
            EXPECT_EQ(scorer.RawScores(), *c.raw);
        }
        EXPECT_EQ(scorer.NOF(), c.nof);
        // The expected POF values fit 100 × NOF / 144 rounded to nearest. For example, 7 → 4.86 →
        // 5, 18 → 12.5 → 13, and 143 → 99.3 → 99.
        EXPECT_EQ(scorer.POF(), c.pof);
        if (c.rci) {
            EXPECT_EQ(scorer.RCI(), *c.rci);
        }
        // When responses or nothing are scored, each usable answer adds one to exactly one scale.
        // So the raw scores sum to 144 - NOF: with 7 failed, 137. Stored scale scores follow no
        // such rule.
        int total = 0;
        for (int v : scorer.RawScores()) total += v;
        if (c.source != 2) {
            EXPECT_EQ(total, 144 - c.nof);
        }
    }
}

// An RCI of exactly 0.5 falls in the Moderate band, not the Normal one.
TEST(ZIAScoreResp, AlternatingRecordIsModerateNotNormal)
{
    TRespData record = MakeRecord("M", Repeat("AB", 72));
    TZIAScoreResp scorer;
    scorer.SetRespData(&record);
    scorer.Score();
    EXPECT_EQ(scorer.RCI(), 0.5);
    EXPECT_EQ(RCIBand(scorer.RCI()), TRCIBand::Moderate);
}

// An empty record scores 0 on every scale. The male norms at raw 0 are 1, except scale 4, which is
// 0.
TEST(ZIAScoreResp, PercentLookupFillsAllThreeSets)
{
    TZIAScoreResp scorer;
    TRespData nothing;  // raw 0 everywhere, no gender
    scorer.SetRespData(&nothing);
    scorer.Score();
    const Scores male0{1, 1, 1, 0, 1, 1, 1, 1, 1, 1, 1, 1};
    EXPECT_EQ(scorer.MalePercent(), male0);

    TRespData allB = MakeRecord("M", std::string(144, 'B'));
    scorer.SetRespData(&allB);
    scorer.Score();
    const TZIAScoreKey& key = scorer.Key();
    // Each percent must be the norm table entry at that scale's raw score, for all three norm
    // sets.
    for (int s = 0; s < 12; ++s) {
        const int r = scorer.RawScores()[s];
        EXPECT_EQ(scorer.MalePercent()[s], key.MaleNorms[s][r]);
        EXPECT_EQ(scorer.FemalePercent()[s], key.FemaleNorms[s][r]);
        EXPECT_EQ(scorer.CombinedPercent()[s], key.CombinedNorms[s][r]);
    }
    // All "B" scores 24 on scale 1, where the female norm is 99 and the male norm is 100.
    EXPECT_EQ(scorer.FemalePercent()[0], 99);  // female norms, scale 1, raw 24
    EXPECT_EQ(scorer.MalePercent()[0], 100);
}

TEST(ZIAScoreResp, FemaleAllARanking)
{
    TRespData record = MakeRecord("F", std::string(144, 'A'));
    TZIAScoreResp scorer;
    scorer.SetRespData(&record);
    scorer.Score();
    // The groups ranked by falling similarity. Group 8 is the most similar at about 0.70, and
    // group 2 the least at about -0.76.
    const TOccupationOrder expected{8, 7, 6, 4, 3, 12, 5, 11, 1, 10, 9, 2};
    EXPECT_EQ(scorer.OccupationOrder(), expected);
    EXPECT_NEAR(scorer.Similarity()[7], 0.70, 0.005);
    EXPECT_NEAR(scorer.Similarity()[1], -0.76, 0.005);
    EXPECT_EQ(SimilarityBand(scorer.Similarity()[7]), TSimilarityBand::VerySimilar);
    EXPECT_EQ(SimilarityBand(scorer.Similarity()[1]), TSimilarityBand::VeryDissimilar);
    // Similarity keeps group order; only the order is ranked.
    for (int k = 1; k < 12; ++k)
        EXPECT_GE(scorer.Similarity()[expected[k - 1] - 1], scorer.Similarity()[expected[k] - 1]);
    // Each value is a single-precision result widened.
    for (double s : scorer.Similarity()) EXPECT_EQ(s, static_cast<double>(static_cast<float>(s)));
}

TEST(ZIAScoreResp, FlatProfileKeepsGroupOrder)
{
    // A stored score of 1 on scale 4 gives a male percent of 1 on every scale. The flat profile
    // makes every similarity exactly 1, and the ranking then keeps group order 1 to 12.
    TRespData record = MakeRecord("M", "", Scores{0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0});
    TZIAScoreResp scorer;
    scorer.SetRespData(&record);
    scorer.Score();
    EXPECT_EQ(record.ScoreSource, TScoreSource(2));
    EXPECT_EQ(scorer.MalePercent(), Scores({1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}));
    for (double s : scorer.Similarity()) EXPECT_EQ(s, 1.0);
    EXPECT_EQ(scorer.OccupationOrder(), TOccupationOrder({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
}

TEST(ZIAScoreResp, WithoutUsableGenderComparedByMaleNorms)
{
    // 28 × 5 + 4 = 144 responses.
    const std::string responses = Repeat("AABAB", 28) + "BBBA";
    TZIAScoreResp male, none, lower, female;
    TRespData m = MakeRecord("M", responses), n = MakeRecord("", responses), f = MakeRecord("f", responses),
              F = MakeRecord("F", responses);
    male.SetRespData(&m);
    none.SetRespData(&n);
    lower.SetRespData(&f);
    female.SetRespData(&F);
    for (auto* s : {&male, &none, &lower, &female}) s->Score();
    // An empty gender and a lower-case "f" are compared just as "M" is. Only "F" uses the female
    // norms.
    EXPECT_EQ(male.Similarity(), none.Similarity());
    EXPECT_EQ(male.OccupationOrder(), none.OccupationOrder());
    EXPECT_EQ(male.Similarity(), lower.Similarity());
    EXPECT_NE(male.Similarity(), female.Similarity());  // female norms do differ here
}

TEST(ZIAScoreResp, OutOfRangeStoredScoresAreLimitedForTheLookup)
{
    // 30 and 1000000 look up raw 24, while -5 and -2147483647 look up raw 0. 25 on scale 3 also
    // looks up raw 24.
    TRespData record = MakeRecord("F", "", Scores{30, -5, 25, 1000000, 0, 0, 0, 0, 0, 0, 0, -2147483647});
    TZIAScoreResp scorer;
    scorer.SetRespData(&record);
    scorer.Score();
    const TZIAScoreKey& key = scorer.Key();
    EXPECT_EQ(record.ScoreSource, TScoreSource(2));
    // The limiting applies only to the lookup. The stored values are reported unchanged as raw
    // scores.
    EXPECT_EQ(scorer.RawScores(), record.ScaleScores);  // the raw scores are what was stored
    EXPECT_EQ(scorer.FemalePercent()[0], key.FemaleNorms[0][24]);
    EXPECT_EQ(scorer.MalePercent()[1], key.MaleNorms[1][0]);
    EXPECT_EQ(scorer.CombinedPercent()[2], key.CombinedNorms[2][24]);
    EXPECT_EQ(scorer.FemalePercent()[3], key.FemaleNorms[3][24]);
    EXPECT_EQ(scorer.FemalePercent()[11], key.FemaleNorms[11][0]);
}

TEST(ZIAScoreResp, ScoringWritesOnlyTheScoreSource)
{
    // Half the items fail here, which still leaves responses usable. So responses win over the
    // stored scale scores, and the source changes from 2 to 1.
    TRespData record = MakeRecord("F", Repeat("AB *", 36), Scores{3, 4, 5, 0, 0, 0, 0, 0, 0, 0, 0, 9});
    record.SetLastName("Smith");
    record.Age = 40;
    record.ScoreSource = TScoreSource(2);
    TRespData before = record;
    TZIAScoreResp scorer;
    scorer.SetRespData(&record);
    scorer.Score();
    EXPECT_EQ(record.ScoreSource, TScoreSource(1));
    // With the source put back, the record must equal its earlier copy field for field.
    record.ScoreSource = before.ScoreSource;
    EXPECT_EQ(record, before);
}

TEST(ZIAScoreResp, ReuseAndClear)
{
    TRespData first = MakeRecord("F", std::string(144, 'A'));
    TRespData second = MakeRecord("M", Repeat("BBA", 48));
    TZIAScoreResp reused, fresh;
    reused.SetRespData(&first);
    reused.Score();
    reused.SetRespData(&second);
    reused.Score();
    fresh.SetRespData(&second);
    fresh.Score();
    // Scoring a second record on a reused scorer must give what a fresh scorer gives.
    ExpectSameResults(reused, fresh);

    // Clear returns every result to zero or empty.
    reused.Clear();
    EXPECT_EQ(reused.NormGroup(), 0);
    EXPECT_EQ(reused.RawScores(), Scores{});
    EXPECT_EQ(reused.OccupationOrder(), TOccupationOrder{});
    EXPECT_EQ(reused.Similarity(), TSimilarities{});
    EXPECT_EQ(reused.NOF(), 0);
    EXPECT_EQ(reused.RCI(), 0.0);
}

TEST(ZIAScoreResp, WithoutARecordScoresAnEmptyOne)
{
    TZIAScoreResp scorer;
    // With no record set, Score treats the record as empty: all 144 items fail, POF is 100, and
    // RespData stays null.
    scorer.Score();
    EXPECT_EQ(scorer.NOF(), 144);
    EXPECT_EQ(scorer.POF(), 100);
    EXPECT_EQ(scorer.RespData(), nullptr);
}

TEST(ZIAScoreResp, ScoreResponsesIntoTheCallersArray)
{
    TZIAScoreResp scorer;
    TResponses responses;
    responses.fill('B');
    TScaleScores raw;
    // Prefilled with -1, so the check below shows that every entry was written.
    raw.fill(-1);
    scorer.ScoreResponses(responses, raw);
    EXPECT_EQ(raw, Scores({24, 24, 0, 0, 24, 0, 0, 0, 24, 24, 24, 0}));
    // NOF and RCI are still updated from these responses.
    EXPECT_EQ(scorer.NOF(), 0);
    EXPECT_EQ(scorer.RCI(), 1.0);
    EXPECT_EQ(scorer.RawScores(), Scores{});  // the scorer's own raw scores are not touched
}

TEST(ExchangeSortOrder, TiesFollowTheExchangeSort)
{
    struct Case {
        std::vector<double> values;
        std::vector<std::int32_t> order;
    };
    // Order holds 1-based indices by falling value. Ties come out in whatever order the exchange
    // sort leaves them, so {0.2, 0.1, 0.1, 0.3} gives {4, 1, 3, 2}.
    const Case cases[] = {
        {{0.1, 0.2, 0.1, 0.2}, {2, 4, 3, 1}},
        {{0.2, 0.1, 0.1, 0.3}, {4, 1, 3, 2}},  // the two 0.1s come out reversed
        {{0.5, 0.5, 0.9}, {3, 2, 1}},
        {{0.3, 0.3, 0.3}, {1, 2, 3}},
        {{-1.0, 0.0, 1.0}, {3, 2, 1}},
    };
    for (const auto& c : cases) {
        std::vector<std::int32_t> order(c.values.size());
        ExchangeSortOrder(c.values.data(), order.data(), static_cast<int>(c.values.size()));
        EXPECT_EQ(order, c.order);
    }
}

TEST(Bands, POF)
{
    // Up to 5 is Normal and from 6 up is Above5.
    EXPECT_EQ(POFBand(0), TPOFBand::Normal);
    EXPECT_EQ(POFBand(5), TPOFBand::Normal);
    EXPECT_EQ(POFBand(6), TPOFBand::Above5);
    EXPECT_EQ(POFBand(100), TPOFBand::Above5);
}

// The bands are decided on single-precision results widened to double.
double Widened(float f) { return f; }
// nextafter toward -2 or 2 gives the float just below or just above f, which is then widened to
// double.
double Below(float f) { return std::nextafter(f, -2.0f); }
double Above(float f) { return std::nextafter(f, 2.0f); }

TEST(Bands, RCI)
{
    // Above 0.5 is Normal. From 0.5 down to the float nearest 0.3 is Moderate. Anything lower is
    // Low.
    const std::pair<double, TRCIBand> cases[] = {
        {1.0, TRCIBand::Normal},
        {Above(0.5f), TRCIBand::Normal},
        {0.5, TRCIBand::Moderate},
        {Widened(0.3f), TRCIBand::Moderate},  // the float nearest 0.3 lies above it
        {Below(0.3f), TRCIBand::Low},
        {0.0, TRCIBand::Low},
        {-1.0, TRCIBand::Low},
    };
    for (const auto& [rci, band] : cases) EXPECT_EQ(RCIBand(rci), band) << std::hexfloat << rci;
}

TEST(Bands, Similarity)
{
    using B = TSimilarityBand;
    // Each boundary is tested on the widened float and on the adjacent float. So -0.6, 0.4 and 0.6
    // belong to the band whose name they print under, while -0.25 and 0.25 stay in their inner
    // bands.
    const std::pair<double, B> cases[] = {
        {-1.0, B::VeryDissimilar},
        {Widened(-0.6f), B::VeryDissimilar},  // prints as -0.60
        {Above(-0.6f), B::Dissimilar},
        {-0.25, B::Dissimilar},
        {Above(-0.25f), B::Neutral},
        {0.0, B::Neutral},
        {0.25, B::Neutral},
        {Above(0.25f), B::ModeratelySimilar},
        {Below(0.4f), B::ModeratelySimilar},
        {Widened(0.4f), B::Similar},  // prints as +0.40
        {Below(0.6f), B::Similar},
        {Widened(0.6f), B::VerySimilar},  // prints as +0.60
        {1.0, B::VerySimilar},
    };
    for (const auto& [s, band] : cases) EXPECT_EQ(SimilarityBand(s), band) << std::hexfloat << s;
    EXPECT_STREQ(SimilarityBandText(B::ModeratelySimilar), "Moderately Similar");
    // A true second argument selects the French text.
    EXPECT_STREQ(SimilarityBandText(B::VeryDissimilar, true), "Très différent");
}

}  // namespace
