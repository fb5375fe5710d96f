/*
 * Holds French group 8, general services and cleaning: a static description and sample jobs,
 * written to the page by WriteGroupPage.
 */
#include "reports/french/ZIAFOC08.h"

// Eight pieces, each but the last ending in a space, so joined they make one paragraph.
const std::vector<std::string> TZIAFROccupation08::Description = {
    "Les personnes qui travaillent dans les services ",
    "généraux font du nettoyage. Elles lavent les planchers, ",
    "les tapis et les salles de bain, ramonent les cheminées ",
    "et nettoient de grands édifices. Certaines nettoient et ",
    "réparent des vêtements, des fourrures, des articles de ",
    "cuir et des chaussures. Ces personnes travaillent dans ",
    "des hôtels, des buanderies, des nettoyeurs à sec, des ",
    "centres commerciaux et des bureaux.",
};

// Thirteen entries in ascending code order. 6741 serves four titles, 6732 three, and 6731 and 6733
// two each.
const std::vector<std::string> TZIAFROccupation08::Jobs = {
    "Fourreur/fourreuse|6342",
    "Cordonnier/cordonnière|6343",
    "Préposé/préposée à l'entretien ménager|6731",
    "Préposé/préposée aux chambres|6731",
    "Nettoyeur/nettoyeuse de tapis|6732",
    "Ramoneur/ramoneuse|6732",
    "Laveur/laveuse de vitres|6732",
    "Concierge|6733",
    "Préposé/préposée à l'entretien d'immeuble|6733",
    "Blanchisseur/blanchisseuse|6741",
    "Préposé/préposée au nettoyage à sec|6741",
    "Repasseur/repasseuse|6741",
    "Finisseur / finisseuse de vêtements en soie|6741",
};

void TZIAFROccupation08::WriteGroupPage() { WriteFrenchGroupPage(Description, Jobs); }
