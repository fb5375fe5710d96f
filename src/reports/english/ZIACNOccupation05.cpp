/*
 * Lists the sample jobs of Canadian group 5 and writes that group's page from them.
 */
#include "reports/english/ZIACNOccupation.h"

// Canadian edition, group 5.
const std::vector<std::string>& TZIACNOccupation05::Jobs()
{
    // Sixteen entries built once on the first call; Cook, Short Order Cook and Ship's Cook all
    // carry 6322, and three entries share 6711.
    static const std::vector<std::string> jobs = {
        "Cook|6322",
        "Short Order Cook|6322",
        "Ship's Cook|6322",
        "Chef|6321",
        "Baker|6332",
        "Butcher - Retail|6331",
        "Meat Cutter - Industrial|9462",
        "Waiter/Waitress|6513",
        "Bartender|6512",
        "Host/Hostess|6511",
        "Dishwasher|6711",
        "Kitchen Helper|6711",
        "Food Counter Attendant|6711",
        "Cafeteria Supervisor|6311",
        "Food Processing Labourer|9617",
        "Fish Plant Worker|9463",
    };
    return jobs;
}

void TZIACNOccupation05::WriteGroupPage() { WriteGroup(5, Jobs()); }
