#include "reports/ZIABasic.h"

#include "data/RespData.h"

void TBasicReportHandler::WriteBasicTitle()
{
    TOutputWriter& out = Out();
    out.BeginBox();
    out.WriteText("Zelvenor Interest Assessment (ZIA)", -5, STYLE_BOLD, true);
    out.WriteText("Basic Report", -3, STYLE_BOLD | STYLE_ITALIC, true);
    out.EndBox();
}

bool TBasicReportHandler::Step()
{
    static const std::string Title = "ZIA Basic Report";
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
        WritePageHeader(Title, FullName());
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
        // The counsellor's summary: a page (and on a two-sided job a sheet)
        // of its own, numbered from 1 again, without a page header.
        StartSection(true);
        PageNumber = 1;
        WriteCounsellorSummary();
        break;
    case 12:
        if (!RespData || RespData->ScoreSource != TScoreSource::Scales) {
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
    return FinishStep(LastStep, StepCount);
}
