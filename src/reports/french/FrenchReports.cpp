/*
 * Creates the French report handlers: one for each report type handled here, plus the error
 * handler.
 */
#include "reports/french/FrenchReports.h"

#include "reports/french/FrenchBasicReportHandler.h"
#include "reports/french/FrenchExtendedReportHandler.h"
#include "reports/french/FrenchErrorReportHandler.h"

std::unique_ptr<TReportHandler> CreateFrenchReportHandler(int reportType)
{
    switch (reportType) {
    case ReportTypeExtended:
        return std::make_unique<TFrenchExtendedReportHandler>();
    case ReportTypeBasic:
        return std::make_unique<TFrenchBasicReportHandler>();
    // Any other type gets null rather than a handler, so callers have to test the result.
    default:
        return nullptr;
    }
}

std::unique_ptr<TReportHandler> CreateFrenchErrorReportHandler()
{
    return std::make_unique<TFrenchErrorReportHandler>();
}
