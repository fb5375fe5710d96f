/*
 * Holds French group 12, assembly and repair: the longest French description, with a note on
 * apprenticeships and the counsellor, and a static sample job list. WriteGroupPage hands both to
 * the shared French page writer.
 */
#include "reports/french/ZIAFOC12.h"

// Twelve pieces of one paragraph; every piece but the last ends with a space, so they join into
// continuous text.
const std::vector<std::string> TZIAFROccupation12::Description = {
    "Les personnes qui travaillent dans l'assemblage et la ",
    "réparation fabriquent et réparent des appareils ",
    "électriques, des véhicules et de l'équipement. Elles ",
    "se servent de toutes sortes d'outils. Certaines ",
    "installent et réparent des téléphones et des fils ",
    "électriques. Pour plusieurs de ces métiers, il faut ",
    "faire un apprentissage de 1 à 4 ans, par exemple pour ",
    "devenir mécanicien/mécanicienne d'automobiles ou ",
    "électricien/électricienne. Votre conseiller/conseillère ",
    "peut vous donner plus d'information. Ces personnes ",
    "travaillent dans des garages, des usines, des compagnies ",
    "de téléphone et des ateliers de réparation.",
};

// Eighteen entries in ascending code order, with no code repeated within the group. 7241 also
// appears in group 10's list, under a different title, so the same code can head rows in two
// groups.
const std::vector<std::string> TZIAFROccupation12::Jobs = {
    "Technicien/technicienne en électronique|2242",
    "Machiniste|7231",
    "Électricien/électricienne|7241",
    "Réparateur/réparatrice de lignes téléphoniques|7245",
    "Installateur/installatrice de téléphones|7246",
    "Technicien/technicienne en câblodistribution|7247",
    "Mécanicien industriel/mécanicienne industrielle|7311",
    "Mécanicien/mécanicienne d'équipement lourd|7312",
    "Mécanicien/mécanicienne d'automobiles|7321",
    "Débosseleur/débosseleuse|7322",
    "Réparateur/réparatrice d'appareils électroménagers|7332",
    "Réparateur/réparatrice de moteurs électriques|7333",
    "Mécanicien/mécanicienne de motocyclettes|7334",
    "Réparateur/réparatrice de petits moteurs|7335",
    "Installateur/installatrice de silencieux|7535",
    "Monteur/monteuse de véhicules automobiles|9522",
    "Monteur/monteuse de matériel électronique|9523",
    "Monteur/monteuse d'appareils électriques|9524",
};

// The description goes first and the jobs second, as in the other French group pages.
void TZIAFROccupation12::WriteGroupPage() { WriteFrenchGroupPage(Description, Jobs); }
