#include "database/DBForm.h"

#include "app/HelpContexts.h"
#include "app/Program.h"
#include "app/Defaults.h"
#include "app/Utilities.h"
#include "app/ZiaError.h"
#include "database/DBListModel.h"
#include "database/FindDialog.h"
#include "data/isam/Isam.h"
#include "platform/qt/FileDialog.h"
#include "platform/FileSystem.h"
#include "platform/qt/Fonts.h"
#include "platform/qt/Help.h"
#include "platform/qt/MessageBox.h"
#include "platform/qt/QuestionBox.h"
#include "platform/qt/Unattended.h"
#include "widgets/ActionPanel.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateTime>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <sys/stat.h>
#include <unordered_map>
#include <unordered_set>

namespace {

// The hourglass for the length of a scope.
class TWaitCursor {
public:
    TWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TWaitCursor() { QApplication::restoreOverrideCursor(); }
    TWaitCursor(const TWaitCursor&) = delete;
    TWaitCursor& operator=(const TWaitCursor&) = delete;
};

const char* const kDatabaseFilter = "Database Files|*.DAT";

// Two names of one file: the same device and inode (a relative name, "./",
// a link, another letter case), or the same name when neither exists yet.
bool SameFile(const std::string& a, const std::string& b)
{
    struct stat sa, sb;
    if (::stat(ResolveFileName(a).c_str(), &sa) == 0 && ::stat(ResolveFileName(b).c_str(), &sb) == 0)
        return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
    return a == b;
}

QString Caption() { return ApplicationTitle(); }

TDefaults& FallbackSettings()
{
    static TDefaults settings;
    return settings;
}

}  // namespace

// The window's rows as a batch command walks them.
class TDBFormRows : public TBatchRows {
public:
    explicit TDBFormRows(TDBForm& form) : FForm(form)
    {
        FSelected.assign(std::size_t(form.RowCount()), 0);
        const QItemSelection selection = form.FRespListBox->selectionModel()->selection();
        for (const QItemSelectionRange& range : selection)
            for (int r = range.top(); r <= range.bottom(); ++r) FSelected[std::size_t(r)] = 1;
    }
    int RowCount() const override { return static_cast<int>(FSelected.size()); }
    bool Selected(int row) const override { return FSelected[std::size_t(row)] != 0; }
    std::string RowKey(int row) const override { return FForm.RowKey(row); }
    void MarkRow(int row) override { FForm.MarkRowSelected(row, Selected(row)); }
    void UnmarkRow(int row) override { FForm.UnmarkRow(row); }
    bool StopRequested() override { return FForm.BatchStopRequested(); }
    void ShowError(const std::string& text) override { FForm.ShowError(text); }
    std::string RowText(int row) const override { return FForm.RowName(row); }
    // Told once the command ends, after the list has been reloaded.
    void RowChanged(int, const std::string& shown) override { FForm.FChangedRows.push_back(shown); }
    void LockRefused(int, const std::string& shown) override
    {
        // With a person at the screen, No to "Try again?" was the answer; a
        // run that nobody watches names what it left undone, once the
        // command has ended (no box comes up between its respondents).
        if (FForm.ReportsLeftUndone())
            FForm.FLeftUndone.push_back(TLockPolicy::SkippedText(shown, FForm.FStore->MessageName()));
    }

private:
    TDBForm& FForm;
    std::vector<char> FSelected;
};

// The layout, in the default screen font: the action panel 150 wide at 10
// from the top, right and bottom; the respondent panel at 10, 10, reaching
// to 10 left of the action panel; the status panel 5 below it and 10 above
// the foot; inside the respondent panel the label at 10, 10 and the list 10
// below it, both 10 from the sides, the list reaching to 10 above the foot.
// A larger font widens every distance in proportion.
TDBForm::TDBForm(QWidget* parent) : QWidget(parent), FLockPolicy(AskQuestion, Unattended)
{
    // Until the program wires them (MakeDatabaseCommands) the commands have nothing to work with.
    FCommands = std::make_unique<TDBCommands>(*this);
    setObjectName(QStringLiteral("DBForm"));
    setWindowTitle(QStringLiteral("Respondent Database"));
    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("RespPanel"));
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    FRespPanel = panel;
    FRespFileLabel =
        new QLabel(QStringLiteral("You must open a respondent database file first."), FRespPanel);
    FRespFileLabel->setObjectName(QStringLiteral("RespFileLabel"));
    // A long file name or a large font wraps the label rather than clipping it.
    FRespFileLabel->setWordWrap(true);
    FRespListBox = new QListView(FRespPanel);
    FRespListBox->setObjectName(QStringLiteral("RespListBox"));
    FModel = new TDBListModel(this);
    FModel->setObjectName(QStringLiteral("RespListModel"));
    FRespListBox->setModel(FModel);
    FRespListBox->setSelectionMode(QAbstractItemView::ExtendedSelection);
    FRespListBox->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Every row is one line of one font: the list never measures each row.
    FRespListBox->setUniformItemSizes(true);
    FRespListBox->setToolTip(QStringLiteral("Select respondents"));
    FRespListBox->setStatusTip(QStringLiteral("Select respondents"));
    FRespListBox->setEnabled(false);
    QPalette white = FRespListBox->palette();
    white.setColor(QPalette::Base, Qt::white);
    FRespListBox->setPalette(white);
    FRespListBox->viewport()->setMouseTracking(true);
    FRespListBox->viewport()->installEventFilter(this);
    FRespListBox->installEventFilter(this);
    FRespFileLabel->setBuddy(FRespListBox);
    connect(FRespListBox->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { FSelectedCountStale = true; });
    connect(FModel, &QAbstractItemModel::modelReset, this, [this] { FSelectedCountStale = true; });
    connect(FRespListBox, &QListView::doubleClicked, this, [this] {
        if (FEditButton->isEnabled()) FEditButton->click();
    });

    FActionPanel = new TActionPanel(this);
    FActionPanel->setObjectName(QStringLiteral("ActionPanel"));
    FActionPanel->SetHeading(QStringLiteral("Action"));
    const auto addButton = [this](const char* text, const char* name, const char* hint) {
        auto* button = new QPushButton(QString::fromLatin1(text), FActionPanel);
        button->setObjectName(QString::fromLatin1(name));
        button->setToolTip(QString::fromLatin1(hint));
        button->setStatusTip(QString::fromLatin1(hint));
        button->setEnabled(false);
        return button;
    };
    FAddButton = addButton("&Add", "AddButton", "Add respondent");
    // Alt+E opens the main window's Edit menu: the button takes Alt+I.
    FEditButton = addButton("Ed&it", "EditButton", "Edit selected respondents");
    FDeleteButton = addButton("&Delete", "DeleteButton", "Delete selected respondents");
    FReportButton = addButton("&Report", "ReportButton", "Generate reports for selected respondents");
    connect(FAddButton, &QPushButton::clicked, this, [this] {
        if (AddCommand && !FCommandRunning) AddCommand();
    });
    connect(FEditButton, &QPushButton::clicked, this, [this] {
        if (EditCommand && !FCommandRunning) EditCommand();
    });
    connect(FDeleteButton, &QPushButton::clicked, this, [this] { DeleteSelected(); });
    connect(FReportButton, &QPushButton::clicked, this, [this] {
        if (ReportCommand && !FCommandRunning) ReportCommand();
    });

    FSortPanel = new QFrame(FActionPanel);
    FSortPanel->setObjectName(QStringLiteral("SortPanel"));
    FSortPanel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    FSortPanel->setToolTip(QStringLiteral("List respondents in alphabetic order"));
    FSortPanel->setStatusTip(QStringLiteral("List respondents in alphabetic order"));
    FSortPanel->installEventFilter(this);
    FSortCheckBox = new QCheckBox(QStringLiteral("&Sort"), FSortPanel);
    FSortCheckBox->setObjectName(QStringLiteral("SortCheckBox"));
    FSortCheckBox->setToolTip(QStringLiteral("List respondents in alphabetic order"));
    FSortCheckBox->setEnabled(false);
    connect(FSortCheckBox, &QCheckBox::clicked, this, [this](bool on) { SetSorted(on); });
    auto* sortRow = new QHBoxLayout(FSortPanel);
    sortRow->addWidget(FSortCheckBox, 0, Qt::AlignCenter);

    auto* buttons = new QVBoxLayout(FActionPanel);
    for (QPushButton* b : {FAddButton, FEditButton, FDeleteButton, FReportButton}) {
        buttons->addWidget(b);
        b->raise();
    }
    buttons->addStretch(1);
    buttons->addWidget(FSortPanel);
    FSortPanel->raise();

    FStatusPanel = new QLabel(this);
    FStatusPanel->setObjectName(QStringLiteral("StatusPanel"));
    FStatusPanel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    FStatusPanel->setToolTip(QStringLiteral("Database statistics"));
    FStatusPanel->setStatusTip(QStringLiteral("Database statistics"));
    FStatusPanel->setText(QStringLiteral("Record %1 of %2, %3 selected").arg(0).arg(0).arg(0));

    auto* inside = new QVBoxLayout(FRespPanel);
    inside->addWidget(FRespFileLabel);
    inside->addWidget(FRespListBox, 1);
    auto* left = new QVBoxLayout;
    left->addWidget(FRespPanel, 1);
    left->addWidget(FStatusPanel);
    auto* row = new QHBoxLayout(this);
    row->addLayout(left, 1);
    row->addWidget(FActionPanel);
    ApplyFontDistances();

    setTabOrder(FRespListBox, FAddButton);
    setTabOrder(FAddButton, FEditButton);
    setTabOrder(FEditButton, FDeleteButton);
    setTabOrder(FDeleteButton, FReportButton);
    setTabOrder(FReportButton, FSortCheckBox);
    // Activating the window puts the keyboard in the list. The window itself
    // takes the focus while the list cannot (no file open), so that it stays
    // the active child.
    setFocusPolicy(Qt::StrongFocus);

    FStore = std::make_unique<TZIAStore>(FLockPolicy.Question(), [](const std::string& text,
                                                                    int helpContext) {
        ShowMessageBox(Caption(), QString::fromStdString(text), TMsgKind::Error, QMessageBox::Ok,
                       QMessageBox::Ok, helpContext);
    });

    // The list follows the file: about once a second, while the window is
    // shown and no command runs, the file's change mark is looked at.
    FFollowTimer = new QTimer(this);
    FFollowTimer->setObjectName(QStringLiteral("FollowTimer"));
    FFollowTimer->setInterval(FollowInterval);
    connect(FFollowTimer, &QTimer::timeout, this, [this] { FollowFile(); });
    FFollowTimer->start();

    // The newest respondent file of the last run opens again.
    const std::string& last = Settings().DataFiles[0];
    if (!last.empty() && FileExists(last)) OpenFile(last);
    UpdateControls();
}

TDBForm::~TDBForm()
{
    delete FFindDialog;
    FModel->Clear();
    if (FStore && FStore->IsOpen()) {
        try {
            FStore->Close();
        } catch (const std::exception&) {
            // Nothing can be shown while the program ends.
        }
    }
}

TDefaults& TDBForm::Settings() const { return Program().Settings ? *Program().Settings : FallbackSettings(); }

void TDBForm::ApplyFontDistances()
{
    const int m = FontScaled(this, 10);
    auto* row = static_cast<QHBoxLayout*>(layout());
    row->setContentsMargins(m, m, m, m);
    row->setSpacing(m);
    auto* left = static_cast<QVBoxLayout*>(row->itemAt(0)->layout());
    left->setContentsMargins(0, 0, 0, 0);
    left->setSpacing(FontScaled(this, 5));
    // The panel's own frame lies inside the distances.
    const int f = static_cast<QFrame*>(FRespPanel)->frameWidth();
    FRespPanel->layout()->setContentsMargins(m - f, m - f, m - f, m - f);
    FRespPanel->layout()->setSpacing(m);
    // The buttons on the action panel's inset, below its heading; the sort
    // panel 20 above the foot.
    if (auto* buttons = FActionPanel->layout()) {
        const int heading = fontMetrics().height() + m;
        buttons->setContentsMargins(2 * m, m + heading + m, 2 * m, 2 * m);
        buttons->setSpacing(FontScaled(this, 8));
    }
    FActionPanel->setFixedWidth(
        std::max(FActionPanel->sizeHint().width(), FActionPanel->layout()->sizeHint().width()));
    // The panel's own hint knows only its heading: the buttons decide how high it must be.
    FActionPanel->layout()->invalidate();
    FActionPanel->setMinimumHeight(FActionPanel->layout()->totalMinimumSize().height());
    FStatusPanel->setFixedHeight(FStatusPanel->sizeHint().height() + 4);
    FRespListBox->setMinimumHeight(FontScaled(this, 40));
}

bool TDBForm::event(QEvent* event)
{
    const bool handled = QWidget::event(event);
    switch (event->type()) {
    case QEvent::FontChange:
        if (layout()) ApplyFontDistances();
        break;
    case QEvent::ParentChange:
        // The smallest size holds for the window with its frame.
        if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget())) frame->setMinimumSize(SmallestSize);
        break;
    case QEvent::WindowActivate:
        // The main window coming back (after a dialog) must not bring this
        // window in front of the Output window: only the active child takes
        // the focus.
        if (IsActiveChild() && FRespListBox->isEnabled()) FRespListBox->setFocus();
        break;
    case QEvent::FocusIn:
        if (FRespListBox->isEnabled()) FRespListBox->setFocus();
        break;
    default:
        break;
    }
    return handled;
}

bool TDBForm::IsActiveChild() const
{
    const auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget());
    return !frame || !frame->mdiArea() || frame->mdiArea()->activeSubWindow() == frame;
}

bool TDBForm::eventFilter(QObject* watched, QEvent* event)
{
    if (FCommandRunning) {
        // Installed on the application while a command runs: Esc between
        // respondents of a command that asks nobody stops it.
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape &&
            !QApplication::activeModalWidget()) {
            FStopRequested = true;
            return true;
        }
        return QWidget::eventFilter(watched, event);
    }
    if (watched == FRespListBox->viewport() && event->type() == QEvent::MouseMove) {
        UpdateStatus();
    } else if (watched == FSortPanel && event->type() == QEvent::MouseButtonRelease) {
        if (FSortCheckBox->isEnabled()) FSortCheckBox->click();
        return true;
    } else if (watched == FRespListBox && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // Enter presses the default button.
            for (QPushButton* b : {FEditButton, FAddButton})
                if (b->isDefault() && b->isEnabled()) b->click();
            return true;
        }
        if (key->key() == Qt::Key_Delete && key->modifiers() == Qt::NoModifier) {
            if (FDeleteButton->isEnabled()) FDeleteButton->click();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// --- messages ----------------------------------------------------------------

void TDBForm::ShowError(const std::string& message)
{
    // Errors that a damaged file gives say what repairs it.
    std::string text = message;
    if (const int code = SplitErrorText(message).Code;
        (code == 2533 || code == 2538 || code == 2540 || code == 2542) &&
        message.find("ebuild") == std::string::npos)
        text += ". The file may be damaged: File, Rebuild repairs it.";
    if (FCommands->ErrorHandler) {
        FCommands->ErrorHandler(text);
        return;
    }
    const ZiaErrorText split = SplitErrorText(text);
    const bool coded = text.find('|') != std::string::npos;
    const QString shown = coded ? QStringLiteral("Error %1: %2")
                                      .arg(QString::fromStdString(text.substr(0, text.find('|'))),
                                           QString::fromStdString(split.Message))
                                : QStringLiteral("Error : ") + QString::fromStdString(text);
    ShowMessageBox(Caption(), shown, TMsgKind::Error, QMessageBox::Ok | QMessageBox::Help, QMessageBox::Ok,
                   HelpContext::ForErrorCode(split.Code));
}

bool TDBForm::ReportsLeftUndone() const { return FLockPolicy.ReportsSkipped(FCommands->CommandLineRun); }

void TDBForm::Information(const QString& text)
{
    ShowMessageBox(Caption(), text, TMsgKind::Information, QMessageBox::Ok, QMessageBox::Ok);
}

void TDBForm::Error(const QString& text, int helpContext)
{
    QMessageBox::StandardButtons buttons = QMessageBox::Ok;
    if (helpContext) buttons |= QMessageBox::Help;
    ShowMessageBox(Caption(), text, TMsgKind::Error, buttons, QMessageBox::Ok, helpContext);
}

// --- files ---------------------------------------------------------------------

std::string TDBForm::RespondentFileName(const std::string& name) const
{
    std::string file = ChangeFileExt(name, ".DAT");
    if (ExtractFilePath(file).empty()) file = AddBackslash(Settings().DataDirectory) + file;
    return file;
}

std::string TDBForm::DataFileDialog(bool save, const QString& title, const QString& offered,
                                    const std::string& folder)
{
    TFileDialogRequest request;
    request.Kind = save ? TFileDialogKind::Save : TFileDialogKind::Open;
    request.Title = title;
    request.Folder = QString::fromStdString(folder.empty() ? Settings().DataFolder() : folder);
    request.FileName = offered;
    request.Filters = FileFilters(QString::fromLatin1(kDatabaseFilter));
    request.DefaultSuffix = QStringLiteral("DAT");
    request.OverwritePrompt = true;
    return ShowFileDialog(request).toStdString();
}

void TDBForm::SetFileLabel()
{
    if (IsOpen()) {
        QString name = QString::fromStdString(FFileName);
        name.replace(QLatin1Char('&'), QStringLiteral("&&"));
        FRespFileLabel->setText(QStringLiteral("&File: ") + name);
        // The label shows its F underlined, but Alt+F opens the main window's
        // File menu: two owners of one key would leave it doing nothing.  The
        // label's shortcut is the one it took just now, next to the probe in
        // the toolkit's numbering (which counts down); switching off only
        // touches shortcuts the label owns.
        const int probe = FRespFileLabel->grabShortcut(QKeySequence(Qt::ALT | Qt::Key_F35));
        FRespFileLabel->releaseShortcut(probe);
        FRespFileLabel->setShortcutEnabled(probe + 1, false);
        FRespFileLabel->setShortcutEnabled(probe - 1, false);
    } else {
        FRespFileLabel->setText(QStringLiteral("You must open a respondent database file first."));
    }
}

void TDBForm::CloseFile()
{
    if (!IsOpen() && !FStore->IsOpen()) return;
    if (IsOpen()) Settings().AddDataFile(FFileName);
    FFileName.clear();
    SetFileLabel();
    FStore->Close();
}

void TDBForm::NewFile(const std::string& name)
{
    if (FCommandRunning) return;
    std::string file = name.empty() ? DataFileDialog(true, QStringLiteral("Create new respondent database"),
                                                     QStringLiteral("*.DAT"))
                                    : name;
    if (!file.empty()) file = RespondentFileName(file);
    if (!file.empty()) {
        // Replacing the open file itself: it is closed first, and opened
        // again when it cannot be made (another workstation has it open).
        // Any other file is made before the open one is closed, so a file
        // that another workstation has open is refused and this one stays.
        const bool replacingOpen = IsOpen() && SameFile(file, FFileName);
        const std::string previous = FFileName;
        try {
            if (replacingOpen) CloseFile();
            FStore->CreateFile(file, TZIAStore::RecordLength);
            CloseFile();
            OpenFile(file);
            return;
        } catch (const std::exception& e) {
            if (replacingOpen && !IsOpen()) {
                try {
                    FStore->Open(previous);
                    FFileName = previous;
                } catch (const std::exception&) {}
                SetFileLabel();
            }
            ShowError(e.what());
        }
    }
    ReloadListShowingError();
}

void TDBForm::OpenFile(const std::string& name)
{
    if (FCommandRunning) return;
    std::string file;
    if (!name.empty()) {
        file = RespondentFileName(name);
        if (!FileExists(file)) {
            Error(QString::fromStdString(file) + QStringLiteral(" does not exist."));
            file.clear();
        }
    } else {
        file = DataFileDialog(false, QStringLiteral("Open existing respondent database"),
                              QStringLiteral("*.DAT"));
        if (!file.empty()) file = RespondentFileName(file);
    }
    if (!file.empty()) {
        try {
            CloseFile();
            // The old file's rows go with it: a message about the new one
            // must not show them, selected and ready for Edit or Delete.
            FModel->Clear();
            UpdateStatus();
            UpdateControls();
            TWaitCursor wait;
            FStore->Open(file);
            FFileName = file;
        } catch (const ZiaAbort&) {
        } catch (const std::exception& e) {
            ShowError(e.what());
        }
        SetFileLabel();
    }
    try {
        FModel->Clear();
        ReloadList();
    } catch (const std::exception& e) {
        ShowError(e.what());
    }
    UpdateControls();
    // The list of a file just opened has the keyboard, when this window is the one in front.
    if (IsOpen() && FRespListBox->isEnabled() && IsActiveChild() && isVisible()) FRespListBox->setFocus();
}

bool TDBForm::RebuildFile(std::string& name) { return RebuildChosen(name, {}); }

bool TDBForm::RebuildChosen(std::string& name, const std::string& offered)
{
    const std::string file =
        offered.empty()
            ? DataFileDialog(false, QStringLiteral("Open existing respondent database"),
                             QStringLiteral("*.DAT"))
            : DataFileDialog(false, QStringLiteral("Open existing respondent database"),
                             QString::fromStdString(ExtractFileName(offered)), ExtractFilePath(offered));
    if (file.empty()) return false;
    name = file;
    TWaitCursor wait;
    if (IsOpen()) {
        CloseFile();
        ReloadList();
    }
    if (!FStore->Restructure(name, TZIAStore::RecordLength))
        throw ZiaError(HelpContext::RebuildFailed, "Unable to rebuild " + name + FStore->ReasonAndSuffix());
    if (!FStore->Reindex(name)) throw ZiaError(3512, "Unable to reindex " + name + FStore->ReasonAndSuffix());
    return true;
}

void TDBForm::SaveFileAs(const std::string& name)
{
    if (FCommandRunning || !IsOpen()) return;
    std::string file;
    if (name.empty()) {
        file = DataFileDialog(true, QStringLiteral("Save respondent database as"), QString());
        if (file.empty()) return;
    } else {
        file = RespondentFileName(name);
        if (FileExists(file) &&
            ShowMessageBox(Caption(), QString::fromStdString("Replace " + file + "?"), TMsgKind::Warning,
                           QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok) != QMessageBox::Ok)
            return;
    }
    // The open file under another spelling would be copied onto itself and lost.
    if (SameFile(file, FFileName)) {
        if (file != FFileName)
            Error(QString::fromStdString(file +
                                         " is the respondent database that is open. Choose another name."));
        return;
    }
    // A file that another workstation has open is not replaced under it: the
    // engine refuses to make it (2532), and the open file stays open.  What
    // it makes is taken over by the copy and the rebuild below.
    try {
        FStore->CreateFile(file, TZIAStore::RecordLength);
    } catch (const std::exception& e) {
        ShowError(e.what());
        return;
    }
    const std::string old = FFileName;
    try {
        CloseFile();
        ReloadList();
        CopyFileChecked(old, file);
        std::string rebuilt;
        if (RebuildChosen(rebuilt, file)) file = rebuilt;
        else {
            // Without a rebuild the copy's index would not match its records.
            if (!FStore->Restructure(file, TZIAStore::RecordLength))
                throw ZiaError(HelpContext::RebuildFailed,
                               "Unable to rebuild " + file + FStore->ReasonAndSuffix());
            if (!FStore->Reindex(file))
                throw ZiaError(3512, "Unable to reindex " + file + FStore->ReasonAndSuffix());
        }
    } catch (const std::exception& e) {
        ShowError(e.what());
        UpdateControls();
        return;
    }
    OpenFile(file);
}

// --- rows ----------------------------------------------------------------------

int TDBForm::RowCount() const { return FModel->rowCount(); }

int TDBForm::SelectedCount() const
{
    if (FSelectedCountStale) {
        int count = 0;
        for (const QItemSelectionRange& range : FRespListBox->selectionModel()->selection())
            count += range.height();
        FSelectedCount = count;
        FSelectedCountStale = false;
    }
    return FSelectedCount;
}

int TDBForm::CurrentRow() const
{
    const QModelIndex current = FRespListBox->currentIndex();
    return current.isValid() ? current.row() : -1;
}

bool TDBForm::RowSelected(int row) const
{
    return FRespListBox->selectionModel()->isSelected(FModel->index(row));
}

QString TDBForm::RowText(int row) const { return FModel->ShownText(row); }

std::string TDBForm::RowKey(int row) const { return FModel->Key(row); }

std::string TDBForm::RowName(int row) const { return FModel->Text(row).toStdString(); }

void TDBForm::SaveSelection()
{
    FSavedKeys.clear();
    FSavedTexts.clear();
    for (const QItemSelectionRange& range : FRespListBox->selectionModel()->selection())
        for (int r = range.top(); r <= range.bottom(); ++r) {
            FSavedKeys.push_back(FModel->Key(r));
            FSavedTexts.push_back(FModel->Text(r));
        }
}

void TDBForm::SelectRows(const std::vector<char>& selected)
{
    // Whole runs of rows at once, into an empty selection: row by row, or
    // over a selection already there, the list compares every range with
    // every other one, which takes minutes on a long list.
    QItemSelection selection;
    const int n = static_cast<int>(selected.size());
    for (int r = 0; r < n;) {
        if (!selected[std::size_t(r)]) {
            ++r;
            continue;
        }
        int end = r;
        while (end + 1 < n && selected[std::size_t(end + 1)]) ++end;
        selection.append(QItemSelectionRange(FModel->index(r), FModel->index(end)));
        r = end + 1;
    }
    QItemSelectionModel* model = FRespListBox->selectionModel();
    model->clearSelection();
    if (!selection.isEmpty()) model->select(selection, QItemSelectionModel::Select);
    FSelectedCountStale = true;
}

void TDBForm::RestoreSelection()
{
    // A key that now belongs to someone else (deleted elsewhere, and given
    // to a new respondent) does not carry the selection over: the name must
    // match too, where it was known.
    std::unordered_map<std::string, const QString*> keys;
    const bool named = FSavedTexts.size() == FSavedKeys.size();
    for (std::size_t i = 0; i < FSavedKeys.size(); ++i)
        keys.emplace(FSavedKeys[i], named ? &FSavedTexts[i] : nullptr);
    std::vector<char> selected(std::size_t(RowCount()), 0);
    if (!keys.empty())
        for (int r = 0; r < RowCount(); ++r) {
            const auto it = keys.find(FModel->Key(r));
            selected[std::size_t(r)] = it != keys.end() && (!it->second || *it->second == FModel->Text(r));
        }
    SelectRows(selected);
}

void TDBForm::SelectKeys(const std::vector<std::string>& keys)
{
    FSavedKeys = keys;
    FSavedTexts.clear();
    RestoreSelection();
    // The first of them comes into view.
    for (int r = 0; r < RowCount(); ++r)
        if (RowSelected(r)) {
            FRespListBox->scrollTo(FModel->index(r));
            break;
        }
    UpdateStatus();
}

void TDBForm::MarkRowSelected(int row, bool selected)
{
    const QModelIndex index = FModel->index(row);
    if (const int old = FModel->MarkedRow(); old >= 0 && old != row) FRespListBox->update(FModel->index(old));
    FModel->SetMarked(row, true);
    FRespListBox->selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    FRespListBox->scrollTo(index, QAbstractItemView::PositionAtTop);
    FRespListBox->update(index);
    if (!selected) FRespListBox->selectionModel()->select(index, QItemSelectionModel::Select);
    UpdateStatus();
}

void TDBForm::MarkRow(int row) { MarkRowSelected(row, RowSelected(row)); }

void TDBForm::UnmarkRow(int row)
{
    FModel->SetMarked(row, false);
    FRespListBox->update(FModel->index(row));
    UpdateStatus();
}

void TDBForm::ReloadList()
{
    TWaitCursor wait;
    SaveSelection();
    // The current row and the top row stay where they were, found again by
    // key and name.
    const int currentRow = CurrentRow();
    const bool hadCurrent = currentRow >= 0 && currentRow < RowCount();
    const std::string currentKey = hadCurrent ? FModel->Key(currentRow) : std::string();
    const QString currentText = hadCurrent ? FModel->Text(currentRow) : QString();
    const QModelIndex topIndex = FRespListBox->indexAt(QPoint(1, 1));
    const bool hadTop = topIndex.isValid() && topIndex.row() < RowCount();
    const std::string topKey = hadTop ? FModel->Key(topIndex.row()) : std::string();
    FInUse.clear();
    // The rows as they were: a respondent that another workstation is
    // editing keeps its row while its record is locked.
    std::unordered_map<std::string, QString> previous;
    bool previousKnown = false;
    const auto previousText = [&](const std::string& key) {
        if (!previousKnown) {
            for (int r = 0; r < FModel->rowCount(); ++r) previous.emplace(FModel->Key(r), FModel->Text(r));
            previousKnown = true;
        }
        const auto it = previous.find(key);
        return it != previous.end() ? it->second : QString::fromStdString(key) + QStringLiteral(" (in use)");
    };
    std::vector<TDBListModel::TRow> rows;
    std::string failure;
    if (IsOpen() && FStore->IsOpen()) {
        std::int32_t ref = 0;
        TRespData record;
        for (std::string key = FStore->FirstKey(ref); FStore->LastOK() && !key.empty();
             key = FStore->NextKey(ref)) {
            try {
                FStore->Read(record, ref);
                rows.push_back({QString::fromStdString(record.ListEntry()), TDBKey{key}});
            } catch (const ZiaError& e) {
                if (FStore->LastError() != IsamRecordLocked) {
                    failure = e.what();
                    break;
                }
                rows.push_back({previousText(key), TDBKey{key}});
                FInUse.push_back(ref);
            }
        }
    }
    FModel->SetSorted(FSortCheckBox->isChecked());
    FModel->SetRows(std::move(rows));
    RestoreSelection();
    if (hadCurrent || hadTop) {
        int newCurrent = -1;
        int newTop = -1;
        for (int r = 0; r < RowCount() && (newCurrent < 0 || newTop < 0); ++r) {
            if (hadCurrent && newCurrent < 0 && FModel->Key(r) == currentKey &&
                FModel->Text(r) == currentText)
                newCurrent = r;
            if (hadTop && newTop < 0 && FModel->Key(r) == topKey) newTop = r;
        }
        if (newTop >= 0) FRespListBox->scrollTo(FModel->index(newTop), QAbstractItemView::PositionAtTop);
        if (newCurrent >= 0)
            FRespListBox->selectionModel()->setCurrentIndex(FModel->index(newCurrent),
                                                            QItemSelectionModel::NoUpdate);
    }
    UpdateStatus();
    if (!failure.empty()) throw ZiaError(SplitErrorText(failure).Code, SplitErrorText(failure).Message);
}

void TDBForm::UpdateStatus()
{
    const int items = RowCount();
    const int selected = SelectedCount();
    const int current = CurrentRow();
    if (items == FShownItems && selected == FShownSelected && current == FShownCurrent) return;
    FStatusPanel->setText(
        QStringLiteral("Record %1 of %2, %3 selected").arg(current + 1).arg(items).arg(selected));
    FShownItems = items;
    FShownSelected = selected;
    FShownCurrent = current;
}

// --- selection, search, sorting -----------------------------------------------------

void TDBForm::SelectAll()
{
    if (FCommandRunning) return;
    TWaitCursor wait;
    SelectRows(std::vector<char>(std::size_t(RowCount()), 1));
    UpdateStatus();
}

void TDBForm::DeselectAll()
{
    if (FCommandRunning) return;
    TWaitCursor wait;
    FRespListBox->selectionModel()->clearSelection();
    // Switching multiple selection off and on forgets where a Shift-click starts.
    FRespListBox->setSelectionMode(QAbstractItemView::SingleSelection);
    FRespListBox->setSelectionMode(QAbstractItemView::ExtendedSelection);
    FRespListBox->scrollToTop();
    FSelectedCountStale = true;
    UpdateStatus();
}

void TDBForm::ShowFind()
{
    if (!FFindDialog) {
        FFindDialog = new TFindDialog(this);
        connect(FFindDialog, &TFindDialog::Find, this,
                [this] { FindNext(FFindDialog->FindText(), FFindDialog->Down()); });
    }
    FFindDialog->SetDown(true);
    FFindDialog->show();
    FFindDialog->raise();
    FFindDialog->activateWindow();
}

bool TDBForm::FindNext(const QString& text, bool down)
{
    if (FCommandRunning || text.isEmpty()) return false;
    TWaitCursor wait;
    const int current = CurrentRow();
    QItemSelectionModel* selection = FRespListBox->selectionModel();
    if (current >= 0) selection->select(FModel->index(current), QItemSelectionModel::Deselect);
    const int step = down ? 1 : -1;
    for (int r = current + step; r >= 0 && r < RowCount(); r += step) {
        if (FModel->Text(r).contains(text, Qt::CaseInsensitive)) {
            // The row found is the selection: a command right after the
            // search works on it alone.
            const QModelIndex index = FModel->index(r);
            selection->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
            FSelectedCountStale = true;
            FRespListBox->scrollTo(index);
            UpdateStatus();
            // The find dialog moves off the row it found.
            if (FFindDialog && FFindDialog->isVisible()) {
                const QRect row = FRespListBox->visualRect(index);
                const QRect found(FRespListBox->viewport()->mapToGlobal(row.topLeft()), row.size());
                const QRect frame = FFindDialog->frameGeometry();
                if (frame.intersects(found)) {
                    const QRect room = FFindDialog->screen() ? FFindDialog->screen()->availableGeometry()
                                                              : QRect(0, 0, 1 << 20, 1 << 20);
                    int top = found.bottom() + 16;
                    if (top + frame.height() > room.bottom()) top = found.top() - 16 - frame.height();
                    FFindDialog->move(frame.left(), std::clamp(top, room.top(),
                                                               std::max(room.top(), room.bottom() - frame.height())));
                }
            }
            return true;
        }
    }
    UpdateStatus();
    Error(text + QStringLiteral(" not found."));
    return false;
}

bool TDBForm::Sorted() const { return FSortCheckBox->isChecked(); }

void TDBForm::SetSorted(bool sorted)
{
    if (FCommandRunning) return;
    TWaitCursor wait;
    if (FSortCheckBox->isChecked() != sorted) FSortCheckBox->setChecked(sorted);
    // The rows are read again only when another workstation changed the
    // file: otherwise the list has them all, and only their order changes.
    if (IsOpen() && FStore->IsOpen() && FStore->ChangedByOthers()) {
        ReloadListShowingError();
        return;
    }
    SaveSelection();
    const QModelIndex current = FRespListBox->currentIndex();
    const std::string currentKey = current.isValid() ? FModel->Key(current.row()) : std::string();
    FModel->Resort(sorted);
    RestoreSelection();
    for (int r = 0; !currentKey.empty() && r < RowCount(); ++r)
        if (FModel->Key(r) == currentKey) {
            FRespListBox->selectionModel()->setCurrentIndex(FModel->index(r), QItemSelectionModel::NoUpdate);
            FRespListBox->scrollTo(FModel->index(r));
            break;
        }
    UpdateStatus();
}

// --- idle -------------------------------------------------------------------------

void TDBForm::UpdateControls()
{
    const bool open = IsOpen() && !FCommandRunning;
    const bool any = open && SelectedCount() > 0;
    FRespListBox->setEnabled(IsOpen());
    FAddButton->setEnabled(open && AddCommand != nullptr);
    FEditButton->setEnabled(any && EditCommand != nullptr);
    FDeleteButton->setEnabled(any);
    FReportButton->setEnabled(any && ReportCommand != nullptr);
    const bool editDefault = any;
    if (FEditButton->isDefault() != editDefault) FEditButton->setDefault(editDefault);
    if (FAddButton->isDefault() == editDefault) FAddButton->setDefault(!editDefault);
    FSortCheckBox->setEnabled(RowCount() > 0 && !FCommandRunning);
}

void TDBForm::IdleUpdate()
{
    UpdateStatus();
    if (!IsOpen()) SetFileLabel();
    else if (!FCommandRunning && FStore->ChangedByOthers()) {
        // A command's own dialogs never see rows move under them: the list
        // is brought up to date when the command ends.
        ReloadListShowingError();
    }
    UpdateControls();
}

bool TDBForm::FollowFile()
{
    if (!isVisible() || FCommandRunning || !IsOpen() || QApplication::activeModalWidget()) return false;
    if (!CheckFileThere()) return true;
    bool reload = false;
    try {
        reload = FStore->ChangedByOthers();
    } catch (const std::exception&) {}
    // A row shown "(in use)" gets its name back once the lock has gone.
    for (std::size_t i = 0; !reload && i < FInUse.size(); ++i)
        reload = !FStore->RecordLockedElsewhere(FInUse[i]);
    if (!reload) return false;
    ReloadListShowingError();
    UpdateControls();
    return true;
}

void TDBForm::ShowCommandNotes()
{
    std::vector<std::string> notes;
    notes.swap(FNotes);
    CheckFileThere();
    for (const std::string& note : notes) {
        if (!note.empty() && note[0] == '|') Error(QString::fromStdString(note.substr(1)));
        else ShowError(note);
    }
}

bool TDBForm::CheckFileThere()
{
    if (!IsOpen()) return true;
    if (FStore->IsOpen() && FStore->StillThere()) return true;
    // The folder (a network drive) has gone, or the file could not be
    // opened again after a change: nothing more can be stored in it.
    const std::string file = FFileName;
    Settings().AddDataFile(file);
    FFileName.clear();
    FInUse.clear();
    try {
        FStore->Close();
    } catch (const std::exception&) {}
    SetFileLabel();
    FModel->Clear();
    FSavedKeys.clear();
    FSavedTexts.clear();
    UpdateStatus();
    UpdateControls();
    Error(QString::fromStdString(file) +
          QStringLiteral(" is no longer there (its folder or network drive may have gone), so it has been "
                         "closed. Open it again once it is back."));
    return false;
}

int TDBForm::HelpContextId() const { return HelpContext::RespondentDatabase; }

// --- commands ------------------------------------------------------------------------

TDBForm::TCommandScope::TCommandScope(TDBForm& form) : FForm(form)
{
    FForm.FCommandRunning = true;
    FForm.FStopRequested = false;
    qApp->installEventFilter(&FForm);
    FForm.UpdateControls();
}

TDBForm::TCommandScope::~TCommandScope()
{
    qApp->removeEventFilter(&FForm);
    FForm.FCommandRunning = false;
    FForm.FStatusPanel->setText(QString());
    FForm.FShownItems = -1;
    // Rows whose respondent changed under the command, and changes made
    // elsewhere while it ran, show now.
    std::vector<std::string> changed;
    changed.swap(FForm.FChangedRows);
    std::vector<std::string> undone;
    undone.swap(FForm.FLeftUndone);
    try {
        if (FForm.IsOpen() && FForm.FStore->IsOpen() && (FForm.FStore->ChangedByOthers() || !changed.empty()))
            FForm.ReloadList();
    } catch (const std::exception& e) {
        FForm.ShowError(e.what());
    }
    FForm.UpdateStatus();
    FForm.UpdateControls();
    // Said once the command's own windows have gone (ShowCommandNotes): a
    // box shown while they are up would let them go on under it.
    for (const std::string& shown : changed)
        FForm.FNotes.push_back("|" + shown +
                               " was changed by another workstation; the list has been reloaded");
    FForm.FNotes.insert(FForm.FNotes.end(), undone.begin(), undone.end());
}

std::unique_ptr<TBatchRows> TDBForm::CommandRows() { return std::make_unique<TDBFormRows>(*this); }

void TDBForm::ReloadListShowingError()
{
    try {
        ReloadList();
    } catch (const std::exception& e) {
        ShowError(e.what());
    }
}

bool TDBForm::BatchStopRequested()
{
    // Keep the windows painting (a few times a second is enough) and see
    // whether Esc was pressed.
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    if (now - FLastPaint >= 50) {
        FLastPaint = now;
        QCoreApplication::processEvents();
    }
    return FStopRequested;
}
