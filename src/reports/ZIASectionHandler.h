#pragma once
// The section writers of the English and the French reports.  Each language
// class (TZIAReportHandler, TZIAFrenchReportHandler) derives from this one
// and supplies only its words and the few layout values in which it differs
// (SectionTexts); the sections are written once, here, with the geometry of
// TZIALayout.  So the two languages cannot drift apart in their layout.
#include <array>
#include <string>

#include "reports/ReportHandler.h"
#include "reports/ZIALayout.h"

// The scale descriptions table of one language.
struct TScaleTableTexts {
    std::string Title;
    double Column;  // inches: where the descriptions start and wrap back to
    std::string Heading;
    std::array<std::string, 12> Names;  // each written with the tab that follows it
    const char* const* Descriptions;    // 12, in scale order
    // A blank line before the closing rule and the box ended again after
    // it, as the English table has them.
    bool SpacedClosingRule;
};

// Everything a language gives its sections, built for the bound record and
// its scores.
struct TSectionTexts {
    TRespondentLabels RespondentLabels;
    std::string GenderWord;  // the respondent block's value for the gender
    TIntroductionTexts Introduction;
    TProfilePageTexts ProfilePage;
    TProfileGraphLayout ProfileGraph;
    TUnderstandingTexts Understanding;
    bool BlankLineAfterUnderstanding;
    TScaleTableTexts ScaleTable;
    TSummaryTexts Summary;
    TValidityTexts Validity;
    std::string ResponsesTitle;
    TTextRuns ResponsesHeading;
};

class TZIASectionHandler : public TReportHandler {
public:
    using TReportHandler::TReportHandler;

    // A section title: a box with Text at size -3, bold.
    void WriteTitleBox(const std::string& text);
    // Name, ID number, gender, age and report date, labels right-aligned
    // against the middle of the page.
    void WriteRespondentBlock();
    // What the report contains and points to keep in mind.
    void WriteReportIntroduction();
    // Title, explanation with the worked example, graph, column explanation.
    void WriteProfilePage();
    // The table of raw and percent scores with the bar graph of the
    // respondent's own norm group.
    void WriteProfileGraph();
    void WriteUnderstandingSection();
    void WriteScaleDescriptions();
    void WriteReportSummary();
    void WriteValidityIndices();
    void WriteResponsesSection();

protected:
    // The words and layout values of the report's language.
    virtual TSectionTexts SectionTexts() const = 0;
    TZIALayout Layout() const { return TZIALayout(Out()); }
};
