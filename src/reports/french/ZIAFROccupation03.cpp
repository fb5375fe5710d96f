/*
 * Supplies the office group's page text, a description and a job list, which WriteGroupPage passes
 * to WriteFrenchGroupPage for layout.
 */
#include "reports/french/ZIAFrOccupation.h"

// Six sentence pieces, each ending in a space except the last, so concatenated they read as a
// single paragraph.
const std::vector<std::string> TZIAFROccupation03::Description = {
    "Les personnes qui travaillent dans un bureau aiment que les choses soient propres et en "
    "ordre. ",
    "Elles tapent des lettres, répondent au téléphone et prennent les messages, trient et "
    "distribuent le courrier, et classent des documents pour pouvoir les retrouver. ",
    "Elles se servent aussi de machines de bureau comme l'ordinateur, le photocopieur et "
    "l'imprimante. ",
    "Les personnes de ce groupe travaillent dans presque toutes les sortes d'entreprises. ",
    "Plusieurs travaillent dans des bureaux de médecins, des hôpitaux et des bureaux "
    "d'affaires. ",
    "Certaines travaillent dans des bibliothèques, où elles prêtent les livres, les "
    "reçoivent au retour et les replacent sur les rayons.",
};

// Sixteen entries, each title then a vertical bar then a four-digit code, sorted by code; 1411 and
// 1414 each appear twice, so codes repeat within a group.
const std::vector<std::string> TZIAFROccupation03::Jobs = {
    "Adjoint administratif/adjointe administrative|1241",
    "Adjoint/adjointe de bureau médical|1243",
    "Commis de bureau|1411",
    "Commis au classement|1411",
    "Réceptionniste|1414",
    "Standardiste|1414",
    "Commis à la saisie de données|1422",
    "Commis à la comptabilité|1431",
    "Commis à la paie|1432",
    "Commis de bibliothèque|1451",
    "Commis au courrier|1511",
    "Facteur/factrice|1512",
    "Messager/messagère|1513",
    "Expéditeur/expéditrice|1521",
    "Technicien/technicienne en bibliothèque|5211",
    "Commis à la réception d'un hôtel|6525",
};

void TZIAFROccupation03::WriteGroupPage() { WriteFrenchGroupPage(Description, Jobs); }
