// The row-by-row walk of the commands on selected respondents, over a real
// respondent file and without a display: what is asked, what is done, what
// is skipped, and that locks and the file are left as they were.
#include <gtest/gtest.h>

#include "support/FaultyDisk.h"
#include "support/RespondentFiles.h"
#include "app/ZiaError.h"
#include "commands/BatchCommand.h"
#include "support/ScratchDir.h"
#include "data/isam/IsamFile.h"
#include "io/Export.h"
#include "io/Import.h"

#include <fstream>

namespace {

// A list of rows as a window would give them, recording what the walk did.
struct TListRows : TBatchRows {
    std::vector<std::string> Keys;
    std::vector<char> Sel;
    std::vector<std::string> Log;
    std::vector<std::string> Errors;
    std::vector<std::string> Texts;  // what each row shows; none: not checked
    std::vector<std::string> Changed;
    std::vector<std::string> Refused;
    int StopAfter = -1;  // StopRequested answers true after this many calls
    int StopAsked = 0;

    int RowCount() const override { return static_cast<int>(Keys.size()); }
    bool Selected(int row) const override { return Sel[std::size_t(row)] != 0; }
    std::string RowKey(int row) const override { return Keys[std::size_t(row)]; }
    void MarkRow(int row) override { Log.push_back("mark " + Keys[std::size_t(row)]); }
    void UnmarkRow(int row) override { Log.push_back("unmark " + Keys[std::size_t(row)]); }
    bool StopRequested() override { return StopAfter >= 0 && ++StopAsked > StopAfter; }
    void ShowError(const std::string& text) override { Errors.push_back(text); }
    std::string RowText(int row) const override { return Texts.empty() ? "" : Texts[std::size_t(row)]; }
    void RowChanged(int, const std::string& shown) override { Changed.push_back(shown); }
    void LockRefused(int, const std::string& shown) override { Refused.push_back(shown); }
};

class BatchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Name = Dir.File("GROUP.DAT");
        MakeRespondentFile(Name, {Person("Adams"), Person("Brown"), Person("Clark"), Person("Davis")});
        Store = std::make_unique<TZIAStore>([this](const TQuestion& q) {
            Questions.push_back(q.Text);
            return TAnswer::No;
        });
        Store->Open(Name);
        Rows.Keys = {"00001", "00002", "00003", "00004"};
        Rows.Sel = {1, 0, 1, 1};
    }
    // Answers in turn; asked names are kept.
    TConfirmFunc Answers(std::vector<TConfirmResult> answers)
    {
        return [this, answers](const TRespData& r) mutable {
            Asked.push_back(r.LastName());
            const TConfirmResult a = answers.empty() ? TConfirmResult::No : answers.front();
            if (!answers.empty()) answers.erase(answers.begin());
            return a;
        };
    }

    TScratchDir Dir{"zia-batch"};
    std::string Name;
    std::unique_ptr<TZIAStore> Store;
    TListRows Rows;
    std::vector<std::string> Asked;
    std::vector<std::string> Questions;
};

TEST_F(BatchTest, DeleteAsksForEachSelectedRowUntilAllOrAbort)
{
    struct Case {
        std::vector<TConfirmResult> Answers;
        std::vector<std::string> Asked;
        int Deleted;
        std::vector<std::string> Left;
        std::size_t Walked;  // rows marked: the ones asked about and the ones All took
    };
    using R = TConfirmResult;
    const std::vector<Case> cases = {
        {{R::Yes, R::No, R::Yes}, {"Adams", "Clark", "Davis"}, 2, {"Brown", "Clark"}, 3},
        {{R::No, R::All}, {"Adams", "Clark"}, 2, {"Adams", "Brown"}, 3},
        {{R::Yes, R::Abort}, {"Adams", "Clark"}, 1, {"Brown", "Clark", "Davis"}, 2},
        {{R::Abort}, {"Adams"}, 0, {"Adams", "Brown", "Clark", "Davis"}, 1},
    };
    for (const Case& c : cases) {
        Store->Close();
        MakeRespondentFile(Name, {Person("Adams"), Person("Brown"), Person("Clark"), Person("Davis")});
        Store->Open(Name);
        Asked.clear();
        Rows.Log.clear();
        EXPECT_EQ(DeleteRespondents(*Store, Rows, Answers(c.Answers), nullptr), c.Deleted);
        EXPECT_EQ(Asked, c.Asked);
        Store->Close();
        EXPECT_EQ(LastNames(ReadAll(Name)), c.Left);
        Store->Open(Name);
        // Every row asked about was marked and unmarked again, in that order.
        ASSERT_EQ(Rows.Log.size(), 2 * c.Walked);
        for (std::size_t i = 0; i < Rows.Log.size(); i += 2) {
            EXPECT_EQ(Rows.Log[i].substr(0, 5), "mark ");
            EXPECT_EQ(Rows.Log[i + 1], "un" + Rows.Log[i]);
        }
    }
}

TEST_F(BatchTest, ARecordLockedElsewhereIsSkippedSilentlyAndTheRestGoOn)
{
    TZIAStore other;
    other.Open(Name);
    const std::int32_t ref = other.Find("00003");
    other.LockRecord(ref);

    EXPECT_EQ(DeleteRespondents(*Store, Rows, Answers({TConfirmResult::All}), nullptr), 2);
    EXPECT_TRUE(Rows.Errors.empty());
    ASSERT_EQ(Questions.size(), 1u);
    EXPECT_EQ(Questions[0], "This record is in use by another work station. Try again?");
    other.UnlockRecord(ref);
    other.Close();
    Store->Close();
    EXPECT_EQ(LastNames(ReadAll(Name)), (std::vector<std::string>{"Brown", "Clark"}));
}

TEST_F(BatchTest, AnErrorForOneRespondentIsShownAndTheNextFollows)
{
    // A row whose key is no longer in the file.
    Rows.Keys[2] = "00099";
    EXPECT_EQ(DeleteRespondents(*Store, Rows, Answers({TConfirmResult::All}), nullptr), 2);
    ASSERT_EQ(Rows.Errors.size(), 1u);
    EXPECT_EQ(Rows.Errors[0].substr(0, 5), "2540|");
    Store->Close();
    EXPECT_EQ(LastNames(ReadAll(Name)), (std::vector<std::string>{"Brown", "Clark"}));
}

// A backup that cannot be written keeps its respondent in the file.
struct TFailingBackup : TExportCommaDelim {
    int Writes = 0;
    void WriteRecord(TRespData& record) override
    {
        if (++Writes == 2) throw ZiaIOError(3522, "Error while exporting: No space left on device");
        TExportCommaDelim::WriteRecord(record);
    }
};

TEST_F(BatchTest, DeleteWritesEachRespondentToTheBackupFirst)
{
    TFailingBackup backup;
    backup.Open(Dir.File("DL000001.CSV"));
    EXPECT_EQ(DeleteRespondents(*Store, Rows, Answers({TConfirmResult::All}), &backup), 2);
    backup.Close();
    ASSERT_EQ(Rows.Errors.size(), 1u);
    EXPECT_EQ(Rows.Errors[0].substr(0, 5), "3522|");
    Store->Close();
    // Clark's backup failed: Clark stays.
    EXPECT_EQ(LastNames(ReadAll(Name)), (std::vector<std::string>{"Brown", "Clark"}));
    TImportCommaDelim in;
    in.Open(Dir.File("DL000001.CSV"));
    TRespData r;
    std::vector<std::string> backedUp;
    while (in.ReadRecord(r)) backedUp.push_back(r.LastName());
    EXPECT_EQ(backedUp, (std::vector<std::string>{"Adams", "Davis"}));
}

TEST_F(BatchTest, ExportUnattendedAsksNothingAndTakesNoLock)
{
    TZIAStore other;
    other.Open(Name);
    const std::int32_t ref = other.Find("00003");
    other.LockRecord(ref);  // a record in use elsewhere cannot be read: its error is shown, the rest go on

    TExportCommaDelim out;
    out.Open(Dir.File("OUT.CSV"));
    EXPECT_EQ(ExportRespondents(*Store, Rows, Answers({}), true, out), 2);
    out.Close();
    EXPECT_TRUE(Asked.empty());
    EXPECT_TRUE(Questions.empty());
    ASSERT_EQ(Rows.Errors.size(), 1u);
    EXPECT_EQ(Rows.Errors[0].substr(0, 5), "2542|");
    TImportCommaDelim in;
    in.Open(Dir.File("OUT.CSV"));
    TRespData r;
    std::vector<std::string> names;
    while (in.ReadRecord(r)) names.push_back(r.LastName());
    EXPECT_EQ(names, (std::vector<std::string>{"Adams", "Davis"}));
    // No lock was left behind: the record frees with the other workstation's.
    other.UnlockRecord(ref);
    EXPECT_NO_THROW(Store->LockRecord(ref));
}

TEST_F(BatchTest, EscBetweenRespondentsStopsACommandThatAsksNobody)
{
    Rows.StopAfter = 1;
    EXPECT_EQ(DeleteRespondents(*Store, Rows, Answers({TConfirmResult::All}), nullptr), 2);
    Store->Close();
    EXPECT_EQ(LastNames(ReadAll(Name)), (std::vector<std::string>{"Brown", "Davis"}));
}

TEST_F(BatchTest, ImportKeepsWhatCameInBeforeAnError)
{
    const std::string file = Dir.File("IN.CSV");
    {
        TExportCommaDelim out;
        out.Open(file);
        TRespData a = Person("Evans"), b = Person("Fox");
        out.WriteRecord(a);
        out.WriteRecord(b);
        out.Close();
    }
    // A third line without a delimiter: the importer cannot read it.
    std::ofstream(file, std::ios::binary | std::ios::app) << "Gray\r\n";
    TImportCommaDelim importer;
    importer.Open(file);
    int confirms = 0;
    const TImportOutcome outcome = ImportRespondents(
        *Store, importer,
        [&](const TRespData&) {
            ++confirms;
            return TConfirmResult::All;
        },
        false);
    EXPECT_EQ(confirms, 1);
    EXPECT_EQ(outcome.Keys, (std::vector<std::string>{"00005", "00006"}));
    EXPECT_EQ(outcome.Read, 2);
    EXPECT_EQ(outcome.Error, "3526|Unknown import file type");
    Store->Close();
    EXPECT_EQ(LastNames(ReadAll(Name)),
              (std::vector<std::string>{"Adams", "Brown", "Clark", "Davis", "Evans", "Fox"}));
}

// Another workstation deleted respondents and added one, who took a freed
// key: the rows that no longer show their respondent are skipped, whatever
// the answer, and reported; nothing is done to a respondent nobody saw.
TEST_F(BatchTest, RowsWhoseRespondentChangedElsewhereAreSkipped)
{
    Rows.Texts = {Person("Adams").ListEntry(), Person("Brown").ListEntry(), Person("Clark").ListEntry(),
                  Person("Davis").ListEntry()};
    {
        TZIAStore other;
        other.Open(Name);
        other.Delete("00004", other.Find("00004"));
        other.Delete("00003", other.Find("00003"));
        EXPECT_EQ(other.Add(Person("Newperson")), "00003");
    }
    EXPECT_EQ(DeleteRespondents(*Store, Rows, Answers({TConfirmResult::All}), nullptr), 1);
    EXPECT_EQ(Asked, (std::vector<std::string>{"Adams"}));
    EXPECT_EQ(Rows.Changed, (std::vector<std::string>{Rows.Texts[2], Rows.Texts[3]}));
    EXPECT_TRUE(Rows.Errors.empty());
    Store->Close();
    EXPECT_EQ(LastNames(ReadAll(Name)), (std::vector<std::string>{"Brown", "Newperson"}));
}

TEST_F(BatchTest, ARecordThatStaysLockedIsReportedByTheRowsName)
{
    Rows.Texts = {"Adams shown", "Brown shown", "Clark shown", "Davis shown"};
    Rows.Texts[0] = Person("Adams").ListEntry();
    Rows.Texts[3] = Person("Davis").ListEntry();
    Store->SetLockWaits(50, 50);
    TZIAStore other;
    other.Open(Name);
    other.LockRecord(other.Find("00004"));
    EXPECT_EQ(DeleteRespondents(*Store, Rows, Answers({TConfirmResult::All}), nullptr), 1);
    EXPECT_EQ(Rows.Refused, (std::vector<std::string>{Rows.Texts[3]}));
    // Clark's row showed another name: skipped as changed.
    EXPECT_EQ(Rows.Changed, (std::vector<std::string>{"Clark shown"}));
}

TEST(GroupedCount, PutsCommasBetweenTheThousands)
{
    const std::vector<std::pair<long long, std::string>> cases = {
        {0, "0"},         {7, "7"}, {999, "999"}, {1000, "1,000"}, {3000, "3,000"}, {1234567, "1,234,567"},
        {-2053, "-2,053"}};
    for (const auto& [n, text] : cases) EXPECT_EQ(GroupedCount(n), text) << n;
}

// An import that a lock or a full disk stops says how many of the file's
// respondents came in; with a person at the screen, No to "Try again?"
// ends it quietly.
TEST_F(BatchTest, AnImportStoppedEarlySaysHowManyOfHowMany)
{
    const std::string file = Dir.File("IN.CSV");
    {
        TExportCommaDelim out;
        out.Open(file);
        for (const char* name : {"Evans", "Fox", "Gray", "Hill", "Irwin"}) {
            TRespData r = Person(name);
            out.WriteRecord(r);
        }
        out.Close();
    }
    Store->SetLockWaits(100, 50);
    struct Case {
        const char* What;
        bool DiskFull;
        bool Report;
        std::string Error;
    };
    const std::vector<Case> cases = {
        {"lock, unattended", false, true,
         "3511|Import stopped after 2 of 5 respondents: " + Name + " is locked by another workstation"},
        {"lock, a person said No", false, false, ""},
        {"full disk", true, false,
         "3511|Error updating database " + Name + ": 2 of 5 respondents imported; the disk is full"},
    };
    for (const Case& c : cases) {
        Store->Close();
        MakeRespondentFile(Name, {});
        Store->Open(Name);
        std::unique_ptr<TIsamFile> holder;
        std::unique_ptr<TFaultyDisk> disk;
        int seen = 0;
        TImportCommaDelim importer;
        importer.Open(file);
        // The third respondent meets the lock or the full disk.
        const TImportOutcome outcome = ImportRespondents(
            *Store, importer,
            [&](const TRespData&) {
                if (++seen == 3) {
                    if (c.DiskFull) disk = std::make_unique<TFaultyDisk>(Dir.Folder(), TFault::NoSpace, 1);
                    else {
                        holder = TIsamFile::Open(Name);
                        EXPECT_TRUE(holder->LockFile());
                    }
                }
                return TConfirmResult::Yes;
            },
            false, {}, c.Report);
        disk.reset();
        holder.reset();
        EXPECT_EQ(outcome.Error, c.Error) << c.What;
        EXPECT_EQ(outcome.Keys, (std::vector<std::string>{"00001", "00002"})) << c.What;
        EXPECT_EQ(outcome.LockHeld, !c.DiskFull) << c.What;
        EXPECT_EQ(outcome.Total, c.Error.empty() ? -1 : 5) << c.What;
    }
}

}  // namespace
