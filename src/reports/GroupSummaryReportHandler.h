#pragma once
// The group summary report: one report over all the selected respondents,
// written from a TGroupSummary (the numbers, gathered by the run) in the
// report language of the settings: English (U.S.A. and Canadian words) or
// French.  It has no single respondent, so it is bound with PrepareGroup
// instead of Prepare; it writes step by step like every report (a step a
// section, or a slice of the respondent table), and its tables repeat their
// headings on every page and never split a row across pages.
#include <memory>

#include "reports/GroupSummary.h"
#include "reports/ReportHandler.h"

class TGroupSummaryReportHandler : public TReportHandler {
public:
    using TReportHandler::TReportHandler;

    // Reset; binds the numbers (Finish already called) and the settings, which
    // must outlive the report.  CanadianConventions as Prepare sets it.
    virtual void PrepareGroup(const TGroupSummary* summary, const TDefaults* settings) = 0;
    const TGroupSummary* Summary() const { return FSummary; }

protected:
    const TGroupSummary* FSummary = nullptr;
};

// The generator of report language 0 and 1 (English) or 2 (French).
std::unique_ptr<TGroupSummaryReportHandler> CreateGroupSummaryHandler(int reportLanguage);
