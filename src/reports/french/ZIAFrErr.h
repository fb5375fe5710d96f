#pragma once
// The French error report, written instead of the Basic or Extended report
// when a respondent has more unscorable responses than the settings allow:
// why no report was produced, then every response as entered.
#include "reports/french/ZIAFRRpt.h"

class TFrenchErrorReportHandler : public TZIAFrenchReportHandler {
public:
    using TZIAFrenchReportHandler::TZIAFrenchReportHandler;

    // 8 steps, from 0 to 7.
    static constexpr int StepCount = 8;
    bool Step() override;
};
