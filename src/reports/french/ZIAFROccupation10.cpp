/*
 * Supplies the construction group's page text, a description and a job list, which WriteGroupPage
 * passes to WriteFrenchGroupPage. The description is the longest of the groups seen here, and it
 * adds an apprenticeship passage that points the reader to their counsellor.
 */
#include "reports/french/ZIAFrOccupation.h"

// Nine sentence pieces; all but the last end in a space, so the joined text is one paragraph, with
// the apprenticeship sentences in the middle.
const std::vector<std::string> TZIAFROccupation10::Description = {
    "Les personnes qui travaillent en construction aiment bâtir et réparer des choses. ",
    "Elles aident à construire et à réparer des maisons, des clôtures, des terrasses et des "
    "piscines. ",
    "Elles creusent, coulent le béton, transportent les matériaux, et se servent d'outils à "
    "main et d'outils électriques comme les scies et les perceuses. ",
    "Le travail, par exemple creuser et pelleter, peut être dur, et il se fait souvent "
    "dehors. ",
    "Plusieurs emplois en construction demandent un apprentissage de 3 à 4 ans. ",
    "Pendant l'apprentissage, vous apprenez le métier au travail et en classe, tout en "
    "recevant un salaire. ",
    "Les charpentiers, les briqueteurs, les plombiers, les électriciens et les couvreurs "
    "apprennent tous leur métier de cette façon. ",
    "Votre conseiller/conseillère peut vous donner plus d'information sur l'apprentissage. ",
    "Les personnes de ce groupe travaillent pour des entreprises de construction et des "
    "constructeurs d'habitations, et certaines travaillent à leur compte.",
};

// Nineteen entries of title, vertical bar and four-digit code, ascending by code; 7284, 7441 and
// 7611 carry two titles each. The code 7294 also appears in the arts and crafts list.
const std::vector<std::string> TZIAFROccupation10::Jobs = {
    "Tôlier/tôlière|7233",
    "Monteur/monteuse de charpentes métalliques|7236",
    "Électricien/électricienne|7241",
    "Plombier/plombière|7251",
    "Charpentier/charpentière|7271",
    "Briqueteur/briqueteuse|7281",
    "Finisseur/finisseuse de béton|7282",
    "Carreleur/carreleuse|7283",
    "Poseur/poseuse de cloisons sèches|7284",
    "Plâtrier/plâtrière|7284",
    "Couvreur/couvreuse|7291",
    "Vitrier/vitrière|7292",
    "Calorifugeur/calorifugeuse|7293",
    "Peintre-décorateur/peintre-décoratrice|7294",
    "Poseur/poseuse de revêtements de sol|7295",
    "Installateur/installatrice de clôtures|7441",
    "Installateur/installatrice de piscines|7441",
    "Manoeuvre en construction|7611",
    "Aide-charpentier/aide-charpentière|7611",
};

// Writes this group's page from the two tables above through the shared French group page layout.
void TZIAFROccupation10::WriteGroupPage() { WriteFrenchGroupPage(Description, Jobs); }
