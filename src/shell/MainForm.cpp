#include "shell/MainForm.h"

#include "admin/SecuritySettings.h"
#include "admin/window/AdminSetForm.h"
#include "admin/window/PasswordForm.h"
#include "admin/window/SysModMessageForm.h"
#include "admin/window/AdminForm.h"
#include "app/HelpContexts.h"
#include "app/Program.h"
#include "app/Defaults.h"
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

// A tool-bar image drawn from a character, where the desktop's theme has none.
QIcon GlyphIcon(const QString& glyph, QFont font)
{
    QPixmap pixmap(20, 20);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    font.setPixelSize(16);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(QGuiApplication::palette().color(QPalette::ButtonText));
    painter.drawText(pixmap.rect(), Qt::AlignCenter, glyph);
    return QIcon(pixmap);
}

// A clipboard, for Paste where the theme has no image: the usual fonts have no character for it.
QIcon ClipboardIcon()
{
    QPixmap pixmap(20, 20);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setPen(QPen(QGuiApplication::palette().color(QPalette::ButtonText), 1.5));
    painter.drawRect(QRectF(4.5, 3.5, 11, 14));
    painter.fillRect(QRectF(7, 2, 6, 3), QGuiApplication::palette().color(QPalette::ButtonText));
    for (int y = 8; y <= 14; y += 3) painter.drawLine(QPointF(7, y), QPointF(13, y));
    return QIcon(pixmap);
}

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

    // The tool bar: 25 x 25 speed buttons 4 from the top, at the lefts given.
    FSpeedBar = new QWidget(central);
    FSpeedBar->setObjectName(QStringLiteral("SpeedBar"));
    FSpeedBar->setFixedHeight(33);
    const auto icon = [this](const char* theme, QStyle::StandardPixmap standard, const char* glyph) {
        QIcon themed = QIcon::fromTheme(QString::fromLatin1(theme));
        if (!themed.isNull()) return themed;
        if (standard != QStyle::SP_CustomBase) return style()->standardIcon(standard);
        return GlyphIcon(QString::fromUtf8(glyph), font());
    };
    AddSpeedButton("NewSpeedButton", 5, QStringLiteral("New"), icon("document-new", QStyle::SP_FileIcon, ""),
                   &TMainForm::FileNew);
    AddSpeedButton("OpenSpeedButton", 30, QStringLiteral("Open"),
                   icon("document-open", QStyle::SP_DialogOpenButton, ""), &TMainForm::FileOpen);
    FSaveButton =
        AddSpeedButton("SaveSpeedButton", 55, QStringLiteral("Save"),
                       icon("document-save", QStyle::SP_DialogSaveButton, ""), &TMainForm::FileSave);
    FPrintButton = AddSpeedButton("PrintSpeedButton", 90, QStringLiteral("Print"),
                                  icon("document-print", QStyle::SP_CustomBase, "P"), &TMainForm::FilePrint);
    FCutButton = AddSpeedButton("CutSpeedButton", 125, QStringLiteral("Cut"),
                                icon("edit-cut", QStyle::SP_CustomBase, "\u2702"), &TMainForm::EditCut);
    FCopyButton = AddSpeedButton("CopySpeedButton", 150, QStringLiteral("Copy"),
                                 icon("edit-copy", QStyle::SP_CustomBase, "\u2750"), &TMainForm::EditCopy);
    FPasteButton = AddSpeedButton("PasteSpeedButton", 175, QStringLiteral("Paste"),
                                  QIcon::fromTheme(QStringLiteral("edit-paste"), ClipboardIcon()),
                                  &TMainForm::EditPaste);
    FFontButton = AddSpeedButton("FontButton", 210, QStringLiteral("Change Font"),
                                 icon("preferences-desktop-font", QStyle::SP_CustomBase, "F"),
                                 &TMainForm::EditCharacter);
    // B, I and U show the style they switch, and stay down while it is on.
    const auto styleButton = [this](const char* name, int left, const QString& tip, const QString& caption,
                                    void (TMainForm::*slot)(), auto setStyle) {
        QToolButton* button = AddSpeedButton(name, left, tip, QIcon(), slot);
        button->setText(caption);
        QFont f(QStringLiteral("Courier New"));
        f.setStyleHint(QFont::TypeWriter);
        f.setPixelSize(16);
        setStyle(f);
        button->setFont(f);
        button->setCheckable(true);
        return button;
    };
    FBoldButton = styleButton("BoldButton", 245, QStringLiteral("Bold text"), QStringLiteral("B"),
                              &TMainForm::BoldButtonClick, [](QFont& f) { f.setBold(true); });
    FItalicButton = styleButton("ItalicButton", 270, QStringLiteral("Italicize text"), QStringLiteral("I"),
                                &TMainForm::ItalicButtonClick, [](QFont& f) { f.setItalic(true); });
    FUnderlineButton =
        styleButton("UnderlineButton", 295, QStringLiteral("Underline text"), QStringLiteral("U"),
                    &TMainForm::UnderlineButtonClick, [](QFont& f) { f.setUnderline(true); });
    FZoomInButton =
        AddSpeedButton("ZoomInButton", 330, QStringLiteral("Zoom in"),
                       icon("zoom-in", QStyle::SP_CustomBase, "+"), &TMainForm::ZoomInButtonClick);
    FZoomOutButton =
        AddSpeedButton("ZoomOutButton", 355, QStringLiteral("Zoom out"),
                       icon("zoom-out", QStyle::SP_CustomBase, "\u2212"), &TMainForm::ZoomOutButtonClick);
    AddSpeedButton("ExitSpeedButton", 390, QStringLiteral("Exit"),
                   icon("application-exit", QStyle::SP_DialogCloseButton, ""), &TMainForm::FileExit);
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
    qApp->removeEventFilter(this);
    if (FUnattendedRun) SetMessageObserver({});
    SetUnattended(false);
}

void TMainForm::CreateMenus()
{
    menuBar()->setObjectName(QStringLiteral("MainMenu"));
    const auto addMenu = [this](const QString& name, const QString& caption, const QString& hint) {
        QMenu* menu = menuBar()->addMenu(caption);
        menu->setObjectName(name);
        menu->menuAction()->setObjectName(name + QStringLiteral("Item"));
        menu->setStatusTip(hint);
        return menu;
    };
    const auto named = [](QAction* action, const char* name, const char* hint) {
        action->setObjectName(QString::fromLatin1(name));
        if (hint) action->setStatusTip(QString::fromLatin1(hint));
        return action;
    };

    QMenu* file =
        addMenu(QStringLiteral("FileMenu"), QStringLiteral("&File"), QStringLiteral("File related commands"));
    const auto command = [&named](QMenu* menu, const char* caption, const char* name, const char* hint,
                                  QKeySequence shortcut, auto slot) {
        QAction* action = named(menu->addAction(QString::fromLatin1(caption)), name, hint);
        if (!shortcut.isEmpty()) action->setShortcut(shortcut);
        QObject::connect(action, &QAction::triggered, menu, slot);
        return action;
    };
    // Each command keeps its help context for F1 on the highlighted item.
    const auto ctx = [](QAction* action, int context) {
        action->setProperty("HelpContext", context);
        return action;
    };
    file->setProperty("HelpContext", HelpContext::FileMenu);
    ctx(command(file, "&New", "FileNewItem", "Create new file", QKeySequence(Qt::CTRL | Qt::Key_N),
                [this] { FileNew(); }),
        HelpContext::FileNew);
    ctx(command(file, "&Open", "FileOpenItem", "Open existing file", QKeySequence(Qt::CTRL | Qt::Key_O),
                [this] { FileOpen(); }),
        HelpContext::FileOpen);
    FFileSaveItem = ctx(command(file, "&Save", "FileSaveItem", "Save file",
                                QKeySequence(Qt::CTRL | Qt::Key_S), [this] { FileSave(); }),
                        HelpContext::FileSave);
    FFileSaveAsItem = ctx(command(file, "S&ave as", "FileSaveAsItem", "Save file under a different name",
                                  QKeySequence(), [this] { FileSaveAs(); }),
                          HelpContext::FileSaveAs);
    named(file->addSeparator(), "FileSeparator1", nullptr);
    FFileRebuildItem = ctx(command(file, "Re&build", "FileRebuildItem", "Rebuild respondent database file",
                                   QKeySequence(), [this] { FileRebuild(); }),
                           HelpContext::FileRebuild);
    named(file->addSeparator(), "FileSeparator2", nullptr);
    FFileExportItem = ctx(command(file, "&Export", "FileExportItem", "Export respondent data",
                                  QKeySequence(Qt::CTRL | Qt::Key_E), [this] { FileExport(); }),
                          HelpContext::FileExport);
    FFileExportGroupItem =
        ctx(command(file, "Export &group summary", "FileExportGroupItem",
                    "Export the group summary of the selected respondents to a comma-delimited file",
                    QKeySequence(), [this] { FileExportGroupSummary(); }),
            HelpContext::GroupSummary);
    FFileImportItem = ctx(command(file, "&Import", "FileImportItem", "Import respondent data",
                                  QKeySequence(Qt::CTRL | Qt::Key_I), [this] { FileImport(); }),
                          HelpContext::FileImport);
    named(file->addSeparator(), "FileSeparator3", nullptr);
    FFilePrintItem = ctx(command(file, "&Print", "FilePrintItem", "Print contents of Output window",
                                 QKeySequence(Qt::CTRL | Qt::Key_P), [this] { FilePrint(); }),
                         HelpContext::FilePrint);
    named(file->addSeparator(), "FileSeparator4", nullptr);
    // Ctrl+Q as desktops expect.
    ctx(command(file, "E&xit", "FileExitItem", "Exit the application", QKeySequence(Qt::CTRL | Qt::Key_Q),
                [this] { FileExit(); }),
        HelpContext::FileExit);
    FFileNameSeparator = named(file->addSeparator(), "FileSeparator5", nullptr);
    for (int i = 0; i < 3; ++i) {
        const std::string name = "FileName" + std::to_string(i + 1) + "Item";
        FFileNameItems[i] =
            ctx(command(file, "", name.c_str(), nullptr, QKeySequence(), [this, i] { OpenRecentFile(i); }),
                HelpContext::RecentFiles);
        FFileNameItems[i]->setVisible(false);
    }
    FFileNameSeparator->setVisible(false);

    QMenu* edit =
        addMenu(QStringLiteral("EditMenu"), QStringLiteral("&Edit"), QStringLiteral("Edit functions"));
    edit->setProperty("HelpContext", HelpContext::EditMenu);
    FEditCutItem = ctx(command(edit, "&Cut", "EditCutItem", "Cut selected item",
                               QKeySequence(Qt::CTRL | Qt::Key_X), [this] { EditCut(); }),
                       HelpContext::EditCut);
    FEditCopyItem = ctx(command(edit, "C&opy", "EditCopyItem", "Copy to clipboard",
                                QKeySequence(Qt::CTRL | Qt::Key_C), [this] { EditCopy(); }),
                        HelpContext::EditCopy);
    FEditPasteItem = ctx(command(edit, "&Paste", "EditPasteItem", "Paste from clipboard",
                                 QKeySequence(Qt::CTRL | Qt::Key_V), [this] { EditPaste(); }),
                         HelpContext::EditPaste);
    ctx(command(edit, "Select &All", "EditSelectAllItem", "Select everything",
                QKeySequence(Qt::CTRL | Qt::Key_A), [this] { EditSelectAll(); }),
        HelpContext::EditSelectAll);
    ctx(command(edit, "&Deselect All", "EditDeselectAllItem", "Deselect everything",
                QKeySequence(Qt::CTRL | Qt::Key_D), [this] { EditDeselectAll(); }),
        HelpContext::EditDeselectAll);
    named(edit->addSeparator(), "EditSeparator1", nullptr);
    ctx(command(edit, "&Find", "EditFindItem", "Find text in current window",
                QKeySequence(Qt::CTRL | Qt::Key_F), [this] { EditFind(); }),
        HelpContext::EditFind);
    FEditReplaceItem = ctx(command(edit, "&Replace", "EditReplaceItem", "Replace text in current window",
                                   QKeySequence(Qt::CTRL | Qt::Key_R), [this] { EditReplace(); }),
                           HelpContext::EditReplace);
    named(edit->addSeparator(), "EditSeparator2", nullptr);
    FEditCharacterItem =
        ctx(command(edit, "Format Charac&ter", "EditCharacterItem", "Change a character appearance",
                    QKeySequence(Qt::CTRL | Qt::Key_T), [this] { EditCharacter(); }),
            HelpContext::FormatCharacter);
    FEditParagraphItem =
        ctx(command(edit, "Format Paragrap&h", "EditParagraphItem", "Change a paragraph appearance",
                    QKeySequence(Qt::CTRL | Qt::Key_H), [this] { EditParagraph(); }),
            HelpContext::FormatParagraph);
    FEditPageBreakItem = ctx(command(edit, "Insert Page &Break", "EditInsertPageBreakItem",
                                     "Insert a page break at the cursor", QKeySequence(Qt::CTRL | Qt::Key_B),
                                     [this] { EditInsertPageBreakItemClick(); }),
                             HelpContext::InsertPageBreak);
    named(edit->addSeparator(), "EditSeparator3", nullptr);
    FZoomInItem = command(edit, "Zoom &In", "EditZoomInItem", "Zoom in on text in output window",
                          QKeySequence(), [this] { ZoomInButtonClick(); });
    FZoomOutItem = command(edit, "Zoom &Out", "EditZoomOutItem", "Zoom out from text in output window",
                           QKeySequence(), [this] { ZoomOutButtonClick(); });

    QMenu* options = addMenu(QStringLiteral("OptionsMenu"), QStringLiteral("&Options"),
                             QStringLiteral("Configure program"));
    options->setProperty("HelpContext", HelpContext::OptionsMenu);
    command(options, "&Program", "OptionsProgramItem", "Edit program settings", QKeySequence(), [this] {
        OptionsProgram();
    })->setProperty("HelpContext", HelpContext::OptionsProgram);
    command(options, "&Administration", "OptionsAdministrationItem", "Edit administration settings",
            QKeySequence(), [this] { OptionsAdministration(); })
        ->setProperty("HelpContext", HelpContext::OptionsAdministration);
    command(options, "&Report", "OptionsReportItem", "Edit report settings", QKeySequence(), [this] {
        OptionsReport();
    })->setProperty("HelpContext", HelpContext::OptionsReport);

    QMenu* window = addMenu(QStringLiteral("WindowMenu"), QStringLiteral("&Window"),
                            QStringLiteral("Select current window"));
    auto bringForward = [this](auto* (*form)()) {
        return [this, form] {
            if (QWidget* w = form()) {
                if (auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget()))
                    FMdiArea->setActiveSubWindow(sub);
                WindowArrange();
            }
        };
    };
    window->setProperty("HelpContext", HelpContext::WindowMenu);
    FWindowDatabaseItem = ctx(named(window->addAction(QStringLiteral("&Respondent Database")),
                                    "WindowDatabaseItem", "Select Respondent Database window"),
                              HelpContext::WindowDatabase);
    connect(FWindowDatabaseItem, &QAction::triggered, this,
            bringForward(+[]() -> QWidget* { return Program().DBForm; }));
    FWindowOutputItem =
        ctx(named(window->addAction(QStringLiteral("&Output")), "WindowOutputItem", "Select Output window"),
            HelpContext::WindowOutput);
    connect(FWindowOutputItem, &QAction::triggered, this,
            bringForward(+[]() -> QWidget* { return Program().OutputForm; }));
    for (QAction* item : {FWindowDatabaseItem, FWindowOutputItem}) item->setCheckable(true);
    FWindowDatabaseItem->setChecked(true);

    QMenu* help = addMenu(QStringLiteral("HelpMenu"), QStringLiteral("&Help"), QStringLiteral("Help topics"));
    help->setProperty("HelpContext", HelpContext::HelpMenu);
    // F1 belongs to the focused window's own page, not to the contents.
    ctx(named(help->addAction(QStringLiteral("Contents"), this, [this] { HelpContents(); }),
              "HelpContentsItem", "Display help table of contents"),
        HelpContext::HelpContents);
    ctx(named(help->addAction(QStringLiteral("Tutorial"), this, [this] { HelpTutorial(); }),
              "HelpTutorialItem", "Run program tutorial"),
        HelpContext::HelpTutorial);
    // A practice file for the tutorial, made from the sample built into the
    // program in the Data folder (the documents folder when none is set); a
    // SAMPLE.DAT already there is opened as it is.
    QAction* sample = ctx(named(help->addAction(QStringLiteral("Open &Sample Respondent File")),
                                "HelpSampleItem", "Open the sample respondent file of the tutorial"),
                          HelpContext::HelpTutorial);
    connect(sample, &QAction::triggered, this,
            [this, showDatabase = bringForward(+[]() -> QWidget* { return Program().DBForm; })] {
                const std::string folder = FSettings.DataFolder();
                std::string file;
                try {
                    file = MakeSampleFile(folder);
                } catch (const ZiaError& e) {
                    HandleException(e.what());
                    return;
                }
                showDatabase();
                if (Program().DBForm) Program().DBForm->OpenFile(file);
            });
    named(help->addSeparator(), "HelpSeparator", nullptr);
    ctx(named(help->addAction(QStringLiteral("&About"), this, [this] { HelpAbout(); }), "HelpAboutItem",
              "Display program information"),
        HelpContext::HelpAbout);

    // F1 on a highlighted item opens that item's page.
    for (QMenu* menu : menuBar()->findChildren<QMenu*>()) menu->installEventFilter(this);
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

bool TMainForm::RunNextAction()
{
    TWinParam& p = *Params;
    TDBForm* db = Program().DBForm;
    // One respondent-database action; the gate keeps a second one from
    // starting inside its dialogs.
    const auto databaseAction = [this](bool& flag, auto action) {
        flag = false;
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
    // Files created here go into the folders that exist, whatever the case
    // they were typed in.
    if (db && p.NewDataFile)
        return databaseAction(p.NewDataFile, [&] {
            db->NewFile(ResolveNewFileName(CommandLineName(p.DataFileName, FSettings.DataDirectory)));
        });
    if (db && p.OpenDataFile)
        return databaseAction(
            p.OpenDataFile, [&] { db->OpenFile(CommandLineName(p.DataFileName, FSettings.DataDirectory)); });
    TOutputForm* output = Program().OutputForm;
    if (output && p.NewOutputFile)
        return databaseAction(p.NewOutputFile, [&] {
            output->NewDocument(
                ResolveNewFileName(CommandLineName(p.OutputFileName, FSettings.OutputDirectory)));
        });
    if (output && p.OpenOutputFile)
        return databaseAction(p.OpenOutputFile, [&] {
            output->OpenDocument(CommandLineName(p.OutputFileName, FSettings.OutputDirectory));
        });
    if (db && p.ImportRequested)
        return databaseAction(p.ImportRequested, [&] {
            const std::string file = p.ImportFileName.empty()
                                         ? DataTransferDialog(true)
                                         : CommandLineName(p.ImportFileName, FSettings.ImportDirectory);
            if (!file.empty()) db->ImportFile(file, true);
        });
    if (db && p.EditRequested)
        return databaseAction(p.EditRequested, [&] {
            if (db->RowCount() == 0) return;
            db->SelectAll();
            db->EditSelected();
        });
    if (db && p.AdministerRequested) {
        // The test screens are for the respondent: no Enter key may answer
        // them, so confirming stays off while the test is given.
        p.AdministerRequested = false;
        const bool autoConfirm = p.AutoConfirm;
        SetAutoConfirm(false);
        AutomationGate = false;
        bool tested = false;
        try {
            if (db->RowCount() > 0) {
                db->SelectAll();
                tested = db->Administer();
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
    }
    if (p.LanguageRequested) {
        p.LanguageRequested = false;
        if (p.Language >= 0 && p.Language <= 2) FSettings.ReportLanguage = p.Language;
        return true;
    }
    // Reports: every respondent, to the command line's destination; only a
    // run started here gets the PDF name of /F.  An empty list runs none.
    const auto reportAction = [&](bool& flag, int type) {
        FReportRan = true;
        return databaseAction(flag, [&] {
            if (db->RowCount() == 0) return;
            db->SelectAll();
            // The reports of one command line number on from one counter.
            db->ReportNumbering = &FCommandLineReportNumber;
            db->RunReports(type, true, p.ReportDestination,
                           ResolveNewFileName(CommandLineName(p.PDFFileName, FSettings.OutputDirectory)));
            db->ReportNumbering = nullptr;
        });
    };
    if (db && p.DataReportRequested) return reportAction(p.DataReportRequested, 3);
    if (db && p.BasicReportRequested) return reportAction(p.BasicReportRequested, 2);
    if (db && p.ExtendedReportRequested) return reportAction(p.ExtendedReportRequested, 1);
    // The group summary: one report (one PDF file) of every respondent.
    if (db && p.GroupSummaryRequested) return reportAction(p.GroupSummaryRequested, 4);
    if (db && p.ExportRequested)
        return databaseAction(p.ExportRequested, [&] {
            // An empty list exports nothing and asks nothing.
            if (db->RowCount() == 0) return;
            db->SelectAll();
            const std::string file =
                p.ExportFileName.empty()
                    ? DataTransferDialog(false)
                    : ResolveNewFileName(CommandLineName(p.ExportFileName, FSettings.ImportDirectory));
            if (!file.empty()) db->ExportSelected(file, true);
        });
    if (p.ExitRequested) {
        p.ExitRequested = false;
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

QToolButton* TMainForm::AddSpeedButton(const char* name, int left, const QString& tip, const QIcon& icon,
                                       void (TMainForm::*slot)())
{
    auto* button = new QToolButton(FSpeedBar);
    button->setObjectName(QString::fromLatin1(name));
    button->setIcon(icon);
    button->setIconSize(QSize(18, 18));
    button->setToolTip(tip);
    button->setAccessibleName(tip);
    button->setAutoRaise(true);
    // The tool bar repeats menu commands: the keyboard reaches them there.
    button->setFocusPolicy(Qt::NoFocus);
    button->setGeometry(left, 4, 25, 25);
    connect(button, &QToolButton::clicked, this, [this, slot] { (this->*slot)(); });
    return button;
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

void TMainForm::UpdateOutputCommands(TOutputForm* output)
{
    const bool active = output != nullptr;
    const bool save = active && output->ReportChanged();
    FFileSaveItem->setEnabled(save);
    FSaveButton->setEnabled(save);
    const bool cut = active && output->HasSelection();
    FEditCutItem->setEnabled(cut);
    FEditCopyItem->setEnabled(cut);
    FCutButton->setEnabled(cut);
    FCopyButton->setEnabled(cut);
    if (active && FClipboardStale) {
        FClipboardHasText = output->ClipboardHasText();
        FClipboardStale = false;
    }
    const bool paste = active && FClipboardHasText;
    FEditPasteItem->setEnabled(paste);
    FPasteButton->setEnabled(paste);
    if (!active) return;
    FBoldButton->setChecked(output->IsBold());
    FItalicButton->setChecked(output->IsItalic());
    FUnderlineButton->setChecked(output->IsUnderline());
    FZoomInButton->setEnabled(output->Zoom() < 150);
    FZoomOutButton->setEnabled(output->Zoom() > 50);
    FZoomInItem->setEnabled(FZoomInButton->isEnabled());
    FZoomOutItem->setEnabled(FZoomOutButton->isEnabled());
}

void TMainForm::UpdateCommands()
{
    TOutputForm* output = ActiveOutput();
    TDBForm* db = ActiveDatabase();
    UpdateOutputCommands(output);
    const bool free = !db || !db->CommandRunning();
    FFileSaveAsItem->setEnabled(output || (db && free && db->IsOpen()));
    FFileRebuildItem->setEnabled(db && free);
    FFileExportItem->setEnabled(db && free && db->SelectedCount() > 0);
    FFileExportGroupItem->setEnabled(db && free && db->SelectedCount() > 0);
    FFileImportItem->setEnabled(output || (db && free && db->IsOpen()));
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
    // The commands that only the Output window takes, and the Window menu's tick.
    const bool output = ActiveOutput() != nullptr;
    for (QAction* item : {FFilePrintItem, FEditReplaceItem, FEditCharacterItem, FEditParagraphItem,
                          FEditPageBreakItem, FZoomInItem, FZoomOutItem})
        item->setEnabled(output);
    for (QToolButton* button : {FPrintButton, FFontButton, FBoldButton, FItalicButton, FUnderlineButton,
                                FZoomInButton, FZoomOutButton})
        button->setEnabled(output);
    if (!output)
        for (QToolButton* button : {FBoldButton, FItalicButton, FUnderlineButton}) button->setChecked(false);
    FWindowOutputItem->setChecked(output);
    FWindowDatabaseItem->setChecked(ActiveDatabase() != nullptr);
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
