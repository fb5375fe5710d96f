/*
 * Writes the United States job table headings and a group's page text, and builds one group's page
 * writer through the CreateGroupPage template.
 */
#include "reports/english/ZIAUSOccupation.h"

#include "reports/texts/GroupText.h"

void TZIAUSOccupation::WriteJobTable() { WriteTable("Sample Job", "O*Net Code"); }

void TZIAUSOccupation::WriteGroup(int group, const std::vector<std::string>& jobs)
{
    WriteGroupText(EnglishGroupDescription(group, false), EnglishGroupPointer(false), jobs);
}

std::unique_ptr<TZIAOccupation> CreateUSOccupation(int group, TOutputWriter* output)
{
    // The template arguments give the base type first, then the twelve leaf types in group order;
    // group and output pass through unchanged.
    return CreateGroupPage<TZIAOccupation, TZIAUSOccupation01, TZIAUSOccupation02, TZIAUSOccupation03,
                           TZIAUSOccupation04, TZIAUSOccupation05, TZIAUSOccupation06, TZIAUSOccupation07,
                           TZIAUSOccupation08, TZIAUSOccupation09, TZIAUSOccupation10, TZIAUSOccupation11,
                           TZIAUSOccupation12>(group, output);
}
