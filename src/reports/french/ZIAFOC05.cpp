/*
 * Holds French group 5, food services: the description pieces and sample jobs that WriteGroupPage
 * hands to the French page writer.
 */
#include "reports/french/ZIAFOC05.h"

// Eight pieces of running text; all but the last end with a space, so the joins stay
// word-separated.
const std::vector<std::string> TZIAFROccupation05::Description = {
    "Les personnes qui travaillent dans les services ",
    "alimentaires préparent, font cuire et servent la ",
    "nourriture. Elles se servent de l'équipement de ",
    "cuisine, lavent la vaisselle et servent des boissons. ",
    "Certaines travaillent à la transformation des aliments. ",
    "Ces personnes travaillent dans des restaurants, des ",
    "boulangeries, des bateaux de croisière, des usines, des ",
    "boucheries et des écoles.",
};

// Thirteen entries sorted by code. 6711 covers three titles and 6322 covers two, so a code is not
// a unique key here.
const std::vector<std::string> TZIAFROccupation05::Jobs = {
    "Chef|6321",
    "Cuisinier/cuisinière|6322",
    "Cuisinier/cuisinière de casse-croûte|6322",
    "Boucher/bouchère - commerce de détail|6331",
    "Boulanger/boulangère|6332",
    "Barman/barmaid|6512",
    "Serveur/serveuse d'aliments et de boissons|6513",
    "Aide de cuisine|6711",
    "Plongeur/plongeuse|6711",
    "Préposé/préposée au comptoir de service alimentaire|6711",
    "Opérateur/opératrice de machines dans la transformation des aliments|9461",
    "Boucher industriel/bouchère industrielle|9462",
    "Manoeuvre dans la transformation des aliments|9617",
};

// Passes the description first and the jobs second, the order the shared writer is given in every
// French group.
void TZIAFROccupation05::WriteGroupPage() { WriteFrenchGroupPage(Description, Jobs); }
