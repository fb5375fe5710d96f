#pragma once
// The error report, written instead of a Basic or Extended report when the
// respondent has more unscorable responses than the settings allow: why no
// report was produced, and the responses as entered.
#include "reports/ZIAReportHandler.h"

class TErrorReportHandler : public TZIAReportHandler {
public:
    using TZIAReportHandler::TZIAReportHandler;

    // Steps 0 to 8; progress divisor 9 (the steps both languages share).
    bool Step() override;

    void WriteReportTitle();
    // Why no report was produced: the paragraph, without its EndBox.
    void WriteErrorExplanation();
};
