/*
 * Lists the sample jobs of Canadian group 7 and writes that group's page from them.
 */
#include "reports/english/ZIACNOccupation.h"

// Canadian edition, group 7.
const std::vector<std::string>& TZIACNOccupation07::Jobs()
{
    // Built once and returned by reference. Of the fourteen entries, the first four all carry
    // 3413, and Paramedic and Ambulance Attendant share 3234.
    static const std::vector<std::string> jobs = {
        "Nurse Aide|3413",
        "Orderly|3413",
        "Personal Support Worker|3413",
        "Patient Care Aide|3413",
        "Home Support Worker|4412",
        "Licensed Practical Nurse|3233",
        "Dental Assistant|3411",
        "Optometrist's Assistant|3414",
        "Pharmacy Assistant|3414",
        "Paramedic|3234",
        "Ambulance Attendant|3234",
        "Massage Therapist|3236",
        "Medical Laboratory Assistant|3212",
        "Pharmacy Technician|3219",
    };
    return jobs;
}

void TZIACNOccupation07::WriteGroupPage() { WriteGroup(7, Jobs()); }
