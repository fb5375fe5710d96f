/*
 * Lists the sample jobs of United States group 3 and writes that group's page from them.
 */
#include "reports/english/ZIAUSOccupation.h"

// United States edition, group 3.
const std::vector<std::string>& TZIAUSOccupation03::Jobs()
{
    // Built once and returned by reference. All eighteen codes differ; Library Technician, at
    // 25-4031.00, is the only one not starting with 43-, and order follows the table, not the
    // codes.
    static const std::vector<std::string> jobs = {
        "Receptionist|43-4171.00",
        "Switchboard Operator|43-2011.00",
        "Typist|43-9022.00",
        "Data Entry Keyer|43-9021.00",
        "File Clerk|43-4071.00",
        "Office Clerk|43-9061.00",
        "Mail Clerk|43-9051.00",
        "Mail Carrier|43-5052.00",
        "Postal Clerk|43-5051.00",
        "Copy Machine Operator|43-9071.00",
        "Medical Secretary|43-6013.00",
        "Secretary|43-6014.00",
        "Bookkeeping Clerk|43-3031.00",
        "Library Assistant|43-4121.00",
        "Library Technician|25-4031.00",
        "Hotel Desk Clerk|43-4081.00",
        "Courier|43-5021.00",
        "Shipping Clerk|43-5071.00",
    };
    return jobs;
}

void TZIAUSOccupation03::WriteGroupPage() { WriteGroup(3, Jobs()); }
