#pragma once
// The plain-text source of an administration text file, as people edit and
// review it (UTF-8):
//
//   # a note for the reader; not copied
//   @C<caption>                 a command, placed on the page of the next item
//     1 | Clerical | Sort letters into boxes | Transportation | Drive a delivery truck
//
// An item line is the item number, the scale and text of activity A, and the
// scale and text of activity B, separated by "|".  Each item becomes one page:
// "@#<n>", the commands written above it, "@IN<n>", "@IA<text>", "@IB<text>".
// Blank lines are ignored.
#include <string>
#include <vector>

struct TAdminSourceItem {
    int Number = 0;
    std::string ScaleA;
    std::string TextA;
    std::string ScaleB;
    std::string TextB;
    int SourceLine = 0;
};

struct TAdminSource {
    std::vector<TAdminSourceItem> Items;
    // The lines of the administration text file, as the program reads them.
    std::vector<std::string> Lines;
};

// Reads and checks the form of a source: items numbered 1, 2, 3, ... in order,
// five fields each, no empty text, no text used twice, no command after the
// last item.  Throws std::runtime_error "<file>:<line>: <what is wrong>".
TAdminSource ReadAdminSource(const std::string& fileName);
