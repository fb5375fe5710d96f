/*
 * Supplies the transport group's page text, a description and a job list that WriteGroupPage
 * passes to WriteFrenchGroupPage. Beyond the job duties, the description covers licensing and the
 * checks drivers make before a trip.
 */
#include "reports/french/ZIAFrOccupation.h"

// Six sentence pieces, each but the last ending in a space, so written end to end they form one
// paragraph.
const std::vector<std::string> TZIAFROccupation11::Description = {
    "Les personnes qui travaillent dans le transport aiment conduire des véhicules et faire "
    "marcher des machines. ",
    "Elles conduisent des autos, des taxis, des autobus et des camions pour transporter des "
    "gens et du matériel d'un endroit à un autre. ",
    "Certaines conduisent de l'équipement lourd comme des bouteurs, des grues et des "
    "chariots élévateurs, et d'autres travaillent sur des bateaux et des navires qui "
    "transportent des gens et des marchandises sur l'eau. ",
    "Pour la plupart de ces emplois, il faut un permis de conduire spécial ou une formation. ",
    "Les conducteurs vérifient leur véhicule avant chaque voyage pour s'assurer qu'il est "
    "sécuritaire. ",
    "Les personnes de ce groupe travaillent pour des compagnies d'autobus et de camionnage, "
    "des compagnies de taxi, des services de livraison, des entreprises de construction, des "
    "compagnies maritimes et des entrepôts.",
};

// Eighteen entries, each a title and a four-digit code joined by a vertical bar, sorted ascending
// by code; 7511 through 7514 and 7521 carry two titles each, so codes repeat within the list.
const std::vector<std::string> TZIAFROccupation11::Jobs = {
    "Mécanicien/mécanicienne de locomotive|7361",
    "Chef de train|7362",
    "Grutier/grutière|7371",
    "Conducteur/conductrice de chariot élévateur|7452",
    "Camionneur/camionneuse|7511",
    "Conducteur/conductrice de dépanneuse|7511",
    "Chauffeur/chauffeuse d'autobus|7512",
    "Chauffeur/chauffeuse d'autobus scolaire|7512",
    "Chauffeur/chauffeuse de taxi|7513",
    "Chauffeur/chauffeuse de maître|7513",
    "Chauffeur-livreur/chauffeuse-livreuse|7514",
    "Messager/messagère - livraison par véhicule|7514",
    "Conducteur/conductrice d'équipement lourd|7521",
    "Conducteur/conductrice de bouteur|7521",
    "Conducteur/conductrice de chasse-neige|7522",
    "Matelot de pont|7532",
    "Opérateur/opératrice de traversier|7533",
    "Préposé/préposée à l'aire de trafic|7534",
};

// Writes this group's page by handing both tables above to the shared French group page layout.
void TZIAFROccupation11::WriteGroupPage() { WriteFrenchGroupPage(Description, Jobs); }
