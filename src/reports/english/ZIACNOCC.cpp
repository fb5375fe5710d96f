/*
 * Writes Canadian occupation pages. The job table gets the Sample Job and NOC Code headings.
 * WriteGroup pairs a group's description and pointer text with its jobs, and CreateCNOccupation
 * builds the page writer of one group.
 */
#include "reports/english/ZIACNOCC.h"

#include "reports/english/GroupText.h"

void TZIACNOccupation::WriteJobTable() { WriteTable("Sample Job", "NOC Code"); }

void TZIACNOccupation::WriteGroup(int group, const std::vector<std::string>& jobs)
{
    // True selects the Canadian texts; the United States class passes false to the same two
    // functions.
    WriteGroupText(EnglishGroupDescription(group, true), EnglishGroupPointer(true), jobs);
}

std::unique_ptr<TZIAOccupation> CreateCNOccupation(int group, TOutputWriter* output)
{
    switch (group) {
    case 1: return std::make_unique<TZIACNOccupation01>(output);
    case 2: return std::make_unique<TZIACNOccupation02>(output);
    case 3: return std::make_unique<TZIACNOccupation03>(output);
    case 4: return std::make_unique<TZIACNOccupation04>(output);
    case 5: return std::make_unique<TZIACNOccupation05>(output);
    case 6: return std::make_unique<TZIACNOccupation06>(output);
    case 7: return std::make_unique<TZIACNOccupation07>(output);
    case 8: return std::make_unique<TZIACNOccupation08>(output);
    case 9: return std::make_unique<TZIACNOccupation09>(output);
    case 10: return std::make_unique<TZIACNOccupation10>(output);
    case 11: return std::make_unique<TZIACNOccupation11>(output);
    case 12: return std::make_unique<TZIACNOccupation12>(output);
    // Any other number, such as 0 or 13, gives null, so callers check the result.
    default: return nullptr;
    }
}
