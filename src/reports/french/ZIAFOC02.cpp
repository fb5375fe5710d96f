/*
 * Supplies the French page of occupational group 2, sales. A static description and a static list
 * of sample jobs are passed to the shared French page writer.
 */
#include "reports/french/ZIAFOC02.h"

// Eight pieces of one paragraph. Each but the last ends with a space, so set end to end they read
// as continuous text.
const std::vector<std::string> TZIAFROccupation02::Description = {
    "Les personnes qui travaillent dans la vente aiment ",
    "vendre des produits et des services. Elles accueillent ",
    "les clients et les aident à trouver ce qu'ils cherchent. ",
    "Elles se servent d'une caisse enregistreuse et rendent ",
    "la monnaie. Elles mettent les prix sur les produits, ",
    "remplissent les tablettes et font le ménage du magasin. ",
    "Les personnes de ce groupe travaillent dans des magasins. ",
    "Certaines vendent de porte en porte ou au téléphone.",
};

// Each entry is a title, "|" and a CNP code, in ascending code order. A code may repeat: 6421
// serves three titles and 6623 serves four.
const std::vector<std::string> TZIAFROccupation02::Jobs = {
    "Superviseur/superviseure des ventes - commerce de détail|6211",
    "Représentant/représentante des ventes - commerce de gros|6411",
    "Vendeur/vendeuse - commerce de détail|6421",
    "Vendeur/vendeuse d'automobiles|6421",
    "Commis-vendeur/commis-vendeuse|6421",
    "Caissier/caissière|6611",
    "Préposé/préposée à la station-service|6621",
    "Commis d'épicerie|6622",
    "Garnisseur/garnisseuse de tablettes|6622",
    "Vendeur/vendeuse à domicile|6623",
    "Télévendeur/télévendeuse|6623",
    "Vendeur ambulant/vendeuse ambulante|6623",
    "Démonstrateur/démonstratrice de produits|6623",
};

void TZIAFROccupation02::WriteGroupPage() { WriteFrenchGroupPage(Description, Jobs); }
