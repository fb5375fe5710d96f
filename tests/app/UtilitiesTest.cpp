/*
 * Checks the small string and file helpers in Utilities: path endings, blank trimming, padding,
 * field extraction, number parsing with a chosen decimal separator, and list lookup. It also
 * checks the dated backup names and their limit, deleting files by age and pattern, the checked
 * copy with its error texts, case-blind name resolution, and the "code|message" error format. Each
 * test builds its files in a scratch folder and checks them with std::filesystem.
 */
#include "app/Utilities.h"
#include "app/ZiaError.h"

#include "support/ScratchDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <utime.h>

namespace fs = std::filesystem;

namespace {

// Creates or truncates the file in binary mode, writing the content if any is given; the temporary
// stream closes at the end of the statement.
void Touch(const std::string& name, const std::string& content = "")
{
    std::ofstream(name, std::ios::binary) << content;
}
}  // namespace

TEST(WinUtil, AddBackslash)
{
    // A slash is added only when missing, and an empty path stays empty.
    EXPECT_EQ(AddBackslash("/data"), "/data/");
    EXPECT_EQ(AddBackslash("/data/"), "/data/");
    EXPECT_EQ(AddBackslash(""), "");
}

TEST(WinUtil, TextFunctions)
{
    EXPECT_EQ(TrimSpaces("  a b  "), "a b");
    // Only blanks are trimmed, so the leading tab stays.
    EXPECT_EQ(TrimSpaces("\ta "), "\ta");  // blanks only
    EXPECT_EQ(TrimLeftSpaces("  a "), "a ");
    EXPECT_EQ(TrimRightSpaces("  a "), "  a");
    EXPECT_EQ(PadLeft("12345", '0', 6), "012345");
    // PadLeft never shortens: a 7-character text with width 6 comes back unchanged.
    EXPECT_EQ(PadLeft("1234567", '0', 6), "1234567");
    EXPECT_EQ(PadRight("ab", ' ', 4), "ab  ");
    EXPECT_EQ(PluralSuffix(true), "s");
    EXPECT_EQ(PluralSuffix(false), "");
    EXPECT_TRUE(IsAllDigits("0123"));
    EXPECT_FALSE(IsAllDigits(""));
    EXPECT_FALSE(IsAllDigits("12a"));
    // The folder is dropped first, then everything from the name's first dot; a dot inside a
    // folder name such as a.b is not counted.
    EXPECT_EQ(BaseFileName("/a/b/GROUP.tar.gz"), "GROUP");
    EXPECT_EQ(BaseFileName("/a.b/GROUP"), "GROUP");
}

TEST(WinUtil, ExtractField)
{
    struct Case {
        const char* text;
        int n;
        const char* field;
    };
    // Fields are numbered from 1 and empty fields count: "A||C" has C as its third field. Field 0,
    // or a field past the last one, gives "".
    const Case cases[] = {
        {"A|B", 1, "A"}, {"A|B", 2, "B"},  {"A|B", 3, ""}, {"A", 1, "A"},
        {"|B", 1, ""},   {"A||C", 3, "C"}, {"", 1, ""},    {"A|B", 0, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(ExtractField(c.text, '|', c.n), c.field) << c.text << " " << c.n;
}

TEST(WinUtil, StrToFloatDefaultUsesTheGivenSeparator)
{
    EXPECT_DOUBLE_EQ(StrToFloatDefault("0.75", 9, '.'), 0.75);
    EXPECT_DOUBLE_EQ(StrToFloatDefault(" -1.5 ", 9, '.'), -1.5);
    EXPECT_DOUBLE_EQ(StrToFloatDefault("0,75", 9, ','), 0.75);
    // With ',' as separator, "0.75" is rejected and the default 9 is returned. "nan" and "1.2.3"
    // are rejected too, while surrounding blanks and the exponent form "1e2" are accepted.
    EXPECT_DOUBLE_EQ(StrToFloatDefault("0.75", 9, ','), 9);
    EXPECT_DOUBLE_EQ(StrToFloatDefault("abc", 9, '.'), 9);
    EXPECT_DOUBLE_EQ(StrToFloatDefault("", 9, '.'), 9);
    EXPECT_DOUBLE_EQ(StrToFloatDefault("nan", 9, '.'), 9);
    EXPECT_DOUBLE_EQ(StrToFloatDefault("1e2", 9, '.'), 100);
    EXPECT_DOUBLE_EQ(StrToFloatDefault("1.2.3", 9, '.'), 9);
}

TEST(WinUtil, FindListEntry)
{
    const std::vector<std::string> list{"A4", "  Letter", "Legal"};
    // With false, case and blanks are ignored and a prefix is enough, so " leg " finds Legal. With
    // true, "Le" passes over "  Letter" and finds Legal at index 2.
    EXPECT_EQ(FindListEntry(list, "letter", false), 1);
    EXPECT_EQ(FindListEntry(list, "letter", true), -1);
    EXPECT_EQ(FindListEntry(list, "Le", true), 2);
    EXPECT_EQ(FindListEntry(list, " leg ", false), 2);
    EXPECT_EQ(FindListEntry(list, "B5", false), -1);
}

TEST(WinUtil, MakeDatedFileNameNumbersFromDayHourMinute)
{
    TScratchDir dir;
    std::tm t{};
    t.tm_mday = 31;
    t.tm_hour = 23;
    t.tm_min = 59;
    // The number is day * 10000 + hour * 300 + minute: 31 * 10000 + 23 * 300 + 59 = 310000 + 6900
    // + 59 = 316959.
    const int first = 31 * 10000 + 23 * 300 + 59;  // 316959
    const std::string a = MakeDatedFileName(dir.Path(), "BK", ".CSV", t);
    EXPECT_EQ(a, dir.Path() + "BK" + std::to_string(first) + ".CSV");
    EXPECT_TRUE(fs::exists(a));
    // The first name now exists, so the second call steps to 316960. Passing the Folder() form
    // still yields a name under Path().
    const std::string b = MakeDatedFileName(dir.Folder(), "BK", ".CSV", t);
    EXPECT_EQ(b, dir.Path() + "BK" + std::to_string(first + 1) + ".CSV");

    t.tm_mday = 5;
    t.tm_hour = 14;
    t.tm_min = 30;
    // 5 * 10000 + 14 * 300 + 30 = 54230, padded to 6 digits: DL054230.CSV.
    EXPECT_EQ(ExtractFileName(MakeDatedFileName(dir.Path(), "DL", ".CSV", t)), "DL054230.CSV");
}

TEST(WinUtil, MakeDatedFileNameGivesUpAfterThreeHundredTakenNames)
{
    TScratchDir dir;
    std::tm t{};
    t.tm_mday = 1;
    // Day 1 starts at 10000, and names 010000 to 010299 are all made taken. After these 300 the
    // call returns "", and it also returns "" for a folder that does not exist.
    for (int k = 0; k < 300; ++k)
        Touch(dir.Path() + "BK" + PadLeft(std::to_string(10000 + k), '0', 6) + ".CSV");
    EXPECT_EQ(MakeDatedFileName(dir.Path(), "BK", ".CSV", t), "");
    EXPECT_EQ(MakeDatedFileName(dir.Path() + "missing/", "BK", ".CSV", t), "");
}

TEST(WinUtil, DeleteOldFilesKeepsAgeEqualToDays)
{
    TScratchDir dir;
    const std::time_t now = std::time(nullptr);
    // Sets a file's modification time to local noon on the day that lies `days` days before now.
    auto touchAged = [&](const std::string& name, int days) {
        Touch(dir.Path() + name);
        // Noon of the day in question, so the daylight-saving hour cannot move it a day.
        std::tm tm{};
        const std::time_t then = now - days * 86400L;
        ::localtime_r(&then, &tm);
        tm.tm_hour = 12;
        tm.tm_min = tm.tm_sec = 0;
        tm.tm_isdst = -1;
        const std::time_t noon = std::mktime(&tm);
        struct utimbuf times {
            noon, noon
        };
        ::utime((dir.Path() + name).c_str(), &times);
    };
    touchAged("BK000010.CSV", 10);
    touchAged("bk000011.csv", 11);
    touchAged("DL000011.CSV", 11);
    touchAged("XX000011.CSV", 11);
    // The pattern matches without regard to case, so bk000011.csv goes. A file exactly 10 days old
    // is kept, and other prefixes are never touched.
    DeleteOldFiles(dir.Folder(), "BK*.CSV", 10);
    EXPECT_TRUE(fs::exists(dir.Path() + "BK000010.CSV"));
    EXPECT_FALSE(fs::exists(dir.Path() + "bk000011.csv"));
    EXPECT_TRUE(fs::exists(dir.Path() + "DL000011.CSV"));
    EXPECT_TRUE(fs::exists(dir.Path() + "XX000011.CSV"));
}

TEST(WinUtil, CopyFileChecked)
{
    TScratchDir dir;
    std::string big(5000, 'x');
    big[4999] = 'y';
    Touch(dir.Path() + "src.bin", big);
    CopyFileChecked(dir.Path() + "src.bin", dir.Path() + "dst.bin");
    std::ifstream in(dir.Path() + "dst.bin", std::ios::binary);
    std::string copy((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(copy, big);

    // A missing source raises ZiaIOError whose text carries the system message and the path, with
    // Code 0, and no destination file is created.
    try {
        CopyFileChecked(dir.Path() + "missing", dir.Path() + "out");
        FAIL() << "no error";
    } catch (const ZiaIOError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "Error (No such file or directory) reading " + dir.Path() + "missing");
        EXPECT_EQ(e.Code, 0);
    }
    EXPECT_FALSE(fs::exists(dir.Path() + "out"));
    EXPECT_THROW(CopyFileChecked(dir.Path() + "src.bin", dir.Path() + "no/dir/out"), ZiaIOError);

    Touch(dir.Path() + "empty");
    CopyFileChecked(dir.Path() + "empty", dir.Path() + "empty2");
    EXPECT_FALSE(fs::exists(dir.Path() + "empty2"));  // an empty copy is removed
}

TEST(WinUtil, FileNamesResolveWithoutRegardToCase)
{
    TScratchDir dir;
    fs::create_directory(dir / "Data");
    Touch(dir.Path() + "Data/group.DAT");
    // ResolveFileName returns the name with the case found on disk. A name with no match comes
    // back exactly as given.
    EXPECT_EQ(ResolveFileName(dir.Path() + "DATA/GROUP.DAT"), dir.Path() + "Data/group.DAT");
    EXPECT_TRUE(FileExists(dir.Path() + "data/Group.dat"));
    EXPECT_TRUE(DirectoryExists(dir.Path() + "DATA"));
    EXPECT_FALSE(FileExists(dir.Path() + "DATA/OTHER.DAT"));
    EXPECT_EQ(ResolveFileName(dir.Path() + "DATA/OTHER.DAT"), dir.Path() + "DATA/OTHER.DAT");
}

TEST(WinUtil, ErrorTextsSplitIntoCodeAndMessage)
{
    // what() joins code and message with '|'. SplitErrorText takes a code only from a numeric
    // prefix and splits at the first '|'; otherwise the code is 0 and the whole text is the
    // message.
    EXPECT_STREQ(ZiaError(3525, "Incorrect test imported").what(), "3525|Incorrect test imported");
    const auto t = SplitErrorText("2543|Save Error: /x|y");
    EXPECT_EQ(t.Code, 2543);
    EXPECT_EQ(t.Message, "Save Error: /x|y");
    EXPECT_EQ(SplitErrorText("plain|text").Code, 0);
    EXPECT_EQ(SplitErrorText("plain|text").Message, "plain|text");
}
