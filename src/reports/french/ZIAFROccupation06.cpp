/*
 * Supplies the personal services group's page text, a description and a job list that
 * WriteGroupPage gives to WriteFrenchGroupPage.
 */
#include "reports/french/ZIAFrOccupation.h"

// Four sentence pieces; each but the last ends in a space, so concatenation yields one paragraph.
const std::vector<std::string> TZIAFROccupation06::Description = {
    "Les personnes qui travaillent dans les services personnels aiment rendre service aux "
    "autres. ",
    "Elles peuvent couper et coiffer les cheveux, porter les bagages des clients d'un hôtel, "
    "prendre soin des enfants ou aider les gens à perdre du poids. ",
    "Elles sont aimables et aiment que les autres se sentent à l'aise. ",
    "Les personnes de ce groupe travaillent dans des salons de coiffure, des hôtels et des "
    "centres de villégiature, des garderies, des cliniques d'amaigrissement et des maisons "
    "privées.",
};

// Fourteen entries of title, vertical bar and four-digit code, ascending by code; five codes carry
// two titles each, and 5254 is shared with the protective services list.
const std::vector<std::string> TZIAFROccupation06::Jobs = {
    "Aide-éducateur/aide-éducatrice de la petite enfance|4214",
    "Gardien/gardienne d'enfants|4411",
    "Gardien/gardienne d'enfants à domicile|4411",
    "Moniteur/monitrice de conditionnement physique|5254",
    "Barbier/barbière|6341",
    "Coiffeur/coiffeuse|6341",
    "Guide touristique|6531",
    "Consultant/consultante en perte de poids|6561",
    "Conseiller/conseillère en image|6561",
    "Esthéticien/esthéticienne|6562",
    "Manucure|6562",
    "Préposé/préposée de parc d'attractions|6722",
    "Chasseur/chasseuse d'hôtel|6742",
    "Portier/portière d'hôtel|6742",
};

void TZIAFROccupation06::WriteGroupPage() { WriteFrenchGroupPage(Description, Jobs); }
