/*
 * Lists the sample jobs of United States group 7 and writes that group's page from them.
 */
#include "reports/english/ZIAUSOccupation.h"

// United States edition, group 7.
const std::vector<std::string>& TZIAUSOccupation07::Jobs()
{
    // Fifteen entries, built once on the first call, each with its own code; Ambulance Driver, at
    // 53-3011.00, is the only one outside 29- and 31-.
    static const std::vector<std::string> jobs = {
        "Nursing Assistant|31-1131.00",
        "Orderly|31-1132.00",
        "Psychiatric Aide|31-1133.00",
        "Home Health Aide|31-1121.00",
        "Physical Therapist Aide|31-2022.00",
        "Occupational Therapy Aide|31-2012.00",
        "Medical Assistant|31-9092.00",
        "Dental Assistant|31-9091.00",
        "Pharmacy Aide|31-9095.00",
        "Phlebotomist|31-9097.00",
        "Medical Equipment Preparer|31-9093.00",
        "Licensed Practical Nurse|29-2061.00",
        "Emergency Medical Technician|29-2042.00",
        "Ambulance Driver|53-3011.00",
        "Massage Therapist|31-9011.00",
    };
    return jobs;
}

void TZIAUSOccupation07::WriteGroupPage() { WriteGroup(7, Jobs()); }
