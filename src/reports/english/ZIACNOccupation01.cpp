/*
 * Lists the sample jobs of Canadian group 1 and writes that group's page from them.
 */
#include "reports/english/ZIACNOccupation.h"

// Canadian edition, group 1.
const std::vector<std::string>& TZIACNOccupation01::Jobs()
{
    // Built once on the first call; Artist, Oil Painter and Sculptor all carry 5136.
    static const std::vector<std::string> jobs = {
        "Artist|5136",       "Oil Painter|5136",        "Sculptor|5136",      "Weaver, Hand|5244",
        "Glass Blower|5244", "Floral Designer|5244",    "Dressmaker|6342",    "Jeweller|6344",
        "Painter|7294",      "Knitter - Textiles|9442", "Drapery Sewer|9446", "Knitter Helper|9616",
        "Yarn Handler|9616",
    };
    return jobs;
}

void TZIACNOccupation01::WriteGroupPage() { WriteGroup(1, Jobs()); }
