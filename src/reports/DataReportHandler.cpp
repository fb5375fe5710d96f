/*
 * Writes the data report as labelled lines of plain text, one step per part. Step brackets each
 * part with BeginStep and FinishStep. Each Lines method builds its part from RespData and Scorer
 * without writing anything, so the lines can be checked apart from the output. WriteLines sends
 * each line on as a whole line.
 */
#include "reports/DataReportHandler.h"

#include "app/Defaults.h"
#include "data/RespData.h"
#include "scoring/ZIAScoreResp.h"

namespace {

// The values follow the label, separated by commas without spaces. For example, "RAW = " with {3,
// 5} gives "RAW = 3,5", and no values give the label alone.
template <typename Values, typename Format>
std::string JoinValues(const std::string& label, const Values& values, Format format)
{
    std::string line = label;
    bool first = true;
    for (const auto& value : values) {
        if (!first) line += ",";
        line += format(value);
        first = false;
    }
    return line;
}

std::string Decimal(std::int32_t value) { return std::to_string(value); }

// The data report is there to be copied into other programs: its numbers
// always take the point, whatever the user's decimal separator (a comma
// would also run into the commas between the values).
std::string PointDecimals(double value) { return FormatTwoDecimals(value, '.'); }

}  // namespace

std::vector<std::string> TDataReportHandler::IdentificationLines() const
{
    // Six lines in a fixed order. Only the age is converted from a number here.
    return {
        "LNM = " + RespData->LastName(),           "FNM = " + RespData->FirstName(),
        "MNM = " + RespData->MiddleName(),         "IDN = " + RespData->IDNumber(),
        "SEX = " + GenderText(RespData->Gender()), "AGE = " + std::to_string(RespData->Age),
    };
}

std::vector<std::string> TDataReportHandler::ResponseLines() const
{
    std::vector<std::string> lines;
    // A respondent scored from scales has no item responses, so step 2 writes nothing.
    if (RespData->ScoreSource == TScoreSource::Scales) return lines;
    for (int row = 0; row < 12; ++row) {
        // There are 12 rows of 12 responses, read from Responses at row * 12 + i. Row labels are
        // padded to two digits: row 0 gives "R01 = " and row 11 gives "R12 = ".
        std::string line = "R" + std::string(row < 9 ? "0" : "") + std::to_string(row + 1) + " = ";
        for (int i = 0; i < 12; ++i) {
            const char response = RespData->Responses[row * 12 + i];
            if (i > 0) line += ", ";
            // Responses that IsValidResponse rejects are shown as '*'. Here values are separated
            // by ", ", unlike the score lines.
            line += TRespData::IsValidResponse(response) ? response : '*';
        }
        lines.push_back(line);
    }
    return lines;
}

bool TDataReportHandler::ShowScores() const
{
    // A MissingResponses setting of 1 keeps the scores even when TooManyMissingResponses holds.
    return !TooManyMissingResponses(*RespData, *Scorer, *Settings) || Settings->MissingResponses == 1;
}

std::vector<std::string> TDataReportHandler::ScoreLines() const
{
    if (!ShowScores()) return {};
    return {
        JoinValues("RAW = ", Scorer->RawScores(), Decimal),
        JoinValues("MPC = ", Scorer->MalePercent(), Decimal),
        JoinValues("FPC = ", Scorer->FemalePercent(), Decimal),
        JoinValues("CPC = ", Scorer->CombinedPercent(), Decimal),
        JoinValues("OCC = ", Scorer->Similarity(), PointDecimals),
    };
}

std::vector<std::string> TDataReportHandler::ValidityLines() const
{
    // As with the responses, a scales-sourced respondent gets no NOF, POF or RCI lines.
    if (RespData->ScoreSource == TScoreSource::Scales) return {};
    return {
        "NOF = " + std::to_string(Scorer->NOF()),
        "POF = " + std::to_string(Scorer->POF()),
        "RCI = " + PointDecimals(Scorer->RCI()),
    };
}

void TDataReportHandler::WriteLines(const std::vector<std::string>& lines)
{
    for (const std::string& line : lines) Out().WriteText(line, 0, STYLE_NONE, true);
}

bool TDataReportHandler::Step()
{
    // An index outside 0 to 5 writes nothing but still reaches FinishStep, which decides the
    // return against LastStep and StepCount.
    BeginStep();
    switch (StepIndex) {
    case 0:
        StartReport(false);
        break;
    case 1:
        // The paragraph is reset before the first text line after StartReport.
        Out().ResetParagraph();
        WriteLines(IdentificationLines());
        break;
    case 2:
        WriteLines(ResponseLines());
        break;
    case 3:
        WriteLines(ScoreLines());
        break;
    case 4:
        WriteLines(ValidityLines());
        break;
    case 5:
        FinishReport();
        break;
    default:
        break;
    }
    return FinishStep(LastStep, StepCount);
}
