/*
 * Lists the sample jobs of United States group 1 and writes that group's page from them.
 */
#include "reports/english/ZIAUSOccupation.h"

// United States edition, group 1.
const std::vector<std::string>& TZIAUSOccupation01::Jobs()
{
    // Each entry has exactly one "|". A title may hold commas and a full stop, as the fourth entry
    // does, and all eleven codes differ.
    static const std::vector<std::string> jobs = {
        "Ceramic Artist|27-1012.00",
        "Portrait Artist|27-1013.00",
        "Wedding Decorator|27-1023.00",
        "All installation, maintenance, and repair workers not listed separately.|49-9099.00",
        "Couturier|51-6051.00",
        "Seamstress|51-6052.00",
        "Weaver|51-6063.00",
        "Textile, Apparel, and Furnishings Workers, All Other|51-6099.00",
        "Gemologist|51-9071.00",
        "Glass Decorator|51-9123.00",
        "Neon Glass Bender|51-9195.04",
    };
    return jobs;
}

void TZIAUSOccupation01::WriteGroupPage() { WriteGroup(1, Jobs()); }
