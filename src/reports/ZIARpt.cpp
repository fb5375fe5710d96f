/*
 * Writes the English report sections straight onto the output writer, reading the bound record,
 * the scorer and the settings. Where the record or scorer is absent, it falls back to empty text,
 * zero scores and male norms. Small helpers (WriteParagraph, WriteBulletList, WriteRule,
 * WriteTitleBox) give the sections a common look, and Counsellor supplies the spelling used inside
 * sentences. Most sections reset the paragraph, set their own tabs and end with EndBox, so they
 * can be written one after another. WriteCounsellorSummary chains the summary title, the
 * respondent block and the profile graph in a fixed order.
 */
#include "reports/ZIARpt.h"

#include <cstdio>

#include "app/FormatSettings.h"
#include "app/WinIni.h"
#include "data/RespData.h"
#include "scoring/ZIAScore.h"

// Indexed by scale number minus one, in the same order as ScaleNames; WriteScaleDescriptions reads
// all 12 entries by index 0 to 11.
const char* const EnglishScaleDescriptions[12] = {
    "Likes to make arts and crafts such as drawing, sewing, painting and carving.",
    "Interested in selling things in a store, on the street or over the telephone.",
    "Enjoys activities usually found in offices such as filing, delivering mail and answering "
    "telephones.",
    "Interested in protecting people and property.",
    "Likes to prepare, cook and serve food.",
    "Enjoys doing things for other people such as cutting hair or looking after children.",
    "Likes to care for people who are sick or injured.",
    "Likes to do things for others where there is little contact with people, such as cleaning.",
    "Enjoys activities that involve looking after plants or animals.",
    "Interested in building things such as a house or a fence.",
    "Likes to drive cars, trucks, buses or machines.",
    "Enjoys making and fixing things such as appliances.",
};

// Formats with %.2f, which always writes a period, then swaps that period for the user's
// separator: 0.466 becomes "0.47", or "0,47" where the separator is a comma.
std::string FormatTwoDecimals(double value)
{
    char buffer[64];
    // snprintf truncates at the buffer size rather than writing past it.
    std::snprintf(buffer, sizeof buffer, "%.2f", value);
    std::string text = buffer;
    const char separator = FormatSettings().DecimalSeparator;
    // Only the period is replaced; minus signs and digits pass through unchanged.
    for (char& ch : text)
        if (ch == '.') ch = separator;
    return text;
}

// --- small pieces -------------------------------------------------------------

std::string TZIAReportHandler::Counsellor() const { return CounsellorStem(false) + "or"; }

// Returns "" without a bound record, which makes WriteRespondentBlock leave out the name line.
std::string TZIAReportHandler::FullName() const { return RespData ? RespData->FullName() : ""; }

bool TZIAReportHandler::IsFemaleNorms() const
{
    // Without a scorer this is false, so the profile falls back to the male wording, columns and
    // bars.
    return Scorer && Scorer->NormGroup() == NormGroupFemale;
}

void TZIAReportHandler::WriteParagraph(const std::string& text)
{
    // Reset first so tabs and indents left by an earlier section or bullet list do not shape this
    // paragraph.
    Out().ResetParagraph();
    Out().WriteText(text, 0, STYLE_NONE, true);
}

void TZIAReportHandler::StartBulletList(double indent)
{
    // Wrapped lines of an item return to this indent, and the matching tab moves the text after
    // the bullet to the same place, so all lines of an item align.
    Out().SetParagraph(ALIGN_LEFT, 0, 0, indent, 0, 0);
    Out().SetTab(TAB_LEFT, true, indent);
}

void TZIAReportHandler::WriteBulletList(const std::vector<std::string>& items, double indent)
{
    StartBulletList(indent);
    // Each item ends its own line; the list's indent stays in force until the caller resets the
    // paragraph.
    for (const std::string& item : items) Out().WriteText(" •\t" + item, 0, STYLE_NONE, true);
}

void TZIAReportHandler::WriteRule(double width)
{
    // A box 0.01 high drawn as a line; GoToEnd moves the writing position below it so the next
    // text does not overlap it.
    Out().DrawBox(COLOR_BLACK, 0, 0, width, 0.01);
    Out().GoToEnd();
}

// --- sections -------------------------------------------------------------------

void TZIAReportHandler::WriteTitleBox(const std::string& text)
{
    TOutputWriter& out = Out();
    out.BeginBox();
    out.WriteText(text, -3, STYLE_BOLD, true);
    out.EndBox();
}

void TZIAReportHandler::WriteRespondentBlock()
{
    TOutputWriter& out = Out();
    out.ResetParagraph();
    const double width = out.GetTextWidth();
    // The right tab sits just left of the page middle and the left tab just right of it, so each
    // label ends at the middle and its value starts there: with 6.5 of text width the tabs fall at
    // 3.225 and 3.30.
    out.SetTab(TAB_RIGHT, true, width / 2 - 0.025);
    out.SetTab(TAB_LEFT, false, width / 2 + 0.05);
    auto line = [&out](const std::string& label, const std::string& value) {
        out.WriteText(label, 0, STYLE_ITALIC, false);
        out.WriteText("\t" + value, 0, STYLE_BOLD, true);
    };
    // Name and ID are left out when empty, and age appears only above zero, while gender and
    // report date are always written.
    const std::string name = FullName();
    if (!name.empty()) line("\tName: ", name);
    const std::string id = RespData ? RespData->IDText() : "";
    if (!id.empty()) line("\tID Number: ", id);
    // An empty gender is passed to GenderText when no record is bound.
    line("\tGender: ", GenderText(RespData ? RespData->Gender() : ""));
    if (RespData && RespData->Age > 0) line("\tAge: ", std::to_string(RespData->Age));
    line("\tReport Date: ", FormatReportDate());
    out.EndBox();
}

void TZIAReportHandler::WriteReportIntroduction()
{
    TOutputWriter& out = Out();
    // Fetched once so every mention in this introduction uses the same spelling.
    const std::string counsellor = Counsellor();
    WriteParagraph(
        "This report is based on your answers to the Zelvenor Interest Assessment (ZIA). It "
        "contains:");
    WriteBulletList({
        "A profile graph of your scores on the 12 Basic Interest scales.",
        "A description of the 12 Basic Interest scales.",
        "A summary report for your " + counsellor + ".",
    });
    out.WriteBlankLine();

    out.ResetParagraph();
    out.WriteText("Points to keep in mind about your results:", 0, STYLE_NONE, true);
    WriteBulletList({
        "Your ZIA results show the types of work activities you might like.",
        "Your results do not tell you what you can or cannot do.",
        "Your results describe your interests, not your abilities.",
        "A high score means you are likely to enjoy working in that area. For example, a high "
        "score in Health Care means you are interested in caring for people who are sick or "
        "injured. It does not tell you whether you have the ability to work in this area.",
    });
    out.WriteBlankLine();

    out.ResetParagraph();
    WriteParagraph(
        "Interest assessments like the ZIA can help you learn about yourself, but they cannot "
        "choose a career for you. Your hobbies and the school subjects you do best in are "
        "important too.");
    out.WriteBlankLine();

    WriteParagraph(
        "It helps to find out more about the jobs in the areas where you have high scores. The "
        "career section at the library and talking to your " +
        counsellor +
        " can help you. Most of the time your results will match your own ideas about the work "
        "you want to do. If they do not, think carefully about the work you have chosen and why "
        "you chose it.");
    out.WriteBlankLine();

    out.WriteText("Your " + counsellor + " can answer your questions and help you understand this report.",
                  0, STYLE_NONE, true);
    out.EndBox();
}

void TZIAReportHandler::WriteProfilePage()
{
    TOutputWriter& out = Out();
    const bool female = IsFemaleNorms();
    // The worked example picks its name from the norms in use, and its group word from MenWomen on
    // the respondent's gender.
    const std::string name = female ? "Mary" : "John";
    const std::string group = MenWomen(RespData ? RespData->Gender() : "", false);

    WriteTitleBox("ZIA Basic Interest Profile");
    out.WriteBlankLine();

    out.ResetParagraph();
    WriteParagraph(
        "The profile below gives your results on the 12 Basic Interest scales. Your interests "
        "were compared with the interests of a large group of people, and your results are shown "
        "as percent scores. Here is an example: " +
        name + " has a percent score of 70 in Arts and Crafts. This means " + name +
        " likes the Arts and Crafts activities more than 70% of all the " + group +
        " who answered this questionnaire.");
    out.WriteBlankLine();
    WriteParagraph(
        "Long lines mean you have a high interest in an area. Short lines mean you have a low "
        "interest in an area. For example, a high score in Plant or Animal Care shows that you "
        "are interested in that kind of work. It does not show that you have the ability to do "
        "it. It is important to look at all of your scores. Page 3 has a description of the 12 "
        "Basic Interest scales.");
    out.EndBox();

    out.WriteBlankLine();
    // The graph writes and closes its own table between the two explanations.
    WriteProfileGraph();
    out.WriteBlankLine();

    // The column explanation always names the females first.
    out.ResetParagraph();
    out.WriteText("The ", 0, STYLE_NONE, false);
    out.WriteText("Scale ", 0, STYLE_BOLD, false);
    out.WriteText("column gives the names of the Basic Interest scales. The ", 0, STYLE_NONE, false);
    out.WriteText("Raw Score ", 0, STYLE_BOLD, false);
    out.WriteText("column gives the number of your answers that count for each scale, from 0 to "
                  "24. The two ",
                  0, STYLE_NONE, false);
    out.WriteText("Percent Scores", 0, STYLE_BOLD, false);
    out.WriteText(" columns compare your scores with a group of females (", 0, STYLE_NONE, false);
    out.WriteText("F%", 0, STYLE_BOLD, false);
    out.WriteText(") and with a group of males (", 0, STYLE_NONE, false);
    out.WriteText("M%", 0, STYLE_BOLD, false);
    // The bars follow the respondent's own norm column, so this sentence names Female or Male from
    // the same IsFemaleNorms test as the graph.
    out.WriteText("), from 0 to 100. The bars on the right show the scores in the " +
                      std::string(female ? "Female" : "Male") + " Percent column.",
                  0, STYLE_NONE, true);
    out.EndBox();
    out.WriteBlankLine();
}

void TZIAReportHandler::WriteProfileGraph()
{
    // Where the bar area starts, from the left margin; the Raw and the two percent columns are
    // centred at 2.05, 2.45 and 2.85 to its left.
    constexpr double Origin = 3.2;
    TOutputWriter& out = Out();
    const bool female = IsFemaleNorms();

    out.ResetParagraph();
    const double width = out.GetTextWidth();
    // The bar area spans the rest of the text width: with a width of 7.0 it is 3.8, so the ten
    // tick tabs lie 0.38 apart, the last at the right edge.
    const double graph = width - Origin;
    out.SetTab(TAB_CENTER, true, 2.05);
    out.SetTab(TAB_CENTER, false, 2.45);
    out.SetTab(TAB_CENTER, false, 2.85);
    out.SetTab(TAB_LEFT, false, Origin);
    for (int k = 1; k <= 10; ++k) out.SetTab(TAB_RIGHT, false, Origin + k * graph / 10);
    out.WriteBlankLine();

    const std::string sex = female ? "Female" : "Male";
    out.WriteText("\t\tScores\t\t" + sex + " Percent Graph", 0, STYLE_BOLD, true);
    // The own norm column is written last, next to the bars: female norms give M% then F%, male
    // norms F% then M%. The tick values 0 to 100 follow on the same line at size 8.
    out.WriteText(std::string("Scale\tRaw\t") + (female ? "M%\tF%" : "F%\tM%"), 0, STYLE_BOLD, false);
    out.WriteText("\t0\t10\t20\t30\t40\t50\t60\t70\t80\t90\t100", 8, STYLE_BOLD, true);
    out.GoToEnd();
    WriteRule(width);

    // One text line of the report font, in inches: each bar starts a fifth of
    // a line below the top of its row and is four fifths of a line high.
    const double fontSize = Settings && Settings->OutputFont.Size > 0 ? Settings->OutputFont.Size : 11;
    // Falls back to 11 points when settings are absent or give no positive size. Point size over
    // 72 gives one line in inches, so 11 points is about 0.153: each bar starts about 0.031 below
    // the row's top and is about 0.122 high.
    const double line = fontSize / 72;
    for (int s = 1; s <= 12; ++s) {
        // Without a scorer every row shows zeros and the minimal bar.
        const int raw = Scorer ? Scorer->RawScores()[s - 1] : 0;
        const int male = Scorer ? Scorer->MalePercent()[s - 1] : 0;
        const int femalePercent = Scorer ? Scorer->FemalePercent()[s - 1] : 0;
        // other is the opposite group's percent and own the respondent's group, matching the
        // header order.
        const int other = female ? male : femalePercent;
        const int own = female ? femalePercent : male;
        // Saved before the row's text so the bar can be drawn back at the top of the row, beside
        // the text just written.
        out.SavePosition();
        out.WriteText(std::string(ScaleNames[s - 1]) + "\t" + std::to_string(raw) + "\t" +
                          std::to_string(other) + "\t" + std::to_string(own),
                      0, STYLE_NONE, true);
        // After scales 4 and 8 an extra empty line splits the twelve rows into three groups of
        // four; it is written before RestorePosition, so the later GoToEnd lands below it.
        if (s == 4 || s == 8) out.WriteText("", 0, STYLE_NONE, true);
        out.RestorePosition();
        // Scales the percent to the bar area: in a 3.8 area a score of 70 gives 2.66. A score of 0
        // still gets a 0.02 stub, so every row shows a mark.
        double length = graph / 100 * own;
        if (length <= 0) length = 0.02;
        out.DrawBox(COLOR_BLACK, Origin, 0.2 * line, length, 0.8 * line);
        // Moves below everything written, both the row text and the bar, before the next row.
        out.GoToEnd();
        // Dotted guide lines at size 4 on the tick tabs follow each row except rows 4, 8 and 12,
        // which close a group.
        if (s % 4 != 0 && s != 12)
            out.WriteText("\t\t\t\t.\t.\t.\t.\t.\t.\t.\t.\t.\t.\t.", 4, STYLE_BOLD, true);
    }
    WriteRule(width);
    out.WriteBlankLine();
    out.EndBox();
}

void TZIAReportHandler::WriteUnderstandingSection()
{
    TOutputWriter& out = Out();
    WriteTitleBox("Understanding Your Basic Interest Profile");
    out.WriteBlankLine();
    out.ResetParagraph();
    out.WriteText("Follow these steps to help you understand your profile:", 0, STYLE_NONE, true);
    // These steps use an indent of 0.25 instead of the default 0.2.
    WriteBulletList(
        {
            "Find your high scores (the long lines) and the names of those scales.",
            "Find the matching descriptions in the table below.",
            "Read these descriptions. These are your areas of interest.",
            "Find your low scores (the short lines) and the names of those scales.",
            "Find the matching descriptions in the table below.",
            "Read these descriptions. These are areas you may want to stay away from, because "
            "you have less interest in them and would probably not like the work.",
        },
        0.25);
    // Reset so the closing sentence does not keep the bullet list's hanging indent.
    out.ResetParagraph();
    out.WriteText("Keep these points in mind as you read the rest of your report.", 0, STYLE_NONE,
                  true);
    out.EndBox();
    out.WriteBlankLine();
}

void TZIAReportHandler::WriteScaleDescriptions()
{
    TOutputWriter& out = Out();
    WriteTitleBox("ZIA Scale Descriptions");
    out.WriteBlankLine();
    out.ResetParagraph();
    const double width = out.GetTextWidth();
    // This tab places the Description heading. The same 2.0 indent, set after the rule, makes each
    // description start and wrap at that column while the bold name sits at the margin.
    out.SetTab(TAB_LEFT, true, 2.0);
    out.WriteText("Scale\tDescription", 0, STYLE_BOLD, true);
    WriteRule(width);
    out.SetParagraph(ALIGN_LEFT, 0, 0, 2.0, 0, 0);
    out.WriteBlankLine();
    for (int s = 0; s < 12; ++s) {
        out.WriteText(std::string(ScaleNames[s]) + "\t", 0, STYLE_BOLD, false);
        out.WriteText(EnglishScaleDescriptions[s], 0, STYLE_NONE, true);
        // Blank lines separate the entries; none follows the last, because the closing lines below
        // add their own spacing.
        if (s < 11) out.WriteBlankLine();
    }
    // The box is ended, then a blank line and a full-width rule close the table and the box is
    // ended again; the shared writer repeats this sequence through SpacedClosingRule.
    out.EndBox();
    out.WriteBlankLine();
    WriteRule(width);
    out.EndBox();
    out.WriteBlankLine();
}

void TZIAReportHandler::WriteReportSummary()
{
    TOutputWriter& out = Out();
    WriteTitleBox("Summary of Your Zelvenor Interest Assessment Report");
    out.WriteBlankLine();
    out.ResetParagraph();
    out.WriteText(
        "This report is based on your answers to the ZIA. It tells you about your interests and "
        "about jobs you may like.",
        0, STYLE_NONE, true);
    out.WriteBlankLine();
    out.WriteText("Remember these points:", 0, STYLE_NONE, true);
    out.WriteBlankLine();
    out.WriteText(
        "Your ZIA results are only a first step in choosing the work that is right for you. Here "
        "are some things you can do:",
        0, STYLE_NONE, true);
    WriteBulletList({
        "Think about your results and what they mean to you.",
        "Make a list of questions and discuss them with a " + Counsellor() + ".",
        "Speak with a teacher about the areas where you have high interests.",
        "Visit a public or school library to find information about jobs. Ask the librarian to "
        "help you.",
        "Talk with someone who already works in a job that interests you.",
    });
    out.EndBox();
    out.WriteBlankLine();
}

void TZIAReportHandler::WriteValidityIndices()
{
    TOutputWriter& out = Out();
    WriteTitleBox("Validity Indices");
    out.WriteBlankLine();
    out.ResetParagraph();
    const double width = out.GetTextWidth();
    out.SetTab(TAB_RIGHT, true, width / 2 - 0.05);
    out.SetTab(TAB_LEFT, false, width / 2 + 0.05);

    // Without a scorer the indices read as 0 and 0.00, and these are then banded like any other
    // value.
    const int nof = Scorer ? Scorer->NOF() : 0;
    const int pof = Scorer ? Scorer->POF() : 0;
    const double rci = Scorer ? Scorer->RCI() : 0;
    out.WriteText("\tNumber of Failed Responses:", 0, STYLE_ITALIC, false);
    out.WriteText("\t" + std::to_string(nof), 0, STYLE_BOLD, true);
    out.WriteText("\tPercentage of Failed Responses:", 0, STYLE_ITALIC, false);
    out.WriteText("\t" + std::to_string(pof), 0, STYLE_BOLD, true);
    out.WriteBlankLine();
    // Any band other than Normal gets the caution text.
    if (POFBand(pof) == TPOFBand::Normal)
        out.WriteText("The Percentage of Failed Responses falls in the normal range.", 0, STYLE_NONE,
                      true);
    else
        out.WriteText(
            "The Percentage of Failed Responses is above 5%. This number of incorrectly answered "
            "questions could seriously affect the results. This report should be interpreted with "
            "caution.",
            0, STYLE_NONE, true);
    out.WriteBlankLine();

    out.WriteText("\tResponse Consistency Index:", 0, STYLE_ITALIC, false);
    out.WriteText("\t" + FormatTwoDecimals(rci), 0, STYLE_BOLD, true);
    out.WriteBlankLine();
    // The possessive for the low and moderate texts comes from HisHer on the respondent's gender;
    // an empty gender is passed when no record is bound.
    const std::string his = HisHer(RespData ? RespData->Gender() : "", false);
    // Only the three listed bands write a sentence; any other RCIBand value writes nothing here.
    switch (RCIBand(rci)) {
    case TRCIBand::Normal:
        out.WriteText(
            "This respondent's Response Consistency Index falls in the normal range, indicating a "
            "pattern of consistent, purposeful responses.",
            0, STYLE_NONE, true);
        break;
    case TRCIBand::Low:
        out.WriteText(
            "This respondent's Response Consistency Index is low, suggesting that there may be "
            "some inconsistencies in " +
                his +
                " responses. Before judging this profile to be valid, the " + Counsellor() +
                " should ensure that the respondent answered in a careful manner, marked responses "
                "correctly, was focused, understood the instructions, and generally agrees with the "
                "results.",
            0, STYLE_NONE, true);
        break;
    case TRCIBand::Moderate:
        out.WriteText(
            "This respondent's Response Consistency Index falls in the moderate range, suggesting "
            "that there may be some inconsistencies in " +
                his +
                " responses. While this index does not by itself invalidate the report, special care "
                "should be given when interpreting the results, especially if the results are "
                "unexpected. Among the factors that contribute to inconsistent response patterns are "
                "careless responding, errors when marking responses, unfocused interests, "
                "misunderstood instructions, and a lack of understanding of the purpose and benefits "
                "of the ZIA.",
            0, STYLE_NONE, true);
        break;
    }
    out.WriteBlankLine();
    out.EndBox();
}

void TZIAReportHandler::WriteResponsesSection()
{
    // One label per row of twelve items: row r covers items 12r + 1 to 12r + 12.
    static const char* const Labels[12] = {
        "\t1 - 12:",   "\t13 - 24:",  "\t25 - 36:",  "\t37 - 48:",   "\t49 - 60:",    "\t61 - 72:",
        "\t73 - 84:",  "\t85 - 96:",  "\t97 - 108:", "\t109 - 120:", "\t121 - 132:", "\t133 - 144:",
    };
    TOutputWriter& out = Out();
    WriteTitleBox("Your ZIA Responses");
    out.WriteBlankLine();

    std::string rows[12];
    // The item index divided by 12 picks the row: index 12 (item 13) lands in row 1, labelled 13 -
    // 24. Each response is followed by a space.
    for (int item = 0; item < ZIA_ITEMS; ++item) {
        // Without a record, or where IsValidResponse rejects the stored character, an asterisk
        // takes its place.
        const char response = RespData ? RespData->Responses[item] : '*';
        rows[item / 12] += TRespData::IsValidResponse(response) ? response : '*';
        rows[item / 12] += ' ';
    }

    out.ResetParagraph();
    const double width = out.GetTextWidth();
    // Same middle-of-page tabs as the respondent block: item ranges end before the middle and
    // responses start after it.
    out.SetTab(TAB_RIGHT, true, width / 2 - 0.05);
    out.SetTab(TAB_LEFT, false, width / 2 + 0.05);
    out.WriteText("\tItem Number", 0, STYLE_BOLD | STYLE_UNDERLINE, false);
    out.WriteText("\tResponses", 0, STYLE_BOLD | STYLE_UNDERLINE, true);
    for (int r = 0; r < 12; ++r) {
        out.WriteText(Labels[r], 0, STYLE_ITALIC, false);
        out.WriteText("\t" + rows[r], 0, STYLE_BOLD, true);
    }
    out.EndBox();
}

void TZIAReportHandler::WriteSummaryTitle()
{
    TOutputWriter& out = Out();
    out.BeginBox();
    out.WriteText("Zelvenor Interest Assessment (ZIA)", -3, STYLE_BOLD, true);
    // The title passes true to CounsellorStem, unlike Counsellor, which passes false for running
    // text.
    out.WriteText(CounsellorStem(true) + "or's Summary Report", -2, STYLE_BOLD | STYLE_ITALIC, true);
    out.EndBox();
}

void TZIAReportHandler::WriteCounsellorSummary()
{
    TOutputWriter& out = Out();
    // The order is fixed: title box, respondent block, profile title, then the graph, with blank
    // lines between; the graph's own EndBox closes the section.
    WriteSummaryTitle();
    out.WriteBlankLine();
    WriteRespondentBlock();
    out.WriteBlankLine();
    WriteTitleBox("ZIA Basic Interest Profile");
    out.WriteBlankLine();
    WriteProfileGraph();
}
