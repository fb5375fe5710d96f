/*
 * Writes the French Extended report's own sections: its titles, the similarity section around the
 * similarity table, the top three groups with an explanation of the CNP, one page per ranked
 * group, and the counsellor summary's pages. CreateOccupation picks the French page class for a
 * group number. WriteOccupationPage turns a ranking position into that number through the scorer's
 * occupation order. Step hands the whole sequence to the shared ReportStep with the Extended parts
 * list.
 */
#include "reports/french/FrenchExtendedReportHandler.h"

#include "data/RespData.h"
#include "reports/ReportPlan.h"
#include "reports/french/ZIAFrOccupation.h"
#include "reports/texts/GroupText.h"
#include "scoring/ZIAScoreResp.h"

// The same site as the Canadian English pages give.
const char* const TFrenchExtendedReportHandler::ClassificationWebAddress = NOCWebAddress;

namespace {

// Three pieces of one paragraph, written in order by WriteSimilaritySection. The middle piece is
// the name of the example group, kept as a piece of its own.
const char* const SimilarityExplanations[] = {
    "Chaque groupe professionnel a été formé à partir des résultats à l'IZIP de personnes qui "
    "travaillent ou qui étudient dans les emplois d'un même domaine. Par exemple, le groupe ",
    "Travailleurs/travailleuses en services alimentaires ",
    "comprend des serveurs et des serveuses, des barmans et des barmaids, des cuisiniers et des "
    "cuisinières, des aides de cuisine et des bouchers.",
};

// The four bullets of the top-groups section, in the order they are listed.
const char* const TopGroupBullets[] = {
    "Le nom du groupe.",
    "Un échantillon des activités que les personnes dans ce groupe peuvent entreprendre.",
    "Des exemples de secteurs où les personnes dans ce groupe peuvent travailler.",
    "Une liste de certaines des professions qu'on peut retrouver dans ce groupe ainsi qu'un "
    "numéro à quatre chiffres qui représente le code de la Classification nationale des "
    "professions."};

// One entry of the CNP bullet list: the name and its explanation are written as two runs on the
// same line.
struct TClassificationSection {
    const char* Name;         // bold, starting with its tab
    const char* Explanation;  // plain
};
// Four sections, written in this order. Each name starts with a tab and ends with a space, and
// each explanation starts with " - ", so a bullet reads as the bullet sign, a tab, the bold name,
// then the dash and the plain text.
const TClassificationSection ClassificationSections[] = {
    {"\tFonctions principales ",
     " - Cette section identifie les activités principales des personnes dans ce groupe."},
    {"\tConditions d'accès à la profession ",
     " - Cette section indique les études, les années d'expérience, le permis spécial ou le "
     "talent qu'il faut pour faire ce travail."},
    {"\tRenseignements supplémentaires ",
     " - Cette section donne d'autres renseignements utiles, par exemple les carrières "
     "possibles dans l'avenir et comment passer d'une profession à une autre."},
    {"\tAppelations à ne pas confondre ",
     " - Cette section indique les autres catégories de la CNP où vous pouvez trouver des "
     "professions semblables."},
};

}  // namespace

// The twelve French page classes are listed in group order, 01 to 12, and the group number and
// output writer are passed on.
std::unique_ptr<TZIAFrOccupation> TFrenchExtendedReportHandler::CreateOccupation(int group,
                                                                                 TOutputWriter* output)
{
    return CreateGroupPage<TZIAFrOccupation, TZIAFROccupation01, TZIAFROccupation02, TZIAFROccupation03,
                           TZIAFROccupation04, TZIAFROccupation05, TZIAFROccupation06, TZIAFROccupation07,
                           TZIAFROccupation08, TZIAFROccupation09, TZIAFROccupation10, TZIAFROccupation11,
                           TZIAFROccupation12>(group, output);
}

// Two boxes surround the similarity table. The first holds the title box and the intro and is
// closed by EndBox before the table. The second holds the paragraphs that explain the scores and
// is closed by the second EndBox.
void TFrenchExtendedReportHandler::WriteSimilaritySection()
{
    TOutputWriter& out = Out();
    WriteTitleBox(SimilarityTitle);
    out.WriteBlankLine();
    out.SetParagraph(ALIGN_LEFT, 0, 0, 0, 0, 0);
    out.WriteText("Le tableau ci-dessous compare vos scores à ceux de personnes de différents "
                  "groupes professionnels. Les groupes sont placés par ordre de similarité, du "
                  "plus élevé au moins élevé. Le groupe le plus semblable à vous est en haut de "
                  "la liste, et le groupe le moins semblable est en bas.",
                  0, STYLE_NONE, true);
    out.EndBox();
    out.WriteBlankLine();

    WriteSimilarityTable();

    out.SetParagraph(ALIGN_LEFT, 0, 0, 0, 0, 0);
    // i + 1 == size is true only for the third of the three pieces, so the first two run on and
    // the last closes the paragraph.
    for (std::size_t i = 0; i < std::size(SimilarityExplanations); ++i)
        out.WriteText(SimilarityExplanations[i], 0, STYLE_NONE, i + 1 == std::size(SimilarityExplanations));
    out.WriteBlankLine();
    out.WriteText("Un score élevé veut dire que votre profil d'intérêts de base ressemble "
                  "beaucoup à celui des personnes qui travaillent ou qui étudient dans ce genre "
                  "de travail. Un score peu élevé veut dire que votre profil est différent du "
                  "leur.",
                  0, STYLE_NONE, true);
    out.WriteBlankLine();
    out.WriteText("Ces scores montrent seulement à quel point vos intérêts ressemblent à ceux "
                  "des personnes de ces domaines. Ils ne disent pas si vous avez les habiletés "
                  "qu'il faut pour faire ces emplois.",
                  0, STYLE_NONE, true);
    out.EndBox();
    out.WriteBlankLine();
}

// The intro and the bullet list share one box, closed by EndBox. A two-line title box on the CNP
// and its explanation follow.
void TFrenchExtendedReportHandler::WriteTopGroupsSection()
{
    TOutputWriter& out = Out();
    WriteTitleBox("Vos 3 domaines professionnels préférés");
    out.WriteBlankLine();

    out.SetParagraph(ALIGN_LEFT, 0, 0, 0, 0, 0);
    out.WriteText("Cette section décrit, avec des exemples d'emplois, les trois groupes "
                  "professionnels qui ressemblent le plus à vos intérêts. Ce classement montre "
                  "que vos intérêts ressemblent à ceux des personnes qui travaillent dans ces "
                  "domaines. Il ne veut pas dire que vous avez les habiletés pour faire ces "
                  "tâches. ",
                  0, STYLE_NONE, false);
    out.WriteText("Votre conseiller/conseillère peut vous aider à interpréter les Groupes "
                  "professionnels et l'information qui vous est présentée.",
                  0, STYLE_NONE, true);
    out.WriteBlankLine();
    out.WriteText("Les trois descriptions de Groupes professionnels contiennent:", 0, STYLE_NONE, true);
    // The array is copied into a std::vector for BulletList, keeping the array's order.
    Layout().BulletList(std::vector<std::string>(std::begin(TopGroupBullets), std::end(TopGroupBullets)));
    out.EndBox();
    // A blank line before the box of the classification, as the English report
    // leaves one: without it the box's top edge would cut through the last bullet.
    out.WriteBlankLine();

    Layout().TitleBox({{"La Classification nationale des professions:", -3, STYLE_BOLD, true},
                       {"Qu-est ce que c'est?", -3, STYLE_BOLD, true}});
    out.WriteBlankLine();

    WriteClassificationExplanation();
    out.WriteBlankLine();
}

// Writes two plain paragraphs, the bullet list of CNP sections, then a closing paragraph with the
// web address. No EndBox is written here, and the caller adds the blank line after it.
void TFrenchExtendedReportHandler::WriteClassificationExplanation()
{
    TOutputWriter& out = Out();
    out.SetParagraph(ALIGN_LEFT, 0, 0, 0, 0, 0);
    out.WriteText("La Classification nationale des professions (CNP) est un livre qui contient "
                  "25 000 titres de professions. Ces professions sont placées dans neuf "
                  "catégories de professions semblables, par exemple la SANTÉ et la VENTE ET "
                  "LES SERVICES. Chaque catégorie contient plusieurs genres de professions.",
                  0, STYLE_NONE, true);
    out.WriteBlankLine();
    // Passes false, so it runs on into the next piece, which closes the paragraph with the colon
    // that leads into the bullets.
    out.WriteText("Pour en savoir plus sur une profession, cherchez son code numérique dans la "
                  "CNP. Près du code, en haut de la page, il y a le titre général du groupe. "
                  "Ce titre est suivi d'une description des tâches et des domaines de travail, "
                  "d'exemples de professions et ",
                  0, STYLE_NONE, false);
    out.WriteText("de renseignements détaillés comprenant les:", 0, STYLE_NONE, true);
    out.WriteBlankLine();

    // Each bullet is written without its tab: the name of the section
    // carries it.
    Layout().StartBulletList(0.2);
    // Each bullet is three runs on one line: " •", the bold name and the plain explanation, whose
    // true ends the line. For the first section this gives • Fonctions principales - Cette section
    // identifie ...
    for (const TClassificationSection& section : ClassificationSections) {
        out.WriteText(" \u2022", 0, STYLE_NONE, false);
        out.WriteText(section.Name, 0, STYLE_BOLD, false);
        out.WriteText(section.Explanation, 0, STYLE_NONE, true);
    }
    out.WriteBlankLine();

    // Set again so the closing paragraph uses the same plain left-aligned settings as the opening
    // ones, rather than those in force for the bullets.
    out.SetParagraph(ALIGN_LEFT, 0, 0, 0, 0, 0);
    // Wrapping the literal in std::string makes + a string concatenation, since two char pointers
    // cannot be added. ClassificationWebAddress and ", " are then appended.
    out.WriteText(std::string("Vous pouvez trouver la CNP dans la plupart des bibliothèques "
                              "publiques ou au site web        ") +
                      ClassificationWebAddress + ", ",
                  0, STYLE_NONE, false);
    out.WriteText("et votre conseiller/conseillère en a peut-être une copie à son bureau.", 0, STYLE_NONE,
                  true);
}

// Position counts from 1, while OccupationOrder() and GroupNames are indexed from 0. For example,
// position 1 reads OccupationOrder()[0]; if that is group 5, the page is titled GroupNames[4] and
// written by CreateOccupation(5).
void TFrenchExtendedReportHandler::WriteOccupationPage(int position)
{
    const int group = Scorer->OccupationOrder()[position - 1];
    WriteTitledGroupPage(*this, GroupNames[group - 1], CreateOccupation(group, Output()));
}

void TFrenchExtendedReportHandler::WriteReportTitle()
{
    Layout().TitleBox({{"Inventaire Zelvenor des Intérêts Professionnels ", -5, STYLE_BOLD, true},
                       {"(IZIP) Rapport approfondi", -3, STYLE_BOLD | STYLE_ITALIC, true}});
}

void TFrenchExtendedReportHandler::WriteSummaryTitle()
{
    Layout().TitleBox(
        {{"Inventaire Zelvenor des Intérêts Professionnels (IZIP)", -3, STYLE_BOLD, true},
         {"Résumé du rapport pour le conseiller/la conseillère", -2, STYLE_BOLD | STYLE_ITALIC, true}});
}

// Unlike the Basic summary, this one leaves two blank lines after the respondent block and writes
// no blank line after the graph.
void TFrenchExtendedReportHandler::WriteCounsellorSummary()
{
    TOutputWriter& out = Out();
    WriteSummaryTitle();
    out.WriteBlankLine();
    WriteRespondentBlock();
    out.WriteBlankLine();
    out.WriteBlankLine();
    WriteTitleBox("Profil IZIP");
    out.WriteBlankLine();
    WriteProfileGraph();
}

void TFrenchExtendedReportHandler::WriteContinuedTitle()
{
    Layout().TitleBox({{"Résumé du rapport pour ", -2, STYLE_BOLD | STYLE_ITALIC, false},
                       {"le conseiller - suite ", -2, STYLE_BOLD | STYLE_ITALIC, true}});
}

bool TFrenchExtendedReportHandler::Step()
{
    // Each call runs one step of the shared plan, using the Extended parts list and this report's
    // strings, and returns what ReportStep returns.
    return ReportStep(*this, {ExtendedReportParts, "Rapport approfondi IZIP", "2019", "1997 - 2018"});
}
