/*
 * Holds the French wording of the report sections and gathers it into one TSectionTexts that the
 * shared layout writes. SectionTexts reads the scorer's norm group, the respondent's gender and
 * the validity scores. It chooses band texts through POFText and RCIText, then fills the
 * introduction, profile page and graph, understanding steps, scale table, summary, validity
 * indices and responses heading. The norm group decides the example name, the graph's title word
 * and the order of the F% and M% columns. WriteFrenchTitle and WriteSimilarityTable pass their
 * fixed French runs straight to Layout().
 */
#include "reports/french/ZIAFrenchReportHandler.h"

#include <algorithm>
#include <iterator>

#include "app/Defaults.h"
#include "data/RespData.h"
#include "scoring/ZIAScoreResp.h"

// The first name keeps a space before its tab, and the ninth reads "Soins"
// here while the graph says "Soin": both as the printed reports have them.
const std::array<const char*, 12> TZIAFrenchReportHandler::DescriptionNames = {
    "Arts et artisanat \t",
    "Vente\t",
    "Bureau\t",
    "Services de sécurité\t",
    "Services alimentaires\t",
    "Services personnels\t",
    "Services de santé\t",
    "Services généraux\t",
    "Soins de plantes ou d'animaux\t",
    "Construction\t",
    "Transportation\t",
    "Mécanique\t"};

// This array is indexed in the same order as DescriptionNames. SectionTexts hands the table only a
// pointer to its first entry, so position alone pairs a description with its name. Reordering one
// array without the other mismatches the rows.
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

namespace {

// --- the narrative texts -------------------------------------------------------

const char* const IntroductionBullets[] = {
    "Un profil graphique de vos résultats sur les 12 Échelles d'intérêts de base.",
    "Une description des 12 Échelles d'intérêts de base.",
    "Un rapport sommaire pour votre conseiller/conseillère."};

// Copied into Introduction.Points in this order. The last point is a single entry made of several
// sentences.
const char* const PointsToKeepInMind[] = {
    "Vos résultats montrent les genres d'activités de travail que vous pourriez aimer.",
    "Vos résultats ne montrent pas le travail que vous êtes capable ou incapable de faire.",
    "Vos résultats montrent vos intérêts, et non vos habiletés.",
    "Un score élevé veut dire que vous aimeriez probablement les emplois de cette catégorie. "
    "Par exemple, un score élevé sur l'échelle Services de santé montre que vous aimeriez "
    "sans doute prendre soin des gens qui sont malades ou blessés. Ce score ne dit pas si "
    "vous avez les habiletés qu'il faut pour faire ce travail."};

// Becomes the first of Introduction.Paragraphs, ahead of FindOutMoreParagraph.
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

// Two runs of three steps: first for high scores (long bars), then for low ones (short bars). The
// second and fifth steps are the same text, and the list goes into Understanding.Steps unchanged.
const char* const UnderstandingSteps[] = {
    "Trouvez vos scores élevés (les barres longues) et le nom de ces échelles.",
    "Trouvez le nom des échelles correspondantes dans la description ci-dessous.",
    "Lisez ces descriptions. Elles décrivent les domaines qui vous intéressent.",
    "Trouvez vos scores peu élevés (les barres courtes) et le nom de ces échelles.",
    "Trouvez le nom des échelles correspondantes dans la description ci-dessous.",
    "Lisez ces descriptions. Elles décrivent des domaines à éviter, parce que vous avez moins "
    "d'intérêt pour eux et que vous ne les aimeriez probablement pas."};

const char* const SummaryBullets[] = {
    "Examinez vos résultats et pensez-y bien.",
    "Faites une liste de questions et examinez-les avec votre conseiller/conseillère.",
    "Parlez avec un enseignant ou une enseignante des domaines qui vous intéressent le plus.",
    "Allez à une bibliothèque publique ou à la bibliothèque de votre école pour trouver de "
    "l'information sur les emplois. Demandez de l'aide au bibliothécaire.",
    "Parlez avec une personne qui travaille dans un domaine qui vous intéresse."};

// The second paragraph of ProfilePage.Explanation, after the example sentence. Its reference to
// page 3 is fixed text, not derived from where the descriptions are placed.
const char* const ProfileBarsParagraph =
    "Une barre longue montre un grand intérêt pour un domaine. Une barre courte montre peu "
    "d'intérêt. Par exemple, un score élevé sur l'échelle Soin de plantes ou d'animaux montre que "
    "vous êtes intéressé à ce genre de travail, mais il ne montre pas que vous avez les habiletés "
    "pour le faire. Il est important de regarder tous vos scores. À la page 3, il y a une "
    "description des 12 Échelles d'intérêts de base.";

// The column explanation of the profile page, naming the columns in bold;
// the respondent's own column ends it.
struct TColumnPiece {
    // Text becomes a run at size 0. Bold chooses STYLE_BOLD rather than STYLE_NONE, which is how
    // the column names stand out within the running explanation.
    const char* Text;
    bool Bold;
};
// The pieces run in reading order and alternate plain text with the bold column names: Échelle,
// Score Brut., the percentile label, F% and M%. None of them passes true.
const TColumnPiece ColumnPieces[] = {{"La colonne intitulée ", false},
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

}  // namespace

// --- band texts --------------------------------------------------------------------

const char* TZIAFrenchReportHandler::POFText(int pof)
{
    // POFBand places the percentage in a band. Only the Normal band gets the short text; every
    // other band falls through to the caution.
    if (POFBand(pof) == TPOFBand::Normal)
        return "Le pourcentage d'énoncés ratés se trouve dans la marge normale.";
    return "Le Pourcentage d'énoncés ratés est au dessus de 5%. Ce nombre d'énoncés répondus "
           "incorrectment peut affecter les résultats sévèrement. Ce rapport devrait donc être "
           "interprété avec prudence.";
}

std::string TZIAFrenchReportHandler::RCIText(double rci)
{
    // ByConsistencyBand chooses among the three texts by the band of rci. They are given in the
    // order normal, moderate, low.
    return ByConsistencyBand(
        rci,
        "L'index de fiabilité de cette personne se trouve dans la marge normale; ceci suggère un "
        "motif de réponses régulières et réfléchies.",
        "L'index de fiabilité de cette personne se trouve dans la marge modérée. Ceci indique qu'il "
        "y a des contradictions dans ses réponses au IZIP. Les résultats devraient donc être "
        "interprétés avec prudence, particulièrement si on ne s'attendait pas à ces résultats. Parmi "
        "les facteurs qui peuvent contribuer à un motif de réponses contraditoire sont le manque "
        "d'attention, des erreurs commises en marquant les réponses, le manque d'intérêt, le manque "
        "de compréhension des directives, et un manque de compréhension des objectifs et bénéfices "
        "du IZIP.",
        "L'index de fiabilité de cette personne est peu élevé, mettant en question la fiabilité de "
        "ses réponses au IZIP. Ce score peu élevé est possiblement une indication d'un manque "
        "d'attention, des erreurs commises en marquant les réponses, d'un manque d'intérêt, d'un "
        "manque compréhension des objectifs et bénéfices du IZIP. Toutes ces possibilités devraient "
        "être considérées lorsque le rapport est interprété.");
}

std::string TZIAFrenchReportHandler::SimilarityLabel(double similarity)
{
    // SimilarityBand classifies the value and SimilarityBandText gives that band's wording, asked
    // for with true. The appended tab moves the table row on to its next column.
    return std::string(SimilarityBandText(SimilarityBand(similarity), true)) + "\t";
}

std::string TZIAFrenchReportHandler::SimilarityValue(double similarity)
{
    return FormatSimilarity(similarity);
}

// --- the sections' texts ----------------------------------------------------------

TSectionTexts TZIAFrenchReportHandler::SectionTexts() const
{
    // The norm group, not the respondent's gender, picks the example name, the graph's
    // "féminin"/"masculin" word, the closing column-explanation run and the order of the
    // percentile columns. Any norm group other than female takes the male choices. The gender
    // itself still feeds GenderWord and HommesFemmes.
    const bool female = Scorer->NormGroup() == NormGroupFemale;
    const std::string example = female ? "Marie" : "Jean";
    TSectionTexts texts;

    texts.RespondentLabels = {"\tNom: ", "\tNo. d'identité: ", "\tSexe: ", "\tÂge: ", "\tDate du rapport: "};
    texts.GenderWord = FrenchGenderText(RespData->Gender());

    // Only the first run spells out size, style and end flag. The second, "Le rapport comprend:",
    // leaves its other fields at their defaults.
    texts.Introduction.Opening = {{"Ce rapport est basé sur vos réponses aux énoncés de l'Inventaire "
                                   "Zelvenor des Intérêts Professionnels (IZIP). ",
                                   0, STYLE_NONE, false},
                                  {"Le rapport comprend:"}};
    // std::begin and std::end size the list from the array itself, so an entry added to
    // IntroductionBullets needs no count change. The same holds for the Points, Steps and Advice
    // lists below.
    texts.Introduction.Contents.assign(std::begin(IntroductionBullets), std::end(IntroductionBullets));
    texts.Introduction.PointsHeading =
        "Vous devriez tenir compte des points suivants lorsque vous interprétez vos résultats:";
    texts.Introduction.Points.assign(std::begin(PointsToKeepInMind), std::end(PointsToKeepInMind));
    texts.Introduction.Paragraphs = {InventoriesParagraph, FindOutMoreParagraph};
    texts.Introduction.Closing = "Votre conseiller/conseillère peut répondre à vos questions et vous "
                                 "aider à interpréter ce rapport.";

    texts.ProfilePage.Title = "Votre Profil IZIP";
    // The example name appears twice, and HommesFemmes with false supplies the group word. For the
    // female norm group the sentence reads "Marie a obtenu un score-percentile de 70 ... plus que
    // 70% de tous les" followed by that word.
    texts.ProfilePage.Explanation = {
        "Le graphique à barres ci-dessous montre vos résultats sur les 12 Échelles d'intérêts de "
        "base. Vos résultats sont comparés à ceux d'un grand groupe de personnes et sont donnés "
        "sous forme de scores-percentiles. Voici un exemple: " +
            example +
            " a obtenu un score-percentile de 70 sur l'échelle intitulée Arts et Artisanat. Ceci "
            "indique que " +
            example + " aime les activités d'art et d'artisanat plus que 70% de tous les " +
            HommesFemmes(RespData->Gender(), false) + " qui ont rempli ce questionnaire.",
        ProfileBarsParagraph};
    for (const TColumnPiece& piece : ColumnPieces)
        texts.ProfilePage.ColumnExplanation.push_back(
            {piece.Text, 0, piece.Bold ? STYLE_BOLD : STYLE_NONE, false});
    // The closing run names the norm group's own column and is the only column run that passes
    // true. For example, the male norm group ends the text with a bold "M%.".
    texts.ProfilePage.ColumnExplanation.push_back({female ? "F%." : "M%.", 0, STYLE_BOLD, true});
    // The percentile heading puts the norm group's own column last: female gives "M%\tF%" and male
    // gives "F%\tM%". This matches the "féminin "/"masculin " word in the graph title above it.
    // The graph's scale labels come from ScaleNames by pointer.
    texts.ProfileGraph = {3.45,
                          {2.3, 2.7, 3.1},
                          std::string("\t\tScores\t\tGraphique percentile ") +
                              (female ? "féminin " : "masculin "),
                          std::string("Échelle\tBrut\t") + (female ? "M%\tF%" : "F%\tM%"),
                          ScaleNames.data()};

    texts.Understanding.Title = "Interprétation de votre Profil IZIP";
    texts.Understanding.Heading = "Suivez les étapes suivantes pour interpréter votre profil.";
    texts.Understanding.Steps.assign(std::begin(UnderstandingSteps), std::end(UnderstandingSteps));
    texts.Understanding.Closing =
        "Il est important de tenir compte de ces points lorsque vous interprétez votre rapport.";
    texts.BlankLineAfterUnderstanding = false;

    texts.ScaleTable.Title = "Description des échelles de l'IZIP";
    texts.ScaleTable.Column = 2.5;
    texts.ScaleTable.Heading = "Échelle\tDescription";
    // The 12 tab-ended names are copied into Names, which must hold at least 12 entries. The
    // descriptions are not copied; Descriptions points into the static ScaleDescriptions array.
    std::copy(DescriptionNames.begin(), DescriptionNames.end(), texts.ScaleTable.Names.begin());
    texts.ScaleTable.Descriptions = ScaleDescriptions.data();
    texts.ScaleTable.SpacedClosingRule = false;

    // The summary title is split into two bold runs at size -3, and only the second passes true.
    texts.Summary.Title = {{"Résumé de votre rapport de l'Inventaire ", -3, STYLE_BOLD, false},
                           {"Zelvenor des Intérêts Professionnels", -3, STYLE_BOLD, true}};
    texts.Summary.Opening = "Ce rapport est basé sur vos réponses à l'IZIP. Il montre vos intérêts et "
                            "les professions que vous pourriez aimer.";
    texts.Summary.Remember = "Considérez les points suivants:";
    texts.Summary.FirstStep = "Les résultats de l'IZIP ne sont qu'une première étape pour choisir une "
                              "carrière. Voici d'autres étapes que vous pouvez suivre:";
    texts.Summary.Advice.assign(std::begin(SummaryBullets), std::end(SummaryBullets));

    // The second label has a space after its tab, as the French reports print it.
    texts.Validity.Title = "Indices de validité";
    texts.Validity.FailedCountLabel = "\tNombre d'énoncés ratés:";
    texts.Validity.FailedPercentLabel = "\t Pourcentage d'énoncés ratés:";
    // POFText and RCIText are evaluated here. The validity texts therefore reflect the scorer's
    // values at the moment SectionTexts runs.
    texts.Validity.FailedPercentText = POFText(Scorer->POF());
    texts.Validity.ConsistencyLabel = "\tIndex de fiabilité:";
    texts.Validity.ConsistencyText = RCIText(Scorer->RCI());

    // The heading's tabs are written as pieces of their own.
    texts.ResponsesTitle = "Votre rapport de l'IZIP";
    // The tab runs are bold but not underlined, so the underline covers only the two column names.
    // Only "Réponses" passes true.
    texts.ResponsesHeading = {{"\t", 0, STYLE_BOLD, false},
                              {"Numéro d'item ", 0, STYLE_BOLD | STYLE_UNDERLINE, false},
                              {"\t", 0, STYLE_BOLD, false},
                              {"Réponses", 0, STYLE_BOLD | STYLE_UNDERLINE, true}};
    return texts;
}

// The subtitle runs are appended after the two fixed title runs, of which only the second passes
// true. TitleBox receives the whole sequence at once.
void TZIAFrenchReportHandler::WriteFrenchTitle(const TTextRuns& subtitle)
{
    TTextRuns runs{{"Inventaire Zelvenor des Intérêts ", -5, STYLE_BOLD, false},
                   {"Professionnels (IZIP)", -5, STYLE_BOLD, true}};
    runs.insert(runs.end(), subtitle.begin(), subtitle.end());
    Layout().TitleBox(runs);
}

// The heading has two bold runs, and only "Groupe professionnel" passes true. The rows come from
// the scorer, with their names read from GroupNames through a bare pointer, so GroupNames must
// hold a name for every group the table lists.
void TZIAFrenchReportHandler::WriteSimilarityTable()
{
    // The French rules are 6 inches long, whatever the width of the text.
    Layout().SimilarityTable(
        {{"Score\tSimilarité\t", 0, STYLE_BOLD, false}, {"Groupe professionnel", 0, STYLE_BOLD, true}}, 6.0,
        *Scorer, true, GroupNames.data());
}
