// The respondent edit dialog driven offscreen: its fields and their filters,
// what counts as a change, the checks behind Yes, the ways of closing, the
// two editors, and the backup file.
#include "EntryTestSupport.h"

#include "admin/AdminText.h"
#include "admin/window/AdminForm.h"
#include "app/HelpContexts.h"
#include "app/Program.h"
#include "app/Defaults.h"
#include "support/ScratchDir.h"
#include "entry/EditForm.h"
#include "entry/ResponseEditForm.h"
#include "entry/ScaleEditForm.h"
#include "entry/FilteredEdit.h"
#include "entry/ResponseEdit.h"
#include "io/Import.h"
#include "platform/qt/Beep.h"
#include "platform/qt/Focus.h"
#include "scoring/Consistency.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/resource.h>

namespace fs = std::filesystem;

namespace {

// Every field the Yes checks examine holds a likely value, and age 35 lies inside the 15 to 64
// that passes, so an untouched Complete record draws no field warning.
TRespData Complete()
{
    TRespData r;
    r.SetLastName("Tremblay");
    r.SetFirstName("Luc");
    r.SetMiddleName("Paul");
    r.SetIDNumber("12345");
    r.SetGender("M");
    r.Age = 35;
    return r;
}

// The folder's file names, sorted so that comparisons do not depend on directory order.
std::vector<std::string> BackupFiles(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Reads a backup with the comma-delimited importer and expects exactly one record: a second
// ReadRecord must fail.
TRespData ReadBackup(const std::string& file)
{
    TImportCommaDelim in;
    in.Open(file);
    TRespData r;
    EXPECT_TRUE(in.ReadRecord(r)) << file;
    TRespData more;
    EXPECT_FALSE(in.ReadRecord(more));
    in.Close();
    return r;
}

// Backups go to the scratch folder and are off unless a test turns them on. The shared backup
// counter is reset so each test counts focus changes from zero.
struct EditFixture : ::testing::Test {
    TScratchDir Dir{"zia-edit"};
    TDefaults Settings;
    TDefaults* PreviousSettings = nullptr;
    // Each box is answered from Messages.Answers while any are left, and every box shown is
    // recorded in Messages.Shown.
    TScriptedBoxes Messages;
    std::unique_ptr<TEditForm> Form;

    void SetUp() override
    {
        Settings.ImportDirectory = Dir.Folder();
        Settings.BackupEnabled = false;
        PreviousSettings = Program().Settings;
        Program().Settings = &Settings;
        TEditForm::BackupCounter() = 0;
    }
    void TearDown() override
    {
        Form.reset();
        Program().Settings = PreviousSettings;
    }
    // Builds a fresh dialog over the record. show false leaves it hidden for tests that only call
    // done or the editors. Errors from building it are cleared so each test counts only its own.
    void Open(const TRespData& record, bool multiple = false, bool show = true)
    {
        Form = std::make_unique<TEditForm>();
        Form->LoadRecord(record);
        Form->SetMultiple(multiple);
        if (show) {
            ASSERT_TRUE(ShowActive(Form.get()));
        }
        TestApp().Errors.clear();
    }
    // Replaces a field's text by typing, as a person would.
    static void Type(QLineEdit* field, const QString& text)
    {
        // The tab focus reason makes the focus change look like a person tabbing in.
        field->setFocus(Qt::TabFocusReason);
        field->selectAll();
        // Delete on the selected text empties the field, so only the typed characters remain.
        QTest::keyClick(field, Qt::Key_Delete);
        // As a keyboard of any language sends them: the key's text, whatever the key.
        for (const QChar ch : text) {
            // Key_unknown carrying text means the field's filter must judge the text and not the
            // key code.
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(field, &press);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(field, &release);
        }
    }
};

}  // namespace

TEST_F(EditFixture, FieldsLabelsHintsAndLimits)
{
    TRespData r = Complete();
    r.Language = 2;
    Open(r);
    // The caption's leading space is part of the expected title.
    EXPECT_EQ(Form->windowTitle(), " Edit Respondent Information");
    EXPECT_EQ(Form->HelpContext(), HelpContext::EditRespondent);
    struct Field {
        TFEdit* Edit;
        const char* Label;
        int Limit;
        QString Format;
        const char* Hint;
    };
    // The formats pair with the hints: 9s for the digit fields, Xs for the names, and G only for
    // gender.
    const Field fields[] = {
        {Form->LastNameEdit(), "&Last name", 25, QString(25, u'X'),
         "Enter/edit respondent's last name (maximum 25 characters)"},
        {Form->FirstNameEdit(), "&First name", 25, QString(25, u'X'),
         "Enter/edit respondent's first name (maximum 25 characters)"},
        {Form->MiddleNameEdit(), "&Middle name", 25, QString(25, u'X'),
         "Enter/edit respondent's middle name (maximum 25 characters)"},
        {Form->IDNumberEdit(), "&ID number", 15, QString(15, u'9'),
         "Enter/edit respondent's ID number (maximum 15 digits)"},
        {Form->GenderEdit(), "&Gender", 1, QStringLiteral("G"), "Enter/edit respondent's gender (M or F)"},
        {Form->AgeEdit(), "&Age", 2, QStringLiteral("99"), "Enter/edit respondent's age"},
    };
    for (const Field& f : fields) {
        EXPECT_EQ(f.Edit->maxLength(), f.Limit) << f.Label;
        EXPECT_EQ(f.Edit->Format(), f.Format) << f.Label;
        EXPECT_EQ(f.Edit->toolTip(), f.Hint) << f.Label;
        // Each label is found by replacing 'Edit' with 'Label' in the field's object name, as in
        // LastNameEdit and LastNameLabel. Its buddy must be that field so the label's & shortcut
        // reaches it.
        const auto* label = Form->findChild<QLabel*>(f.Edit->objectName().replace("Edit", "Label"));
        ASSERT_NE(label, nullptr) << f.Label;
        EXPECT_EQ(label->text(), f.Label);
        EXPECT_EQ(label->buddy(), f.Edit);
    }
    // The language field is read-only and shows the record's language 2 as French.
    EXPECT_FALSE(Form->LanguageEdit()->isEnabled());
    EXPECT_EQ(Form->LanguageEdit()->text(), "French");
    EXPECT_EQ(Form->AdministerButton()->text(), "A&dminister");
    EXPECT_EQ(Form->EditResponsesButton()->text(), "Edit &Responses");
    EXPECT_EQ(Form->EditScaleScoresButton()->text(), "Edit &Scale Scores");
    // Abort appears only when editing several respondents, and Open was given false.
    EXPECT_FALSE(Form->AbortButton()->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), Form->LastNameEdit());
    // Tab goes down the fields, then to the buttons.
    QWidget* expected[] = {Form->FirstNameEdit(),      Form->MiddleNameEdit(), Form->IDNumberEdit(),
                           Form->GenderEdit(),         Form->AgeEdit(),        Form->AdministerButton(),
                           Form->EditResponsesButton()};
    // Each Tab is sent to whatever has focus, so a break in the order fails at the first wrong
    // widget.
    for (QWidget* next : expected) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), next) << next->objectName().toStdString();
    }
    // F1 opens the dialog's help page.
    {
        // CapturedHelp records the help pages opened for the listed context instead of showing
        // them.
        CapturedHelp help({HelpContext::EditRespondent});
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
        ASSERT_EQ(help.Pages.size(), 1u);
        EXPECT_NE(help.Pages.front().find("3031"), std::string::npos) << help.Pages.front();
    }
    // The dialog fits a 1024 x 768 screen.
    EXPECT_LE(Form->frameGeometry().width(), 1024);
    EXPECT_LE(Form->frameGeometry().height(), 768);
}

TEST_F(EditFixture, FiltersKeepWhatIsTypedAndRefuseWithTheBeep)
{
    Open(TRespData{});
    struct Case {
        TFEdit* Edit;
        QString Typed;
        QString Shown;
        int Beeps;
    };
    // The name is 26 letters, one over the 25 allowed.
    const QString longName = QStringLiteral("Abcdefghijklmnopqrstuvwxyz");  // 26
    // Tracing the cases: 'm' becomes 'M' without a beep. In 'A1' the letter beeps. Seventeen
    // digits keep 15 and beep twice. In 'Łoś' only the 'o' is kept. In '1a23' the 'a' and the
    // over-limit '3' each beep, leaving '12'.
    const Case cases[] = {
        {Form->GenderEdit(), "m", "M", 0},
        {Form->GenderEdit(), "x", "", 1},
        {Form->IDNumberEdit(), "A1", "1", 1},
        {Form->IDNumberEdit(), "12345678901234567", "123456789012345", 2},
        {Form->LastNameEdit(), longName, longName.left(25), 1},
        // Not a Windows-1252 character: the file would keep "?".
        {Form->LastNameEdit(), QString::fromUtf8("Łoś"), QStringLiteral("o"), 2},
        {Form->FirstNameEdit(), QString::fromUtf8("Zoé Šárka"), QString::fromUtf8("Zoé Šárka"), 0},
        {Form->AgeEdit(), "1a23", "12", 2},
    };
    for (const Case& c : cases) {
        // Beeps are counted from before each case, so earlier cases' beeps do not add in.
        const int before = BeepCount();
        Type(c.Edit, c.Typed);
        EXPECT_EQ(c.Edit->text(), c.Shown) << c.Typed.toStdString();
        EXPECT_EQ(BeepCount() - before, c.Beeps) << c.Typed.toStdString();
    }
}

TEST_F(EditFixture, RecordInAndOutDisplayNameAndChanges)
{
    TRespData r = Complete();
    // The responses include a blank and a '*', both of which must survive the round trip.
    r.SetResponsesText("AB *C");
    r.ScaleScores[3] = 7;
    Open(r);
    EXPECT_EQ(Form->AgeEdit()->text(), "35");
    EXPECT_EQ(Form->LanguageEdit()->text(), "English");
    // The display name is built as last name, then first and middle, then '#' and the ID number.
    EXPECT_EQ(Form->DisplayName(), "Tremblay, Luc Paul, #12345");
    // A freshly loaded record is not counted as changed.
    EXPECT_FALSE(Form->IsChanged());
    TRespData back;
    // SaveRecord must give back fields the dialog does not show, such as responses and scale
    // scores, unchanged.
    Form->SaveRecord(back);
    EXPECT_EQ(back.LastName(), "Tremblay");
    EXPECT_EQ(back.Age, 35);
    EXPECT_EQ(back.ResponsesText(), r.ResponsesText());
    EXPECT_EQ(back.ScaleScores, r.ScaleScores);

    struct Name {
        const char *Last, *First, *Middle, *ID, *Shown;
    };
    // Parts are joined as follows: first and middle names with a space between them, and a comma
    // before each later group only when something comes before it. A lone ID is shown without '#',
    // as in the last entry.
    const Name names[] = {
        {"", "", "", "", ""},        {"Smith", "", "", "", "Smith"},     {"", "Ann", "B", "", "Ann B"},
        {"", "", "B", "7", "B, #7"}, {"Smith", "", "B", "", "Smith, B"}, {"", "", "", "7", "7"},
    };
    for (const Name& n : names) {
        Form->LastNameEdit()->setText(n.Last);
        Form->FirstNameEdit()->setText(n.First);
        Form->MiddleNameEdit()->setText(n.Middle);
        Form->IDNumberEdit()->setText(n.ID);
        EXPECT_EQ(Form->DisplayName(), n.Shown);
    }

    // Fresh record: age "0"; "00" is a change of text.
    Open(TRespData{});
    EXPECT_EQ(Form->AgeEdit()->text(), "0");
    // '00' differs from the loaded text '0', so it counts as a change even though it stores the
    // same age, 0.
    Form->AgeEdit()->setText("00");
    EXPECT_TRUE(Form->IsChanged());
    Form->SaveRecord(back);
    EXPECT_EQ(back.Age, 0);
    // Typing the loaded text back makes the dialog unchanged again: the change test compares the
    // text.
    Form->AgeEdit()->setText("0");
    EXPECT_FALSE(Form->IsChanged());
}

TEST_F(EditFixture, BlankIsAChangeButOneInvalidMarkForAnotherIsNot)
{
    struct Case {
        const char* Loaded;
        const char* Edited;
        const char* Working;
        bool Changed;
    };
    // Changed compares the working responses with the loaded ones. In the first row a '*' that
    // became blank counts as a change. In the second, the loaded 'C' and the working '*' are both
    // invalid marks and count as equal.
    const Case cases[] = {
        {"A*", "A ", "A ", true},   // marked omitted after "Invalid responses."
        {"AC", "AC", "A*", false},  // one invalid mark for another
        {"A ", "AB", "AB", true},
        {"AB", "BA", "BA", true},
    };
    for (const Case& c : cases) {
        TRespData r = Complete();
        r.SetResponsesText(c.Loaded);
        Open(r, false, false);
        // The editor's Yes is the way responses come in.
        QTimer::singleShot(0, Form.get(), [&] {
            TResponseEditForm* editor = Form->ResponseEditor();
            ASSERT_NE(editor, nullptr);
            TRespData edited;
            edited.SetResponsesText(c.Edited);
            editor->SetResponses(edited.Responses);
            editor->done(TEntryDialog::ModalYes);
        });
        // SetResponses makes the editor's own start: its Yes hands them back.
        Form->EditResponses();
        // Only the first two items are compared; the case strings cover just those.
        EXPECT_EQ(TextOf(Form->WorkingResponses()).substr(0, 2), c.Working);
        EXPECT_EQ(Form->IsChanged(), c.Changed) << c.Loaded << " -> " << c.Edited;
    }
}

TEST_F(EditFixture, YesIsEnabledAndDefaultOnlyWhileChanged)
{
    Open(Complete());
    EXPECT_FALSE(Form->YesButton()->isEnabled());
    // While nothing is changed, No is the default button.
    EXPECT_TRUE(Form->NoButton()->isDefault());
    Type(Form->FirstNameEdit(), "Marc");
    // Yes is updated at an idle moment, not at once, so the test waits for it.
    ASSERT_TRUE(WaitFor([&] { return Form->YesButton()->isEnabled(); }));
    EXPECT_TRUE(Form->YesButton()->isDefault());
    EXPECT_FALSE(Form->NoButton()->isDefault());
    Type(Form->FirstNameEdit(), "Luc");
    ASSERT_TRUE(WaitFor([&] { return !Form->YesButton()->isEnabled(); }));
    EXPECT_TRUE(Form->NoButton()->isDefault());
    // Enter on an unchanged dialog answers No, without a question.
    QTest::keyClick(Form->LastNameEdit(), Qt::Key_Return);
    EXPECT_FALSE(Form->isVisible());
    EXPECT_EQ(Form->result(), TEntryDialog::ModalNo);
    EXPECT_TRUE(Messages.Shown.empty());
}

TEST_F(EditFixture, YesChecksInOrderOkGoesOnCancelStays)
{
    struct Case {
        const char* Name;
        std::function<void(TEditForm&)> Change;
        const char* Text;
        int Help;
        const char* Focus;
    };
    // The fields are checked in order. For age, an empty field and '0' count as missing, while
    // '00', 14 and 65 are unlikely. 15 and 64 pass, so ages 15 through 64 pass the check.
    const Case cases[] = {
        {"last", [](TEditForm& f) { f.LastNameEdit()->clear(); }, "No last name specified.",
         HelpContext::MissingEntry, "LastNameEdit"},
        {"first", [](TEditForm& f) { f.FirstNameEdit()->clear(); }, "No first name specified.",
         HelpContext::MissingEntry, "FirstNameEdit"},
        {"middle", [](TEditForm& f) { f.MiddleNameEdit()->clear(); }, "No middle name specified.",
         HelpContext::MissingEntry, "MiddleNameEdit"},
        {"id", [](TEditForm& f) { f.IDNumberEdit()->clear(); }, "No ID number specified.",
         HelpContext::MissingEntry, "IDNumberEdit"},
        {"gender", [](TEditForm& f) { f.GenderEdit()->clear(); },
         "No gender specified. Male norms will be used.", HelpContext::MissingEntry, "GenderEdit"},
        {"no age", [](TEditForm& f) { f.AgeEdit()->clear(); }, "No age specified.", HelpContext::MissingEntry,
         "AgeEdit"},
        {"age 0", [](TEditForm& f) { f.AgeEdit()->setText("0"); }, "No age specified.",
         HelpContext::MissingEntry, "AgeEdit"},
        {"age 00", [](TEditForm& f) { f.AgeEdit()->setText("00"); }, "Unlikely age specified.",
         HelpContext::UnlikelyEntry, "AgeEdit"},
        {"age 14", [](TEditForm& f) { f.AgeEdit()->setText("14"); }, "Unlikely age specified.",
         HelpContext::UnlikelyEntry, "AgeEdit"},
        {"age 65", [](TEditForm& f) { f.AgeEdit()->setText("65"); }, "Unlikely age specified.",
         HelpContext::UnlikelyEntry, "AgeEdit"},
        {"age 15", [](TEditForm& f) { f.AgeEdit()->setText("15"); }, nullptr, 0, nullptr},
        {"age 64", [](TEditForm& f) { f.AgeEdit()->setText("64"); }, nullptr, 0, nullptr},
    };
    for (const Case& c : cases) {
        // Each case runs with Cancel and then with OK on its warning. A passing case breaks after
        // its first run, because no box appears.
        for (const auto answer : {QMessageBox::Cancel, QMessageBox::Ok}) {
            SCOPED_TRACE(std::string(c.Name) + (answer == QMessageBox::Ok ? " ok" : " cancel"));
            Open(Complete());
            c.Change(*Form);
            Messages.Shown.clear();
            Messages.Answers = {answer};
            // done with ModalYes is how these tests press Yes and run its checks.
            Form->done(TEntryDialog::ModalYes);
            if (!c.Text) {
                EXPECT_TRUE(Messages.Shown.empty());
                EXPECT_EQ(Form->result(), TEntryDialog::ModalYes);
                break;
            }
            ASSERT_EQ(Messages.Shown.size(), 1u);
            const TShownMessage& m = Messages.Shown.front();
            EXPECT_EQ(m.Text, c.Text);
            EXPECT_EQ(m.HelpContext, c.Help);
            EXPECT_EQ(m.Kind, TMsgKind::Warning);
            EXPECT_EQ(m.Buttons, QMessageBox::Ok | QMessageBox::Cancel | QMessageBox::Help);
            // Cancel keeps the dialog open and puts focus on the field the warning named.
            if (answer == QMessageBox::Cancel) {
                EXPECT_TRUE(Form->isVisible());
                EXPECT_EQ(QApplication::focusWidget()->objectName(), c.Focus);
            } else {
                EXPECT_FALSE(Form->isVisible());
                EXPECT_EQ(Form->result(), TEntryDialog::ModalYes);
            }
        }
    }

    // Every field empty: each warning in turn, then the dialog closes.
    Open(Complete());
    // The casts give the initializer list one element type, QLineEdit*.
    for (QLineEdit* f :
         {static_cast<QLineEdit*>(Form->LastNameEdit()), static_cast<QLineEdit*>(Form->FirstNameEdit()),
          static_cast<QLineEdit*>(Form->MiddleNameEdit()), static_cast<QLineEdit*>(Form->IDNumberEdit()),
          static_cast<QLineEdit*>(Form->GenderEdit()), static_cast<QLineEdit*>(Form->AgeEdit())})
        f->clear();
    Messages.Shown.clear();
    // With no scripted answers, each warning is let through: all six appear and the dialog still
    // ends with Yes.
    Messages.Answers.clear();
    Form->done(TEntryDialog::ModalYes);
    EXPECT_EQ(Messages.Texts(),
              (QStringList{"No last name specified.", "No first name specified.", "No middle name specified.",
                           "No ID number specified.", "No gender specified. Male norms will be used.",
                           "No age specified."}));
    EXPECT_EQ(Form->result(), TEntryDialog::ModalYes);
}

TEST_F(EditFixture, InvalidResponsesWarnAndCancelOpensTheEditor)
{
    struct Case {
        std::string Responses;
        bool Warned;
    };
    // Only marks other than letters, '*' and blank are invalid. 'AB' with the rest '*' still
    // warns, while all '*' or all 'A' does not.
    const Case cases[] = {
        {"AB", true},                    // the rest "*"
        {std::string(144, '*'), false},  // nothing entered
        {std::string(144, 'A'), false},
        {std::string(143, 'A') + "x", true},
        {"A B " + std::string(140, ' '), false},  // blanks are omitted items
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Responses.substr(0, 4));
        TRespData r = Complete();
        r.SetResponsesText(c.Responses);
        Open(r);
        Form->GenderEdit()->setText("F");
        Messages.Shown.clear();
        Messages.Answers = {QMessageBox::Ok};
        Form->done(TEntryDialog::ModalYes);
        // The invalid-responses warning is the only box, and only for the cases marked Warned.
        EXPECT_EQ(Messages.Texts(), c.Warned ? QStringList{"Invalid responses."} : QStringList{});
        if (c.Warned) {
            EXPECT_EQ(Messages.Shown.front().HelpContext, HelpContext::UnlikelyEntry);
        }
        EXPECT_EQ(Form->result(), TEntryDialog::ModalYes);
    }

    TRespData r = Complete();
    r.SetResponsesText("AB");
    Open(r);
    Form->GenderEdit()->setText("F");
    bool editorOpened = false;
    // Cancel on the warning opens the response editor. This timer sees it and closes it with No.
    QTimer::singleShot(0, Form.get(), [&] {
        editorOpened = Form->ResponseEditor() != nullptr;
        if (editorOpened) Form->ResponseEditor()->done(TEntryDialog::ModalNo);
    });
    Messages.Answers = {QMessageBox::Cancel};
    Form->done(TEntryDialog::ModalYes);
    EXPECT_TRUE(editorOpened);
    // After the editor closes, the edit dialog is still open, not closed with Yes.
    EXPECT_TRUE(Form->isVisible());
}

// When a record has both responses and scale scores, Yes asks to erase the scales, then the
// responses, and keeps alternating until one is agreed to or Cancel is chosen, as the 'no no yes'
// case shows.
TEST_F(EditFixture, ConsistencyQuestionsEraseOneSideOrKeepTheDialogOpen)
{
    struct Case {
        const char* Name;
        std::vector<QMessageBox::StandardButton> Answers;
        QStringList Asked;
        bool Closed;
        bool ScalesKept;
        bool ResponsesKept;
    };
    const QString scales = EraseScalesText;
    const QString responses = EraseResponsesText;
    const Case cases[] = {
        {"yes", {QMessageBox::Yes}, {scales}, true, false, true},
        {"no yes", {QMessageBox::No, QMessageBox::Yes}, {scales, responses}, true, true, false},
        {"no no yes",
         {QMessageBox::No, QMessageBox::No, QMessageBox::Yes},
         {scales, responses, scales},
         true,
         false,
         true},
        {"cancel", {QMessageBox::Cancel}, {scales}, false, true, true},
        {"no cancel", {QMessageBox::No, QMessageBox::Cancel}, {scales, responses}, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TRespData r = Complete();
        r.SetResponsesText(std::string(ZIA_ITEMS, 'A'));
        r.ScaleScores[0] = 5;
        Open(r);
        Form->GenderEdit()->setText("F");
        Messages.Shown.clear();
        Messages.Answers = c.Answers;
        Form->done(TEntryDialog::ModalYes);
        EXPECT_EQ(Messages.Texts(), c.Asked);
        for (const auto& m : Messages.Shown) {
            EXPECT_EQ(m.HelpContext,
                      m.Text == scales ? HelpContext::EraseScaleScores : HelpContext::EraseResponses);
            EXPECT_TRUE(m.Buttons.testFlag(QMessageBox::Cancel));
        }
        EXPECT_EQ(!Form->isVisible(), c.Closed);
        // Yes on the scales question erases the scales and keeps the responses. Yes on the
        // responses question does the reverse. Cancel keeps both and leaves the dialog open.
        EXPECT_EQ(Form->WorkingScales()[0] == 5, c.ScalesKept);
        EXPECT_EQ(TextOf(Form->WorkingResponses()) == std::string(ZIA_ITEMS, 'A'), c.ResponsesKept);
        TRespData saved;
        Form->SaveRecord(saved);
        // SaveRecord writes the working scales, whether or not they were erased.
        EXPECT_EQ(saved.ScaleScores, Form->WorkingScales());
    }
}

TEST_F(EditFixture, NoEscAndAbortWithOneRespondentAndWithSeveral)
{
    struct Case {
        bool Multiple;
        const char* How;
        int Result;
    };
    // With one respondent, every way of closing gives ModalNo. With several, Esc, Abort and the
    // window's close give ModalCancel, and only No gives ModalNo.
    const Case cases[] = {
        {false, "esc", TEntryDialog::ModalNo},   {false, "no", TEntryDialog::ModalNo},
        {false, "close", TEntryDialog::ModalNo}, {true, "esc", TEditForm::ModalCancel},
        {true, "no", TEntryDialog::ModalNo},     {true, "abort", TEditForm::ModalCancel},
        {true, "close", TEditForm::ModalCancel},
    };
    for (const Case& c : cases) {
        for (const bool changed : {false, true}) {
            SCOPED_TRACE(std::string(c.How) + (c.Multiple ? " several" : " one") +
                         (changed ? " changed" : ""));
            Open(Complete(), c.Multiple);
            EXPECT_EQ(Form->AbortButton()->isVisible(), c.Multiple);
            if (changed) Form->FirstNameEdit()->setText("Marc");
            Messages.Shown.clear();
            // The first question is refused: the dialog stays; then agreed.
            Messages.Answers = {QMessageBox::Cancel, QMessageBox::Ok};
            const auto close = [&] {
                if (!strcmp(c.How, "esc")) QTest::keyClick(Form->LastNameEdit(), Qt::Key_Escape);
                else if (!strcmp(c.How, "no")) Form->NoButton()->click();
                else if (!strcmp(c.How, "abort")) Form->AbortButton()->click();
                else Form->close();
            };
            // With changes, the first close draws 'Changes will not be saved', answered Cancel, so
            // the dialog stays open.
            close();
            if (changed) {
                EXPECT_TRUE(Form->isVisible());
                EXPECT_EQ(Messages.Texts(), QStringList{"Changes will not be saved"});
                close();
            }
            EXPECT_FALSE(Form->isVisible());
            EXPECT_EQ(Form->result(), c.Result);
            // The question is asked again on the second close, this time answered OK, so a changed
            // dialog shows two boxes.
            EXPECT_EQ(Messages.Shown.size(), changed ? 2u : 0u);
        }
    }
}

TEST_F(EditFixture, EditorsOpenWithTheirSettingsAndGiveBackOnlyOnYes)
{
    TRespData r = Complete();
    r.Language = 2;
    r.SetResponsesText("AB");
    r.ScaleScores = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    // The same record is tried with No and then with Yes on each editor.
    for (const int answer : {TEntryDialog::ModalNo, TEntryDialog::ModalYes}) {
        Open(r);
        QString caption;
        bool disabled = false;
        QTimer::singleShot(0, Form.get(), [&] {
            TResponseEditForm* editor = Form->ResponseEditor();
            ASSERT_NE(editor, nullptr);
            caption = editor->windowTitle();
            disabled = !Form->EditResponsesButton()->isEnabled();
            // Typing B in Box(3) gives 'ABB' on Yes. On No the working responses stay 'AB'
            // followed by '*'.
            QTest::keyClick(editor->Box(3), Qt::Key_B);
            editor->done(answer);
        });
        Form->EditResponsesButton()->click();
        EXPECT_EQ(caption, "Edit responses: Tremblay, Luc Paul, #12345- French");
        EXPECT_TRUE(disabled);
        // The button that opened the editor is disabled while the editor is open and enabled again
        // afterwards.
        EXPECT_TRUE(Form->EditResponsesButton()->isEnabled());
        EXPECT_EQ(TextOf(Form->WorkingResponses()).substr(0, 3),
                  answer == TEntryDialog::ModalYes ? "ABB" : "AB*");

        QTimer::singleShot(0, Form.get(), [&] {
            TScaleEditForm* editor = Form->ScaleEditor();
            ASSERT_NE(editor, nullptr);
            caption = editor->windowTitle();
            disabled = !Form->EditScaleScoresButton()->isEnabled();
            EXPECT_EQ(editor->Field(1)->maxLength(), 2);
            EXPECT_EQ(editor->Field(1)->Format(), "99");
            // 30 is refused and 24 accepted for this scale.
            editor->Field(1)->setText("30");
            // Out of range: the editor stays open with its error.
            bool refused = false;
            // The refusal comes out of done as an exception, and the editor stays shown with its
            // error.
            try {
                editor->done(TEntryDialog::ModalYes);
            } catch (const std::exception&) {
                refused = true;
            }
            EXPECT_TRUE(refused);
            EXPECT_TRUE(editor->isVisible());
            editor->Field(1)->setText("24");
            editor->done(answer);
        });
        Form->EditScaleScoresButton()->click();
        EXPECT_EQ(caption, "Edit scale scores: Tremblay, Luc Paul, #12345");
        EXPECT_TRUE(disabled);
        // Field(1) of the editor is WorkingScales()[0]: 24 after Yes, the loaded 1 after No.
        EXPECT_EQ(Form->WorkingScales()[0], answer == TEntryDialog::ModalYes ? 24 : 1);
        // Only a Yes from the scale editor counts as a change to the dialog.
        EXPECT_EQ(Form->IsChanged(), answer == TEntryDialog::ModalYes);
    }
}

// --- backups ---------------------------------------------------------------------------

TEST_F(EditFixture, UntouchedDialogLeavesNoBackupAndBackupsOffLeaveNone)
{
    Settings.BackupEnabled = true;
    Open(Complete());
    const std::string name = Form->BackupFileName();
    ASSERT_FALSE(name.empty());
    EXPECT_EQ(fs::path(name).parent_path(), fs::path(Dir.Folder()));
    EXPECT_TRUE(fs::exists(name));  // reserved at once
    // Sixty focus changes on an unchanged dialog write nothing, because an unchanged dialog does
    // not count.
    for (int i = 0; i < 30; ++i) Form->AgeEdit()->setFocus(), Form->LastNameEdit()->setFocus();
    Form->NoButton()->click();
    // Destroying the unchanged dialog removes the file it reserved.
    Form.reset();
    EXPECT_TRUE(BackupFiles(Dir.Folder()).empty());

    Settings.BackupEnabled = false;
    Open(Complete());
    // With backups off, no name is reserved, even for a changed dialog closed with Yes.
    EXPECT_TRUE(Form->BackupFileName().empty());
    Form->FirstNameEdit()->setText("Marc");
    Form->done(TEntryDialog::ModalYes);
    EXPECT_EQ(Form->result(), TEntryDialog::ModalYes);
    Form.reset();
    EXPECT_TRUE(BackupFiles(Dir.Folder()).empty());
}

TEST_F(EditFixture, NoAfterANameChangeWritesAtOnceAndTheImporterReadsItBack)
{
    Settings.BackupEnabled = true;
    TRespData r = Complete();
    r.SetResponsesText("ABAB");
    Open(r);
    // 'É' is kept by the filter and must come back from the backup as it was typed.
    Type(Form->LastNameEdit(), QString::fromUtf8("Émond"));
    const std::string name = Form->BackupFileName();
    // OK answers 'Changes will not be saved'.
    Messages.Answers = {QMessageBox::Ok};
    Form->NoButton()->click();
    EXPECT_FALSE(Form->isVisible());
    TRespData back = ReadBackup(name);
    EXPECT_EQ(back.LastName(), "Émond");
    EXPECT_EQ(back.FirstName(), "Luc");
    // The loaded 'ABAB' comes back followed by '*' in the next item.
    EXPECT_EQ(back.ResponsesText().substr(0, 5), "ABAB*");
    Form.reset();
    // A changed edit's backup stays; no temporary file is left.
    EXPECT_EQ(BackupFiles(Dir.Folder()), std::vector<std::string>{fs::path(name).filename().string()});
}

TEST_F(EditFixture, EleventhFocusChangeWritesWithTheCounterSharedByTwoDialogs)
{
    Settings.BackupEnabled = true;
    Open(Complete());
    Form->FirstNameEdit()->setText("Marc");
    // The second dialog is never shown, yet it reserves its own backup name.
    auto second = std::make_unique<TEditForm>();
    second->LoadRecord(Complete());
    second->MiddleNameEdit()->setText("Jean");
    const std::string first = Form->BackupFileName(), other = second->BackupFileName();
    ASSERT_NE(first, other);
    // The focus handler is shared: it is called directly with each dialog's field as the new
    // focus.
    const TFocusHandler& focus = CurrentFocusHandler();
    // Six changes in the first, four in the second: nothing written yet.
    for (int i = 0; i < 6; ++i) focus(nullptr, Form->AgeEdit());
    for (int i = 0; i < 4; ++i) focus(nullptr, second->AgeEdit());
    EXPECT_EQ(fs::file_size(first), 0u);
    EXPECT_EQ(fs::file_size(other), 0u);
    // The eleventh writes, for the dialog where it happened.
    focus(nullptr, second->AgeEdit());
    EXPECT_EQ(fs::file_size(first), 0u);
    EXPECT_EQ(ReadBackup(other).MiddleName(), "Jean");
    // Writing resets the shared counter to 0.
    EXPECT_EQ(TEditForm::BackupCounter(), 0);
    // An unchanged dialog does not count.
    second->MiddleNameEdit()->setText("Paul");
    focus(nullptr, second->AgeEdit());
    EXPECT_EQ(TEditForm::BackupCounter(), 0);
    second.reset();
    // It was written before it went back to unchanged: still, nothing changed, so it goes.
    EXPECT_FALSE(fs::exists(other));
    // The focus handler went back to the first dialog's.
    for (int i = 0; i < 11; ++i) focus(nullptr, Form->AgeEdit());
    EXPECT_EQ(ReadBackup(first).FirstName(), "Marc");
}

TEST_F(EditFixture, FailingBackupStopsWithOneNoticeAndTheEditGoesOn)
{
    const std::string folder = Dir / "gone";
    fs::create_directories(folder);
    Settings.ImportDirectory = folder;
    Settings.BackupEnabled = true;
    Open(Complete());
    ASSERT_FALSE(Form->BackupFileName().empty());
    // The folder is removed after the backup name was reserved in it, so the write has nowhere to
    // go.
    fs::remove_all(folder);
    Form->FirstNameEdit()->setText("Marc");
    // Two failing writes must still lead to a single notice.
    Form->WriteBackupNow();
    Form->WriteBackupNow();
    EXPECT_TRUE(Messages.Shown.empty());  // told once the writer has finished
    // The notice arrives through the event loop, after the writer has finished.
    QCoreApplication::processEvents();
    ASSERT_EQ(Messages.Shown.size(), 1u);
    EXPECT_TRUE(Messages.Shown.front().Text.startsWith("The backup file "));
    Form->done(TEntryDialog::ModalYes);
    EXPECT_EQ(Form->result(), TEntryDialog::ModalYes);
    Form.reset();
    // The failed backup does not bring the removed folder back.
    EXPECT_FALSE(fs::exists(folder));
}

TEST_F(EditFixture, ABackupThatFailsPartWayLeavesTheLastCompleteOne)
{
    Settings.BackupEnabled = true;
    Open(Complete());
    const std::string name = Form->BackupFileName();
    ASSERT_FALSE(name.empty());
    Form->FirstNameEdit()->setText("Marc");
    Form->WriteBackupNow();
    ASSERT_EQ(ReadBackup(name).FirstName(), "Marc");
    // The size of the whole first backup, used as the file size limit below.
    const auto written = fs::file_size(name);
    // The next backup is longer than the disk now takes: its write fails part way.
    Form->FirstNameEdit()->setText("Marc-Antoine");
    Form->MiddleNameEdit()->setText("Jean-Baptiste");
    {
        struct rlimit previousLimit;
        ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &previousLimit), 0);
        struct rlimit limit = previousLimit;
        // The limit is the earlier backup's size, so the longer backup cannot be written whole.
        limit.rlim_cur = written;
        const auto previousSignal = std::signal(SIGXFSZ, SIG_IGN);  // the write fails with EFBIG instead
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
        Form->WriteBackupNow();
        ::setrlimit(RLIMIT_FSIZE, &previousLimit);
        // The signal setting is put back after the limit has been restored.
        std::signal(SIGXFSZ, previousSignal);
    }
    // The earlier backup, whole; no temporary file beside it.
    const TRespData back = ReadBackup(name);
    EXPECT_EQ(back.FirstName(), "Marc");
    EXPECT_EQ(back.MiddleName(), "Paul");
    EXPECT_EQ(back.LastName(), "Tremblay");
    // The size is unchanged, so nothing of the failed write reached the backup.
    EXPECT_EQ(fs::file_size(name), written);
    EXPECT_EQ(BackupFiles(Dir.Folder()), std::vector<std::string>{fs::path(name).filename().string()});
    // The person is told once, and the edit goes on.
    QCoreApplication::processEvents();
    ASSERT_EQ(Messages.Shown.size(), 1u);
    EXPECT_TRUE(Messages.Shown.front().Text.startsWith("The backup file "));
    Form->done(TEntryDialog::ModalYes);
    Form.reset();
    // The changed edit keeps the last complete backup.
    EXPECT_EQ(ReadBackup(name).FirstName(), "Marc");
}

TEST_F(EditFixture, AdministrationFileThatFailsToLoadGivesTheButtonAndCursorBack)
{
    // A folder without the administration files.
    TEditForm::AdminTextFolder() = Dir.Folder();
    Settings.AdminLanguage = 1;
    Settings.BackupEnabled = true;
    TRespData r = Complete();
    r.SetResponsesText("AB");
    Open(r);
    // RunAdministration returns false when no administration file can be loaded from the folder.
    EXPECT_FALSE(Form->RunAdministration());
    TEditForm::AdminTextFolder().clear();
    EXPECT_TRUE(Form->AdministerButton()->isEnabled());
    // No override cursor is left behind after the failure.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(TAdminForm::Current(), nullptr);
    // The error was shown; the working responses and the dialog are as they were.
    EXPECT_EQ(TestApp().Errors.size() + Messages.Shown.size(), 1u);
    EXPECT_EQ(TextOf(Form->WorkingResponses()).substr(0, 3), "AB*");
    EXPECT_FALSE(Form->IsChanged());
    EXPECT_TRUE(Form->isVisible());
}

TEST_F(EditFixture, AdministrationAnswersComeBackAndAreBackedUp)
{
    const std::string folder = Dir / "program";
    fs::create_directories(folder);
    fs::copy_file(std::string(ZIA_PROGRAM_DIR) + "/" + AdminTextFileName(0),
                  folder + "/" + AdminTextFileName(0));
    TEditForm::AdminTextFolder() = folder;
    Settings.AdminLanguage = 0;
    Settings.BackupEnabled = true;
    Open(Complete());
    bool disabled = false;
    // The respondent reads the help page, answers the first two items, and the window closes.
    std::function<void()> take = [&] {
        TAdminForm* admin = TAdminForm::Current();
        if (!admin || !admin->isVisible()) {
            QTimer::singleShot(10, take);
            return;
        }
        disabled = !Form->AdministerButton()->isEnabled();
        admin->findChild<QPushButton*>("HelpButton")->click();
        // Each answer button is clicked only if it is found, so a missing button does not crash
        // the timer.
        for (const char* answer : {"AnswerB", "AnswerA"})
            if (auto* button = admin->findChild<QPushButton*>(answer)) {
                button->click();
                admin->findChild<QPushButton*>("ItemRightButton")->click();
            }
        admin->close();
    };
    QTimer::singleShot(0, take);
    // RunAdministration returns only after the administration window has closed.
    const bool shown = Form->RunAdministration();
    TEditForm::AdminTextFolder().clear();
    EXPECT_TRUE(shown);
    EXPECT_TRUE(disabled);
    EXPECT_TRUE(Form->AdministerButton()->isEnabled());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    const std::string answers = TextOf(Form->WorkingResponses()).substr(0, 3);
    // Only the first answer, B, is checked; the rest of the working responses are taken as they
    // came.
    EXPECT_EQ(answers.front(), 'B');
    EXPECT_TRUE(Form->IsChanged());
    EXPECT_EQ(TestApp().Errors, std::vector<std::string>{});
    // Whatever was answered is the working state, and the backup holds it.
    EXPECT_EQ(ReadBackup(Form->BackupFileName()).ResponsesText().substr(0, 3), answers);
}
