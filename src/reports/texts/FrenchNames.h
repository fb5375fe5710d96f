#pragma once
// The French names of the 12 scales and of the 12 occupational groups.  The
// French reports print them, and so does the group summary in French.
#include <array>

// Scale names in scale order, as the profile graph prints them.
extern const std::array<const char*, 12> FrenchScaleNames;
// Occupational group names in group order: the similarity table and the
// group page titles use the same names.
extern const std::array<const char*, 12> FrenchGroupNames;
