/*
 * Writes the French error report, one part per call of Step: BeginStep, then the case chosen by
 * StepIndex, then FinishStep. The parts come in a fixed order: start, title box, respondent block,
 * the explanation with the count of failed items, publisher block, a page header with the
 * respondent's name, every response, and the finish.
 */
#include "reports/french/ZIAFrErr.h"

#include <string>

#include "data/RespData.h"
#include "scoring/ZIAScore.h"

bool TFrenchErrorReportHandler::Step()
{
    BeginStep();
    TOutputWriter& out = Out();
    // Each case writes one part of the report. An index above 7 reaches default and writes
    // nothing. FinishStep is then given the last index, 7, and the count, 8.
    switch (StepIndex) {
    case 0:
        StartReport(false);
        break;
    case 1:
        WriteFrenchTitle("Rapport des Erreurs");
        out.WriteBlankLine();
        break;
    case 2:
        WriteRespondentBlock();
        out.WriteBlankLine();
        break;
    case 3:
        out.SetParagraph(ALIGN_LEFT, 0, 0, 0, 0, 0);
        // The count from Scorer->NOF() is spliced into the first run, so 14 gives "Vos réponses à
        // 14 ". Only the final run, "Professionnels.", passes true.
        out.WriteText("Vos réponses à " + std::to_string(Scorer->NOF()) + " ", 0, STYLE_NONE,
                      false);
        out.WriteText("items étaient soit omises ou remplies incorrectement. ", 0, STYLE_NONE,
                      false);
        out.WriteText("Puisque ce nombre dépasse le nombre maximum d'items incomplets permis, le "
                      "rapport n'a pas été produit. Il faut fournir les réponses qui manquent ou "
                      "qui sont mal remplies avant de pouvoir produire un rapport valide. La page "
                      "suivante présente toutes vos réponses aux items de l'",
                      0, STYLE_NONE, false);
        out.WriteText("Inventaire Zelvenor des Intérêts ", 0, STYLE_NONE, false);
        out.WriteText("Professionnels.", 0, STYLE_NONE, true);
        out.EndBox();
        out.WriteBlankLine();
        break;
    case 4:
        WritePublisherBlock("2019");
        break;
    case 5:
        WritePageHeader("Rapport des erreurs (IZIP)", RespData->FullName());
        break;
    case 6:
        // One blank line after the table, and no closing notice line after it.
        WriteResponsesSection();
        out.WriteBlankLine();
        break;
    case 7:
        FinishReport();
        break;
    default:
        break;
    }
    return FinishStep(StepCount - 1, StepCount);
}
