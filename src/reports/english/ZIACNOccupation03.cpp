/*
 * Lists the sample jobs of Canadian group 3 and writes that group's page from them.
 */
#include "reports/english/ZIACNOccupation.h"

// Canadian edition, group 3.
const std::vector<std::string>& TZIACNOccupation03::Jobs()
{
    // Entries keep table order, not code order; File Clerk and Office Clerk share 1411, and
    // Receptionist and Switchboard Operator share 1414.
    static const std::vector<std::string> jobs = {
        "Receptionist|1414",
        "Switchboard Operator|1414",
        "Office Clerk|1411",
        "File Clerk|1411",
        "Data Entry Clerk|1422",
        "Accounting Clerk|1431",
        "Payroll Clerk|1432",
        "Library Clerk|1451",
        "Library Technician|5211",
        "Mail Clerk|1511",
        "Letter Carrier|1512",
        "Courier|1513",
        "Shipper|1521",
        "Administrative Assistant|1241",
        "Medical Office Assistant|1243",
        "Hotel Front Desk Clerk|6525",
    };
    return jobs;
}

void TZIACNOccupation03::WriteGroupPage() { WriteGroup(3, Jobs()); }
