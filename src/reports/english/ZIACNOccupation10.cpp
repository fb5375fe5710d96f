/*
 * Lists the sample jobs of Canadian group 10 and writes that group's page from them.
 */
#include "reports/english/ZIACNOccupation.h"

// Canadian edition, group 10.
const std::vector<std::string>& TZIACNOccupation10::Jobs()
{
    // Nineteen entries; Painter and Decorator repeats 7294, the Painter code of group 1, and 7611,
    // 7284 and 7441 each cover two titles.
    static const std::vector<std::string> jobs = {
        "Carpenter|7271",
        "Construction Labourer|7611",
        "Carpenter Helper|7611",
        "Bricklayer|7281",
        "Concrete Finisher|7282",
        "Tilesetter|7283",
        "Drywall Installer|7284",
        "Plasterer|7284",
        "Roofer|7291",
        "Glazier|7292",
        "Insulator|7293",
        "Painter and Decorator|7294",
        "Floor Covering Installer|7295",
        "Plumber|7251",
        "Electrician|7241",
        "Fence Erector|7441",
        "Swimming Pool Installer|7441",
        "Sheet Metal Worker|7233",
        "Ironworker|7236",
    };
    return jobs;
}

void TZIACNOccupation10::WriteGroupPage() { WriteGroup(10, Jobs()); }
