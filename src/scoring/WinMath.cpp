#include "scoring/WinMath.h"

#include <algorithm>
#include <cmath>

// The intermediates are x87 extended precision (long double on x86-64),
// rounded to float exactly where the result is stored in a float.
using TExtended = long double;

float Correlate(const std::int32_t* x, const std::int32_t* y, int n, bool stepUp)
{
    float sx = 0, sy = 0, sxy = 0, sxx = 0, syy = 0;
    for (int i = 0; i < n; ++i) {
        // Each sum is rounded to float after every addition.
        sx = static_cast<float>(static_cast<TExtended>(sx) + x[i]);
        sy = static_cast<float>(static_cast<TExtended>(sy) + y[i]);
        sxy = static_cast<float>(static_cast<TExtended>(sxy) + std::int64_t{x[i]} * y[i]);
        sxx = static_cast<float>(static_cast<TExtended>(sxx) + std::int64_t{x[i]} * x[i]);
        syy = static_cast<float>(static_cast<TExtended>(syy) + std::int64_t{y[i]} * y[i]);
    }
    const TExtended nn = n;
    const TExtended ex = static_cast<TExtended>(sx), ey = static_cast<TExtended>(sy);
    // The spreads cannot be negative with exact sums; with sums that float
    // has rounded they could come out a hair below zero, which is no spread.
    const TExtended vx = std::max<TExtended>(nn * sxx - ex * ex, 0);
    const TExtended vy = std::max<TExtended>(nn * syy - ey * ey, 0);
    float d = static_cast<float>(std::sqrt(vx) * std::sqrt(vy));
    const float num = static_cast<float>(nn * sxy - ex * ey);
    if (num == 0 && d == 0) return 1.0f;
    if (d == 0) d = 0.00001f;
    float r = static_cast<float>(static_cast<TExtended>(num) / d);
    if (stepUp) {
        const TExtended e = r;
        r = static_cast<float>(e >= 0 ? 2 * e / (1 + e) : 2 * e / (1 - e));
    }
    return r;
}
