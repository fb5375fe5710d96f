/*
 * Holds the static text and sample jobs of French group 3, office work, and writes the group's
 * page from them.
 */
#include "reports/french/ZIAFOC03.h"

// Nine pieces; every piece but the last ends in a space, so no words run together at the joins.
const std::vector<std::string> TZIAFROccupation03::Description = {
    "Les personnes qui travaillent dans un bureau font ",
    "plusieurs tâches. Elles tapent des lettres et des ",
    "documents, répondent au téléphone, trient le courrier ",
    "et classent des dossiers. Elles se servent aussi de ",
    "machines de bureau comme l'ordinateur, le photocopieur ",
    "et le télécopieur. Ces personnes travaillent dans des ",
    "bureaux de médecins, des hôpitaux et toutes sortes ",
    "d'entreprises. Certaines travaillent dans des ",
    "bibliothèques.",
};

// Fourteen entries in ascending code order; 1411 and 1414 each appear twice.
const std::vector<std::string> TZIAFROccupation03::Jobs = {
    "Adjoint administratif/adjointe administrative|1241",
    "Adjoint administratif médical/adjointe administrative médicale|1243",
    "Commis de bureau|1411",
    "Commis au classement|1411",
    "Réceptionniste|1414",
    "Standardiste|1414",
    "Commis à la saisie de données|1422",
    "Commis à la comptabilité|1431",
    "Commis à la paie|1432",
    "Commis de banque|1434",
    "Commis de bibliothèque|1451",
    "Commis au courrier|1511",
    "Facteur/factrice|1512",
    "Messager/messagère|1513",
};

// The description goes first, then the jobs, into the shared French page writer.
void TZIAFROccupation03::WriteGroupPage() { WriteFrenchGroupPage(Description, Jobs); }
