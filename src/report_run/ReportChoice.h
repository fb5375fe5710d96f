#pragma once
// The choice of report generator by report type and report language.  It
// lives with the report run, above the reports library, as the one place
// that knows every edition: nothing in reports/ outside english/ and french/
// includes them.
//
// Report type: 1 Extended, 2 Basic, 3 Data.  Report language: 0 English
// (U.S.A.), 1 English (Canada), 2 French (Canada).  The Data report is the
// same in every language.  A type outside 1 to 3 throws "Invalid report type".
#include <memory>

#include "reports/ReportHandler.h"

std::unique_ptr<TReportHandler> CreateReportHandler(int reportType, int reportLanguage);
// The generator that replaces a Basic or Extended report when the respondent
// has too many unscorable responses.
std::unique_ptr<TReportHandler> CreateErrorReportHandler(int reportLanguage);
