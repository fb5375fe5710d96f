// Correlate: the special cases, the symmetric step-up, and bit-for-bit
// agreement with the second scorer's exact-arithmetic correlation.
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "support/ReferenceScorer.h"
#include "support/ToolCheck.h"
#include "scoring/Correlation.h"

namespace {

using Vec = std::vector<std::int32_t>;

// The length comes from x, so y must hold at least as many values.
float Corr(const Vec& x, const Vec& y, bool step)
{
    return Correlate(x.data(), y.data(), static_cast<int>(x.size()), step);
}

TEST(Correlate, FlatSideGivesExactlyOneWithoutStepUp)
{
    // A side with no variation, whether constant 7 or all zero, gives exactly 1. This holds
    // whether or not the step-up is asked for.
    const Vec flat(12, 7), zero(12, 0), varied{1, 5, 2, 8, 3, 9, 4, 0, 6, 7, 2, 1};
    for (bool step : {false, true}) {
        EXPECT_EQ(Corr(flat, flat, step), 1.0f);
        EXPECT_EQ(Corr(flat, varied, step), 1.0f);
        EXPECT_EQ(Corr(varied, zero, step), 1.0f);
    }
}

TEST(Correlate, StepUpIsSymmetricInSign)
{
    // Odd and even half counts of the alternating A/B record: r is 1/3 (as a
    // float), which steps up to exactly 0.5 either way round.
    const Vec odd{0, 0, 12, 12, 0, 0, 0, 12, 0, 0, 0, 0};
    const Vec even{12, 12, 12, 12, 12, 0, 0, 12, 12, 12, 12, 0};
    Vec minusEven(even.size());
    for (std::size_t i = 0; i < even.size(); ++i) minusEven[i] = -even[i];
    // 1.0f / 3 is the float nearest one third. An exact comparison therefore checks the rounding
    // too.
    EXPECT_EQ(Corr(odd, even, false), 1.0f / 3);
    EXPECT_EQ(Corr(odd, even, true), 0.5f);
    EXPECT_EQ(Corr(odd, minusEven, true), -0.5f);

    const Vec x{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    // down is x reversed, which gives a perfect negative correlation. The step-up must keep it at
    // exactly -1.
    Vec down(x.rbegin(), x.rend());
    EXPECT_EQ(Corr(x, x, true), 1.0f);
    EXPECT_EQ(Corr(x, down, false), -1.0f);
    EXPECT_EQ(Corr(x, down, true), -1.0f);

    // A fixed seed makes the 200 random pairs the same on every run.
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> value(0, 30);
    for (int k = 0; k < 200; ++k) {
        Vec a(12), b(12), minusB(12);
        for (int i = 0; i < 12; ++i) {
            a[i] = value(rng);
            b[i] = value(rng);
            minusB[i] = -b[i];
        }
        const float r = Corr(a, b, false);
        // Flat sides are skipped because they give 1 whatever the sign, so negating b would not
        // negate the result.
        if (r == 1.0f) continue;  // a flat side
        const float stepped = Corr(a, b, true);
        EXPECT_EQ(Corr(a, minusB, true), -stepped);
        EXPECT_EQ(std::signbit(stepped), std::signbit(r));
        // The stepped value must keep the sign of r and be at least as large in size.
        EXPECT_GE(std::fabs(stepped), std::fabs(r));  // stepping up never weakens r
    }
}

TEST(Correlate, AgreesBitForBitWithExactArithmetic)
{
    std::mt19937 rng(20261211);
    std::vector<std::string> requests;
    std::vector<std::pair<Vec, Vec>> cases;
    std::vector<bool> steps;
    // Small counts like the half scales, percent scores like the profiles, and
    // values large enough that the float sums round.
    const int limits[] = {12, 100, 5000, 100000};
    for (int k = 0; k < 1200; ++k) {
        const int limit = limits[k % 4];
        // n runs from 2 to 12.
        const int n = 2 + static_cast<int>(rng() % 11);
        // Every eighth case also allows negative values, down to -limit.
        std::uniform_int_distribution<int> value(k % 8 == 7 ? -limit : 0, limit);
        Vec x(n), y(n);
        for (int i = 0; i < n; ++i) {
            x[i] = value(rng);
            y[i] = value(rng);
        }
        // Every 50th case makes y flat, so the reference's special case is compared too.
        if (k % 50 == 0) std::fill(y.begin(), y.end(), y[0]);
        const bool step = rng() % 2;
        // Each request line is "C", n, 0 or 1 for the step-up, then the n values of x and the n
        // values of y.
        std::string req = "C " + std::to_string(n) + (step ? " 1" : " 0");
        for (int v : x) req += " " + std::to_string(v);
        for (int v : y) req += " " + std::to_string(v);
        requests.push_back(req);
        cases.emplace_back(x, y);
        steps.push_back(step);
    }
    auto answers = RunReference(requests);
    if (!answers) ZIA_MISSING_TOOL("python3 not found");
    ASSERT_EQ(answers->size(), requests.size());
    for (std::size_t k = 0; k < cases.size(); ++k) {
        auto f = SplitFields((*answers)[k]);
        ASSERT_EQ(f.size(), 2u);
        // The reference gives a double in hex. It is narrowed to float and compared byte by byte
        // with memcmp, so even +0 and -0 must agree.
        const float expected = static_cast<float>(HexToDouble(f[1]));
        const float got = Corr(cases[k].first, cases[k].second, steps[k]);
        EXPECT_EQ(std::memcmp(&expected, &got, sizeof got), 0)
            << requests[k] << "\n  expected " << f[1] << " got " << std::hexfloat << got;
    }
}

}  // namespace
