/*
 * Supplies the sales group's page text: a description and a job list, which WriteGroupPage passes
 * to the shared WriteFrenchGroupPage.
 */
#include "reports/french/ZIAFrOccupation.h"

// Five pieces of one sentence each; every piece but the last ends in a space, so joined end to end
// they form one paragraph.
const std::vector<std::string> TZIAFROccupation02::Description = {
    "Les personnes qui travaillent dans la vente aiment rencontrer des gens et les aider à "
    "trouver ce qu'ils veulent acheter. ",
    "Elles accueillent les clients, répondent à leurs questions sur les produits à vendre, "
    "se servent d'une caisse enregistreuse et rendent la monnaie. ",
    "Elles mettent aussi les prix sur les produits, remplissent les tablettes et aident à "
    "nettoyer le magasin à la fin de la journée. ",
    "La plupart des personnes de ce groupe travaillent dans toutes sortes de magasins, par "
    "exemple des magasins de vêtements, des épiceries, des quincailleries et des grands "
    "magasins. ",
    "Certaines vendent de porte en porte, et d'autres vendent des produits ou des services "
    "au téléphone.",
};

// Fifteen entries, each a title, a vertical bar and a four-digit code, in ascending code order;
// 6622 carries three titles and 6623 carries four, so a code need not be unique within the list.
const std::vector<std::string> TZIAFROccupation02::Jobs = {
    "Superviseur/superviseure des ventes - commerce de détail|6211",
    "Agent/agente d'assurance|6231",
    "Agent immobilier/agente immobilière|6232",
    "Commis-vendeur/commis-vendeuse|6421",
    "Vendeur/vendeuse de vêtements|6421",
    "Conseiller/conseillère en voyages|6521",
    "Caissier/caissière|6611",
    "Préposé/préposée de station-service|6621",
    "Commis d'épicerie|6622",
    "Garnisseur/garnisseuse de tablettes|6622",
    "Préparateur/préparatrice de commandes|6622",
    "Télévendeur/télévendeuse|6623",
    "Vendeur/vendeuse à domicile|6623",
    "Vendeur ambulant/vendeuse ambulante|6623",
    "Démonstrateur/démonstratrice|6623",
};

void TZIAFROccupation02::WriteGroupPage() { WriteFrenchGroupPage(Description, Jobs); }
