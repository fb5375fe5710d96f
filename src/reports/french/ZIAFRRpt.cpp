/*
 * Writes the French text and layout shared by the French IZIP reports: fixed tables of scale,
 * description and group names, the narrative paragraphs and bullet lists, the caution texts picked
 * by score band, and one method per report section. Each section method takes the writer from
 * Out(), sets its own paragraph and tab stops, writes its lines and closes with EndBox. Scores
 * come from Scorer, the respondent's details from RespData and the font size from Settings, so
 * these must be ready before a section is written. The order of the sections is left to the
 * handlers' Step methods.
 */
#include "reports/french/ZIAFRRpt.h"

#include "app/WinIni.h"
#include "data/RespData.h"
#include "output/OutputWriter.h"
#include "reports/ZIAExt.h"
#include "reports/ZIARpt.h"
#include "scoring/ZIAScore.h"

// Graph labels: the label at index s-1 is printed beside RawScores()[s-1] and both percentiles at
// the same index, so this order must be the scale order of Scorer's arrays.
const std::array<const char*, 12> TZIAFrenchReportHandler::ScaleNames = {
    "Arts et artisanat",     "Vente",
    "Bureau",                "Services de sécurité",
    "Services alimentaires", "Services personnels",
    "Services de santé",     "Services généraux",
    "Soin de plantes ou d'animaux", "Construction",
    "Transportation",        "Mécanique"};

// The first name keeps a space before its tab, and the ninth reads "Soins"
// here while the graph says "Soin": both as the printed reports have them.
const std::array<const char*, 12> TZIAFrenchReportHandler::DescriptionNames = {
    "Arts et artisanat \t",     "Vente\t",
    "Bureau\t",                 "Services de sécurité\t",
    "Services alimentaires\t",  "Services personnels\t",
    "Services de santé\t",      "Services généraux\t",
    "Soins de plantes ou d'animaux\t", "Construction\t",
    "Transportation\t",         "Mécanique\t"};

// Paired index by index with DescriptionNames in WriteScaleDescriptions: the bold name ends in a
// tab, so each description starts at the 2.5-inch stop.
const std::array<const char*, 12> TZIAFrenchReportHandler::ScaleDescriptions = {
    "Aime faire des ouvrages d'art et d'artisanat tels que le dessin, la couture, la peinture, "
    "et la sculpture.",
    "Intéressé à vendre des objets dans un magasin, sur la rue, ou au téléphone.",
    "Aime les activités de bureau telles que classer des dossiers, délivrer le courrier, et "
    "répondre au téléphone.",
    "Intéressé à protéger les gens et la propriété.",
    "Aime préparer, cuire, et servir de la nourriture.",
    "Aime rendre service aux gens en remplissant des fonctions telles que coiffer les gens et "
    "garder les enfants.",
    "Aime prendre soin des gens qui sont malades ou blessés.",
    "Aime rendre service là où il a peu de contact avec les gens, tel que le nettoyage.",
    "Aime les activités telles que le soin des plantes ou des animaux.",
    "Intéressé à construire des choses telles qu'une maison ou une barrière.",
    "Aime conduire des autos, camions, autobus, et machines.",
    "Aime construire et réparer des objets tels que des appareils électriques."};

// Group 1 is spelled "Travaileurs" as on the printed reports.
const std::array<const char*, 12> TZIAFrenchReportHandler::GroupNames = {
    "Travaileurs/travailleuses en art et artisanat",
    "Professions de la vente",
    "Travailleurs/travailleuses de bureau général",
    "Travailleurs/travailleuses en services de protection",
    "Travailleurs/travailleuses en services alimentaires",
    "Travailleurs/travailleuses en services personnels",
    "Travailleurs/travailleuses en services de la santé",
    "Travailleurs/travailleuses en services généraux",
    "Soins de plantes ou d'animaux",
    "Travailleurs/travailleuses en construction",
    "Travailleurs/travailleuses en transportation",
    "Professions de l'assemblage et de la réparation"};

namespace {

// --- the narrative texts -------------------------------------------------------

const char* const IntroductionBullets[] = {
    "Un profil graphique de vos résultats sur les 12 Échelles d'intérêts de base.",
    "Une description des 12 Échelles d'intérêts de base.",
    "Un rapport sommaire pour votre conseiller/conseillère."};

// Written as bullets under the second heading of WriteReportIntroduction; the last item is one
// bullet of three sentences.
const char* const PointsToKeepInMind[] = {
    "Vos résultats montrent les genres d'activités de travail que vous pourriez aimer.",
    "Vos résultats ne montrent pas le travail que vous êtes capable ou incapable de faire.",
    "Vos résultats montrent vos intérêts, et non vos habiletés.",
    "Un score élevé veut dire que vous aimeriez probablement les emplois de cette catégorie. "
    "Par exemple, un score élevé sur l'échelle Services de santé montre que vous aimeriez "
    "sans doute prendre soin des gens qui sont malades ou blessés. Ce score ne dit pas si "
    "vous avez les habiletés qu'il faut pour faire ce travail."};

// InventoriesParagraph and FindOutMoreParagraph follow the two bullet lists as plain paragraphs,
// separated by blank lines.
const char* const InventoriesParagraph =
    "Les inventaires d'intérêts comme l'IZIP vous aident à mieux vous connaître, mais ils ne "
    "peuvent pas choisir une carrière à votre place. Pensez aussi à vos passe-temps et à vos "
    "matières préférées à l'école.";

const char* const FindOutMoreParagraph =
    "Essayez d'en apprendre plus sur les genres de travail où vous avez obtenu des scores "
    "élevés. À la bibliothèque, cherchez les livres sous la rubrique Information sur les "
    "carrières, et parlez-en avec votre conseiller/conseillère. Habituellement, vos intérêts "
    "ressemblent à vos résultats. Si ce n'est pas le cas, pensez bien au travail que vous avez "
    "choisi et aux raisons de votre choix.";

// Six steps in two parallel halves, first for high scores and then for low scores, written as
// bullets with a 0.25-inch indent.
const char* const UnderstandingSteps[] = {
    "Trouvez vos scores élevés (les barres longues) et le nom de ces échelles.",
    "Trouvez le nom des échelles correspondantes dans la description ci-dessous.",
    "Lisez ces descriptions. Elles décrivent les domaines qui vous intéressent.",
    "Trouvez vos scores peu élevés (les barres courtes) et le nom de ces échelles.",
    "Trouvez le nom des échelles correspondantes dans la description ci-dessous.",
    "Lisez ces descriptions. Elles décrivent des domaines à éviter, parce que vous avez moins "
    "d'intérêt pour eux et que vous ne les aimeriez probablement pas."};

// The next steps, listed by WriteReportSummary with a 0.2-inch bullet indent.
const char* const SummaryBullets[] = {
    "Examinez vos résultats et pensez-y bien.",
    "Faites une liste de questions et examinez-les avec votre conseiller/conseillère.",
    "Parlez avec un enseignant ou une enseignante des domaines qui vous intéressent le plus.",
    "Allez à une bibliothèque publique ou à la bibliothèque de votre école pour trouver de "
    "l'information sur les emplois. Demandez de l'aide au bibliothécaire.",
    "Parlez avec une personne qui travaille dans un domaine qui vous intéresse."};

// One label for each row of twelve items in WriteResponsesSection: row r covers Responses[12r] to
// Responses[12r+11], so the third label, 25 - 36, heads Responses[24] to Responses[35]. The
// leading tab sends each label to the right-aligned stop left of centre.
const char* const ResponseRowLabels[] = {
    "\t1 - 12:",   "\t13 - 24:",  "\t25 - 36:",   "\t37 - 48:",
    "\t49 - 60:",  "\t61 - 72:",  "\t73 - 84:",   "\t85 - 96:",
    "\t97 - 108:", "\t109 - 120:", "\t121 - 132:", "\t133 - 144:"};

} // namespace

// --- band texts --------------------------------------------------------------------

const char* TZIAFrenchReportHandler::POFText(int pof)
{
    // Any band other than Normal gets the caution paragraph; where each band's limits lie is
    // decided in POFBand.
    if (POFBand(pof) == TPOFBand::Normal)
        return "Le pourcentage d'énoncés ratés se trouve dans la marge normale.";
    return "Le Pourcentage d'énoncés ratés est au dessus de 5%. Ce nombre d'énoncés répondus "
           "incorrectment peut affecter les résultats sévèrement. Ce rapport devrait donc être "
           "interprété avec prudence.";
}

const char* TZIAFrenchReportHandler::RCIText(double rci)
{
    // Low and Normal return their own paragraphs. Moderate breaks out of the switch to the final
    // return, which is also what any value not matched by a case gets.
    switch (RCIBand(rci)) {
    case TRCIBand::Normal:
        return "L'index de fiabilité de cette personne se trouve dans la marge normale; ceci "
               "suggère un motif de réponses régulières et réfléchies.";
    case TRCIBand::Low:
        return "L'index de fiabilité de cette personne est peu élevé, mettant en question la "
               "fiabilité de ses réponses au IZIP. Ce score peu élevé est possiblement une "
               "indication d'un manque d'attention, des erreurs commises en marquant les "
               "réponses, d'un manque d'intérêt, d'un manque compréhension des objectifs et "
               "bénéfices du IZIP. Toutes ces possibilités devraient être considérées lorsque "
               "le rapport est interprété.";
    case TRCIBand::Moderate:
        break;
    }
    return "L'index de fiabilité de cette personne se trouve dans la marge modérée. Ceci "
           "indique qu'il y a des contradictions dans ses réponses au IZIP. Les résultats "
           "devraient donc être interprétés avec prudence, particulièrement si on ne s'attendait "
           "pas à ces résultats. Parmi les facteurs qui peuvent contribuer à un motif de "
           "réponses contraditoire sont le manque d'attention, des erreurs commises en marquant "
           "les réponses, le manque d'intérêt, le manque de compréhension des directives, et un "
           "manque de compréhension des objectifs et bénéfices du IZIP.";
}

std::string TZIAFrenchReportHandler::SimilarityLabel(double similarity)
{
    // The band text for the value, with a tab added so that the group name appended after it in
    // WriteSimilarityTable starts at the next stop.
    return std::string(SimilarityBandText(SimilarityBand(similarity), true)) + "\t";
}

std::string TZIAFrenchReportHandler::SimilarityValue(double similarity)
{
    return FormatSimilarity(similarity);
}

// --- shared pieces -----------------------------------------------------------------

void TZIAFrenchReportHandler::WriteTitleBox(const std::string& Text)
{
    TOutputWriter& out = Out();
    out.BeginBox();
    out.WriteText(Text, -3, STYLE_BOLD, true);
    out.EndBox();
}

void TZIAFrenchReportHandler::WriteFrenchTitle(const std::string& Subtitle)
{
    TOutputWriter& out = Out();
    // The two-piece inventory name at size -5, followed by the caller's subtitle in bold italic at
    // size -3, all in one box.
    out.BeginBox();
    out.WriteText("Inventaire Zelvenor des Intérêts ", -5, STYLE_BOLD, false);
    out.WriteText("Professionnels (IZIP)", -5, STYLE_BOLD, true);
    out.WriteText(Subtitle, -3, STYLE_BOLD | STYLE_ITALIC, true);
    out.EndBox();
}

void TZIAFrenchReportHandler::BeginBulletList(double Indent)
{
    TOutputWriter& out = Out();
    // The paragraph setting and the single tab stop both use Indent, so the text after the
    // bullet's tab lines up with the paragraph's indent. Callers call ResetParagraph afterwards to
    // leave this layout.
    out.SetParagraph(ALIGN_LEFT, 0, 0, Indent, 0, 0);
    out.SetTab(TAB_LEFT, true, Indent);
}

void TZIAFrenchReportHandler::WriteBullet(const std::string& Text)
{
    // A space, the bullet character U+2022 and a tab come before the text, so the bullet stays
    // left of the stop set by BeginBulletList.
    Out().WriteText(" \u2022\t" + Text, 0, STYLE_NONE, true);
}

// --- sections --------------------------------------------------------------------

void TZIAFrenchReportHandler::WriteRespondentBlock()
{
    TOutputWriter& out = Out();
    out.ResetParagraph();
    const double w = out.GetTextWidth();
    // Labels end at a right stop 0.025 inch left of centre and values start at a left stop 0.05
    // inch right of it; with a 6.5-inch text width these fall at 3.225 and 3.3 inches.
    out.SetTab(TAB_RIGHT, true, w / 2 - 0.025);
    out.SetTab(TAB_LEFT, false, w / 2 + 0.05);
    // Writes the label in italics and then, after a tab, the value in bold, making one row of the
    // block.
    auto line = [&out](const char* label, const std::string& value) {
        out.WriteText(label, 0, STYLE_ITALIC, false);
        out.WriteText("\t" + value, 0, STYLE_BOLD, true);
    };
    const std::string name = RespData->FullName();
    // The name and identity rows are left out when empty, and the age row when Age is zero or
    // less; the sex and report date rows are always written.
    if (!name.empty()) line("\tNom: ", name);
    const std::string id = RespData->IDText();
    if (!id.empty()) line("\tNo. d'identité: ", id);
    line("\tSexe: ", FrenchGenderText(RespData->Gender()));
    if (RespData->Age > 0) line("\tÂge: ", std::to_string(RespData->Age));
    line("\tDate du rapport: ", FormatReportDate());
    out.EndBox();
}

void TZIAFrenchReportHandler::WriteReportIntroduction()
{
    TOutputWriter& out = Out();
    out.ResetParagraph();
    out.WriteText("Ce rapport est basé sur vos réponses aux énoncés de l'Inventaire Zelvenor des "
                  "Intérêts Professionnels (IZIP). ",
                  0, STYLE_NONE, false);
    out.WriteText("Le rapport comprend:", 0, STYLE_NONE, true);
    // Bullets at 0.2 inch, the same indent as in WriteReportSummary; WriteUnderstandingSection
    // uses 0.25.
    BeginBulletList(0.2);
    for (const char* text : IntroductionBullets) WriteBullet(text);
    out.WriteBlankLine();

    // ResetParagraph after each list, so the following heading and paragraphs drop the list's
    // indent and tab stop.
    out.ResetParagraph();
    out.WriteText("Vous devriez tenir compte des points suivants lorsque vous interprétez vos "
                  "résultats:",
                  0, STYLE_NONE, true);
    BeginBulletList(0.2);
    for (const char* text : PointsToKeepInMind) WriteBullet(text);
    out.WriteBlankLine();

    out.ResetParagraph();
    out.WriteText(InventoriesParagraph, 0, STYLE_NONE, true);
    out.WriteBlankLine();
    out.WriteText(FindOutMoreParagraph, 0, STYLE_NONE, true);
    out.WriteBlankLine();
    out.WriteText("Votre conseiller/conseillère peut répondre à vos questions et vous aider à "
                  "interpréter ce rapport.",
                  0, STYLE_NONE, true);
    out.EndBox();
}

void TZIAFrenchReportHandler::WriteProfilePage()
{
    TOutputWriter& out = Out();
    // The norm group, not RespData's gender, picks the example name, the graph's own column and
    // the column named at the end of the explanation; HommesFemmes below takes the respondent's
    // gender instead, so the two can differ.
    const bool female = Scorer->NormGroup() == NormGroupFemale;
    WriteTitleBox("Votre Profil IZIP");
    out.WriteBlankLine();

    // The profile explanation with its worked example.
    const std::string name = female ? "Marie" : "Jean";
    out.ResetParagraph();
    // The example figure of 70 is fixed text, not the respondent's score; the example's name
    // appears twice in it.
    out.WriteText("Le graphique à barres ci-dessous montre vos résultats sur les 12 Échelles "
                  "d'intérêts de base. Vos résultats sont comparés à ceux d'un grand groupe de "
                  "personnes et sont donnés sous forme de scores-percentiles. Voici un exemple: " +
                      name +
                      " a obtenu un score-percentile de 70 sur l'échelle intitulée Arts et "
                      "Artisanat. Ceci indique que " +
                      name +
                      " aime les activités d'art et d'artisanat plus que 70% de tous les " +
                      HommesFemmes(RespData->Gender(), false) +
                      " qui ont rempli ce questionnaire.",
                  0, STYLE_NONE, true);
    out.WriteBlankLine();
    out.WriteText("Une barre longue montre un grand intérêt pour un domaine. Une barre courte "
                  "montre peu d'intérêt. Par exemple, un score élevé sur l'échelle Soin de plantes "
                  "ou d'animaux montre que vous êtes intéressé à ce genre de travail, mais il ne "
                  "montre pas que vous avez les habiletés pour le faire. Il est important de "
                  "regarder tous vos scores. À la page 3, il y a une description des 12 Échelles "
                  "d'intérêts de base.",
                  0, STYLE_NONE, true);
    out.EndBox();
    out.WriteBlankLine();

    WriteProfileGraph();
    out.WriteBlankLine();

    // The column explanation, naming the columns in bold.
    struct TPiece {
        const char* Text;
        bool Bold;
    };
    // Static pieces written one after another into a single paragraph, each plain or bold; their
    // order is the paragraph's reading order.
    static const TPiece pieces[] = {
        {"La colonne intitulée ", false},
        {"Échelle ", true},
        {"identifie le nom des Échelles d'intérêts de base. ", false},
        {"La prochaine colonne indique le ", false},
        {"Score Brut. ", true},
        {"Ce nombre peut varier de 0 à 24. ", false},
        {"Les deux prochaines colonnes indiquent ", false},
        {"les scores-percentiles, ", true},
        {"c'est à dire, un score féminin, ", false},
        {"F%", true},
        {", et un score masculin, ", false},
        {"M%", true},
        {". Ces nombres indiquent votre score ", false},
        {"par rapport au group féminin et au group masculin. ", false},
        {"Ce nombre peut varier de 0 à 100. ", false},
        {"Les barres à droite indiquent les scores ", false},
        {"de la colonne ", false}};
    out.ResetParagraph();
    for (const TPiece& piece : pieces)
        out.WriteText(piece.Text, 0, piece.Bold ? STYLE_BOLD : STYLE_NONE, false);
    // The closing piece names the column drawn as bars: F% for the female norm group and M%
    // otherwise, the same choice as own in WriteProfileGraph.
    out.WriteText(female ? "F%." : "M%.", 0, STYLE_BOLD, true);
    out.EndBox();
    out.WriteBlankLine();
}

void TZIAFrenchReportHandler::WriteProfileGraph()
{
    TOutputWriter& out = Out();
    const bool female = Scorer->NormGroup() == NormGroupFemale;
    // Left edge, in inches, of the bar area; the raw score and the two percentiles sit at the
    // centred stops 2.3, 2.7 and 3.1 before it.
    constexpr double origin = 3.45;

    out.ResetParagraph();
    const double w = out.GetTextWidth();
    const double g = w - origin;
    out.SetTab(TAB_CENTER, true, 2.3);
    out.SetTab(TAB_CENTER, false, 2.7);
    out.SetTab(TAB_CENTER, false, 3.1);
    out.SetTab(TAB_LEFT, false, origin);
    // Ten right stops split the bar width g into tenths for the labels 10 to 100. With a 6.5-inch
    // width, g is 3.05, so the 50 label ends at 3.45 + 5 × 0.305 = 4.975 inches.
    for (int k = 1; k <= 10; ++k) out.SetTab(TAB_RIGHT, false, origin + k * g / 10);
    out.WriteBlankLine();

    out.WriteText(std::string("\t\tScores\t\tGraphique percentile ") +
                      (female ? "féminin " : "masculin "),
                  0, STYLE_BOLD, true);
    // The other group's percentile comes first and the norm group's own comes last, next to the
    // bars; for a female norm group the columns read M% then F%.
    out.WriteText(std::string("Échelle\tBrut\t") + (female ? "M%\tF%" : "F%\tM%"), 0, STYLE_BOLD,
                  false);
    out.WriteText("\t0\t10\t20\t30\t40\t50\t60\t70\t80\t90\t100", 8, STYLE_BOLD, true);
    out.GoToEnd();
    // A rule 0.01 inch high across the full text width under the headings; GoToEnd then moves
    // below it.
    out.DrawBox(COLOR_BLACK, 0, 0, w, 0.01);
    out.GoToEnd();

    // One text line is the report font's size in points; the bar fills the
    // lower four fifths of its row.
    const double line = Settings->OutputFont.Size / 72.0;
    // own holds the norm group's percentiles, which set the bar lengths; other is only printed, in
    // the column before it.
    const TPercentScores& own = female ? Scorer->FemalePercent() : Scorer->MalePercent();
    const TPercentScores& other = female ? Scorer->MalePercent() : Scorer->FemalePercent();
    for (int s = 1; s <= 12; ++s) {
        // The row's text is written first, then RestorePosition returns to the start of the row so
        // the bar is drawn on the same row.
        out.SavePosition();
        out.WriteText(std::string(ScaleNames[s - 1]) + "\t" +
                          std::to_string(Scorer->RawScores()[s - 1]) + "\t" +
                          std::to_string(other[s - 1]) + "\t" + std::to_string(own[s - 1]),
                      0, STYLE_NONE, true);
        // An extra empty line after scales 4 and 8 splits the twelve rows into three blocks of
        // four.
        if (s == 4 || s == 8) out.WriteText("", 0, STYLE_NONE, true);
        out.RestorePosition();
        // The percentile is scaled into g: with g = 3.05, a percentile of 70 gives a bar of 2.135
        // inches. A percentile of zero or less still gets a 0.02-inch stub.
        double length = g / 100 * own[s - 1];
        if (length <= 0) length = 0.02;
        out.DrawBox(COLOR_BLACK, origin, 0.2 * line, length, 0.8 * line);
        out.GoToEnd();
        // The dotted guide row goes under every scale except 4, 8 and 12, where a block ends
        // instead.
        if (s % 4 != 0)
            out.WriteText("\t\t\t\t.\t.\t.\t.\t.\t.\t.\t.\t.\t.\t.", 4, STYLE_BOLD, true);
    }
    out.DrawBox(COLOR_BLACK, 0, 0, w, 0.01);
    out.GoToEnd();
    out.WriteBlankLine();
    out.EndBox();
}

void TZIAFrenchReportHandler::WriteUnderstandingSection()
{
    TOutputWriter& out = Out();
    WriteTitleBox("Interprétation de votre Profil IZIP");
    out.WriteBlankLine();
    out.ResetParagraph();
    out.WriteText("Suivez les étapes suivantes pour interpréter votre profil.", 0, STYLE_NONE,
                  true);
    // The steps are written as bullets at 0.25 inch; ResetParagraph then writes the closing
    // sentence without the list layout.
    BeginBulletList(0.25);
    for (const char* text : UnderstandingSteps) WriteBullet(text);
    out.ResetParagraph();
    out.WriteText("Il est important de tenir compte de ces points lorsque vous interprétez votre "
                  "rapport.",
                  0, STYLE_NONE, true);
    out.EndBox();
}

void TZIAFrenchReportHandler::WriteScaleDescriptions()
{
    TOutputWriter& out = Out();
    WriteTitleBox("Description des échelles de l'IZIP");
    out.WriteBlankLine();
    out.ResetParagraph();
    const double w = out.GetTextWidth();
    // The heading row and the indented paragraph below share the 2.5-inch position, so each
    // description starts there after its name's tab.
    out.SetTab(TAB_LEFT, true, 2.5);
    out.WriteText("Échelle\tDescription", 0, STYLE_BOLD, true);
    out.DrawBox(COLOR_BLACK, 0, 0, w, 0.01);
    out.GoToEnd();
    out.SetParagraph(ALIGN_LEFT, 0, 0, 2.5, 0, 0);
    out.WriteBlankLine();
    for (int s = 0; s < 12; ++s) {
        out.WriteText(DescriptionNames[s], 0, STYLE_BOLD, false);
        out.WriteText(ScaleDescriptions[s], 0, STYLE_NONE, true);
        // Blank lines go only between entries, so the box closes and the rule is drawn right after
        // the twelfth description.
        if (s < 11) out.WriteBlankLine();
    }
    out.EndBox();
    out.DrawBox(COLOR_BLACK, 0, 0, w, 0.01);
    out.GoToEnd();
    out.WriteBlankLine();
}

void TZIAFrenchReportHandler::WriteReportSummary()
{
    TOutputWriter& out = Out();
    out.BeginBox();
    // A title box built from two bold pieces at size -3, not through WriteTitleBox.
    out.WriteText("Résumé de votre rapport de l'Inventaire ", -3, STYLE_BOLD, false);
    out.WriteText("Zelvenor des Intérêts Professionnels", -3, STYLE_BOLD, true);
    out.EndBox();
    out.WriteBlankLine();
    out.ResetParagraph();
    out.WriteText("Ce rapport est basé sur vos réponses à l'IZIP. Il montre vos intérêts et les "
                  "professions que vous pourriez aimer.",
                  0, STYLE_NONE, true);
    out.WriteBlankLine();
    out.WriteText("Considérez les points suivants:", 0, STYLE_NONE, true);
    out.WriteBlankLine();
    out.WriteText("Les résultats de l'IZIP ne sont qu'une première étape pour choisir une "
                  "carrière. Voici d'autres étapes que vous pouvez suivre:",
                  0, STYLE_NONE, true);
    BeginBulletList(0.2);
    for (const char* text : SummaryBullets) WriteBullet(text);
    out.EndBox();
    out.WriteBlankLine();
}

void TZIAFrenchReportHandler::WriteValidityIndices()
{
    TOutputWriter& out = Out();
    WriteTitleBox("Indices de validité");
    out.WriteBlankLine();
    out.ResetParagraph();
    const double w = out.GetTextWidth();
    // The same centred label and value layout as the respondent block, but with 0.05 inch on both
    // sides of centre.
    out.SetTab(TAB_RIGHT, true, w / 2 - 0.05);
    out.SetTab(TAB_LEFT, false, w / 2 + 0.05);

    out.WriteText("\tNombre d'énoncés ratés:", 0, STYLE_ITALIC, false);
    // NOF and POF are printed with std::to_string. The POF value also picks POFText's paragraph,
    // and RCI, shown with two decimals, picks RCIText's paragraph.
    out.WriteText("\t" + std::to_string(Scorer->NOF()), 0, STYLE_BOLD, true);
    out.WriteText("\t Pourcentage d'énoncés ratés:", 0, STYLE_ITALIC, false);
    out.WriteText("\t" + std::to_string(Scorer->POF()), 0, STYLE_BOLD, true);
    out.WriteBlankLine();
    out.WriteText(POFText(Scorer->POF()), 0, STYLE_NONE, true);
    out.WriteBlankLine();

    out.WriteText("\tIndex de fiabilité:", 0, STYLE_ITALIC, false);
    out.WriteText("\t" + FormatTwoDecimals(Scorer->RCI()), 0, STYLE_BOLD, true);
    out.WriteBlankLine();
    out.WriteText(RCIText(Scorer->RCI()), 0, STYLE_NONE, true);
    out.WriteBlankLine();
    out.EndBox();
}

void TZIAFrenchReportHandler::WriteResponsesSection()
{
    TOutputWriter& out = Out();
    WriteTitleBox("Votre rapport de l'IZIP");
    out.WriteBlankLine();
    out.ResetParagraph();
    const double w = out.GetTextWidth();
    out.SetTab(TAB_RIGHT, true, w / 2 - 0.05);
    out.SetTab(TAB_LEFT, false, w / 2 + 0.05);
    out.WriteText("\t", 0, STYLE_BOLD, false);
    out.WriteText("Numéro d'item ", 0, STYLE_BOLD | STYLE_UNDERLINE, false);
    out.WriteText("\t", 0, STYLE_BOLD, false);
    out.WriteText("Réponses", 0, STYLE_BOLD | STYLE_UNDERLINE, true);
    // Twelve rows of twelve items read Responses[0] to Responses[143], so Responses must hold at
    // least 144 entries. An item shows as its letter when it is 'A' or 'B' and as '*' otherwise,
    // followed by a space, so a row starting A, B, blank prints "A B * ".
    for (int r = 0; r < 12; ++r) {
        std::string row;
        for (int i = 0; i < 12; ++i) {
            const char response = RespData->Responses[12 * r + i];
            row += (response == 'A' || response == 'B') ? response : '*';
            row += ' ';
        }
        out.WriteText(ResponseRowLabels[r], 0, STYLE_ITALIC, false);
        out.WriteText("\t" + row, 0, STYLE_BOLD, true);
    }
    out.EndBox();
}

void TZIAFrenchReportHandler::WriteSimilarityTable()
{
    TOutputWriter& out = Out();
    // The paragraph setting uses 1.0, with stops at 0.8 and 2.5 inches for the score, then the
    // band label ending in a tab, then the group name.
    out.SetParagraph(ALIGN_LEFT, 0, 0, 1.0, 0, 0);
    out.SetTab(TAB_LEFT, true, 0.8);
    out.SetTab(TAB_LEFT, false, 2.5);
    out.WriteText("Score\tSimilarité\t", 0, STYLE_BOLD, false);
    out.WriteText("Groupe professionnel", 0, STYLE_BOLD, true);
    // The French rules are 6 inches long, whatever the width of the text.
    out.DrawBox(COLOR_BLACK, 0, 0, 6.0, 0.01);
    out.GoToEnd();
    // Rows follow Scorer's OccupationOrder, whose entries are group numbers from 1 to 12, and both
    // Similarity and GroupNames are read at group - 1. If the first entry is 7, the first row
    // shows group 7's similarity and Travailleurs/travailleuses en services de la santé.
    for (int i = 0; i < 12; ++i) {
        const int group = Scorer->OccupationOrder()[i];
        const double value = Scorer->Similarity()[group - 1];
        out.WriteText(SimilarityValue(value) + "\t" + SimilarityLabel(value) +
                          GroupNames[group - 1],
                      0, STYLE_NONE, true);
    }
    out.EndBox();
    out.DrawBox(COLOR_BLACK, 0, 0, 6.0, 0.01);
    out.GoToEnd();
    out.WriteBlankLine();
}
