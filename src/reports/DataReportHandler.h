#pragma once
// The data report: one respondent's identification, responses and scores as
// labelled lines of plain text, for record keeping.  The same in every
// report language.
#include <string>
#include <vector>

#include "reports/ZIAReportHandler.h"

class TDataReportHandler : public TZIAReportHandler {
public:
    using TZIAReportHandler::TZIAReportHandler;

    // Steps 0 to 5; progress divisor 5.
    bool Step() override;

    // The lines of the report's three parts, as written.
    std::vector<std::string> IdentificationLines() const;
    std::vector<std::string> ResponseLines() const;
    std::vector<std::string> ScoreLines() const;
    std::vector<std::string> ValidityLines() const;
    // The five score lines are left out only for a respondent with
    // responses, too many of them unscorable, when the settings ask for the
    // warning in the report.
    bool ShowScores() const;

    static constexpr int LastStep = 5;
    static constexpr int StepCount = 5;

private:
    void WriteLines(const std::vector<std::string>& lines);
};
