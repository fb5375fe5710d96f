/*
 * Writes United States occupation pages. The job table gets the Sample Job and O*Net Code
 * headings. WriteGroup pairs a group's description and pointer text with its jobs, and
 * CreateUSOccupation builds one group's page writer.
 */
#include "reports/english/ZIAUSOCC.h"

#include "reports/english/GroupText.h"

void TZIAUSOccupation::WriteJobTable() { WriteTable("Sample Job", "O*Net Code"); }

void TZIAUSOccupation::WriteGroup(int group, const std::vector<std::string>& jobs)
{
    // False selects the United States texts; the Canadian class passes true to the same two
    // functions.
    WriteGroupText(EnglishGroupDescription(group, false), EnglishGroupPointer(false), jobs);
}

std::unique_ptr<TZIAOccupation> CreateUSOccupation(int group, TOutputWriter* output)
{
    switch (group) {
    case 1: return std::make_unique<TZIAUSOccupation01>(output);
    case 2: return std::make_unique<TZIAUSOccupation02>(output);
    case 3: return std::make_unique<TZIAUSOccupation03>(output);
    case 4: return std::make_unique<TZIAUSOccupation04>(output);
    case 5: return std::make_unique<TZIAUSOccupation05>(output);
    case 6: return std::make_unique<TZIAUSOccupation06>(output);
    case 7: return std::make_unique<TZIAUSOccupation07>(output);
    case 8: return std::make_unique<TZIAUSOccupation08>(output);
    case 9: return std::make_unique<TZIAUSOccupation09>(output);
    case 10: return std::make_unique<TZIAUSOccupation10>(output);
    case 11: return std::make_unique<TZIAUSOccupation11>(output);
    case 12: return std::make_unique<TZIAUSOccupation12>(output);
    // Any other number, such as 0 or 13, gives null, so callers check the result.
    default: return nullptr;
    }
}
