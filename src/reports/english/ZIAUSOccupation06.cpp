/*
 * Lists the sample jobs of United States group 6 and writes that group's page from them.
 */
#include "reports/english/ZIAUSOccupation.h"

// United States edition, group 6.
const std::vector<std::string>& TZIAUSOccupation06::Jobs()
{
    // Child Care Worker and Nanny differ only in the suffix, 39-9011.00 and 39-9011.01, so the two
    // entries carry distinct codes.
    static const std::vector<std::string> jobs = {
        "Barber|39-5011.00",
        "Hairstylist|39-5012.00",
        "Shampooer|39-5093.00",
        "Manicurist|39-5092.00",
        "Skin Care Specialist|39-5094.00",
        "Makeup Artist|39-5091.00",
        "Bellhop|39-6011.00",
        "Hotel Concierge|39-6012.00",
        "Child Care Worker|39-9011.00",
        "Nanny|39-9011.01",
        "Fitness Instructor|39-9031.00",
        "Personal Care Aide|31-1122.00",
        "Tour Guide|39-7011.00",
        "Amusement Park Attendant|39-3091.00",
        "Recreation Leader|39-9032.00",
        "Flight Attendant|53-2031.00",
    };
    return jobs;
}

void TZIAUSOccupation06::WriteGroupPage() { WriteGroup(6, Jobs()); }
