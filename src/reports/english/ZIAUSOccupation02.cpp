/*
 * Lists the sample jobs of United States group 2 and writes that group's page from them.
 */
#include "reports/english/ZIAUSOccupation.h"

// United States edition, group 2.
const std::vector<std::string>& TZIAUSOccupation02::Jobs()
{
    // Sixteen entries, built once on the first call; Door-to-Door Salesperson and Street Vendor
    // share 41-9091.00, and Shelf Stocker and Price Marker share 53-7065.00.
    static const std::vector<std::string> jobs = {
        "Cashier|41-2011.00",
        "Change Booth Cashier|41-2012.00",
        "Rental Clerk|41-2021.00",
        "Auto Parts Salesperson|41-2022.00",
        "Sales Clerk|41-2031.00",
        "Store Supervisor|41-1011.00",
        "Product Demonstrator|41-9011.00",
        "Model|41-9012.00",
        "Telemarketer|41-9041.00",
        "Door-to-Door Salesperson|41-9091.00",
        "Street Vendor|41-9091.00",
        "Shelf Stocker|53-7065.00",
        "Price Marker|53-7065.00",
        "Insurance Sales Agent|41-3021.00",
        "Travel Agent|41-3041.00",
        "Real Estate Sales Agent|41-9022.00",
    };
    return jobs;
}

void TZIAUSOccupation02::WriteGroupPage() { WriteGroup(2, Jobs()); }
