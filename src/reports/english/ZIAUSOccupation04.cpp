/*
 * Lists the sample jobs of United States group 4 and writes that group's page from them.
 */
#include "reports/english/ZIAUSOccupation.h"

// United States edition, group 4.
const std::vector<std::string>& TZIAUSOccupation04::Jobs()
{
    // Sixteen entries; Security Guard and Museum Guard share 33-9032.00, and Store Detective and
    // Private Investigator share 33-9021.00, each pair still giving two rows.
    static const std::vector<std::string> jobs = {
        "Security Guard|33-9032.00",
        "Museum Guard|33-9032.00",
        "Store Detective|33-9021.00",
        "Private Investigator|33-9021.00",
        "Casino Surveillance Officer|33-9031.00",
        "Airport Screener|33-9093.00",
        "Crossing Guard|33-9091.00",
        "Bailiff|33-3011.00",
        "Correctional Officer|33-3012.00",
        "Police Patrol Officer|33-3051.00",
        "Parking Enforcement Officer|33-3041.00",
        "Animal Control Officer|33-9011.00",
        "Firefighter|33-2011.00",
        "Lifeguard|33-9092.00",
        "Usher|39-3031.00",
        "Infantry Soldier|55-3016.00",
    };
    return jobs;
}

void TZIAUSOccupation04::WriteGroupPage() { WriteGroup(4, Jobs()); }
