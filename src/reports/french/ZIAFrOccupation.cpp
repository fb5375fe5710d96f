/*
 * Supplies what the French group pages share: the fixed pointer sentence, the French job-table
 * headings, and a helper that passes one group's texts to WriteGroupText.
 */
#include "reports/french/ZIAFrOccupation.h"

// The six pieces form one sentence when written in order, and each keeps its trailing space so
// joined pieces don't run together.
const std::vector<std::string> TZIAFrOccupation::PointerPieces = {
    "Vous retrouverez ci-dessous des exemples de ",
    "professions typiques ainsi que leurs codes. ",
    "Référez-vous à la CNP ou d'autres ",
    "livres de resources professionnelles pour ",
    "plus de renseignements sur les ",
    "carrières dans ce domaine.",
};

void TZIAFrOccupation::WriteJobTable() { WriteTable("Exemples de Profession", "Code CNP"); }

void TZIAFrOccupation::WriteFrenchGroupPage(const std::vector<std::string>& description,
                                            const std::vector<std::string>& jobs)
{
    WriteGroupText(description, PointerPieces, jobs);
}
