/*
 * Writes the Canadian job table headings and a group's page text, and builds one group's page
 * writer through the CreateGroupPage template.
 */
#include "reports/english/ZIACNOccupation.h"

#include "reports/texts/GroupText.h"

void TZIACNOccupation::WriteJobTable() { WriteTable("Sample Job", "NOC Code"); }

void TZIACNOccupation::WriteGroup(int group, const std::vector<std::string>& jobs)
{
    WriteGroupText(EnglishGroupDescription(group, true), EnglishGroupPointer(true), jobs);
}

std::unique_ptr<TZIAOccupation> CreateCNOccupation(int group, TOutputWriter* output)
{
    // The template arguments give the base type first, then the twelve leaf types in group order;
    // group and output pass through unchanged.
    return CreateGroupPage<TZIAOccupation, TZIACNOccupation01, TZIACNOccupation02, TZIACNOccupation03,
                           TZIACNOccupation04, TZIACNOccupation05, TZIACNOccupation06, TZIACNOccupation07,
                           TZIACNOccupation08, TZIACNOccupation09, TZIACNOccupation10, TZIACNOccupation11,
                           TZIACNOccupation12>(group, output);
}
