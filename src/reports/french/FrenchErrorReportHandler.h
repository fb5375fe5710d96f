#pragma once
// The French error report, written instead of the Basic or Extended report
// when a respondent has more unscorable responses than the settings allow:
// why no report was produced, then every response as entered.
#include "reports/french/ZIAFrenchReportHandler.h"

class TFrenchErrorReportHandler : public TZIAFrenchReportHandler {
public:
    using TZIAFrenchReportHandler::TZIAFrenchReportHandler;

    // 8 steps, from 0 to 7 (the steps both languages share, without the
    // closing copyright line).
    bool Step() override;

    void WriteReportTitle();
    // Why no report was produced: the paragraph, without its EndBox.
    void WriteErrorExplanation();
};
