/*
 * Lists the sample jobs of Canadian group 11 and writes that group's page from them.
 */
#include "reports/english/ZIACNOccupation.h"

// Canadian edition, group 11.
const std::vector<std::string>& TZIACNOccupation11::Jobs()
{
    // Three entries sit on each source line, but they form one flat list, so table order runs left
    // to right, line by line, from Truck Driver to Ramp Attendant.
    static const std::vector<std::string> jobs = {
        "Truck Driver|7511",       "Tow Truck Driver|7511",    "Bus Driver|7512",
        "School Bus Driver|7512",  "Taxi Driver|7513",         "Chauffeur|7513",
        "Delivery Driver|7514",    "Courier Driver|7514",      "Heavy Equipment Operator|7521",
        "Bulldozer Operator|7521", "Crane Operator|7371",      "Forklift Operator|7452",
        "Snowplow Operator|7522",  "Locomotive Engineer|7361", "Railway Conductor|7362",
        "Deckhand|7532",           "Ferry Operator|7533",      "Ramp Attendant|7534",
    };
    return jobs;
}

void TZIACNOccupation11::WriteGroupPage() { WriteGroup(11, Jobs()); }
