#pragma once
// The English text of the occupational group pages: page titles, group
// descriptions (the same in both editions but for a few spellings) and the
// web addresses of the two job-code systems.  The Extended report the English
// editions share reads the titles and addresses, the English editions' group
// pages the descriptions, and the French report the classification's address.
#include <string>
#include <vector>

// The public web sites of the Occupational Information Network (United
// States) and of the National Occupational Classification (Canada).
extern const char* const ONetWebAddress;
extern const char* const NOCWebAddress;

// The title of group g's page (1 to 12).  Group 12's differs from the name
// in the similarity table.
std::string EnglishGroupPageTitle(int group);
// Group g's description as the pieces of one running text; canadian chooses
// the Canadian spellings.
std::vector<std::string> EnglishGroupDescription(int group, bool canadian);
// The sentence after the description that points to the code system's site.
std::vector<std::string> EnglishGroupPointer(bool canadian);
