/*
 * Lists the sample jobs of Canadian group 12 and writes that group's page from them.
 */
#include "reports/english/ZIACNOccupation.h"

// Canadian edition, group 12.
const std::vector<std::string>& TZIACNOccupation12::Jobs()
{
    // Twenty-one entries, the longest Canadian list, built once on the first call and returned by
    // reference; Automotive Service Technician and Truck and Bus Mechanic both carry 7321.
    static const std::vector<std::string> jobs = {
        "Automotive Service Technician|7321",
        "Truck and Bus Mechanic|7321",
        "Auto Body Repairer|7322",
        "Motorcycle Mechanic|7334",
        "Small Engine Repairer|7335",
        "Appliance Repairer|7332",
        "Refrigeration Mechanic|7313",
        "Telephone Installer|7246",
        "Telephone Line Worker|7245",
        "Cable Technician|7247",
        "Electronics Technician|2242",
        "Industrial Mechanic|7311",
        "Heavy-Duty Equipment Mechanic|7312",
        "Aircraft Mechanic|7315",
        "Electric Motor Repairer|7333",
        "Tire Repairer|7535",
        "Bicycle Repairer|7445",
        "Locksmith|7384",
        "Motor Vehicle Assembler|9522",
        "Electronics Assembler|9523",
        "Appliance Assembler|9524",
    };
    return jobs;
}

// Passes 12, the highest number CreateCNOccupation accepts.
void TZIACNOccupation12::WriteGroupPage() { WriteGroup(12, Jobs()); }
