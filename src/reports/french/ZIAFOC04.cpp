/*
 * Holds French group 4, protective services: static description pieces and sample jobs, which
 * WriteGroupPage puts on the page.
 */
#include "reports/french/ZIAFOC04.h"

// Eight pieces, each ending in a space except the last, so they form one paragraph when joined.
const std::vector<std::string> TZIAFROccupation04::Description = {
    "Les personnes qui travaillent dans les services de ",
    "protection protègent les gens et la propriété. Elles ",
    "vérifient les pièces d'identité, empêchent les vols et ",
    "gardent l'ordre dans les foules. Ces personnes ",
    "travaillent pour des entreprises de sécurité, dans des ",
    "magasins, des aéroports, des tribunaux, des parcs de ",
    "stationnement et des musées. Certaines travaillent dans ",
    "les Forces armées.",
};

// Eleven jobs, each a title, "|" and a code, sorted by code. 6541 is shared by four titles, so a
// code does not identify a single row.
const std::vector<std::string> TZIAFROccupation04::Jobs = {
    "Policier/policière|4311",
    "Pompier/pompière|4312",
    "Membre des Forces armées canadiennes|4313",
    "Huissier/huissière|4421",
    "Agent/agente de services correctionnels|4422",
    "Agent/agente d'application des règlements municipaux|4423",
    "Agent/agente de sécurité|6541",
    "Agent/agente de contrôle préembarquement|6541",
    "Commissionnaire|6541",
    "Gardien/gardienne de musée|6541",
    "Préposé/préposée au stationnement|6742",
};

void TZIAFROccupation04::WriteGroupPage() { WriteFrenchGroupPage(Description, Jobs); }
