#include "reports/ZIAError.h"

#include "scoring/ZIAScore.h"

bool TErrorReportHandler::Step()
{
    // BeginStep stops a generator that Prepare never bound, before anything is written.
    BeginStep();
    TOutputWriter& out = Out();
    switch (StepIndex) {
    case 0:
        StartReport(false);
        break;
    case 1:
        // "Assesment" is this report's own spelling of its title.
        out.BeginBox();
        out.WriteText("Zelvenor Interest Assesment (ZIA)", -5, STYLE_BOLD, true);
        out.WriteText("Error Report", -3, STYLE_BOLD | STYLE_ITALIC, true);
        out.EndBox();
        out.WriteBlankLine();
        break;
    case 2:
        WriteRespondentBlock();
        out.WriteBlankLine();
        break;
    case 3:
        out.ResetParagraph();
        // The count is the scorer's NOF, or 0 when no scorer is bound.
        out.WriteText(
            "Responses to " + std::to_string(Scorer ? Scorer->NOF() : 0) + " " +
                "items were either omitted or incorrectly marked.  Because this number exceeds the "
                "maximum number of allowed missing responses, a report has not been generated. The "
                "omitted or incorrectly marked responses must be supplied before an accurate report "
                "can be produced. The following page contains a table listing all of your responses "
                "to the items of the Zelvenor Interest Assessment (ZIA).",
            0, STYLE_NONE, true);
        out.EndBox();
        out.WriteBlankLine();
        break;
    case 4:
        WritePublisherBlock("2019");
        break;
    case 5:
        WritePageHeader("ZIA Error Report", FullName());
        break;
    case 6:
        WriteResponsesSection();
        out.WriteBlankLine();
        out.WriteBlankLine();
        break;
    case 7:
        WriteCopyrightLine("2019");
        break;
    case 8:
        FinishReport();
        break;
    // A StepIndex past the last case writes nothing, and FinishStep alone decides the result.
    default:
        break;
    }
    // Passes the last step 8 and the progress divisor 9 declared in the class.
    return FinishStep(LastStep, StepCount);
}
