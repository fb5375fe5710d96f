#include "shell/MainForm.h"

#include "admin/SecuritySettings.h"
#include "admin/window/AdminSetForm.h"
#include "admin/window/PasswordForm.h"
#include "admin/window/SysModMessageForm.h"
#include "admin/window/AdminForm.h"
#include "app/HelpContexts.h"
#include "app/Program.h"
#include "app/Defaults.h"
#include "app/SwitchTable.h"
#include "app/Utilities.h"
#include "app/ZiaError.h"
#include "database/DBForm.h"
#include "io/SampleFile.h"
#include "output/window/OutputForm.h"
#include "platform/qt/FileDialog.h"
#include "platform/FileSystem.h"
#include "platform/qt/Fonts.h"
#include "platform/qt/Help.h"
#include "platform/qt/Idle.h"
#include "platform/qt/MessageBox.h"
#include "platform/qt/PostKey.h"
#include "platform/qt/Unattended.h"
#include "settings/ReportSetForm.h"
#include "settings/ProgramSetForm.h"
#include "shell/AboutBox.h"
#include "shell/MainMenu.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDir>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPainter>
#include <QScreen>
#include <QStandardPaths>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <cstdio>
#include <optional>

const char* const kMainCaption = "NorvaSoft ZIA for Windows - Version 2.72";
const char* const kProgramTitle = "NorvaSoft ZIA for Windows";
const char* const kMainClassName = "TMainForm";

namespace {

// The long-lived children cannot be closed by the user; they go with the program.
class TFixedSubWindow : public QMdiSubWindow {
public:
    using QMdiSubWindow::QMdiSubWindow;

protected:
    void closeEvent(QCloseEvent* event) override { event->ignore(); }
};

void RestoreCursor()
{
    while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
}

// A name from the command line means what it meant to the shell that gave
// it: a relative name is found from the folder the program was started in.
// Only a bare name goes to the folder of its kind, when the settings set one.
std::string CommandLineName(const std::string& name, const std::string& folderOfKind)
{
    if (name.empty() || (ExtractFilePath(name).empty() && !folderOfKind.empty())) return name;
    return AbsoluteFileName(name);
}

}  // namespace

TMainForm::TMainForm(TDefaults& settings, const TWinParam& params, QWidget* parent)
    : QMainWindow(parent), Params(std::make_unique<TWinParam>(params)), FSettings(settings)
{
    setObjectName(QString::fromLatin1(kMainClassName));
    setWindowTitle(QString::fromLatin1(kMainCaption));
    setMinimumSize(640, 480);
    SetUnattended(Params->AutoConfirm);

    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("MainPanel"));
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // The tool bar: 25 x 25 speed buttons 4 from the top, at the lefts given
    // (made with the menus, from the one table of commands).
    FSpeedBar = new QWidget(central);
    FSpeedBar->setObjectName(QStringLiteral("SpeedBar"));
    FSpeedBar->setFixedHeight(33);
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
    FHelpLabel->installEventFilter(this);
    FStatusLine->addPermanentWidget(FHelpLabel);

    CreateMenus();
    FSwitchActions = SwitchActions();
    // A run started with /X or /XA has nobody watching: every error and
    // warning also goes to the standard error, and an error ends the run
    // with exit status 1.
    FUnattendedRun = Params->ExitRequested;
    if (FUnattendedRun)
        SetMessageObserver([this](const TShownMessage& m) {
            if (m.Kind != TMsgKind::Error && m.Kind != TMsgKind::Warning) return;
            // The status speaks for the actions; a settings file that cannot
            // be written at exit is reported, not counted.
            if (m.Kind == TMsgKind::Error && !FClosing) ErrorShownUnattended = true;
            std::fprintf(stderr, "zia: %s\n", StandardErrorText(m).toLocal8Bit().constData());
        });
    // Every window the program shows takes the screen font before it is first painted.
    qApp->installEventFilter(this);
    // The clipboard is asked once per change: asking the desktop's
    // clipboard owner at every idle call could block.
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, [this] { FClipboardStale = true; });
    // Back in the program, a dialog that waits for an answer comes to the front.
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [](Qt::ApplicationState state) {
        if (state != Qt::ApplicationActive) return;
        if (QWidget* modal = QApplication::activeModalWidget()) {
            modal->raise();
            modal->activateWindow();
        }
    });
    NobodyToAnswer = [] { return QGuiApplication::platformName() == QLatin1String("offscreen"); };
    connect(FMdiArea, &QMdiArea::subWindowActivated, this, [this] { HandleFormChange(); });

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

QString TMainForm::StandardErrorText(const TShownMessage& message)
{
    // One line each, in the words of the box; a text that still carries its
    // code ("2543|Save Error: ...") reads as the error handler shows it.
    QString text = message.Text;
    if (message.Kind == TMsgKind::Error) {
        const std::string raw = text.toStdString();
        const ZiaErrorText split = SplitErrorText(raw);
        if (split.Code > 0) text = QString::fromStdString(FormatError(raw).Text);
    }
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text.simplified();
}

TMainForm::~TMainForm()
{
    // The children going with the window change the active one: the commands,
    // gone before it, are not brought up to date for that.
    disconnect(FMdiArea, nullptr, this, nullptr);
    qApp->removeEventFilter(this);
    if (FUnattendedRun) SetMessageObserver({});
    SetUnattended(false);
}

void TMainForm::CreateMenus()
{
    menuBar()->setObjectName(QStringLiteral("MainMenu"));
    FMenu = std::make_unique<TMainMenu>(*this, this, menuBar(), FSpeedBar);
    for (int i = 0; i < 3; ++i) {
        FFileNameItems[i] = FMenu->Action(("FileName" + std::to_string(i + 1) + "Item").c_str());
        FFileNameItems[i]->setVisible(false);
    }
    FFileNameSeparator = FMenu->Action("FileSeparator5");
    FFileNameSeparator->setVisible(false);
    // The Respondent Database window is ticked at first.
    FMenu->Action("WindowDatabaseItem")->setChecked(true);
    // F1 on a highlighted item opens that item's page.
    for (QMenu* menu : menuBar()->findChildren<QMenu*>()) menu->installEventFilter(this);
}

void TMainForm::BringForward(QWidget* child)
{
    if (!child) return;
    if (auto* sub = qobject_cast<QMdiSubWindow*>(child->parentWidget())) FMdiArea->setActiveSubWindow(sub);
    WindowArrange();
}

void TMainForm::WindowDatabaseItemClick() { BringForward(Program().DBForm); }
void TMainForm::WindowOutputItemClick() { BringForward(Program().OutputForm); }

void TMainForm::HelpSampleFile()
{
    // A SAMPLE.DAT already in the Data folder (the documents folder when none
    // is set) is opened as it is.
    const std::string folder = FSettings.DataFolder();
    std::string file;
    try {
        file = MakeSampleFile(folder);
    } catch (const ZiaError& e) {
        HandleException(e.what());
        return;
    }
    WindowDatabaseItemClick();
    if (Program().DBForm) Program().DBForm->OpenFile(file);
}

QMdiSubWindow* TMainForm::AddChild(QWidget* child)
{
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
    SplashPending = false;
}

bool TMainForm::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Show && watched->isWidgetType())
        ApplyScreenFont(static_cast<QWidget*>(watched));
    if (watched == FHelpLabel && event->type() == QEvent::MouseButtonRelease) {
        HelpContents();
        return true;
    }
    // F1 in an open menu: the page of the highlighted item, else of the menu.
    if (auto* menu = qobject_cast<QMenu*>(watched);
        menu && event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1) {
        QVariant context = menu->activeAction() ? menu->activeAction()->property("HelpContext") : QVariant();
        if (!context.isValid() || context.toInt() <= 0) context = menu->property("HelpContext");
        ShowHelp(context.isValid() ? context.toInt() : HelpContext::MainWindow);
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void TMainForm::WindowArrange()
{
    // The active child first, then the others from the top of the stack down.
    QList<QMdiSubWindow*> children = FMdiArea->subWindowList(QMdiArea::StackingOrder);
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
        if (d <= 0 || d > first->height() / 2) {
            QStyleOptionTitleBar option;
            option.initFrom(first);
            const int frame = first->style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, first);
            d = first->style()->pixelMetric(QStyle::PM_TitleBarHeight, &option, first) + 2 * frame;
        }
        const QSize area = FMdiArea->viewport()->size();
        for (int i = 0; i < n; ++i) {
            const int offset = (n - 1 - i) * d;
            QMdiSubWindow* child = children[i];
            if (child->isMinimized() || child->isMaximized()) child->showNormal();
            // Never smaller than the child's contents need: a large font clips nothing.
            const QSize size = QSize(area.width() - 2 * d, area.height() - 2 * d)
                                   .expandedTo(child->minimumSize())
                                   .expandedTo(child->minimumSizeHint());
            child->setGeometry(QRect(QPoint(offset, offset), size));
            // Contents whose height follows their width (wrapped text) may need more.
            if (QWidget* inside = child->widget();
                inside && inside->layout() && inside->layout()->hasHeightForWidth()) {
                const int missing =
                    inside->layout()->totalMinimumHeightForWidth(inside->width()) - inside->height();
                if (missing > 0) child->resize(child->width(), child->height() + missing);
            }
        }
    }
}

void TMainForm::ShowOutputAt(int position)
{
    TOutputForm* output = Program().OutputForm;
    if (!output) return;
    if (auto* sub = qobject_cast<QMdiSubWindow*>(output->parentWidget())) FMdiArea->setActiveSubWindow(sub);
    WindowArrange();
    output->ShowPosition(position);
}

void TMainForm::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    WindowArrange();
}

std::vector<TMainForm::TSwitchAction> TMainForm::SwitchActions()
{
    using Needs = TSwitchAction::TNeeds;
    // One action that may show dialogs; the gate keeps a second one from
    // starting inside them.
    const auto gated = [this](auto action) {
        return [this, action] {
            AutomationGate = false;
            try {
                action();
            } catch (const ZiaAbort&) {
            } catch (const std::exception& e) {
                HandleException(e.what());
            }
            AutomationGate = true;
            return true;
        };
    };
    const auto db = [] { return Program().DBForm; };
    const auto output = [] { return Program().OutputForm; };
    // Reports: every respondent, to the command line's destination; only a
    // run started here gets the PDF name of /F.  An empty list runs none.
    const auto report = [this, gated, db](int type) {
        const auto run = gated([this, db, type] {
            if (db()->RowCount() == 0) return;
            db()->SelectAll();
            // The reports of one command line number on from one counter.
            db()->ReportNumbering = &FCommandLineReportNumber;
            db()->RunReports(
                type, true, Params->ReportDestination,
                ResolveNewFileName(CommandLineName(Params->PDFFileName, FSettings.OutputDirectory)));
            db()->ReportNumbering = nullptr;
        });
        return [this, run] {
            FReportRan = true;
            return run();
        };
    };
    // Files created here go into the folders that exist, whatever the case
    // they were typed in.
    return {
        {&TWinParam::NewDataFile, Needs::Database, gated([this, db] {
             db()->NewFile(
                 ResolveNewFileName(CommandLineName(Params->DataFileName, FSettings.DataDirectory)));
         })},
        {&TWinParam::OpenDataFile, Needs::Database, gated([this, db] {
             db()->OpenFile(CommandLineName(Params->DataFileName, FSettings.DataDirectory));
         })},
        {&TWinParam::NewOutputFile, Needs::Output, gated([this, output] {
             output()->NewDocument(
                 ResolveNewFileName(CommandLineName(Params->OutputFileName, FSettings.OutputDirectory)));
         })},
        {&TWinParam::OpenOutputFile, Needs::Output, gated([this, output] {
             output()->OpenDocument(CommandLineName(Params->OutputFileName, FSettings.OutputDirectory));
         })},
        {&TWinParam::ImportRequested, Needs::Database, gated([this, db] {
             const std::string file =
                 Params->ImportFileName.empty()
                     ? DataTransferDialog(true)
                     : CommandLineName(Params->ImportFileName, FSettings.ImportDirectory);
             if (!file.empty()) db()->ImportFile(file, true);
         })},
        {&TWinParam::EditRequested, Needs::Database, gated([db] {
             if (db()->RowCount() == 0) return;
             db()->SelectAll();
             db()->EditSelected();
         })},
        {&TWinParam::AdministerRequested, Needs::Database,
         [this, db] {
             // The test screens are for the respondent: no Enter key may answer
             // them, so confirming stays off while the test is given.
             const bool autoConfirm = Params->AutoConfirm;
             SetAutoConfirm(false);
             AutomationGate = false;
             bool tested = false;
             try {
                 if (db()->RowCount() > 0) {
                     db()->SelectAll();
                     tested = db()->Administer();
                 }
             } catch (const ZiaAbort&) {
             } catch (const std::exception& e) {
                 HandleException(e.what());
             }
             // Nobody tested: no report or exit follows on its own; the program
             // waits, unconfirmed, for the person at it.
             if (!tested) return false;
             SetAutoConfirm(autoConfirm);
             AutomationGate = true;
             return true;
         }},
        {&TWinParam::LanguageRequested, Needs::Nothing,
         [this] {
             if (Params->Language >= 0 && Params->Language <= 2) FSettings.ReportLanguage = Params->Language;
             return true;
         }},
        {&TWinParam::DataReportRequested, Needs::Database, report(3)},
        {&TWinParam::BasicReportRequested, Needs::Database, report(2)},
        {&TWinParam::ExtendedReportRequested, Needs::Database, report(1)},
        // The group summary: one report (one PDF file) of every respondent.
        {&TWinParam::GroupSummaryRequested, Needs::Database, report(4)},
        {&TWinParam::ExportRequested, Needs::Database, gated([this, db] {
             // An empty list exports nothing and asks nothing.
             if (db()->RowCount() == 0) return;
             db()->SelectAll();
             const std::string file =
                 Params->ExportFileName.empty()
                     ? DataTransferDialog(false)
                     : ResolveNewFileName(CommandLineName(Params->ExportFileName, FSettings.ImportDirectory));
             if (!file.empty()) db()->ExportSelected(file, true);
         })},
        {&TWinParam::ExitRequested, Needs::Nothing,
         [this] {
             AutomationGate = false;
             close();
             AutomationGate = true;
             return true;
         }},
    };
}

bool TMainForm::CarriesOut(bool TWinParam::*pending) const
{
    return std::any_of(FSwitchActions.begin(), FSwitchActions.end(),
                       [pending](const TSwitchAction& action) { return action.Pending == pending; });
}

bool TMainForm::RunNextAction()
{
    TWinParam& p = *Params;
    // Arguments that were neither a switch nor a file: named once, before
    // anything else, and otherwise ignored.
    if (!p.Ignored.empty()) {
        const std::vector<std::string> ignored = std::move(p.Ignored);
        p.Ignored.clear();
        for (const std::string& arg : ignored)
            ShowMessageBox(QString::fromLatin1(kMainCaption),
                           QString::fromStdString(TWinParam::IgnoredText(arg)), TMsgKind::Error,
                           QMessageBox::Ok, QMessageBox::Ok);
        return true;
    }
    // The first pending action in the order of the table of switches, once
    // the window it needs is there; it clears its flag before it starts.
    for (const TSwitch& item : SwitchTable()) {
        if (!item.Pending || !(p.*item.Pending)) continue;
        const auto action =
            std::find_if(FSwitchActions.begin(), FSwitchActions.end(),
                         [&item](const TSwitchAction& a) { return a.Pending == item.Pending; });
        if (action == FSwitchActions.end()) continue;
        using Needs = TSwitchAction::TNeeds;
        if ((action->Needs == Needs::Database && !Program().DBForm) ||
            (action->Needs == Needs::Output && !Program().OutputForm))
            continue;
        p.*item.Pending = false;
        return action->Run();
    }
    return false;
}

void TMainForm::PostEnterToActiveForm()
{
    QWidget* form = QApplication::activeModalWidget();
    if (!form) form = QApplication::activeWindow();
    if (!form || form == this || form == Program().DBForm || form == Program().OutputForm) return;
    // One Enter per form every 100 ms at most: a form that Enter does not
    // close is asked again a little later, never in a busy loop.
    constexpr int spacing = 100;
    if (form == FEnterForm && FEnterTimer.isValid() && FEnterTimer.elapsed() < spacing) {
        if (!FEnterWake) {
            FEnterWake = true;
            QTimer::singleShot(spacing - static_cast<int>(FEnterTimer.elapsed()), this,
                               [this] { FEnterWake = false; });
        }
        return;
    }
    FEnterForm = form;
    FEnterTimer.start();
    PostEnterKey(form);
}

bool TMainForm::HandleIdle()
{
    bool done = true;
    if (ArrangePending) {
        WindowArrange();
        ArrangePending = false;
        SplashPending = true;
    }
    if (SplashPending && FAboutBox) {
        FAboutBox->HideLoadingPanel();
        SplashPending = false;
    }
    // A report run's own dialogs ("n reports generated.") call this too: the
    // run is over only once they are closed.
    const bool inDialog = QApplication::activeModalWidget() != nullptr;
    if (!inDialog) FReportRan = false;
    RestoreCursor();
    if (QGuiApplication::applicationState() != Qt::ApplicationActive) return done;
    if (AutomationGate && RunNextAction()) done = false;
    // Reports run to the screen: the Output window comes to the front at its
    // insertion point, with the keyboard.
    if (!Params->ExitRequested && FReportRan && !QApplication::activeModalWidget() &&
        Params->ReportDestination == TDestination::Screen) {
        FReportRan = false;
        if (TOutputForm* output = Program().OutputForm) ShowOutputAt(output->GetPosition());
    }
    if (Params->AutoConfirm) PostEnterToActiveForm();
    UpdateCommands();
    return done;
}

TDBForm* TMainForm::ActiveDatabase() const
{
    QMdiSubWindow* sub = FMdiArea->currentSubWindow();
    TDBForm* db = Program().DBForm;
    return sub && db && sub->widget() == db ? db : nullptr;
}

TOutputForm* TMainForm::ActiveOutput() const
{
    QMdiSubWindow* sub = FMdiArea->currentSubWindow();
    TOutputForm* output = Program().OutputForm;
    return sub && output && sub->widget() == output ? output : nullptr;
}

void TMainForm::UpdateRecentFiles()
{
    // The files of the active child's kind other than the one it has open, in list order.
    const std::array<std::string, 4>* list = nullptr;
    std::string current;
    if (TDBForm* db = ActiveDatabase()) {
        list = &FSettings.DataFiles;
        current = db->FileName();
    } else if (TOutputForm* output = ActiveOutput()) {
        list = &FSettings.OutputFiles;
        current = output->FileName();
    }
    if (!list) return;
    std::size_t next = 0;
    bool any = false;
    for (QAction* item : FFileNameItems) {
        while (next < list->size() && ((*list)[next] == current || (*list)[next].empty())) ++next;
        const QString caption =
            next < list->size()
                ? QString::fromStdString((*list)[next++]).replace(QStringLiteral("&"), QStringLiteral("&&"))
                : QString();
        if (item->text() != caption) item->setText(caption);
        item->setVisible(!caption.isEmpty());
        any = any || !caption.isEmpty();
    }
    FFileNameSeparator->setVisible(any);
}

void TMainForm::UpdateCommands()
{
    TOutputForm* output = ActiveOutput();
    TDBForm* db = ActiveDatabase();
    TCommandState state;
    if (output) {
        state.Output = true;
        state.OutputChanged = output->ReportChanged();
        state.OutputSelection = output->HasSelection();
        if (FClipboardStale) {
            FClipboardHasText = output->ClipboardHasText();
            FClipboardStale = false;
        }
        state.ClipboardText = FClipboardHasText;
        state.Zoom = output->Zoom();
        state.Bold = output->IsBold();
        state.Italic = output->IsItalic();
        state.Underline = output->IsUnderline();
    }
    if (db) {
        state.Database = true;
        state.DatabaseFree = !db->CommandRunning();
        state.DatabaseOpen = db->IsOpen();
        state.Selected = db->SelectedCount();
    }
    FMenu->Update(state);
    UpdateRecentFiles();
    if (db) {
        db->IdleUpdate();
        setProperty("HelpContext", HelpContext::RespondentDatabase);
    } else {
        setProperty("HelpContext", HelpContext::MainWindow);
    }
}

void TMainForm::HandleFormChange()
{
    // The commands that only the Output window takes, and the Window menu's tick, follow the active child.
    UpdateCommands();
}

void TMainForm::ApplyScreenFont(QWidget* widget)
{
    // Dialogs and the Respondent Database window; message boxes, the topmost
    // message (its "Message" keeps its own font), the test window, menus,
    // tips and the Output document keep theirs.
    const bool dialog = widget->isWindow() && widget != this && !widget->inherits("QMenu") &&
                        !widget->inherits("QMessageBox") && !widget->inherits("QToolTip") &&
                        widget->windowType() != Qt::ToolTip && widget->windowType() != Qt::Popup &&
                        !qobject_cast<TAdminForm*>(widget) &&
                        !widget->findChild<QObject*>(QStringLiteral("Message"));
    if (!dialog && widget != Program().DBForm) return;
    // Once per window: a font given since (a settings change) stays.
    if (widget->property("ScreenFontGiven").toBool()) return;
    widget->setProperty("ScreenFontGiven", true);
    widget->setFont(MakeScreenFont(FSettings.ScreenFont));
}

int TMainForm::FocusHelpContext() const
{
    for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget()) {
        if (w == this) break;
        const QVariant context = w->property("HelpContext");
        if (context.isValid() && context.toInt() > 0) return context.toInt();
        if (w == Program().DBForm) return HelpContext::RespondentDatabase;
        if (w == Program().OutputForm) return HelpContext::OutputWindow;
    }
    return property("HelpContext").toInt() > 0 ? property("HelpContext").toInt() : HelpContext::MainWindow;
}

void TMainForm::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F1 && event->modifiers() == Qt::NoModifier) {
        ShowHelp(FocusHelpContext());
        return;
    }
    QMainWindow::keyPressEvent(event);
}

std::string TMainForm::DataTransferDialog(bool import)
{
    TFileDialogRequest request;
    request.Kind = import ? TFileDialogKind::Open : TFileDialogKind::Save;
    request.Title = import ? QStringLiteral("Import Data") : QStringLiteral("Export Data");
    request.Folder = QString::fromStdString(FSettings.ImportFolder());
    request.Filters = FileFilters(QStringLiteral("Comma Delimited (*.CSV)|*.CSV|Tab Delimited (*.TAB)|*.TAB|"
                                                 "Fixed-Format ASCII (*.TXT)|*.TXT|All Files (*.*)|*.*"));
    // A name typed under "All Files" becomes a comma-delimited file, a kind
    // export and import know.
    request.DefaultSuffix = QStringLiteral("CSV");
    request.OverwritePrompt = !import;
    return ShowFileDialog(request).toStdString();
}

void TMainForm::FileNew()
{
    if (TOutputForm* output = ActiveOutput()) output->NewDocument("");
    else if (TDBForm* db = ActiveDatabase()) db->NewFile();
}

void TMainForm::FileOpen()
{
    if (TOutputForm* output = ActiveOutput()) output->OpenDocument("");
    else if (TDBForm* db = ActiveDatabase()) db->OpenFile();
}

void TMainForm::FileSave()
{
    if (TOutputForm* output = ActiveOutput()) output->SaveDocument(false, false, false);
}

void TMainForm::FileSaveAs()
{
    if (TOutputForm* output = ActiveOutput()) output->SaveDocument(false, true, true);
    else if (TDBForm* db = ActiveDatabase()) db->SaveFileAs();
}

void TMainForm::FileRebuild()
{
    TDBForm* db = ActiveDatabase();
    if (!db || db->CommandRunning()) return;
    try {
        std::string name;
        if (db->RebuildFile(name)) {
            db->OpenFile(name);
            ShowMessageBox(QString::fromLatin1(kMainCaption),
                           QString::fromStdString("Rebuild of " + name + " successful."),
                           TMsgKind::Information, QMessageBox::Ok, QMessageBox::Ok);
        }
    } catch (const ZiaAbort&) {
    } catch (const std::exception& e) {
        HandleException(e.what());
    }
}

void TMainForm::FileExport()
{
    TDBForm* db = ActiveDatabase();
    if (!db || db->CommandRunning() || db->SelectedCount() == 0) return;
    const std::string file = DataTransferDialog(false);
    if (!file.empty()) db->ExportSelected(file, false);
}

void TMainForm::FileExportGroupSummary()
{
    TDBForm* db = ActiveDatabase();
    if (!db || db->CommandRunning() || db->SelectedCount() == 0) return;
    db->ExportGroupSummary();
}

void TMainForm::FileImport()
{
    if (TOutputForm* output = ActiveOutput()) {
        output->InsertFile();
        return;
    }
    TDBForm* db = ActiveDatabase();
    if (!db || db->CommandRunning() || !db->IsOpen()) return;
    const std::string file = DataTransferDialog(true);
    if (!file.empty()) db->ImportFile(file, false);
}

void TMainForm::FilePrint()
{
    TOutputForm* output = ActiveOutput();
    if (!output) return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    output->PrintDocument();
    RestoreCursor();
}

void TMainForm::OpenRecentFile(int index)
{
    const std::string name =
        FFileNameItems[index]->text().replace(QStringLiteral("&&"), QStringLiteral("&")).toStdString();
    if (name.empty()) return;
    if (TDBForm* db = ActiveDatabase()) db->OpenFile(name);
    else if (TOutputForm* output = ActiveOutput()) output->OpenDocument(name);
}

namespace {
// The Output window's commands that wait: the hourglass while they run.
template <typename F>
void Busy(TOutputForm* output, F call)
{
    if (!output) return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    call(*output);
    RestoreCursor();
}
}  // namespace

void TMainForm::EditCut()
{
    Busy(ActiveOutput(), [](TOutputForm& o) { o.Cut(); });
}
void TMainForm::EditCopy()
{
    Busy(ActiveOutput(), [](TOutputForm& o) { o.Copy(); });
}

void TMainForm::EditPaste()
{
    if (TOutputForm* output = ActiveOutput()) output->Paste();
}

void TMainForm::EditSelectAll()
{
    if (TOutputForm* output = ActiveOutput()) output->SelectAll();
    else if (TDBForm* db = ActiveDatabase()) db->SelectAll();
}

void TMainForm::EditDeselectAll()
{
    if (TOutputForm* output = ActiveOutput()) output->DeselectAll();
    else if (TDBForm* db = ActiveDatabase()) db->DeselectAll();
}

void TMainForm::EditFind()
{
    if (TOutputForm* output = ActiveOutput()) output->ShowFind();
    else if (TDBForm* db = ActiveDatabase()) db->ShowFind();
}

void TMainForm::EditReplace()
{
    if (TOutputForm* output = ActiveOutput()) output->ShowReplace();
}

void TMainForm::EditCharacter()
{
    Busy(ActiveOutput(), [](TOutputForm& o) { o.CharacterFormat(); });
}
void TMainForm::EditParagraph()
{
    Busy(ActiveOutput(), [](TOutputForm& o) { o.ParagraphFormat(); });
}
void TMainForm::EditInsertPageBreakItemClick()
{
    Busy(ActiveOutput(), [](TOutputForm& o) { o.InsertPageBreak(); });
}
void TMainForm::BoldButtonClick()
{
    Busy(ActiveOutput(), [](TOutputForm& o) { o.ToggleBold(); });
}
void TMainForm::ItalicButtonClick()
{
    Busy(ActiveOutput(), [](TOutputForm& o) { o.ToggleItalic(); });
}
void TMainForm::UnderlineButtonClick()
{
    Busy(ActiveOutput(), [](TOutputForm& o) { o.ToggleUnderline(); });
}

void TMainForm::ZoomInButtonClick()
{
    if (TOutputForm* output = ActiveOutput(); output && output->Zoom() < 150)
        output->SetZoom(output->Zoom() + 10);
}

void TMainForm::ZoomOutButtonClick()
{
    if (TOutputForm* output = ActiveOutput(); output && output->Zoom() > 50)
        output->SetZoom(output->Zoom() - 10);
}

void TMainForm::HelpContents() { ShowHelp(HelpContext::None); }
void TMainForm::HelpTutorial() { ShowHelp(HelpContext::HelpTutorial); }

void TMainForm::OptionsProgram()
{
    // The program's security settings; without them (a window made on its
    // own) those on disk.
    TSecuritySettings stored;
    TSecuritySettings& security = Program().Security ? *Program().Security : stored;
    if (!Program().Security) stored.Load(TSecuritySettings::DefaultPath());
    TProgramSetForm dialog(security, this);
    dialog.LoadSettings(FSettings);
    if (dialog.exec() != TProgramSetForm::ModalYes || !dialog.Changed()) return;
    FSettings.Assign(dialog.TakeSettings());
    // The windows take the font; the Output window's document keeps its own.
    const QFont screenFont = MakeScreenFont(FSettings.ScreenFont);
    // The menu bar is the desktop's, as the menus are: it keeps its font.
    QFont menuFont = menuBar()->font();
    menuFont.setFamily(menuFont.family());
    menuFont.setPointSizeF(menuFont.pointSizeF());
    menuBar()->setFont(menuFont);
    setFont(screenFont);
    if (Program().DBForm) Program().DBForm->setFont(screenFont);
    if (Program().OutputForm) Program().OutputForm->setFont(screenFont);
    dialog.TakeSecurity();
    // A file that cannot be written is reported; the settings stay as confirmed for this run.
    try {
        security.Save(TSecuritySettings::DefaultPath());
    } catch (const ZiaAbort&) {
    } catch (const std::exception& e) {
        HandleException(e.what());
    }
}

void TMainForm::OptionsReport()
{
    TReportSetForm dialog(this);
    dialog.AddLanguage(1, QStringLiteral("English (&U.S.A.)"), false);
    dialog.AddLanguage(2, QStringLiteral("English (&Canada)"), false);
    dialog.AddLanguage(3, QStringLiteral("&French (Canada)"), true);
    dialog.LoadSettings(FSettings);
    if (dialog.exec() != TReportSetForm::ModalYes) return;
    FSettings.Assign(dialog.TakeSettings());
    // The new margins and report font go to the on-screen document; its text,
    // and whether it needs saving, stay.
    if (TOutputForm* output = Program().OutputForm) {
        output->SetDestination(0);
        output->PrepareDocument(nullptr);
    }
}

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

TMainForm::TErrorDisplay TMainForm::FormatError(const std::string& text)
{
    const auto bar = text.find('|');
    // A text without a code is shown as it stands ("Error (File too large)
    // writing ..."), and called an error when it does not say so itself.
    if (bar == std::string::npos)
        return {text.compare(0, 5, "Error") == 0 ? text : "Error: " + text, HelpContext::None};
    const std::string code = text.substr(0, bar);
    // At most 255 characters, never a character cut in half.
    std::string message = text.substr(bar + 1);
    std::size_t end = 0;
    for (int count = 0; end < message.size() && count < 255; ++count) {
        ++end;
        while (end < message.size() && (static_cast<unsigned char>(message[end]) & 0xC0) == 0x80) ++end;
    }
    message.resize(end);
    const int number = IsAllDigits(code) && code.size() <= 9 ? std::stoi(code) : 0;
    return {"Error " + code + ": " + message, HelpContext::ForErrorCode(number)};
}

void TMainForm::HandleException(const std::string& text)
{
    RestoreCursor();
    // Where nobody can answer (no display at all) the automatic answers stay
    // on, or the run would wait for ever.  They come from the idle handler,
    // which otherwise rests while a person reads the message.
    const bool nobodyToAnswer = Params->AutoConfirm && NobodyToAnswer && NobodyToAnswer();
    std::optional<TIdleHandlerScope> noIdle;
    if (!nobodyToAnswer) {
        SetAutoConfirm(false);
        noIdle.emplace(TIdleHandler());
    }
    TPasswordForm* prompt = TPasswordForm::Current();
    // While a respondent may be at the keyboard (a test runs, or its password
    // prompt is up) errors stay in front, as the test window does.
    const TAdminForm* test = TAdminForm::Current();
    if ((prompt && prompt->IsTopmost()) || (test && test->IsRunning())) {
        if (FUnattendedRun) {
            ErrorShownUnattended = true;
            std::fprintf(stderr, "zia: %s\n", FormatError(text).Text.c_str());
        }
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
    FClosing = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (FSettings.BackupDays > 0) {
        DeleteOldFiles(FSettings.ImportFolder(), "BK*.CSV", FSettings.BackupDays);
        DeleteOldFiles(FSettings.ImportFolder(), "DL*.CSV", FSettings.BackupDays);
    }
    FSettings.ScreenWidth = width();
    FSettings.ScreenHeight = height();
    // None of the application's handlers may run while the windows are torn down.
    SetIdleHandler({});
    emit Closing();
}
