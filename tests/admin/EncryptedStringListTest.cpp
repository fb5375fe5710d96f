// The scrambled line format: keys from the file's own name, one NUL after each
// record, and a cipher that writes neither NULs nor clear text.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "admin/EncryptedStringList.h"
#include "app/TextCodec.h"
#include "app/ZiaError.h"
#include "support/ScratchDir.h"

namespace fs = std::filesystem;

namespace {

class WinListTest : public ::testing::Test {
protected:
    // A folder of the test's own: parallel runs never share one.
    void SetUp() override
    {
        Scratch = std::make_unique<TScratchDir>("zia-winlist");
        Dir = Scratch->Folder();
    }
    void TearDown() override { Scratch.reset(); }
    std::unique_ptr<TScratchDir> Scratch;

    std::string Path(const std::string& name) const { return (Dir / name).string(); }

    static std::string ReadBytes(const std::string& name)
    {
        std::ifstream in(name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    static void WriteBytes(const std::string& name, const std::string& bytes)
    {
        std::ofstream(name, std::ios::binary) << bytes;
    }

    fs::path Dir;
};

// Lines that exercise the format: empty lines, accents (Windows-1252 on disk),
// bars, a line longer than one 1024-byte block, and more lines than the name
// has characters, so every key is used more than once.
std::vector<std::string> SampleLines()
{
    std::vector<std::string> lines = {
        "@#1",
        "@CZelvenor Interest Assessment",
        "",
        "@IEÉvaluation|Veuillez choisir A ou B.|OK",
        "a",
        "Ce test porte sur les genres de travail — déjà vu, “cité”, œuvre, 12 €",
        std::string(3000, 'x') + "end",
        "@IASort letters into boxes",
        "@IBDrive a delivery truck"};
    for (int i = 0; i < 30; ++i) lines.push_back("@IA The same text on every line");
    return lines;
}

TEST(WinListKey, TakesTheKeyFromTheUpperCasedNameByLineNumber)
{
    struct Case {
        const char* file;
        std::size_t line;
        const char* key;
    };
    const Case cases[] = {
        {"ZIAADMIN.USA", 1, "ZIAADMIN.USA"},
        {"ZIAADMIN.USA", 2, "IAADMIN.USA"},
        {"ZIAADMIN.USA", 9, ".USA"},
        {"ZIAADMIN.USA", 10, "ZIAADMIN.USA"},  // L - k = 2: too short
        {"ZIAADMIN.USA", 11, "ZIAADMIN.USA"},
        {"ZIAADMIN.USA", 12, "ZIAADMIN.USA"},  // k = 0
        {"ZIAADMIN.USA", 13, "ZIAADMIN.USA"},
        {"ZIAADMIN.USA", 14, "IAADMIN.USA"},
        {"/some/folder/ziaadmin.usa", 3, "AADMIN.USA"},  // folder dropped, name upper-cased
        {"AB.C", 1, "AB.C"},
        {"AB.C", 2, "AB.C"},
        {"AB.C", 4, "AB.C"},
        {"ABCDE", 2, "BCDE"},
        {"ABCDE", 3, "ABCDE"},
        {"ABCDE", 4, "ABCDE"},
        {"A", 7, "A"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TEncryptedStringList::LineKey(c.file, c.line), c.key) << c.file << " line " << c.line;
}

TEST(WinListCipher, RoundTripsEveryByteAndNeverWritesNul)
{
    std::string all;
    for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
    const std::string texts[] = {
        "", "A", all, std::string(500, '\x01'), std::string(500, '\xFF'), std::string(300, ' ')};
    for (const char* key : {"ZIAADMIN.USA", "A.USA", ""}) {
        for (const std::string& text : texts) {
            const std::string scrambled = TEncryptedStringList::Scramble(text, key);
            EXPECT_EQ(scrambled.size(), text.size());
            EXPECT_EQ(scrambled.find('\0'), std::string::npos) << "key " << key;
            EXPECT_EQ(TEncryptedStringList::Unscramble(scrambled, key), text) << "key " << key;
        }
    }
    // A run of one letter does not come out as a run: the text is not readable.
    const std::string run = TEncryptedStringList::Scramble(std::string(40, 'e'), "ZIAADMIN.USA");
    EXPECT_EQ(run.find("eee"), std::string::npos);
    EXPECT_NE(TEncryptedStringList::Scramble("Sort letters", "ZIAADMIN.USA"),
              TEncryptedStringList::Scramble("Sort letters", "IAADMIN.USA"));
    EXPECT_THROW(TEncryptedStringList::Scramble(std::string("a\0b", 3), "KEY"), std::invalid_argument);
}

TEST_F(WinListTest, SavedListLoadsBackUnderItsOwnName)
{
    const TEncryptedStringList saved(SampleLines());
    saved.SaveToFile(Path("ZIAADMIN.USA"));

    TEncryptedStringList loaded;
    loaded.Add("left over from before");
    loaded.LoadFromFile(Path("ZIAADMIN.USA"));
    EXPECT_EQ(loaded.Lines(), saved.Lines());

    // The key ignores case and folder, and the file is found whatever the case.
    TEncryptedStringList lower;
    lower.LoadFromFile(Path("ziaadmin.usa"));
    EXPECT_EQ(lower.Lines(), saved.Lines());
}

TEST_F(WinListTest, RenamedFileDoesNotRead)
{
    const TEncryptedStringList saved(SampleLines());
    saved.SaveToFile(Path("ZIAADMIN.USA"));
    // Another extension changes every key.  A name that differs only at its
    // start changes just the keys that begin there: those lines, and only
    // those, no longer read.
    for (const char* other : {"ZIAADMIN.CDN", "ZIAADMIN.FRE", "ZIAADMIN.US", "XIAADMIN.USA"}) {
        fs::copy_file(Path("ZIAADMIN.USA"), Path(other));
        TEncryptedStringList loaded;
        loaded.LoadFromFile(Path(other));
        ASSERT_EQ(loaded.Count(), saved.Count()) << other;  // the framing still holds
        int garbled = 0;
        for (std::size_t i = 0; i < saved.Count(); ++i) {
            if (saved[i].size() < 2) continue;
            const bool sameKey = TEncryptedStringList::LineKey("ZIAADMIN.USA", i + 1) ==
                                 TEncryptedStringList::LineKey(other, i + 1);
            EXPECT_EQ(loaded[i] == saved[i], sameKey) << other << " line " << i + 1;
            garbled += loaded[i] != saved[i];
        }
        EXPECT_GT(garbled, 0) << other;
    }
}

TEST_F(WinListTest, EmptyFileGivesEmptyList)
{
    WriteBytes(Path("ZIAADMIN.USA"), "");
    TEncryptedStringList loaded;
    loaded.Add("old");
    loaded.LoadFromFile(Path("ZIAADMIN.USA"));
    EXPECT_TRUE(loaded.Empty());

    const TEncryptedStringList none;
    none.SaveToFile(Path("EMPTY.FRE"));
    EXPECT_EQ(fs::file_size(Path("EMPTY.FRE")), 0u);
}

TEST_F(WinListTest, RecordWithoutItsNulIsLost)
{
    const TEncryptedStringList saved(std::vector<std::string>{"@#1", "@IASort letters", "@IBDrive a truck"});
    saved.SaveToFile(Path("ZIAADMIN.USA"));
    std::string bytes = ReadBytes(Path("ZIAADMIN.USA"));
    ASSERT_EQ(bytes.back(), '\0');
    bytes.pop_back();
    WriteBytes(Path("ZIAADMIN.USA"), bytes);

    TEncryptedStringList loaded;
    loaded.LoadFromFile(Path("ZIAADMIN.USA"));
    EXPECT_EQ(loaded.Lines(), (std::vector<std::string>{"@#1", "@IASort letters"}));
}

TEST_F(WinListTest, ScrambledBytesHoldOnlyRecordNulsAndNoClearText)
{
    const std::vector<std::string> lines = SampleLines();
    TEncryptedStringList(lines).SaveToFile(Path("ZIAADMIN.FRE"));
    const std::string bytes = ReadBytes(Path("ZIAADMIN.FRE"));

    std::size_t nuls = 0, expectedSize = 0;
    for (char c : bytes) nuls += c == '\0';
    for (const std::string& line : lines) expectedSize += Utf8ToCp1252(line).size() + 1;
    EXPECT_EQ(nuls, lines.size());
    EXPECT_EQ(bytes.size(), expectedSize);  // nothing but the records
    EXPECT_EQ(bytes.back(), '\0');
    for (const std::string& line : lines) {
        const std::string stored = Utf8ToCp1252(line);
        for (std::size_t at = 0; at + 5 <= stored.size(); at += 5)
            EXPECT_EQ(bytes.find(stored.substr(at, 5)), std::string::npos) << line;
    }
}

TEST_F(WinListTest, LoadFailureNamesTheFileAsPassed)
{
    const std::string missing = Path("NOFILE.USA");
    TEncryptedStringList list;
    list.Add("old");
    try {
        list.LoadFromFile(missing);
        FAIL() << "no error";
    } catch (const ZiaIOError& e) {
        EXPECT_EQ(e.Message, "Unable to read from " + missing);
    }
    EXPECT_TRUE(list.Empty());
    // A folder opens but cannot be read.
    EXPECT_THROW(list.LoadFromFile(Dir.string()), ZiaIOError);
}

TEST_F(WinListTest, SaveFailureNamesLineTextAndFile)
{
    const std::string nowhere = Path("no/such/folder/ZIAADMIN.USA");
    try {
        TEncryptedStringList(std::vector<std::string>{"@#1", "@CCaption"}).SaveToFile(nowhere);
        FAIL() << "no error";
    } catch (const ZiaIOError& e) {
        EXPECT_EQ(e.Message, "Line 1: Unable to write @#1 to " + nowhere);
    }
    // A line with a NUL byte cannot be stored; no half-written file stays.
    const std::string name = Path("ZIAADMIN.USA");
    try {
        TEncryptedStringList(std::vector<std::string>{"@#1", "@CCaption", std::string("@IAbad\0", 7)})
            .SaveToFile(name);
        FAIL() << "no error";
    } catch (const ZiaIOError& e) {
        EXPECT_EQ(e.Message, "Line 3: Unable to write " + std::string("@IAbad\0", 7) + " to " + name);
    }
    EXPECT_FALSE(fs::exists(name));
}

TEST_F(WinListTest, ProgressRunsWhileLoadingAndSaving)
{
    const std::vector<std::string> lines = SampleLines();
    int calls = 0;
    TEncryptedStringList list(lines);
    list.SetProgressCallback([&] { ++calls; });
    list.SaveToFile(Path("ZIAADMIN.USA"));
    EXPECT_GE(calls, static_cast<int>(lines.size()));

    calls = 0;
    list.LoadFromFile(Path("ZIAADMIN.USA"));
    EXPECT_GE(calls, static_cast<int>(lines.size()));
    EXPECT_EQ(list.Lines(), lines);

    // A cancel from the callback is not turned into a read error, and the list
    // keeps what was read before it.
    list.SetProgressCallback([&] {
        if (++calls > 3) throw ZiaAbort();
    });
    calls = 0;
    EXPECT_THROW(list.LoadFromFile(Path("ZIAADMIN.USA")), ZiaAbort);
    EXPECT_EQ(list.Count(), 4u);
    calls = 0;
    EXPECT_THROW(list.SaveToFile(Path("OTHER.USA")), ZiaAbort);
    EXPECT_FALSE(fs::exists(Path("OTHER.USA")));
}

}  // namespace
