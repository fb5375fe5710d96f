// The administration text files shipped with the program, read back the way
// the administration window reads them and checked against their sources and
// the scoring key.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "AdminSource.h"
#include "admin/AdminText.h"
#include "admin/EncryptedStringList.h"
#include "app/TextCodec.h"
#include "app/Utilities.h"
#include "support/ScratchDir.h"
#include "scoring/ZIAScoreKey.h"

namespace fs = std::filesystem;

namespace {

// One row per shipped file: the language setting, plus the captions that file must set.
struct Edition {
    int Language;  // the administration language setting that picks the file
    // Captions the respondent must see: answer buttons, Back, Help, Next, the
    // help page's button, the closing page's Back and Finished.
    const char* A;
    const char* B;
    const char* Back;
    const char* Help;
    const char* Next;
    const char* HelpOk;
    const char* ClosingBack;
    const char* Finished;
};

// Settings 0 and 1 expect the same English captions; setting 2 expects the French ones.
const Edition kEditions[] = {
    {0, "&A", "&B", "< &Back", "&Help", "&Next >", "OK", "< &Back", "&Finished"},
    {1, "&A", "&B", "< &Back", "&Help", "&Next >", "OK", "< &Back", "&Finished"},
    {2, "&A", "&B", "< &Précédent", "Ai&de", "&Suivant >", "OK", "< &Précédent", "&Terminé"},
};

// The number of item pages, and of items in each source.
constexpr int kItems = 144;

std::string ShippedFile(const Edition& e)
{
    return std::string(ZIA_PROGRAM_DIR) + "/" + AdminTextFileName(e.Language);
}
std::string SourceFile(const Edition& e)
{
    // The source sits under resources/admin, two folders above the test data, with ".txt" added to
    // the shipped name.
    return std::string(ZIA_TEST_DATA) + "/../../resources/admin/" + AdminTextFileName(e.Language) + ".txt";
}

// The scale (1..12) whose key row counts option (1 = A, 2 = B) of the item.
int KeyScale(const TZIAScoreKey& key, int item, int option)
{
    // Each key code is item * 10 + option, so item 37 option B looks for 372. found becomes s + 1
    // on the first matching row and -1 on a second one. It stays 0 when no row holds the code.
    int found = 0;
    for (int s = 0; s < ZIA_SCALES; ++s)
        for (int code : key.ScoringKey[s])
            if (code == item * 10 + option) found = found == 0 ? s + 1 : -1;
    return found;
}

// The regular pattern of the key: A by item mod 6, B by blocks of six items.
int PatternScale(int item, int option)
{
    if (option == 1) {
        // Indexed by item mod 6: item 1 gives 3, and item 6 gives index 0 and so 12.
        const int byRest[6] = {12, 3, 6, 4, 7, 8};
        return byRest[item % 6];
    }
    // block runs from 0 to 23 over the 144 items. Each group of eight blocks alternates between
    // two scales. Item 50: block 8, group 1, even block, so 10.
    const int block = (item - 1) / 6;
    const int byGroup[3][2] = {{11, 2}, {10, 5}, {1, 9}};
    return byGroup[block / 8][block % 2];
}

int ScaleByName(const std::string& name)
{
    // An unknown name gives 0, which never equals a scale KeyScale finds, so a misspelled scale in
    // the source fails the comparison.
    for (int s = 0; s < ZIA_SCALES; ++s)
        if (name == ScaleNames[s]) return s + 1;
    return 0;
}

class ShippedAdminText : public ::testing::TestWithParam<Edition> {
protected:
    void SetUp() override
    {
        // The assert stops SetUp before loading, so a missing file fails with its path instead of
        // a read error.
        ASSERT_TRUE(fs::exists(ShippedFile(GetParam()))) << ShippedFile(GetParam());
        File.LoadFromFile(ShippedFile(GetParam()));
        Source = ReadAdminSource(SourceFile(GetParam()));
    }
    TEncryptedStringList File;
    TAdminSource Source;
};

TEST_P(ShippedAdminText, IsBuiltFromItsSource)
{
    // The shipped file must hold exactly the source's lines, in order.
    EXPECT_EQ(File.Lines(), Source.Lines);
    ASSERT_EQ(Source.Items.size(), static_cast<std::size_t>(kItems));
}

TEST_P(ShippedAdminText, HasOnePageForEachItemInOrder)
{
    const TAdminText text(File.Lines());
    std::size_t previous = 0;
    for (int n = 1; n <= kItems; ++n) {
        const auto at = text.FindPage(n);
        ASSERT_TRUE(at.has_value()) << "page " << n;
        if (n > 1) {
            // Page markers must appear in item order, not just be present.
            EXPECT_GT(*at, previous) << "page " << n;
        }
        previous = *at;

        const auto commands = text.PageCommands(n);
        std::vector<std::string> numbers, a, b;
        for (const TAdminCommand& c : commands) {
            if (c.Is("IN")) numbers.push_back(c.Text);
            if (c.Is("IA")) a.push_back(c.Text);
            if (c.Is("IB")) b.push_back(c.Text);
        }
        // Exactly one item number per page, and it must be the page's own.
        EXPECT_EQ(numbers, std::vector<std::string>{std::to_string(n)}) << "page " << n;
        ASSERT_EQ(a.size(), 1u) << "page " << n;
        ASSERT_EQ(b.size(), 1u) << "page " << n;
        EXPECT_EQ(a[0], Source.Items[n - 1].TextA);
        EXPECT_EQ(b[0], Source.Items[n - 1].TextB);
        EXPECT_FALSE(TrimSpaces(a[0]).empty()) << "page " << n;
        EXPECT_FALSE(TrimSpaces(b[0]).empty()) << "page " << n;
    }
    // After the last item the administration goes to the closing page.
    EXPECT_FALSE(text.HasPage(kItems + 1));
}

TEST_P(ShippedAdminText, ScalesAgreeWithTheScoringKey)
{
    const TZIAScoreKey key;
    for (const TAdminSourceItem& item : Source.Items) {
        for (int option = 1; option <= 2; ++option) {
            const std::string& named = option == 1 ? item.ScaleA : item.ScaleB;
            const int scale = KeyScale(key, item.Number, option);
            // Two checks per option: the scale named in the source must match the key, and the key
            // must follow the regular pattern.
            EXPECT_EQ(ScaleByName(named), scale)
                << "item " << item.Number << " option " << option << ": " << named;
            EXPECT_EQ(scale, PatternScale(item.Number, option)) << "item " << item.Number;
        }
    }
}

TEST_P(ShippedAdminText, EveryScaleHas24DistinctActivities)
{
    const TZIAScoreKey key;
    std::map<int, std::set<std::string>> byScale;
    std::set<std::string> all;
    std::size_t count = 0;
    for (const TAdminSourceItem& item : Source.Items) {
        for (int option = 1; option <= 2; ++option) {
            const std::string& activity = option == 1 ? item.TextA : item.TextB;
            // Compared without case or blanks, so near-copies count as repeats.
            std::string folded;
            // Upper-cased with every space removed, so "Sort letters" and "sort  Letters" both
            // fold to "SORTLETTERS".
            for (char c : Utf8UpperCase(activity))
                if (c != ' ') folded += c;
            // An option found in no key row, or in two, lands under 0 or -1 and adds an extra map
            // key, which the size check below catches.
            byScale[KeyScale(key, item.Number, option)].insert(folded);
            all.insert(folded);
            ++count;
        }
    }
    ASSERT_EQ(byScale.size(), static_cast<std::size_t>(ZIA_SCALES));
    // Twelve scales of 24 make 288 activities, which is 144 items times 2. So the last check
    // demands that no folded activity repeats anywhere.
    for (const auto& [scale, activities] : byScale)
        EXPECT_EQ(activities.size(), 24u) << ScaleNames[scale - 1];
    EXPECT_EQ(all.size(), count);
}

// Walks pages 1 to 144 as the window does and checks that everything is set,
// and visible where it must be, by the time the respondent needs it: the help
// page is shown first, so page 1 sets the help; the closing page comes last.
TEST_P(ShippedAdminText, SetsCaptionsHelpAndClosingBeforeTheyAreNeeded)
{
    const Edition& e = GetParam();
    const TAdminText text(File.Lines());
    std::map<std::string, std::string> set;
    auto expectSet = [&](const std::string& code, int page) {
        EXPECT_TRUE(set.count(code)) << code << " not set by page " << page;
        EXPECT_FALSE(TrimSpaces(set[code]).empty()) << code << " empty on page " << page;
    };
    for (int n = 1; n <= kItems; ++n) {
        bool h8 = false;
        for (const TAdminCommand& c : text.PageCommands(n)) {
            // set keeps every code from earlier pages. The window applies the commands in order,
            // so "@H8" must follow any "@H1" to "@H7" on the same page.
            if (c.Command == 'H' && c.Selector >= '1' && c.Selector <= '7') {
                EXPECT_FALSE(h8) << "\"@H8\" lays out the help page: it must come after " << c.Code();
            }
            h8 = h8 || c.Is("H8");
            set[c.Code()] = c.Text;
        }
        if (n == 1) {
            for (const char* code : {"C", "II", "I1", "I2", "IM", "IR", "IE", "H1", "H2", "H3", "H4", "H5",
                                     "H6", "H7", "H8", "HM"})
                expectSet(code, n);
            EXPECT_EQ(set["I1"], e.A);
            EXPECT_EQ(set["I2"], e.B);
            EXPECT_EQ(set["IM"], e.Help);
            EXPECT_EQ(set["IR"], e.Next);
            EXPECT_EQ(set["HM"], e.HelpOk);
            // The unanswered-item message needs all three parts: title, message and button.
            const TAdminMessage message = SplitAdminMessage(set["IE"]);
            EXPECT_FALSE(message.Title.empty());
            EXPECT_FALSE(message.Message.empty());
            EXPECT_FALSE(message.Button.empty());
            // There is nothing before the first item: Back is hidden there.
            EXPECT_TRUE(set.count("IL"));
            // Page 1 must set Back, and set it empty.
            EXPECT_EQ(set["IL"], "");
        } else {
            expectSet("IL", n);
            EXPECT_EQ(set["IL"], e.Back) << "page " << n;
        }
    }
    // After the loop, set holds everything the walk applied, so these are the closing page's codes
    // as they stand after page 144.
    for (const char* code : {"D1", "D2", "D3", "DL", "DR"}) expectSet(code, kItems);
    EXPECT_EQ(set["DL"], e.ClosingBack);
    EXPECT_EQ(set["DR"], e.Finished);
}

TEST_P(ShippedAdminText, ScrambledBytesShowNoText)
{
    std::ifstream in(ShippedFile(GetParam()), std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // One NUL ends each record and no other NULs appear, so the NUL count equals the number of
    // source lines.
    EXPECT_EQ(static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\0')), Source.Lines.size());
    for (const TAdminSourceItem& item : Source.Items) {
        for (const std::string* text : {&item.TextA, &item.TextB}) {
            // The first six bytes of each activity, in the code page stored on disk, must not
            // appear in clear anywhere in the file.
            const std::string stored = Utf8ToCp1252(*text);
            EXPECT_EQ(bytes.find(stored.substr(0, 6)), std::string::npos) << *text;
        }
    }
}

TEST_P(ShippedAdminText, DoesNotReadUnderAnotherEditionsName)
{
    TScratchDir scratch("zia-admin-rename");
    // (Language + 1) % 3 names another edition: 0 gives 1, 1 gives 2, and 2 gives 0.
    const std::string other = scratch.File(AdminTextFileName((GetParam().Language + 1) % 3));
    fs::copy_file(ShippedFile(GetParam()), other);
    TEncryptedStringList renamed;
    renamed.LoadFromFile(other);
    // The record count survives the rename, but no line reads the same, and page 1's marker is not
    // found.
    ASSERT_EQ(renamed.Count(), File.Count());
    EXPECT_FALSE(TAdminText(renamed.Lines()).HasPage(1));
    for (std::size_t i = 0; i < File.Count(); ++i) EXPECT_NE(renamed[i], File[i]) << "line " << i + 1;
}

INSTANTIATE_TEST_SUITE_P(Editions, ShippedAdminText, ::testing::ValuesIn(kEditions),
                         [](const ::testing::TestParamInfo<Edition>& info) {
                             const std::string name = AdminTextFileName(info.param.Language);
                             // Each instantiation is named after the last three characters of its
                             // file name, such as "USA".
                             return name.substr(name.size() - 3);
                         });

// The two English editions differ in spelling and wording only where Canada
// and the United States do.
TEST(ShippedAdminTextSpelling, CanadianAndAmericanSpellingsStayApart)
{
    const struct {
        int Language;
        std::vector<std::string> Foreign;  // words of the other edition
    } cases[] = {
        {0,
         {"colour", "centre", "theatre", "jewellery", "traveller", "harbour", "counsellor", "cheque",
          "washroom", "garbage can"}},
        {1,
         {"color", "center", "theater", "jewelry", "traveler", "harbor", "counselor", " check", "restroom",
          "trash can"}},
    };
    for (const auto& c : cases) {
        TEncryptedStringList file;
        file.LoadFromFile(std::string(ZIA_PROGRAM_DIR) + "/" + AdminTextFileName(c.Language));
        std::string all;
        // Each line gets a leading space, so a foreign word such as " check" also matches at the
        // start of a line.
        for (const std::string& line : file.Lines()) all += " " + line + "\n";
        std::string lower;
        // Only ASCII letters are lowered; accented bytes pass through unchanged.
        for (char ch : all) lower += static_cast<char>(ch >= 'A' && ch <= 'Z' ? ch - 'A' + 'a' : ch);
        for (const std::string& word : c.Foreign)
            EXPECT_EQ(lower.find(word), std::string::npos) << AdminTextFileName(c.Language) << ": " << word;
    }
}

}  // namespace
