/*
 * Lists the sample jobs of Canadian group 8 and writes that group's page from them.
 */
#include "reports/english/ZIACNOccupation.h"

// Canadian edition, group 8.
const std::vector<std::string>& TZIACNOccupation08::Jobs()
{
    // Eighteen entries: 6731 covers three titles, 6732 four and 6733 three, and Furrier repeats
    // 6342, the Dressmaker code of group 1.
    static const std::vector<std::string> jobs = {
        "Cleaner|6731",
        "Hotel Room Attendant|6731",
        "Housekeeping Aide|6731",
        "Carpet Cleaner|6732",
        "Chimney Cleaner|6732",
        "Window Cleaner|6732",
        "Duct Cleaner|6732",
        "Janitor|6733",
        "Caretaker|6733",
        "Building Superintendent|6733",
        "Dry Cleaner|6741",
        "Laundry Worker|6741",
        "Presser|6741",
        "Shoe Repairer|6343",
        "Furrier|6342",
        "Upholsterer|6345",
        "Cleaning Supervisor|6315",
        "Pest Controller|7444",
    };
    return jobs;
}

void TZIACNOccupation08::WriteGroupPage() { WriteGroup(8, Jobs()); }
