#include "reports/french/FrenchReports.h"

#include "reports/french/ZIAFRBas.h"
#include "reports/french/ZIAFRExt.h"
#include "reports/french/ZIAFrErr.h"

std::unique_ptr<TReportHandler> CreateFrenchReportHandler(int reportType)
{
    switch (reportType) {
    case ReportTypeExtended:
        return std::make_unique<TFrenchExtendedReportHandler>();
    case ReportTypeBasic:
        return std::make_unique<TFrenchBasicReportHandler>();
    default:
        return nullptr;
    }
}

std::unique_ptr<TReportHandler> CreateFrenchErrorReportHandler()
{
    return std::make_unique<TFrenchErrorReportHandler>();
}
