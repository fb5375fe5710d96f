// The score columns of exported records against the tests' own scorer,
// written from the published rules, and the two-decimal text taken from the
// value's exact decimal digits.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>

#include "IoTestUtil.h"
#include "support/ReferenceScorer.h"
#include "io/Export.h"

namespace {

// Percent rows hold male, female and combined norms, in that order, one column per scale.
struct TExpected {
    int Percent[3][12] = {};
    double Similarity[12] = {};
    int NOF = 0, POF = 0;
    double RCI = 0;
};

TExpected ReferenceScores(const TRespData& record)
{
    std::array<int, 12> scales{};
    // The record's scale scores are copied into a twelve-entry array, so at most twelve are read.
    std::copy(record.ScaleScores.begin(), record.ScaleScores.end(), scales.begin());
    const reference::TResult r = reference::Score(
        std::string(record.Responses.begin(), record.Responses.end()), record.Gender(), scales);
    TExpected e;
    for (int s = 0; s < 12; ++s) {
        e.Percent[0][s] = r.Male[std::size_t(s)];
        e.Percent[1][s] = r.Female[std::size_t(s)];
        e.Percent[2][s] = r.Combined[std::size_t(s)];
        e.Similarity[s] = r.Similarity[std::size_t(s)];
    }
    e.NOF = r.NOF;
    e.POF = r.POF;
    e.RCI = r.RCI;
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
    // Rounds up on the third decimal alone: 99.875 is exact in binary, keeps "9987", sees '5' and
    // gives "99.88"; a run of nines carries to zeros, and a carry past the first digit adds a
    // leading 1.
    if (text[dot + 3] >= '5') {
        int i = static_cast<int>(kept.size()) - 1;
        while (i >= 0 && kept[i] == '9') kept[i--] = '0';
        if (i < 0) kept.insert(kept.begin(), '1');
        else ++kept[i];
    }
    while (kept.size() < 3) kept.insert(kept.begin(), '0');
    std::string out = kept.substr(0, kept.size() - 2) + "." + kept.substr(kept.size() - 2);
    while (out.size() > 4 && out[0] == '0') out.erase(0, 1);
    // The sign is added after rounding, so a small negative that rounds to "0.00" prints with no
    // minus.
    if (value < 0 && out != "0.00") out.insert(out.begin(), '-');
    return out;
}

// Pads on the left with zeros, so "7" becomes "000007" and "-0.76" becomes "0-0.76"; longer texts
// are left as they are.
std::string Zeros(const std::string& text, std::size_t width)
{
    return text.size() >= width ? text : std::string(width - text.size(), '0') + text;
}

TRespData VariedRecord(std::mt19937& random)
{
    const auto roll = [&random](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
    // Includes lower case, empty and unknown genders, so every path through the gender lookup is
    // scored.
    static const char* genders[] = {"M", "F", "", "f", "m", "X"};
    TRespData record;
    record.SetLastName("R" + std::to_string(roll(100000)));
    record.SetGender(genders[roll(6)]);
    // Kinds 0 to 6 get responses and 6 to 8 get scale scores, so kind 6 has both and kind 9 has
    // neither.
    const int kind = roll(10);
    if (kind < 7) {
        static const char marks[] = "AB* abx";
        // One record in three may miss up to 143 answers; the rest miss fewer than ten.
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
    // A fixed seed makes every run write the same 2000 records.
    std::mt19937 random(424242);
    std::vector<TRespData> records;
    for (int i = 0; i < 2000; ++i) records.push_back(VariedRecord(random));
    // Record 0 is the known respondent whose reference score is checked at the end.
    records[0].Responses.fill('A');
    records[0].SetGender("F");

    TExportCommaDelim comma('.');
    TExportFixedAscii fixed('.');
    comma.Open(folder.File("scores.csv"));
    fixed.Open(folder.File("scores.txt"));
    for (auto& record : records) {
        // Each writer gets its own record, so the two writers never share one object.
        TRespData copy = record;
        comma.WriteRecord(record);
        fixed.WriteRecord(copy);
    }
    comma.Close();
    fixed.Close();
    const auto csvLines = SplitCrLf(ReadBytes(folder.File("scores.csv")));
    const auto fixedLines = SplitCrLf(ReadBytes(folder.File("scores.txt")));
    // Each file has a header line before the records, hence the +1 here and i + 1 below.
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
        // Fields 165 to 215 are the 51 score columns: 36 percents, 12 similarities, NOF, POF and
        // RCI.
        const std::vector<std::string> csvScores(fields.begin() + 165, fields.begin() + 216);
        EXPECT_EQ(csvScores, expected);

        std::string fixedExpected;
        for (const auto& text : expected) fixedExpected += Zeros(text, 6);
        // The fixed-width scores start at character 342, six characters each, 306 in all.
        EXPECT_EQ(fixedLines[i + 1].substr(342), fixedExpected);
        ++compared;
    }
    EXPECT_EQ(compared, 2000);
    // The reference itself on the known respondent: all "A", female.
    EXPECT_EQ(TwoDecimals(ReferenceScores(records[0]).Similarity[1]), "-0.76");
}
