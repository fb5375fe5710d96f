/*
 * Supplies the protective services group's page text: the description and job list that
 * WriteGroupPage hands to WriteFrenchGroupPage.
 */
#include "reports/french/ZIAFrOccupation.h"

// Five sentence pieces; all but the last end in a space, so they join into one paragraph with no
// words run together.
const std::vector<std::string> TZIAFROccupation04::Description = {
    "Les personnes qui travaillent dans les services de protection aiment assurer la "
    "sécurité des gens et de la propriété. ",
    "Elles vérifient les pièces d'identité, surveillent et empêchent les vols, et gardent "
    "l'ordre quand il y a de grandes foules. ",
    "Certaines font des rondes dans les édifices la nuit, et d'autres surveillent les portes "
    "des magasins et des bureaux. ",
    "Les personnes de ce groupe travaillent pour des entreprises de sécurité, des magasins, "
    "des aéroports, des tribunaux, des parcs de stationnement et des musées. ",
    "Certaines servent dans les Forces armées.",
};

// Seventeen entries of title, vertical bar and four-digit code, ascending by code; 6541 alone
// carries six titles, and 5254 also appears in the personal services list.
const std::vector<std::string> TZIAFROccupation04::Jobs = {
    "Agent/agente des services frontaliers|1228",
    "Policier/policière|4311",
    "Pompier/pompière|4312",
    "Soldat|4313",
    "Shérif|4421",
    "Huissier/huissière|4421",
    "Agent/agente de services correctionnels|4422",
    "Agent/agente d'application des règlements municipaux|4423",
    "Préposé/préposée au contrôle du stationnement|4423",
    "Agent/agente de contrôle des animaux|4423",
    "Sauveteur/sauveteuse|5254",
    "Gardien/gardienne de sécurité|6541",
    "Gardien/gardienne de nuit|6541",
    "Garde de véhicule blindé|6541",
    "Détective de magasin|6541",
    "Enquêteur privé/enquêteuse privée|6541",
    "Agent/agente de sûreté aéroportuaire|6541",
};

void TZIAFROccupation04::WriteGroupPage() { WriteFrenchGroupPage(Description, Jobs); }
