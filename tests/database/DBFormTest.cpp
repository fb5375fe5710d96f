// The Respondent Database window driven offscreen with real respondent files
// in a scratch folder, scripted message boxes, file dialogs and confirmations.
#include <gtest/gtest.h>

#include "support/RespondentFiles.h"
#include "app/Program.h"
#include "app/Defaults.h"
#include "app/ZiaError.h"
#include "support/ProgramRun.h"
#include "support/QtTestMain.h"
#include "support/ScriptedBoxes.h"
#include "support/ScratchDir.h"
#include "database/ConfirmForm.h"
#include "database/DBForm.h"
#include "io/Import.h"
#include "platform/qt/FileDialog.h"
#include "platform/qt/Idle.h"
#include "platform/qt/MessageBox.h"
#include "platform/qt/Unattended.h"

#include <QCheckBox>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

template <typename T>
T* Named(QWidget* parent, const char* name)
{
    auto* w = parent->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
}

class DBFormTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Data = Dir.Path() + "data";
        Import = Dir.Path() + "import";
        fs::create_directories(Data);
        fs::create_directories(Import);
        Settings.DataDirectory = Data;
        Settings.ImportDirectory = Import;
        Settings.BackupEnabled = true;
        Settings.DataFiles = {};
        Program().Settings = &Settings;
        PreviousConfirm = SetConfirmScript([this](const TConfirmShown& c) {
            Confirms.push_back(c);
            if (OnConfirm) OnConfirm();
            if (ConfirmAnswers.empty()) return TConfirmResult::No;
            const TConfirmResult a = ConfirmAnswers.front();
            ConfirmAnswers.erase(ConfirmAnswers.begin());
            return a;
        });
    }
    void TearDown() override
    {
        Form.reset();
        SetConfirmScript(std::move(PreviousConfirm));
        Program().Settings = nullptr;
    }
    TDBForm& MakeForm()
    {
        Form = std::make_unique<TDBForm>();
        MakeDatabaseCommands(*Form,
                             {.ErrorHandler = [this](const std::string& text) { Errors.push_back(text); }});
        Form->resize(600, 400);
        return *Form;
    }
    std::string DataFile(const std::string& name) const { return Data + "/" + name; }
    QStringList Texts() const { return Boxes.Texts(); }
    std::vector<QString> Rows() const
    {
        std::vector<QString> rows;
        for (int r = 0; r < Form->RowCount(); ++r) rows.push_back(Form->RowText(r));
        return rows;
    }
    QString Status() { return Named<QLabel>(Form.get(), "StatusPanel")->text(); }

    TScratchDir Dir{"zia-dbform"};
    std::string Data, Import;
    TDefaults Settings;
    std::unique_ptr<TDBForm> Form;
    // No where a box offers it, else OK, else Yes; file dialogs answered by DialogAnswer.
    TScriptedBoxes Boxes{[](const TShownMessage& m) {
        if (m.Buttons.testFlag(QMessageBox::No)) return QMessageBox::No;
        return m.Buttons.testFlag(QMessageBox::Ok) ? QMessageBox::Ok : QMessageBox::Yes;
    }};
    std::vector<TShownMessage>& Shown = Boxes.Shown;
    std::vector<std::string> Errors;
    std::vector<TConfirmShown> Confirms;
    std::vector<TConfirmResult> ConfirmAnswers;
    std::function<void()> OnConfirm;
    std::vector<TFileDialogRequest>& Dialogs = Boxes.Dialogs;
    std::function<QString(const TFileDialogRequest&)>& DialogAnswer = Boxes.FileRule;
    TConfirmScript PreviousConfirm;
};

const std::vector<TRespData> kFive = {Person("Jones", "Ann", "101"), Person("Smith", "John", "102", "M"),
                                      Person("Brown", "Carl", "103", "M"), Person("smithers", "Eva", "104"),
                                      Person("Adams", "Dora", "105")};

TEST_F(DBFormTest, WithoutAFileOnlyTheFileCommandsWork)
{
    TDBForm& form = MakeForm();
    form.IdleUpdate();
    EXPECT_EQ(Named<QLabel>(&form, "RespFileLabel")->text(),
              "You must open a respondent database file first.");
    EXPECT_FALSE(Named<QListView>(&form, "RespListBox")->isEnabled());
    for (const char* name : {"AddButton", "EditButton", "DeleteButton", "ReportButton"})
        EXPECT_FALSE(Named<QPushButton>(&form, name)->isEnabled()) << name;
    EXPECT_FALSE(Named<QCheckBox>(&form, "SortCheckBox")->isEnabled());
    EXPECT_EQ(Status(), "Record 0 of 0, 0 selected");
    EXPECT_EQ(form.HelpContextId(), 3021);
}

TEST_F(DBFormTest, OpenFollowsTheNameRulesAndRefusesWhatIsNoRespondentFile)
{
    MakeRespondentFile(DataFile("group.DAT"), kFive);
    MakeRespondentFile(DataFile("other.DAT"), {Person("Other")});
    std::ofstream(DataFile("EMPTY.DAT")).flush();
    std::ofstream(DataFile("FOREIGN.DAT")) << std::string(4000, 'x');
    TDBForm& form = MakeForm();

    // No folder, no extension: the data folder and ".DAT".
    form.OpenFile("group");
    EXPECT_EQ(form.FileName(), DataFile("group.DAT"));
    EXPECT_EQ(form.RowCount(), 5);
    EXPECT_EQ(Named<QLabel>(&form, "RespFileLabel")->text(),
              QString::fromStdString("&File: " + DataFile("group.DAT")));

    // A file that does not exist: said so, and the open file stays.
    form.OpenFile("missing.txt");
    EXPECT_EQ(Texts().back(), QString::fromStdString(DataFile("missing.DAT") + " does not exist."));
    EXPECT_EQ(form.FileName(), DataFile("group.DAT"));

    // Files of no respondents: the store's message, no file open, no rows;
    // while the message shows, none of the old file's rows are left to act on.
    for (const char* bad : {"EMPTY", "FOREIGN"}) {
        form.OpenFile("group");
        form.SelectAll();
        Errors.clear();
        int rowsShown = -1;
        bool editable = true;
        form.Commands().ErrorHandler = [&](const std::string& text) {
            Errors.push_back(text);
            rowsShown = form.RowCount();
            editable = Named<QPushButton>(&form, "EditButton")->isEnabled() ||
                       Named<QPushButton>(&form, "DeleteButton")->isEnabled();
        };
        form.OpenFile(bad);
        EXPECT_EQ(Errors.size(), 1u) << bad;
        EXPECT_EQ(rowsShown, 0) << bad;
        EXPECT_FALSE(editable) << bad;
        EXPECT_FALSE(form.IsOpen()) << bad;
        EXPECT_EQ(form.RowCount(), 0) << bad;
    }
    form.Commands().ErrorHandler = [this](const std::string& text) { Errors.push_back(text); };
    // Another file opens fine afterwards; the one it replaced went onto the recent list.
    form.OpenFile(DataFile("other.DAT"));
    EXPECT_EQ(form.RowCount(), 1);
    EXPECT_EQ(Settings.DataFiles[0], DataFile("group.DAT"));
}

TEST_F(DBFormTest, StatusFindAndMarks)
{
    MakeRespondentFile(DataFile("group.DAT"), kFive);
    TDBForm& form = MakeForm();
    form.OpenFile("group");
    form.SelectKeys({"00002", "00004"});
    EXPECT_EQ(Status(), "Record 0 of 5, 2 selected");

    auto* list = Named<QListView>(&form, "RespListBox");
    list->selectionModel()->setCurrentIndex(list->model()->index(0, 0), QItemSelectionModel::NoUpdate);
    // Down from the first row: Smith, in any letter case; then smithers.
    // The row found is the whole selection: a Delete right after it hits it alone.
    EXPECT_TRUE(form.FindNext("SMI", true));
    EXPECT_EQ(form.CurrentRow(), 1);
    EXPECT_EQ(form.SelectedCount(), 1);
    EXPECT_TRUE(form.FindNext("smi", true));
    EXPECT_EQ(form.CurrentRow(), 3);
    EXPECT_EQ(form.SelectedCount(), 1);
    // The row left behind is deselected.
    EXPECT_FALSE(form.RowSelected(1));
    // Up from the first row finds nothing.
    list->selectionModel()->setCurrentIndex(list->model()->index(0, 0), QItemSelectionModel::NoUpdate);
    EXPECT_FALSE(form.FindNext("smi", false));
    EXPECT_EQ(Texts().back(), "smi not found.");

    form.MarkRow(2);
    EXPECT_EQ(form.RowText(2), ">> Brown, Carl : Male [103]");
    EXPECT_TRUE(form.RowSelected(2));
    EXPECT_EQ(form.CurrentRow(), 2);
    form.UnmarkRow(2);
    EXPECT_EQ(form.RowText(2), "Brown, Carl : Male [103]");
    EXPECT_TRUE(form.RowSelected(2));

    form.SelectAll();
    EXPECT_EQ(form.SelectedCount(), 5);
    form.DeselectAll();
    EXPECT_EQ(form.SelectedCount(), 0);
}

TEST_F(DBFormTest, SortingIgnoresCaseAndAccentsAndKeepsTheSelection)
{
    MakeRespondentFile(DataFile("group.DAT"),
                       {Person("zed"), Person("Eve"), Person("Émile"), Person("Ed"), Person("Adams")});
    TDBForm& form = MakeForm();
    form.OpenFile("group");
    form.SelectKeys({"00003"});
    form.IdleUpdate();
    auto* sort = Named<QCheckBox>(&form, "SortCheckBox");
    ASSERT_TRUE(sort->isEnabled());
    sort->click();
    const std::vector<QString> sorted = {"Adams, : Female ", "Ed, : Female ", "Émile, : Female ",
                                         "Eve, : Female ", "zed, : Female "};
    EXPECT_EQ(Rows(), sorted);
    EXPECT_EQ(form.SelectedCount(), 1);
    EXPECT_TRUE(form.RowSelected(2));
    // A click on the panel around the box toggles it too: key order again.
    QMouseEvent press(QEvent::MouseButtonRelease, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Named<QWidget>(&form, "SortPanel"), &press);
    EXPECT_FALSE(sort->isChecked());
    EXPECT_EQ(form.RowKey(0), "00001");
    EXPECT_TRUE(form.RowSelected(2));
}

TEST_F(DBFormTest, DeleteAsksOnceForAllKeepsABackupAndTheBackupImportsIntact)
{
    MakeRespondentFile(DataFile("group.DAT"), kFive);
    const std::vector<TRespData> before = ReadAll(DataFile("group.DAT"));
    TDBForm& form = MakeForm();
    form.OpenFile("group");

    // One row: Yes and No only.
    form.SelectKeys({"00002"});
    ConfirmAnswers = {TConfirmResult::Yes};
    form.DeleteSelected();
    ASSERT_EQ(Confirms.size(), 1u);
    EXPECT_FALSE(Confirms[0].AllAndAbort);
    EXPECT_EQ(Confirms[0].Caption, "Delete respondent data");
    EXPECT_EQ(Confirms[0].Heading, "Delete?");
    EXPECT_EQ(Confirms[0].Record.LastName(), "Smith");
    EXPECT_EQ(Texts().back(), "1 respondent deleted.");
    EXPECT_EQ(form.RowCount(), 4);

    // Three rows, All at the first question: one question, three gone.
    Confirms.clear();
    form.SelectKeys({"00001", "00003", "00005"});
    ConfirmAnswers = {TConfirmResult::All};
    form.DeleteSelected();
    ASSERT_EQ(Confirms.size(), 1u);
    EXPECT_TRUE(Confirms[0].AllAndAbort);
    EXPECT_EQ(Texts().back(), "3 respondents deleted.");
    EXPECT_EQ(form.RowCount(), 1);
    EXPECT_TRUE(Errors.empty());

    // Abort before anything was deleted leaves no backup behind.
    form.SelectAll();
    ConfirmAnswers = {TConfirmResult::No};
    form.DeleteSelected();

    std::vector<std::string> backups;
    for (const auto& entry : fs::directory_iterator(Import))
        backups.push_back(entry.path().filename().string());
    std::sort(backups.begin(), backups.end());
    ASSERT_EQ(backups.size(), 2u);
    for (const std::string& b : backups) {
        EXPECT_EQ(b.size(), 12u) << b;
        EXPECT_EQ(b.substr(0, 2), "DL") << b;
        EXPECT_EQ(b.substr(8), ".CSV") << b;
    }

    // Importing the backups brings the same respondents back.
    for (const std::string& b : backups) form.ImportFile(Import + "/" + b, true);
    const std::vector<TRespData> after = ReadAll(DataFile("group.DAT"));
    ASSERT_EQ(after.size(), 5u);
    for (const TRespData& old : before) {
        const auto same = std::find_if(after.begin(), after.end(), [&](const TRespData& r) {
            return r.LastName() == old.LastName() && r.FirstName() == old.FirstName() &&
                   r.MiddleName() == old.MiddleName() && r.IDNumber() == old.IDNumber() &&
                   r.Gender() == old.Gender() && r.Age == old.Age && r.Responses == old.Responses &&
                   r.ScaleScores == old.ScaleScores;
        });
        EXPECT_NE(same, after.end()) << old.LastName();
    }
    EXPECT_EQ(Texts().back(),
              QString::fromStdString("3 respondents imported from " + Import + "/" + backups[1]));
    EXPECT_EQ(form.SelectedCount(), 3);
}

TEST_F(DBFormTest, DeleteGoesOnWithoutABackupWhenTheImportFolderIsMissing)
{
    MakeRespondentFile(DataFile("group.DAT"), kFive);
    Settings.ImportDirectory = Dir.Path() + "nowhere";
    TDBForm& form = MakeForm();
    form.OpenFile("group");
    form.SelectKeys({"00001", "00002"});
    ConfirmAnswers = {TConfirmResult::All};
    form.DeleteSelected();
    EXPECT_EQ(form.RowCount(), 3);
    EXPECT_TRUE(Errors.empty());
    EXPECT_FALSE(fs::exists(Dir.Path() + "nowhere"));
}

TEST_F(DBFormTest, ExportAndImportNamesFormatsAndMessages)
{
    MakeRespondentFile(DataFile("group.DAT"), kFive);
    TDBForm& form = MakeForm();
    form.OpenFile("group");
    form.SelectKeys({"00001", "00004"});

    form.ExportSelected("out.xls", false);
    ASSERT_FALSE(Shown.empty());
    EXPECT_EQ(Shown.back().Text, "Unknown export file format");
    EXPECT_EQ(Shown.back().HelpContext, 3022);

    // Asked: All and Abort with two rows; No for the first, Yes for the second.
    ConfirmAnswers = {TConfirmResult::No, TConfirmResult::Yes};
    form.ExportSelected("out", false);
    ASSERT_EQ(Confirms.size(), 2u);
    EXPECT_EQ(Confirms[0].Caption, "Export respondent data");
    EXPECT_TRUE(Confirms[0].AllAndAbort);
    EXPECT_EQ(Texts().back(), QString::fromStdString("1 respondent exported to " + Import + "/out.CSV"));
    EXPECT_EQ(LastNames(ReadAll(DataFile("group.DAT"))).size(), 5u);

    // Unattended: nothing asked, both written.
    Confirms.clear();
    form.ExportSelected("both.TAB", true);
    EXPECT_TRUE(Confirms.empty());
    EXPECT_EQ(Texts().back(), QString::fromStdString("2 respondents exported to " + Import + "/both.TAB"));

    // Import: a file that does not exist is named; an unknown kind is refused;
    // a file of no records is reported.
    const int shownBefore = static_cast<int>(Shown.size());
    form.ImportFile("absent", false);
    ASSERT_EQ(static_cast<int>(Shown.size()), shownBefore + 1);
    EXPECT_EQ(Shown.back().Text, QString::fromStdString(Import + "/absent.CSV does not exist."));
    EXPECT_EQ(Shown.back().Kind, TMsgKind::Error);
    std::ofstream(Import + "/in.xls") << "x";
    form.ImportFile("in.xls", false);
    EXPECT_EQ(Shown.back().Text, "Unknown import file format");
    EXPECT_EQ(Shown.back().HelpContext, 3024);
    std::ofstream(Import + "/none.CSV") << "Last,First\r\n";
    form.ImportFile("none", false);
    EXPECT_EQ(Shown.back().Text,
              QString::fromStdString("No respondent information was found in " + Import + "/none.CSV"));
    EXPECT_EQ(Shown.back().HelpContext, 3023);

    // An error part way: shown with its code; what came before stays, listed and selected.
    fs::copy_file(Import + "/both.TAB", Import + "/bad.TAB");
    std::ofstream(Import + "/bad.TAB", std::ios::app) << "Gray\r\n";
    ConfirmAnswers = {TConfirmResult::All};
    form.ImportFile("bad.TAB", false);
    ASSERT_EQ(Errors.size(), 1u);
    EXPECT_EQ(Errors[0], "3526|Unknown import file type");
    EXPECT_EQ(Confirms.back().Caption, "Import respondent data");
    EXPECT_TRUE(Confirms.back().AllAndAbort);
    EXPECT_EQ(form.RowCount(), 7);
    EXPECT_EQ(form.SelectedCount(), 2);
    EXPECT_TRUE(form.RowSelected(5));
    EXPECT_TRUE(form.RowSelected(6));
    EXPECT_EQ(Texts().back(), QString::fromStdString("2 respondents imported from " + Import + "/bad.TAB"));

    // A run that goes on by itself shows "n of N" in the status line, and clears it at the end.
    std::vector<std::string> hints;
    form.Commands().StatusHint = [&](const std::string& hint) { hints.push_back(hint); };
    form.ImportFile("both.TAB", true);
    form.Commands().StatusHint = nullptr;
    ASSERT_GE(hints.size(), 2u);
    EXPECT_EQ(hints[hints.size() - 2], "Importing respondent 2 of 2");
    EXPECT_EQ(hints.back(), "");
}

TEST_F(DBFormTest, ARespondentInUseElsewhereIsListedAndSkipped)
{
    MakeRespondentFile(DataFile("group.DAT"), kFive);
    TDBForm& form = MakeForm();
    form.OpenFile("group");
    const std::vector<QString> listed = Rows();
    {
        TOtherWorkstation other(DataFile("group.DAT"), "00003");
        form.ReloadList();
        // The walk goes past the locked record and keeps its row.
        EXPECT_EQ(Rows(), listed);
        form.SelectAll();
        ConfirmAnswers = {TConfirmResult::All};
        form.DeleteSelected();
        // "Try again?" answered No: that one stays, without an error.
        const auto asked = std::count_if(Shown.begin(), Shown.end(), [](const TShownMessage& m) {
            return m.Text == "This record is in use by another work station. Try again?";
        });
        EXPECT_EQ(asked, 1);
        EXPECT_TRUE(Errors.empty());
        EXPECT_EQ(Texts().back(), "4 respondents deleted.");
        EXPECT_EQ(Rows(), std::vector<QString>{listed[2]});
    }
    // Unattended nobody can answer: the question ends the wait at once.
    TOtherWorkstation other(DataFile("group.DAT"), "00003");
    SetUnattended(true);
    const int before = static_cast<int>(Shown.size());
    EXPECT_THROW(form.Store().LockRecord(form.Store().Find("00003")), ZiaAbort);
    SetUnattended(false);
    EXPECT_EQ(static_cast<int>(Shown.size()), before);
}

TEST_F(DBFormTest, TheListIsNotReloadedUnderARunningCommand)
{
    MakeRespondentFile(DataFile("group.DAT"), kFive);
    TDBForm& form = MakeForm();
    form.OpenFile("group");
    form.SelectKeys({"00002", "00004"});
    TZIAStore other;
    other.Open(DataFile("group.DAT"));
    int calls = 0;
    OnConfirm = [&] {
        if (++calls == 1) {
            // Another workstation adds a respondent while the question is open,
            // and the main window's idle update comes by.
            other.Add(Person("Aaron"));
            form.IdleUpdate();
            EXPECT_EQ(form.RowCount(), 5);
            EXPECT_EQ(form.RowText(1).left(3), ">> ");
            EXPECT_FALSE(Named<QPushButton>(&form, "DeleteButton")->isEnabled());
        }
    };
    ConfirmAnswers = {TConfirmResult::Yes, TConfirmResult::Yes};
    form.DeleteSelected();
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(LastNames(ReadAll(DataFile("group.DAT"))),
              (std::vector<std::string>{"Jones", "Brown", "Adams", "Aaron"}));
    EXPECT_EQ(form.RowCount(), 4);
    for (int r = 0; r < form.RowCount(); ++r) EXPECT_FALSE(form.RowText(r).startsWith(">> "));
}

TEST_F(DBFormTest, SaveAsCopiesRebuildsAndNeverCopiesTheFileOntoItself)
{
    MakeRespondentFile(DataFile("group.DAT"), kFive);
    TDBForm& form = MakeForm();
    form.OpenFile("group");
    form.SelectKeys({"00002", "00004"});
    ConfirmAnswers = {TConfirmResult::All};
    form.DeleteSelected();
    const auto size = fs::file_size(DataFile("group.DAT"));

    // The open file under another spelling: refused, nothing lost.
    form.SaveFileAs(Data + "/./group.DAT");
    EXPECT_TRUE(Texts().back().contains("is the respondent database that is open"))
        << Texts().back().toStdString();
    EXPECT_EQ(fs::file_size(DataFile("group.DAT")), size);
    EXPECT_TRUE(form.IsOpen());
    EXPECT_EQ(form.RowCount(), 3);

    // The rebuild asks in the copy's folder with the copy chosen.
    DialogAnswer = [](const TFileDialogRequest& r) { return r.Folder + r.FileName; };
    form.SaveFileAs(Dir.Path() + "copy");
    ASSERT_FALSE(Dialogs.empty());
    EXPECT_EQ(Dialogs.back().FileName, "copy.DAT");
    EXPECT_EQ(Dialogs.back().Folder.toStdString(), Dir.Path());
    EXPECT_EQ(form.FileName(), Dir.Path() + "copy.DAT");
    EXPECT_EQ(form.RowCount(), 3);
    EXPECT_EQ(form.RowKey(2), "00003");
    EXPECT_EQ(Settings.DataFiles[0], DataFile("group.DAT"));
    EXPECT_TRUE(Errors.empty());
}

TEST_F(DBFormTest, NewOrSaveAsOverAFileInUseElsewhereIsRefused)
{
    MakeRespondentFile(DataFile("group.DAT"), kFive);
    MakeRespondentFile(DataFile("shared.DAT"), {Person("Kept")});
    TDBForm& form = MakeForm();
    form.OpenFile("group");
    TZIAStore other;
    other.Open(DataFile("shared.DAT"));

    form.NewFile("shared");
    ASSERT_EQ(Errors.size(), 1u);
    EXPECT_EQ(Errors[0].substr(0, 5), "2532|");
    EXPECT_EQ(form.FileName(), DataFile("group.DAT"));
    EXPECT_EQ(form.RowCount(), 5);

    Shown.clear();
    form.SaveFileAs("shared");  // asks "Replace ...?" and is answered OK
    EXPECT_EQ(Texts().front(), QString::fromStdString("Replace " + DataFile("shared.DAT") + "?"));
    ASSERT_EQ(Errors.size(), 2u);
    EXPECT_EQ(Errors[1].substr(0, 5), "2532|");
    EXPECT_EQ(form.FileName(), DataFile("group.DAT"));
    other.Close();
    EXPECT_EQ(LastNames(ReadAll(DataFile("shared.DAT"))), std::vector<std::string>{"Kept"});

    // A new file nobody else has open replaces an old one and is empty.
    form.NewFile("shared");
    EXPECT_EQ(form.FileName(), DataFile("shared.DAT"));
    EXPECT_EQ(form.RowCount(), 0);
}

TEST_F(DBFormTest, RebuildRenumbersRepairsAMissingIndexAndReportsFailure)
{
    MakeRespondentFile(DataFile("group.DAT"), kFive);
    {
        TZIAStore store;
        store.Open(DataFile("group.DAT"));
        store.Delete("00002", store.Find("00002"));
        store.Delete("00004", store.Find("00004"));
    }
    TDBForm& form = MakeForm();
    form.OpenFile("group");
    DialogAnswer = [this](const TFileDialogRequest&) {
        return QString::fromStdString(DataFile("group.DAT"));
    };
    std::string name;
    ASSERT_TRUE(form.RebuildFile(name));
    EXPECT_FALSE(form.IsOpen());
    form.OpenFile(name);
    EXPECT_EQ(form.RowCount(), 3);
    EXPECT_EQ(form.RowKey(2), "00003");
    EXPECT_EQ(LastNames(ReadAll(name)), (std::vector<std::string>{"Jones", "Brown", "Adams"}));

    // The data file alone: opening it says what repairs it; Rebuild does.
    form.NewFile("spare");
    ASSERT_TRUE(fs::remove(DataFile("group.IX")));
    Errors.clear();
    form.OpenFile("group");
    ASSERT_EQ(Errors.size(), 1u);
    EXPECT_NE(Errors[0].find("File, Rebuild"), std::string::npos) << Errors[0];
    ASSERT_TRUE(form.RebuildFile(name));
    EXPECT_EQ(LastNames(ReadAll(name)).size(), 3u);

    // A file another workstation has open is not rebuilt under it.
    TZIAStore other;
    other.Open(DataFile("group.DAT"));
    try {
        form.RebuildFile(name);
        ADD_FAILURE() << "rebuilt a file open elsewhere";
    } catch (const ZiaError& e) {
        EXPECT_EQ(e.Code, 3513);
        // The reason is given.
        EXPECT_EQ(e.Message,
                  "Unable to rebuild " + DataFile("group.DAT") + ": the file is open at another workstation");
    }
    other.Close();
    EXPECT_EQ(LastNames(ReadAll(name)).size(), 3u);

    // Nothing chosen: nothing happens.
    DialogAnswer = nullptr;
    EXPECT_FALSE(form.RebuildFile(name));
}

TEST_F(DBFormTest, EnterAndDeleteInTheListAndTheDefaultButton)
{
    MakeRespondentFile(DataFile("group.DAT"), kFive);
    TDBForm& form = MakeForm();
    form.OpenFile("group");
    int edits = 0;
    int adds = 0;
    form.EditCommand = [&] { ++edits; };
    form.AddCommand = [&] { ++adds; };
    auto* list = Named<QListView>(&form, "RespListBox");
    const auto press = [list](Qt::Key key) {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(list, &event);
    };
    // Nothing selected: Add is the default button.
    form.IdleUpdate();
    EXPECT_TRUE(Named<QPushButton>(&form, "AddButton")->isDefault());
    press(Qt::Key_Return);
    EXPECT_EQ(adds, 1);
    // A row selected: Edit is.
    form.SelectKeys({"00005"});
    form.IdleUpdate();
    EXPECT_TRUE(Named<QPushButton>(&form, "EditButton")->isDefault());
    press(Qt::Key_Return);
    EXPECT_EQ(edits, 1);
    ConfirmAnswers = {TConfirmResult::Yes};
    press(Qt::Key_Delete);
    ASSERT_EQ(Confirms.size(), 1u);
    EXPECT_EQ(form.RowCount(), 4);
}

TEST(ConfirmForm, ShowsTheRespondentAndEscMeansNoOrAbort)
{
    TRespData r = Person("Émond", "Zoé", "77", "F", 41);
    TConfirmForm single(QStringLiteral("Delete respondent data"), QStringLiteral("Delete?"), false);
    single.LoadRecord(r);
    single.show();
    EXPECT_EQ(single.windowTitle(), "Delete respondent data");
    EXPECT_EQ(Named<QLineEdit>(&single, "LastNameEdit")->text(), "Émond");
    EXPECT_EQ(Named<QLineEdit>(&single, "FirstNameEdit")->text(), "Zoé");
    EXPECT_EQ(Named<QLineEdit>(&single, "AgeEdit")->text(), "41");
    EXPECT_TRUE(Named<QLineEdit>(&single, "LastNameEdit")->isReadOnly());
    EXPECT_FALSE(Named<QPushButton>(&single, "AllButton")->isVisible());
    EXPECT_FALSE(Named<QPushButton>(&single, "AbortButton")->isVisible());
    EXPECT_TRUE(Named<QPushButton>(&single, "YesButton")->isDefault());
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&single, &esc);
    EXPECT_EQ(single.Answer(), TConfirmResult::No);

    TConfirmForm many(QStringLiteral("Import respondent data"), QStringLiteral("Import?"), true);
    many.show();
    EXPECT_TRUE(Named<QPushButton>(&many, "AllButton")->isVisible());
    EXPECT_EQ(Named<QPushButton>(&many, "AbortButton")->toolTip(), "Stop processing");
    QApplication::sendEvent(&many, &esc);
    EXPECT_EQ(many.Answer(), TConfirmResult::Abort);
    TConfirmForm all(QStringLiteral("Export respondent data"), QStringLiteral("Export?"), true);
    all.show();
    Named<QPushButton>(&all, "AllButton")->click();
    EXPECT_EQ(all.Answer(), TConfirmResult::All);
}

// Another process adds or lets go of a record: the list, shown and left
// alone (no key, no mouse), follows within two seconds, keeping the
// selected rows and the current row.
TEST_F(DBFormTest, TheIdleListFollowsTheFileByItself)
{
    MakeRespondentFile(DataFile("group.DAT"), kFive);
    TDBForm& form = MakeForm();
    form.show();
    // The event loop runs (the timer fires in it); nothing is typed or clicked.
    const auto waitForRows = [&](const std::function<bool()>& done) {
        return WaitUntil(
            [&] {
                QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
                return done();
            },
            2500, 5);
    };
    {
        // Opened while another workstation edits Brown: the row is there, "(in use)".
        TOtherWorkstation other(DataFile("group.DAT"), "00003");
        form.OpenFile("group");
        EXPECT_EQ(form.RowText(2), QStringLiteral("00003 (in use)"));
        form.SelectKeys({"00002", "00004"});
        auto* list = Named<QListView>(&form, "RespListBox");
        list->selectionModel()->setCurrentIndex(list->model()->index(3, 0), QItemSelectionModel::NoUpdate);
    }
    // The other workstation let go without saving: the name comes back.
    EXPECT_TRUE(waitForRows([&] { return form.RowText(2) != QStringLiteral("00003 (in use)"); }));
    EXPECT_EQ(form.RowText(2), QString::fromStdString(kFive[2].ListEntry()));

    // Another process adds a respondent: it shows with nothing done here.
    const pid_t child = ::fork();
    if (child == 0) {
        int status = 1;
        try {
            TZIAStore store;
            store.Open(DataFile("group.DAT"));
            store.Add(Person("Zed", "Zoe", "106"));
            store.Close();
            status = 0;
        } catch (...) {}
        ::_exit(status);
    }
    int status = -1;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_EQ(status, 0);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(waitForRows([&] { return form.RowCount() == 6; }));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(2000));
    EXPECT_EQ(form.RowText(5), QString::fromStdString(Person("Zed", "Zoe", "106").ListEntry()));
    EXPECT_TRUE(form.RowSelected(1));
    EXPECT_TRUE(form.RowSelected(3));
    EXPECT_EQ(form.SelectedCount(), 2);
    EXPECT_EQ(form.CurrentRow(), 3);
    EXPECT_TRUE(Errors.empty());
}

// The list is out of date: another workstation deleted Adams (00005) and
// added Newperson, who took key 00005.  Delete with All never touches
// Newperson; the row is skipped, said so, and the list shows the file.
TEST_F(DBFormTest, ACommandSkipsARowWhoseRespondentChangedElsewhere)
{
    MakeRespondentFile(DataFile("group.DAT"), kFive);
    TDBForm& form = MakeForm();
    form.OpenFile("group");
    {
        TZIAStore other;
        other.Open(DataFile("group.DAT"));
        other.Delete("00005", other.Find("00005"));
        EXPECT_EQ(other.Add(Person("Newperson")), "00005");
    }
    form.SelectKeys({"00001", "00005"});
    ConfirmAnswers = {TConfirmResult::All};
    form.DeleteSelected();
    EXPECT_EQ(Confirms.size(), 1u);
    const QString changed = QString::fromStdString(kFive[4].ListEntry()) +
                            QStringLiteral(" was changed by another workstation; the list has been reloaded");
    EXPECT_TRUE(Texts().contains(changed)) << Texts().join(QStringLiteral(" / ")).toStdString();
    EXPECT_EQ(Texts().back(), QStringLiteral("1 respondent deleted."));
    EXPECT_EQ(LastNames(ReadAll(DataFile("group.DAT"))),
              (std::vector<std::string>{"Smith", "Brown", "smithers", "Newperson"}));
    EXPECT_EQ(form.RowText(3), QString::fromStdString(Person("Newperson").ListEntry()));
    EXPECT_FALSE(form.RowSelected(3));
}

// Edit and Export walk the rows the same way: the respondent who took the
// key of a deleted one is never shown in the edit dialog nor exported.
TEST_F(DBFormTest, EditAndExportSkipARowWhoseRespondentChangedElsewhere)
{
    for (const char* command : {"edit", "export"}) {
        SCOPED_TRACE(command);
        Shown.clear();
        Form.reset();
        MakeRespondentFile(DataFile("group.DAT"), kFive);
        TDBForm& form = MakeForm();
        form.OpenFile("group");
        {
            TZIAStore other;
            other.Open(DataFile("group.DAT"));
            other.Delete("00005", other.Find("00005"));
            EXPECT_EQ(other.Add(Person("Newperson")), "00005");
        }
        std::vector<std::string> edited;
        form.Commands().EditDialogHandler = [&](TRespData& record, bool, QWidget*) {
            edited.push_back(record.LastName());
            return 7;
        };
        form.SelectKeys({"00004", "00005"});
        if (std::string(command) == "edit") {
            form.EditSelected();
            EXPECT_EQ(edited, std::vector<std::string>{"smithers"});
        } else {
            form.ExportSelected("out", true);
            const std::vector<TRespData> exported = [&] {
                TImportCommaDelim in;
                in.Open(Import + "/out.CSV");
                std::vector<TRespData> people;
                TRespData r;
                while (in.ReadRecord(r)) people.push_back(r);
                return people;
            }();
            EXPECT_EQ(LastNames(exported), std::vector<std::string>{"smithers"});
        }
        EXPECT_TRUE(Texts().contains(
            QString::fromStdString(kFive[4].ListEntry()) +
            QStringLiteral(" was changed by another workstation; the list has been reloaded")));
        EXPECT_EQ(form.RowText(4), QString::fromStdString(Person("Newperson").ListEntry()));
    }
}

// The file's folder goes (a network drive drops) while a respondent is
// typed: Add fails and says why, the respondent is kept in a backup that
// imports back, and the window shows the file closed.
TEST_F(DBFormTest, AFileWhoseFolderHasGoneKeepsWhatWasTypedAndCloses)
{
    const std::string share = Dir.Path() + "share";
    fs::create_directories(share);
    const std::string file = share + "/group.DAT";
    MakeRespondentFile(file, kFive);
    TDBForm& form = MakeForm();
    form.AddCommand = [&form] { form.AddRespondent(); };
    form.OpenFile(file);
    form.Commands().EditDialogHandler = [&](TRespData& record, bool, QWidget*) {
        record = Person("Typed", "Tina", "777");
        fs::remove_all(share);
        return 6;
    };
    form.AddRespondent();
    ASSERT_EQ(Errors.size(), 1u);
    const std::string& error = Errors[0];
    EXPECT_EQ(
        error.rfind("2535|Add error: Unable to add record to " + file + ": the file is no longer there", 0),
        0u)
        << error;
    std::string backup;
    for (const auto& entry : fs::directory_iterator(Import))
        if (entry.path().filename().string().rfind("BK", 0) == 0) backup = entry.path().string();
    ASSERT_FALSE(backup.empty()) << "no backup in the import folder";
    EXPECT_NE(error.find(". The respondent was kept in " + backup + "; import that file to add it back."),
              std::string::npos)
        << error;
    // Shown closed, and why.
    EXPECT_FALSE(form.IsOpen());
    EXPECT_FALSE(Named<QPushButton>(&form, "AddButton")->isEnabled());
    EXPECT_EQ(Named<QLabel>(&form, "RespFileLabel")->text(),
              QStringLiteral("You must open a respondent database file first."));
    EXPECT_TRUE(
        Texts().contains(QString::fromStdString(file) +
                         QStringLiteral(" is no longer there (its folder or network drive may have "
                                        "gone), so it has been closed. Open it again once it is back.")));
    EXPECT_FALSE(Texts().contains(QStringLiteral("1 respondent added.")));
    // The backup imports back into a file that is there.
    form.NewFile("again");
    form.ImportFile(backup, true);
    const std::vector<TRespData> back = ReadAll(DataFile("again.DAT"));
    ASSERT_EQ(back.size(), 1u) << backup;
    EXPECT_EQ(back[0].ListEntry(), Person("Typed", "Tina", "777").ListEntry());
    EXPECT_EQ(back[0].ResponsesText(), Person("Typed", "Tina", "777").ResponsesText());
}

// New over the open file while another workstation has it open: refused
// with the reason, and the file stays open here.
TEST_F(DBFormTest, NewOverTheOpenFileInUseElsewhereSaysWhyAndKeepsItOpen)
{
    MakeRespondentFile(DataFile("group.DAT"), kFive);
    TDBForm& form = MakeForm();
    form.OpenFile("group");
    TZIAStore other;
    other.Open(DataFile("group.DAT"));
    form.NewFile("group");
    ASSERT_EQ(Errors.size(), 1u);
    EXPECT_EQ(Errors[0], "2532|Create error: Unable to create " + DataFile("group.DAT") +
                             ": the file is open at another workstation");
    EXPECT_TRUE(form.IsOpen());
    EXPECT_EQ(form.FileName(), DataFile("group.DAT"));
    EXPECT_EQ(form.RowCount(), 5);
}

}  // namespace
