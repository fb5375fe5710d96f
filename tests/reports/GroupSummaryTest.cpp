// The numbers of the group summary against the reference scorer, for a random
// group of every kind of respondent, and the same numbers as a spreadsheet file.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <numeric>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "app/Defaults.h"
#include "support/ReferenceScorer.h"
#include "reports/GroupSummary.h"

namespace {

// The kinds are drawn as `random() % 6` and cast, so the order of the enumerators fixes which
// number gives which kind; only Female and Male get a set gender ("F" or "M"), and every other
// kind gets "" or "X".
enum class TKind { Female, Male, Unspecified, ScalesOnly, TooManyMissing, NothingToScore };

// Pairs a record with the kind it was built as; Scales holds the hand-entered scores passed to the
// reference scorer, and it stays all zero except for ScalesOnly members.
struct TMember {
    TRespData Record;
    TKind Kind;
    std::array<int, 12> Scales{};
};

// A group of count respondents of every kind, in a fixed random order.
std::vector<TMember> RandomGroup(int count, unsigned seed)
{
    // The fixed seed makes the group, and so every expectation, repeat from run to run; all draws
    // come from this one engine, so adding or moving a draw changes every later member.
    std::mt19937 random(seed);
    std::vector<TMember> group(count);
    for (int i = 0; i < count; ++i) {
        TMember& m = group[i];
        m.Kind = TKind(random() % 6);
        m.Record.SetLastName("Last" + std::to_string(i));
        m.Record.SetFirstName("First");
        m.Record.SetIDNumber(std::to_string(1000 + i));
        // Ages run from 14 to 53.
        m.Record.Age = std::int16_t(14 + random() % 40);
        // Kinds without a set gender flip a coin between an empty gender and "X", so both forms
        // appear in the group.
        m.Record.SetGender(m.Kind == TKind::Female ? "F"
                           : m.Kind == TKind::Male ? "M"
                           : random() % 2          ? ""
                                                   : "X");
        // All 144 items start as '*'; ScalesOnly and NothingToScore members keep this, so neither
        // has an answered item.
        std::string responses(144, '*');
        // TooManyMissing members get 20 to 79 blanking draws and the rest get 0 to 7; draws can
        // land on the same item, so the true count can be lower (20 draws on 18 distinct items
        // leave 18), which is why the test judges flags by the reference NOF and not by the kind.
        const int missing = m.Kind == TKind::TooManyMissing ? 20 + int(random() % 60) : int(random() % 8);
        if (m.Kind != TKind::ScalesOnly && m.Kind != TKind::NothingToScore) {
            for (int item = 0; item < 144; ++item) responses[item] = random() % 2 ? 'A' : 'B';
            for (int k = 0; k < missing; ++k) responses[random() % 144] = '*';
        }
        // NothingToScore keeps all-zero scales as well as no answers, which is what lets the
        // reference scorer report nothing to score.
        if (m.Kind == TKind::ScalesOnly)
            for (int& s : m.Scales) s = 1 + int(random() % 24);
        m.Record.SetResponsesText(responses);
        // Every member's scales are copied in, zeros included, so the record and the reference
        // scorer see the same hand scores.
        for (int s = 0; s < 12; ++s) m.Record.ScaleScores[s] = m.Scales[s];
    }
    return group;
}

// Every member scored and added, in order.
TGroupSummary Summarize(std::vector<TMember>& group, const TDefaults& settings)
{
    // A single scorer serves every member: SetRespData must come before each Score, and Add reads
    // the scorer's state for that record; Finish is left to the caller.
    TGroupSummary summary;
    TZIAScoreResp scorer;
    for (TMember& m : group) {
        scorer.SetRespData(&m.Record);
        scorer.Score();
        summary.Add(m.Record, scorer, settings);
    }
    return summary;
}

// Chooses the percentile array of the respondent's norm group: 2 selects female, 1 male, and any
// other value the combined norms.
const std::array<int, 12>& OwnNorm(const reference::TResult& r)
{
    return r.NormGroup == 2 ? r.Female : r.NormGroup == 1 ? r.Male : r.Combined;
}

// Takes its values by copy, so sorting leaves the caller's vector alone; {3, 5, 8, 9} gives (5 +
// 8) / 2.0 = 6.5, and an odd count gives the middle value.
double Median(std::vector<int> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    // A trailing '\r' is stripped so lines written with CRLF or LF compare alike, and a final
    // newline adds no empty line because getline stops at end of input.
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

}  // namespace

// The group is walked in order with two cursors, one into LeftOut for respondents with nothing to
// score and one into Rows for the rest, so the summary must keep the input order in both lists.
TEST(GroupSummary, EveryRowAndGroupTableAgreesWithTheReferenceScorer)
{
    TDefaults settings;
    // With a maximum of 15, most TooManyMissing members (at least 20 draws) exceed it, while the
    // other kinds (at most 7) never do.
    settings.MaxMissingItems = 15;
    std::vector<TMember> group = RandomGroup(300, 24);

    TGroupSummary summary = Summarize(group, settings);
    summary.Finish();

    // These tables are filled only for rows not flagged as too many missing, mirroring what the
    // summary counts in its group tables.
    std::array<std::vector<int>, 12> scores;
    std::array<int, 12> topThree{}, best{};
    std::array<double, 12> similaritySum{};
    std::size_t row = 0, leftOut = 0;
    int inTables = 0;
    for (const TMember& m : group) {
        const reference::TResult r = reference::Score(m.Record.ResponsesText(), m.Record.Gender(), m.Scales);
        // A Source of 0 means the reference scorer found nothing to score; 1 means it scored from
        // responses.
        if (r.Source == 0) {
            ASSERT_LT(leftOut, summary.LeftOut().size());
            EXPECT_EQ(summary.LeftOut()[leftOut].Name, m.Record.FullName());
            EXPECT_EQ(summary.LeftOut()[leftOut++].Reason, TLeftOutReason::NothingToScore);
            continue;
        }
        ASSERT_LT(row, summary.Rows().size());
        const TGroupRow& got = summary.Rows()[row++];
        SCOPED_TRACE(m.Record.LastName());
        EXPECT_EQ(got.IDNumber, m.Record.IDText());
        EXPECT_EQ(got.Age, m.Record.Age);
        const std::array<int, 12>& percent = OwnNorm(r);
        for (int s = 0; s < 12; ++s) EXPECT_EQ(got.Percent[s], percent[s]);

        // The three highest, equal scores in scale order.
        std::vector<int> order(12);
        std::iota(order.begin(), order.end(), 0);
        // Ties go to the lower scale index, and TopScales is 1-based; with percents of 80 on
        // scales 2 and 4, scale 2 ranks first.
        std::sort(order.begin(), order.end(),
                  [&](int a, int b) { return percent[a] != percent[b] ? percent[a] > percent[b] : a < b; });
        for (int k = 0; k < 3; ++k) EXPECT_EQ(got.TopScales[k], order[k] + 1);

        // r.Order holds 1-based group numbers, hence the minus one when indexing Similarity.
        EXPECT_EQ(got.BestGroup, r.Order[0]);
        EXPECT_NEAR(got.BestSimilarity(), r.Similarity[r.Order[0] - 1], 1e-6);

        const bool responses = r.Source == 1;
        // Missing-item and POF flags apply only to rows scored from responses; hand-scored rows
        // never get them, and their consistency band is Normal.
        const bool tooMany = responses && r.NOF > settings.MaxMissingItems;
        EXPECT_EQ(got.Flags.TooManyMissing, tooMany);
        EXPECT_EQ(got.Flags.POFCaution, responses && r.POF > 5);
        // RCI above 0.50 is Normal, above 0.30 up to 0.50 is Moderate, and 0.30 or below is Low;
        // an RCI of exactly 0.30 is Low.
        const TRCIBand band = !responses     ? TRCIBand::Normal
                              : r.RCI > 0.50 ? TRCIBand::Normal
                              : r.RCI > 0.30 ? TRCIBand::Moderate
                                             : TRCIBand::Low;
        EXPECT_EQ(got.Flags.Consistency, band);
        if (responses) {
            EXPECT_EQ(got.NOF, r.NOF);
        }

        // Flagged rows still appear in Rows but add nothing to the group tables.
        if (tooMany) continue;
        ++inTables;
        for (int s = 0; s < 12; ++s) scores[s].push_back(percent[s]);
        for (int k = 0; k < 3; ++k) ++topThree[order[k]];
        ++best[r.Order[0] - 1];
        for (int g = 0; g < 12; ++g) similaritySum[g] += r.Similarity[g];
    }
    EXPECT_EQ(row, summary.Rows().size());
    EXPECT_EQ(leftOut, summary.LeftOut().size());
    // Every kind is in the group, and some are left out of the tables.
    ASSERT_GT(leftOut, 20u);
    ASSERT_LT(inTables, int(row) - 20);

    EXPECT_EQ(summary.GroupCount(), inTables);
    for (int s = 0; s < 12; ++s) {
        // The mean divides by the rows in the tables, not by all rows.
        const double mean = std::accumulate(scores[s].begin(), scores[s].end(), 0.0) / inTables;
        EXPECT_NEAR(summary.Scales()[s].Mean, mean, 1e-9);
        // Exact equality holds because a median of integer percents is either whole or ends in .5.
        EXPECT_EQ(summary.Scales()[s].Median, Median(scores[s]));
        EXPECT_EQ(summary.Scales()[s].TopThreeCount, topThree[s]);
    }
    for (int g = 0; g < 12; ++g) {
        EXPECT_EQ(summary.Occupations()[g].BestCount, best[g]);
        EXPECT_NEAR(summary.Occupations()[g].MeanSimilarity, similaritySum[g] / inTables, 1e-6);
    }
}

TEST(GroupSummary, MedianOfAnEvenGroupAndAGroupNobodyCouldBeScored)
{
    TDefaults settings;
    TGroupSummary summary;
    TZIAScoreResp scorer;
    // Two respondents who answer every item the same way: the medians are the
    // means of their two scores.
    for (const char answer : {'A', 'B'}) {
        TRespData record;
        record.SetGender("F");
        record.SetResponsesText(std::string(144, answer));
        scorer.SetRespData(&record);
        scorer.Score();
        summary.Add(record, scorer, settings);
    }
    summary.Finish();
    ASSERT_EQ(summary.GroupCount(), 2);
    for (int s = 0; s < 12; ++s)
        EXPECT_EQ(summary.Scales()[s].Median,
                  (summary.Rows()[0].Percent[s] + summary.Rows()[1].Percent[s]) / 2.0);

    TGroupSummary nobody;
    // This record has no responses and no scales, so Add puts it on the left-out list ahead of the
    // Locked entry added after it; with nobody counted, every scale mean stays 0.
    TRespData empty;
    empty.SetLastName("Blank");
    scorer.SetRespData(&empty);
    scorer.Score();
    nobody.Add(empty, scorer, settings);
    nobody.AddLeftOut("Held Elsewhere", TLeftOutReason::Locked);
    nobody.Finish();
    EXPECT_EQ(nobody.GroupCount(), 0);
    EXPECT_TRUE(nobody.Rows().empty());
    ASSERT_EQ(nobody.LeftOut().size(), 2u);
    EXPECT_EQ(nobody.LeftOut()[0].Name, "Blank");
    for (const TGroupScale& scale : nobody.Scales()) EXPECT_EQ(scale.Mean, 0);
}

namespace {

// A respondent whose scale scores were entered by hand: raw[s] for scale s + 1.
TRespData HandScored(const std::array<int, 12>& raw)
{
    // All items are '*', so only the hand-entered ScaleScores give the scorer something to use,
    // and gender "F" sets the norm group.
    TRespData r;
    r.SetGender("F");
    r.SetResponsesText(std::string(144, '*'));
    for (int s = 0; s < 12; ++s) r.ScaleScores[s] = raw[s];
    return r;
}

}  // namespace

TEST(GroupSummary, MedianOfEvenGroupsOfDistinctScoresInEveryOrder)
{
    const TDefaults settings;
    TZIAScoreResp scorer;
    // Four respondents whose scores differ on every scale: the median is the
    // mean of the second and third, whatever order they come in.
    std::vector<TRespData> four;
    // Each respondent has the same raw score on every scale; the assert below checks that the
    // norms keep the four percents distinct, otherwise the median check would prove little.
    for (const int raw : {3, 9, 15, 21}) {
        std::array<int, 12> scores;
        scores.fill(raw);
        four.push_back(HandScored(scores));
    }
    std::vector<int> order = {0, 1, 2, 3};
    // Starting from the sorted order, next_permutation visits all 24 orders of the four records.
    do {
        TGroupSummary summary;
        for (const int k : order) {
            scorer.SetRespData(&four[k]);
            scorer.Score();
            summary.Add(four[k], scorer, settings);
        }
        summary.Finish();
        ASSERT_EQ(summary.GroupCount(), 4);
        for (int s = 0; s < 12; ++s) {
            std::vector<int> p;
            for (const TGroupRow& row : summary.Rows()) p.push_back(row.Percent[s]);
            std::sort(p.begin(), p.end());
            ASSERT_TRUE(p[0] < p[1] && p[1] < p[2] && p[2] < p[3])
                << "scale " << s + 1 << ": scores not distinct";
            EXPECT_EQ(summary.Scales()[s].Median, (p[1] + p[2]) / 2.0)
                << "scale " << s + 1 << ", order " << testing::PrintToString(order);
        }
    } while (std::next_permutation(order.begin(), order.end()));

    // Larger groups, even and odd, of scores in a random order.
    std::mt19937 random(33);
    for (const int size : {2, 6, 10, 11, 24, 40, 41, 100}) {
        SCOPED_TRACE(testing::Message() << "a group of " << size);
        TGroupSummary summary;
        std::array<std::vector<int>, 12> scores;
        for (int k = 0; k < size; ++k) {
            std::array<int, 12> raw;
            for (int& r : raw) r = 1 + int(random() % 24);
            TRespData record = HandScored(raw);
            scorer.SetRespData(&record);
            scorer.Score();
            summary.Add(record, scorer, settings);
            // Percents are read from the row just added; hand-scored rows carry no missing-item
            // flag, so each one counts toward the median.
            for (int s = 0; s < 12; ++s) scores[s].push_back(summary.Rows().back().Percent[s]);
        }
        summary.Finish();
        for (int s = 0; s < 12; ++s)
            EXPECT_EQ(summary.Scales()[s].Median, Median(scores[s])) << "scale " << s + 1;
    }
}

TEST(GroupSummary, TooManyMissingMeansMoreUnscorableResponsesThanTheMaximum)
{
    TZIAScoreResp scorer;
    for (const int maximum : {0, 1, 7, 30}) {
        TDefaults settings;
        settings.MaxMissingItems = maximum;
        TGroupSummary summary;
        int counted = 0;
        // With maximum 0 the value -1 is skipped, leaving three records; only missing counts at or
        // below the maximum stay unflagged, which gives 1 counted for 0 and 2 otherwise.
        for (const int missing : {maximum - 1, maximum, maximum + 1, maximum + 2}) {
            if (missing < 0) continue;
            SCOPED_TRACE(testing::Message() << "maximum " << maximum << ", " << missing << " missing");
            std::string responses(144, 'A');
            // Blanks alternate between space and '*' on items 0, 4, 8 and so on, checking that
            // both count as unscorable; 32 blanks reach item 124, within the 144.
            for (int i = 0; i < missing; ++i) responses[std::size_t(i) * 4] = i % 2 ? '*' : ' ';
            TRespData record;
            record.SetGender("M");
            record.SetResponsesText(responses);
            scorer.SetRespData(&record);
            scorer.Score();
            ASSERT_EQ(scorer.NOF(), missing);
            summary.Add(record, scorer, settings);
            const bool flagged = summary.Rows().back().Flags.TooManyMissing;
            EXPECT_EQ(flagged, missing > maximum);
            EXPECT_EQ(summary.Rows().back().InGroupTables(), !flagged);
            if (!flagged) ++counted;
        }
        summary.Finish();
        // Only those not flagged count in the group tables.
        EXPECT_EQ(summary.GroupCount(), counted);
        EXPECT_EQ(counted, maximum == 0 ? 1 : 2);
    }
}

TEST(GroupSummary, SpreadsheetFileHoldsEveryRowTheGroupTablesAndTheLeftOut)
{
    TDefaults settings;
    settings.MaxMissingItems = 15;
    std::vector<TMember> group = RandomGroup(40, 7);
    // Names a spreadsheet would misread: a comma, a quote, a formula, accents.
    group[0].Record.SetLastName("O'Neil, \"Jr\"");
    group[1].Record.SetLastName("=HYPERLINK(\"x\")");
    group[2].Record.SetLastName("Bélanger");
    // Full answers give these three something to score, so they become the first three rows, which
    // are the file lines checked below.
    for (int i = 0; i < 3; ++i) {
        group[i].Kind = TKind::Male;
        group[i].Record.SetResponsesText(std::string(72, 'A') + std::string(72, 'B'));
    }
    TGroupSummary summary = Summarize(group, settings);
    summary.AddLeftOut("Held Elsewhere", TLeftOutReason::Locked, "in use");
    summary.Finish();

    std::ostringstream out;
    WriteGroupSummaryCSV(summary, out);
    const std::string text = out.str();
    // The file must begin with a fixed three-byte prefix, which is stripped before splitting into
    // lines.
    ASSERT_EQ(text.substr(0, 3), "\xEF\xBB\xBF");
    const std::vector<std::string> lines = Lines(text.substr(3));

    // Heading, a line per row, a blank line, the scale table, a blank line,
    // the group table, a blank line and the left-out list.
    const std::size_t rows = summary.Rows().size();
    // Each 13 is a heading plus one line per scale or occupational group, and the single line
    // before the entries is the left-out heading.
    ASSERT_EQ(lines.size(), 1 + rows + 1 + 13 + 1 + 13 + 1 + 1 + summary.LeftOut().size());
    // Counts commas outside quotes; a doubled quote toggles twice and so stays inside, so
    // `"O'Neil, ""Jr""",First` counts 2 fields.
    const auto fieldCount = [](const std::string& line) {
        int count = 1;
        bool quoted = false;
        for (const char c : line) {
            if (c == '"') quoted = !quoted;
            if (c == ',' && !quoted) ++count;
        }
        return count;
    };
    const int columns = fieldCount(lines[0]);
    // 22 fixed columns plus two blocks of 12, one per scale or group.
    EXPECT_EQ(columns, 22 + 12 + 12);
    for (std::size_t i = 1; i <= rows; ++i) EXPECT_EQ(fieldCount(lines[i]), columns) << lines[i];
    // rfind with position 0 acts as a starts-with test; a comma or quote wraps the name in quotes
    // and doubles each inner quote.
    EXPECT_EQ(lines[1].rfind("\"O'Neil, \"\"Jr\"\"\",First,", 0), 0u) << lines[1];
    // A name starting with '=' is written with a leading apostrophe, then quoted because it holds
    // quotes.
    EXPECT_EQ(lines[2].rfind("\"'=HYPERLINK(\"\"x\"\")\",", 0), 0u) << lines[2];
    EXPECT_EQ(lines[3].rfind("Bélanger,", 0), 0u);

    EXPECT_TRUE(lines[rows + 1].empty());
    EXPECT_EQ(lines[rows + 2], "Scale,Mean,Median,Among three highest,Respondents");
    const TGroupScale& first = summary.Scales()[0];
    char expected[128];
    // Scale lines show the mean and median to two decimals and end with the number of respondents
    // in the tables.
    std::snprintf(expected, sizeof expected, "Arts and Crafts,%.2f,%.2f,%d,%d", first.Mean, first.Median,
                  first.TopThreeCount, summary.GroupCount());
    EXPECT_EQ(lines[rows + 3], expected);
    // Line rows+1 is blank, rows+2 the scale heading, rows+3 to rows+14 the twelve scales, rows+15
    // blank, so rows+16 is the group heading.
    EXPECT_EQ(lines[rows + 16], "Occupational group,Most similar for,Mean similarity,Respondents");
    // The left-out entry added last ends the file as name, reason text and note.
    EXPECT_EQ(lines.back(), "Held Elsewhere,In use at another workstation,in use");
}
