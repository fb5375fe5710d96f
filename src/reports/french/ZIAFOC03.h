#pragma once
#include <string>
#include <vector>

#include "reports/french/ZIAFrOCC.h"

// The French page of occupational group 3.
class TZIAFROccupation03 : public TZIAFrOccupation {
public:
    using TZIAFrOccupation::TZIAFrOccupation;

    // The description, as pieces of one running text.
    static const std::vector<std::string> Description;
    // Sample jobs: the title, "|" and the CNP code.
    static const std::vector<std::string> Jobs;

    void WriteGroupPage() override;
};
