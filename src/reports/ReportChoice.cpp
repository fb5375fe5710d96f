/*
 * Maps a report type and report language to a newly made report generator, which the caller owns.
 * French editions are used only in builds with ZIA_HAVE_FRENCH_REPORTS; otherwise a French request
 * falls to an English generator.
 */
#include "reports/ReportChoice.h"

#include "app/ZiaError.h"
#include "reports/ZIABasic.h"
#include "reports/ZIAData.h"
#include "reports/ZIAError.h"
#include "reports/english/ZIACnExt.h"
#include "reports/english/ZIAUsExt.h"

#if ZIA_HAVE_FRENCH_REPORTS
#include "reports/french/FrenchReports.h"
#endif

std::unique_ptr<TReportHandler> CreateReportHandler(int reportType, int reportLanguage)
{
    switch (reportType) {
    case ReportTypeExtended:
#if ZIA_HAVE_FRENCH_REPORTS
        if (reportLanguage == ReportLanguageFrench) return CreateFrenchReportHandler(reportType);
#endif
        // Without the French reports, French falls back to the Canadian English edition.
        if (reportLanguage == ReportLanguageCanada || reportLanguage == ReportLanguageFrench)
            return std::make_unique<TCNExtendedReportHandler>();
        return std::make_unique<TUSExtendedReportHandler>();
    case ReportTypeBasic:
#if ZIA_HAVE_FRENCH_REPORTS
        if (reportLanguage == ReportLanguageFrench) return CreateFrenchReportHandler(reportType);
#endif
        // Outside the French build every language, French included, gets this one basic generator.
        return std::make_unique<TBasicReportHandler>();
    case ReportTypeData:
        // The data report ignores the language.
        return std::make_unique<TDataReportHandler>();
    // Any other type code throws a ZiaError rather than returning an empty pointer.
    default:
        throw ZiaError(0, "Invalid report type");
    }
}

std::unique_ptr<TReportHandler> CreateErrorReportHandler(int reportLanguage)
{
#if ZIA_HAVE_FRENCH_REPORTS
    if (reportLanguage == ReportLanguageFrench) return CreateFrenchErrorReportHandler();
#endif
    return std::make_unique<TErrorReportHandler>();
}
