/*
 * Lists the sample jobs of Canadian group 4 and writes that group's page from them.
 */
#include "reports/english/ZIACNOccupation.h"

// Canadian edition, group 4.
const std::vector<std::string>& TZIACNOccupation04::Jobs()
{
    // Seventeen entries, six of them sharing 6541, each still its own row.
    static const std::vector<std::string> jobs = {
        "Security Guard|6541",
        "Night Guard|6541",
        "Armoured Car Guard|6541",
        "Store Detective|6541",
        "Private Investigator|6541",
        "Airport Security Officer|6541",
        "Police Officer|4311",
        "Firefighter|4312",
        "Soldier|4313",
        "Correctional Officer|4422",
        "Sheriff|4421",
        "Bailiff|4421",
        "By-law Enforcement Officer|4423",
        "Parking Control Officer|4423",
        "Animal Control Officer|4423",
        "Border Services Officer|1228",
        "Lifeguard|5254",
    };
    return jobs;
}

// Passes 4, the number CreateCNOccupation maps to this class.
void TZIACNOccupation04::WriteGroupPage() { WriteGroup(4, Jobs()); }
