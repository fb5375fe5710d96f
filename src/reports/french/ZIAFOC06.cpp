/*
 * Holds French group 6, personal services: a static description and sample job list, written by
 * WriteGroupPage.
 */
#include "reports/french/ZIAFOC06.h"

// Six pieces, each ending in a space except the last, which closes the text.
const std::vector<std::string> TZIAFROccupation06::Description = {
    "Les personnes qui travaillent dans les services ",
    "personnels rendent service aux gens. Elles coupent les ",
    "cheveux, portent les bagages, prennent soin des enfants ",
    "ou aident les gens à perdre du poids. Ces personnes ",
    "travaillent dans des salons de coiffure, des centres de ",
    "villégiature, des garderies et des maisons privées.",
};

// Twelve entries in ascending code order; 4411, 6341 and 6721 each appear twice.
const std::vector<std::string> TZIAFROccupation06::Jobs = {
    "Éducateur/éducatrice de la petite enfance|4214",
    "Gardien/gardienne d'enfants|4411",
    "Gardien/gardienne d'enfants à domicile|4411",
    "Coiffeur/coiffeuse|6341",
    "Barbier/barbière|6341",
    "Réceptionniste d'hôtel|6525",
    "Consultant/consultante en perte de poids|6561",
    "Esthéticien/esthéticienne|6562",
    "Toiletteur/toiletteuse d'animaux|6563",
    "Bagagiste|6721",
    "Chasseur/chasseuse d'hôtel|6721",
    "Préposé/préposée aux activités récréatives|6722",
};

void TZIAFROccupation06::WriteGroupPage() { WriteFrenchGroupPage(Description, Jobs); }
