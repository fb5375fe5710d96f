// The answers of a test kept at every page turn: the edit dialog's backup
// file holds each Next and Back as it happens, a note beside it says a test
// is under way, and a note left by a test that never ended is told of once,
// with the backup's name and how to import it.
#include "AdminTestSupport.h"

#include "admin/window/UnfinishedTest.h"
#include "admin/window/AdminForm.h"
#include "app/Program.h"
#include "app/Defaults.h"
#include "support/ScratchDir.h"
#include "entry/EditForm.h"
#include "io/Import.h"

#include <QPushButton>
#include <QSysInfo>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::string BackupResponses(const std::string& file)
{
    TImportCommaDelim in;
    in.Open(file);
    TRespData r;
    const bool read = in.ReadRecord(r);
    in.Close();
    return read ? r.ResponsesText() : std::string("(unreadable)");
}

struct TSettingsScope {
    TDefaults Settings;
    TDefaults* Previous;
    explicit TSettingsScope(const std::string& importFolder) : Previous(Program().Settings)
    {
        Settings.ImportDirectory = importFolder;
        Settings.BackupEnabled = true;
        Settings.AdminLanguage = 0;
        Program().Settings = &Settings;
    }
    ~TSettingsScope() { Program().Settings = Previous; }
};

}  // namespace

// Each Next and each Back writes the backup: after every turn it holds every
// answer given, and while the test runs a note beside it names the test.
TEST(AdminBackup, EveryPageTurnIsBackedUp)
{
    TScratchDir scratch("zia-admin-backup");
    TSettingsScope settings(scratch.Folder());
    TTopmostAnswers topmost;
    TEditForm::AdminTextFolder() = ZIA_PROGRAM_DIR;
    TEditForm form;
    TRespData person;
    person.SetLastName("Abbott");
    person.SetFirstName("Ann");
    person.SetResponsesText(std::string(ZIA_ITEMS, '*'));
    form.LoadRecord(person);
    const std::string backup = form.BackupFileName();
    ASSERT_FALSE(backup.empty());
    const std::string note = UnfinishedTest::NoteName(backup);

    std::vector<std::string> afterEachTurn, expected;
    std::string noteText;
    std::function<void()> take = [&] {
        TAdminForm* admin = TAdminForm::Current();
        if (!admin || !admin->isVisible()) {
            QTimer::singleShot(10, take);
            return;
        }
        std::ifstream in(note);
        noteText.assign(std::istreambuf_iterator<char>(in), {});
        auto click = [&](const char* name) { admin->findChild<QPushButton*>(name)->click(); };
        click("HelpButton");
        std::string given(ZIA_ITEMS, '*');
        for (int item = 1; item <= 12; ++item) {
            const char answer = item % 3 ? 'B' : 'A';
            click(answer == 'A' ? "AnswerA" : "AnswerB");
            given[std::size_t(item - 1)] = answer;
            click("ItemRightButton");
            afterEachTurn.push_back(BackupResponses(backup));
            expected.push_back(given);
        }
        // Back, a changed answer, and Back again: each turn written.
        click("ItemLeftButton");
        click("AnswerB");
        given[11] = 'B';
        click("ItemLeftButton");
        afterEachTurn.push_back(BackupResponses(backup));
        expected.push_back(given);
        admin->close();
    };
    QTimer::singleShot(0, take);
    ASSERT_TRUE(form.RunAdministration());
    TEditForm::AdminTextFolder().clear();
    EXPECT_EQ(afterEachTurn, expected);
    EXPECT_EQ(
        noteText,
        (QSysInfo::machineHostName() + "\n" + QString::number(::getpid()) + "\nAbbott, Ann\n").toStdString());
    EXPECT_FALSE(fs::exists(note)) << "the note goes when the test ends";
    EXPECT_EQ(UnfinishedTest::Notice(scratch.Folder()), "");
}

// A note found at start: told once, naming the respondent, the backup and
// File, Import; notes of a running test or another workstation are left
// alone, and a note whose backup is gone goes quietly.
TEST(AdminBackup, NoticeOfATestLeftUnfinished)
{
    TScratchDir scratch("zia-admin-note");
    const std::string folder = scratch.Folder();
    auto writeFile = [](const std::string& name, const std::string& text) { std::ofstream(name) << text; };
    EXPECT_EQ(UnfinishedTest::Notice(folder), "");

    // This process's own number: an earlier run's, since no test runs here yet.
    const std::string backup = scratch / "BK131207.CSV";
    writeFile(backup, "header\nrecord\n");
    ASSERT_TRUE(UnfinishedTest::Begin(backup, "Abbott, Ann"));
    // Another workstation's test, and a test still running here (process 1 runs).
    writeFile(scratch / "BK131208.CSV", "x");
    writeFile(scratch / "BK131208.RUN", "another-host-name\n4242\nZimmer, Zoe\n");
    writeFile(scratch / "BK131209.CSV", "x");
    writeFile(scratch / "BK131209.RUN", QSysInfo::machineHostName().toStdString() + "\n1\nRunning, Rita\n");
    // A note whose backup is gone, and one whose test ended before any answer.
    writeFile(scratch / "BK131210.RUN", QSysInfo::machineHostName().toStdString() + "\n0\nGone, Gil\n");
    writeFile(scratch / "BK131211.CSV", "");
    writeFile(scratch / "BK131211.RUN", QSysInfo::machineHostName().toStdString() + "\n0\nEmpty, Eve\n");

    const QString notice = UnfinishedTest::Notice(folder);
    EXPECT_TRUE(notice.contains("Abbott, Ann")) << notice.toStdString();
    EXPECT_TRUE(notice.contains(QString::fromStdString(fs::absolute(backup).string())))
        << notice.toStdString();
    EXPECT_TRUE(notice.contains("File, Import")) << notice.toStdString();
    EXPECT_FALSE(fs::exists(scratch / "BK131210.RUN"));
    EXPECT_FALSE(fs::exists(scratch / "BK131211.RUN"));

    TScriptedBoxes boxes;
    UnfinishedTest::ShowNotice(folder, "NorvaSoft ZIA for Windows");
    ASSERT_EQ(boxes.Shown.size(), 1u);
    EXPECT_EQ(boxes.Shown[0].Kind, TMsgKind::Information);
    EXPECT_EQ(boxes.Shown[0].Text, notice);
    EXPECT_FALSE(fs::exists(UnfinishedTest::NoteName(backup))) << "told once";
    EXPECT_TRUE(fs::exists(backup)) << "the backup stays";
    UnfinishedTest::ShowNotice(folder, "NorvaSoft ZIA for Windows");
    EXPECT_EQ(boxes.Shown.size(), 1u);
    EXPECT_TRUE(fs::exists(scratch / "BK131208.RUN"));
    EXPECT_TRUE(fs::exists(scratch / "BK131209.RUN"));
}
