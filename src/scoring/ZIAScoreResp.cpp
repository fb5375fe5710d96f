#include "scoring/ZIAScoreResp.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {
constexpr std::uint8_t NoCounter = 2 * ZIA_SCALES;

// Option numbers of all 256 byte values, so that counting needs no branch.
struct TOptionTable {
    std::uint8_t Option[256] = {};
    constexpr TOptionTable()
    {
        for (int ch = 0; ch < 256; ++ch)
            Option[ch] = static_cast<std::uint8_t>(TRespData::IsValidResponse(static_cast<char>(ch)));
    }
};
constexpr TOptionTable OptionTable;
}  // namespace

TZIAScoreResp::TZIAScoreResp()
{
    for (auto& counters : FCounter) counters.fill(NoCounter);
    for (int s = 0; s < ZIA_SCALES; ++s)
        for (int p = 0; p < ZIA_KEY_ITEMS; ++p) {
            const std::int32_t code = FKey.ScoringKey[s][p];
            const int item = code / 10, option = code % 10;
            if (item < 1 || item > ZIA_ITEMS || option < 1 || option > 2) continue;
            // Positions 1, 3, ... (index 0, 2, ...) are the odd half.
            FCounter[item - 1][option] = static_cast<std::uint8_t>(p % 2 == 0 ? s : ZIA_SCALES + s);
        }
    for (int g = 0; g < ZIA_GROUPS; ++g)
        FProfileSides[g] = CorrelationSide(FKey.OccupationalProfiles[g].data(), ZIA_SCALES);
    Clear();
}

void TZIAScoreResp::Clear()
{
    FNormGroup = NormGroupNone;
    FRawScores.fill(0);
    FMalePercent.fill(0);
    FFemalePercent.fill(0);
    FCombinedPercent.fill(0);
    FOccupationOrder.fill(0);
    FSimilarity.fill(0);
    FNOF = 0;
    FPOF = 0;
    FRCI = 0;
}

void TZIAScoreResp::Score()
{
    Clear();
    DetermineNormGroup();
    ScoreScales();
    ScoreOccupations();
}

void TZIAScoreResp::DetermineNormGroup()
{
    const std::string& gender = Record().Gender();
    FNormGroup = gender == "F" ? NormGroupFemale : gender == "M" ? NormGroupMale : NormGroupNone;
}

void TZIAScoreResp::ScoreScales()
{
    TRespData& record = Record();

    record.ScoreSource = TScoreSource::None;
    if (TRespData::HasResponses(record.Responses)) record.ScoreSource = TScoreSource::Responses;
    else if (TRespData::HasScaleScores(record.ScaleScores)) record.ScoreSource = TScoreSource::Scales;

    if (record.ScoreSource == TScoreSource::Scales) {
        FRawScores = record.ScaleScores;
        FNOF = 0;
        FPOF = 0;
        FRCI = 0;
    } else {
        ScoreResponses(record.Responses, FRawScores);
    }

    for (int s = 0; s < ZIA_SCALES; ++s) {
        // Scale scores entered by hand are kept to 0..24 by the editors and by
        // import; one that came by another road must still not index outside
        // the norm tables.
        const int r = std::clamp<std::int32_t>(FRawScores[s], 0, ZIA_MAX_RAW);
        FMalePercent[s] = FKey.MaleNorms[s][r];
        FFemalePercent[s] = FKey.FemaleNorms[s][r];
        FCombinedPercent[s] = FKey.CombinedNorms[s][r];
    }
}

void TZIAScoreResp::ScoreResponses(const TResponses& responses, TScaleScores& raw)
{
    FRCI = 0;
    // Each valid response adds one to the half scale its key position falls in.
    std::int32_t counts[2 * ZIA_SCALES + 1] = {};
    for (int item = 0; item < ZIA_ITEMS; ++item)
        ++counts[FCounter[item][OptionTable.Option[static_cast<unsigned char>(responses[item])]]];
    const std::int32_t* odd = counts;
    const std::int32_t* even = counts + ZIA_SCALES;
    std::int32_t valid = 0;
    for (int s = 0; s < ZIA_SCALES; ++s) {
        raw[s] = odd[s] + even[s];
        valid += raw[s];
    }
    FNOF = ZIA_ITEMS - valid;
    // The percentage rounded half up: trunc(NOF / 144 * 100 + 0.5).
    FPOF = (FNOF * 200 + ZIA_ITEMS) / (2 * ZIA_ITEMS);
    FRCI = Correlate(odd, even, ZIA_SCALES, true);
}

void TZIAScoreResp::ScoreOccupations()
{
    // Without a usable gender the respondent is compared by male norms.
    const TPercentScores& profile = FNormGroup == NormGroupFemale ? FFemalePercent : FMalePercent;
    // Correlate of the profile with each group's row, with what depends on
    // one side alone worked once.
    const TCorrelationSide side = CorrelationSide(profile.data(), ZIA_SCALES);
    for (int g = 0; g < ZIA_GROUPS; ++g) {
        const float cross = CrossSum(profile.data(), FKey.OccupationalProfiles[g].data(), ZIA_SCALES);
        FSimilarity[g] = CorrelateSides(side, FProfileSides[g], cross, ZIA_SCALES, false);
    }

    ExchangeSortOrder(FSimilarity.data(), FOccupationOrder.data(), ZIA_GROUPS);
}

void ExchangeSortOrder(const double* values, std::int32_t* order, int n)
{
    // A plain exchange sort, highest first.  Its way with equal values is the
    // order the reports have always printed, so it is kept exactly.
    double small[ZIA_GROUPS];
    std::vector<double> large;
    double* value = small;
    if (n > ZIA_GROUPS) {
        large.resize(static_cast<std::size_t>(n));
        value = large.data();
    }
    for (int k = 0; k < n; ++k) {
        value[k] = values[k];
        order[k] = k + 1;
    }
    for (int a = 0; a < n - 1; ++a)
        for (int b = a + 1; b < n; ++b)
            if (value[a] < value[b]) {
                std::swap(value[a], value[b]);
                std::swap(order[a], order[b]);
            }
}

// The limits 0.30, -0.60, 0.40 and 0.60 are the extended-precision values
// nearest those decimals (long double on x86-64); -0.25, 0.25 and 0.50 are
// exact.  A single-precision value nearest 0.6 thus lies above the limit.

TPOFBand POFBand(std::int32_t pof) { return pof <= 5 ? TPOFBand::Normal : TPOFBand::Above5; }

TRCIBand RCIBand(double rci)
{
    if (rci > 0.50) return TRCIBand::Normal;
    if (rci > 0.30L) return TRCIBand::Moderate;
    return TRCIBand::Low;
}

TSimilarityBand SimilarityBand(double s)
{
    if (s < -0.60L) return TSimilarityBand::VeryDissimilar;
    if (s <= -0.25) return TSimilarityBand::Dissimilar;
    if (s <= 0.25) return TSimilarityBand::Neutral;
    if (s <= 0.40L) return TSimilarityBand::ModeratelySimilar;
    if (s <= 0.60L) return TSimilarityBand::Similar;
    return TSimilarityBand::VerySimilar;
}

const char* SimilarityBandText(TSimilarityBand band, bool french)
{
    switch (band) {
    case TSimilarityBand::VeryDissimilar:
        return french ? "Très différent" : "Very Dissimilar";
    case TSimilarityBand::Dissimilar:
        return french ? "Différent" : "Dissimilar";
    case TSimilarityBand::Neutral:
        return french ? "Neutre" : "Neutral";
    case TSimilarityBand::ModeratelySimilar:
        return french ? "Modérément semblable" : "Moderately Similar";
    case TSimilarityBand::Similar:
        return french ? "Semblable" : "Similar";
    case TSimilarityBand::VerySimilar:
        return french ? "Très semblable" : "Very Similar";
    }
    return "";
}
