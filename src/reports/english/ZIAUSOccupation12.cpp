/*
 * Holds the sample jobs of occupational group 12 for the United States edition and writes that
 * group's page from them through the shared group writer.
 */
#include "reports/english/ZIAUSOccupation.h"

// United States edition, group 12.
const std::vector<std::string>& TZIAUSOccupation12::Jobs()
{
    // A function-local static, so the list is built once, on the first call, and the returned
    // reference stays valid for the rest of the program. Each of the 21 entries is a title, "|"
    // and an occupation code.
    static const std::vector<std::string> jobs = {
        "Automotive Mechanic|49-3023.00",
        "Diesel Mechanic|49-3031.00",
        "Auto Body Repairer|49-3021.00",
        "Motorcycle Mechanic|49-3052.00",
        "Small Engine Mechanic|49-3053.00",
        "Bicycle Repairer|49-3091.00",
        "Tire Repairer|49-3093.00",
        "Appliance Repairer|49-9031.00",
        "Furnace Installer|49-9021.00",
        "Telephone Line Installer|49-9052.00",
        "Telephone Installer|49-2022.00",
        "Electronics Repairer|49-2094.00",
        "Office Machine Repairer|49-2011.00",
        "Maintenance Repairer|49-9071.00",
        "Industrial Machinery Mechanic|49-9041.00",
        "Farm Equipment Mechanic|49-3041.00",
        "Locksmith|49-9094.00",
        "Watch Repairer|49-9064.00",
        "Electronics Assembler|51-2028.00",
        "Engine Assembler|51-2031.00",
        "Assembly Line Worker|51-2092.00",
    };
    return jobs;
}

void TZIAUSOccupation12::WriteGroupPage() { WriteGroup(12, Jobs()); }
