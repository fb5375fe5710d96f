/*
 * Lists the sample jobs of United States group 8 and writes that group's page from them.
 */
#include "reports/english/ZIAUSOccupation.h"

// United States edition, group 8.
const std::vector<std::string>& TZIAUSOccupation08::Jobs()
{
    // Built once and returned by reference on every call. Of the seventeen entries, 37-2011.00 and
    // 51-6011.00 cover three titles each, and 37-2019.00, 37-2012.00 and 51-6041.00 cover two
    // each.
    static const std::vector<std::string> jobs = {
        "Janitor|37-2011.00",
        "Floor Waxer|37-2011.00",
        "Carpet Cleaner|37-2011.00",
        "Window Washer|37-2019.00",
        "Chimney Sweep|37-2019.00",
        "Hotel Housekeeper|37-2012.00",
        "Maid|37-2012.00",
        "Housekeeping Supervisor|37-1011.00",
        "Laundry Worker|51-6011.00",
        "Dry Cleaner|51-6011.00",
        "Fur Cleaner|51-6011.00",
        "Presser|51-6021.00",
        "Shoe Repairer|51-6041.00",
        "Leather Worker|51-6041.00",
        "Car Wash Attendant|53-7061.00",
        "Pest Control Worker|37-2021.00",
        "Septic Tank Cleaner|47-4071.00",
    };
    return jobs;
}

void TZIAUSOccupation08::WriteGroupPage() { WriteGroup(8, Jobs()); }
