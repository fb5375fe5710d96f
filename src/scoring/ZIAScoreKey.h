#pragma once
// The constant tables of the inventory: the scoring key, the three norm
// tables and the occupational group profiles.  Scales and groups are numbered
// 1 to 12; the arrays are indexed from 0 (row s - 1 is scale s).
#include <array>
#include <cstdint>

#include "data/RespData.h"

constexpr int ZIA_GROUPS = 12;     // occupational groups
constexpr int ZIA_KEY_ITEMS = 24;  // key entries per scale
constexpr int ZIA_MAX_RAW = 24;    // highest raw scale score

using TScoringKeyTable = std::array<std::array<std::int32_t, ZIA_KEY_ITEMS>, ZIA_SCALES>;
using TNormTable = std::array<std::array<std::int32_t, ZIA_MAX_RAW + 1>, ZIA_SCALES>;
using TProfileTable = std::array<std::array<std::int32_t, ZIA_SCALES>, ZIA_GROUPS>;

// Names the reports print, by scale and by occupational group (index 0 is 1).
extern const char* const ScaleNames[ZIA_SCALES];
extern const char* const OccupationalGroupNames[ZIA_GROUPS];

class TZIAScoreKey {
public:
    TZIAScoreKey();

    // ScoringKey[s][p]: item * 10 + option of position p + 1 of scale s + 1.
    TScoringKeyTable ScoringKey;
    // Norms[s][r]: percent score of raw score r on scale s + 1.
    TNormTable MaleNorms;
    TNormTable FemaleNorms;
    TNormTable CombinedNorms;
    // OccupationalProfiles[g][s]: group g + 1's percent score on scale s + 1.
    TProfileTable OccupationalProfiles;
};
