/*
 * Lays out the sections shared by the ZIA reports through the writer FOut. The caller supplies the
 * texts in its language and the respondent's record and scores. Each section method sets its
 * paragraph and tabs, writes through the small pieces (rules, title boxes, bullet lists, label and
 * value lines) and closes with EndBox. Labelled lines depend on StartLabelledLines having set
 * their two tabs. Numbers print with the decimal separator of the format settings.
 */
#include "reports/ZIALayout.h"

#include <cstdio>

#include "app/FormatSettings.h"
#include "data/RespData.h"
#include "scoring/ZIAScoreResp.h"

namespace {

// The row labels of the response table, each starting with its tab.
const char* const ResponseRowLabels[12] = {
    "\t1 - 12:",  "\t13 - 24:", "\t25 - 36:",  "\t37 - 48:",   "\t49 - 60:",   "\t61 - 72:",
    "\t73 - 84:", "\t85 - 96:", "\t97 - 108:", "\t109 - 120:", "\t121 - 132:", "\t133 - 144:",
};

// A dot under each of the profile graph's scale marks, between two rows.
const char* const GuideDots = "\t\t\t\t.\t.\t.\t.\t.\t.\t.\t.\t.\t.\t.";
// Written at size 8 on the line of the column headings, each mark after a tab so that it falls on
// one of the graph's tab stops.
const char* const ScaleMarks = "\t0\t10\t20\t30\t40\t50\t60\t70\t80\t90\t100";

}  // namespace

// Takes the decimal separator of the current format settings.
std::string FormatTwoDecimals(double value)
{
    return FormatTwoDecimals(value, FormatSettings().DecimalSeparator);
}

std::string FormatTwoDecimals(double value, char separator)
{
    char buffer[64];
    // snprintf rounds to two places: 1.5 prints as "1.50" and -0.004 as "-0.00", which the step
    // below turns into "0.00".
    std::snprintf(buffer, sizeof buffer, "%.2f", value);
    std::string text = buffer;
    // A value that rounds to zero has no sign: "0.00", never "-0.00".
    if (text[0] == '-' && text.find_first_not_of("-0.") == std::string::npos) text.erase(0, 1);
    // The point is swapped only after formatting, so with ',' the value 3.14159 reads "3,14".
    for (char& ch : text)
        if (ch == '.') ch = separator;
    return text;
}

// Only values above zero get a '+': 0.5 reads "+0.50", 0 reads "0.00" and -0.5 reads "-0.50".
std::string FormatSimilarity(double value) { return (value > 0 ? "+" : "") + FormatTwoDecimals(value); }

std::string ByConsistencyBand(double rci, std::string normal, std::string moderate, std::string low)
{
    switch (RCIBand(rci)) {
    case TRCIBand::Normal:
        return normal;
    case TRCIBand::Low:
        return low;
    case TRCIBand::Moderate:
        // Moderate falls through to the closing return, which also answers any other band value.
        break;
    }
    return moderate;
}

// --- pieces -------------------------------------------------------------------------

void TZIALayout::Write(const TTextRuns& runs)
{
    // Each run carries its own size, style and line ending, so one TTextRuns can mix bold and
    // plain text on a single line.
    for (const TTextRun& run : runs) FOut.WriteText(run.Text, run.Size, run.Style, run.NewLine);
}

void TZIALayout::Paragraph(const std::string& text)
{
    FOut.ResetParagraph();
    FOut.WriteText(text, 0, STYLE_NONE, true);
}

void TZIALayout::Rule(double width, double x)
{
    // The rule is a black box 0.01 high at the current line, and GoToEnd moves past it so later
    // text is not written over it.
    FOut.DrawBox(COLOR_BLACK, x, 0, width, 0.01);
    FOut.GoToEnd();
}

// Spans the writer's whole text width.
void TZIALayout::FullRule() { Rule(FOut.GetTextWidth()); }

void TZIALayout::TitleBox(const TTextRuns& runs)
{
    FOut.BeginBox();
    Write(runs);
    FOut.EndBox();
}

void TZIALayout::TitleBox(const std::string& text) { TitleBox({{text, -3, STYLE_BOLD, true}}); }

void TZIALayout::StartBulletList(double indent)
{
    FOut.SetParagraph(ALIGN_LEFT, 0, 0, indent, 0, 0);
    FOut.SetTab(TAB_LEFT, true, indent);
}

// Needs StartBulletList first: the tab after the bullet moves the item's text to the tab set at
// the indent.
void TZIALayout::Bullet(const std::string& text) { FOut.WriteText(" •\t" + text, 0, STYLE_NONE, true); }

// An empty list still sets the bullet paragraph and its tab, and later text keeps them until the
// paragraph is reset.
void TZIALayout::BulletList(const std::vector<std::string>& items, double indent)
{
    StartBulletList(indent);
    for (const std::string& item : items) Bullet(item);
}

// With a text width of 6 and a labelGap of 0.05, labels end right-aligned at 2.95 and values start
// at 3.05, so the two columns meet near the middle.
void TZIALayout::StartLabelledLines(double labelGap)
{
    FOut.ResetParagraph();
    const double width = FOut.GetTextWidth();
    FOut.SetTab(TAB_RIGHT, true, width / 2 - labelGap);
    FOut.SetTab(TAB_LEFT, false, width / 2 + 0.05);
}

// Needs the tabs of StartLabelledLines. The italic label keeps the line open, and the bold value
// after the tab ends it.
void TZIALayout::LabelledLine(const std::string& label, const std::string& value)
{
    FOut.WriteText(label, 0, STYLE_ITALIC, false);
    FOut.WriteText("\t" + value, 0, STYLE_BOLD, true);
}

// --- sections ---------------------------------------------------------------------------

void TZIALayout::RespondentBlock(const TRespondentLabels& labels, const TRespData& record,
                                 const std::string& gender, const std::string& reportDate)
{
    // Name, ID number and age are left out when empty or not positive, while gender and the report
    // date always print, so the block has two to five lines.
    StartLabelledLines(0.025);
    const std::string name = record.FullName();
    if (!name.empty()) LabelledLine(labels.Name, name);
    const std::string id = record.IDText();
    if (!id.empty()) LabelledLine(labels.IDNumber, id);
    LabelledLine(labels.Gender, gender);
    if (record.Age > 0) LabelledLine(labels.Age, std::to_string(record.Age));
    LabelledLine(labels.ReportDate, reportDate);
    // Closes the block. The step that writes it adds the blank line after it.
    FOut.EndBox();
}

void TZIALayout::Introduction(const TIntroductionTexts& texts)
{
    FOut.ResetParagraph();
    Write(texts.Opening);
    BulletList(texts.Contents);
    FOut.WriteBlankLine();

    // Each reset ends the indent and tab of the bullet list before it.
    FOut.ResetParagraph();
    FOut.WriteText(texts.PointsHeading, 0, STYLE_NONE, true);
    BulletList(texts.Points);
    FOut.WriteBlankLine();

    FOut.ResetParagraph();
    for (const std::string& paragraph : texts.Paragraphs) {
        FOut.WriteText(paragraph, 0, STYLE_NONE, true);
        FOut.WriteBlankLine();
    }
    // No blank line follows the closing text; the step that writes the introduction adds one.
    FOut.WriteText(texts.Closing, 0, STYLE_NONE, true);
    FOut.EndBox();
}

void TZIALayout::ProfilePage(const TProfilePageTexts& texts, const TProfileGraphLayout& graph,
                             const TZIAScoreResp& scorer, double fontSize)
{
    TitleBox(texts.Title);
    FOut.WriteBlankLine();
    FOut.ResetParagraph();
    // The explanation paragraphs are parted by single blank lines, with none before the first.
    for (std::size_t i = 0; i < texts.Explanation.size(); ++i) {
        if (i > 0) FOut.WriteBlankLine();
        FOut.WriteText(texts.Explanation[i], 0, STYLE_NONE, true);
    }
    FOut.EndBox();
    FOut.WriteBlankLine();

    ProfileGraph(graph, scorer, fontSize);
    FOut.WriteBlankLine();

    FOut.ResetParagraph();
    Write(texts.ColumnExplanation);
    FOut.EndBox();
    FOut.WriteBlankLine();
}

void TZIALayout::ProfileGraph(const TProfileGraphLayout& graph, const TZIAScoreResp& scorer, double fontSize)
{
    FOut.ResetParagraph();
    const double width = FOut.GetTextWidth();
    // The graph runs from its origin to the right margin; a mark every tenth.
    const double length = width - graph.Origin;
    // Centred tabs for the raw score, the other norm group and the respondent's own group, in the
    // order each row writes them, then a left tab at the origin where the bars start.
    FOut.SetTab(TAB_CENTER, true, graph.ScoreColumns[0]);
    FOut.SetTab(TAB_CENTER, false, graph.ScoreColumns[1]);
    FOut.SetTab(TAB_CENTER, false, graph.ScoreColumns[2]);
    FOut.SetTab(TAB_LEFT, false, graph.Origin);
    // With a text width of 6.5 and an Origin of 2.5 the length is 4, so the ten right tabs fall at
    // 2.9, 3.3 and so on up to 6.5, the right margin.
    for (int k = 1; k <= 10; ++k) FOut.SetTab(TAB_RIGHT, false, graph.Origin + k * length / 10);
    FOut.WriteBlankLine();

    FOut.WriteText(graph.Caption, 0, STYLE_BOLD, true);
    FOut.WriteText(graph.Columns, 0, STYLE_BOLD, false);
    FOut.WriteText(ScaleMarks, 8, STYLE_BOLD, true);
    FOut.GoToEnd();
    Rule(width);

    // The respondent's own norm group is the rightmost number column and
    // the one the bars show.
    const bool female = scorer.NormGroup() == NormGroupFemale;
    const TPercentScores& own = female ? scorer.FemalePercent() : scorer.MalePercent();
    const TPercentScores& other = female ? scorer.MalePercent() : scorer.FemalePercent();
    // One text line of the report font, in inches.
    const double line = fontSize / 72;
    for (int s = 0; s < 12; ++s) {
        // The row is written from a saved position and the writer goes back to it, so the bar is
        // drawn over the same line the text used.
        FOut.SavePosition();
        FOut.WriteText(std::string(graph.ScaleNames[s]) + "\t" + std::to_string(scorer.RawScores()[s]) +
                           "\t" + std::to_string(other[s]) + "\t" + std::to_string(own[s]),
                       0, STYLE_NONE, true);
        // An empty line after rows 4 and 8 parts the scales into three groups of four.
        if (s == 3 || s == 7) FOut.WriteText("", 0, STYLE_NONE, true);
        FOut.RestorePosition();
        // The own group's percent is scaled to the graph's length: with a length of 4, a score of
        // 50 gives a bar 2 long.
        double bar = length / 100 * own[s];
        if (bar <= 0) bar = 0.02;  // a score of 0 still shows a sliver
        // The bar starts 0.2 of a line below the row's top and is 0.8 of a line high. GoToEnd then
        // moves past both the text and the bar.
        FOut.DrawBox(COLOR_BLACK, graph.Origin, 0.2 * line, bar, 0.8 * line);
        FOut.GoToEnd();
        // Guide dots go between the rows of a group of four, but not after rows 4, 8 and 12, where
        // the empty line or the closing rule follows.
        if ((s + 1) % 4 != 0) FOut.WriteText(GuideDots, 4, STYLE_BOLD, true);
    }
    Rule(width);
    FOut.WriteBlankLine();
    FOut.EndBox();
}

void TZIALayout::UnderstandingSection(const TUnderstandingTexts& texts)
{
    TitleBox(texts.Title);
    FOut.WriteBlankLine();
    FOut.ResetParagraph();
    FOut.WriteText(texts.Heading, 0, STYLE_NONE, true);
    // Only the list of steps is indented, by 0.25; the reset after it returns the closing text to
    // the margin.
    BulletList(texts.Steps, 0.25);
    FOut.ResetParagraph();
    FOut.WriteText(texts.Closing, 0, STYLE_NONE, true);
    FOut.EndBox();
}

// names and descriptions must each hold at least 12 entries. Each bold name is followed by its
// description in the same paragraph.
void TZIALayout::ScaleTable(double column, const std::string& heading,
                            const std::array<std::string, 12>& names, const char* const* descriptions)
{
    FOut.ResetParagraph();
    FOut.SetTab(TAB_LEFT, true, column);
    FOut.WriteText(heading, 0, STYLE_BOLD, true);
    FullRule();
    FOut.SetParagraph(ALIGN_LEFT, 0, 0, column, 0, 0);
    FOut.WriteBlankLine();
    for (int s = 0; s < 12; ++s) {
        FOut.WriteText(names[s], 0, STYLE_BOLD, false);
        FOut.WriteText(descriptions[s], 0, STYLE_NONE, true);
        // A blank line parts the scales, with none after the twelfth.
        if (s < 11) FOut.WriteBlankLine();
    }
    FOut.EndBox();
}

void TZIALayout::Summary(const TSummaryTexts& texts)
{
    TitleBox(texts.Title);
    FOut.WriteBlankLine();
    FOut.ResetParagraph();
    FOut.WriteText(texts.Opening, 0, STYLE_NONE, true);
    FOut.WriteBlankLine();
    FOut.WriteText(texts.Remember, 0, STYLE_NONE, true);
    FOut.WriteBlankLine();
    FOut.WriteText(texts.FirstStep, 0, STYLE_NONE, true);
    BulletList(texts.Advice);
    FOut.EndBox();
    FOut.WriteBlankLine();
}

void TZIALayout::ValidityBox(const TValidityTexts& texts, int nof, int pof, double rci)
{
    TitleBox(texts.Title);
    FOut.WriteBlankLine();
    StartLabelledLines(0.05);
    // nof and pof print as whole numbers, and rci with two decimals in the local separator, so 0.8
    // reads "0.80".
    LabelledLine(texts.FailedCountLabel, std::to_string(nof));
    LabelledLine(texts.FailedPercentLabel, std::to_string(pof));
    FOut.WriteBlankLine();
    FOut.WriteText(texts.FailedPercentText, 0, STYLE_NONE, true);
    FOut.WriteBlankLine();
    LabelledLine(texts.ConsistencyLabel, FormatTwoDecimals(rci));
    FOut.WriteBlankLine();
    FOut.WriteText(texts.ConsistencyText, 0, STYLE_NONE, true);
    FOut.WriteBlankLine();
    FOut.EndBox();
}

void TZIALayout::ResponsesTable(const std::string& title, const TTextRuns& heading, const TRespData& record)
{
    TitleBox(title);
    FOut.WriteBlankLine();
    StartLabelledLines(0.05);
    Write(heading);
    for (int row = 0; row < 12; ++row) {
        std::string responses;
        for (int i = 0; i < 12; ++i) {
            // Responses are read row by row, 12 to a row: row 2, column 0 is index 24, the first
            // item under the label "25 - 36".
            const char response = record.Responses[12 * row + i];
            // A response that IsValidResponse rejects shows as '*', and each response is followed
            // by a space, so each row is 24 characters long.
            responses += TRespData::IsValidResponse(response) ? response : '*';
            responses += ' ';
        }
        LabelledLine(ResponseRowLabels[row], responses);
    }
    FOut.EndBox();
}

void TZIALayout::SimilarityTable(const TTextRuns& heading, double ruleWidth, const TZIAScoreResp& scorer,
                                 bool french, const char* const* groupNames)
{
    FOut.SetParagraph(ALIGN_LEFT, 0, 0, 1.0, 0, 0);
    // The left tabs at 0.8 and 2.5 part the similarity value, its band text and the group name.
    FOut.SetTab(TAB_LEFT, true, 0.8);
    FOut.SetTab(TAB_LEFT, false, 2.5);
    Write(heading);
    Rule(ruleWidth);
    for (int i = 0; i < 12; ++i) {
        // OccupationOrder gives group numbers from 1 in the order the table prints them.
        // Similarity and groupNames count from 0, so group 3 reads Similarity()[2].
        const int group = scorer.OccupationOrder()[i];
        const double value = scorer.Similarity()[group - 1];
        FOut.WriteText(FormatSimilarity(value) + "\t" + SimilarityBandText(SimilarityBand(value), french) +
                           "\t" + groupNames[group - 1],
                       0, STYLE_NONE, true);
    }
    // The closing rule comes after EndBox, below the last row.
    FOut.EndBox();
    Rule(ruleWidth);
    FOut.WriteBlankLine();
}
