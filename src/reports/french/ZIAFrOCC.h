#pragma once
// The base of the French occupational group pages: the job table headed
// "Exemples de Profession" and "Code CNP", and the page shape every group
// shares (its description, the same pointer to the CNP, its jobs).
#include <string>
#include <vector>

#include "reports/ZIAOCC.h"

class TZIAFrOccupation : public TZIAOccupation {
public:
    using TZIAOccupation::TZIAOccupation;

    // The sentence after every group's description; it gives no web address.
    static const std::vector<std::string> PointerPieces;

    void WriteJobTable() override;

protected:
    // Description, pointer sentence and job table of one group.
    void WriteFrenchGroupPage(const std::vector<std::string>& description,
                              const std::vector<std::string>& jobs);
};
