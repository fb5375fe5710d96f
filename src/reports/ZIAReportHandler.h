#pragma once
// The English report sections (Basic, Extended, Data, Error reports): the
// English words of the sections both languages share (TZIASectionHandler
// writes them), and the English counsellor's summary.
#include <string>

#include "reports/ZIASectionHandler.h"

class TZIAReportHandler : public TZIASectionHandler {
public:
    using TZIASectionHandler::TZIASectionHandler;

    // The title box of the counsellor's summary, and the summary's first part
    // (title, respondent block, profile title and graph); the Basic and the
    // Extended reports write the same.
    void WriteSummaryTitle();
    void WriteCounsellorSummary();

    // "counsellor" or "counselor".
    std::string Counsellor() const;

protected:
    TSectionTexts SectionTexts() const override;
    // The title box of a report's first page: the test's name, then the
    // report's own name.
    void WriteEnglishTitle(const std::string& assessment, const std::string& report);
};

// The English scale descriptions, by scale number - 1 (the names are the
// scorer's ScaleNames).
extern const char* const EnglishScaleDescriptions[12];
