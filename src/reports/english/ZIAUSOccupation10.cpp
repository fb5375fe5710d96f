/*
 * Lists the sample jobs of United States group 10 and writes that group's page from them.
 */
#include "reports/english/ZIAUSOccupation.h"

// United States edition, group 10.
const std::vector<std::string>& TZIAUSOccupation10::Jobs()
{
    // Built once and returned by reference. The nineteen entries have distinct codes and stay in
    // table order; Construction Laborer uses the United States spelling, where the Canadian list
    // has Labourer.
    static const std::vector<std::string> jobs = {
        "Carpenter|47-2031.00",
        "Carpenter Helper|47-3012.00",
        "Construction Laborer|47-2061.00",
        "Roofer|47-2181.00",
        "Bricklayer|47-2021.00",
        "Cement Mason|47-2051.00",
        "Drywall Installer|47-2081.00",
        "Plasterer|47-2161.00",
        "Painter|47-2141.00",
        "Plumber|47-2152.00",
        "Electrician|47-2111.00",
        "Fence Builder|47-4031.00",
        "Tile Setter|47-2044.00",
        "Glazier|47-2121.00",
        "Insulation Worker|47-2131.00",
        "Carpet Installer|47-2041.00",
        "Sheet Metal Worker|47-2211.00",
        "Ironworker|47-2221.00",
        "Highway Maintenance Worker|47-4051.00",
    };
    return jobs;
}

void TZIAUSOccupation10::WriteGroupPage() { WriteGroup(10, Jobs()); }
