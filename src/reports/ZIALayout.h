#pragma once
// The geometry of the report sections, the same in the English and the French
// reports: title boxes, the respondent block, bullet lists, the profile
// graph, the scale table, the validity box, the response table and the
// similarity table.  Each operation draws one section at the origin and tab
// positions it is given, with the texts it is given; the languages only
// choose the words (TZIASectionHandler and the reports' own pages call it).
// So a layout value changes in one place for both languages.
//
//     TZIALayout layout(Out());
//     layout.TitleBox("Validity Indices");
#include <array>
#include <string>
#include <vector>

#include "output/OutputWriter.h"

class TRespData;
class TZIAScoreResp;

// One WriteText call: a piece of text at a size and style, ending its line or not.
struct TTextRun {
    std::string Text;
    int Size = 0;
    int Style = STYLE_NONE;
    bool NewLine = true;
};
using TTextRuns = std::vector<TTextRun>;

// The labels of the respondent block, each starting with its tab.
struct TRespondentLabels {
    const char* Name;
    const char* IDNumber;
    const char* Gender;
    const char* Age;
    const char* ReportDate;
};

// The profile graph of one language.  The score columns are centre tabs; the
// graph's zero (where the bars start and the scale marks begin) is Origin
// inches from the margin, and the graph runs to the right margin.
struct TProfileGraphLayout {
    double Origin;
    std::array<double, 3> ScoreColumns;  // raw score, other group's percent, own group's percent
    std::string Caption;                 // the first heading line
    std::string Columns;                 // the column names of the second heading line
    const char* const* ScaleNames;       // 12 names, in scale order
};

// The texts of the validity box.  The three labels start with their tab.
struct TValidityTexts {
    std::string Title;
    std::string FailedCountLabel;
    std::string FailedPercentLabel;
    std::string FailedPercentText;  // chosen by the band of the percentage
    std::string ConsistencyLabel;
    std::string ConsistencyText;  // chosen by the band of the index
};

// The texts of the report introduction.
struct TIntroductionTexts {
    TTextRuns Opening;                    // ends with "It contains:" or its like
    std::vector<std::string> Contents;    // the first bullet list
    std::string PointsHeading;            // the line over the second list
    std::vector<std::string> Points;      // the second bullet list
    std::vector<std::string> Paragraphs;  // each followed by a blank line
    std::string Closing;
};

// The texts of the profile page around its graph.
struct TProfilePageTexts {
    std::string Title;
    std::vector<std::string> Explanation;  // paragraphs, a blank line between them
    TTextRuns ColumnExplanation;           // one paragraph naming the columns in bold
};

// The texts of the understanding section.
struct TUnderstandingTexts {
    std::string Title;
    std::string Heading;
    std::vector<std::string> Steps;
    std::string Closing;
};

// The texts of the report summary.
struct TSummaryTexts {
    TTextRuns Title;
    std::string Opening;
    std::string Remember;
    std::string FirstStep;
    std::vector<std::string> Advice;
};

// A value printed with two decimals ("0.47", "-0.12", "1.00") with the
// user's decimal separator, or the one given.  A value that rounds to zero
// prints "0.00", without a sign.
std::string FormatTwoDecimals(double value);
std::string FormatTwoDecimals(double value, char separator);
// The signed value the similarity tables print: "+" before values above
// zero, two decimals ("+0.47", "-0.12", "0.00").
std::string FormatSimilarity(double value);

// The one of three texts that goes with the band of a consistency index
// (normal above 0.50, low at 0.30 or below, moderate between).
std::string ByConsistencyBand(double rci, std::string normal, std::string moderate, std::string low);

class TZIALayout {
public:
    explicit TZIALayout(TOutputWriter& out) : FOut(out) {}

    // --- pieces -------------------------------------------------------------
    void Write(const TTextRuns& runs);
    // ResetParagraph, then the text at size 0, plain, ending its line.
    void Paragraph(const std::string& text);
    // A horizontal rule Width inches long, X inches from the margin; the
    // text position goes back to the line after it.
    void Rule(double width, double x = 0);
    // A rule across the whole width between the margins.
    void FullRule();
    // A framed box of centred lines: the section and report titles.
    void TitleBox(const TTextRuns& runs);
    // A section title: the text at size -3, bold, in a box.
    void TitleBox(const std::string& text);
    // A left-aligned paragraph whose wrapped lines hang at Indent inches,
    // with a left tab there; each bullet is " •", the tab and its text.
    void StartBulletList(double indent = 0.2);
    void Bullet(const std::string& text);
    void BulletList(const std::vector<std::string>& items, double indent = 0.2);
    // Labels right-aligned against a tab just left of the middle of the
    // page, values left-aligned just right of it: the first tab is at
    // W / 2 - labelGap, the second at W / 2 + 0.05.
    void StartLabelledLines(double labelGap);
    // The label in italic, the tab and the value in bold, ending the line.
    void LabelledLine(const std::string& label, const std::string& value);

    // --- sections -------------------------------------------------------------
    // Name (when there is one), ID number (when there is one), gender, age
    // (when above 0) and the report date; then EndBox.
    void RespondentBlock(const TRespondentLabels& labels, const TRespData& record, const std::string& gender,
                         const std::string& reportDate);
    void Introduction(const TIntroductionTexts& texts);
    // Title, explanation, the graph and the column explanation.
    void ProfilePage(const TProfilePageTexts& texts, const TProfileGraphLayout& graph,
                     const TZIAScoreResp& scorer, double fontSize);
    // The table of raw and percent scores with a bar for the respondent's
    // own norm group on each row.  A bar is 0.8 of a text line of the report
    // font (fontSize points) high, starting 0.2 of a line below the row's top.
    void ProfileGraph(const TProfileGraphLayout& graph, const TZIAScoreResp& scorer, double fontSize);
    // The title, the heading line, the steps as a list hanging at 0.25
    // inch, the closing line; then EndBox.
    void UnderstandingSection(const TUnderstandingTexts& texts);
    // The heading, a rule, and the 12 entries: each name (with its tab) in
    // bold, its description wrapping back to Column inches; a blank line
    // between entries; then EndBox.  Callers close the table their own way.
    void ScaleTable(double column, const std::string& heading, const std::array<std::string, 12>& names,
                    const char* const* descriptions);
    void Summary(const TSummaryTexts& texts);
    void ValidityBox(const TValidityTexts& texts, int nof, int pof, double rci);
    // The title, the heading (its own runs) and the 12 rows of twelve
    // responses each ("A", "B", or "*" for anything else); then EndBox.
    void ResponsesTable(const std::string& title, const TTextRuns& heading, const TRespData& record);
    // The 12 occupational groups, most similar first: the signed value, the
    // band and the group's name, between two rules RuleWidth inches long.
    void SimilarityTable(const TTextRuns& heading, double ruleWidth, const TZIAScoreResp& scorer, bool french,
                         const char* const* groupNames);

private:
    TOutputWriter& FOut;
};
