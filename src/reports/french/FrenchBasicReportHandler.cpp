/*
 * Writes the French Basic report's titles and the first page of its counsellor summary, and runs
 * each report step through the shared plan of Basic parts.
 */
#include "reports/french/FrenchBasicReportHandler.h"

#include "reports/ReportPlan.h"

void TFrenchBasicReportHandler::WriteReportTitle()
{
    WriteFrenchTitle({{"Rapport de base ", -3, STYLE_BOLD | STYLE_ITALIC, true}});
}

void TFrenchBasicReportHandler::WriteSummaryTitle()
{
    WriteFrenchTitle({{"Résumé du rapport pour le ", -2, STYLE_BOLD | STYLE_ITALIC, false},
                      {"conseiller/la conseillère ", -2, STYLE_BOLD | STYLE_ITALIC, true}});
}

// The summary title, the respondent block and the profile graph are written in that order, each
// followed by a blank line.
void TFrenchBasicReportHandler::WriteCounsellorSummary()
{
    TOutputWriter& out = Out();
    WriteSummaryTitle();
    out.WriteBlankLine();
    WriteRespondentBlock();
    out.WriteBlankLine();
    WriteProfileGraph();
    out.WriteBlankLine();
}

bool TFrenchBasicReportHandler::Step()
{
    return ReportStep(*this, {BasicReportParts, "Rapport de base", "2019", "1997 - 2018"});
}
