#pragma once
// The scorer: raw scale scores, the validity indices, the percent scores by
// male, female and combined norms, and the similarity to the 12 occupational
// groups.
//
//     TZIAScoreResp scorer;
//     scorer.SetRespData(&record);
//     scorer.Score();
//     scorer.RawScores()[s - 1], scorer.Similarity()[g - 1], scorer.RCI() ...
//
// One scorer can score any number of records: every Score starts afresh.
// Arrays are indexed from 0: element s - 1 belongs to scale s (or group g - 1
// to group g in Similarity).  OccupationOrder holds group numbers 1 to 12.
#include <array>
#include <cstdint>

#include "data/RespData.h"
#include "scoring/Correlation.h"
#include "scoring/ZIAScoreKey.h"

using TPercentScores = std::array<std::int32_t, ZIA_SCALES>;
using TSimilarities = std::array<double, ZIA_GROUPS>;
using TOccupationOrder = std::array<std::int32_t, ZIA_GROUPS>;

// Norm groups, from the record's gender.  Without a usable gender the male
// norms are used wherever a choice is made.
enum : std::int32_t { NormGroupNone = 0, NormGroupMale = 1, NormGroupFemale = 2 };

class TZIAScoreResp {
public:
    TZIAScoreResp();

    // Sets every result to zero, NormGroup included.
    void Clear();
    // The record the next Score works on (not owned; may be null).
    void SetRespData(TRespData* record) { FRespData = record; }
    TRespData* RespData() const { return FRespData; }

    // Clear, DetermineNormGroup, ScoreScales, ScoreOccupations.  Writes the
    // record's ScoreSource and nothing else.  Without a record, scores an
    // empty one.
    void Score();
    // NormGroup from Gender: "F" 2, "M" 1, anything else 0 (case counts).
    void DetermineNormGroup();
    // Chooses the score source, fills RawScores, NOF, POF, RCI and the
    // percent scores.
    void ScoreScales();
    // Raw scores of a response string into raw; sets NOF, POF and RCI.
    void ScoreResponses(const TResponses& responses, TScaleScores& raw);
    // Similarity to every occupational group and their order.
    void ScoreOccupations();

    // --- results ---------------------------------------------------------------
    std::int32_t NormGroup() const { return FNormGroup; }
    const TScaleScores& RawScores() const { return FRawScores; }
    const TPercentScores& MalePercent() const { return FMalePercent; }
    const TPercentScores& FemalePercent() const { return FFemalePercent; }
    const TPercentScores& CombinedPercent() const { return FCombinedPercent; }
    // By group number - 1, in group order.
    const TSimilarities& Similarity() const { return FSimilarity; }
    // Group numbers from most to least similar.
    const TOccupationOrder& OccupationOrder() const { return FOccupationOrder; }
    // Number of failed responses, 0 to 144.
    std::int32_t NOF() const { return FNOF; }
    // Percentage of failed responses, 0 to 100, rounded half up.
    std::int32_t POF() const { return FPOF; }
    // Response consistency index: a 32-bit float result widened.
    double RCI() const { return FRCI; }

    const TZIAScoreKey& Key() const { return FKey; }

private:
    TRespData* FRespData = nullptr;
    // Scored in place of a record when none is attached.
    TRespData FNoRecord;
    TRespData& Record() { return FRespData ? *FRespData : FNoRecord; }
    TZIAScoreKey FKey;
    // The scoring key read the other way round: per item and option number
    // (0 none, 1 "A", 2 "B") the half-scale counter it adds to: 0..11 the odd
    // halves of scales 1..12, 12..23 the even halves, 24 a counter nobody reads.
    std::array<std::array<std::uint8_t, 3>, ZIA_ITEMS> FCounter{};
    // What the similarity needs of each occupational profile alone.
    std::array<TCorrelationSide, ZIA_GROUPS> FProfileSides{};

    std::int32_t FNormGroup = 0;
    TScaleScores FRawScores{};
    TPercentScores FMalePercent{};
    TPercentScores FFemalePercent{};
    TPercentScores FCombinedPercent{};
    TOccupationOrder FOccupationOrder{};
    TSimilarities FSimilarity{};
    std::int32_t FNOF = 0;
    std::int32_t FPOF = 0;
    double FRCI = 0;
};

// Fills order[0..n-1] with 1..n ranked by values[0..n-1], highest first, by
// the exchange sort the occupational ranking has always used: equal values are
// never exchanged with each other, yet do not keep their numbering order
// (0.1, 0.2, 0.1, 0.2 give 2, 4, 3, 1).
void ExchangeSortOrder(const double* values, std::int32_t* order, int n);

// --- bands the reports word their text by (on the stored values) -------------

enum class TPOFBand { Normal, Above5 };
enum class TRCIBand { Normal, Moderate, Low };
enum class TSimilarityBand { VeryDissimilar, Dissimilar, Neutral, ModeratelySimilar, Similar, VerySimilar };

// Normal up to 5, above 5% from 6.
TPOFBand POFBand(std::int32_t pof);
// Normal above 0.50, moderate above 0.30 up to 0.50, low up to 0.30.
TRCIBand RCIBand(double rci);
// Very Dissimilar below -0.60, Dissimilar up to -0.25, Neutral up to 0.25,
// Moderately Similar up to 0.40, Similar up to 0.60, Very Similar above.
TSimilarityBand SimilarityBand(double similarity);
// "Very Dissimilar" ... "Very Similar", or the French report's labels (UTF-8).
const char* SimilarityBandText(TSimilarityBand band, bool french = false);
