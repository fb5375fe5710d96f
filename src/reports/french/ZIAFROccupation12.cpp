/*
 * Supplies the assembly and repair group's page text, a description and a job list that
 * WriteGroupPage passes to WriteFrenchGroupPage. Like the construction group, the description
 * includes an apprenticeship passage and a sentence sending the reader to their counsellor.
 */
#include "reports/french/ZIAFrOccupation.h"

// Seven sentence pieces; all but the last end in a space, so concatenated they form one paragraph,
// with the apprenticeship example given as a single piece.
const std::vector<std::string> TZIAFROccupation12::Description = {
    "Les personnes qui travaillent dans l'assemblage et la réparation aiment fabriquer et "
    "réparer des choses. ",
    "Elles assemblent et réparent des appareils électroménagers, des autos, des camions, des "
    "motocyclettes et d'autres machines et équipements. ",
    "Elles se servent d'outils à main, d'outils électriques et d'appareils d'essai pour "
    "trouver ce qui ne va pas et le réparer. ",
    "Certaines installent et réparent des lignes téléphoniques et des fils électriques. ",
    "Plusieurs de ces emplois demandent un apprentissage de 1 à 4 ans, par exemple pour "
    "devenir technicien/technicienne de service automobile, réparateur/réparatrice "
    "d'appareils électroménagers ou électricien/électricienne. ",
    "Votre conseiller/conseillère peut vous donner plus d'information sur l'apprentissage. ",
    "Les personnes de ce groupe travaillent dans des ateliers de réparation, chez des "
    "concessionnaires d'automobiles, dans des usines, pour des compagnies de téléphone et de "
    "câblodistribution et dans de grands magasins.",
};

// Twenty-one entries, the most of any group here, each a title, a vertical bar and a four-digit
// code in ascending order. Only 7321 carries two titles; the list runs from 2242 through the 72xx
// and 73xx codes to the 95xx codes at the end.
const std::vector<std::string> TZIAFROccupation12::Jobs = {
    "Technicien/technicienne en électronique|2242",
    "Monteur/monteuse de lignes téléphoniques|7245",
    "Installateur/installatrice de téléphones|7246",
    "Technicien/technicienne en câblodistribution|7247",
    "Mécanicien industriel/mécanicienne industrielle|7311",
    "Mécanicien/mécanicienne d'équipement lourd|7312",
    "Mécanicien/mécanicienne en réfrigération|7313",
    "Mécanicien/mécanicienne d'aéronefs|7315",
    "Technicien/technicienne de service automobile|7321",
    "Mécanicien/mécanicienne de camions et d'autobus|7321",
    "Débosseleur/débosseleuse|7322",
    "Réparateur/réparatrice d'appareils électroménagers|7332",
    "Réparateur/réparatrice de moteurs électriques|7333",
    "Mécanicien/mécanicienne de motocyclettes|7334",
    "Réparateur/réparatrice de petits moteurs|7335",
    "Serrurier/serrurière|7384",
    "Réparateur/réparatrice de bicyclettes|7445",
    "Réparateur/réparatrice de pneus|7535",
    "Monteur/monteuse de véhicules automobiles|9522",
    "Monteur/monteuse de matériel électronique|9523",
    "Monteur/monteuse d'appareils électroménagers|9524",
};

// Writes this group's page from the description and job list above through the shared French group
// page layout.
void TZIAFROccupation12::WriteGroupPage() { WriteFrenchGroupPage(Description, Jobs); }
