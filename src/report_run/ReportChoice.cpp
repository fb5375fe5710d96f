/*
 * Builds the report generator for one report type and language, handing back sole ownership to the
 * caller. French Basic and Extended reports come from the French factory. Extended English has
 * separate Canadian and U.S. editions. The Data report ignores the language. The error-report
 * generator follows the same French-or-default rule.
 */
#include "report_run/ReportChoice.h"

#include "app/ZiaError.h"
#include "reports/BasicReportHandler.h"
#include "reports/DataReportHandler.h"
#include "reports/ErrorReportHandler.h"
#include "reports/english/CNExtendedReportHandler.h"
#include "reports/english/USExtendedReportHandler.h"
#include "reports/french/FrenchReports.h"

std::unique_ptr<TReportHandler> CreateReportHandler(int reportType, int reportLanguage)
{
    switch (reportType) {
    case ReportTypeExtended:
        if (reportLanguage == ReportLanguageFrench) return CreateFrenchReportHandler(reportType);
        // Only Extended has a Canadian English edition; Basic in Canadian English gets the same
        // generator as U.S. English.
        if (reportLanguage == ReportLanguageCanada) return std::make_unique<TCNExtendedReportHandler>();
        return std::make_unique<TUSExtendedReportHandler>();
    case ReportTypeBasic:
        if (reportLanguage == ReportLanguageFrench) return CreateFrenchReportHandler(reportType);
        return std::make_unique<TBasicReportHandler>();
    case ReportTypeData:
        return std::make_unique<TDataReportHandler>();
    // Any other type, for example 0 or 4, throws, so no generator is returned.
    default:
        throw ZiaError(0, "Invalid report type");
    }
}

std::unique_ptr<TReportHandler> CreateErrorReportHandler(int reportLanguage)
{
    if (reportLanguage == ReportLanguageFrench) return CreateFrenchErrorReportHandler();
    return std::make_unique<TErrorReportHandler>();
}
