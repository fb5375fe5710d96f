#pragma once
// The sections the English reports share (Basic, Extended, Data, Error).
// Each writer puts one self-contained block into the document and reads only
// the bound record, its scores and the settings.
#include <string>
#include <vector>

#include "reports/WinRpt.h"

class TZIAReportHandler : public TReportHandler {
public:
    using TReportHandler::TReportHandler;

    // A section title: a box with Text at size -3, bold.
    void WriteTitleBox(const std::string& text);
    // Name, ID number, gender, age and report date, labels right-aligned
    // against the middle of the page.
    void WriteRespondentBlock();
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

    // The title box of the counsellor's summary, and the summary's first part
    // (title, respondent block, profile title and graph); the Basic and the
    // Extended reports write the same.
    void WriteSummaryTitle();
    void WriteCounsellorSummary();

    // "counsellor" or "counselor".
    std::string Counsellor() const;
    // The respondent's full name, "" without a record.
    std::string FullName() const;

protected:
    // ResetParagraph, then the text at size 0, plain, ending its line.
    void WriteParagraph(const std::string& text);
    // A bullet list: hanging indent and tab at the given inches; each item
    // " •\t" and its text, ending its line.
    void WriteBulletList(const std::vector<std::string>& items, double indent = 0.2);
    void StartBulletList(double indent = 0.2);
    // A horizontal rule of the given width at the left margin; GoToEnd after.
    void WriteRule(double width);
    bool IsFemaleNorms() const;
};

// A value printed with two decimals ("0.47", "-0.12", "1.00") with the user's
// decimal separator.
std::string FormatTwoDecimals(double value);
// The English scale descriptions, by scale number - 1 (the names are the
// scorer's ScaleNames).
extern const char* const EnglishScaleDescriptions[12];
