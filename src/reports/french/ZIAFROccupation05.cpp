/*
 * Supplies the food services group's page text, a description and a job list passed by
 * WriteGroupPage to WriteFrenchGroupPage.
 */
#include "reports/french/ZIAFrOccupation.h"

// Four long sentence pieces; each ends in a space except the last, so written end to end they form
// one paragraph.
const std::vector<std::string> TZIAFROccupation05::Description = {
    "Les personnes qui travaillent dans les services alimentaires aiment préparer, faire "
    "cuire et servir la nourriture. ",
    "Elles coupent les légumes et la viande, suivent des recettes et se servent de "
    "l'équipement de cuisine comme les fours, les grils, les batteurs et les trancheuses. ",
    "Certaines lavent la vaisselle et gardent la cuisine propre, certaines servent des repas "
    "et des boissons aux clients, et d'autres font marcher les machines qui transforment et "
    "emballent les aliments. ",
    "Les personnes de ce groupe travaillent dans des restaurants, des boulangeries, des "
    "bateaux de croisière, des usines d'aliments, des boucheries et des cafétérias d'école.",
};

// Sixteen entries in title, vertical bar, four-digit code form, in ascending code order; 6322 and
// 6711 each carry three titles, and the 94xx and 96xx codes close the list.
const std::vector<std::string> TZIAFROccupation05::Jobs = {
    "Superviseur/superviseure de cafétéria|6311",
    "Chef|6321",
    "Cuisinier/cuisinière|6322",
    "Cuisinier/cuisinière de casse-croûte|6322",
    "Cuisinier/cuisinière de navire|6322",
    "Boucher/bouchère - commerce de détail|6331",
    "Boulanger/boulangère|6332",
    "Hôte/hôtesse de restaurant|6511",
    "Barman/barmaid|6512",
    "Serveur/serveuse|6513",
    "Plongeur/plongeuse|6711",
    "Aide de cuisine|6711",
    "Préposé/préposée au comptoir alimentaire|6711",
    "Découpeur/découpeuse de viande - industrie|9462",
    "Ouvrier/ouvrière d'usine de poisson|9463",
    "Manoeuvre dans la transformation des aliments|9617",
};

void TZIAFROccupation05::WriteGroupPage() { WriteFrenchGroupPage(Description, Jobs); }
