/*
 * Writes the Extended report's own sections: the title, the occupational-group pages, the
 * similarity table with its explanations, the top-groups section and the NOC or O*NET guide. Step
 * sets CanadianConventions from the report language and then hands the part list to ReportStep, so
 * every section written during that step sees the current choice. Sections are built from Out()
 * and a TZIALayout over the same writer. Each one follows the pattern of a title box, a blank
 * line, paragraphs and EndBox.
 */
#include "reports/ExtendedReportHandler.h"

#include "data/RespData.h"
#include "reports/ReportPlan.h"
#include "reports/texts/GroupText.h"
#include "scoring/ZIAScoreResp.h"

void TExtendedReportHandler::WriteOccupationPage(int position) {}

// Positions run from 1 to 12; anything else writes no page. OccupationOrder is indexed from 0, so
// position 1 takes element 0. The group found there picks both the page title and the page body,
// which create builds for that group on Output().
void TExtendedReportHandler::WriteEnglishOccupationPage(int position, TOccupationFactory create)
{
    if (position < 1 || position > 12) return;
    const int group = Scorer->OccupationOrder()[position - 1];
    WriteTitledGroupPage(*this, EnglishGroupPageTitle(group), create(group, Output()));
}

void TExtendedReportHandler::WriteReportTitle()
{
    WriteEnglishTitle("Zelvenor Interest Assessment (ZIA)", "Extended Report");
}

void TExtendedReportHandler::WriteSimilarityTable()
{
    // The header is one bold line with three tab-separated column titles. The group names come
    // from OccupationalGroupNames.
    Layout().SimilarityTable({{"Score\tSimilarity\tOccupational Group", 0, STYLE_BOLD, true}}, 5.0, *Scorer,
                             false, OccupationalGroupNames);
}

void TExtendedReportHandler::WriteContinuedTitle()
{
    // The title is CounsellorStem(true) followed by "or's", so its spelling follows that stem. The
    // second piece ends the line.
    Layout().TitleBox({{CounsellorStem(true) + "or's Summary Report ", -2, STYLE_BOLD | STYLE_ITALIC, false},
                       {"- continued", -2, STYLE_BOLD | STYLE_ITALIC, true}});
}

void TExtendedReportHandler::WriteSimilaritySection()
{
    TOutputWriter& out = Out();
    TZIALayout layout(out);
    // Order matters here: the introduction is closed with EndBox before the table. The three
    // paragraphs after the table, split by blank lines, are closed with a second EndBox.
    WriteTitleBox(SimilarityTitle);
    out.WriteBlankLine();
    layout.Paragraph("The table below shows how your scores compare with the scores of people from different "
                     "Occupational Groups. The groups are listed from high to low: the group most similar to "
                     "you is at the top, and the group least similar to you is at the bottom.");
    out.EndBox();
    out.WriteBlankLine();

    WriteSimilarityTable();

    layout.Paragraph(
        "Each Occupational Group was made up from the ZIA results of people working or training "
        "in jobs of the same specialty area. For example, the Food Service Workers group was made "
        "up of waiters, waitresses, bartenders, kitchen aides, line cooks and meat cutters.");
    out.WriteBlankLine();
    layout.Paragraph(
        "A high score means that your Basic Interest Profile is very similar to the profile of "
        "people working and training in that type of work. A low score means that your profile is "
        "dissimilar to theirs.");
    out.WriteBlankLine();
    layout.Paragraph(
        "These scores only tell you how much your interests match the interests of people in "
        "these areas. They do not tell you whether you have the ability to do any of these jobs.");
    out.EndBox();
    out.WriteBlankLine();
}

void TExtendedReportHandler::WriteTopGroupsSection()
{
    TOutputWriter& out = Out();
    TZIALayout layout(out);
    WriteTitleBox("Your Top 3 Occupational Groups");
    out.WriteBlankLine();
    // The counsellor word inside the paragraph comes from Counsellor(), so it changes with the
    // report's spelling.
    layout.Paragraph(
        "This section describes your 3 highest-ranked Occupational Groups and gives sample jobs "
        "for each one. These groups were chosen because their profiles most closely match your "
        "ZIA Basic Interest Profile. This means that your interests are similar to the interests "
        "of people working or training in these areas. It does not mean that you have the ability "
        "to do the work. Your " +
        Counsellor() +
        " can help you understand the Occupational Groups and show you how to use the information "
        "that is provided.");
    out.WriteBlankLine();
    // This line ends itself with its last argument set to true, so the bullet list starts on a
    // fresh line.
    out.WriteText("Each of the 3 Occupational Group descriptions includes:", 0, STYLE_NONE, true);
    // Only the fourth bullet depends on CanadianConventions. Step sets it before any part runs.
    layout.BulletList({
        "The name of the group.",
        "Some of the different activities people in this group can do.",
        "Examples of places people in this group can work.",
        CanadianConventions
            ? "A list of some of the jobs found in the group plus a 4-digit number which is the "
              "National Occupational Classification (NOC) code."
            : "A list of some of the jobs found in the group plus a number which is the "
              "Occupational Information Network (O*NET) code.",
    });
    // This closes the first box only. The second title box, opened just below, is closed by the
    // NOC or O*NET explanation itself, which each end with EndBox, so none follows here.
    out.EndBox();
    out.WriteBlankLine();

    WriteTitleBox(CanadianConventions ? "What is the NOC?" : "What is the O*NET?");
    out.WriteBlankLine();
    if (CanadianConventions) WriteNOCExplanation();
    else WriteONetExplanation();
    out.WriteBlankLine();
}

void TExtendedReportHandler::WriteQuestion(const std::string& question, const std::vector<TPiece>& answer)
{
    TOutputWriter& out = Out();
    // The question is one bold line. The answer's pieces are bold or plain by their own flag, and
    // only the last one ends the line. An empty answer writes just the question and the blank
    // line.
    out.WriteText(question, 0, STYLE_BOLD, true);
    // The answer is indented to the list's tab; the tab travels with its
    // first piece, so direct output lays it against the tab stop.
    for (std::size_t i = 0; i < answer.size(); ++i)
        out.WriteText((i == 0 ? "\t" : "") + answer[i].Text, 0, answer[i].Bold ? STYLE_BOLD : STYLE_NONE,
                      i + 1 == answer.size());
    out.WriteBlankLine();
}

void TExtendedReportHandler::WriteNOCExplanation()
{
    TOutputWriter& out = Out();
    TZIALayout layout(out);
    layout.Paragraph("The National Occupational Classification (NOC) is a resource book and an online "
                     "resource with 30,000 occupational titles. The titles are sorted into 10 sections of "
                     "similar jobs, for example HEALTH and SALES AND SERVICE.");
    out.WriteBlankLine();
    layout.Paragraph("To learn more about a job, find its code in the NOC. Beside the code you will find a "
                     "general group title, a short description of what people in the group do and where they "
                     "work, examples of job titles, and more detailed information. Use this information to "
                     "answer these career questions:");
    out.WriteBlankLine();
    // The list is started before the questions, so their "1.\t" style labels line up with the
    // answers' tab.
    layout.StartBulletList();
    WriteQuestion("1.\tWould I enjoy this job?",
                  {{"Read the ", false},
                   {"Main Duties", true},
                   {" to find out what people in this job do every day.", false}});
    WriteQuestion("2.\tAm I able to do this job?",
                  {{"Read the ", false},
                   {"Employment Requirements", true},
                   {" to find out what schooling, training or experience you need.", false}});
    WriteQuestion("3.\tWould I be able to find a job like this?",
                  {{"Read the ", false},
                   {"Additional Information", true},
                   {" to learn about moving up and moving between jobs in this group.", false}});
    WriteQuestion("4.\tAre there similar jobs I should look at?",
                  {{"Read the ", false},
                   {"Classified Elsewhere", true},
                   {" list to find similar jobs in other groups. Click on the NOC job codes to "
                    "learn more about them.",
                    false}});
    // This paragraph belongs to the Canadian edition only, so it always
    // spells "counsellor".
    out.ResetParagraph();
    // The sentence goes out in three pieces, with the web address as a piece of its own. Only the
    // last piece ends the paragraph.
    out.WriteText("The NOC can be found in most public libraries, online at the NOC web site ", 0, STYLE_NONE,
                  false);
    out.WriteText(std::string(NOCWebAddress) + ", ", 0, STYLE_NONE, false);
    out.WriteText("or your counsellor may have a copy in the office.", 0, STYLE_NONE, true);
    // This closes the box that WriteTopGroupsSection opened with the "What is the NOC?" title.
    out.EndBox();
}

void TExtendedReportHandler::WriteONetExplanation()
{
    TOutputWriter& out = Out();
    TZIALayout layout(out);
    layout.Paragraph(
        "The Occupational Information Network (O*NET) system is an online resource that describes "
        "812 occupations. The occupations are sorted into 23 job families of similar jobs, for "
        "example PERSONAL CARE AND SERVICE and HEALTHCARE SUPPORT.");
    out.WriteBlankLine();
    // This sentence cannot go through Paragraph because it carries the address as a separate
    // piece. ResetParagraph starts it fresh after the blank line, and the third piece ends it.
    out.ResetParagraph();
    out.WriteText("To learn more about a job, go to the O*NET web site ", 0, STYLE_NONE, false);
    out.WriteText(std::string(ONetWebAddress) + ", ", 0, STYLE_NONE, false);
    out.WriteText("and enter the O*NET code. Click on the occupation beside the code to see a summary "
                  "report. Use the report to decide whether the job is right for you and to answer these "
                  "career questions:",
                  0, STYLE_NONE, true);
    out.WriteBlankLine();
    layout.StartBulletList();
    // The pieces alternate between plain and bold, so each named heading stands out inside one
    // running answer.
    WriteQuestion("1.\tWould I enjoy this job?", {{"Read about the ", false},
                                                  {"Tasks", true},
                                                  {", ", false},
                                                  {"Work Activities", true},
                                                  {", ", false},
                                                  {"Interests", true},
                                                  {", ", false},
                                                  {"Work Context", true},
                                                  {", ", false},
                                                  {"Work Values", true},
                                                  {" and ", false},
                                                  {"Work Styles", true},
                                                  {" of the job.", false}});
    WriteQuestion("2.\tAm I able to do this job?", {{"Look at the ", false},
                                                    {"Tools and Technology", true},
                                                    {", ", false},
                                                    {"Knowledge", true},
                                                    {", ", false},
                                                    {"Skills", true},
                                                    {", ", false},
                                                    {"Abilities", true},
                                                    {" and ", false},
                                                    {"Job Zone", true},
                                                    {" to see what you need to do the job.", false}});
    WriteQuestion("3.\tWould I be able to find a job like this?",
                  {{"Look at ", false},
                   {"Wages & Employment Trends", true},
                   {" to see how many jobs there are and what they pay.", false}});
    WriteQuestion("4.\tAre there similar jobs I should look at?",
                  {{"Look at the ", false},
                   {"Related Occupations", true},
                   {" list. Click on a job name to learn more about it.", false}});
    // Like the NOC version, this ends with the EndBox for the "What is the O*NET?" title box.
    out.EndBox();
}

bool TExtendedReportHandler::Step()
{
    // In this report Canadian spelling and the NOC go with report language 1 only.
    CanadianConventions = ReportLanguage() == ReportLanguageCanada;
    return ReportStep(*this, {ExtendedReportParts, "ZIA Extended Report", "1997 - 2018", "1997 - 2018"});
}
