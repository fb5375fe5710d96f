#pragma once
// The Extended report of the Canadian edition: its group pages list jobs
// with their NOC codes.
#include "reports/ExtendedReportHandler.h"

class TCNExtendedReportHandler : public TExtendedReportHandler {
public:
    using TExtendedReportHandler::TExtendedReportHandler;
    void WriteOccupationPage(int position) override;
};
