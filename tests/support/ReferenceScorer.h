/*
 * Provides a scorer written apart from the program's, and the plumbing that drives a Python one.
 * Score turns a response string into twelve raw scale scores, each split into odd and even halves.
 * It looks each raw score up in three norm tables, then correlates the chosen percentiles against
 * twelve profiles and ranks them. RunReference writes request lines built by ScoreRequest and
 * HexField to a scratch file, pipes them into the script and collects its answer lines, which
 * SplitFields breaks up.
 */
#pragma once
// Two scorers written apart from the program's, from the published rules, that
// its results must agree with:
// - reference::Score, in C++ for the report and export tests: the key from its
//   item pattern, the norm and profile tables as published, Pearson's r with
//   single-precision sums, and the exchange sort;
// - reference_scorer.py beside this file, in plain Python for the scoring
//   tests, run on a batch of requests through RunReference.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "support/ScratchDir.h"
#include "data/RespData.h"

namespace reference {

// Rows are the twelve scales in order and columns the raw scores 0 to 24. ScaleOf gives each scale
// exactly 24 codes, so a raw score counted from responses fits a row.
constexpr int RefMaleNorms[12][25] = {
    {1, 2, 3, 6, 11, 16, 23, 29, 35, 42, 49, 57, 64, 70, 76, 82, 87, 91, 93, 95, 97, 98, 99, 100, 100},
    {1, 1, 1, 2, 4, 6, 8, 12, 17, 24, 32, 39, 48, 57, 65, 74, 82, 88, 93, 95, 97, 99, 99, 100, 100},
    {1, 1, 3, 5, 9, 14, 19, 26, 32, 38, 45, 52, 58, 64, 69, 74, 78, 81, 84, 87, 90, 93, 95, 98, 99},
    {0, 1, 1, 2, 3, 4, 7, 10, 14, 20, 26, 32, 38, 45, 52, 60, 67, 74, 81, 87, 91, 94, 97, 99, 100},
    {1, 2, 4, 6, 10, 15, 20, 27, 35, 44, 52, 59, 67, 74, 79, 83, 87, 90, 93, 96, 97, 98, 99, 100, 100},
    {1, 1, 2, 4, 6, 9, 15, 20, 27, 37, 45, 53, 61, 68, 75, 81, 86, 90, 92, 95, 96, 98, 100, 100, 100},
    {1, 3, 6, 10, 15, 21, 27, 34, 42, 49, 56, 63, 69, 73, 76, 80, 83, 87, 90, 92, 94, 96, 97, 98, 100},
    {1, 1, 1, 2, 5, 9, 15, 21, 29, 38, 47, 58, 67, 75, 81, 86, 90, 93, 96, 97, 99, 100, 100, 100, 100},
    {1, 1, 2, 4, 7, 11, 16, 21, 27, 33, 40, 47, 55, 63, 71, 78, 83, 87, 91, 93, 96, 98, 99, 100, 100},
    {1, 2, 2, 4, 6, 8, 10, 14, 18, 21, 24, 28, 33, 38, 43, 48, 54, 60, 67, 73, 79, 85, 91, 96, 100},
    {1, 2, 4, 5, 7, 9, 10, 12, 15, 18, 20, 23, 27, 34, 41, 49, 57, 65, 73, 81, 88, 93, 97, 99, 100},
    {1, 1, 1, 2, 3, 5, 7, 10, 13, 18, 23, 29, 36, 43, 50, 57, 63, 69, 76, 82, 87, 93, 97, 99, 100},
};
// Same layout as the male table. Score uses it for the profile only when the gender is "F".
constexpr int RefFemaleNorms[12][25] = {
    {1, 1, 2, 3, 5, 8, 11, 15, 20, 25, 31, 38, 44, 51, 57, 62, 68, 74, 79, 83, 87, 90, 94, 97, 99},
    {1, 1, 2, 4, 8, 12, 17, 23, 30, 37, 45, 53, 60, 67, 74, 80, 86, 90, 93, 97, 99, 99, 100, 100, 100},
    {0, 1, 1, 2, 4, 5, 8, 11, 15, 20, 24, 29, 37, 43, 49, 55, 61, 66, 72, 78, 83, 88, 92, 95, 98},
    {0, 0, 1, 2, 4, 6, 9, 12, 16, 20, 26, 32, 39, 47, 56, 64, 71, 78, 84, 89, 93, 96, 98, 100, 100},
    {1, 1, 2, 3, 5, 8, 12, 18, 25, 33, 40, 47, 53, 60, 67, 73, 79, 85, 89, 93, 96, 98, 99, 100, 100},
    {0, 1, 1, 1, 2, 3, 5, 7, 10, 13, 17, 23, 29, 35, 42, 50, 58, 66, 73, 80, 85, 91, 95, 98, 100},
    {1, 2, 2, 4, 6, 9, 12, 16, 20, 23, 27, 32, 38, 45, 51, 56, 62, 67, 73, 78, 83, 88, 91, 95, 99},
    {0, 1, 1, 2, 2, 4, 6, 10, 14, 20, 27, 35, 43, 51, 59, 68, 76, 82, 88, 92, 95, 98, 99, 100, 100},
    {1, 3, 5, 9, 13, 18, 24, 31, 39, 46, 52, 59, 66, 71, 76, 81, 84, 88, 91, 93, 95, 97, 99, 100, 100},
    {2, 6, 13, 19, 27, 35, 43, 49, 54, 60, 66, 71, 76, 80, 84, 87, 89, 91, 94, 95, 96, 98, 99, 100, 100},
    {1, 3, 5, 8, 12, 18, 23, 30, 38, 45, 53, 60, 67, 74, 79, 83, 88, 92, 94, 95, 97, 98, 99, 100, 100},
    {0, 1, 3, 5, 8, 12, 18, 26, 36, 44, 51, 58, 64, 71, 77, 83, 87, 90, 92, 95, 97, 99, 100, 100, 100},
};
// Same layout again. Score fills TResult::Combined from it, and it takes no part in the ranking.
constexpr int RefCombinedNorms[12][25] = {
    {1, 1, 3, 5, 8, 12, 17, 22, 27, 33, 40, 47, 54, 61, 67, 72, 78, 82, 86, 89, 92, 94, 97, 98, 100},
    {1, 1, 2, 3, 6, 9, 13, 18, 24, 31, 38, 46, 54, 62, 70, 77, 84, 89, 93, 96, 98, 99, 100, 100, 100},
    {1, 1, 2, 4, 6, 9, 13, 18, 24, 29, 34, 41, 48, 54, 59, 65, 69, 74, 78, 83, 87, 90, 94, 96, 99},
    {0, 1, 1, 2, 3, 5, 8, 11, 15, 20, 26, 32, 39, 46, 54, 62, 69, 76, 82, 88, 92, 95, 98, 99, 100},
    {1, 1, 3, 4, 8, 11, 16, 23, 30, 39, 46, 53, 60, 67, 73, 78, 83, 88, 91, 94, 97, 98, 99, 100, 100},
    {1, 1, 2, 3, 4, 6, 10, 14, 19, 25, 31, 38, 45, 52, 59, 66, 72, 78, 83, 87, 91, 95, 98, 99, 100},
    {1, 2, 4, 7, 11, 15, 20, 25, 31, 36, 42, 47, 53, 59, 64, 68, 73, 77, 81, 85, 89, 92, 94, 97, 99},
    {1, 1, 1, 2, 4, 6, 10, 15, 22, 29, 37, 46, 55, 63, 70, 77, 83, 88, 92, 95, 97, 99, 100, 100, 100},
    {1, 2, 4, 6, 10, 15, 20, 26, 33, 40, 46, 53, 60, 67, 74, 79, 84, 88, 91, 93, 96, 98, 99, 100, 100},
    {1, 4, 8, 11, 16, 21, 27, 31, 36, 40, 45, 50, 54, 59, 63, 67, 71, 76, 80, 84, 88, 92, 95, 98, 100},
    {1, 2, 4, 6, 9, 13, 17, 21, 26, 31, 37, 42, 47, 54, 60, 66, 72, 78, 83, 88, 92, 96, 98, 99, 100},
    {1, 1, 2, 4, 6, 9, 12, 18, 25, 31, 37, 44, 50, 57, 63, 70, 75, 80, 84, 88, 92, 96, 98, 100, 100},
};
// Row g is the pattern of group g+1 across the twelve scales. Score correlates the chosen
// percentiles against each row without the step-up.
constexpr int RefProfiles[12][12] = {
    {99, 76, 42, 12, 62, 69, 27, 34, 66, 66, 8, 14},  {76, 97, 34, 24, 73, 42, 1, 16, 54, 73, 58, 66},
    {14, 82, 99, 54, 31, 50, 66, 84, 21, 14, 27, 27}, {10, 58, 66, 99, 21, 27, 58, 54, 24, 24, 50, 58},
    {76, 42, 46, 21, 99, 46, 50, 58, 42, 31, 16, 18}, {27, 69, 82, 69, 31, 92, 96, 58, 18, 6, 24, 12},
    {21, 58, 66, 58, 24, 84, 99, 69, 24, 14, 27, 16}, {27, 62, 84, 50, 31, 76, 98, 88, 14, 10, 18, 24},
    {84, 21, 8, 24, 58, 46, 14, 21, 99, 79, 58, 54},  {66, 21, 12, 46, 54, 21, 5, 24, 79, 97, 84, 84},
    {58, 14, 14, 42, 58, 24, 6, 34, 69, 88, 97, 84},  {31, 24, 31, 38, 31, 10, 21, 46, 54, 84, 88, 99},
};

// NormGroup is 2 for "F", 1 for "M" and 0 otherwise. Source is 1 for responses, 2 for given scale
// scores and 0 for neither. Similarity is indexed by group minus one, while Order holds group
// numbers from most to least similar. NOF, POF and RCI stay 0 only when Source is 2.
struct TResult {
    int NormGroup = 0;
    std::array<int, 12> Raw{}, Male{}, Female{}, Combined{}, Order{};
    std::array<double, 12> Similarity{};
    int NOF = 0, POF = 0;
    double RCI = 0;
    int Source = 0;
};

// Scale (1 to 12) that option 1 ("A") or 2 ("B") of item n counts for.
inline int ScaleOf(int item, int option)
{
    // Option A codes cycle with the item. Item 7 gives 7 % 6 = 1, which is scale 3, and item 12
    // gives 0, which is scale 12.
    if (option == 1) {
        static const int byMod[6] = {12, 3, 6, 4, 7, 8};
        return byMod[item % 6];
    }
    // Option B codes alternate between two scales by blocks of six items in each third. Item 7 is
    // block 1 (odd), so scale 2, and item 144 is block 23, so scale 9.
    const int block = (item - 1) / 6;  // 0 to 23
    if (block < 8) return block % 2 == 0 ? 11 : 2;
    if (block < 16) return block % 2 == 0 ? 10 : 5;
    return block % 2 == 0 ? 1 : 9;
}

// Sums accumulate in float, while each product is formed in int first. When two constant series
// give a zero numerator and denominator, the result is 1. A zero denominator alone becomes
// 0.00001. With step, r = 0.5 becomes 2*0.5/1.5 = 0.667, and -0.5 becomes -0.667.
inline float Correlate(const int* x, const int* y, int n, bool step)
{
    float sx = 0, sy = 0, sxy = 0, sxx = 0, syy = 0;
    for (int i = 0; i < n; ++i) {
        sx += x[i];
        sy += y[i];
        sxy += x[i] * y[i];
        sxx += x[i] * x[i];
        syy += y[i] * y[i];
    }
    float d = float(std::sqrt(double(n * sxx - sx * sx)) * std::sqrt(double(n * syy - sy * sy)));
    const float num = n * sxy - sx * sy;
    if (num == 0 && d == 0) return 1.0f;
    if (d == 0) d = 0.00001f;
    float r = num / d;
    if (step) r = r >= 0 ? 2 * r / (1 + r) : 2 * r / (1 - r);
    return r;
}

inline TResult Score(const std::string& responses, const std::string& gender,
                     const std::array<int, 12>& scaleScores = {})
{
    TResult result;
    result.NormGroup = gender == "F" ? 2 : gender == "M" ? 1 : 0;
    // Any A or B in responses wins. Scale scores count only when one of them is at least 1. With
    // neither, all 144 items are omitted: Raw is all zero, NOF is 144, POF is 100, and RCI is 1.
    const bool hasResponses = responses.find_first_of("AB") != std::string::npos;
    const bool hasScales = std::any_of(scaleScores.begin(), scaleScores.end(), [](int v) { return v >= 1; });
    result.Source = hasResponses ? 1 : hasScales ? 2 : 0;
    if (result.Source == 2) {
        result.Raw = scaleScores;
    } else {
        // Positions of each code in its scale's row: codes ascend, so the
        // position is the count of the scale's smaller codes.
        int odd[12] = {}, even[12] = {};
        for (int item = 1; item <= 144; ++item) {
            // Items past the end of the string count as omitted, as does any character other than
            // A or B.
            const char ch = item <= int(responses.size()) ? responses[item - 1] : '*';
            const int option = ch == 'A' ? 1 : ch == 'B' ? 2 : 0;
            if (option == 0) continue;
            const int scale = ScaleOf(item, option);
            // This position is 1-based. Scale 11's codes start with item 1 B through item 6 B, so
            // item 3 B is at position 3 and counts in the odd half.
            int position = 1;
            for (int other = 1; other <= 144; ++other)
                for (int o = 1; o <= 2; ++o)
                    if (ScaleOf(other, o) == scale && other * 10 + o < item * 10 + option) ++position;
            (position % 2 ? odd : even)[scale - 1]++;
        }
        int total = 0;
        for (int s = 0; s < 12; ++s) {
            result.Raw[s] = odd[s] + even[s];
            total += result.Raw[s];
        }
        // Each answered item adds one to exactly one scale. POF rounds half up, so NOF 3 gives
        // 2.08, which becomes 2.
        result.NOF = 144 - total;
        result.POF = int(result.NOF / 144.0 * 100 + 0.5);
        result.RCI = Correlate(odd, even, 12, true);
    }
    for (int s = 0; s < 12; ++s) {
        result.Male[s] = RefMaleNorms[s][result.Raw[s]];
        result.Female[s] = RefFemaleNorms[s][result.Raw[s]];
        result.Combined[s] = RefCombinedNorms[s][result.Raw[s]];
    }
    // Both "M" and an unknown gender use the male norms.
    const auto& profile = result.NormGroup == 2 ? result.Female : result.Male;
    std::array<double, 12> work{};
    for (int g = 0; g < 12; ++g) {
        result.Similarity[g] = Correlate(profile.data(), RefProfiles[g], 12, false);
        work[g] = result.Similarity[g];
        result.Order[g] = g + 1;
    }
    // The exchange sort orders the values descending, and Order moves in step with them. After
    // pass a, slot a holds the largest remaining value, so Order[0] is the most similar group.
    // Values are swapped only when strictly smaller.
    for (int a = 0; a < 11; ++a)
        for (int b = a + 1; b < 12; ++b)
            if (work[a] < work[b]) {
                std::swap(work[a], work[b]);
                std::swap(result.Order[a], result.Order[b]);
            }
    return result;
}

}  // namespace reference

// --- the Python reference -------------------------------------------------
// Runs reference_scorer.py on a batch of requests and returns its answers, one
// line per request; nothing without Python.
inline std::optional<std::vector<std::string>> RunReference(const std::vector<std::string>& requests)
{
#ifndef ZIA_PYTHON
    // Having no Python gives nullopt, while a popen failure gives an empty vector.
    return std::nullopt;
#else
    // The requests go through a file of a folder of this call's own.
    TScratchDir scratch("zia-reference");
    // The scratch folder is removed on return, after pclose has waited for the script.
    const std::string input = scratch.File("requests.txt");
    {
        std::ofstream out(input);
        for (const auto& r : requests) out << r << '\n';
    }
    const std::string command = std::string("\"") + ZIA_PYTHON + "\" \"" + ZIA_TEST_ROOT +
                                "/support/reference_scorer.py\" < \"" + input + "\"";
    std::vector<std::string> lines;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        std::string line;
        char buffer[4096];
        // A line longer than the buffer arrives in pieces, which are joined up to its line end. A
        // final piece without a line end is not returned.
        while (std::fgets(buffer, sizeof buffer, pipe)) {
            line += buffer;
            if (!line.empty() && line.back() == '\n') {
                line.pop_back();
                lines.push_back(line);
                line.clear();
            }
        }
        ::pclose(pipe);
    }
    return lines;
#endif
}

// Bytes as hex, "-" for none: how the reference reads genders and responses.
inline std::string HexField(const std::string& bytes)
{
    // A "-" keeps the field in place, because an empty field would vanish when the line is split
    // on spaces.
    if (bytes.empty()) return "-";
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (unsigned char ch : bytes) {
        // The high half of each byte comes first, so "F" (0x46) becomes "46".
        out += digits[ch >> 4];
        out += digits[ch & 15];
    }
    return out;
}

inline std::string ScoreRequest(const TRespData& r)
{
    std::ostringstream s;
    // For example, gender "F" with no responses starts the request with "R 46 -", and the scale
    // scores follow in decimal.
    s << "R " << HexField(r.Gender()) << ' ' << HexField(r.ResponsesText());
    for (auto v : r.ScaleScores) s << ' ' << v;
    return s.str();
}

inline std::vector<std::string> SplitFields(const std::string& line)
{
    std::istringstream in(line);
    std::vector<std::string> f;
    for (std::string w; in >> w;) f.push_back(w);
    return f;
}

// strtod gives 0 when the text starts with no number.
inline double HexToDouble(const std::string& text) { return std::strtod(text.c_str(), nullptr); }
