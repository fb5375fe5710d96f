#pragma once
// The French Basic report: the respondent's four pages and a counsellor's
// summary numbered on its own, in the steps of the English Basic report.
#include "reports/french/ZIAFrenchReportHandler.h"

class TFrenchBasicReportHandler : public TZIAFrenchReportHandler {
public:
    using TZIAFrenchReportHandler::TZIAFrenchReportHandler;

    // 15 steps, from 0 to 14 (the steps both languages share).
    bool Step() override;

    void WriteReportTitle();
    void WriteSummaryTitle();
    // The first page of the counsellor's summary; unlike the English one it
    // has no title box above the profile graph.
    void WriteCounsellorSummary();
};
