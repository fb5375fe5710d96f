// Two real copies of the program on one respondent file, as two counsellors
// share a file on a network drive: each copy has its own settings folder and
// runs its command line unattended.  Imports at the same moment keep every
// respondent exactly once; what a lock held elsewhere kept a run from doing
// is named on the standard error and ends the run with status 1.
#include "support/RespondentFiles.h"
#include "support/ProgramRun.h"
#include "support/ScratchDir.h"
#include "data/isam/IsamFile.h"
#include "io/Export.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sys/mount.h>

namespace fs = std::filesystem;

namespace {

// One respondent of a generated import file: the number decides the name,
// the ID, the age and every response, so each one can be checked.
TRespData Numbered(const std::string& prefix, int n)
{
    char name[16];
    std::snprintf(name, sizeof name, "%s%04d", prefix.c_str(), n);
    TRespData r = Person(name, "Test", std::to_string(100000 + n), n % 2 ? "M" : "F", 15 + n % 50);
    std::string responses;
    for (int i = 0; i < ZIA_ITEMS; ++i)
        responses += ((i * 7 + n) % 3 == 0) != ((i + n / 3) % 4 == 0) ? 'B' : 'A';
    r.SetResponsesText(responses);
    return r;
}

// A shared data folder, and a settings folder, import folder and output
// folder for each workstation.
class SharedBox {
public:
    explicit SharedBox(const char* name) : Box(name)
    {
        fs::create_directories(Box / "data");
        for (const char* ws : {"a", "b"}) {
            const std::string root = Box / ws;
            for (const char* sub : {"NorvaSoft for Windows", "import", "output", "tmp"})
                fs::create_directories(root + "/" + sub);
            std::ofstream(root + "/NorvaSoft for Windows/NORVAZIA.INI")
                << "[Directories]\r\nData=" << Box / "data"
                << "\r\nImport=" << root + "/import"
                << "\r\nOutput=" << root + "/output"
                << "\r\n";
        }
    }
    std::string File() const { return Box / "data/group.DAT"; }
    std::string Folder(const std::string& ws, const std::string& sub) const { return Box / (ws + "/" + sub); }
    // Starts the workstation's copy with these switches.
    bool Start(TProgramRun& run, const std::string& ws, const std::vector<std::string>& switches)
    {
        std::vector<std::string> argv = {std::string(ZIA_PROGRAM_DIR) + "/zia"};
        argv.insert(argv.end(), switches.begin(), switches.end());
        return run.Start(argv,
                         {{"ProgramData", Box / ws},
                          {"TMPDIR", Folder(ws, "tmp")},
                          {"XDG_RUNTIME_DIR", Folder(ws, "tmp")},
                          {"QT_QPA_PLATFORM", "offscreen"}},
                         Log(ws));
    }
    std::string Log(const std::string& ws) const { return Box / (ws + "/log.txt"); }

    TScratchDir Box;
};

void WriteImport(const std::string& file, const std::vector<TRespData>& people)
{
    TExportCommaDelim out;
    out.Open(file);
    for (TRespData r : people) out.WriteRecord(r);
    out.Close();
}

}  // namespace

TEST(SharedFileRun, TwoImportsAtOnceKeepEveryRespondentExactlyOnce)
{
    SharedBox box("zia-shared-import");
    MakeRespondentFile(box.File(), {});
    constexpr int Each = 1500;
    std::map<std::string, TRespData> expected;
    for (const char* ws : {"a", "b"}) {
        std::vector<TRespData> people;
        for (int n = 1; n <= Each; ++n) {
            people.push_back(Numbered(std::string(1, char(std::toupper(ws[0]))), n));
            expected[people.back().LastName()] = people.back();
        }
        WriteImport(box.Folder(ws, "import/people.csv"), people);
    }
    TProgramRun a, b;
    ASSERT_TRUE(box.Start(a, "a", {"/DOgroup", "/Ipeople.csv", "/XA"}));
    ASSERT_TRUE(box.Start(b, "b", {"/DOgroup", "/Ipeople.csv", "/XA"}));
    int codeA = -1, codeB = -1;
    ASSERT_TRUE(a.Wait(180000, codeA)) << ReadWholeFile(box.Log("a"));
    ASSERT_TRUE(b.Wait(180000, codeB)) << ReadWholeFile(box.Log("b"));
    EXPECT_EQ(codeA, 0) << ReadWholeFile(box.Log("a"));
    EXPECT_EQ(codeB, 0) << ReadWholeFile(box.Log("b"));
    EXPECT_EQ(ReadWholeFile(box.Log("a")).find("zia:"), std::string::npos) << ReadWholeFile(box.Log("a"));
    EXPECT_EQ(ReadWholeFile(box.Log("b")).find("zia:"), std::string::npos) << ReadWholeFile(box.Log("b"));

    const std::vector<TRespData> stored = ReadAll(box.File());
    EXPECT_EQ(stored.size(), std::size_t(2 * Each));
    std::map<std::string, int> seen;
    for (const TRespData& r : stored) {
        const auto it = expected.find(r.LastName());
        if (it == expected.end()) {
            ADD_FAILURE() << "a respondent nobody imported: " << r.ListEntry();
            continue;
        }
        if (++seen[r.LastName()] > 1) ADD_FAILURE() << "stored twice: " << r.ListEntry();
        // Stored as imported: the same name, ID, gender, age and answers, so the same scores.
        EXPECT_EQ(r.ListEntry(), it->second.ListEntry());
        EXPECT_EQ(r.Age, it->second.Age) << r.LastName();
        EXPECT_EQ(r.ResponsesText(), it->second.ResponsesText()) << r.LastName();
    }
    EXPECT_EQ(seen.size(), expected.size());
}

// The file stays locked by another workstation for the whole run: the
// import waits a moment, then stops and says how far it got; status 1.
TEST(SharedFileRun, AnImportThatALockStopsSaysSoAndFails)
{
    SharedBox box("zia-shared-lock");
    MakeRespondentFile(box.File(), {Person("Kept")});
    WriteImport(box.Folder("a", "import/people.csv"), {Numbered("A", 1), Numbered("A", 2), Numbered("A", 3)});
    TZIAStore engine;  // the engine stays initialised in this process
    auto holder = TIsamFile::Open(box.File());
    ASSERT_TRUE(holder && holder->LockFile());
    TProgramRun a;
    ASSERT_TRUE(box.Start(a, "a", {"/DOgroup", "/Ipeople.csv", "/XA"}));
    int code = -1;
    ASSERT_TRUE(a.Wait(60000, code)) << ReadWholeFile(box.Log("a"));
    const std::string log = ReadWholeFile(box.Log("a"));
    EXPECT_EQ(code, 1) << log;
    EXPECT_NE(log.find("Import stopped after 0 of 3 respondents: " + box.File() +
                       " is locked by another workstation"),
              std::string::npos)
        << log;
    holder.reset();
    EXPECT_EQ(LastNames(ReadAll(box.File())), std::vector<std::string>{"Kept"});
}

// One workstation edits a respondent while the other runs basic reports of
// everyone to PDF files unattended: the others are reported, the one in use
// is named on the standard error, and the run ends with status 1.
TEST(SharedFileRun, ReportsOfEveryoneNameTheOneInUseAndFail)
{
    SharedBox box("zia-shared-report");
    MakeRespondentFile(box.File(),
                       {Person("Jones", "Ann"), Person("Brown", "Carl", "7"), Person("Adams", "Dora")});
    TOtherWorkstation other(box.File(), "00002");
    TProgramRun a;
    ASSERT_TRUE(box.Start(a, "a", {"/DOgroup", "/RB", "/Fgroup", "/XA"}));
    int code = -1;
    ASSERT_TRUE(a.Wait(60000, code)) << ReadWholeFile(box.Log("a"));
    const std::string log = ReadWholeFile(box.Log("a"));
    EXPECT_EQ(code, 1) << log;
    // Locked before the program started, the record could not be read for
    // the list either: its row shows the key.
    EXPECT_NE(log.find("zia: Error 2537: 00002 (in use) was skipped: its record is in use by another "
                       "workstation (" +
                       box.File() + ")"),
              std::string::npos)
        << log;
    int pdfs = 0;
    std::string names;
    for (const auto& entry : fs::directory_iterator(box.Folder("a", "output"))) {
        names += entry.path().filename().string() + " ";
        if (entry.path().extension() == ".PDF") ++pdfs;
    }
    EXPECT_EQ(pdfs, 2) << names;
}

// The data folder is a small disk of its own (a tmpfs in the test's scratch
// folder) that fills part way through an import: the run says how many of
// the file's respondents came in, and each of those is in the file.
TEST(SharedFileRun, AnImportThatFillsTheDiskSaysHowManyCameIn)
{
    SharedBox box("zia-shared-full");
    struct TSmallDisk {
        std::string Folder;
        bool Mounted = false;
        explicit TSmallDisk(const std::string& folder) : Folder(folder)
        {
            Mounted = ::mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=256k") == 0;
        }
        ~TSmallDisk()
        {
            if (Mounted) ::umount(Folder.c_str());
        }
    } disk(box.Box / "data");
    if (!disk.Mounted) GTEST_SKIP() << "no tmpfs can be mounted here (needs root)";
    std::vector<TRespData> people;
    for (int n = 1; n <= 3000; ++n) people.push_back(Numbered("F", n));
    WriteImport(box.Folder("a", "import/people.csv"), people);
    TProgramRun a;
    ASSERT_TRUE(box.Start(a, "a", {"/DNgroup", "/Ipeople.csv", "/XA"}));
    int code = -1;
    ASSERT_TRUE(a.Wait(120000, code)) << ReadWholeFile(box.Log("a"));
    const std::string log = ReadWholeFile(box.Log("a"));
    EXPECT_EQ(code, 1) << log;
    const std::string said = "zia: Error 3511: Error updating database " + box.File() + ": ";
    const std::size_t at = log.find(said);
    ASSERT_NE(at, std::string::npos) << log;
    const std::string counts = log.substr(at + said.size(), log.find('\n', at) - at - said.size());
    EXPECT_NE(counts.find(" of 3,000 respondents imported; the disk is full"), std::string::npos) << counts;
    std::string digits;
    for (char c : counts.substr(0, counts.find(' ')))
        if (c != ',') digits += c;
    const int imported = std::atoi(digits.c_str());
    EXPECT_GT(imported, 0) << counts;
    EXPECT_LT(imported, 3000) << counts;
    const std::vector<TRespData> stored = ReadAll(box.File());
    ASSERT_EQ(int(stored.size()), imported);
    for (int i = 0; i < imported; ++i)
        EXPECT_EQ(stored[std::size_t(i)].ListEntry(), people[std::size_t(i)].ListEntry());
}
