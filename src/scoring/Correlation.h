#pragma once
// Small maths shared by the scoring code.
#include <cstdint>

// Pearson's correlation of x[0..n-1] and y[0..n-1], worked as the scoring
// has always worked it, so that results agree to the last bit with the band
// limits the reports apply:
//   - the sums Σx, Σy, Σxy, Σx², Σy² are held as 32-bit floats, the products
//     formed in integers before they are added;
//   - numerator and denominator are each rounded to a 32-bit float, and so is
//     their quotient (intermediates in x87 extended precision);
//   - zero numerator and zero denominator (a flat side) give exactly 1.0,
//     without the step-up; a zero denominator alone becomes 0.00001;
//   - with stepUp, the Spearman-Brown step to full length, symmetric in sign:
//     2r / (1 + r) for r >= 0, 2r / (1 - r) for r < 0.
float Correlate(const std::int32_t* x, const std::int32_t* y, int n, bool stepUp);

// Correlate in pieces, for a caller that correlates one series with many (the
// occupational profiles): what depends on one side alone is worked once.
// Correlate(x, y, n, s) is exactly
//   CorrelateSides(CorrelationSide(x, n), CorrelationSide(y, n), CrossSum(x, y, n), n, s).
struct TCorrelationSide {
    float Sum = 0;         // Σx as a float
    float SumSquares = 0;  // Σx² as a float
    long double Root = 0;  // √(n·Σx² − (Σx)²) in extended precision
};
TCorrelationSide CorrelationSide(const std::int32_t* x, int n);
float CrossSum(const std::int32_t* x, const std::int32_t* y, int n);
float CorrelateSides(const TCorrelationSide& x, const TCorrelationSide& y, float crossSum, int n,
                     bool stepUp);
