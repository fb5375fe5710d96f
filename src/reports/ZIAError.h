#pragma once
// The error report, written instead of a Basic or Extended report when the
// respondent has more unscorable responses than the settings allow: why no
// report was produced, and the responses as entered.
#include "reports/ZIARpt.h"

class TErrorReportHandler : public TZIAReportHandler {
public:
    using TZIAReportHandler::TZIAReportHandler;

    // Steps 0 to 8; progress divisor 9.
    bool Step() override;

    static constexpr int LastStep = 8;
    static constexpr int StepCount = 9;
};
