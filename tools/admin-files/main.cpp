// Builds a scrambled administration text file from its plain-text source:
//   zia_admin_files <source.txt> <output file>
// The output's own name keys its lines, so it must be written under the name
// the program opens ("ZIAADMIN.USA", ...).  Before writing, every item is
// checked against the scoring key: activity A must belong to the scale that
// counts answer A, and B to the scale that counts answer B.
#include <cstdio>
#include <exception>
#include <string>

#include "AdminSource.h"
#include "admin/EncryptedStringList.h"
#include "app/ZiaError.h"
#include "scoring/ZIAScoreKey.h"

namespace {

constexpr int kItems = 144;

// The scale (1..12) whose key row holds item * 10 + option, or 0.
int KeyScale(const TZIAScoreKey& key, int item, int option)
{
    const int code = item * 10 + option;
    for (int s = 0; s < ZIA_SCALES; ++s)
        for (int p = 0; p < ZIA_KEY_ITEMS; ++p)
            if (key.ScoringKey[s][p] == code) return s + 1;
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <source.txt> <output file>\n", argv[0]);
        return 2;
    }
    const std::string sourceName = argv[1];
    const std::string outputName = argv[2];
    try {
        const TAdminSource source = ReadAdminSource(sourceName);
        if (source.Items.size() != kItems)
            throw std::runtime_error(sourceName + ": " + std::to_string(kItems) + " items expected, found " +
                                     std::to_string(source.Items.size()));
        const TZIAScoreKey key;
        int errors = 0;
        for (const TAdminSourceItem& item : source.Items) {
            const std::string* named[2] = {&item.ScaleA, &item.ScaleB};
            for (int option = 1; option <= 2; ++option) {
                const int scale = KeyScale(key, item.Number, option);
                const std::string expected = scale > 0 ? ScaleNames[scale - 1] : "(none)";
                if (*named[option - 1] != expected) {
                    std::fprintf(stderr, "%s:%d: item %d %c is scored on %s, not %s\n", sourceName.c_str(),
                                 item.SourceLine, item.Number, option == 1 ? 'A' : 'B', expected.c_str(),
                                 named[option - 1]->c_str());
                    ++errors;
                }
            }
        }
        if (errors > 0) return 1;

        const TEncryptedStringList list(source.Lines);
        list.SaveToFile(outputName);
        // Read it back the way the program will.
        TEncryptedStringList check;
        check.LoadFromFile(outputName);
        if (check.Lines() != source.Lines) {
            std::remove(outputName.c_str());
            throw std::runtime_error(outputName + ": does not read back as written");
        }
    } catch (const ZiaError& e) {
        std::fprintf(stderr, "%s\n", e.Message.c_str());
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
