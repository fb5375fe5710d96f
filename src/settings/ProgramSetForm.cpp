/*
 * A settings dialog for the three working folders, the screen font, the security password with its
 * start check, and the backup files. LoadSettings keeps two copies of the settings: FSettings,
 * which the folder and font buttons edit in place, and FLoaded, the baseline each control handler
 * compares with before calling SetChanged. FLoading is raised while the controls are filled, so
 * the signals fired by that filling mark nothing. TakeSettings reads the backup controls into
 * FSettings, and TakeSecurity writes the password and start box into the referenced security
 * settings. LayoutDialog places every control by hand and then calls ShowFolders, so the folder
 * captions are shortened to the buttons' final width.
 */
#include "settings/ProgramSetForm.h"

#include "admin/SecuritySettings.h"
#include "app/HelpContexts.h"
#include "app/Utilities.h"
#include "platform/qt/FileDialog.h"
#include "platform/qt/Fonts.h"
#include "platform/qt/MessageBox.h"

#include <QCheckBox>
#include <QDir>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>

namespace {
// Used both as the window title and as the caption of the days warning.
const char* const kCaption = "Program Settings";

// Two names of one folder ("/a/b/" and "/a/b") are the same folder.
QString FolderKey(const QString& folder) { return folder.isEmpty() ? QString() : QDir::cleanPath(folder); }

// Puts the process's current folder back when the scope ends, whatever the
// folder dialog did to it.
class TCurrentFolderKeeper {
public:
    // The folder is read here, so the keeper must be made before the dialog opens; whatever that
    // dialog changes is undone when the keeper leaves scope.
    TCurrentFolderKeeper() : FFolder(QDir::currentPath()) {}
    // Runs on every way out of the scope, including stack unwinding.
    ~TCurrentFolderKeeper() { QDir::setCurrent(FFolder); }
    // Copying is deleted so that each saved folder is restored only once.
    TCurrentFolderKeeper(const TCurrentFolderKeeper&) = delete;
    TCurrentFolderKeeper& operator=(const TCurrentFolderKeeper&) = delete;

private:
    QString FFolder;
};
}  // namespace

// FSecurity is held by reference: the security settings must outlive the dialog, and only
// TakeSecurity writes to them.
TProgramSetForm::TProgramSetForm(TSecuritySettings& security, QWidget* parent)
    : TSettingsDialog(QStringLiteral("ProgramSetForm"), QString::fromLatin1(kCaption), parent),
      FSecurity(security)
{
    // Created in the order Tab visits them: group by group, then the answers.
    FDirectoryGroup = MakeGroup("Directory", QStringLiteral("Program Directories ..."));
    FDataDirButton = MakeButton(FDirectoryGroup.Panel, "DataDirButton", "Change location of data files");
    FImportDirButton =
        MakeButton(FDirectoryGroup.Panel, "ImportDirButton", "Change location of import files");
    FOutputDirButton =
        MakeButton(FDirectoryGroup.Panel, "OutputDirButton", "Change location of output files");
    // The folder is captured by value, so each button edits its own setting through FolderSetting.
    for (TFolder folder : {TFolder::Data, TFolder::Import, TFolder::Output})
        connect(FolderButton(folder), &QPushButton::clicked, this,
                [this, folder] { FolderButtonClick(folder); });

    FFontGroup = MakeGroup("Font", QStringLiteral("Screen Font ..."));
    FScreenFontButton = MakeButton(FFontGroup.Panel, "ScreenFontButton", "Change font used in most windows");
    connect(FScreenFontButton, &QPushButton::clicked, this, [this] { FontButtonClick(); });

    FSecurityGroup = MakeGroup("Security", QStringLiteral("Security ..."));
    FPasswordLabel = new QLabel(QStringLiteral("&Password"), FSecurityGroup.Panel);
    FPasswordLabel->setObjectName(QStringLiteral("PasswordLabel"));
    FPasswordEdit = new QLineEdit(FSecurityGroup.Panel);
    FPasswordEdit->setObjectName(QStringLiteral("PasswordEdit"));
    FPasswordEdit->setToolTip(QStringLiteral("Change security password"));
    FPasswordEdit->setMaxLength(MaxPasswordLength);
    FPasswordLabel->setBuddy(FPasswordEdit);
    // textEdited fires only when the user types, not on setText, so neither LoadSettings nor the
    // upper-casing in PasswordEdited calls the handler again.
    connect(FPasswordEdit, &QLineEdit::textEdited, this,
            [this](const QString& text) { PasswordEdited(text); });
    FStartCheckBox = new QCheckBox(QStringLiteral("&Check password at program start"), FSecurityGroup.Panel);
    FStartCheckBox->setObjectName(QStringLiteral("StartCheckBox"));
    FStartCheckBox->setToolTip(QStringLiteral("If selected, password will be checked when software starts"));
    // The start box is compared with the live security settings, because the start check is not
    // part of TDefaults.
    connect(FStartCheckBox, &QCheckBox::toggled, this, [this](bool on) {
        if (!FLoading && on != FSecurity.CheckAtStart) SetChanged();
    });

    FBackupGroup = MakeGroup("Backup", QStringLiteral("Backup ..."));
    FBackupCheckBox = new QCheckBox(QStringLiteral("&Backup files"), FBackupGroup.Panel);
    FBackupCheckBox->setObjectName(QStringLiteral("BackupCheckBox"));
    FBackupCheckBox->setToolTip(QStringLiteral("If selected, backups will be made when changing data"));
    // Toggling back to the loaded state does not call SetChanged.
    connect(FBackupCheckBox, &QCheckBox::toggled, this, [this](bool on) {
        if (!FLoading && on != FLoaded.BackupEnabled) SetChanged();
    });
    FBackupLabel = new QLabel(QStringLiteral("Nu&mber of days to keep backups"), FBackupGroup.Panel);
    FBackupLabel->setObjectName(QStringLiteral("BackupLabel"));
    FBackupEdit = new QLineEdit(FBackupGroup.Panel);
    FBackupEdit->setObjectName(QStringLiteral("BackupEdit"));
    FBackupEdit->setToolTip(QStringLiteral("Number of days to keep backups"));
    FBackupEdit->setMaxLength(MaxDaysLength);
    FBackupLabel->setBuddy(FBackupEdit);
    // textChanged also fires on setText, which is why DaysChanged returns early while FLoading is
    // set.
    connect(FBackupEdit, &QLineEdit::textChanged, this, [this](const QString& text) { DaysChanged(text); });

    // The answers are made last so that Tab reaches them last, and before LayoutDialog, which
    // arranges and places them.
    MakeAnswers(HelpContext::ProgramSettings);
    LayoutDialog();
}

TProgramSetForm::~TProgramSetForm() = default;

// autoDefault is off so that a focused folder or font button does not take over Enter from the
// dialog's default Yes button.
QPushButton* TProgramSetForm::MakeButton(QWidget* parent, const char* name, const char* hint)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setToolTip(QString::fromLatin1(hint));
    button->setAutoDefault(false);
    return button;
}

// The returned reference points into FSettings, so writing through it edits the working copy. An
// enum value outside the three cases also ends at the output folder.
std::string& TProgramSetForm::FolderSetting(TFolder folder)
{
    switch (folder) {
    case TFolder::Data:
        return FSettings.DataDirectory;
    case TFolder::Import:
        return FSettings.ImportDirectory;
    case TFolder::Output:
        break;
    }
    return FSettings.OutputDirectory;
}

// Falls through to the output button in the same way as FolderSetting, so every path returns a
// button.
QPushButton* TProgramSetForm::FolderButton(TFolder folder) const
{
    switch (folder) {
    case TFolder::Data:
        return FDataDirButton;
    case TFolder::Import:
        return FImportDirButton;
    case TFolder::Output:
        break;
    }
    return FOutputDirButton;
}

// FSettings is the copy the dialog edits and FLoaded the baseline for change checks; both start
// out equal.
void TProgramSetForm::LoadSettings(const TDefaults& settings)
{
    FLoading = true;
    FSettings = settings;
    FLoaded = settings;
    ShowFolders();
    ShowFontName();
    // The stored password is shown upper-cased and cut to MaxPasswordLength, the same form
    // TakeSecurity writes back.
    FPasswordEdit->setText(QString::fromStdString(FSecurity.Password).toUpper().left(MaxPasswordLength));
    FStartCheckBox->setChecked(FSecurity.CheckAtStart);
    FBackupCheckBox->setChecked(settings.BackupEnabled);
    FBackupEdit->setText(QString::number(settings.BackupDays));
    FLoading = false;
    // Laid out again because the font name and the folders can change the widths.
    LayoutDialog();
}

// The folders and the font are already in FSettings from their click handlers; only the two backup
// fields are read here. The days are stored without a range check, so a number DaysChanged warned
// about is stored anyway.
const TDefaults& TProgramSetForm::TakeSettings()
{
    FSettings.BackupEnabled = FBackupCheckBox->isChecked();
    FSettings.BackupDays = StrToIntDefault(FBackupEdit->text().toStdString(), 0);
    return FSettings;
}

// The password is upper-cased and cut again, since the edit may still hold text typed past
// PasswordEdited.
void TProgramSetForm::TakeSecurity()
{
    FSecurity.Password = FPasswordEdit->text().toUpper().left(MaxPasswordLength).toStdString();
    FSecurity.CheckAtStart = FStartCheckBox->isChecked();
    // An empty password also clears CheckAtAdminEnd, which has no control here; with a password
    // that check is left as it was.
    if (FSecurity.Password.empty()) {
        FSecurity.CheckAtStart = false;
        FSecurity.CheckAtAdminEnd = false;
    }
}

// The caption keeps "&Data: " whole and shortens the folder with an
// ellipsis to what is left of the button, less a margin for its frame.
void TProgramSetForm::ShowFolders()
{
    // Less is a margin in default-font pixels and is scaled with the font. Data has a smaller
    // margin than the other two folders.
    struct TShown {
        TFolder Folder;
        const char* Prefix;
        int Less;
    };
    for (const TShown& s : {TShown{TFolder::Data, "&Data: ", 20}, TShown{TFolder::Import, "&Import: ", 25},
                            TShown{TFolder::Output, "&Output: ", 25}}) {
        QPushButton* button = FolderButton(s.Folder);
        const QFontMetrics metrics(button->font());
        const QString prefix = QString::fromLatin1(s.Prefix);
        // '&' only marks the mnemonic and is not drawn, so it is removed before measuring. Example
        // at the default font: a 300-pixel button with a 40-pixel "Data: " leaves 300 - 20 - 40 =
        // 240 pixels for the folder.
        const int room = button->width() - FontScaled(this, s.Less) -
                         metrics.horizontalAdvance(QString(prefix).remove(QLatin1Char('&')));
        const QString folder = QString::fromStdString(FolderSetting(s.Folder));
        // Before the first layout the button may be narrower than the prefix; the room is then
        // clamped to 0 so the elided folder comes out empty rather than being given a negative
        // width.
        button->setText(prefix + LiteralText(metrics.elidedText(folder, Qt::ElideMiddle, std::max(room, 0))));
    }
}

void TProgramSetForm::FolderButtonClick(TFolder folder)
{
    std::string& setting = FolderSetting(folder);
    QString chosen;
    {
        TCurrentFolderKeeper keeper;
        TFileDialogRequest request;
        request.Kind = TFileDialogKind::Folder;
        request.Title = QStringLiteral("Select Folder");
        // With no folder set yet, the dialog opens at the home folder.
        request.Folder = setting.empty() ? QDir::homePath() : QString::fromStdString(setting);
        // The keeper's scope ends right after the dialog, before the setting is compared or
        // changed.
        chosen = ShowFileDialog(request);
    }
    // Cleaned paths are compared, so choosing "/a/b/" when "/a/b" is set is not a change. An empty
    // result leaves the setting as it was.
    if (chosen.isEmpty() || FolderKey(chosen) == FolderKey(QString::fromStdString(setting))) return;
    // Stored cleaned, so later comparisons and captions see one form of the path.
    setting = QDir::cleanPath(chosen).toStdString();
    SetChanged();
    ShowFolders();
}

void TProgramSetForm::ShowFontName()
{
    // The whole name is shown; the layout widens the column for it.
    FScreenFontButton->setText(QStringLiteral("Fon&t: ") +
                               LiteralText(QString::fromStdString(FSettings.ScreenFont.Name)));
}

void TProgramSetForm::FontButtonClick()
{
    // ChooseFontSpec edits FSettings.ScreenFont in place; when it returns false, nothing is marked
    // or redrawn.
    if (!ChooseFontSpec(FSettings.ScreenFont)) return;
    // Confirming counts as a change, even for the same font.
    SetChanged();
    ShowFontName();
    // A longer font name can widen the column, so the layout is redone.
    LayoutDialog();
}

void TProgramSetForm::PasswordEdited(const QString& text)
{
    // Passwords are kept in upper case: what is typed is shown that way.
    const QString upper = text.toUpper();
    if (upper != text) {
        // setText puts the cursor at the end, so it is put back where the user was typing.
        const int cursor = FPasswordEdit->cursorPosition();
        FPasswordEdit->setText(upper);
        FPasswordEdit->setCursorPosition(cursor);
    }
    // Compared with the stored password, so retyping it exactly in upper case is not a change.
    if (!FLoading && upper.toStdString() != FSecurity.Password) SetChanged();
}

void TProgramSetForm::DaysChanged(const QString& text)
{
    // Nothing is checked or warned about while LoadSettings fills the edit.
    if (FLoading) return;
    const int days = StrToIntDefault(text.toStdString(), 0);
    // Parsed values are compared, so "07" against a loaded 7 is not a change.
    if (days != FLoaded.BackupDays) SetChanged();
    // A warning only: the number is kept as typed.
    if (days < 0 || days > 90)
        ShowMessageBox(QString::fromLatin1(kCaption),
                       QStringLiteral("Number of days must be between 0 and 90"), TMsgKind::Warning,
                       QMessageBox::Ok);
}

void TProgramSetForm::UpdateControls()
{
    if (FPasswordEdit->text().isEmpty()) {
        // Unticking the box fires its toggled handler as well; SetChanged is called here in any
        // case, so clearing the password always marks the change.
        if (FStartCheckBox->isChecked()) {
            FStartCheckBox->setChecked(false);
            SetChanged();
        }
        FStartCheckBox->setEnabled(false);
    } else {
        FStartCheckBox->setEnabled(true);
    }
    const bool backup = FBackupCheckBox->isChecked();
    FBackupEdit->setEnabled(backup);
    FBackupLabel->setEnabled(backup);
    UpdateYesButton();
}

// The groups stacked on the left, each heading 10 below the panel above and
// each panel directly below its heading; the answer panel on the right, as
// high as the client area less 20.  Distances are those of the default
// screen font and grow with a larger one; a line never gets less than its
// control needs.
void TProgramSetForm::LayoutDialog()
{
    // s turns a default-font distance into one for the current font.
    const auto s = [this](int pixels) { return FontScaled(this, pixels); };
    // The row height is at least 20 scaled and never less than the tallest label, box or edit
    // needs.
    int row = s(20);
    for (QWidget* w : std::initializer_list<QWidget*>{FStartCheckBox, FBackupCheckBox, FPasswordLabel,
                                                      FBackupLabel, FPasswordEdit, FBackupEdit})
        row = std::max(row, w->sizeHint().height());
    int buttonHeight = 0;
    for (QWidget* w : std::initializer_list<QWidget*>{FDataDirButton, FImportDirButton, FOutputDirButton,
                                                      FScreenFontButton})
        buttonHeight = std::max(buttonHeight, w->sizeHint().height());

    // Edits sized for what they hold; the column as wide as its widest line
    // needs, and never narrow (a folder is shortened to fit, not widened for).
    const QFontMetrics metrics(font());
    // Room for MaxPasswordLength wide capitals plus 12 for the frame.
    const int passwordWidth = metrics.horizontalAdvance(QString(MaxPasswordLength, QLatin1Char('N'))) + s(12);
    // Room for the days anyone keeps; more digits scroll.
    const int daysWidth = metrics.horizontalAdvance(QStringLiteral("0000")) + s(12);
    // The column is at least 300 wide; each need raises it to what one line takes, margins
    // included.
    int width = s(300);
    const auto need = [&](int w) { width = std::max(width, w); };
    need(FScreenFontButton->sizeHint().width() + s(20));
    need(FStartCheckBox->sizeHint().width() + s(20));
    need(FBackupCheckBox->sizeHint().width() + s(20));
    // The label, a gap of 10, the edit, and 10 of margin on each side.
    need(FPasswordLabel->sizeHint().width() + s(10) + passwordWidth + s(20));
    need(FBackupLabel->sizeHint().width() + s(10) + daysWidth + s(20));
    for (const TGroup* g : {&FDirectoryGroup, &FFontGroup, &FSecurityGroup, &FBackupGroup})
        need(g->Heading->sizeHint().width());
    // Controls inside a panel leave 10 on each side of the column.
    const int inner = width - s(20);

    FDataDirButton->setGeometry(s(10), s(5), inner, buttonHeight);
    FImportDirButton->setGeometry(s(10), s(5) + buttonHeight + s(5), inner, buttonHeight);
    FOutputDirButton->setGeometry(s(10), s(5) + 2 * (buttonHeight + s(5)), inner, buttonHeight);
    // Three buttons, two gaps of 5, and 5 above and 5 below: with 23-pixel buttons at the default
    // font, 69 + 10 + 10 = 89.
    const int directoryHeight = 3 * buttonHeight + 2 * s(5) + s(10);
    FScreenFontButton->setGeometry(s(10), s(5), inner, buttonHeight);
    const int fontHeight = buttonHeight + s(10);

    // Each edit just after its own label.
    const int passwordLabelWidth = FPasswordLabel->sizeHint().width();
    // Positions here are relative to each group's panel; place sets the panels themselves.
    FPasswordLabel->setGeometry(s(10), s(5), passwordLabelWidth, row);
    FPasswordEdit->setGeometry(s(10) + passwordLabelWidth + s(10), s(5), passwordWidth, row);
    FStartCheckBox->setGeometry(s(10), s(5) + row + s(5), inner, row);
    // Two rows, with 5 above, 5 between them and 5 below.
    const int securityHeight = 2 * row + s(15);
    FBackupCheckBox->setGeometry(s(10), s(5), inner, row);
    const int backupLabelWidth = FBackupLabel->sizeHint().width();
    FBackupLabel->setGeometry(s(10), s(5) + row + s(5), backupLabelWidth, row);
    FBackupEdit->setGeometry(s(10) + backupLabelWidth + s(10), s(5) + row + s(5), daysWidth, row);
    const int backupHeight = 2 * row + s(15);

    int y = 0;
    // Each call moves y down by a gap of 10, the heading and the panel, so the order of the calls
    // is the order from top to bottom.
    const auto place = [&](TGroup& g, int panelHeight) {
        y += s(10);
        const int headingHeight = g.Heading->sizeHint().height();
        g.Heading->setGeometry(s(10), y, width, headingHeight);
        y += headingHeight;
        g.Panel->setGeometry(s(10), y, width, panelHeight);
        y += panelHeight;
    };
    place(FDirectoryGroup, directoryHeight);
    place(FFontGroup, fontHeight);
    place(FSecurityGroup, securityHeight);
    place(FBackupGroup, backupHeight);

    // The groups' total height y and their width go to PlaceAnswers, which puts the answer panel
    // to their right.
    PlaceAnswers(width, y, ArrangeAnswers(row));
    // The folders are shortened to the buttons' new width.
    ShowFolders();
}
