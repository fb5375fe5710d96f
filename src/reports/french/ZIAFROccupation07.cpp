/*
 * Supplies the health services group's page text: a description and a job list, passed by
 * WriteGroupPage to WriteFrenchGroupPage.
 */
#include "reports/french/ZIAFrOccupation.h"

// Five sentence pieces; all but the last end in a space, so the joined text is one paragraph.
const std::vector<std::string> TZIAFROccupation07::Description = {
    "Les personnes qui travaillent dans les services de la santé aiment prendre soin des "
    "gens qui sont malades ou blessés. ",
    "Elles aident les patients à s'habiller, leur apportent leurs repas, poussent les "
    "fauteuils roulants et font les lits. ",
    "Elles surveillent aussi les patients et avertissent l'infirmière ou l'infirmier quand "
    "quelque chose ne va pas. ",
    "Les personnes de ce groupe travaillent dans des hôpitaux et des foyers de soins. ",
    "Certaines donnent des soins à domicile et s'occupent des gens dans leur propre maison.",
};

// Fourteen entries, each a title and a four-digit code split by a vertical bar, in ascending code
// order; 3413 carries four titles and 3414 two, while 4412 ends the list.
const std::vector<std::string> TZIAFROccupation07::Jobs = {
    "Assistant/assistante de laboratoire médical|3212",
    "Technicien/technicienne en pharmacie|3219",
    "Infirmier auxiliaire/infirmière auxiliaire|3233",
    "Ambulancier paramédical/ambulancière paramédicale|3234",
    "Préposé/préposée aux ambulances|3234",
    "Massothérapeute|3236",
    "Assistant/assistante dentaire|3411",
    "Aide-infirmier/aide-infirmière|3413",
    "Préposé/préposée aux bénéficiaires|3413",
    "Préposé/préposée aux services de soutien à la personne|3413",
    "Aide aux soins des patients|3413",
    "Assistant/assistante d'optométriste|3414",
    "Assistant/assistante en pharmacie|3414",
    "Aide familial/aide familiale|4412",
};

void TZIAFROccupation07::WriteGroupPage() { WriteFrenchGroupPage(Description, Jobs); }
