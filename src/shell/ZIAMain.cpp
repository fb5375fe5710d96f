/*
 * Builds and runs the main window: a tool bar with one exit button, an MDI area that holds the
 * Respondent Database and Output forms for the whole run, a status line, and a menu bar whose File
 * and Edit commands act on the database form only while its sub-window is current. The forms
 * themselves are found through Program(), not held here, so the menus work even though they are
 * built before start-up registers the forms. HandleIdle is the heartbeat: each idle call cascades
 * the children once, hides the splash's loading panel, runs at most one pending command-line
 * action through RunNextAction while AutomationGate is open, answers dialogs when AutoConfirm is
 * set, and refreshes the File items. Errors from anywhere pass through HandleException and
 * FormatError. Closing asks the Output form first, then FormClose records the window size, prunes
 * old backups and emits Closing.
 */
#include "shell/ZIAMain.h"

#include "admin/SecuritySettings.h"
#include "admin/WinASet.h"
#include "admin/WinPass.h"
#include "admin/WinSMsg.h"
#include "admin/ZIAAdmin.h"
#include "app/HelpContexts.h"
#include "app/Program.h"
#include "app/WinIni.h"
#include "app/WinUtil.h"
#include "app/ZiaError.h"
#include "data/DBForm.h"
#include "output/OutputForm.h"
#include "platform/FileDialog.h"
#include "platform/Fonts.h"
#include "platform/Help.h"
#include "platform/Idle.h"
#include "platform/MessageBox.h"
#include "platform/PostKey.h"
#include "platform/Unattended.h"
#include "shell/AboutBox.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QToolButton>
#include <QVBoxLayout>

// Shared with start-up: the caption titles the window and every message box and is what --version
// prints, and the class name is both this window's object name and the single-instance key.
const char* const kMainCaption = "NorvaSoft ZIA for Windows - Version 2.72";
const char* const kProgramTitle = "NorvaSoft ZIA for Windows";
const char* const kMainClassName = "TMainForm";

namespace {

// The long-lived children cannot be closed by the user; they go with the program.
class TFixedSubWindow : public QMdiSubWindow {
public:
    using QMdiSubWindow::QMdiSubWindow;

protected:
    // Ignoring every close request keeps each sub-window and the form inside it alive, so the
    // pointers held in Program() and in the start-up lambdas stay valid until the program ends.
    void closeEvent(QCloseEvent* event) override { event->ignore(); }
};

// Override cursors stack, one restore for each set, so this loops until none is left; an error or
// an idle moment never leaves a wait cursor behind.
void RestoreCursor()
{
    while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
}

}  // namespace

// Params is a private copy that the idle actions may clear flag by flag; FSettings is only a
// reference, so the settings object must outlive this window.
TMainForm::TMainForm(TDefaults& settings, const TWinParam& params, QWidget* parent)
    : QMainWindow(parent), Params(std::make_unique<TWinParam>(params)), FSettings(settings)
{
    setObjectName(QString::fromLatin1(kMainClassName));
    setWindowTitle(QString::fromLatin1(kMainCaption));
    setMinimumSize(640, 480);
    // The unattended state follows AutoConfirm from the start; the destructor turns it off again.
    SetUnattended(Params->AutoConfirm);

    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("MainPanel"));
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // The tool bar: 25 x 25 speed buttons 4 from the top, at the lefts given.
    FSpeedBar = new QWidget(central);
    FSpeedBar->setObjectName(QStringLiteral("SpeedBar"));
    // 33 holds a 25-high button placed 4 from the top with 4 to spare below: 4 + 25 + 4.
    FSpeedBar->setFixedHeight(33);
    auto* exitButton = new QToolButton(FSpeedBar);
    exitButton->setObjectName(QStringLiteral("ExitSpeedButton"));
    exitButton->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    exitButton->setToolTip(QStringLiteral("Exit"));
    exitButton->setStatusTip(QStringLiteral("Exit the application"));
    // The bar has no layout, so the button keeps this fixed place at x 390 whatever the window's
    // width.
    exitButton->setGeometry(390, 4, 25, 25);
    connect(exitButton, &QToolButton::clicked, this, &QWidget::close);
    column->addWidget(FSpeedBar);

    FMdiArea = new QMdiArea(central);
    FMdiArea->setObjectName(QStringLiteral("MdiArea"));
    FMdiArea->setBackground(palette().dark());
    // A child that a large font makes larger than the frame can still be reached.
    FMdiArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    FMdiArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    column->addWidget(FMdiArea, 1);

    setCentralWidget(central);

    // The status line shows the long part of the current hint; "Press F1 for
    // Help" sits at its right end, 10 from the edge.
    FStatusLine = statusBar();
    FStatusLine->setObjectName(QStringLiteral("StatusLine"));
    FStatusLine->setSizeGripEnabled(false);
    TFontSpec statusFont;
    statusFont.Name = "MS Sans Serif";
    statusFont.Height = -12;
    FStatusLine->setFont(MakeScreenFont(statusFont));
    // 23 high, or what its font needs.
    FStatusLine->setFixedHeight(std::max(23, FStatusLine->fontMetrics().height() + 9));
    FHelpLabel = new QLabel(QStringLiteral("Press F1 for Help"), FStatusLine);
    FHelpLabel->setObjectName(QStringLiteral("HelpLabel"));
    FHelpLabel->setToolTip(QStringLiteral("Go to Table of Contents"));
    FHelpLabel->setCursor(Qt::PointingHandCursor);
    FHelpLabel->setContentsMargins(0, 0, 10, 0);
    // Lets eventFilter turn a click on the label into the help contents.
    FHelpLabel->installEventFilter(this);
    FStatusLine->addPermanentWidget(FHelpLabel);

    CreateMenus();

    // The size the user left it at, never larger than the screen, centred.
    QSize size(settings.ScreenWidth, settings.ScreenHeight);
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect avail = screen->availableGeometry();
        size = size.boundedTo(avail.size());
        resize(size.expandedTo(minimumSize()));
        move(avail.center() - rect().center());
    } else {
        resize(size.expandedTo(minimumSize()));
    }
}

TMainForm::~TMainForm() { SetUnattended(false); }

void TMainForm::CreateMenus()
{
    menuBar()->setObjectName(QStringLiteral("MainMenu"));
    // Each top-level menu gets an object name, an item name derived from it, and a status hint.
    const auto addMenu = [this](const QString& name, const QString& caption, const QString& hint) {
        QMenu* menu = menuBar()->addMenu(caption);
        menu->setObjectName(name);
        menu->menuAction()->setObjectName(name + QStringLiteral("Item"));
        menu->setStatusTip(hint);
        return menu;
    };
    // Separators pass a null hint and so get a name but no status tip.
    const auto named = [](QAction* action, const char* name, const char* hint) {
        action->setObjectName(QString::fromLatin1(name));
        if (hint) action->setStatusTip(QString::fromLatin1(hint));
        return action;
    };

    QMenu* file =
        addMenu(QStringLiteral("FileMenu"), QStringLiteral("&File"), QStringLiteral("File related commands"));
    // The slot is connected with the menu as its context, so the connection goes away with the
    // menu.
    const auto command = [&named](QMenu* menu, const char* caption, const char* name, const char* hint,
                                  QKeySequence shortcut, auto slot) {
        QAction* action = named(menu->addAction(QString::fromLatin1(caption)), name, hint);
        if (!shortcut.isEmpty()) action->setShortcut(shortcut);
        QObject::connect(action, &QAction::triggered, menu, slot);
        return action;
    };
    command(file, "&New", "FileNewItem", "Create new file", QKeySequence(Qt::CTRL | Qt::Key_N),
            [this] { FileNew(); });
    command(file, "&Open", "FileOpenItem", "Open existing file", QKeySequence(Qt::CTRL | Qt::Key_O),
            [this] { FileOpen(); });
    FFileSaveAsItem = command(file, "S&ave as", "FileSaveAsItem", "Save file under a different name",
                              QKeySequence(), [this] { FileSaveAs(); });
    named(file->addSeparator(), "FileSeparator1", nullptr);
    FFileRebuildItem = command(file, "Re&build", "FileRebuildItem", "Rebuild respondent database file",
                               QKeySequence(), [this] { FileRebuild(); });
    named(file->addSeparator(), "FileSeparator2", nullptr);
    FFileExportItem = command(file, "&Export", "FileExportItem", "Export respondent data",
                              QKeySequence(Qt::CTRL | Qt::Key_E), [this] { FileExport(); });
    FFileImportItem = command(file, "&Import", "FileImportItem", "Import respondent data",
                              QKeySequence(Qt::CTRL | Qt::Key_I), [this] { FileImport(); });
    named(file->addSeparator(), "FileSeparator3", nullptr);
    // Exit goes through close(), and so through closeEvent and the Output form's close query.
    named(file->addAction(QStringLiteral("E&xit"), this, &QWidget::close), "FileExitItem",
          "Exit the application");

    QMenu* edit = addMenu(QStringLiteral("EditMenu"), QStringLiteral("&Edit"), QStringLiteral("Edit functions"));
    command(edit, "Select &All", "EditSelectAllItem", "Select everything", QKeySequence(Qt::CTRL | Qt::Key_A),
            [this] { EditSelectAll(); });
    command(edit, "&Deselect All", "EditDeselectAllItem", "Deselect everything",
            QKeySequence(Qt::CTRL | Qt::Key_D), [this] { EditDeselectAll(); });
    named(edit->addSeparator(), "EditSeparator1", nullptr);
    command(edit, "&Find", "EditFindItem", "Find text in current window", QKeySequence(Qt::CTRL | Qt::Key_F),
            [this] { EditFind(); });

    QMenu* options = addMenu(QStringLiteral("OptionsMenu"), QStringLiteral("&Options"),
                             QStringLiteral("Configure program"));
    options->setProperty("HelpContext", HelpContext::OptionsMenu);
    command(options, "&Administration", "OptionsAdministrationItem", "Edit administration settings",
            QKeySequence(), [this] { OptionsAdministration(); })
        ->setProperty("HelpContext", HelpContext::OptionsAdministration);

    QMenu* window = addMenu(QStringLiteral("WindowMenu"), QStringLiteral("&Window"),
                            QStringLiteral("Select current window"));
    // The form is looked up when the item is triggered, not now: this runs in the constructor,
    // before start-up has put the database and output forms into Program(). The unary plus turns
    // each captureless lambda into the function pointer this takes.
    auto bringForward = [this](auto* (*form)()) {
        return [this, form] {
            if (QWidget* w = form()) {
                if (auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget()))
                    FMdiArea->setActiveSubWindow(sub);
                WindowArrange();
            }
        };
    };
    QAction* db = named(window->addAction(QStringLiteral("&Respondent Database")), "WindowDatabaseItem",
                        "Select Respondent Database window");
    connect(db, &QAction::triggered, this, bringForward(+[]() -> QWidget* { return Program().DBForm; }));
    QAction* output =
        named(window->addAction(QStringLiteral("&Output")), "WindowOutputItem", "Select Output window");
    connect(output, &QAction::triggered, this,
            bringForward(+[]() -> QWidget* { return Program().OutputForm; }));

    QMenu* help = addMenu(QStringLiteral("HelpMenu"), QStringLiteral("&Help"), QStringLiteral("Help topics"));
    // F1 opens the contents, as does a click on the status line's help label.
    QAction* contents =
        named(help->addAction(QStringLiteral("Contents"), this, [] { ShowHelp(HelpContext::None); }),
              "HelpContentsItem", "Display help table of contents");
    contents->setShortcut(QKeySequence(Qt::Key_F1));
    named(help->addSeparator(), "HelpSeparator", nullptr);
    named(help->addAction(QStringLiteral("&About"), this, [this] { HelpAbout(); }), "HelpAboutItem",
          "Display program information");
}

QMdiSubWindow* TMainForm::AddChild(QWidget* child)
{
    // Title bar and minimise/maximise buttons but no close-button hint, which, with the ignored
    // close event, keeps the user from closing the form.
    auto* sub = new TFixedSubWindow(FMdiArea, Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                                  Qt::WindowMinMaxButtonsHint);
    sub->setObjectName(child->objectName() + QStringLiteral("Frame"));
    sub->setWidget(child);
    // No system menu: a blank icon instead of the toolkit's.
    QPixmap blank(16, 16);
    blank.fill(Qt::transparent);
    sub->setWindowIcon(QIcon(blank));
    sub->setAttribute(Qt::WA_DeleteOnClose, false);
    FMdiArea->addSubWindow(sub);
    sub->setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                        Qt::WindowMinMaxButtonsHint);
    sub->show();
    // The newest child is the active one, as the user expects after start-up.
    FMdiArea->setActiveSubWindow(sub);
    child->setFocus();
    return sub;
}

// exec() runs a nested event loop, so idle calls keep reaching HandleIdle while the box is open;
// FAboutBox lets them hide the loading panel once the first arrange is done.
void TMainForm::HelpAbout()
{
    TAboutBox box(this);
    // "Loading, please wait ..." belongs to the splash at start-up, until the
    // first idle moment; the About box of the Help menu shows none.
    if (!SplashPending) box.HideLoadingPanel();
    FAboutBox = &box;
    const bool gate = AutomationGate;
    AutomationGate = false;  // no command-line action starts while the box is open
    box.exec();
    AutomationGate = gate;
    FAboutBox = nullptr;
    // After the first closing, a later Help About starts without the loading panel.
    SplashPending = false;
}

bool TMainForm::eventFilter(QObject* watched, QEvent* event)
{
    // A release, not a press, counts as the click; the event is consumed so the label does nothing
    // more with it.
    if (watched == FHelpLabel && event->type() == QEvent::MouseButtonRelease) {
        ShowHelp(HelpContext::None);
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

// Cascades every child by the height of one title bar and frame, the active child lowest and
// rightmost on top. Two children with a step of 30 in an 800 x 600 viewport: the active one at
// (30, 30), the other at (0, 0), each 740 x 540.
void TMainForm::WindowArrange()
{
    // The active child first, then the others from the top of the stack down.
    QList<QMdiSubWindow*> children = FMdiArea->subWindowList(QMdiArea::StackingOrder);
    // Stacking order lists bottom to top; reversed it runs from the top of the stack down.
    std::reverse(children.begin(), children.end());
    if (QMdiSubWindow* active = FMdiArea->activeSubWindow()) {
        children.removeOne(active);
        children.prepend(active);
    }
    const int n = static_cast<int>(children.size());
    if (n > 0) {
        // The height of a child's title bar and frame: the cascade step.  Before
        // the child is first laid out its sizes say nothing; the style does.
        QMdiSubWindow* first = children.front();
        int d = first->widget() ? first->height() - first->widget()->height() : 0;
        // A zero step, or one over half the child's height, means the child has not been laid out
        // yet, so its sizes cannot give the step.
        if (d <= 0 || d > first->height() / 2) {
            QStyleOptionTitleBar option;
            option.initFrom(first);
            const int frame = first->style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, first);
            // One title bar plus a frame edge above and below.
            d = first->style()->pixelMetric(QStyle::PM_TitleBarHeight, &option, first) + 2 * frame;
        }
        const QSize area = FMdiArea->viewport()->size();
        for (int i = 0; i < n; ++i) {
            const int offset = (n - 1 - i) * d;
            QMdiSubWindow* child = children[i];
            // A minimised or maximised child would not take the geometry set next, so it is first
            // made normal.
            if (child->isMinimized() || child->isMaximized()) child->showNormal();
            // Never smaller than the child's contents need: a large font clips nothing.
            const QSize size = QSize(area.width() - 2 * d, area.height() - 2 * d)
                                   .expandedTo(child->minimumSize())
                                   .expandedTo(child->minimumSizeHint());
            child->setGeometry(QRect(QPoint(offset, offset), size));
            // Contents whose height follows their width (wrapped text) may need more.
            if (QWidget* inside = child->widget();
                inside && inside->layout() && inside->layout()->hasHeightForWidth()) {
                // How much taller the contents need to be at their present width; only a shortfall
                // makes the child grow.
                const int missing =
                    inside->layout()->totalMinimumHeightForWidth(inside->width()) - inside->height();
                if (missing > 0) child->resize(child->width(), child->height() + missing);
            }
        }
    }
}

void TMainForm::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    // Every resize of the main window recascades the children to fit the new viewport.
    WindowArrange();
}

// Runs the first pending command-line action and reports whether it ran one, so each idle call
// starts at most one, in a fixed order: new, open, import, edit, language, the three reports,
// export, and exit last. False means nothing is left.
bool TMainForm::RunNextAction()
{
    TWinParam& p = *Params;
    TDBForm* db = Program().DBForm;
    // One respondent-database action; the gate keeps a second one from
    // starting inside its dialogs.
    const auto databaseAction = [this](bool& flag, auto action) {
        // The flag is cleared before the action runs, so an action that fails or is aborted is
        // never tried again.
        flag = false;
        AutomationGate = false;
        try {
            action();
        } catch (const ZiaAbort&) {
        } catch (const std::exception& e) {
            HandleException(e.what());
        }
        // The gate is set back to true, not to its earlier value; this is reached only when
        // HandleIdle found it open.
        AutomationGate = true;
        return true;
    };
    if (db && p.NewDataFile) return databaseAction(p.NewDataFile, [&] { db->NewFile(p.DataFileName); });
    if (db && p.OpenDataFile) return databaseAction(p.OpenDataFile, [&] { db->OpenFile(p.DataFileName); });
    if (db && p.ImportRequested)
        return databaseAction(p.ImportRequested, [&] {
            // Without a file name on the command line the user is asked; a cancelled dialog
            // imports nothing.
            const std::string file = p.ImportFileName.empty() ? DataTransferDialog(true) : p.ImportFileName;
            if (!file.empty()) db->ImportFile(file, true);
        });
    if (db && p.EditRequested)
        return databaseAction(p.EditRequested, [&] {
            if (db->RowCount() == 0) return;
            db->SelectAll();
            db->EditSelected();
        });
    if (p.LanguageRequested) {
        p.LanguageRequested = false;
        // Only 0 to 2 are taken; any other value is dropped, but the flag is still cleared.
        if (p.Language >= 0 && p.Language <= 2) FSettings.ReportLanguage = p.Language;
        return true;
    }
    // Reports: every respondent, to the command line's destination; only a
    // run started here gets the PDF name of /F.  An empty list runs none.
    const auto reportAction = [&](bool& flag, int type) {
        return databaseAction(flag, [&] {
            if (db->RowCount() == 0) return;
            db->SelectAll();
            db->RunReports(type, true, p.ReportDestination, p.PDFFileName);
        });
    };
    // Data, basic and extended reports pass types 3, 2 and 1 to RunReports, in that order of
    // priority when several are asked for.
    if (db && p.DataReportRequested) return reportAction(p.DataReportRequested, 3);
    if (db && p.BasicReportRequested) return reportAction(p.BasicReportRequested, 2);
    if (db && p.ExtendedReportRequested) return reportAction(p.ExtendedReportRequested, 1);
    if (db && p.ExportRequested)
        return databaseAction(p.ExportRequested, [&] {
            // An empty list exports nothing and asks nothing.
            if (db->RowCount() == 0) return;
            db->SelectAll();
            const std::string file = p.ExportFileName.empty() ? DataTransferDialog(false) : p.ExportFileName;
            if (!file.empty()) db->ExportSelected(file, true);
        });
    if (p.ExitRequested) {
        p.ExitRequested = false;
        // Closed gate while close() runs, so nothing starts during the Output form's close query.
        AutomationGate = false;
        close();
        AutomationGate = true;
        return true;
    }
    return false;
}

void TMainForm::PostEnterToActiveForm()
{
    QWidget* form = QApplication::activeModalWidget();
    if (!form) form = QApplication::activeWindow();
    // Enter goes only to a dialog: never to the main window or to either of its own forms.
    if (!form || form == this || form == Program().DBForm || form == Program().OutputForm) return;
    PostEnterKey(form);
}

// True means the idle work is done; false asks for another idle call at once, which start-up's
// handler passes on while an action has just run.
bool TMainForm::HandleIdle()
{
    bool done = true;
    if (ArrangePending) {
        WindowArrange();
        ArrangePending = false;
        // The first arrange marks the splash for the next step, which hides its loading panel if
        // the About box is up.
        SplashPending = true;
    }
    if (SplashPending && FAboutBox) {
        FAboutBox->HideLoadingPanel();
        SplashPending = false;
    }
    RestoreCursor();
    // While the program is not the active application, no action starts and no dialog is answered;
    // the arrange and cursor work above still happen.
    if (QGuiApplication::applicationState() != Qt::ApplicationActive) return done;
    if (AutomationGate && RunNextAction()) done = false;
    if (Params->AutoConfirm) PostEnterToActiveForm();
    UpdateDatabaseCommands();
    return done;
}

// The database form only while its sub-window is current; otherwise null, so File and Edit
// commands do nothing while the Output window is in front.
TDBForm* TMainForm::ActiveDatabase() const
{
    QMdiSubWindow* sub = FMdiArea->currentSubWindow();
    TDBForm* db = Program().DBForm;
    return sub && db && sub->widget() == db ? db : nullptr;
}

void TMainForm::UpdateDatabaseCommands()
{
    TDBForm* db = ActiveDatabase();
    // With the Output window current the File items keep whatever state they last had.
    if (!db) return;
    db->IdleUpdate();
    const bool free = !db->CommandRunning();
    FFileSaveAsItem->setEnabled(free && db->IsOpen());
    FFileRebuildItem->setEnabled(free);
    FFileExportItem->setEnabled(free && db->SelectedCount() > 0);
    FFileImportItem->setEnabled(free && db->IsOpen());
}

// An empty result means no file: the callers then do nothing. Only an export asks before
// overwriting.
std::string TMainForm::DataTransferDialog(bool import)
{
    TFileDialogRequest request;
    request.Kind = import ? TFileDialogKind::Open : TFileDialogKind::Save;
    request.Title = import ? QStringLiteral("Import Data") : QStringLiteral("Export Data");
    request.Folder = QString::fromStdString(FSettings.ImportDirectory);
    request.Filters = FileFilters(QStringLiteral("Comma Delimited (*.CSV)|*.CSV|Tab Delimited (*.TAB)|*.TAB|"
                                                 "Fixed-Format ASCII (*.TXT)|*.TXT|All Files (*.*)|*.*"));
    request.DefaultSuffix = QStringLiteral("DB");
    request.OverwritePrompt = !import;
    return ShowFileDialog(request).toStdString();
}

void TMainForm::FileNew()
{
    if (TDBForm* db = ActiveDatabase()) db->NewFile();
}

void TMainForm::FileOpen()
{
    if (TDBForm* db = ActiveDatabase()) db->OpenFile();
}

void TMainForm::FileSaveAs()
{
    if (TDBForm* db = ActiveDatabase()) db->SaveFileAs();
}

void TMainForm::FileRebuild()
{
    TDBForm* db = ActiveDatabase();
    if (!db || db->CommandRunning()) return;
    try {
        std::string name;
        // RebuildFile fills in the rebuilt file's name; on success that file is opened and the
        // user told.
        if (db->RebuildFile(name)) {
            db->OpenFile(name);
            ShowMessageBox(QString::fromLatin1(kMainCaption),
                           QString::fromStdString("Rebuild of " + name + " successful."), TMsgKind::Information,
                           QMessageBox::Ok, QMessageBox::Ok);
        }
    } catch (const ZiaAbort&) {
    } catch (const std::exception& e) {
        HandleException(e.what());
    }
}

void TMainForm::FileExport()
{
    TDBForm* db = ActiveDatabase();
    // Nothing to export and no question asked when no row is selected or a command is already
    // running.
    if (!db || db->CommandRunning() || db->SelectedCount() == 0) return;
    const std::string file = DataTransferDialog(false);
    if (!file.empty()) db->ExportSelected(file, false);
}

void TMainForm::FileImport()
{
    TDBForm* db = ActiveDatabase();
    if (!db || db->CommandRunning() || !db->IsOpen()) return;
    const std::string file = DataTransferDialog(true);
    if (!file.empty()) db->ImportFile(file, false);
}

void TMainForm::EditSelectAll()
{
    if (TDBForm* db = ActiveDatabase()) db->SelectAll();
}

void TMainForm::EditDeselectAll()
{
    if (TDBForm* db = ActiveDatabase()) db->DeselectAll();
}

void TMainForm::EditFind()
{
    if (TDBForm* db = ActiveDatabase()) db->ShowFind();
}

// Settings are taken only when the dialog ends with Yes and reports a change. The general settings
// are only assigned here and reach disk at exit; the security settings are written at once.
void TMainForm::OptionsAdministration()
{
    // The program's security settings; without them (a window made on its
    // own) those on disk.
    TSecuritySettings stored;
    TSecuritySettings& security = Program().Security ? *Program().Security : stored;
    if (!Program().Security) stored.Load(TSecuritySettings::DefaultPath());
    TAdminSetForm dialog(security, this);
    dialog.AddLanguage(1, QStringLiteral("English (&U.S.A.)"), false, false);
    dialog.AddLanguage(2, QStringLiteral("English (&International)"), false, false);
    dialog.AddLanguage(3, QStringLiteral("&French (Canada)"), false, true);
    dialog.LoadSettings(FSettings);
    if (dialog.exec() != TAdminSetForm::ModalYes || !dialog.Changed()) return;
    FSettings.Assign(dialog.TakeSettings());
    dialog.TakeSecurity();
    // A file that cannot be written is reported; the settings stay as confirmed for this run.
    try {
        security.Save(TSecuritySettings::DefaultPath());
    } catch (const ZiaAbort&) {
    } catch (const std::exception& e) {
        HandleException(e.what());
    }
}

// Splits "code|message". "104|No file" gives "Error 104: No file" with the help context for 104;
// text without a bar gives "Error : text" and no context. A non-numeric code such as "E7" keeps
// its text but gets the context for 0. The nine-digit limit keeps std::stoi within int:
// 999,999,999 is below 2,147,483,647. The message is cut to 255 characters.
TMainForm::TErrorDisplay TMainForm::FormatError(const std::string& text)
{
    const auto bar = text.find('|');
    if (bar == std::string::npos) return {"Error : " + text, HelpContext::None};
    const std::string code = text.substr(0, bar);
    const std::string message = text.substr(bar + 1, 255);
    const int number = IsAllDigits(code) && code.size() <= 9 ? std::stoi(code) : 0;
    return {"Error " + code + ": " + message, HelpContext::ForErrorCode(number)};
}

void TMainForm::HandleException(const std::string& text)
{
    RestoreCursor();
    // Auto-confirm is switched off for the rest of the run, so PostEnterToActiveForm never
    // dismisses this box or a later one.
    SetAutoConfirm(false);
    // An empty idle handler for the length of this call: no handed-over file opens and no action
    // starts while the error is shown.
    TIdleHandlerScope noIdle{TIdleHandler()};
    TPasswordForm* prompt = TPasswordForm::Current();
    // While a respondent may be at the keyboard (a test runs, or its password
    // prompt is up) errors stay in front, as the test window does.
    const TAdminForm* test = TAdminForm::Current();
    if ((prompt && prompt->IsTopmost()) || (test && test->IsRunning())) {
        ShowTopmostMessage(QStringLiteral("Error"), QString::fromStdString(text), QStringLiteral("Ok"),
                           font());
        return;
    }
    const TErrorDisplay shown = FormatError(text);
    ShowMessageBox(QString::fromLatin1(kMainCaption), QString::fromStdString(shown.Text), TMsgKind::Error,
                   QMessageBox::Ok | QMessageBox::Help, QMessageBox::Ok, shown.HelpContext);
}

void TMainForm::SetAutoConfirm(bool on)
{
    Params->AutoConfirm = on;
    SetUnattended(on);
}

void TMainForm::closeEvent(QCloseEvent* event)
{
    // The Output form may ask to save its document; refusing keeps the program running.
    // Auto-confirm is off either way afterwards.
    const bool mayClose = !Program().OutputForm || Program().OutputForm->CloseQuery();
    SetAutoConfirm(false);
    if (!mayClose) {
        event->ignore();
        return;
    }
    FormClose();
    event->accept();
}

void TMainForm::FormClose()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // A BackupDays of zero or less keeps every backup file.
    if (FSettings.BackupDays > 0) {
        DeleteOldFiles(FSettings.ImportDirectory, "BK*.CSV", FSettings.BackupDays);
        DeleteOldFiles(FSettings.ImportDirectory, "DL*.CSV", FSettings.BackupDays);
    }
    FSettings.ScreenWidth = width();
    FSettings.ScreenHeight = height();
    // None of the application's handlers may run while the windows are torn down.
    SetIdleHandler({});
    emit Closing();
}
