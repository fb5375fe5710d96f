/*
 * Holds the English group-page text: titles looked up by a group number from 1 to 12, descriptions
 * returned as sentence pieces with the Canadian or United States spelling chosen by a flag, and
 * the closing pointer to the job-code site. The description and pointer pieces carry their own
 * spaces, so a caller that joins them in order gets one running text. Group numbers outside 1 to
 * 12 give an empty title or an empty description rather than failing.
 */
#include "reports/texts/GroupText.h"

// Bare host names with no scheme, spliced between spaces into the pointer text.
const char* const ONetWebAddress = "www.onetonline.org";
const char* const NOCWebAddress = "noc.esdc.gc.ca";

std::string EnglishGroupPageTitle(int group)
{
    // Built once on first call; group g is stored at index g - 1.
    static const char* const Titles[12] = {
        "Arts and Crafts Workers",    "Occupations in Sales",    "General Office Workers",
        "Protective Service Workers", "Food Service Workers",    "Personal Service Workers",
        "Health Service Workers",     "General Service Workers", "Plant or Animal Caretakers",
        "Construction Workers",       "Transportation Workers",  "Assembling and Repair Occupations",
    };
    // For example, group 12 gives Titles[11], "Assembling and Repair Occupations"; 0, 13 or any
    // negative number gives an empty string.
    return group >= 1 && group <= 12 ? Titles[group - 1] : "";
}

// Every case returns a braced list that becomes the vector; all pieces but the last end in a
// space, so concatenating them reads as one paragraph.
std::vector<std::string> EnglishGroupDescription(int group, bool canadian)
{
    // The editions spell a few words differently.
    const std::string centres = canadian ? "centres" : "centers";
    // Group 6 uses centres, group 10 shovelling, group 11 licence, and groups 10 and 12
    // counsellor; group 8 differs only by a comma. All four strings are built on every call,
    // whatever the group.
    const std::string shovelling = canadian ? "shovelling" : "shoveling";
    const std::string licence = canadian ? "licence" : "license";
    const std::string counsellor = canadian ? "counsellor" : "counselor";
    // Any group outside 1 to 12 reaches the default case and gets no pieces.
    switch (group) {
    case 1:
        // Group 1 is a single piece with no spelling variant, so canadian changes nothing here.
        return {
            "People working at Arts and Crafts enjoy making things with their hands. They do many "
            "things such as drawing, carving, painting, weaving, or making jewelry. Usually they "
            "follow a set pattern, but sometimes they make things they have created themselves. "
            "Arts and Crafts Workers usually find work in private studios, craft stores, and "
            "clothing factories.",
        };
    case 2:
        return {
            "People working in Sales enjoy meeting people and helping them find what they want to "
            "buy. ",
            "They greet customers, answer questions about the things for sale, use a cash register "
            "and make change. ",
            "They also put prices on goods, stock the shelves, and help clean up the store at the "
            "end of the day. ",
            "Most Sales Workers find work in stores of all kinds, such as clothing, grocery, "
            "hardware and department stores. ",
            "Some sell door-to-door, and others sell products or services over the telephone.",
        };
    case 3:
        return {
            "People working in General Office jobs enjoy keeping things neat and in order. ",
            "They type letters, answer telephones and take messages, sort and deliver mail, and "
            "file papers so they can be found again. ",
            "They also use office machines such as computers, copiers and printers. ",
            "General Office Workers find work in almost every kind of business. ",
            "Many work in medical and hospital offices and in business offices. ",
            "Some work in libraries, where they check books in and out and put them back on the "
            "shelves.",
        };
    // These pieces are the same in both editions; only the groups that splice in a variant string
    // build a piece at run time.
    case 4:
        return {
            "People working in Protective Service jobs enjoy keeping people and property safe. ",
            "They check identification, watch for and prevent theft, and keep order when large "
            "crowds gather. ",
            "Some patrol buildings at night, and others guard the doors of stores and offices. ",
            "Protective Service Workers find work with security companies, stores, airports, "
            "courts, parking lots and museums. ",
            "Some serve in the Armed Forces.",
        };
    case 5:
        return {
            "People working in Food Service jobs enjoy preparing, cooking and serving food. ",
            "They cut up vegetables and meat, follow recipes, and use kitchen equipment such as "
            "ovens, grills, mixers and slicers. ",
            "Some wash dishes and keep the kitchen clean, some serve meals and drinks to "
            "customers, and others run the machines that process and package food. ",
            "Food Service Workers find work in restaurants, bakeries, cruise ships, food "
            "factories, butcher shops and school cafeterias.",
        };
    // A literal plus a std::string yields a std::string, so with canadian set this piece reads
    // "...day-care centres, weight loss clinics and private homes."
    case 6:
        return {
            "People working in Personal Service jobs enjoy doing things for other people. ",
            "They may cut and style hair, carry luggage for hotel guests, look after children, or "
            "help people lose weight. ",
            "They are friendly and like to make others feel comfortable. ",
            "Personal Service Workers find work in hair salons, hotels and resorts, day-care " + centres +
                ", weight loss clinics and private homes.",
        };
    case 7:
        return {
            "People working in Health Service jobs enjoy caring for people who are sick or "
            "injured. ",
            "They help patients get dressed, bring them their meals, push wheelchairs, and make "
            "beds. ",
            "They also check on patients and tell the nurse when something is wrong. ",
            "Health Service Workers find work in hospitals and nursing homes. ",
            "Some work in home care, looking after people in their own homes.",
        };
    case 8:
        // The std::string wrapper is needed because a literal cannot be added to the const char*
        // that the conditional yields. The United States edition gets "sweeping chimneys, and
        // cleaning bathrooms. " and the Canadian one drops the comma.
        return {
            "People working in General Service jobs enjoy keeping places clean and in good "
            "order. ",
            std::string("They do things like washing floors, cleaning carpets, emptying trash, "
                        "sweeping chimneys") +
                (canadian ? "" : ",") + " and cleaning bathrooms. ",
            "Some look after large buildings such as schools and office towers. ",
            "Others clean and repair clothes, fur, leather and shoes. ",
            "General Service Workers find work in hotels, laundries, dry cleaners, shopping malls "
            "and offices.",
        };
    // No spelling differs in this group, so both editions get identical pieces.
    case 9:
        return {
            "People working in Plant or Animal Care jobs enjoy working outdoors with plants and "
            "animals. ",
            "They plant, water and harvest crops, feed and look after animals, and drive tractors "
            "and other machinery. ",
            "For example, on a dairy farm the workers feed the cows, clean the barns and run the "
            "milking machines. ",
            "Plant or Animal Caretakers find work on farms and ranches, in greenhouses, on fishing "
            "boats, on golf courses, with landscaping companies and in logging camps.",
        };
    // Two variants here: shovelling in the fourth piece and counsellor in the eighth.
    case 10:
        return {
            "People working in Construction jobs enjoy building and fixing things. ",
            "They help build and repair houses, fences, decks and swimming pools. ",
            "They dig, pour concrete, carry materials, and use hand tools and power tools such as "
            "saws and drills. ",
            "Work such as digging and " + shovelling + " can be hard, and much of it is done outdoors. ",
            "Many construction jobs need an apprenticeship of 3 to 4 years. ",
            "During an apprenticeship you learn the trade on the job and in the classroom while "
            "you earn a wage. ",
            "Carpenters, bricklayers, plumbers, electricians and roofers all learn their trades "
            "this way. ",
            "Your " + counsellor + " can give you more information about apprenticeships. ",
            "Construction Workers find work with construction companies and home builders, and "
            "some work for themselves.",
        };
    // Only the fourth piece varies, naming a driver's licence or license.
    case 11:
        return {
            "People working in Transportation jobs enjoy driving and operating vehicles and "
            "machines. ",
            "They drive cars, taxis, buses and trucks to move people and material from place to "
            "place. ",
            "Some operate heavy equipment such as bulldozers, cranes and forklifts, and others "
            "work on boats and ships that carry people and goods over water. ",
            "Most of these jobs need a special driver's " + licence + " or training. ",
            "Drivers check their vehicles before each trip to make sure they are safe. ",
            "Transportation Workers find work with bus and trucking companies, taxi companies, "
            "delivery services, construction companies, shipping companies and warehouses.",
        };
    // The sixth piece names the counsellor or counselor; the rest is the same in both editions.
    case 12:
        return {
            "People working in Assembling and Repair jobs enjoy making and fixing things. ",
            "They put together and repair appliances, cars, trucks, motorcycles and other "
            "machines and equipment. ",
            "They use hand tools, power tools and testing equipment to find out what is wrong and "
            "fix it. ",
            "Some put in and repair telephone lines and electrical wiring. ",
            "Many of these jobs need an apprenticeship of 1 to 4 years, for example to become an "
            "automotive service technician, an appliance repairer or an electrician. ",
            "Your " + counsellor + " can give you more information about apprenticeships. ",
            "Assembling and Repair Workers find work in repair shops, car dealers, factories, "
            "telephone and cable companies and large stores.",
        };
    // Returns an empty vector, so a caller joining the pieces writes nothing.
    default:
        return {};
    }
}

// Gives five pieces that are joined by their own spaces. With canadian set, the last three read
// "look online at", " noc.esdc.gc.ca " and "for a complete listings of NOC codes. ". Otherwise
// they carry the O*NET address and wording.
std::vector<std::string> EnglishGroupPointer(bool canadian)
{
    // std::string(" ") starts the fourth piece as a string, since two character pointers cannot be
    // added; the conditional picks which address follows.
    return {
        " Listed below are examples of jobs found in this area. ",
        " To learn more about the jobs,  ",
        "look online at",
        std::string(" ") + (canadian ? NOCWebAddress : ONetWebAddress) + " ",
        canadian ? "for a complete listings of NOC codes. " : "for a complete listings of O*NET codes. ",
    };
}
