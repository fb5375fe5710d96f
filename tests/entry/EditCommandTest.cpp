// The database window's Edit and Add over real respondent files, with the
// edit dialog answered by a script or driven as a person would; and the real
// program's /E under /XA, which must change nothing.
#include "EntryTestSupport.h"

#include "app/Program.h"
#include "app/Defaults.h"
#include "support/ProgramRun.h"
#include "support/RespondentFiles.h"
#include "support/ScratchDir.h"
#include "data/ZIAStore.h"
#include "database/DBForm.h"
#include "entry/EditForm.h"
#include "entry/FilteredEdit.h"

#include <QListView>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

TRespData Named3(const std::string& last, int age)
{
    TRespData r;
    r.SetLastName(last);
    r.SetFirstName("Ann");
    r.SetGender("F");
    r.Age = static_cast<std::int16_t>(age);
    return r;
}

struct EditCommandFixture : ::testing::Test {
    TScratchDir Dir{"zia-editcmd"};
    TDefaults Settings;
    TDefaults* PreviousSettings = nullptr;
    // "Try again?" is answered No; everything else with OK.
    TScriptedBoxes Boxes{TScriptedBoxes::NoWhenOffered};
    std::vector<TShownMessage>& Shown = Boxes.Shown;
    std::unique_ptr<TDBForm> Form;
    std::string File;

    void SetUp() override
    {
        fs::create_directories(Dir / "data");
        fs::create_directories(Dir / "import");
        Settings.DataDirectory = Dir / "data";
        Settings.ImportDirectory = Dir / "import";
        Settings.BackupEnabled = true;
        PreviousSettings = Program().Settings;
        Program().Settings = &Settings;
        File = Dir / "data/GROUP.DAT";
        Reset();
    }
    // A fresh file of three respondents in a fresh window.
    void Reset()
    {
        Form.reset();
        fs::remove(File);
        fs::remove(Dir / "data/GROUP.IX");
        // Alpha, Beta and Gamma are created in this order, and the later checks find them as keys
        // 00001, 00002 and 00003; an added respondent then takes 00004.
        MakeRespondentFile(File, {Named3("Alpha", 20), Named3("Beta", 30), Named3("Gamma", 40)});
        Form = std::make_unique<TDBForm>();
        // Only an error handler is given here, and every error lands in Errors; all but the
        // failing-store check expect it to stay empty.
        MakeDatabaseCommands(*Form,
                             {.ErrorHandler = [this](const std::string& text) { Errors.push_back(text); }});
        Form->OpenFile(File);
        // Boxes shown while the file was opening are dropped, so each case counts only what its
        // own command showed.
        Shown.clear();
        Errors.clear();
    }
    void TearDown() override
    {
        Form.reset();
        Program().Settings = PreviousSettings;
    }
    // The texts of the boxes shown so far, in the order they appeared.
    QStringList Texts() const { return Boxes.Texts(); }
    std::vector<std::string> Errors;
};

}  // namespace

TEST_F(EditCommandFixture, YesNoAndAbortAcrossThreeRespondents)
{
    struct Case {
        // One handler result per dialog, given in row order; a case lists only as many as the
        // command is expected to ask for.
        std::vector<int> Answers;
        std::vector<std::string> Names;  // after the command
        QStringList Texts;
        int Asked;
    };
    // Tracing the first case: 6 for Alpha and Gamma adds '*' to their names and they are stored, 7
    // leaves Beta as it was, and the summary counts two. In the third case, 2 on Alpha's dialog
    // ends the command before any other dialog, and no summary is shown.
    const Case cases[] = {
        {{6, 7, 6}, {"Alpha*", "Beta", "Gamma*"}, {"2 respondents edited."}, 3},
        {{7, 6, 2}, {"Alpha", "Beta*", "Gamma"}, {"1 respondent edited."}, 3},
        {{2}, {"Alpha", "Beta", "Gamma"}, {}, 1},
        {{6, 2}, {"Alpha*", "Beta", "Gamma"}, {"1 respondent edited."}, 2},
    };
    for (const Case& c : cases) {
        Reset();
        std::vector<bool> multiple;
        std::vector<int> marked;
        std::size_t next = 0;
        // The handler stands in for the dialog. It records the several flag, notes which rows
        // carry the '>> ' mark while it runs, and applies the case's answer.
        Form->Commands().EditDialogHandler = [&](TRespData& record, bool several, QWidget*) {
            multiple.push_back(several);
            // The row being edited is marked.
            for (int row = 0; row < Form->RowCount(); ++row)
                if (Form->RowText(row).startsWith(">> ")) marked.push_back(row);
            // at() throws if the command opens more dialogs than the case lists, so the test does
            // not read past the answers.
            const int answer = c.Answers.at(next++);
            // Only a result of 6 changes the record, so a trailing '*' in the file shows which
            // records the command stored.
            if (answer == 6) record.SetLastName(record.LastName() + "*");
            return answer;
        };
        Form->SelectAll();
        Form->EditSelected();
        EXPECT_EQ(next, static_cast<std::size_t>(c.Asked));
        // With all three rows selected, every dialog is told it is one of several, even when the
        // command stops early.
        EXPECT_EQ(multiple, std::vector<bool>(std::size_t(c.Asked), true));
        std::vector<int> rows;
        for (int i = 0; i < c.Asked; ++i) rows.push_back(i);
        // Exactly one row is marked for each dialog, and for the i-th dialog it is row i.
        EXPECT_EQ(marked, rows);
        std::vector<std::string> names;
        // The names are read back from the file, not from the window, so they show what was
        // actually stored.
        for (const TRespData& r : ReadAll(File)) names.push_back(r.LastName());
        EXPECT_EQ(names, c.Names);
        EXPECT_EQ(Texts(), c.Texts);
        EXPECT_TRUE(Errors.empty());
        // Every lock was given back: a second handle can lock each record.
        TZIAStore other;
        other.Open(File);
        for (const char* key : {"00001", "00002", "00003"}) {
            const std::int32_t ref = other.Find(key);
            EXPECT_NO_THROW(other.LockRecord(ref));
            other.UnlockRecord(ref);
        }
        other.Close();
    }
}

TEST_F(EditCommandFixture, ARecordLockedElsewhereIsSkippedWithoutAMessage)
{
    TZIAStore other;
    other.Open(File);
    const std::int32_t ref = other.Find("00002");
    // Beta's record stays locked by this second handle for the whole command.
    other.LockRecord(ref);
    std::vector<std::string> edited;
    std::vector<int> rowsSeen;
    Form->Commands().EditDialogHandler = [&](TRespData& record, bool several, QWidget*) {
        EXPECT_TRUE(several);
        edited.push_back(record.LastName());
        // Another workstation adds a respondent while the dialog is open:
        // the window's idle reload waits for the command to end.
        if (edited.size() == 1) other.Add(Named3("Aaron", 25));
        // IdleUpdate is called by hand while the dialog is open. The rowsSeen check below shows
        // that Aaron's row is not added until the command has ended.
        Form->IdleUpdate();
        rowsSeen.push_back(Form->RowCount());
        // An age of 50 with result 6 marks each record the command stored. Beta keeps its 30
        // because it never reached the dialog.
        record.Age = 50;
        return 6;
    };
    Form->SelectAll();
    Form->EditSelected();
    EXPECT_EQ(edited, (std::vector<std::string>{"Alpha", "Gamma"}));
    // The list has three rows during both dialogs and four only afterwards, so the reload waited
    // for the command to end.
    EXPECT_EQ(rowsSeen, (std::vector<int>{3, 3}));
    EXPECT_EQ(Form->RowCount(), 4);
    // The only question was "Try again?", answered No.
    ASSERT_EQ(Shown.size(), 2u);
    EXPECT_EQ(Shown.back().Text, "2 respondents edited.");
    EXPECT_TRUE(Errors.empty());
    // The unlock comes only after the command's checks, so Beta stayed locked throughout.
    other.UnlockRecord(ref);
    other.Close();
    const std::vector<TRespData> after = ReadAll(File);
    EXPECT_EQ(after[0].Age, 50);
    EXPECT_EQ(after[1].Age, 30);
    EXPECT_EQ(after[2].Age, 50);
    // Aaron, added through the other handle, is the fourth record and keeps his age of 25.
    EXPECT_EQ(after[3].Age, 25);
}

TEST_F(EditCommandFixture, AddStoresSelectsAndTellsOnlyWhenStored)
{
    // A new respondent must start with the language from the settings, here 2.
    Settings.AdminLanguage = 2;
    int language = -1;
    Form->Commands().EditDialogHandler = [&](TRespData& record, bool several, QWidget*) {
        EXPECT_FALSE(several);
        language = record.Language;
        record.SetLastName("Delta");
        return 6;
    };
    Form->AddRespondent();
    EXPECT_EQ(language, 2);
    ASSERT_EQ(Form->RowCount(), 4);
    // After the add, the new respondent is the only selected row.
    EXPECT_EQ(Form->SelectedCount(), 1);
    for (int row = 0; row < 4; ++row) {
        if (Form->RowSelected(row)) {
            EXPECT_EQ(Form->RowKey(row), "00004");
        }
    }
    EXPECT_EQ(Texts(), QStringList{"1 respondent added."});
    EXPECT_EQ(ReadAll(File).back().Language, 2);

    // No: nothing stored, nothing said.
    Shown.clear();
    // A result of 7 drops the add: no row is added and no box is shown.
    Form->Commands().EditDialogHandler = [](TRespData&, bool, QWidget*) { return 7; };
    Form->AddRespondent();
    EXPECT_EQ(Form->RowCount(), 4);
    EXPECT_TRUE(Shown.empty());

    // A store that fails: the error alone.
    Form->Commands().EditDialogHandler = [&](TRespData& record, bool, QWidget*) {
        record.SetLastName("Epsilon");
        // Making the file read-only while the dialog is open makes the store that follows fail.
        fs::permissions(File, fs::perms::owner_read);
        return 6;
    };
    // This part is skipped under root, because root's writes ignore file permissions and the store
    // would not fail.
    if (::geteuid() != 0) {
        Form->AddRespondent();
        EXPECT_FALSE(Errors.empty());
        EXPECT_TRUE(Shown.empty());
    }
    // Write permission is given back whether or not the failing add ran.
    fs::permissions(File, fs::perms::owner_read | fs::perms::owner_write);
}

// On a list longer than the window, the respondent just added is in view.
TEST_F(EditCommandFixture, ANewRespondentIsScrolledIntoView)
{
    // This test replaces the three-respondent file from SetUp with one of 60 respondents, keyed
    // 00001 to 00060.
    Form.reset();
    fs::remove(File);
    fs::remove(Dir / "data/GROUP.IX");
    std::vector<TRespData> people;
    for (int i = 0; i < 60; ++i) people.push_back(Named3("Person" + std::to_string(100 + i), 30));
    MakeRespondentFile(File, people);
    Form = std::make_unique<TDBForm>();
    // The window is small and shown, so 60 rows cannot all be in view at once.
    Form->resize(420, 360);
    Form->show();
    Form->OpenFile(File);
    QApplication::processEvents();
    Form->Commands().EditDialogHandler = [](TRespData& record, bool, QWidget*) {
        record.SetLastName("Zulu");
        return 6;
    };
    Form->AddRespondent();
    QApplication::processEvents();
    auto* list = Form->findChild<QListView*>(QStringLiteral("RespListBox"));
    ASSERT_NE(list, nullptr);
    int row = -1;
    for (int r = 0; r < Form->RowCount(); ++r)
        if (Form->RowKey(r) == "00061") row = r;
    // The new row sits at row 40 or below, out of view before the add, so the visibility check
    // below means something.
    ASSERT_GE(row, 40);
    EXPECT_TRUE(Form->RowSelected(row));
    const QRect shown = list->visualRect(list->model()->index(row, 0));
    // The centre of the row's rectangle must lie inside the viewport, which shows the list
    // scrolled to the new row.
    EXPECT_TRUE(list->viewport()->rect().contains(shown.center())) << shown.y();
}

TEST_F(EditCommandFixture, TheRealDialogSavesOnYesAndEscAbortsTheRest)
{
    // RunEditDialog shows the real TEditForm and blocks inside EditSelected, so the test drives it
    // from timers.
    Form->Commands().EditDialogHandler = RunEditDialog;
    // First respondent: age typed and Yes; second: Esc, which is Abort with several.
    int step = 0;
    // drive reschedules itself every 10 ms until step reaches 3. Step 0 types into the first
    // dialog, step 1 waits for Yes to be enabled and clicks it, and step 2 sends Esc to Beta's
    // dialog.
    std::function<void()> drive = [&] {
        auto* dialog = qobject_cast<TEditForm*>(QApplication::activeModalWidget());
        // The second dialog may take the first one's place in memory: its record tells it.
        if (!dialog || (step == 2 && dialog->LastNameEdit()->text() != "Beta")) {
            QTimer::singleShot(10, drive);
            return;
        }
        if (step == 0) {
            // As the window manager does with a new dialog.
            dialog->activateWindow();
            // Age 33 replaces Alpha's 20; this is what the first Yes stores.
            dialog->AgeEdit()->setText("33");
            dialog->MiddleNameEdit()->setText("B");
            dialog->IDNumberEdit()->setText("9");
            ++step;
        } else if (step == 1) {
            // Yes comes on at the dialog's next idle moment.
            if (dialog->YesButton()->isEnabled()) {
                dialog->YesButton()->click();
                ++step;
            }
        } else {
            // Esc in a dialog opened with several set ends the command, so Gamma's dialog never
            // opens.
            QTest::keyClick(dialog->LastNameEdit(), Qt::Key_Escape);
            ++step;
        }
        if (step < 3) QTimer::singleShot(10, drive);
    };
    QTimer::singleShot(0, drive);
    Form->SelectAll();
    Form->EditSelected();
    EXPECT_EQ(step, 3);
    const std::vector<TRespData> after = ReadAll(File);
    EXPECT_EQ(after[0].Age, 33);
    EXPECT_EQ(after[0].MiddleName(), "B");
    // Beta and Gamma keep their ages: Esc stored nothing, and the rest were never offered.
    EXPECT_EQ(after[1].Age, 30);
    EXPECT_EQ(after[2].Age, 40);
    EXPECT_EQ(Texts(), QStringList{"1 respondent edited."});
    // Neither dialog wrote a backup (no focus change counted to eleven, no
    // No with changes): both reserved files are gone.
    EXPECT_TRUE(fs::is_empty(Dir / "import"));
}

TEST(EditProgramRun, EditUnattendedChangesNothingAndLeavesNoBackup)
{
    TScratchDir box("zia-editrun");
    // The settings folder sits inside the scratch box, which the run is given as ProgramData.
    const std::string settings = box / "NorvaSoft for Windows";
    fs::create_directories(settings);
    fs::create_directories(box / "data");
    fs::create_directories(box / "import");
    fs::create_directories(box / "tmp");
    // The settings point the data and import folders into the scratch box and turn backups on.
    std::ofstream(settings + "/NORVAZIA.INI") << "[Directories]\r\nData=" << box / "data"
                                              << "\r\nImport=" << box / "import"
                                              << "\r\n[Backup]\r\nEnabled=1\r\n";
    MakeRespondentFile(box / "data/GROUP.DAT", {Named3("Alpha", 20), Named3("Beta", 30)});
    const std::string before = ReadWholeFile(box / "data/GROUP.DAT");
    // Each dialog shown reserves its backup name and, unchanged, removes it again:
    // the folder's events show that both respondents were in the dialog.
    const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    // The watch is nonblocking, so the read loop below ends once no events are left instead of
    // waiting for more.
    ASSERT_GE(watch, 0);
    // Only creations and deletions in the import folder are watched.
    ASSERT_GE(::inotify_add_watch(watch, (box / "import").c_str(), IN_CREATE | IN_DELETE), 0);
    TProgramRun run;
    ASSERT_TRUE(run.Start({std::string(ZIA_PROGRAM_DIR) + "/zia", "/DOgroup", "/E", "/XA"},
                          {{"ProgramData", box.Folder()},
                           {"TMPDIR", box / "tmp"},
                           {"XDG_RUNTIME_DIR", box / "tmp"},
                           {"QT_QPA_PLATFORM", "offscreen"}},
                          box / "log.txt"));
    int code = -1;
    // The run must end by itself within 60 seconds. The log is printed only if it does not.
    ASSERT_TRUE(run.Wait(60000, code)) << ReadWholeFile(box / "log.txt");
    EXPECT_EQ(code, 0);
    // The respondent file must be unchanged byte for byte.
    EXPECT_EQ(ReadWholeFile(box / "data/GROUP.DAT"), before);
    std::vector<std::string> left;
    for (const auto& e : fs::directory_iterator(box / "import")) left.push_back(e.path().filename().string());
    // left.front() is evaluated only when the check fails, which is exactly when left has an
    // entry.
    EXPECT_TRUE(left.empty()) << left.front();
    int created = 0, deleted = 0;
    // The alignment lets the buffer be read as a series of inotify_event records.
    alignas(inotify_event) char buffer[8192];
    // Each read returns whole events. The inner loop steps over each one by the fixed header size
    // plus its name length.
    for (ssize_t n; (n = ::read(watch, buffer, sizeof buffer)) > 0;)
        for (char* at = buffer; at < buffer + n;) {
            const auto* event = reinterpret_cast<const inotify_event*>(at);
            // len is 0 for an event without a name; such an event gets an empty name and fails the
            // prefix test.
            const std::string name = event->len ? event->name : "";
            // rfind at position 0 is a starts-with test: only names beginning with 'BK' are
            // counted.
            if (name.rfind("BK", 0) == 0) (event->mask & IN_CREATE ? created : deleted) += 1;
            at += sizeof(inotify_event) + event->len;
        }
    ::close(watch);
    // Two creations and two removals, one pair for each of the two respondents in GROUP.DAT.
    EXPECT_EQ(created, 2);
    EXPECT_EQ(deleted, 2);
}
