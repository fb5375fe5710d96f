/*
 * Lists the sample jobs of United States group 9 and writes that group's page from them.
 */
#include "reports/english/ZIAUSOccupation.h"

// United States edition, group 9.
const std::vector<std::string>& TZIAUSOccupation09::Jobs()
{
    // Eighteen entries, built once on the first call; 45-2093.00 covers three titles, 45-2092.00
    // and 37-3011.00 two each, and the rest one each. Order follows the table, not the codes.
    static const std::vector<std::string> jobs = {
        "Farm Worker|45-2092.00",
        "Greenhouse Worker|45-2092.00",
        "Dairy Farm Worker|45-2093.00",
        "Ranch Hand|45-2093.00",
        "Fish Hatchery Worker|45-2093.00",
        "Tractor Operator|45-2091.00",
        "Fruit Sorter|45-2041.00",
        "Landscaper|37-3011.00",
        "Golf Course Groundskeeper|37-3011.00",
        "Tree Trimmer|37-3013.00",
        "Lawn Sprayer|37-3012.00",
        "Fisher|45-3031.00",
        "Tree Faller|45-4021.00",
        "Logging Equipment Operator|45-4022.00",
        "Forest Worker|45-4011.00",
        "Animal Caretaker|39-2021.00",
        "Dog Trainer|39-2011.00",
        "Veterinary Assistant|31-9096.00",
    };
    return jobs;
}

void TZIAUSOccupation09::WriteGroupPage() { WriteGroup(9, Jobs()); }
