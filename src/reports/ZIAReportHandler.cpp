/*
 * Supplies every English text of the shared section layout and writes the English title boxes.
 * SectionTexts builds one TSectionTexts. The scorer's norm group picks the example name, the sex
 * word and the order of the percent columns. The respondent's gender field picks the gender word,
 * the men/women word and the possessive pronoun. The scorer's failed-response percentage and
 * consistency index pick the validity sentences. The title writers and WriteCounsellorSummary pass
 * their runs to Layout, so only the words live here and the geometry stays in TZIALayout.
 */
#include "reports/ZIAReportHandler.h"

#include "app/Defaults.h"
#include "data/RespData.h"
#include "scoring/ZIAScoreResp.h"

// The 12 descriptions are in scale order, the same order as ScaleNames. They are handed to the
// scale table unchanged, and the layout reads exactly 12 entries.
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

// The counsellor word is the stem for false followed by "or". WriteSummaryTitle builds its own
// form from the stem for true with the same ending.
std::string TZIAReportHandler::Counsellor() const { return CounsellorStem(false) + "or"; }

TSectionTexts TZIAReportHandler::SectionTexts() const
{
    // Only the norm group decides female or male wording here, even though the respondent's gender
    // is read separately on the next line.
    const bool female = Scorer->NormGroup() == NormGroupFemale;
    const std::string gender = RespData->Gender();
    // Built once and used in the contents list, two paragraphs, the summary advice and the
    // low-consistency text.
    const std::string counsellor = Counsellor();
    const std::string example = female ? "Mary" : "John";
    const std::string sex = female ? "Female" : "Male";
    TSectionTexts texts;

    // Each label starts with its tab, as TRespondentLabels requires.
    texts.RespondentLabels = {"\tName: ", "\tID Number: ", "\tGender: ", "\tAge: ", "\tReport Date: "};
    texts.GenderWord = GenderText(gender);

    // A single run with the defaults: size 0, plain, ending its line, as the "It contains:" line
    // before the first bullet list.
    texts.Introduction.Opening = {
        {"This report is based on your answers to the Zelvenor Interest Assessment (ZIA). It contains:"}};
    texts.Introduction.Contents = {
        "A profile graph of your scores on the 12 Basic Interest scales.",
        "A description of the 12 Basic Interest scales.",
        "A summary report for your " + counsellor + ".",
    };
    texts.Introduction.PointsHeading = "Points to keep in mind about your results:";
    texts.Introduction.Points = {
        "Your ZIA results show the types of work activities you might like.",
        "Your results do not tell you what you can or cannot do.",
        "Your results describe your interests, not your abilities.",
        "A high score means you are likely to enjoy working in that area. For example, a high score in "
        "Health Care means you are interested in caring for people who are sick or injured. It does not "
        "tell you whether you have the ability to work in this area.",
    };
    texts.Introduction.Paragraphs = {
        "Interest assessments like the ZIA can help you learn about yourself, but they cannot choose a "
        "career for you. Your hobbies and the school subjects you do best in are important too.",
        "It helps to find out more about the jobs in the areas where you have high scores. The career "
        "section at the library and talking to your " +
            counsellor +
            " can help you. Most of the time your results will match your own ideas about the work you "
            "want to do. If they do not, think carefully about the work you have chosen and why you "
            "chose it.",
    };
    texts.Introduction.Closing =
        "Your " + counsellor + " can answer your questions and help you understand this report.";

    texts.ProfilePage.Title = "ZIA Basic Interest Profile";
    // The example name follows the norm group, but the comparison group word comes from MenWomen
    // with the respondent's gender field. The two can differ when the norm group does not match
    // the gender.
    texts.ProfilePage.Explanation = {
        "The profile below gives your results on the 12 Basic Interest scales. Your interests were "
        "compared with the interests of a large group of people, and your results are shown as percent "
        "scores. Here is an example: " +
            example + " has a percent score of 70 in Arts and Crafts. This means " + example +
            " likes the Arts and Crafts activities more than 70% of all the " + MenWomen(gender, false) +
            " who answered this questionnaire.",
        "Long lines mean you have a high interest in an area. Short lines mean you have a low interest "
        "in an area. For example, a high score in Plant or Animal Care shows that you are interested in "
        "that kind of work. It does not show that you have the ability to do it. It is important to "
        "look at all of your scores. Page 3 has a description of the 12 Basic Interest scales.",
    };
    // The column explanation always names the females first.
    texts.ProfilePage.ColumnExplanation = {
        {"The ", 0, STYLE_NONE, false},
        {"Scale ", 0, STYLE_BOLD, false},
        {"column gives the names of the Basic Interest scales. The ", 0, STYLE_NONE, false},
        {"Raw Score ", 0, STYLE_BOLD, false},
        {"column gives the number of your answers that count for each scale, from 0 to 24. The two ", 0,
         STYLE_NONE, false},
        {"Percent Scores", 0, STYLE_BOLD, false},
        {" columns compare your scores with a group of females (", 0, STYLE_NONE, false},
        {"F%", 0, STYLE_BOLD, false},
        {") and with a group of males (", 0, STYLE_NONE, false},
        {"M%", 0, STYLE_BOLD, false},
        {"), from 0 to 100. The bars on the right show the scores in the " + sex + " Percent column."},
    };
    // The graph's zero is 3.2 inches from the margin. The centre tabs at 2.05, 2.45 and 2.85 hold
    // the raw score, the other group's percent and the own group's percent. So a female norm group
    // heads them "M%\tF%" and a male one "F%\tM%", which keeps the own group's column beside the
    // bars.
    texts.ProfileGraph = {3.2,
                          {2.05, 2.45, 2.85},
                          "\t\tScores\t\t" + sex + " Percent Graph",
                          std::string("Scale\tRaw\t") + (female ? "M%\tF%" : "F%\tM%"),
                          ScaleNames};

    texts.Understanding.Title = "Understanding Your Basic Interest Profile";
    texts.Understanding.Heading = "Follow these steps to help you understand your profile:";
    // Six steps, written as a list hanging at 0.25 inch.
    texts.Understanding.Steps = {
        "Find your high scores (the long lines) and the names of those scales.",
        "Find the matching descriptions in the table below.",
        "Read these descriptions. These are your areas of interest.",
        "Find your low scores (the short lines) and the names of those scales.",
        "Find the matching descriptions in the table below.",
        "Read these descriptions. These are areas you may want to stay away from, because you have "
        "less interest in them and would probably not like the work.",
    };
    texts.Understanding.Closing = "Keep these points in mind as you read the rest of your report.";
    texts.BlankLineAfterUnderstanding = true;

    texts.ScaleTable.Title = "ZIA Scale Descriptions";
    // Descriptions wrap back to 2.0 inches, the tab column that follows each name.
    texts.ScaleTable.Column = 2.0;
    texts.ScaleTable.Heading = "Scale\tDescription";
    // Each of the 12 names gets a trailing tab so that its description starts at Column.
    for (int s = 0; s < 12; ++s) texts.ScaleTable.Names[s] = std::string(ScaleNames[s]) + "\t";
    texts.ScaleTable.Descriptions = EnglishScaleDescriptions;
    texts.ScaleTable.SpacedClosingRule = true;

    // One run at size -3 in bold; its NewLine stays at the default true.
    texts.Summary.Title = {{"Summary of Your Zelvenor Interest Assessment Report", -3, STYLE_BOLD}};
    texts.Summary.Opening = "This report is based on your answers to the ZIA. It tells you about your "
                            "interests and about jobs you may like.";
    texts.Summary.Remember = "Remember these points:";
    texts.Summary.FirstStep = "Your ZIA results are only a first step in choosing the work that is right "
                              "for you. Here are some things you can do:";
    texts.Summary.Advice = {
        "Think about your results and what they mean to you.",
        "Make a list of questions and discuss them with a " + counsellor + ".",
        "Speak with a teacher about the areas where you have high interests.",
        "Visit a public or school library to find information about jobs. Ask the librarian to help "
        "you.",
        "Talk with someone who already works in a job that interests you.",
    };

    texts.Validity.Title = "Validity Indices";
    texts.Validity.FailedCountLabel = "\tNumber of Failed Responses:";
    texts.Validity.FailedPercentLabel = "\tPercentage of Failed Responses:";
    // Only the Normal band gets the normal-range sentence; every other band gets the caution text.
    texts.Validity.FailedPercentText =
        POFBand(Scorer->POF()) == TPOFBand::Normal
            ? "The Percentage of Failed Responses falls in the normal range."
            : "The Percentage of Failed Responses is above 5%. This number of incorrectly answered "
              "questions could seriously affect the results. This report should be interpreted with "
              "caution.";
    texts.Validity.ConsistencyLabel = "\tResponse Consistency Index:";
    // The pronoun comes from the respondent's gender field and is used only in the moderate and
    // low texts.
    const std::string his = HisHer(gender, false);
    // The band decides the text: above 0.50 is normal, 0.30 or below is low, anything between is
    // moderate. For example, 0.42 picks the moderate text and exactly 0.30 picks the low one.
    texts.Validity.ConsistencyText = ByConsistencyBand(
        Scorer->RCI(),
        "This respondent's Response Consistency Index falls in the normal range, indicating a pattern "
        "of consistent, purposeful responses.",
        "This respondent's Response Consistency Index falls in the moderate range, suggesting that "
        "there may be some inconsistencies in " +
            his +
            " responses. While this index does not by itself invalidate the report, special care "
            "should be given when interpreting the results, especially if the results are unexpected. "
            "Among the factors that contribute to inconsistent response patterns are careless "
            "responding, errors when marking responses, unfocused interests, misunderstood "
            "instructions, and a lack of understanding of the purpose and benefits of the ZIA.",
        "This respondent's Response Consistency Index is low, suggesting that there may be some "
        "inconsistencies in " +
            his + " responses. Before judging this profile to be valid, the " + counsellor +
            " should ensure that the respondent answered in a careful manner, marked responses "
            "correctly, was focused, understood the instructions, and generally agrees with the "
            "results.");

    texts.ResponsesTitle = "Your ZIA Responses";
    // Both heading runs are bold and underlined; only the second ends the line, so the two sit on
    // one tabbed line.
    texts.ResponsesHeading = {{"\tItem Number", 0, STYLE_BOLD | STYLE_UNDERLINE, false},
                              {"\tResponses", 0, STYLE_BOLD | STYLE_UNDERLINE, true}};
    return texts;
}

void TZIAReportHandler::WriteEnglishTitle(const std::string& assessment, const std::string& report)
{
    // Two centred lines in one box: the assessment at -5 in bold, then the report name at -3 in
    // bold italic.
    Layout().TitleBox({{assessment, -5, STYLE_BOLD, true}, {report, -3, STYLE_BOLD | STYLE_ITALIC, true}});
}

void TZIAReportHandler::WriteSummaryTitle()
{
    // The counsellor word is capitalised through the stem for true plus the fixed ending, so it
    // differs from the word that Counsellor returns.
    Layout().TitleBox({{"Zelvenor Interest Assessment (ZIA)", -3, STYLE_BOLD, true},
                       {CounsellorStem(true) + "or's Summary Report", -2, STYLE_BOLD | STYLE_ITALIC, true}});
}

void TZIAReportHandler::WriteCounsellorSummary()
{
    // The summary runs in this order: title, respondent block, profile title and graph, with a
    // blank line after each of the first three.
    TOutputWriter& out = Out();
    WriteSummaryTitle();
    out.WriteBlankLine();
    WriteRespondentBlock();
    out.WriteBlankLine();
    WriteTitleBox("ZIA Basic Interest Profile");
    out.WriteBlankLine();
    WriteProfileGraph();
}
