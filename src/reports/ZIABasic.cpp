/*
 * Writes the Basic report's title and runs each step through the shared Basic report plan.
 */
#include "reports/ZIABasic.h"

#include "reports/ZIASteps.h"

void TBasicReportHandler::WriteReportTitle()
{
    WriteEnglishTitle("Zelvenor Interest Assessment (ZIA)", "Basic Report");
}

bool TBasicReportHandler::Step()
{
    return ReportStep(*this, {BasicReportParts, "ZIA Basic Report", "2019", "1997 - 2018"});
}
