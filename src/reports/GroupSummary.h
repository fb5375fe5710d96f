#pragma once
// The numbers of the group summary: one row per respondent reported, the
// group's profile over the 12 scales, how often each occupational group is
// the most similar one, and the respondents left out.  A run adds its
// respondents one at a time as it reads them; only the row is kept, never
// the record, so a large group costs a few hundred bytes a respondent.
//
//     TGroupSummary summary;
//     summary.FileName = "GROUP.ZIA";
//     for each selected respondent: scorer.Score(); summary.Add(record, scorer, settings);
//     summary.AddLeftOut(record-or-key, TLeftOutReason::Locked);   // when it could not be read
//     summary.Finish();        // the group tables
//     WriteGroupSummaryCSV(summary, stream);
#include <array>
#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include "data/RespData.h"
#include "scoring/ZIAScoreResp.h"

class TDefaults;

// The validity flags of one respondent, with the limits of the reports'
// validity section.
struct TGroupFlags {
    bool TooManyMissing = false;              // unscorable responses above the settings' maximum
    bool POFCaution = false;                  // failed responses above 5%
    TRCIBand Consistency = TRCIBand::Normal;  // flagged when Moderate or Low
    bool Any() const { return TooManyMissing || POFCaution || Consistency != TRCIBand::Normal; }
};

// One respondent reported.
struct TGroupRow {
    std::string LastName, FirstName, MiddleName;
    std::string FullName;  // as the reports print it ("John A Smith")
    std::string IDNumber;  // without blanks at either end
    std::string Gender;    // "M", "F" or anything else (unspecified)
    std::int32_t Age = 0;
    TScoreSource Source = TScoreSource::None;  // Responses, or Scales entered by hand
    // Percent scores by the respondent's own norm: male for "M", female for
    // "F", combined otherwise.  Index s - 1 for scale s.
    TPercentScores Percent{};
    // The three scales with the highest percent score, highest first; equal
    // scores in scale order.  Scale numbers 1 to 12.
    std::array<std::int32_t, 3> TopScales{};
    // The most similar occupational group (the reports' ranking) and its similarity.
    std::int32_t BestGroup = 0;
    TSimilarities Similarity{};  // by group number - 1
    double BestSimilarity() const { return Similarity[BestGroup - 1]; }
    std::int32_t NOF = 0;
    std::int32_t POF = 0;
    double RCI = 0;
    TGroupFlags Flags;
    // Whether the row counts in the group tables: not when too many
    // responses are unscorable (the reports show no scores for them either).
    bool InGroupTables() const { return !Flags.TooManyMissing; }
};

enum class TLeftOutReason {
    NothingToScore,  // neither responses nor scale scores
    Unreadable,      // the record could not be found or read
    Locked,          // in use at another workstation
};

struct TLeftOut {
    std::string Name;  // the full name, or the list's text when the record was not read
    TLeftOutReason Reason = TLeftOutReason::NothingToScore;
    std::string Detail;  // the error text, when there was one
};

// One scale over the respondents in the group tables.
struct TGroupScale {
    double Mean = 0;
    double Median = 0;               // the middle score, or the mean of the middle two
    std::int32_t TopThreeCount = 0;  // respondents who have it among their three highest
};

// One occupational group over the respondents in the group tables.
struct TGroupOccupation {
    std::int32_t BestCount = 0;  // respondents whose most similar group it is
    double MeanSimilarity = 0;   // the mean similarity to it of the respondents in the group tables
};

class TGroupSummary {
public:
    // The respondent file's name as the report prints it.
    std::string FileName;

    // A scored respondent: a row, or left out with NothingToScore when the
    // scorer found nothing to score.  The scorer must have scored record.
    void Add(const TRespData& record, const TZIAScoreResp& scorer, const TDefaults& settings);
    void AddLeftOut(const std::string& name, TLeftOutReason reason, const std::string& detail = {});
    // Room for count rows, so a large group is not copied as it grows.
    void Reserve(std::size_t count) { FRows.reserve(count); }

    // Computes the group tables from the rows; call after the last Add.
    void Finish();

    const std::vector<TGroupRow>& Rows() const { return FRows; }
    const std::vector<TLeftOut>& LeftOut() const { return FLeftOut; }
    // Rows counted in the group tables.
    std::int32_t GroupCount() const { return FGroupCount; }
    // Index s - 1 for scale s, g - 1 for group g (after Finish).
    const std::array<TGroupScale, ZIA_SCALES>& Scales() const { return FScales; }
    const std::array<TGroupOccupation, ZIA_GROUPS>& Occupations() const { return FOccupations; }

private:
    std::vector<TGroupRow> FRows;
    std::vector<TLeftOut> FLeftOut;
    std::int32_t FGroupCount = 0;
    std::array<TGroupScale, ZIA_SCALES> FScales{};
    std::array<TGroupOccupation, ZIA_GROUPS> FOccupations{};
};

// The row of one scored respondent (what Add keeps).
TGroupRow MakeGroupRow(const TRespData& record, const TZIAScoreResp& scorer, const TDefaults& settings);

// The same numbers as a comma-delimited file for spreadsheets, UTF-8 with a
// byte-order mark, decimals with a point: a heading line and one line per
// respondent, then a blank line and the group rows (one per scale, then one
// per occupational group), then the respondents left out.  A text field that
// a spreadsheet would take for a formula (it starts with "=", "+", "-", "@")
// is written with an apostrophe in front.
void WriteGroupSummaryCSV(const TGroupSummary& summary, std::ostream& out);
