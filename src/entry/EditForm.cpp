/*
 * The Edit Respondent dialog: RunEditDialog and RunAdministerRecord load a TRespData into it, run
 * it, and copy the fields back with SaveRecord only when the result calls for it. The name, ID,
 * gender and age fields are edited in place, while responses and scale scores are edited in nested
 * modal editors or filled by an administration window. FRecord keeps the loaded values, and
 * IsChanged compares the fields against them. While changes are pending, a CSV backup of the
 * record in progress is rewritten every eleventh focus change, on each administration page turn
 * and before a discard warning. A chained focus handler drives this and is unhooked again in the
 * destructor.
 */
#include "entry/EditForm.h"

#include "admin/AdminText.h"
#include "admin/SecuritySettings.h"
#include "admin/window/AdminForm.h"
#include "app/AtomicFile.h"
#include "app/HelpContexts.h"
#include "app/Program.h"
#include "app/TextCodec.h"
#include "app/Defaults.h"
#include "app/Utilities.h"
#include "entry/AnswerPanel.h"
#include "entry/ResponseEditForm.h"
#include "entry/ScaleEditForm.h"
#include "entry/FilteredEdit.h"
#include "io/Export.h"
#include "platform/qt/Beep.h"
#include "platform/FileSystem.h"
#include "platform/qt/Focus.h"
#include "platform/qt/Fonts.h"
#include "platform/qt/MessageBox.h"
#include "platform/qt/QuestionBox.h"
#include "scoring/Consistency.h"

#include <QApplication>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QSet>
#include <QVBoxLayout>
#include <QValidator>
#include <cstdio>
#include <iterator>
#include <stdexcept>
#include <unistd.h>

namespace {

QString Caption() { return ApplicationTitle(); }

// The characters a respondent file can hold: those of Windows-1252.
const QSet<char32_t>& Cp1252Characters()
{
    // Built once, on the first call, by converting each byte from 0x20 to 0xFF on its own. A byte
    // counts only when it becomes exactly one real character; a byte with no character, or one
    // that becomes the replacement character, drops out.
    static const QSet<char32_t> characters = [] {
        QSet<char32_t> set;
        for (int byte = 0x20; byte < 0x100; ++byte) {
            const std::string text = Cp1252ToUtf8(std::string(1, static_cast<char>(byte)));
            const QString unicode = QString::fromStdString(text);
            if (unicode.size() == 1 && unicode.at(0) != QChar::ReplacementCharacter &&
                !unicode.at(0).isNull())
                set.insert(unicode.at(0).unicode());
        }
        return set;
    }();
    return characters;
}

// Refuses, with the beep, a character the respondent file would store as "?".
class TCp1252Validator : public QValidator {
public:
    using QValidator::QValidator;
    // Checks the whole text after each edit; the first character outside the set makes the edit
    // Invalid, so the line edit refuses the keystroke or paste. A character outside the Basic
    // Multilingual Plane arrives as surrogate halves, which the set never holds.
    State validate(QString& input, int&) const override
    {
        for (const QChar ch : input)
            if (!Cp1252Characters().contains(ch.unicode())) {
                Beep();
                return Invalid;
            }
        return Acceptable;
    }
};

// Joins a and b with the separator, leaving out whichever is empty.
QString Join(const QString& a, const QString& sep, const QString& b)
{
    // For example, Join("Roy", ", ", "") gives "Roy", and Join("", ", ", "Ann") gives "Ann".
    if (a.isEmpty()) return b;
    if (b.isEmpty()) return a;
    return a + sep + b;
}

// Default-constructed and shared by every form, used only when the program has no settings object.
TDefaults& FallbackSettings()
{
    static TDefaults settings;
    return settings;
}

}  // namespace

// The focus-change handler a dialog installs, chained like the idle handler:
// its own step, then the handler it replaced.
struct TEditForm::TFocusLink {
    // Set to null by the destructor, so a call through a surviving link skips this form and only
    // passes the change on to Previous.
    TEditForm* Form;
    TFocusHandler Previous;
};

struct TEditForm::TFocusCall {
    std::shared_ptr<TFocusLink> Link;
    void operator()(QWidget* old, QWidget* now) const
    {
        if (Link->Form) Link->Form->FocusChanged(now);
        // Copied before the call, so the call works on its own copy even if the destructor moves
        // Previous out of the link meanwhile.
        const TFocusHandler previous = Link->Previous;
        if (previous) previous(old, now);
    }
};

// While the close checks run, the idle and focus-change steps of the dialog
// stand aside: their boxes move the focus and give idle time.
class TEditForm::TChecksRunning {
public:
    // Sets FChecksRunning for the life of this object and puts back the value it had before, so
    // nested scopes restore correctly.
    explicit TChecksRunning(TEditForm& form) : FRunning(form.FChecksRunning, true) {}

private:
    QScopedValueRollback<bool> FRunning;
};

TEditForm::TEditForm(QWidget* parent)
    : TEntryDialog(parent,
                   Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                       Qt::MSWindowsFixedSizeDialogHint,
                   HelpContext::EditRespondent)
{
    setObjectName(QStringLiteral("EditForm"));
    setWindowTitle(QStringLiteral(" Edit Respondent Information"));

    FFieldSheet = new QWidget(this);
    FFieldSheet->setObjectName(QStringLiteral("FieldPanel"));
    auto* grid = new QGridLayout(FFieldSheet);
    grid->setObjectName(QStringLiteral("FieldLayout"));
    grid->setContentsMargins(0, 0, 0, 0);
    // One grid row per field, in tab order: label in column 0, edit in column 1.
    FLastNameEdit = AddField(0, "&Last name", "LastNameEdit",
                             "Enter/edit respondent's last name (maximum 25 characters)");
    FFirstNameEdit = AddField(1, "&First name", "FirstNameEdit",
                              "Enter/edit respondent's first name (maximum 25 characters)");
    FMiddleNameEdit = AddField(2, "&Middle name", "MiddleNameEdit",
                               "Enter/edit respondent's middle name (maximum 25 characters)");
    FIDNumberEdit =
        AddField(3, "&ID number", "IDNumberEdit", "Enter/edit respondent's ID number (maximum 15 digits)");
    FGenderEdit = AddField(4, "&Gender", "GenderEdit", "Enter/edit respondent's gender (M or F)");
    FAgeEdit = AddField(5, "&Age", "AgeEdit", "Enter/edit respondent's age");
    // The lengths first: a format shorter than the field is carried on to
    // its end, so every ID position takes digits only and typed text is
    // never cut away unseen on saving.
    for (TFEdit* name : {FLastNameEdit, FFirstNameEdit, FMiddleNameEdit}) {
        name->setMaxLength(static_cast<int>(TRespData::NameSize));
        name->SetFormat(QStringLiteral("X"));
        name->setValidator(new TCp1252Validator(name));
    }
    FIDNumberEdit->setMaxLength(static_cast<int>(TRespData::IDNumberSize));
    FIDNumberEdit->SetFormat(QStringLiteral("9"));
    FGenderEdit->setMaxLength(static_cast<int>(TRespData::GenderSize));
    FGenderEdit->SetFormat(QStringLiteral("G"));
    // Two digits, so the highest age that can be typed is 99.
    FAgeEdit->setMaxLength(2);
    FAgeEdit->SetFormat(QStringLiteral("99"));

    auto* languageLabel = new QLabel(QStringLiteral("Language"), FFieldSheet);
    languageLabel->setObjectName(QStringLiteral("LanguageLabel"));
    FLanguageEdit = new QLineEdit(FFieldSheet);
    FLanguageEdit->setObjectName(QStringLiteral("LanguageEdit"));
    // For display only: LoadRecord fills it from the record's language, and SaveRecord never reads
    // it.
    FLanguageEdit->setEnabled(false);
    FLanguageEdit->setAccessibleName(QStringLiteral("Language"));
    languageLabel->setBuddy(FLanguageEdit);
    grid->addWidget(languageLabel, 6, 0);
    grid->addWidget(FLanguageEdit, 6, 1);

    const auto makeButton = [this](const char* text, const char* name, const char* hint) {
        auto* button = new QPushButton(QString::fromLatin1(text), this);
        button->setObjectName(QString::fromLatin1(name));
        button->setToolTip(QString::fromLatin1(hint));
        button->setStatusTip(QString::fromLatin1(hint));
        // Not auto-default, so Enter in a field does not press these buttons.
        button->setAutoDefault(false);
        return button;
    };
    FAdministerButton = makeButton("A&dminister", "AdministerButton", "Administer the test");
    FEditResponsesButton = makeButton("Edit &Responses", "EditResponsesButton", "Enter/edit test responses");
    FEditScaleScoresButton =
        makeButton("Edit &Scale Scores", "EditScaleScoresButton", "Enter/edit scale scores");
    connect(FAdministerButton, &QPushButton::clicked, this, [this] { RunAdministration(); });
    connect(FEditResponsesButton, &QPushButton::clicked, this, [this] { EditResponses(); });
    connect(FEditScaleScoresButton, &QPushButton::clicked, this, [this] { EditScaleScores(); });

    AnswerPanel()->SetHeading(QStringLiteral("Save changes?"));
    YesButton()->setToolTip(QStringLiteral("Save changes"));
    YesButton()->setStatusTip(QStringLiteral("Save changes"));
    NoButton()->setToolTip(QStringLiteral("Do not save changes"));
    NoButton()->setStatusTip(QStringLiteral("Do not save changes"));
    FAbortButton = new QPushButton(QStringLiteral("Abort"), AnswerPanel());
    FAbortButton->setObjectName(QStringLiteral("AbortButton"));
    FAbortButton->setToolTip(QStringLiteral("Abort all changes"));
    FAbortButton->setStatusTip(QStringLiteral("Abort all changes"));
    FAbortButton->setAutoDefault(false);
    AnswerPanel()->AddControl(FAbortButton);
    // Abort goes through done with ModalCancel, which still runs the discard warning of
    // CloseOtherwise.
    connect(FAbortButton, &QPushButton::clicked, this, [this] { done(ModalCancel); });
    // Shown only by SetMultiple(true).
    FAbortButton->setVisible(false);

    auto* buttons = new QBoxLayout(QBoxLayout::LeftToRight);
    buttons->setObjectName(QStringLiteral("EditButtonLayout"));
    FButtonLayout = buttons;
    buttons->addWidget(FAdministerButton);
    buttons->addWidget(FEditResponsesButton);
    buttons->addWidget(FEditScaleScoresButton);
    auto* left = new QVBoxLayout;
    left->setObjectName(QStringLiteral("EditLeftLayout"));
    left->addWidget(FFieldSheet);
    left->addStretch(1);
    left->addLayout(buttons);
    auto* row = new QHBoxLayout(this);
    row->setObjectName(QStringLiteral("EditLayout"));
    row->addLayout(left, 1);
    row->addWidget(AnswerPanel());
    // The dialog takes its layout's size hint and cannot be resized; ApplyFontDistances changes
    // that size when the font changes.
    row->setSizeConstraint(QLayout::SetFixedSize);

    // The table's order, then the buttons.
    QWidget* order[] = {FLastNameEdit,     FFirstNameEdit,       FMiddleNameEdit,
                        FIDNumberEdit,     FGenderEdit,          FAgeEdit,
                        FAdministerButton, FEditResponsesButton, FEditScaleScoresButton,
                        YesButton(),       NoButton(),           FAbortButton};
    // Chains each widget to the next, so Tab runs through the array from top to bottom.
    for (std::size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);
    ApplyFontDistances();
    FLastNameEdit->setFocus();

    // The backup name is taken now, which creates the file empty; without
    // a name (no folder, no right to write, every name taken) there is no backup.
    if (Settings().BackupEnabled)
        FBackupFileName = MakeDatedFileName(Settings().ImportFolder(), "BK", ".CSV");

    // SetFocusHandler returns the handler it replaces; that handler is kept in the shared link so
    // each focus change reaches this form first and then the earlier handler.
    FFocusLink = std::make_shared<TFocusLink>(TFocusLink{this, {}});
    FFocusLink->Previous = SetFocusHandler(TFocusCall{FFocusLink});
}

TEditForm::~TEditForm()
{
    // Unhooks only when the installed handler is still this form's own; if a later dialog chained
    // on top, its link still points here, and the null Form keeps that link inert.
    FFocusLink->Form = nullptr;
    const auto* current = CurrentFocusHandler().target<TFocusCall>();
    if (current && current->Link == FFocusLink) SetFocusHandler(std::move(FFocusLink->Previous));
    if (!FBackupFileName.empty()) {
        ::unlink(BackupTempName(FBackupFileName).c_str());
        // An edit that changed nothing leaves no backup; nor does one that
        // never wrote its file.
        if (!IsChanged()) ::unlink(FBackupFileName.c_str());
        else DeleteIfEmpty(FBackupFileName);
    }
}

TFEdit* TEditForm::AddField(int row, const char* label, const char* name, const char* hint)
{
    // The field sheet's layout is the grid made in the constructor, so the cast holds.
    auto* grid = static_cast<QGridLayout*>(FFieldSheet->layout());
    auto* field = new TFEdit(FFieldSheet);
    field->setObjectName(QString::fromLatin1(name));
    field->setToolTip(QString::fromLatin1(hint));
    field->setStatusTip(QString::fromLatin1(hint));
    QString plain = QString::fromLatin1(label);
    // The accessible name drops the mnemonic marker: "&Last name" becomes "Last name".
    plain.remove(QLatin1Char('&'));
    field->setAccessibleName(plain);
    auto* text = new QLabel(QString::fromLatin1(label), FFieldSheet);
    // The label gets the field's name with "Edit" replaced: "LastNameEdit" becomes
    // "LastNameLabel".
    text->setObjectName(QString::fromLatin1(name).replace(QStringLiteral("Edit"), QStringLiteral("Label")));
    text->setBuddy(field);
    grid->addWidget(text, row, 0);
    grid->addWidget(field, row, 1);
    return field;
}

// Distances of the default font, growing with a larger one; a name field
// shows its 25 characters.
void TEditForm::ApplyFontDistances()
{
    // A FontChange can arrive before the constructor has built the layout.
    if (!layout()) return;
    const int m = FontScaled(this, 10);
    layout()->setContentsMargins(m, m, m, m);
    layout()->setSpacing(m);
    auto* grid = static_cast<QGridLayout*>(FFieldSheet->layout());
    grid->setHorizontalSpacing(m);
    grid->setVerticalSpacing(FontScaled(this, 4));
    const QFontMetrics fm(FLastNameEdit->font());
    // Example: with an average character width of 7 and m of 10, the frame is 24 and a name field
    // is 7 × 26 + 24 = 206 pixels wide.
    const int frame = 2 * fm.averageCharWidth() + m;
    const int nameWidth = fm.averageCharWidth() * 26 + frame;
    for (TFEdit* name : {FLastNameEdit, FFirstNameEdit, FMiddleNameEdit}) name->setFixedWidth(nameWidth);
    FIDNumberEdit->setFixedWidth(fm.horizontalAdvance(QString(16, u'0')) + frame);
    FGenderEdit->setFixedWidth(fm.horizontalAdvance(QStringLiteral("MM")) + frame);
    FAgeEdit->setFixedWidth(fm.horizontalAdvance(QStringLiteral("000")) + frame);
    FLanguageEdit->setFixedWidth(fm.horizontalAdvance(QStringLiteral("EnglishW")) + frame);
    grid->setColumnStretch(2, 1);
    // Pins the answer panel to its own hint, so the panel does not stretch when the dialog's width
    // changes.
    AnswerPanel()->setFixedWidth(AnswerPanel()->sizeHint().width());
    // The three buttons stand in a row below the fields, or, when a large
    // font makes the row wider than the fields, one above the other.
    grid->invalidate();
    // The row's width is the three buttons' hints plus two spacings of m; for example, with hints
    // of 90, 110 and 120 and m of 10, it is 340. If the grid is narrower than that, the buttons
    // stack vertically.
    int row = 2 * m;
    for (QPushButton* b : {FAdministerButton, FEditResponsesButton, FEditScaleScoresButton})
        row += b->sizeHint().width();
    FButtonLayout->setSpacing(m);
    FButtonLayout->setDirection(row > grid->sizeHint().width() ? QBoxLayout::TopToBottom
                                                               : QBoxLayout::LeftToRight);
}

void TEditForm::changeEvent(QEvent* event)
{
    TEntryDialog::changeEvent(event);
    // Checks FFieldSheet because the base class can get a FontChange before the fields exist.
    if (event->type() == QEvent::FontChange && FFieldSheet) ApplyFontDistances();
}

const TDefaults& TEditForm::Settings() const
{
    // Falls back to the shared default settings when the program has none.
    return Program().Settings ? *Program().Settings : FallbackSettings();
}

// --- the record -----------------------------------------------------------------

void TEditForm::LoadRecord(const TRespData& record)
{
    // The loaded record stays as the baseline for IsChanged and as the starting point of each
    // backup record.
    FRecord = record;
    FLastNameEdit->setText(QString::fromStdString(record.LastName()));
    FFirstNameEdit->setText(QString::fromStdString(record.FirstName()));
    FMiddleNameEdit->setText(QString::fromStdString(record.MiddleName()));
    FIDNumberEdit->setText(QString::fromStdString(record.IDNumber()));
    FGenderEdit->setText(QString::fromStdString(record.Gender()));
    // An age of 0 shows as "0", which CloseWithYes treats the same as no age.
    FAgeEdit->setText(QString::number(record.Age));
    FResponses = record.Responses;
    FScales = record.ScaleScores;
    // Language 2 shows as French; any other value shows as English.
    FLanguageEdit->setText(record.Language == 2 ? QStringLiteral("French") : QStringLiteral("English"));
}

void TEditForm::SaveRecord(TRespData& record) const
{
    record.SetLastName(FLastNameEdit->text().toStdString());
    record.SetFirstName(FFirstNameEdit->text().toStdString());
    record.SetMiddleName(FMiddleNameEdit->text().toStdString());
    record.SetIDNumber(FIDNumberEdit->text().toStdString());
    // Only the first character of the gender is stored.
    record.SetGender(FGenderEdit->text().left(1).toStdString());
    bool ok = false;
    const int age = FAgeEdit->text().trimmed().toInt(&ok);
    // Empty or non-numeric text stores an age of 0.
    record.Age = static_cast<std::int16_t>(ok ? age : 0);
    record.Responses = FResponses;
    record.ScaleScores = FScales;
}

bool TEditForm::IsChanged() const
{
    const auto differs = [](const TFEdit* field, const std::string& loaded) {
        return field->text() != QString::fromStdString(loaded);
    };
    return differs(FLastNameEdit, FRecord.LastName()) || differs(FFirstNameEdit, FRecord.FirstName()) ||
           differs(FMiddleNameEdit, FRecord.MiddleName()) || differs(FIDNumberEdit, FRecord.IDNumber()) ||
           differs(FGenderEdit, FRecord.Gender()) || FAgeEdit->text() != QString::number(FRecord.Age) ||
           // Blank is a class of its own: items marked omitted after
           // "Invalid responses." are a change worth saving.
           TRespData::ResponsesDiffer(FResponses, FRecord.Responses, true) ||
           TRespData::ScalesDiffer(FScales, FRecord.ScaleScores, false);
}

QString TEditForm::DisplayName() const
{
    // Example: last name "Roy", first name "Ann", no middle name, ID "123" gives "Roy, Ann, #123";
    // with no ID it gives "Roy, Ann".
    const QString given = Join(FFirstNameEdit->text(), QStringLiteral(" "), FMiddleNameEdit->text());
    const QString name = Join(FLastNameEdit->text(), QStringLiteral(", "), given);
    return Join(name, QStringLiteral(", #"), FIDNumberEdit->text());
}

void TEditForm::SetMultiple(bool multiple)
{
    FMultiple = multiple;
    FAbortButton->setVisible(multiple);
}

// --- closing ------------------------------------------------------------------------

void TEditForm::done(int result)
{
    // Yes goes to the base dialog's done unchanged; every other result has to get past
    // CloseOtherwise here.
    if (result == ModalYes) {
        TEntryDialog::done(result);
        return;
    }
    const bool abort = result == ModalCancel;
    if (!CloseOtherwise()) return;
    // Calls QDialog::done directly, skipping the base dialog's done. Abort ends as ModalCancel and
    // anything else as ModalNo.
    QDialog::done(abort ? ModalCancel : ModalNo);
}

// Esc and the close box: Abort when several respondents are edited in a row, else No.
void TEditForm::reject() { done(FMultiple ? ModalCancel : ModalNo); }

// True only for Ok, meaning "go on anyway"; any other answer puts the focus on the field at fault
// and refuses.
bool TEditForm::Warn(const QString& text, int helpContext, QWidget* field)
{
    const QMessageBox::StandardButton answer = ShowMessageBox(
        Caption(), text, TMsgKind::Warning, QMessageBox::Ok | QMessageBox::Cancel | QMessageBox::Help,
        QMessageBox::Ok, helpContext);
    if (answer == QMessageBox::Ok) return true;
    if (field) field->setFocus(Qt::OtherFocusReason);
    return false;
}

bool TEditForm::CloseWithYes()
{
    // The checks run in this order, and the first warning answered with something other than Ok
    // stops the close. Each empty field only warns, so Ok lets the record close with the field
    // empty.
    TChecksRunning running(*this);
    using namespace HelpContext;
    const auto empty = [](const TFEdit* field) { return field->text().trimmed().isEmpty(); };
    if (empty(FLastNameEdit) && !Warn(QStringLiteral("No last name specified."), MissingEntry, FLastNameEdit))
        return false;
    if (empty(FFirstNameEdit) &&
        !Warn(QStringLiteral("No first name specified."), MissingEntry, FFirstNameEdit))
        return false;
    if (empty(FMiddleNameEdit) &&
        !Warn(QStringLiteral("No middle name specified."), MissingEntry, FMiddleNameEdit))
        return false;
    if (empty(FIDNumberEdit) && !Warn(QStringLiteral("No ID number specified."), MissingEntry, FIDNumberEdit))
        return false;
    if (empty(FGenderEdit) &&
        !Warn(QStringLiteral("No gender specified. Male norms will be used."), MissingEntry, FGenderEdit))
        return false;
    const QString ageText = FAgeEdit->text();
    // Empty and "0" both count as no age. A typed age outside 15 to 64 warns as unlikely: for
    // example, "12" or "70".
    if (ageText.isEmpty() || ageText == QStringLiteral("0")) {
        if (!Warn(QStringLiteral("No age specified."), MissingEntry, FAgeEdit)) return false;
    } else {
        const int age = ageText.toInt();
        if ((age < 15 || age > 64) &&
            !Warn(QStringLiteral("Unlikely age specified."), UnlikelyEntry, FAgeEdit))
            return false;
    }
    // Blank answers are not counted as invalid. The warning comes only when some items are invalid
    // but fewer than ZIA_ITEMS; if the person does not choose Ok, the response editor opens and
    // the close is refused.
    int invalid = 0;
    for (char ch : FResponses)
        if (ch != ' ' && !TRespData::IsValidResponse(ch)) ++invalid;
    if (invalid >= 1 && invalid < ZIA_ITEMS &&
        !Warn(QStringLiteral("Invalid responses."), UnlikelyEntry, FEditResponsesButton)) {
        EditResponses();
        return false;
    }
    // The last check: the consistency check's verdict decides, and any question it has is asked
    // through AskQuestion.
    return CheckConsistency(FResponses, FScales, false, [](const TQuestion& q) { return AskQuestion(q); });
}

bool TEditForm::CloseOtherwise()
{
    TChecksRunning running(*this);
    // An unchanged record closes with no question. A changed one is backed up first, so the edits
    // discarded after Ok still sit in the backup file.
    if (!IsChanged()) return true;
    WriteBackupNow();
    return ShowMessageBox(Caption(), QStringLiteral("Changes will not be saved"), TMsgKind::Warning,
                          QMessageBox::Ok | QMessageBox::Cancel) == QMessageBox::Ok;
}

// --- the other ways in --------------------------------------------------------------

void TEditForm::EditResponses()
{
    // Guards against opening a second editor; FResponseEditor also lets BackupRecord read the
    // answers still being edited.
    if (FResponseEditor) return;
    TResponseEditForm editor(this);
    editor.setWindowTitle(QStringLiteral("Edit responses: ") + DisplayName());
    editor.SetChoices(QStringLiteral(" : |A:A|B:B"));
    editor.SetResponses(FResponses);
    editor.SetLanguage(FRecord.Language);
    FEditResponsesButton->setEnabled(false);
    FResponseEditor = &editor;
    const int result = editor.exec();
    FResponseEditor = nullptr;
    FEditResponsesButton->setEnabled(true);
    // Only a Yes from the editor keeps its responses; any other result leaves FResponses as it
    // was.
    if (result == ModalYes) FResponses = editor.GetResponses();
}

void TEditForm::EditScaleScores()
{
    if (FScaleEditor) return;
    TScaleEditForm editor(this);
    editor.setWindowTitle(QStringLiteral("Edit scale scores: ") + DisplayName());
    editor.SetHeading(QStringLiteral("Keep changes?"));
    editor.SetFieldWidth(QStringLiteral("##"));
    editor.SetFieldFormat(QStringLiteral("9"));
    // Each scale score must lie between 0 and 24.
    editor.SetRange(0, 24);
    editor.SetScores(FScales);
    FEditScaleScoresButton->setEnabled(false);
    FScaleEditor = &editor;
    const int result = editor.exec();
    FScaleEditor = nullptr;
    FEditScaleScoresButton->setEnabled(true);
    if (result == ModalYes) FScales = editor.GetScores();
}

bool TEditForm::RunAdministration()
{
    // The button comes back on every path; the administration window keeps
    // the hourglass to the loading of its file.
    FAdministerButton->setEnabled(false);
    // Re-enables the button when the function returns, including on the early return after a
    // failed load.
    struct TButtonBack {
        QPushButton* Button;
        ~TButtonBack() { Button->setEnabled(true); }
    } buttonBack{FAdministerButton};
    bool shown = false;
    {
        // A default security setting, built once, used when the program has none.
        static const TSecuritySettings noSecurity;
        const TSecuritySettings& security = Program().Security ? *Program().Security : noSecurity;
        TAdminForm admin(Settings().AdminFont, security);
        // Every page turn is backed up: a crash keeps the answers up to the last Back or Next.
        admin.SetBackupCallback([this] { WriteBackupNow(); });
        // Once backing up has stopped, the administration window gets no backup file name.
        admin.SetBackupFile(FBackupStopped ? std::string() : FBackupFileName, DisplayName());
        admin.SetStartingAnswers(std::string(FResponses.begin(), FResponses.end()));
        const std::string folder = AdminTextFolder().empty() ? ProgramFolder() : AdminTextFolder();
        // If the item text cannot be loaded, the function returns false without showing the window
        // or writing a backup.
        if (!admin.LoadFile(AddBackslash(folder) + AdminTextFileName(Settings().AdminLanguage))) return false;
        admin.SetItemCount(ZIA_ITEMS);
        // Set only while exec runs, so BackupRecord can take the live answers and BackupFailed can
        // hold its notice back.
        FAdminForm = &admin;
        admin.exec();
        FAdminForm = nullptr;
        shown = true;
        const std::string answers = admin.GetResponses();
        // Copies at most ZIA_ITEMS answers; a shorter answer string leaves the remaining responses
        // as they were.
        for (int i = 0; i < ZIA_ITEMS && i < static_cast<int>(answers.size()); ++i)
            FResponses[std::size_t(i)] = answers[std::size_t(i)];
    }
    WriteBackupNow();
    // Shows any backup failure notice that was held back while the test was on the screen.
    ShowBackupNotice();
    return shown;
}

// One folder shared by every form; when it is empty, the item text is read from the program's
// folder.
std::string& TEditForm::AdminTextFolder()
{
    static std::string folder;
    return folder;
}

// --- backups ----------------------------------------------------------------------------

int& TEditForm::BackupCounter()
{
    // Shared by every edit form, so focus changes in one form count toward the next backup of any
    // other.
    static int counter = 0;
    return counter;
}

std::string TEditForm::BackupTempName(const std::string& backupName)
{
    // "BK120915~.CSV": a leftover still matches "BK*.CSV" and is pruned with the backups.
    return ChangeFileExt(backupName, "") + "~.CSV";
}

void TEditForm::FocusChanged(QWidget* now)
{
    // Focus changes during the close checks, and changes to no widget, are ignored.
    if (FChecksRunning || !now) return;
    // Only a focus change in this dialog or in one it opened counts: with a
    // dialog open over another, the one below keeps still.
    for (QWidget* w = now->window(); w; w = w->parentWidget() ? w->parentWidget()->window() : nullptr) {
        if (w != this) continue;
        if (IsChanged()) BackupTick();
        return;
    }
}

void TEditForm::BackupTick()
{
    int& counter = BackupCounter();
    // Counts only focus changes made while the record is changed; the eleventh such change writes
    // a backup and starts the count again.
    if (++counter <= 10) return;
    counter = 0;
    WriteBackupNow();
}

TRespData TEditForm::BackupRecord() const
{
    // The fields' current values, plus the answers in whichever nested window is open at the
    // moment.
    TRespData record = FRecord;
    SaveRecord(record);
    if (FAdminForm) {
        const std::string answers = FAdminForm->GetResponses();
        for (int i = 0; i < ZIA_ITEMS && i < static_cast<int>(answers.size()); ++i)
            record.Responses[std::size_t(i)] = answers[std::size_t(i)];
    } else if (FResponseEditor) {
        record.Responses = FResponseEditor->GetResponses();
    } else if (FScaleEditor) {
        record.ScaleScores = FScaleEditor->GetScores();
    }
    return record;
}

void TEditForm::WriteBackupNow()
{
    // Any attempt to write, even one that does nothing, starts the focus count over.
    BackupCounter() = 0;
    if (FBackupFileName.empty() || FBackupStopped) return;
    // A new file under a name of its own, then renamed over the backup: a
    // crash in the middle leaves the last complete backup.  The exporter
    // writes the temporary by its name.
    TAtomicFileOptions options;
    options.TempName = BackupTempName(FBackupFileName);
    options.Sync = false;
    TAtomicFile file(FBackupFileName, options);
    try {
        TRespData record = BackupRecord();
        TExportCommaDelim exporter;
        file.Adopt();
        exporter.Open(file.TempName());
        exporter.WriteRecord(record);
        exporter.Close();
        // A failed rename is turned into an exception, so it is handled below like any failed
        // write.
        if (file.Commit() != 0) throw std::runtime_error("Error renaming " + file.TempName());
    } catch (const std::exception& e) {
        // Gives up the temporary file, leaving the last complete backup in place.
        file.Abandon();
        BackupFailed(e.what());
    }
}

// A backup that cannot be written never stops the edit or the test: backing
// up stops, and the person is told once, when no test is on the screen.
void TEditForm::BackupFailed(const std::string& reason)
{
    FBackupStopped = true;
    std::string text = reason;
    // Drops a leading "code|" part of the error text, keeping only the message.
    if (const auto bar = text.find('|'); bar != std::string::npos) text = text.substr(bar + 1);
    FBackupNotice = QStringLiteral("The backup file %1 could not be written (%2). No more backups of this "
                                   "respondent will be made.")
                        .arg(QString::fromStdString(FBackupFileName), QString::fromStdString(text));
    // Told once the handler that wrote (a focus change, a close) has finished.
    if (!FAdminForm)
        QMetaObject::invokeMethod(
            this, [this] { ShowBackupNotice(); }, Qt::QueuedConnection);
}

void TEditForm::ShowBackupNotice()
{
    // Cleared before the box is shown, so a call made while the box is open finds nothing and the
    // notice is shown once.
    if (FBackupNotice.isEmpty()) return;
    const QString text = FBackupNotice;
    FBackupNotice.clear();
    ShowMessageBox(Caption(), text, TMsgKind::Warning, QMessageBox::Ok);
}

// --- the command's dialog -------------------------------------------------------------

int RunEditDialog(TRespData& record, bool multiple, QWidget* parent)
{
    TEditForm form(parent);
    form.LoadRecord(record);
    form.SetMultiple(multiple);
    const int result = form.exec();
    // Anything other than Yes is returned as it is, with the record untouched.
    if (result != TEditForm::ModalYes) return result;
    // A Yes with nothing changed returns ModalNo, so the caller sees nothing saved.
    if (!form.IsChanged()) return TEditForm::ModalNo;
    form.SaveRecord(record);
    return TEditForm::ModalYes;
}

bool RunAdministerRecord(TRespData& record, QWidget* parent)
{
    TEditForm form(parent);
    form.LoadRecord(record);
    // False when the item text failed to load; the record is then left untouched.
    if (!form.RunAdministration()) return false;
    // The fields were loaded from the record and never shown for editing, so in practice only the
    // responses change; they are copied back together with the rest.
    form.SaveRecord(record);
    return true;
}
