#include "scoring/Correlation.h"

#include <algorithm>
#include <cmath>

// The intermediates are x87 extended precision (long double on x86-64),
// rounded to float exactly where the result is stored in a float.
using TExtended = long double;

namespace {
// A float sum grows by one integer term: added in extended precision, then
// rounded back to float, after every term.
inline float AddTerm(float sum, std::int64_t term)
{
    return static_cast<float>(static_cast<TExtended>(sum) + static_cast<TExtended>(term));
}

// Σ term(i) for i < n as a float, rounded after every term.  While every
// partial sum is an integer within ±2^24 each rounding leaves it unchanged,
// so the sum is taken in integers and rounded once: the same float, faster.
template <typename Term>
float FloatSum(int n, Term term)
{
    constexpr std::int64_t exactLimit = std::int64_t{1} << 24;
    std::int64_t exact = 0;
    int i = 0;
    for (; i < n && exact <= exactLimit && exact >= -exactLimit; ++i) exact += term(i);
    if (i == n && exact <= exactLimit && exact >= -exactLimit) return static_cast<float>(exact);
    float sum = 0;
    for (int k = 0; k < n; ++k) sum = AddTerm(sum, term(k));
    return sum;
}
}  // namespace

TCorrelationSide CorrelationSide(const std::int32_t* x, int n)
{
    TCorrelationSide side;
    side.Sum = FloatSum(n, [x](int i) { return std::int64_t{x[i]}; });
    side.SumSquares = FloatSum(n, [x](int i) { return std::int64_t{x[i]} * x[i]; });
    const TExtended s = side.Sum;
    // The spread cannot be negative with exact sums; with sums that float has
    // rounded it could come out a hair below zero, which is no spread.
    side.Root = std::sqrt(std::max<TExtended>(static_cast<TExtended>(n) * side.SumSquares - s * s, 0));
    return side;
}

float CrossSum(const std::int32_t* x, const std::int32_t* y, int n)
{
    return FloatSum(n, [x, y](int i) { return std::int64_t{x[i]} * y[i]; });
}

float CorrelateSides(const TCorrelationSide& x, const TCorrelationSide& y, float crossSum, int n, bool stepUp)
{
    float d = static_cast<float>(x.Root * y.Root);
    const TExtended sx = x.Sum, sy = y.Sum;
    const float num = static_cast<float>(static_cast<TExtended>(n) * crossSum - sx * sy);
    if (num == 0 && d == 0) return 1.0f;
    if (d == 0) d = 0.00001f;
    float r = static_cast<float>(static_cast<TExtended>(num) / d);
    if (stepUp) {
        const TExtended e = r;
        r = static_cast<float>(e >= 0 ? 2 * e / (1 + e) : 2 * e / (1 - e));
    }
    return r;
}

float Correlate(const std::int32_t* x, const std::int32_t* y, int n, bool stepUp)
{
    return CorrelateSides(CorrelationSide(x, n), CorrelationSide(y, n), CrossSum(x, y, n), n, stepUp);
}
