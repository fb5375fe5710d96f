/*
 * Lists the sample jobs of Canadian group 2 and writes that group's page from them.
 */
#include "reports/english/ZIACNOccupation.h"

// Canadian edition, group 2.
const std::vector<std::string>& TZIACNOccupation02::Jobs()
{
    // A function-local static, built on the first call and shared by every later call; Grocery
    // Clerk, Shelf Stocker and Order Filler all carry 6622.
    static const std::vector<std::string> jobs = {
        "Cashier|6611",
        "Grocery Clerk|6622",
        "Shelf Stocker|6622",
        "Order Filler|6622",
        "Sales Clerk|6421",
        "Salesperson - Clothing|6421",
        "Retail Sales Supervisor|6211",
        "Service Station Attendant|6621",
        "Telemarketer|6623",
        "Door-to-Door Salesperson|6623",
        "Street Vendor|6623",
        "Demonstrator|6623",
        "Insurance Agent|6231",
        "Real Estate Agent|6232",
        "Travel Counsellor|6521",
    };
    return jobs;
}

void TZIACNOccupation02::WriteGroupPage() { WriteGroup(2, Jobs()); }
