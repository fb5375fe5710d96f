/*
 * Holds French group 7, health services: a static description and sample jobs, which
 * WriteGroupPage writes to the page.
 */
#include "reports/french/ZIAFOC07.h"

// Seven pieces of one paragraph, each but the last ending in a space.
const std::vector<std::string> TZIAFROccupation07::Description = {
    "Les personnes qui travaillent dans les services de la ",
    "santé prennent soin des gens qui sont malades ou ",
    "blessés. Elles aident les gens à s'habiller, leur ",
    "servent les repas, poussent les fauteuils roulants et ",
    "font les lits. Ces personnes travaillent dans des ",
    "hôpitaux, des foyers pour personnes âgées et chez les ",
    "gens qui reçoivent des soins à domicile.",
};

// Ten entries sorted by code; 3413 and 4412 each serve two titles.
const std::vector<std::string> TZIAFROccupation07::Jobs = {
    "Infirmier auxiliaire/infirmière auxiliaire|3233",
    "Ambulancier/ambulancière|3234",
    "Massothérapeute|3236",
    "Assistant/assistante dentaire|3411",
    "Aide-infirmier/aide-infirmière|3413",
    "Préposé/préposée aux bénéficiaires|3413",
    "Assistant/assistante en optométrie|3414",
    "Travailleur/travailleuse en services communautaires|4212",
    "Préposé/préposée aux soins à domicile|4412",
    "Aide familial/aide familiale|4412",
};

void TZIAFROccupation07::WriteGroupPage() { WriteFrenchGroupPage(Description, Jobs); }
