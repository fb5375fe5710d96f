#pragma once
// The French generators for report language 2, as the report run chooses
// them: Extended (type 1) and Basic (type 2); the Data report is the same in
// every language, so any other type gives none here.
#include <memory>

#include "reports/ReportHandler.h"

std::unique_ptr<TReportHandler> CreateFrenchReportHandler(int reportType);
std::unique_ptr<TReportHandler> CreateFrenchErrorReportHandler();
