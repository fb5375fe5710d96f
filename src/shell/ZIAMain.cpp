#include "shell/ZIAMain.h"

#include "admin/WinPass.h"
#include "admin/WinSMsg.h"
#include "shell/AboutBox.h"
#include "app/Program.h"
#include "app/WinIni.h"
#include "app/WinUtil.h"
#include "data/DBForm.h"
#include "output/OutputForm.h"
#include "platform/Help.h"
#include "platform/Idle.h"
#include "platform/MessageBox.h"
#include "platform/PostKey.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QToolButton>
#include <QVBoxLayout>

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

}  // namespace

TMainForm::TMainForm(TDefaults& settings, const TWinParam& params, QWidget* parent)
    : QMainWindow(parent), Params(std::make_unique<TWinParam>(params)), FSettings(settings)
{
    setObjectName(QString::fromLatin1(kMainClassName));
    setWindowTitle(QString::fromLatin1(kMainCaption));
    setMinimumSize(640, 480);

    auto* central = new QWidget(this);
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    SpeedBar = new QWidget(central);
    SpeedBar->setFixedHeight(33);
    auto* exitButton = new QToolButton(SpeedBar);
    exitButton->setObjectName(QStringLiteral("ExitSpeedButton"));
    exitButton->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    exitButton->setToolTip(QStringLiteral("Exit"));
    exitButton->setStatusTip(QStringLiteral("Exit the application"));
    exitButton->setGeometry(390, 4, 25, 25);
    connect(exitButton, &QToolButton::clicked, this, &QWidget::close);
    column->addWidget(SpeedBar);

    MdiArea = new QMdiArea(central);
    MdiArea->setBackground(palette().dark());
    column->addWidget(MdiArea, 1);

    setCentralWidget(central);

    // The status line shows the long part of the current hint; "Press F1 for
    // Help" sits at its right end.
    StatusLine = statusBar();
    StatusLine->setFixedHeight(23);
    StatusLine->setSizeGripEnabled(false);
    QFont statusFont(QStringLiteral("MS Sans Serif"));
    statusFont.setPixelSize(12);
    StatusLine->setFont(statusFont);
    HelpLabel = new QLabel(QStringLiteral("Press F1 for Help"), StatusLine);
    HelpLabel->setToolTip(QStringLiteral("Go to Table of Contents"));
    HelpLabel->setCursor(Qt::PointingHandCursor);
    HelpLabel->setContentsMargins(0, 0, 10, 0);
    HelpLabel->installEventFilter(this);
    StatusLine->addPermanentWidget(HelpLabel);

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

TMainForm::~TMainForm() = default;

void TMainForm::CreateMenus()
{
    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    file->setStatusTip(QStringLiteral("File related commands"));
    QAction* exit = file->addAction(QStringLiteral("E&xit"), this, &QWidget::close);
    exit->setStatusTip(QStringLiteral("Exit the application"));

    QMenu* window = menuBar()->addMenu(QStringLiteral("&Window"));
    window->setStatusTip(QStringLiteral("Select current window"));
    auto bringForward = [this](auto* (*form)()) {
        return [this, form] {
            if (QWidget* w = form()) {
                if (auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget())) MdiArea->setActiveSubWindow(sub);
                WindowArrange();
            }
        };
    };
    QAction* db = window->addAction(QStringLiteral("&Respondent Database"));
    db->setStatusTip(QStringLiteral("Select Respondent Database window"));
    connect(db, &QAction::triggered, this, bringForward(+[]() -> QWidget* { return Program().DBForm; }));
    QAction* output = window->addAction(QStringLiteral("&Output"));
    output->setStatusTip(QStringLiteral("Select Output window"));
    connect(output, &QAction::triggered, this, bringForward(+[]() -> QWidget* { return Program().OutputForm; }));

    QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
    help->setStatusTip(QStringLiteral("Help topics"));
    QAction* contents = help->addAction(QStringLiteral("Contents"), this, [] { ShowHelp(0); });
    contents->setStatusTip(QStringLiteral("Display help table of contents"));
    contents->setShortcut(QKeySequence(Qt::Key_F1));
    help->addSeparator();
    QAction* about = help->addAction(QStringLiteral("&About"), this, [this] { HelpAbout(); });
    about->setStatusTip(QStringLiteral("Display program information"));

}

QMdiSubWindow* TMainForm::AddChild(QWidget* child)
{
    auto* sub = new TFixedSubWindow(MdiArea, Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                                 Qt::WindowMinMaxButtonsHint);
    sub->setWidget(child);
    // No system menu: a blank icon instead of the toolkit's.
    QPixmap blank(16, 16);
    blank.fill(Qt::transparent);
    sub->setWindowIcon(QIcon(blank));
    sub->setAttribute(Qt::WA_DeleteOnClose, false);
    MdiArea->addSubWindow(sub);
    sub->setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinMaxButtonsHint);
    sub->show();
    // The newest child is the active one, as the user expects after start-up.
    MdiArea->setActiveSubWindow(sub);
    child->setFocus();
    return sub;
}

void TMainForm::HelpAbout()
{
    TAboutBox box(this);
    AboutBox = &box;
    const bool gate = AutomationGate;
    AutomationGate = false;  // no command-line action starts while the box is open
    box.exec();
    AutomationGate = gate;
    AboutBox = nullptr;
}

bool TMainForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == HelpLabel && event->type() == QEvent::MouseButtonRelease) {
        ShowHelp(0);
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void TMainForm::WindowArrange()
{
    // The active child first, then the others from the top of the stack down.
    QList<QMdiSubWindow*> children = MdiArea->subWindowList(QMdiArea::StackingOrder);
    std::reverse(children.begin(), children.end());
    if (QMdiSubWindow* active = MdiArea->activeSubWindow()) {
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
        const QSize area = MdiArea->viewport()->size();
        for (int i = 0; i < n; ++i) {
            const int offset = (n - 1 - i) * d;
            if (children[i]->isMinimized() || children[i]->isMaximized()) children[i]->showNormal();
            children[i]->setGeometry(offset, offset, area.width() - 2 * d, area.height() - 2 * d);
        }
    }
}

void TMainForm::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    WindowArrange();
}

bool TMainForm::RunNextAction()
{
    TWinParam& p = *Params;
    if (p.LanguageRequested) {
        p.LanguageRequested = false;
        if (p.Language >= 0 && p.Language <= 2) FSettings.ReportLanguage = p.Language;
        return true;
    }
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
    if (SplashPending && AboutBox) {
        AboutBox->HideLoadingPanel();
        SplashPending = false;
    }
    RestoreCursor();
    if (QGuiApplication::applicationState() != Qt::ApplicationActive) return done;
    if (AutomationGate && RunNextAction()) done = false;
    if (Params->AutoConfirm) PostEnterToActiveForm();
    return done;
}

TMainForm::TErrorDisplay TMainForm::FormatError(const std::string& text)
{
    const auto bar = text.find('|');
    if (bar == std::string::npos) return {"Error : " + text, 0};
    const std::string code = text.substr(0, bar);
    const std::string message = text.substr(bar + 1, 255);
    const int number = IsAllDigits(code) && code.size() <= 9 ? std::stoi(code) : 0;
    return {"Error " + code + ": " + message, number % 1000 <= 500 ? number : 500};
}

void TMainForm::HandleException(const std::string& text)
{
    RestoreCursor();
    Params->AutoConfirm = false;
    TIdleHandlerScope noIdle{TIdleHandler()};
    TPasswordForm* prompt = TPasswordForm::Current();
    if (prompt && prompt->IsTopmost()) {
        ShowTopmostMessage(QStringLiteral("Error"), QString::fromStdString(text), QStringLiteral("Ok"), font());
        return;
    }
    const TErrorDisplay shown = FormatError(text);
    ShowMessageBox(QString::fromLatin1(kMainCaption), QString::fromStdString(shown.Text), TMsgKind::Error,
                   QMessageBox::Ok | QMessageBox::Help, QMessageBox::Ok, shown.HelpContext);
}

void TMainForm::closeEvent(QCloseEvent* event)
{
    const bool mayClose = !Program().OutputForm || Program().OutputForm->CloseQuery();
    Params->AutoConfirm = false;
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
