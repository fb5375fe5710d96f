/*
 * Builds the group summary's numbers from scored respondents and writes them as a comma-delimited
 * file. Add turns each record and its scorer into a row, or into a left-out entry when nothing was
 * scored. Finish then computes the per-scale and per-group tables from all rows, so it must run
 * after the last Add and before WriteGroupSummaryCSV reads Scales, Occupations or GroupCount. A
 * row with too many missing responses stays in the file's respondent lines but is skipped by the
 * tables.
 */
#include "reports/GroupSummary.h"

#include <algorithm>
#include <cstdio>
#include <numeric>
#include <ostream>

#include "app/Defaults.h"
#include "reports/ReportHandler.h"

namespace {

// Picks the percent scores of the norm the scorer used; any norm group other than male or female
// falls back to the combined scores.
const TPercentScores& OwnNormPercent(const TZIAScoreResp& scorer)
{
    switch (scorer.NormGroup()) {
    case NormGroupMale:
        return scorer.MalePercent();
    case NormGroupFemale:
        return scorer.FemalePercent();
    default:
        return scorer.CombinedPercent();
    }
}

// Reorders the caller's vector in place. nth_element leaves the middle-th smallest value at middle
// with only smaller or equal values before it, so for an even count the lower middle is the
// largest of that first half. For example, {40, 10, 30, 20} gives middle 2, upper 30 and lower 20,
// so the median is 25. An empty vector gives 0.
double Median(std::vector<std::int32_t>& values)
{
    if (values.empty()) return 0;
    const std::size_t middle = values.size() / 2;
    std::nth_element(values.begin(), values.begin() + middle, values.end());
    const double upper = values[middle];
    if (values.size() % 2 == 1) return upper;
    const double lower = *std::max_element(values.begin(), values.begin() + middle);
    return (lower + upper) / 2;
}

}  // namespace

TGroupRow MakeGroupRow(const TRespData& record, const TZIAScoreResp& scorer, const TDefaults& settings)
{
    TGroupRow row;
    row.LastName = record.LastName();
    row.FirstName = record.FirstName();
    row.MiddleName = record.MiddleName();
    row.FullName = record.FullName();
    row.IDNumber = record.IDText();
    row.Gender = record.Gender();
    row.Age = record.Age;
    row.Source = record.ScoreSource;
    row.Percent = OwnNormPercent(scorer);

    // Holds the scale numbers 1 to ZIA_SCALES, sorted by falling percent. The stable sort keeps
    // the lower scale number first on ties, so percents 50, 70, 70 with the rest below 50 give top
    // scales 2, 3, 1.
    std::array<std::int32_t, ZIA_SCALES> order{};
    std::iota(order.begin(), order.end(), 1);
    // Equal scores keep their scale order.
    std::stable_sort(order.begin(), order.end(),
                     [&](std::int32_t a, std::int32_t b) { return row.Percent[a - 1] > row.Percent[b - 1]; });
    std::copy_n(order.begin(), row.TopScales.size(), row.TopScales.begin());

    row.Similarity = scorer.Similarity();
    // The scorer's first-ranked group, used as a 1-based group number (BestGroup - 1 indexes
    // Similarity).
    row.BestGroup = scorer.OccupationOrder()[0];

    // Only rows scored from responses get validity indices. Rows with hand-entered scale scores
    // keep zero NOF, POF and RCI and cleared flags, so they always count in the group tables.
    if (record.ScoreSource == TScoreSource::Responses) {
        row.NOF = scorer.NOF();
        row.POF = scorer.POF();
        row.RCI = scorer.RCI();
        row.Flags.TooManyMissing = TooManyMissingResponses(record, scorer, settings);
        row.Flags.POFCaution = POFBand(row.POF) != TPOFBand::Normal;
        row.Flags.Consistency = RCIBand(row.RCI);
    }
    return row;
}

void TGroupSummary::Add(const TRespData& record, const TZIAScoreResp& scorer, const TDefaults& settings)
{
    // Nothing to score gives no row. The entry is named by the full name, or by the ID text when
    // the name is blank.
    if (record.ScoreSource == TScoreSource::None) {
        const std::string name = record.FullName();
        AddLeftOut(name.empty() ? record.IDText() : name, TLeftOutReason::NothingToScore);
        return;
    }
    FRows.push_back(MakeGroupRow(record, scorer, settings));
}

void TGroupSummary::AddLeftOut(const std::string& name, TLeftOutReason reason, const std::string& detail)
{
    FLeftOut.push_back({name, reason, detail});
}

void TGroupSummary::Finish()
{
    // Resets the tables first, so a second Finish after more Adds recomputes them instead of
    // adding to the old counts.
    FScales = {};
    FOccupations = {};
    FGroupCount = 0;
    std::array<std::vector<std::int32_t>, ZIA_SCALES> scores;
    std::array<double, ZIA_SCALES> scaleSums{};
    std::array<double, ZIA_GROUPS> similaritySums{};
    for (const TGroupRow& row : FRows) {
        if (!row.InGroupTables()) continue;
        ++FGroupCount;
        for (int s = 0; s < ZIA_SCALES; ++s) {
            scores[s].push_back(row.Percent[s]);
            scaleSums[s] += row.Percent[s];
        }
        // Each counted row adds one to each of its three top scales, so the TopThreeCount values
        // total three times GroupCount.
        for (const std::int32_t scale : row.TopScales) ++FScales[scale - 1].TopThreeCount;
        for (int g = 0; g < ZIA_GROUPS; ++g) similaritySums[g] += row.Similarity[g];
        ++FOccupations[row.BestGroup - 1].BestCount;
    }
    // With no row in the tables, every mean and median stays 0 and no division by zero happens.
    if (FGroupCount == 0) return;
    for (int s = 0; s < ZIA_SCALES; ++s) {
        FScales[s].Mean = scaleSums[s] / FGroupCount;
        FScales[s].Median = Median(scores[s]);
    }
    for (int g = 0; g < ZIA_GROUPS; ++g) FOccupations[g].MeanSimilarity = similaritySums[g] / FGroupCount;
}

// --- the comma-delimited file ------------------------------------------------------

namespace {

// The apostrophe goes in before the quoting check, so "-5, 3" becomes "'-5, 3" and is then quoted.
// A field is quoted when it holds a comma, a quote, CR or LF, or begins or ends with a space;
// inner quotes are doubled, so say "hi" is written as "say ""hi""".
std::string CsvText(std::string text)
{
    if (!text.empty() && std::string("=+-@\t\r").find(text[0]) != std::string::npos) text.insert(0, "'");
    if (text.find_first_of(",\"\r\n") == std::string::npos &&
        (text.empty() || (text.front() != ' ' && text.back() != ' ')))
        return text;
    std::string quoted = "\"";
    for (const char c : text) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + '"';
}

// Two decimals with a point. A small negative such as -0.004 prints as "-0.00", which is rewritten
// to "0.00" so a zero never shows a sign.
std::string CsvNumber(double value)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.2f", value);
    std::string text = buffer;
    if (text == "-0.00") text = "0.00";
    return text;
}

std::string Yes(bool value) { return value ? "Yes" : "No"; }

const char* ConsistencyText(TRCIBand band)
{
    switch (band) {
    case TRCIBand::Moderate:
        return "Moderate";
    case TRCIBand::Low:
        return "Low";
    default:
        return "Normal";
    }
}

const char* LeftOutText(TLeftOutReason reason)
{
    switch (reason) {
    case TLeftOutReason::Unreadable:
        return "Could not be read";
    case TLeftOutReason::Locked:
        return "In use at another workstation";
    default:
        return "Nothing to score";
    }
}

// Writes the fields as one line, separated by commas.
void Line(std::ostream& out, const std::vector<std::string>& fields)
{
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) out << ',';
        out << fields[i];
    }
    // Each line ends with CR LF.
    out << "\r\n";
}

}  // namespace

void WriteGroupSummaryCSV(const TGroupSummary& summary, std::ostream& out)
{
    // The UTF-8 byte-order mark, so spreadsheets read the names' accented characters as UTF-8.
    out << "\xEF\xBB\xBF";
    std::vector<std::string> heading = {"Last name",
                                        "First name",
                                        "Middle name",
                                        "ID number",
                                        "Gender",
                                        "Age",
                                        "Scored from",
                                        "Highest scale",
                                        "Score",
                                        "Second scale",
                                        "Score",
                                        "Third scale",
                                        "Score",
                                        "Most similar group",
                                        "Similarity",
                                        "NOF",
                                        "POF",
                                        "RCI",
                                        "Too many missing",
                                        "POF above 5%",
                                        "Consistency",
                                        "In group tables"};
    for (int s = 0; s < ZIA_SCALES; ++s) heading.push_back(CsvText(std::string(ScaleNames[s]) + " %"));
    for (int g = 0; g < ZIA_GROUPS; ++g)
        heading.push_back(CsvText(std::string("Similarity: ") + OccupationalGroupNames[g]));
    Line(out, heading);

    // Each line has the same 22 fixed fields as the heading, then ZIA_SCALES percents and
    // ZIA_GROUPS similarities. For rows of hand-entered scores, NOF, POF, RCI and Consistency are
    // left blank, while the Yes/No flags are still written.
    for (const TGroupRow& row : summary.Rows()) {
        const bool responses = row.Source == TScoreSource::Responses;
        std::vector<std::string> fields = {CsvText(row.LastName),
                                           CsvText(row.FirstName),
                                           CsvText(row.MiddleName),
                                           CsvText(row.IDNumber),
                                           CsvText(row.Gender),
                                           std::to_string(row.Age),
                                           responses ? "Responses" : "Scale scores"};
        for (const std::int32_t scale : row.TopScales) {
            fields.push_back(CsvText(ScaleNames[scale - 1]));
            fields.push_back(std::to_string(row.Percent[scale - 1]));
        }
        fields.push_back(CsvText(OccupationalGroupNames[row.BestGroup - 1]));
        fields.push_back(CsvNumber(row.BestSimilarity()));
        fields.push_back(responses ? std::to_string(row.NOF) : "");
        fields.push_back(responses ? std::to_string(row.POF) : "");
        fields.push_back(responses ? CsvNumber(row.RCI) : "");
        fields.push_back(Yes(row.Flags.TooManyMissing));
        fields.push_back(Yes(row.Flags.POFCaution));
        fields.push_back(responses ? ConsistencyText(row.Flags.Consistency) : "");
        fields.push_back(Yes(row.InGroupTables()));
        for (const std::int32_t percent : row.Percent) fields.push_back(std::to_string(percent));
        for (const double similarity : row.Similarity) fields.push_back(CsvNumber(similarity));
        Line(out, fields);
    }

    // A blank line separates the respondent lines from the scale table. Every scale line repeats
    // GroupCount as its Respondents value.
    out << "\r\n";
    Line(out, {"Scale", "Mean", "Median", "Among three highest", "Respondents"});
    for (int s = 0; s < ZIA_SCALES; ++s) {
        const TGroupScale& scale = summary.Scales()[s];
        Line(out, {CsvText(ScaleNames[s]), CsvNumber(scale.Mean), CsvNumber(scale.Median),
                   std::to_string(scale.TopThreeCount), std::to_string(summary.GroupCount())});
    }
    out << "\r\n";
    Line(out, {"Occupational group", "Most similar for", "Mean similarity", "Respondents"});
    for (int g = 0; g < ZIA_GROUPS; ++g) {
        const TGroupOccupation& group = summary.Occupations()[g];
        Line(out, {CsvText(OccupationalGroupNames[g]), std::to_string(group.BestCount),
                   CsvNumber(group.MeanSimilarity), std::to_string(summary.GroupCount())});
    }
    // The left-out section, with its blank line and heading, is written only when at least one
    // respondent was left out.
    if (!summary.LeftOut().empty()) {
        out << "\r\n";
        Line(out, {"Left out", "Reason", "Detail"});
        for (const TLeftOut& left : summary.LeftOut())
            Line(out, {CsvText(left.Name), LeftOutText(left.Reason), CsvText(left.Detail)});
    }
}
