#include "reports/french/ZIAFRBas.h"

#include "data/RespData.h"
#include "scoring/ZIAScore.h"

namespace {
// Running header text written on steps 5, 7 and 9; each of these comes just before a step that
// writes a page of content.
const char* const HeaderTitle = "Rapport de base";
}

void TFrenchBasicReportHandler::WriteBasicTitle() { WriteFrenchTitle("Rapport de base "); }

void TFrenchBasicReportHandler::WriteSummaryTitle()
{
    TOutputWriter& out = Out();
    out.BeginBox();
    // The inventory name is the same as in WriteFrenchTitle, but here the subtitle is split into
    // two pieces at size -2 rather than one piece at -3.
    out.WriteText("Inventaire Zelvenor des Intérêts ", -5, STYLE_BOLD, false);
    out.WriteText("Professionnels (IZIP)", -5, STYLE_BOLD, true);
    out.WriteText("Résumé du rapport pour le ", -2, STYLE_BOLD | STYLE_ITALIC, false);
    out.WriteText("conseiller/la conseillère ", -2, STYLE_BOLD | STYLE_ITALIC, true);
    out.EndBox();
}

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
    BeginStep();
    TOutputWriter& out = Out();
    switch (StepIndex) {
    case 0:
        StartReport(true);
        break;
    case 1:
        WriteBasicTitle();
        out.WriteBlankLine();
        break;
    case 2:
        WriteRespondentBlock();
        out.WriteBlankLine();
        break;
    case 3:
        WriteReportIntroduction();
        out.WriteBlankLine();
        break;
    case 4:
        WritePublisherBlock("2019");
        break;
    case 5:
    case 7:
    case 9:
        WritePageHeader(HeaderTitle, RespData->FullName());
        break;
    case 6:
        WriteProfilePage();
        break;
    case 8:
        WriteUnderstandingSection();
        out.WriteBlankLine();
        WriteScaleDescriptions();
        break;
    case 10:
        WriteReportSummary();
        break;
    case 11:
        // The counsellor's summary starts on a page of its own, numbered from 1.
        StartSection(true);
        PageNumber = 1;
        WriteCounsellorSummary();
        break;
    case 12:
        // Validity indices are written only when the score source is not Scales; otherwise this
        // step writes nothing but still counts as a step.
        if (RespData->ScoreSource != TScoreSource::Scales) {
            WriteValidityIndices();
            out.WriteBlankLine();
        }
        break;
    case 13:
        WriteCopyrightLine("1997 - 2018");
        break;
    case 14:
        FinishReport();
        break;
    default:
        break;
    }
    return FinishStep(StepCount - 1, StepCount);
}
