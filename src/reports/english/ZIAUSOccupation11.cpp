/*
 * Lists the sample jobs of United States group 11 and writes that group's page from them.
 */
#include "reports/english/ZIAUSOccupation.h"

// United States edition, group 11.
const std::vector<std::string>& TZIAUSOccupation11::Jobs()
{
    // Eighteen entries, each with its own code, built once on the first call; Bulldozer Operator,
    // at 47-2073.00, is the only one outside 53-.
    static const std::vector<std::string> jobs = {
        "Tractor-Trailer Truck Driver|53-3032.00",
        "Delivery Truck Driver|53-3033.00",
        "Route Sales Driver|53-3031.00",
        "School Bus Driver|53-3051.00",
        "City Bus Driver|53-3052.00",
        "Chauffeur|53-3053.00",
        "Taxi Driver|53-3054.00",
        "Forklift Operator|53-7051.00",
        "Crane Operator|53-7021.00",
        "Bulldozer Operator|47-2073.00",
        "Excavator Operator|53-7032.00",
        "Deckhand|53-5011.00",
        "Ship Captain|53-5021.00",
        "Motorboat Operator|53-5022.00",
        "Locomotive Engineer|53-4011.00",
        "Railroad Conductor|53-4031.00",
        "Parking Lot Attendant|53-6021.00",
        "Freight Handler|53-7062.00",
    };
    return jobs;
}

// Passes 11, the number CreateUSOccupation maps to this class.
void TZIAUSOccupation11::WriteGroupPage() { WriteGroup(11, Jobs()); }
