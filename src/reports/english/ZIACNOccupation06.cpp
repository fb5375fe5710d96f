/*
 * Lists the sample jobs of Canadian group 6 and writes that group's page from them.
 */
#include "reports/english/ZIACNOccupation.h"

// Canadian edition, group 6.
const std::vector<std::string>& TZIACNOccupation06::Jobs()
{
    // Barber and Hairstylist share 6341, and Fitness Instructor reuses 5254, the Lifeguard code of
    // group 4.
    static const std::vector<std::string> jobs = {
        "Barber|6341",
        "Hairstylist|6341",
        "Esthetician|6562",
        "Manicurist|6562",
        "Weight Loss Consultant|6561",
        "Image Consultant|6561",
        "Babysitter|4411",
        "Nanny|4411",
        "Early Childhood Assistant|4214",
        "Bellhop|6742",
        "Hotel Doorkeeper|6742",
        "Tour Guide|6531",
        "Amusement Park Attendant|6722",
        "Fitness Instructor|5254",
    };
    return jobs;
}

void TZIACNOccupation06::WriteGroupPage() { WriteGroup(6, Jobs()); }
