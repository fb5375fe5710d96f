/*
 * Writes the Basic report's title box and runs its steps through the shared ReportStep plan.
 */
#include "reports/BasicReportHandler.h"

#include "reports/ReportPlan.h"

void TBasicReportHandler::WriteReportTitle()
{
    WriteEnglishTitle("Zelvenor Interest Assessment (ZIA)", "Basic Report");
}

bool TBasicReportHandler::Step()
{
    return ReportStep(*this, {BasicReportParts, "ZIA Basic Report", "2019", "1997 - 2018"});
}
