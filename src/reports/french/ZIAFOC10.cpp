/*
 * Holds French group 10, construction: the static description, which includes a note on
 * apprenticeships, and the sample jobs, both handed to the French page writer.
 */
#include "reports/french/ZIAFOC10.h"

// Nine pieces of one paragraph; each but the last ends with a space.
const std::vector<std::string> TZIAFROccupation10::Description = {
    "Les personnes qui travaillent en construction ",
    "bâtissent et réparent des maisons, des clôtures et des ",
    "piscines. Pour plusieurs métiers, il faut faire un ",
    "apprentissage de 3 à 4 ans, par exemple pour devenir ",
    "charpentier/charpentière, briqueteur/briqueteuse ou ",
    "plombier/plombière. Votre conseiller/conseillère peut ",
    "vous donner de l'information sur l'apprentissage. Ces ",
    "personnes se servent d'outils électriques. Elles ",
    "travaillent pour des entreprises de construction.",
};

// Seventeen entries in ascending code order. 7441 and 7611 each appear twice, and 7241 also
// appears in group 12's list, so one code can belong to more than one group.
const std::vector<std::string> TZIAFROccupation10::Jobs = {
    "Soudeur/soudeuse|7237",
    "Électricien/électricienne en construction|7241",
    "Plombier/plombière|7251",
    "Charpentier-menuisier/charpentière-menuisière|7271",
    "Briqueteur-maçon/briqueteuse-maçonne|7281",
    "Finisseur/finisseuse de béton|7282",
    "Carreleur/carreleuse|7283",
    "Plâtrier/plâtrière|7284",
    "Couvreur/couvreuse|7291",
    "Vitrier/vitrière|7292",
    "Peintre en bâtiment|7294",
    "Poseur/poseuse de revêtements de sol|7295",
    "Installateur/installatrice de clôtures|7441",
    "Installateur/installatrice de piscines|7441",
    "Opérateur/opératrice d'équipement lourd|7521",
    "Aide de construction|7611",
    "Manoeuvre en construction|7611",
};

// Writes the page from Description and Jobs, in that argument order.
void TZIAFROccupation10::WriteGroupPage() { WriteFrenchGroupPage(Description, Jobs); }
