/*
 * Lists the sample jobs of Canadian group 9 and writes that group's page from them.
 */
#include "reports/english/ZIACNOccupation.h"

// Canadian edition, group 9.
const std::vector<std::string>& TZIACNOccupation09::Jobs()
{
    // Eighteen entries, built once on the first call. 8431 covers the first three titles and 8432,
    // 8612 and 6563 cover two each; order follows the table, not the codes.
    static const std::vector<std::string> jobs = {
        "General Farm Worker|8431",
        "Dairy Farm Worker|8431",
        "Ranch Hand|8431",
        "Nursery Worker|8432",
        "Greenhouse Worker|8432",
        "Landscape Labourer|8612",
        "Golf Course Worker|8612",
        "Harvesting Labourer|8611",
        "Fisherman/Fisherwoman|8262",
        "Fishing Vessel Deckhand|8441",
        "Fish Farm Helper|8613",
        "Chain Saw Operator|8421",
        "Tree Planter|8422",
        "Logging Labourer|8616",
        "Dog Groomer|6563",
        "Kennel Attendant|6563",
        "Veterinary Technician|3213",
        "Farm Supervisor|8252",
    };
    return jobs;
}

void TZIACNOccupation09::WriteGroupPage() { WriteGroup(9, Jobs()); }
