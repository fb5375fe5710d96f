/*
 * Lists the sample jobs of United States group 5 and writes that group's page from them.
 */
#include "reports/english/ZIAUSOccupation.h"

// United States edition, group 5.
const std::vector<std::string>& TZIAUSOccupation05::Jobs()
{
    // Seventeen entries with distinct codes, kept in table order, so Chef, at 35-1011.00, comes
    // last though its code is the lowest.
    static const std::vector<std::string> jobs = {
        "Restaurant Cook|35-2014.00",
        "Fast Food Cook|35-2011.00",
        "School Cafeteria Cook|35-2012.00",
        "Short Order Cook|35-2015.00",
        "Kitchen Helper|35-2021.00",
        "Baker|51-3011.00",
        "Butcher|51-3021.00",
        "Meat Cutter|51-3022.00",
        "Waiter/Waitress|35-3031.00",
        "Bartender|35-3011.00",
        "Dishwasher|35-9021.00",
        "Busser|35-9011.00",
        "Restaurant Host|35-9031.00",
        "Counter Attendant|35-3023.00",
        "Room Service Server|35-3041.00",
        "Food Batchmaker|51-3092.00",
        "Chef|35-1011.00",
    };
    return jobs;
}

void TZIAUSOccupation05::WriteGroupPage() { WriteGroup(5, Jobs()); }
