/*
 * Writes the error report's title and its explanation, and runs its steps through the shared
 * ReportStep plan.
 */
#include "reports/ErrorReportHandler.h"

#include "reports/ReportPlan.h"
#include "scoring/ZIAScoreResp.h"

void TErrorReportHandler::WriteReportTitle()
{
    // "Assesment" is this report's own spelling of its title.
    WriteEnglishTitle("Zelvenor Interest Assesment (ZIA)", "Error Report");
}

void TErrorReportHandler::WriteErrorExplanation()
{
    // The count in the first sentence is Scorer->NOF(), the same figure the data report prints as
    // NOF. The paragraph is left open for the caller to close.
    Layout().Paragraph(
        "Responses to " + std::to_string(Scorer->NOF()) +
        " items were either omitted or incorrectly marked.  Because this number exceeds the maximum "
        "number of allowed missing responses, a report has not been generated. The omitted or "
        "incorrectly marked responses must be supplied before an accurate report can be produced. "
        "The following page contains a table listing all of your responses to the items of the "
        "Zelvenor Interest Assessment (ZIA).");
}

bool TErrorReportHandler::Step()
{
    return ReportStep(*this, {ErrorReportParts, "ZIA Error Report", "2019", "2019", 2});
}
