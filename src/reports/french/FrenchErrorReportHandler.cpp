#include "reports/french/FrenchErrorReportHandler.h"

#include <string>

#include "reports/ReportPlan.h"
#include "scoring/ZIAScoreResp.h"

void TFrenchErrorReportHandler::WriteReportTitle()
{
    WriteFrenchTitle({{"Rapport des Erreurs", -3, STYLE_BOLD | STYLE_ITALIC, true}});
}

void TFrenchErrorReportHandler::WriteErrorExplanation()
{
    TOutputWriter& out = Out();
    out.SetParagraph(ALIGN_LEFT, 0, 0, 0, 0, 0);
    // The value of Scorer->NOF() becomes the count in the opening sentence, with a space on each
    // side of it.
    out.WriteText("Vos réponses à " + std::to_string(Scorer->NOF()) + " ", 0, STYLE_NONE, false);
    out.WriteText("items étaient soit omises ou remplies incorrectement. ", 0, STYLE_NONE, false);
    out.WriteText("Puisque ce nombre dépasse le nombre maximum d'items incomplets permis, le "
                  "rapport n'a pas été produit. Il faut fournir les réponses qui manquent ou "
                  "qui sont mal remplies avant de pouvoir produire un rapport valide. La page "
                  "suivante présente toutes vos réponses aux items de l'",
                  0, STYLE_NONE, false);
    out.WriteText("Inventaire Zelvenor des Intérêts ", 0, STYLE_NONE, false);
    // Only this last piece passes true, which closes the paragraph; the earlier pieces run on
    // inside it.
    out.WriteText("Professionnels.", 0, STYLE_NONE, true);
}

bool TFrenchErrorReportHandler::Step()
{
    return ReportStep(*this, {ErrorReportPartsWithoutCopyright, "Rapport des erreurs (IZIP)", "2019", "", 1});
}
