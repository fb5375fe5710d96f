/*
 * Supplies the general services group's page text, a description and a job list that
 * WriteGroupPage passes to WriteFrenchGroupPage.
 */
#include "reports/french/ZIAFrOccupation.h"

// Five sentence pieces, each ending in a space except the last, so they join into one paragraph.
const std::vector<std::string> TZIAFROccupation08::Description = {
    "Les personnes qui travaillent dans les services généraux aiment que les endroits soient "
    "propres et en ordre. ",
    "Elles lavent les planchers, nettoient les tapis, vident les poubelles, ramonent les "
    "cheminées et nettoient les salles de bain. ",
    "Certaines s'occupent de grands édifices comme des écoles et des tours de bureaux. ",
    "D'autres nettoient et réparent des vêtements, des fourrures, des articles de cuir et "
    "des chaussures. ",
    "Les personnes de ce groupe travaillent dans des hôtels, des buanderies, des nettoyeurs "
    "à sec, des centres commerciaux et des bureaux.",
};

// Nineteen entries of title, vertical bar and four-digit code, ascending by code; 6731 and 6733
// carry three titles each and 6732 and 6741 four each. The code 6342 also appears in the arts and
// crafts list, so a code can belong to more than one group.
const std::vector<std::string> TZIAFROccupation08::Jobs = {
    "Superviseur/superviseure du nettoyage|6315",
    "Fourreur/fourreuse|6342",
    "Cordonnier/cordonnière|6343",
    "Rembourreur/rembourreuse|6345",
    "Nettoyeur/nettoyeuse|6731",
    "Préposé/préposée aux chambres d'hôtel|6731",
    "Aide-ménager/aide-ménagère|6731",
    "Nettoyeur/nettoyeuse de tapis|6732",
    "Ramoneur/ramoneuse|6732",
    "Laveur/laveuse de vitres|6732",
    "Nettoyeur/nettoyeuse de conduits|6732",
    "Concierge|6733",
    "Gardien/gardienne d'immeuble|6733",
    "Surintendant/surintendante d'immeuble|6733",
    "Nettoyeur/nettoyeuse à sec|6741",
    "Ouvrier/ouvrière de buanderie|6741",
    "Presseur/presseuse|6741",
    "Finisseur / finisseuse de vêtements en soie|6741",
    "Exterminateur/exterminatrice|7444",
};

void TZIAFROccupation08::WriteGroupPage() { WriteFrenchGroupPage(Description, Jobs); }
