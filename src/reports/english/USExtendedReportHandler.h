#pragma once
// The Extended report of the United States edition: its group pages list
// jobs with their O*NET-SOC codes.
#include "reports/ExtendedReportHandler.h"

class TUSExtendedReportHandler : public TExtendedReportHandler {
public:
    using TExtendedReportHandler::TExtendedReportHandler;
    void WriteOccupationPage(int position) override;
};
