// The score columns of exported records against a second, plainly written
// scorer: the key built from its regular pattern, the norm and profile tables
// typed in again, the correlation with single-precision sums, and the
// two-decimal text taken from the value's exact decimal digits.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>

#include "IoTestUtil.h"
#include "io/ZIAExport.h"

namespace {

const int kMaleNorms[12][25] = {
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
const int kFemaleNorms[12][25] = {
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
const int kCombinedNorms[12][25] = {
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
const int kProfiles[12][12] = {
    {99, 76, 42, 12, 62, 69, 27, 34, 66, 66, 8, 14},
    {76, 97, 34, 24, 73, 42, 1, 16, 54, 73, 58, 66},
    {14, 82, 99, 54, 31, 50, 66, 84, 21, 14, 27, 27},
    {10, 58, 66, 99, 21, 27, 58, 54, 24, 24, 50, 58},
    {76, 42, 46, 21, 99, 46, 50, 58, 42, 31, 16, 18},
    {27, 69, 82, 69, 31, 92, 96, 58, 18, 6, 24, 12},
    {21, 58, 66, 58, 24, 84, 99, 69, 24, 14, 27, 16},
    {27, 62, 84, 50, 31, 76, 98, 88, 14, 10, 18, 24},
    {84, 21, 8, 24, 58, 46, 14, 21, 99, 79, 58, 54},
    {66, 21, 12, 46, 54, 21, 5, 24, 79, 97, 84, 84},
    {58, 14, 14, 42, 58, 24, 6, 34, 69, 88, 97, 84},
    {31, 24, 31, 38, 31, 10, 21, 46, 54, 84, 88, 99},
};

struct TKeyPlace {
    int Scale = 0;  // 1..12
    bool Odd = false;
};

// Item n (1..144), option 1 "A" or 2 "B": where the response counts.
// "A" goes by n mod 6, "B" by blocks of six items; a scale's codes in
// ascending order alternate between its odd and its even half.
const std::vector<std::array<TKeyPlace, 2>>& KeyPlaces()
{
    static const std::vector<std::array<TKeyPlace, 2>> places = [] {
        const int byRemainder[6] = {12, 3, 6, 4, 7, 8};
        const int byBlock[24] = {11, 2, 11, 2, 11, 2, 11, 2, 10, 5, 10, 5, 10, 5, 10, 5, 1, 9, 1, 9, 1, 9, 1, 9};
        std::vector<std::vector<int>> codes(13);
        for (int n = 1; n <= 144; ++n) {
            codes[byRemainder[n % 6]].push_back(n * 10 + 1);
            codes[byBlock[(n - 1) / 6]].push_back(n * 10 + 2);
        }
        std::vector<std::array<TKeyPlace, 2>> result(145);
        for (int s = 1; s <= 12; ++s) {
            std::sort(codes[s].begin(), codes[s].end());
            EXPECT_EQ(codes[s].size(), 24u);
            for (std::size_t p = 0; p < codes[s].size(); ++p)
                result[codes[s][p] / 10][codes[s][p] % 10 - 1] = {s, p % 2 == 0};
        }
        return result;
    }();
    return places;
}

float Correlate(const int* x, const int* y, int n, bool stepUp)
{
    float sx = 0, sy = 0, sxy = 0, sxx = 0, syy = 0;
    for (int i = 0; i < n; ++i) {
        sx += x[i];
        sy += y[i];
        sxy += x[i] * y[i];
        sxx += x[i] * x[i];
        syy += y[i] * y[i];
    }
    float d = static_cast<float>(std::sqrt(double(n) * sxx - double(sx) * sx) * std::sqrt(double(n) * syy - double(sy) * sy));
    const float num = static_cast<float>(double(n) * sxy - double(sx) * sy);
    if (num == 0 && d == 0) return 1.0f;
    if (d == 0) d = 0.00001f;
    float r = static_cast<float>(double(num) / d);
    if (stepUp) r = r >= 0 ? static_cast<float>(2.0 * r / (1 + r)) : static_cast<float>(2.0 * r / (1 - r));
    return r;
}

struct TExpected {
    int Percent[3][12] = {};
    double Similarity[12] = {};
    int NOF = 0, POF = 0;
    double RCI = 0;
};

TExpected ReferenceScores(const TRespData& record)
{
    TExpected e;
    int raw[12] = {};
    bool hasResponses = false, hasScales = false;
    for (char r : record.Responses) hasResponses |= (r == 'A' || r == 'B');
    for (int s : record.ScaleScores) hasScales |= s >= 1;
    if (!hasResponses && hasScales) {
        for (int s = 0; s < 12; ++s) raw[s] = record.ScaleScores[s];
    } else {
        int odd[12] = {}, even[12] = {};
        for (int item = 1; item <= 144; ++item) {
            const char r = record.Responses[item - 1];
            if (r != 'A' && r != 'B') continue;
            const TKeyPlace place = KeyPlaces()[item][r == 'A' ? 0 : 1];
            (place.Odd ? odd : even)[place.Scale - 1]++;
        }
        int total = 0;
        for (int s = 0; s < 12; ++s) total += raw[s] = odd[s] + even[s];
        e.NOF = 144 - total;
        e.POF = static_cast<int>(e.NOF / 144.0 * 100 + 0.5);
        e.RCI = Correlate(odd, even, 12, true);
    }
    for (int s = 0; s < 12; ++s) {
        e.Percent[0][s] = kMaleNorms[s][raw[s]];
        e.Percent[1][s] = kFemaleNorms[s][raw[s]];
        e.Percent[2][s] = kCombinedNorms[s][raw[s]];
    }
    const int* profile = e.Percent[record.Gender() == "F" ? 1 : 0];
    for (int g = 0; g < 12; ++g) e.Similarity[g] = Correlate(profile, kProfiles[g], 12, false);
    return e;
}

// Two decimals from the value's exact decimal expansion, halves up in size.
std::string TwoDecimals(double value)
{
    char digits[400];
    std::snprintf(digits, sizeof digits, "%.300f", std::fabs(value));
    std::string text(digits);
    const std::size_t dot = text.find('.');
    std::string kept = text.substr(0, dot) + text.substr(dot + 1, 2);
    if (text[dot + 3] >= '5') {
        int i = static_cast<int>(kept.size()) - 1;
        while (i >= 0 && kept[i] == '9') kept[i--] = '0';
        if (i < 0) kept.insert(kept.begin(), '1');
        else ++kept[i];
    }
    while (kept.size() < 3) kept.insert(kept.begin(), '0');
    std::string out = kept.substr(0, kept.size() - 2) + "." + kept.substr(kept.size() - 2);
    while (out.size() > 4 && out[0] == '0') out.erase(0, 1);
    if (value < 0 && out != "0.00") out.insert(out.begin(), '-');
    return out;
}

std::string Zeros(const std::string& text, std::size_t width)
{
    return text.size() >= width ? text : std::string(width - text.size(), '0') + text;
}

TRespData VariedRecord(std::mt19937& random)
{
    const auto roll = [&random](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
    static const char* genders[] = {"M", "F", "", "f", "m", "X"};
    TRespData record;
    record.SetLastName("R" + std::to_string(roll(100000)));
    record.SetGender(genders[roll(6)]);
    const int kind = roll(10);
    if (kind < 7) {
        static const char marks[] = "AB* abx";
        const int missing = roll(3) == 0 ? roll(144) : roll(10);
        const int bias = roll(100);  // respondents lean to one side
        for (char& r : record.Responses)
            r = roll(144) < missing ? marks[2 + roll(5)] : (roll(100) < bias ? 'A' : 'B');
    }
    if (kind >= 6 && kind < 9)
        for (auto& s : record.ScaleScores) s = roll(25);
    return record;
}

}  // namespace

TEST(ExportScoresReference, RandomRecordsAgreeInEveryScoreColumn)
{
    TScratchFolder folder;
    std::mt19937 random(424242);
    std::vector<TRespData> records;
    for (int i = 0; i < 2000; ++i) records.push_back(VariedRecord(random));
    records[0].Responses.fill('A');
    records[0].SetGender("F");

    TExportCommaDelim comma('.');
    TExportFixedAscii fixed('.');
    comma.Open(folder.File("scores.csv"));
    fixed.Open(folder.File("scores.txt"));
    for (auto& record : records) {
        TRespData copy = record;
        comma.WriteRecord(record);
        fixed.WriteRecord(copy);
    }
    comma.Close();
    fixed.Close();
    const auto csvLines = SplitCrLf(ReadBytes(folder.File("scores.csv")));
    const auto fixedLines = SplitCrLf(ReadBytes(folder.File("scores.txt")));
    ASSERT_EQ(csvLines.size(), records.size() + 1);
    ASSERT_EQ(fixedLines.size(), records.size() + 1);

    int compared = 0;
    for (std::size_t i = 0; i < records.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "record " << i << " " << records[i].ResponsesText());
        const TExpected e = ReferenceScores(records[i]);
        std::vector<std::string> expected;
        for (const auto& set : e.Percent)
            for (int p : set) expected.push_back(std::to_string(p));
        for (double s : e.Similarity) expected.push_back(TwoDecimals(s));
        expected.push_back(std::to_string(e.NOF));
        expected.push_back(std::to_string(e.POF));
        expected.push_back(TwoDecimals(e.RCI));

        const auto fields = SplitPlain(csvLines[i + 1], ',');
        ASSERT_EQ(fields.size(), 217u);
        const std::vector<std::string> csvScores(fields.begin() + 165, fields.begin() + 216);
        EXPECT_EQ(csvScores, expected);

        std::string fixedExpected;
        for (const auto& text : expected) fixedExpected += Zeros(text, 6);
        EXPECT_EQ(fixedLines[i + 1].substr(342), fixedExpected);
        ++compared;
    }
    EXPECT_EQ(compared, 2000);
    // The reference itself on the known respondent: all "A", female.
    EXPECT_EQ(TwoDecimals(ReferenceScores(records[0]).Similarity[1]), "-0.76");
}
