#pragma once
// The Basic report: a title page with the introduction, the profile, the
// scale descriptions and the summary with advice; then the counsellor's
// summary on pages of its own, numbered from 1 again.
#include "reports/ZIAReportHandler.h"

class TBasicReportHandler : public TZIAReportHandler {
public:
    using TZIAReportHandler::TZIAReportHandler;

    // Steps 0 to 14; progress divisor 15 (the steps both languages share).
    bool Step() override;
    // The title box of the respondent's first page.
    void WriteReportTitle();
};
