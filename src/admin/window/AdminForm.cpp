#include "admin/window/AdminForm.h"

#include "admin/window/ScreenSaver.h"
#include "admin/window/Speaker.h"
#include "admin/window/UnfinishedTest.h"
#include "admin/window/AdminControls.h"
#include "admin/window/BackForm.h"
#include "admin/window/PasswordForm.h"
#include "admin/window/SysModMessageForm.h"
#include "app/HelpContexts.h"
#include "app/Program.h"
#include "app/Defaults.h"
#include "app/Utilities.h"
#include "app/ZiaError.h"
#include "platform/qt/Focus.h"
#include "platform/qt/Fonts.h"
#include "platform/qt/Idle.h"
#include "platform/qt/MessageBox.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFontInfo>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcutEvent>
#include <QStackedWidget>
#include <QStyleOption>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <climits>
#include <optional>

namespace {
QPointer<TAdminForm>& CurrentForm()
{
    static QPointer<TAdminForm> current;
    return current;
}

// The smallest font a test is given in, whatever the screen.
constexpr int kMinHelpPixels = 8;
// The keyboard is asked for this often for as long as the test runs: X
// refuses a grab while the window is not yet mapped or another program holds
// one, and drops it when the window is unmapped for a moment.  After this
// many refusals in a row (a second) the administrator is warned, once.
constexpr int kGrabIntervalMs = 50;
constexpr int kGrabTries = 20;
constexpr int kGrabHeldIntervalMs = 250;
// Activation settles this long before the window checks who has it: a
// dialog opening over the test leaves no window active for a moment.
constexpr int kActivationDelayMs = 40;

void Place(QWidget* widget, int left, int top, int width, int height)
{
    widget->setGeometry(left, top, std::max(1, width), std::max(1, height));
}

// The letter of a caption's mnemonic ("&A" gives 'A'), or 0.
QChar Mnemonic(const QString& caption)
{
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != QLatin1Char('&')) continue;
        if (caption[i + 1] == QLatin1Char('&')) {
            ++i;
            continue;
        }
        return caption[i + 1].toUpper();
    }
    return QChar();
}

QString WithoutMnemonic(QString caption)
{
    caption.replace(QLatin1String("&&"), QStringLiteral("\x01"));
    caption.remove(QLatin1Char('&'));
    caption.replace(QStringLiteral("\x01"), QStringLiteral("&&"));
    return caption;
}

// An error handed to the application's own error display: the exception is
// thrown again inside an event, so the application object's handler (the
// main window's) shows it, as it shows every error that escapes a command.
const QEvent::Type kRethrowEvent = static_cast<QEvent::Type>(QEvent::registerEventType());

class TRethrower : public QObject {
public:
    explicit TRethrower(std::exception_ptr error) : FError(std::move(error)) {}
    bool event(QEvent* event) override
    {
        if (event->type() == kRethrowEvent) std::rethrow_exception(FError);
        return QObject::event(event);
    }

private:
    std::exception_ptr FError;
};

QString FromUtf8(const std::string& text) { return QString::fromStdString(text); }

// The administration language a text file is named for.
int LanguageOfFile(const std::string& fileName)
{
    const QString name = QString::fromStdString(ExtractFileName(fileName)).toUpper();
    for (int language : {1, 2})
        if (name == QString::fromStdString(AdminTextFileName(language)).toUpper()) return language;
    return 0;
}

QString Paragraphs(const auto& texts)
{
    QStringList shown;
    for (const QString& text : texts)
        if (!text.trimmed().isEmpty()) shown << text.trimmed();
    return shown.join(QLatin1Char('\n'));
}

// The desktop's own button, with a broad frame in the highlight colour round
// the one that has the focus.
class TFocusStyle : public QProxyStyle {
public:
    explicit TFocusStyle(QObject* owner) { setParent(owner); }
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override
    {
        QProxyStyle::drawControl(element, option, painter, widget);
        if (element != CE_PushButton || !(option->state & State_HasFocus)) return;
        const int width = std::max(3, option->fontMetrics.height() / 8);
        painter->save();
        painter->setPen(QPen(option->palette.color(QPalette::Highlight), width));
        painter->setBrush(Qt::NoBrush);
        painter->drawRoundedRect(
            QRectF(option->rect).adjusted(width / 2.0, width / 2.0, -width / 2.0, -width / 2.0), 3, 3);
        painter->restore();
    }
};

}  // namespace

TAdminForm* TAdminForm::Current() { return CurrentForm(); }

TAdminForm::TAdminForm(const TFontSpec& adminFont, const TSecuritySettings& security, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      FSecurity(security),
      FBack(std::make_unique<TBackForm>())
{
    setObjectName(QStringLiteral("AdminForm"));
    setWindowTitle(FScreen.Caption);
    setWindowModality(Qt::ApplicationModal);
    setFont(MakeScreenFont(adminFont));
    const QColor colour = FontColor(adminFont);
    if (colour.isValid()) {
        QPalette palette = this->palette();
        palette.setColor(QPalette::WindowText, colour);
        palette.setColor(QPalette::ButtonText, colour);
        setPalette(palette);
    }
    // The window's own handlers while it exists: idle time only puts the
    // normal cursor back, and the edit dialog's focus-count backups pause.
    FIdle = std::make_unique<TIdleHandlerScope>([this] {
        if (!FLoading)
            while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
        return true;
    });
    FNoFocusHandler = std::make_unique<TFocusHandlerScope>(TFocusHandler());
    CurrentForm() = this;
    BuildPages();

    // 9/10 of the screen, centred; the respondent cannot change it.
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->geometry() : QRect(0, 0, 1024, 768);
    setFixedSize(area.width() * 9 / 10, area.height() * 9 / 10);
    move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);

    FGrabTimer = new QTimer(this);
    FGrabTimer->setObjectName(QStringLiteral("GrabTimer"));
    FGrabTimer->setInterval(kGrabIntervalMs);
    connect(FGrabTimer, &QTimer::timeout, this, [this] { TryKeyGrab(); });

    auto queueCheck = [this] {
        if (FActivationCheckQueued || !FRunning) return;
        FActivationCheckQueued = true;
        QTimer::singleShot(kActivationDelayMs, this, [this] {
            FActivationCheckQueued = false;
            CheckActivation();
        });
    };
    connect(qApp, &QGuiApplication::applicationStateChanged, this, queueCheck);
    connect(qApp, &QGuiApplication::focusWindowChanged, this, queueCheck);
    connect(qApp, &QApplication::focusChanged, this, queueCheck);
}

// A window that is never shown, only laid out, for measuring: no handlers,
// no background, no hold on anything.
TAdminForm::TAdminForm(const QFont& font, QSize client, TProbe) : QDialog(nullptr, Qt::Dialog), FProbe(true)
{
    setFont(font);
    BuildPages();
    setFixedSize(client);
}

void TAdminForm::BuildPages()
{
    FAnswers.fill('*');
    FPages = new QStackedWidget(this);
    FPages->setObjectName(QStringLiteral("Pages"));
    BuildItemPage();
    BuildHelpPage();
    BuildClosingPage();
    FAnswerA->SetNumber(1);
    FAnswerB->SetNumber(2);
    // The answers are chosen by click or by their letter and never hold the
    // focus: a focus frame on one answer while the other is chosen would
    // look like a second choice, and Space on it would change the answer.
    FAnswerA->setFocusPolicy(Qt::NoFocus);
    FAnswerB->setFocusPolicy(Qt::NoFocus);
    // A click on the instruction, an activity or the number reads it again.
    for (QWidget* part : std::initializer_list<QWidget*>{FInstructPanel, FActivityA, FActivityB, FNumberBox})
        part->installEventFilter(this);
    // The focus must show from across the room: a respondent may work by keyboard alone.
    auto* focusStyle = new TFocusStyle(this);
    for (QPushButton* button : FPages->findChildren<QPushButton*>()) {
        button->setStyle(focusStyle);
        button->installEventFilter(this);  // its Alt key clicks at once
    }
    FPages->setCurrentIndex(HelpPage);
    ApplyScreen();
}

TAdminForm::~TAdminForm()
{
    FRunning = false;
    if (FNoteWritten) UnfinishedTest::End(FBackupFile);
    StopSpeech();
    ReleaseKeys();
    FScreenSaver.reset();
    if (FBack) FBack->HideAll();
}

QPushButton* TAdminForm::MakeButton(QWidget* page, const char* name, const QString& caption)
{
    auto* button = new QPushButton(caption, page);
    button->setObjectName(QString::fromLatin1(name));
    // Enter presses the button the file made the default, not whichever has the focus.
    button->setAutoDefault(false);
    return button;
}

void TAdminForm::BuildItemPage()
{
    auto* page = new QWidget(FPages);
    page->setObjectName(QStringLiteral("ItemPage"));
    FNumberBox = new QLabel(page);
    FNumberBox->setObjectName(QStringLiteral("NumberBox"));
    FNumberBox->setAlignment(Qt::AlignCenter);
    FNumberBox->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    FInstructPanel = new TInstructPanel(page);
    FInstructPanel->setObjectName(QStringLiteral("InstructPanel"));
    FInstructPanel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    FAnswerA = new TChoiceButton(page);
    FAnswerA->setObjectName(QStringLiteral("AnswerA"));
    FActivityA = new TTextPanel(page);
    FActivityA->setObjectName(QStringLiteral("ActivityA"));
    FActivityA->setFrameStyle(QFrame::Panel | QFrame::Raised);
    FAnswerB = new TChoiceButton(page);
    FAnswerB->setObjectName(QStringLiteral("AnswerB"));
    FActivityB = new TTextPanel(page);
    FActivityB->setObjectName(QStringLiteral("ActivityB"));
    FActivityB->setFrameStyle(QFrame::Panel | QFrame::Raised);
    FItemButtons = new QWidget(page);
    FItemButtons->setObjectName(QStringLiteral("ItemButtonPanel"));
    FItemLeft = MakeButton(FItemButtons, "ItemLeftButton", FScreen.ItemLeft);
    FItemMiddle = MakeButton(FItemButtons, "ItemMiddleButton", FScreen.ItemMiddle);
    FItemRight = MakeButton(FItemButtons, "ItemRightButton", FScreen.ItemRight);
    connect(FAnswerA, &QPushButton::clicked, this, [this] { AnswerClick(1); });
    connect(FAnswerB, &QPushButton::clicked, this, [this] { AnswerClick(2); });
    connect(FItemLeft, &QPushButton::clicked, this, [this] { BackClick(); });
    connect(FItemMiddle, &QPushButton::clicked, this, [this] { HelpClick(); });
    connect(FItemRight, &QPushButton::clicked, this, [this] { NextClick(); });
    // Tab follows the screen: the buttons from the left.
    setTabOrder(FItemLeft, FItemMiddle);
    setTabOrder(FItemMiddle, FItemRight);
    FPages->insertWidget(ItemPage, page);
}

void TAdminForm::BuildHelpPage()
{
    auto* page = new QWidget(FPages);
    page->setObjectName(QStringLiteral("HelpPage"));
    FHelpScroll = new QScrollArea(page);
    FHelpScroll->setObjectName(QStringLiteral("HelpScroll"));
    FHelpScroll->setFrameShape(QFrame::NoFrame);
    FHelpScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    FHelpScroll->setWidgetResizable(false);
    FHelpScroll->setFocusPolicy(Qt::NoFocus);
    FHelpText = new QWidget;
    FHelpText->setObjectName(QStringLiteral("HelpText"));
    for (std::size_t i = 0; i < FHelpLabels.size(); ++i) {
        auto* label = new QLabel(FHelpText);
        label->setObjectName(QStringLiteral("HelpParagraph%1").arg(i + 1));
        label->setWordWrap(true);
        label->setTextFormat(Qt::PlainText);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        FHelpLabels[i] = label;
    }
    FHelpScroll->setWidget(FHelpText);
    FHelpButtons = new QWidget(page);
    FHelpButtons->setObjectName(QStringLiteral("HelpButtonPanel"));
    FHelpButton = MakeButton(FHelpButtons, "HelpButton", FScreen.HelpButton);
    connect(FHelpButton, &QPushButton::clicked, this, [this] { HelpClick(); });
    FPages->insertWidget(HelpPage, page);
}

void TAdminForm::BuildClosingPage()
{
    auto* page = new QWidget(FPages);
    page->setObjectName(QStringLiteral("ClosingPage"));
    for (std::size_t i = 0; i < FClosingLabels.size(); ++i) {
        auto* label = new QLabel(page);
        label->setObjectName(QStringLiteral("ClosingParagraph%1").arg(i + 1));
        label->setWordWrap(true);
        label->setTextFormat(Qt::PlainText);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        FClosingLabels[i] = label;
    }
    FClosingButtons = new QWidget(page);
    FClosingButtons->setObjectName(QStringLiteral("ClosingButtonPanel"));
    FClosingLeft = MakeButton(FClosingButtons, "ClosingLeftButton", FScreen.ClosingLeft);
    FClosingRight = MakeButton(FClosingButtons, "ClosingRightButton", FScreen.ClosingRight);
    connect(FClosingLeft, &QPushButton::clicked, this, [this] { BackClick(); });
    connect(FClosingRight, &QPushButton::clicked, this, [this] { RequestClose(); });
    setTabOrder(FClosingLeft, FClosingRight);
    FPages->insertWidget(ClosingPage, page);
}

void TAdminForm::SetBackupFile(const std::string& fileName, const QString& respondent)
{
    FBackupFile = fileName;
    FRespondent = respondent;
}

void TAdminForm::SetStartingAnswers(const std::string& answers)
{
    FAnswers.fill('*');
    for (std::size_t i = 0; i < answers.size() && i < FAnswers.size(); ++i) FAnswers[i] = answers[i];
    ApplyScreen();
}

bool TAdminForm::LoadFile(const std::string& fileName)
{
    std::optional<QScopedValueRollback<bool>> loading(std::in_place, FLoading, true);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    struct TCursorBack {
        bool Done = false;
        void Restore()
        {
            if (!Done) QApplication::restoreOverrideCursor();
            Done = true;
        }
        ~TCursorBack() { Restore(); }
    } cursor;
    // The file loads with the window's events running: they find FLoading set.
    FList.SetProgressCallback([] { QCoreApplication::processEvents(); });
    FFileName = fileName;
    std::exception_ptr failure;
    try {
        FList.LoadFromFile(fileName);
        // A file without a first page (empty, renamed, another edition's
        // under this name) would shut the respondent in an empty test.
        if (!TAdminText(FList.Lines()).HasPage(1)) throw ZiaIOError(0, "Unable to read from " + fileName);
    } catch (const ZiaAbort&) {
        FList.Clear();
        FList.SetProgressCallback({});
        return false;
    } catch (...) {
        failure = std::current_exception();
    }
    FList.SetProgressCallback({});
    loading.reset();
    cursor.Restore();
    if (failure) {
        FList.Clear();
        ReportError(failure);
        return false;
    }
    CollectActivities();
    // A font too large for this screen (chosen on a larger one, or written
    // into the settings by hand) is made as large as fits: every page shows whole.
    const int pixels = QFontInfo(font()).pixelSize();
    if (const int fit = LargestFittingPixels(FList.Lines(), font(), size()); fit > 0 && fit < pixels) {
        QFont smaller = font();
        smaller.setPixelSize(fit);
        setFont(smaller);
    }
    return true;
}

int TAdminForm::VisiblePage() const { return FPages->currentIndex(); }

QString TAdminForm::ScreenSaverService() const { return FScreenSaver ? FScreenSaver->Service() : QString(); }

int TAdminForm::exec()
{
    // The background goes up first, so the test window comes up over it.
    FBack->ShowAll();
    return QDialog::exec();
}

void TAdminForm::showEvent(QShowEvent* event)
{
    if (!FStarted) {
        FBack->ShowAll();
        // The window manager keeps the test window above the background,
        // even when the respondent clicks the background.
        create();
        if (windowHandle() && FBack->windowHandle())
            windowHandle()->setTransientParent(FBack->windowHandle());
    }
    QDialog::showEvent(event);
    if (!FStarted) Start();
}

// Showing: the test runs, and page 1 is shown behind the help page, which the
// respondent reads first.
void TAdminForm::Start()
{
    FStarted = true;
    FRunning = true;
    FMayClose = false;
    if (!FBackupFile.empty()) FNoteWritten = UnfinishedTest::Begin(FBackupFile, FRespondent);
    if (!FReadAloudSet && Program().Settings && Program().Settings->ReadAloud)
        SetReadAloud(TSpeaker::VoiceFor(LanguageOfFile(FFileName)));
    FPages->setCurrentIndex(HelpPage);
    ApplyDefault();
    ShowPage(1);
    QueueSpeech();
    LayoutPages();
    raise();
    activateWindow();
    FScreenSaver = std::make_unique<TScreenSaverInhibit>(QStringLiteral("A test is being taken"),
                                                         static_cast<unsigned>(winId()));
    if (FSecurity.DisableWindowsKeys) {
        FGrabTries = 0;
        FGrabWarned = false;
        FGrabTimer->start();
    }
}

void TAdminForm::TryKeyGrab()
{
    if (!FRunning) {
        FGrabTimer->stop();
        return;
    }
    // Asked again even while held: a grab the window lost (unmapped for a
    // moment, taken by a screen locker) comes back within a tick.
    QWindow* window = windowHandle();
    FKeysHeld = window && window->isExposed() && window->setKeyboardGrabEnabled(true);
    // Held, it is only made sure of four times a second.
    FGrabTimer->setInterval(FKeysHeld ? kGrabHeldIntervalMs : kGrabIntervalMs);
    if (FKeysHeld) {
        FGrabTries = 0;
        return;
    }
    if (FGrabWarned || ++FGrabTries < kGrabTries) return;
    FGrabWarned = true;
    // Once, for the administrator who starts the test: the test goes on, and
    // the keyboard is still asked for.
    ShowMessageBox(windowTitle(),
                   QStringLiteral("The keyboard could not be locked for this test: another program holds "
                                  "it. It is asked for again throughout the test; until it is had, the "
                                  "desktop's own keys (switching windows, its menus) still work."),
                   TMsgKind::Warning, QMessageBox::Ok);
}

void TAdminForm::ReleaseKeys()
{
    if (FGrabTimer) FGrabTimer->stop();
    if (!FKeysHeld) return;
    FKeysHeld = false;
    if (QWindow* window = windowHandle()) window->setKeyboardGrabEnabled(false);
}

bool TAdminForm::ShowPage(int n)
{
    TScreenTexts next = FScreen;
    next.ToClosing = false;
    try {
        ReadPage(n, next);
    } catch (const ZiaAbort&) {
        throw;
    } catch (const std::exception& error) {
        ShowPageError(error);
        return false;
    }
    const bool newItem = next.CurrentItem != FScreen.CurrentItem;
    StopSpeech();
    QueueSpeech();
    FCurrentPage = n;
    FScreen = next;
    if (newItem && FScreen.CurrentItem >= 1) {
        char& stored = FAnswers[FScreen.CurrentItem - 1];
        if (stored != 'A' && stored != 'B') stored = '*';
    }
    ApplyScreen();
    if (FScreen.ToClosing) SetVisiblePage(ClosingPage);
    LayoutPages();
    return true;
}

void TAdminForm::ReadPage(int n, TScreenTexts& next) const
{
    {
        const TAdminText text(FList.Lines());
        if (!text.HasPage(n)) {
            if (next.CurrentItem < FItemCount)
                throw ZiaError(HelpContext::UnexpectedEndOfAdministration,
                               "Unexpected end of administration.");
            next.ToClosing = true;
        }
        for (const TAdminCommand& c : text.PageCommands(n)) {
            const QString value = FromUtf8(c.Text);
            const int digit = c.Selector - '0';
            switch (c.Command) {
            case 'C':
                next.Caption = value;
                break;
            case 'D':
                if (digit >= 1 && digit <= 3) {
                    next.Closing[digit - 1] = value;
                } else if (c.Selector == 'L' || c.Selector == 'R') {
                    const int which = c.Selector == 'L' ? 1 : 2;
                    (which == 1 ? next.ClosingLeft : next.ClosingRight) = value;
                    if (!value.isEmpty()) {
                        next.ClosingDefault = which;
                    } else if (next.ClosingDefault == which) {
                        next.ClosingDefault = 0;
                    }
                }
                break;
            case 'H':
                if (digit >= 1 && digit <= 8) {
                    next.Help[digit - 1] = value;
                } else if (c.Selector == 'M') {
                    next.HelpButton = value;
                    next.HelpDefault = !value.isEmpty();
                }
                break;
            case 'I':
                switch (c.Selector) {
                case '1':
                    next.AnswerA = value;
                    break;
                case '2':
                    next.AnswerB = value;
                    break;
                case 'A':
                    next.ActivityA = value;
                    break;
                case 'B':
                    next.ActivityB = value;
                    break;
                case 'I':
                    next.Instruction = value;
                    break;
                case 'L':
                    next.ItemLeft = value;
                    break;
                case 'M':
                    next.ItemMiddle = value;
                    break;
                case 'R':
                    next.ItemRight = value;
                    break;
                case 'E':
                    next.Unanswered = SplitAdminMessage(c.Text);
                    next.HasUnanswered = true;
                    break;
                case 'N': {
                    // Decimal digits only: no sign, no blanks, nothing after.
                    const bool digits =
                        !c.Text.empty() && std::all_of(c.Text.begin(), c.Text.end(),
                                                       [](char ch) { return ch >= '0' && ch <= '9'; });
                    if (!digits) throw ZiaError(0, "'" + c.Text + "' is not a valid item number.");
                    const std::size_t first = c.Text.find_first_not_of('0');
                    const std::string significant = first == std::string::npos ? "0" : c.Text.substr(first);
                    const int item = significant.size() > 6 ? INT_MAX : std::stoi(significant);
                    if (item > FItemCount) {
                        next.ToClosing = true;
                    } else if (item < 1) {
                        throw ZiaError(0, "'" + c.Text + "' is not a valid item number.");
                    } else {
                        next.CurrentItem = item;
                        next.NumberText = value;
                    }
                    break;
                }
                default:
                    break;
                }
                break;
            default:
                break;
            }
        }
    }
}

// Puts what the file's commands set onto the controls.
void TAdminForm::ApplyScreen()
{
    const TScreenTexts& s = FScreen;
    setWindowTitle(s.Caption);
    for (std::size_t i = 0; i < FClosingLabels.size(); ++i) FClosingLabels[i]->setText(s.Closing[i]);
    for (std::size_t i = 0; i < FHelpLabels.size(); ++i) FHelpLabels[i]->setText(s.Help[i]);
    auto caption = [](QPushButton* button, const QString& text) {
        button->setText(text);
        button->setVisible(!text.isEmpty());
    };
    caption(FClosingLeft, s.ClosingLeft);
    caption(FClosingRight, s.ClosingRight);
    caption(FHelpButton, s.HelpButton);
    FAnswerA->setText(s.AnswerA);
    FAnswerB->setText(s.AnswerB);
    // One key, one action: on the item page the answers own their letters, so
    // a button below whose mnemonic is an answer's letter shows none.
    const QChar a = Mnemonic(s.AnswerA), b = Mnemonic(s.AnswerB);
    auto itemButton = [&](QPushButton* button, const QString& text) {
        const QChar letter = Mnemonic(text);
        caption(button, !letter.isNull() && (letter == a || letter == b) ? WithoutMnemonic(text) : text);
    };
    itemButton(FItemLeft, s.ItemLeft);
    itemButton(FItemMiddle, s.ItemMiddle);
    itemButton(FItemRight, s.ItemRight);
    FActivityA->SetText(s.ActivityA);
    FActivityB->SetText(s.ActivityB);
    FInstructPanel->SetText(s.Instruction);
    FNumberBox->setText(s.NumberText);
    const char answer = s.CurrentItem >= 1 ? FAnswers[s.CurrentItem - 1] : '*';
    FAnswerA->SetValue(answer == 'A');
    FAnswerB->SetValue(answer == 'B');
    ApplyDefault();
}

// The page's default button, as the file set it; none on the item page.
QPushButton* TAdminForm::PageDefault() const
{
    switch (FPages->currentIndex()) {
    case HelpPage:
        return FScreen.HelpDefault && !FScreen.HelpButton.isEmpty() ? FHelpButton : nullptr;
    case ClosingPage:
        if (FScreen.ClosingDefault == 1 && !FScreen.ClosingLeft.isEmpty()) return FClosingLeft;
        if (FScreen.ClosingDefault == 2 && !FScreen.ClosingRight.isEmpty()) return FClosingRight;
        return nullptr;
    default:
        return nullptr;
    }
}

// A dialog has one default button: the visible page's.
void TAdminForm::ApplyDefault()
{
    QPushButton* chosen = PageDefault();
    for (QPushButton* button : {FHelpButton, FClosingLeft, FClosingRight, FItemLeft, FItemMiddle, FItemRight})
        if (button != chosen) button->setDefault(false);
    if (chosen) chosen->setDefault(true);
}

void TAdminForm::SetVisiblePage(int index)
{
    if (FPages->currentIndex() == index) return;
    StopSpeech();
    QueueSpeech();
    if (index == HelpPage) FHelpPart = 0;
    FPages->setCurrentIndex(index);
    ApplyDefault();
    LayoutPages();
    QWidget* first = nullptr;
    switch (index) {
    case ItemPage:
        first = FItemRight->isVisibleTo(this) ? FItemRight : FItemMiddle;
        break;
    case HelpPage:
        first = FHelpButton;
        break;
    default:
        first = FClosingRight->isVisible() ? FClosingRight : FClosingLeft;
        break;
    }
    if (first && first->isVisibleTo(this)) first->setFocus(Qt::OtherFocusReason);
}

void TAdminForm::ShowPageError(const std::exception& error)
{
    if (FProbe) return;
    const auto* own = dynamic_cast<const ZiaError*>(&error);
    const QString text = FromUtf8(own ? own->Message : std::string(error.what()));
    if (FRunning && !text.isEmpty()) {
        ShowTopmostMessage(MessageTitle(), QStringLiteral("Please contact test administrator. ") + text,
                           MessageButton(), font());
        return;
    }
    // Called while the error is being handled: it goes on to the error display.
    ReportError(std::current_exception());
}

QString TAdminForm::MessageTitle() const
{
    const QString title = FromUtf8(FScreen.Unanswered.Title);
    return FScreen.HasUnanswered && !title.isEmpty() ? title : windowTitle();
}

// Never a blank button: without a caption from the file, "&Continue".
QString TAdminForm::MessageButton() const
{
    const QString button = FromUtf8(FScreen.Unanswered.Button);
    return FScreen.HasUnanswered && !button.isEmpty() ? button : QStringLiteral("&Continue");
}

void TAdminForm::ReportError(std::exception_ptr error)
{
    TRethrower thrower(error);
    QEvent event(kRethrowEvent);
    try {
        QCoreApplication::sendEvent(&thrower, &event);
    } catch (const ZiaAbort&) {
    } catch (const std::exception& e) {
        // No handler took it: show it here.
        if (FRunning) {
            ShowTopmostMessage(QStringLiteral("Error"), FromUtf8(e.what()), QStringLiteral("Ok"), font());
        } else {
            ShowMessageBox(QStringLiteral("Error"), FromUtf8(e.what()), TMsgKind::Error, QMessageBox::Ok);
        }
    }
}

void TAdminForm::CallBackup()
{
    if (!FBackup) return;
    try {
        FBackup();
    } catch (const ZiaAbort&) {
    } catch (...) {
        ReportError(std::current_exception());
    }
}

void TAdminForm::AnswerClick(int number)
{
    if (FLoading) return;
    TChoiceButton* chosen = number == 1 ? FAnswerA : FAnswerB;
    TChoiceButton* other = number == 1 ? FAnswerB : FAnswerA;
    chosen->SetValue(!chosen->Value());
    other->SetValue(false);
    if (FScreen.CurrentItem < 1) return;
    FAnswers[FScreen.CurrentItem - 1] = FAnswerA->Value() ? 'A' : FAnswerB->Value() ? 'B' : '*';
}

void TAdminForm::NextClick()
{
    if (FLoading || !FRunning) return;
    const char answer = FScreen.CurrentItem >= 1 ? FAnswers[FScreen.CurrentItem - 1] : '*';
    if (answer == 'A' || answer == 'B') {
        FPreviousPage = FCurrentPage;
        ShowPage(FCurrentPage + 1);
    } else {
        Speak(FromUtf8(FScreen.Unanswered.Message));
        ShowTopmostMessage(MessageTitle(), FromUtf8(FScreen.Unanswered.Message), MessageButton(), font());
    }
    CallBackup();
}

void TAdminForm::BackClick()
{
    if (FLoading || !FRunning) return;
    SetVisiblePage(ItemPage);
    if (FPreviousPage >= FCurrentPage) FPreviousPage = FCurrentPage - 1;
    const bool shown = ShowPage(FPreviousPage);
    CallBackup();
    if (!shown) RequestClose();
}

void TAdminForm::HelpClick()
{
    if (FLoading) return;
    // A help page in parts shows them one after the other, then the item.
    if (FPages->currentIndex() == HelpPage && FHelpPart + 1 < FHelpParts) {
        ++FHelpPart;
        LayoutPages();
        return;
    }
    SetVisiblePage(FPages->currentIndex() == HelpPage ? ItemPage : HelpPage);
}

// Any way of closing asks the close question first; only a yes closes.
void TAdminForm::RequestClose()
{
    if (FClosing || FMayClose) return;
    if (FRunning) {
        StopSpeech();
        const QScopedValueRollback<bool> asking(FClosing, true);
        if (!CloseQuery()) return;
    }
    EndAdministration();
    done(QDialog::Accepted);
}

bool TAdminForm::CloseQuery()
{
    if (!FSecurity.CheckAtAdminEnd) return true;
    TPasswordForm prompt(this);
    prompt.SetTopmost(true);
    prompt.SetCaption(QStringLiteral("NorvaSoft ZIA for Windows"));
    prompt.SetPrompt(QStringLiteral("Enter security password ... "));
    prompt.SetPassword(FromUtf8(FSecurity.Password));
    return prompt.exec() == QDialog::Accepted;
}

void TAdminForm::EndAdministration()
{
    FMayClose = true;
    FRunning = false;
    if (FNoteWritten) UnfinishedTest::End(FBackupFile);
    FNoteWritten = false;
    StopSpeech();
    ReleaseKeys();
    FScreenSaver.reset();
    FBack->HideAll();
}

void TAdminForm::closeEvent(QCloseEvent* event)
{
    if (!FRunning) {
        QDialog::closeEvent(event);
        return;
    }
    event->ignore();
    RequestClose();
}

// Esc answers nothing here: the respondent cannot leave the test with it.
void TAdminForm::reject()
{
    if (!FRunning) QDialog::reject();
}

void TAdminForm::keyPressEvent(QKeyEvent* event)
{
    const Qt::KeyboardModifiers mods =
        event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    const int key = event->key();
    event->accept();
    // While the keys are held the window manager never sees Alt+F4: it is ours.
    if (key == Qt::Key_F4 && mods == Qt::AltModifier) {
        RequestClose();
        return;
    }
    const bool itemPage = FPages->currentIndex() == ItemPage;
    // Back by the keyboard in every edition, whatever letter its caption shows.
    if ((key == Qt::Key_Backspace && mods == Qt::NoModifier) ||
        (key == Qt::Key_Left && mods == Qt::AltModifier)) {
        QPushButton* back = itemPage                                ? FItemLeft
                            : FPages->currentIndex() == ClosingPage ? FClosingLeft
                                                                    : nullptr;
        if (back && back->isVisibleTo(this) && back->isEnabled()) back->click();
        return;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        // On an item Enter goes on, as Next does; it never answers.
        if (itemPage) {
            if (FItemRight->isVisibleTo(this) && FItemRight->isEnabled()) FItemRight->click();
            return;
        }
        if (QPushButton* button = PageDefault(); button && button->isEnabled()) {
            button->click();
            return;
        }
        if (auto* focused = qobject_cast<QPushButton*>(focusWidget()); focused && focused->isVisible())
            focused->click();
        return;
    }
    // The answers take their letter with or without Alt.
    if (itemPage && (mods == Qt::NoModifier || mods == Qt::AltModifier)) {
        // With Alt held some keyboards give no text: the key says the letter.
        const bool plain = (key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9);
        const QChar letter = plain                     ? QChar(key)
                             : event->text().isEmpty() ? QChar()
                                                       : event->text().at(0).toUpper();
        for (TChoiceButton* answer : {FAnswerA, FAnswerB})
            if (!letter.isNull() && Mnemonic(answer->text()) == letter && answer->isVisible()) {
                answer->click();
                return;
            }
    }
    switch (key) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
        QDialog::keyPressEvent(event);
        return;
    default:
        // Everything else (Esc, F1 and its help, a browser being a way out,
        // Alt+Tab and the desktop's keys) does nothing during a test.
        return;
    }
}

bool TAdminForm::event(QEvent* event)
{
    // F1 would open help, and Qt's "What's this?" mode: no way out of the test.
    if (event->type() == QEvent::WhatsThis || event->type() == QEvent::EnterWhatsThisMode) return true;
    return QDialog::event(event);
}

void TAdminForm::SetReadAloud(const QString& voice)
{
    FReadAloudSet = true;
    StopSpeech();
    FSpeaker.reset();
    if (!voice.isEmpty()) FSpeaker = std::make_unique<TSpeaker>(voice);
}

void TAdminForm::StopSpeech()
{
    if (FSpeaker) FSpeaker->Stop();
}

// Read once the event that changed the page is over: a click that moves back
// from the closing page to an item changes the page twice, and is read once.
void TAdminForm::QueueSpeech()
{
    if (!FSpeaker || FSpeechQueued) return;
    FSpeechQueued = true;
    QTimer::singleShot(0, this, [this] {
        FSpeechQueued = false;
        SpeakVisiblePage();
    });
}

void TAdminForm::Speak(const QString& text)
{
    if (!FSpeaker || !FRunning) return;
    // The answers' captions as the file sets them, when a single letter
    // ("A", "B"): read as letters wherever they stand alone.
    QStringList letters;
    for (const QString& caption : {FScreen.AnswerA, FScreen.AnswerB})
        if (const QString plain = TSpeaker::PlainCaption(caption); plain.size() == 1 && plain[0].isLetter())
            letters << plain;
    FSpeaker->SetLetters(letters);
    FSpeaker->Say(text);
}

void TAdminForm::SpeakVisiblePage()
{
    if (!FSpeaker || !FRunning || FLoading) return;
    const TScreenTexts& s = FScreen;
    switch (FPages->currentIndex()) {
    case HelpPage:
        Speak(Paragraphs(s.Help));
        break;
    case ClosingPage:
        Speak(Paragraphs(s.Closing));
        break;
    default: {
        // The instruction once, when it first appears or changes.
        const QString instruction = s.Instruction == FSpokenInstruction ? QString() : s.Instruction;
        FSpokenInstruction = s.Instruction;
        Speak(TSpeaker::ItemText(instruction, s.AnswerA, s.ActivityA, s.AnswerB, s.ActivityB));
        break;
    }
    }
}

bool TAdminForm::eventFilter(QObject* watched, QEvent* event)
{
    // Enter, Backspace and Alt+Left are the window's, whichever button has
    // the focus: a button would take Alt+Left to move the focus, and Enter
    // to press itself.
    if (event->type() == QEvent::KeyPress && qobject_cast<QPushButton*>(watched)) {
        auto* key = static_cast<QKeyEvent*>(event);
        const Qt::KeyboardModifiers mods =
            key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter ||
            (key->key() == Qt::Key_Backspace && mods == Qt::NoModifier) ||
            (key->key() == Qt::Key_Left && mods == Qt::AltModifier)) {
            keyPressEvent(key);
            return true;
        }
    }
    // A button's Alt key clicks it at once.  Qt's own click comes a tenth
    // of a second later, and a key typed in between would answer the page
    // still shown instead of the next one.
    if (event->type() == QEvent::Shortcut) {
        auto* button = qobject_cast<QPushButton*>(watched);
        if (button && button->isEnabled() && button->isVisible() &&
            !static_cast<QShortcutEvent*>(event)->isAmbiguous()) {
            button->click();
            return true;
        }
    }
    if (event->type() == QEvent::MouseButtonPress && FSpeaker && FRunning &&
        FPages->currentIndex() == ItemPage) {
        const TScreenTexts& s = FScreen;
        if (watched == FInstructPanel) {
            Speak(s.Instruction);
        } else if (watched == FActivityA) {
            Speak(TSpeaker::ItemText(QString(), s.AnswerA, s.ActivityA, QString(), QString()));
        } else if (watched == FActivityB) {
            Speak(TSpeaker::ItemText(QString(), QString(), QString(), s.AnswerB, s.ActivityB));
        } else if (watched == FNumberBox) {
            Speak(TSpeaker::ItemText(s.Instruction, s.AnswerA, s.ActivityA, s.AnswerB, s.ActivityB));
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TAdminForm::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    LayoutPages();
}

void TAdminForm::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && FRunning && !FActivationCheckQueued) {
        FActivationCheckQueued = true;
        QTimer::singleShot(kActivationDelayMs, this, [this] {
            FActivationCheckQueued = false;
            CheckActivation();
        });
    }
    if (event->type() == QEvent::FontChange && FPages) LayoutPages();
    // Some window managers give every window a minimise button: a minimised
    // test would leave the desktop to the respondent.
    if (event->type() == QEvent::WindowStateChange && FRunning && (windowState() & Qt::WindowMinimized))
        QTimer::singleShot(0, this, [this] { TakeFocusBack(); });
}

// Keeping the respondent in: when activation leaves for another program, the
// background, or a window of ours that is not a dialog opened over the test,
// the test window comes back to the front.
void TAdminForm::CheckActivation()
{
    if (!FRunning || FMayClose || !isVisible()) return;
    QWidget* active = QApplication::activeWindow();
    if (active == this) return;
    QWidget* modal = QApplication::activeModalWidget();
    if (active && active == modal && !FBack->IsBackground(active) && qobject_cast<QDialog*>(active)) return;
    TakeFocusBack();
    // A window manager may refuse the first request: ask again until it is granted.
    if (!FActivationCheckQueued) {
        FActivationCheckQueued = true;
        QTimer::singleShot(kActivationDelayMs * 2, this, [this] {
            FActivationCheckQueued = false;
            CheckActivation();
        });
    }
}

void TAdminForm::TakeFocusBack()
{
    if (windowState() & Qt::WindowMinimized) setWindowState(windowState() & ~Qt::WindowMinimized);
    QWidget* target = this;
    // A dialog opened over the test (its message, the password prompt) keeps the front.
    QWidget* modal = QApplication::activeModalWidget();
    if (modal && modal != this && modal->isVisible() && qobject_cast<QDialog*>(modal) &&
        !FBack->IsBackground(modal))
        target = modal;
    target->raise();
    target->activateWindow();
}

// Every page by the window's client size: W and H below.
void TAdminForm::LayoutPages()
{
    if (!FPages) return;
    FPages->setGeometry(rect());
    const int w = std::max(1, width());
    const int h = std::max(1, height());
    for (int i = 0; i < FPages->count(); ++i) FPages->widget(i)->setGeometry(0, 0, w, h);
    LayoutItemPage(w, h);
    LayoutHelpPage(w, h);
    LayoutClosingPage(w, h);
}

namespace {
// What a button needs to show its caption (and picture) whole.
QSize ButtonNeed(const QPushButton* button)
{
    return !button->isHidden() && !button->text().isEmpty() ? button->sizeHint() : QSize();
}
}  // namespace

// The item page by the window's client size W x H: the number box W/12 wide
// and the top row H/4 high, the button panel H/8 high with its buttons W/4
// wide, and the two answer rows between, each a third of what is left less
// the gaps.  Where a text needs more in the window's font, its part takes it:
// the number box its number's width, the top row the instruction's height,
// the buttons their captions' width and height, the answer rows the tallest
// activity of the file (the gaps between give way first).
void TAdminForm::LayoutItemPage(int w, int h)
{
    const QFontMetrics fm(font());
    const int numberText =
        fm.horizontalAdvance(FNumberBox->text().isEmpty() ? QStringLiteral("000") : FNumberBox->text());
    const int numberWidth =
        std::max(w / 12, std::max(numberText, fm.horizontalAdvance(QStringLiteral("000"))) +
                             2 * FNumberBox->frameWidth() + fm.averageCharWidth());
    const int top = std::max({h / 4, FInstructPanel->HeightForText(w - numberWidth),
                              fm.height() + 2 * FNumberBox->frameWidth() + 4});
    Place(FNumberBox, 0, 0, numberWidth, top);
    Place(FInstructPanel, numberWidth, 0, w - numberWidth, top);

    int buttonWidth = w / 4, buttonHeight = h / 8 - 10;
    for (QPushButton* button : {FItemLeft, FItemMiddle, FItemRight}) {
        const QSize need = ButtonNeed(button);
        buttonWidth = std::max(buttonWidth, need.width());
        buttonHeight = std::max(buttonHeight, need.height());
    }
    // Three buttons side by side, 5 from the edges and from each other at least.
    buttonWidth = std::min(buttonWidth, (w - 20) / 3);
    const int panel = buttonHeight + 10;
    const int panelTop = h - panel;
    Place(FItemButtons, 0, panelTop, w, panel);
    Place(FItemLeft, 5, 5, buttonWidth, buttonHeight);
    Place(FItemMiddle, (w - buttonWidth) / 2, 5, buttonWidth, buttonHeight);
    Place(FItemRight, w - 5 - buttonWidth, 5, buttonWidth, buttonHeight);

    const int answerWidth =
        std::max(w / 5, std::max(ButtonNeed(FAnswerA).width(), ButtonNeed(FAnswerB).width()));
    const int textLeft = 20 + answerWidth + 10;
    const int textWidth = w - 10 - textLeft;
    // The tallest activity of the file at this width and font, measured once.
    const QString key = QStringLiteral("%1/%2").arg(textWidth).arg(font().key());
    if (key != FActivityNeedKey) {
        FActivityNeedKey = key;
        FActivityNeed = 0;
        const QString shownA = FActivityA->Text();
        for (const QString& activity : FAllActivities) {
            FActivityA->Label()->setText(activity);
            FActivityNeed = std::max(FActivityNeed, FActivityA->HeightForText(textWidth));
        }
        FActivityA->Label()->setText(shownA);
    }
    const int need =
        std::max({FActivityNeed, FActivityA->HeightForText(textWidth), FActivityB->HeightForText(textWidth),
                  ButtonNeed(FAnswerA).height(), ButtonNeed(FAnswerB).height()});
    const int space = panelTop - top;
    // A third each of the room less 60, as the gaps allow; more when the
    // texts need it, down to 10 above, between and below.
    const int b = std::max(1, std::min(std::max((space - 60) / 3, need), (space - 30) / 2));
    const int aTop = top + std::max(10, (space - 2 * b - 20) / 2);
    const int gap = std::min(20, std::max(10, space - 2 * b - 20));
    Place(FAnswerA, 20, aTop, answerWidth, b);
    Place(FAnswerB, 20, aTop + b + gap, answerWidth, b);
    Place(FActivityA, textLeft, FAnswerA->y(), textWidth, b);
    Place(FActivityB, textLeft, FAnswerB->y(), textWidth, b);
    FAnswerA->LoadPicture();
    FAnswerB->LoadPicture();
}

// The eight paragraphs at left 20, as wide as the page less 40, 20 apart from
// 10 down, in the window's font: they are never made smaller to fit (the
// sizes offered for a test fit); on a smaller screen than the font was
// chosen for they scroll.  The button panel H/8 high, or its caption's height.
void TAdminForm::LayoutHelpPage(int w, int h, bool again)
{
    // Before its last part the help button goes on to the next part, with
    // the caption of the item page's Next.
    const bool more = FHelpPart + 1 < FHelpParts;
    const QString next = FScreen.ItemRight.isEmpty() ? QStringLiteral("&Next >") : FScreen.ItemRight;
    if (!FHelpButton->isHidden()) FHelpButton->setText(more ? next : FScreen.HelpButton);
    const int buttonHeight = std::max(h / 8 - 10, ButtonNeed(FHelpButton).height());
    const int panel = buttonHeight + 10;
    const int panelTop = h - panel;
    Place(FHelpButtons, 0, panelTop, w, panel);
    const int buttonWidth = std::min(w - 10, std::max(w / 4, ButtonNeed(FHelpButton).width()));
    Place(FHelpButton, (w - buttonWidth) / 2, 5, buttonWidth, buttonHeight);
    Place(FHelpScroll, 0, 0, w, panelTop);

    // The paragraphs go onto as few screens (parts) as hold them, in order,
    // each screen from 10 down with 20 between paragraphs.
    const int fullWidth = w - 40;
    int parts = 1, y = 10, partBottom = 10, tallest = 0;
    std::array<int, 8> top{}, part{};
    for (std::size_t i = 0; i < FHelpLabels.size(); ++i) {
        QLabel* label = FHelpLabels[i];
        if (label->text().isEmpty()) {
            part[i] = -1;
            continue;
        }
        const int height = std::max(1, label->heightForWidth(fullWidth));
        if (y > 10 && y + 20 + height >= panelTop) {
            ++parts;
            y = 10;
        } else if (y > 10) {
            y += 20;
        }
        top[i] = y;
        part[i] = parts - 1;
        y += height;
        tallest = std::max(tallest, y);
    }
    FHelpParts = parts;
    FHelpPart = std::min(FHelpPart, parts - 1);
    // A paragraph taller than a screen on its own scrolls (a font chosen for
    // a larger screen than this one, before it was made to fit).
    const bool scrolls = tallest >= panelTop;
    const int textWidth =
        scrolls ? std::max(1, fullWidth - FHelpScroll->verticalScrollBar()->sizeHint().width()) : fullWidth;
    for (std::size_t i = 0; i < FHelpLabels.size(); ++i) {
        QLabel* label = FHelpLabels[i];
        const bool shown = part[i] == FHelpPart;
        const int height = part[i] < 0 ? 1 : std::max(1, label->heightForWidth(textWidth));
        Place(label, 20, part[i] < 0 ? 10 : top[i], textWidth, height);
        label->setVisible(shown);
        if (shown) partBottom = std::max(partBottom, top[i] + height);
    }
    // Whole, a part is exactly the page above the buttons: no scroll bar.
    FHelpText->resize(std::max(1, textWidth + 40), scrolls ? std::max(panelTop, partBottom + 10) : panelTop);
    // The caption shown belongs to the parts found: once more if it did not.
    if (again && more != (FHelpPart + 1 < FHelpParts)) LayoutHelpPage(w, h, false);
}

// The three paragraphs 10 from the left and 20 apart from 10 down; the two
// buttons W/4 wide, or as wide as their captions need, 5 from the edges.
void TAdminForm::LayoutClosingPage(int w, int h)
{
    int buttonWidth = w / 4, buttonHeight = h / 8 - 10;
    for (QPushButton* button : {FClosingLeft, FClosingRight}) {
        const QSize need = ButtonNeed(button);
        buttonWidth = std::max(buttonWidth, need.width());
        buttonHeight = std::max(buttonHeight, need.height());
    }
    buttonWidth = std::min(buttonWidth, (w - 15) / 2);
    const int panel = buttonHeight + 10;
    const int panelTop = h - panel;
    Place(FClosingButtons, 0, panelTop, w, panel);
    Place(FClosingLeft, 5, 5, buttonWidth, buttonHeight);
    Place(FClosingRight, w - 5 - buttonWidth, 5, buttonWidth, buttonHeight);
    int y = 10;
    for (QLabel* label : FClosingLabels) {
        const int height = label->text().isEmpty() ? 1 : std::max(1, label->heightForWidth(w - 20));
        Place(label, 10, y, w - 20, height);
        y += (label->text().isEmpty() ? 0 : height) + 20;
    }
}

QStringList TAdminForm::ClippedTexts() const
{
    QStringList clipped;
    auto check = [&](bool cut, const QWidget* where, const QString& text) {
        if (cut) clipped << where->objectName() + QStringLiteral(": ") + text;
    };
    const QFontMetrics fm(font());
    // The number box: its number in one line.
    const QRect numberRoom = FNumberBox->contentsRect();
    check(!FNumberBox->text().isEmpty() && (fm.horizontalAdvance(FNumberBox->text()) > numberRoom.width() ||
                                            fm.height() > numberRoom.height()),
          FNumberBox, FNumberBox->text());
    // A panel's text within the panel, its insets kept.
    // The tallest activity of the file within the answer rows.
    check(FActivityNeed > FActivityA->height(), FActivityA, QStringLiteral("the tallest activity"));
    for (const TTextPanel* panel :
         {static_cast<const TTextPanel*>(FInstructPanel), static_cast<const TTextPanel*>(FActivityA),
          static_cast<const TTextPanel*>(FActivityB)})
        check(!panel->Text().isEmpty() && panel->HeightForText(panel->width()) > panel->height(), panel,
              panel->Text());
    for (const QPushButton* button : FPages->findChildren<QPushButton*>()) {
        if (button->isHidden() || button->text().isEmpty()) continue;
        const QSize need = button->sizeHint();
        check(need.width() > button->width() || need.height() > button->height(), button, button->text());
    }
    // The help paragraphs above their button, with no scroll bar.
    // Each help paragraph whole on its part of the help page.
    const int helpRoom = FHelpScroll->height();
    for (const QLabel* label : FHelpLabels)
        check(!label->text().isEmpty() && label->geometry().bottom() >= helpRoom, label, label->text());
    check(FHelpText->height() > helpRoom, FHelpScroll, QStringLiteral("scrolls"));
    const int closingRoom = FClosingButtons->y();
    for (const QLabel* label : FClosingLabels)
        check(!label->text().isEmpty() && label->geometry().bottom() >= closingRoom, label, label->text());
    return clipped;
}

void TAdminForm::CollectActivities()
{
    FAllActivities.clear();
    for (const std::string& line : FList.Lines())
        if (const auto c = TAdminText::ParseCommand(line);
            c && c->Command == 'I' && (c->Selector == 'A' || c->Selector == 'B'))
            FAllActivities << FromUtf8(c->Text);
    FActivityNeedKey.clear();
}

QString TAdminForm::FirstClipped(const std::vector<std::string>& lines)
{
    FList = TEncryptedStringList(lines);
    CollectActivities();
    FCurrentPage = FPreviousPage = 1;
    FScreen = TScreenTexts();
    // Every page in turn, as Next would show it, up to the closing page or
    // a page that fails.  A page is laid out and looked at when something
    // but its item changed: the answer rows are as high as the tallest
    // activity of the file needs, and every number is as wide as three digits.
    QString laidOut;
    for (int page = 1; page < 100000; ++page) {
        TScreenTexts next = FScreen;
        next.ToClosing = false;
        try {
            ReadPage(page, next);
        } catch (const std::exception&) {
            break;
        }
        FScreen = next;
        FCurrentPage = page;
        QStringList shape{next.Instruction,  next.AnswerA,
                          next.AnswerB,      next.ItemLeft,
                          next.ItemMiddle,   next.ItemRight,
                          next.HelpButton,   next.ClosingLeft,
                          next.ClosingRight, QString::number(next.NumberText.size() > 3)};
        for (const QString& text : next.Help) shape << text;
        for (const QString& text : next.Closing) shape << text;
        if (const QString joined = shape.join(QChar(0x1f)); joined != laidOut) {
            laidOut = joined;
            ApplyScreen();
            LayoutPages();
            const QStringList clipped = ClippedTexts();
            if (!clipped.isEmpty()) return clipped.front();
        }
        if (next.ToClosing) break;
    }
    return {};
}

bool TAdminForm::FitsWhole(const std::vector<std::string>& lines, const QFont& font, QSize screen,
                           QString* clipped)
{
    return FitsClient(lines, font, QSize(screen.width() * 9 / 10, screen.height() * 9 / 10), clipped);
}

bool TAdminForm::FitsClient(const std::vector<std::string>& lines, const QFont& font, QSize client,
                            QString* clipped)
{
    TAdminForm probe(font, client, TProbe());
    const QString first = probe.FirstClipped(lines);
    if (clipped) *clipped = first;
    return first.isEmpty();
}

QList<int> TAdminForm::FittingPointSizes(const std::vector<std::string>& lines, const QFont& font,
                                         QSize screen, const QList<int>& candidates)
{
    // Larger sizes fit less: halving the list finds the last that fits.
    auto fits = [&](int points) {
        QFont f = font;
        f.setPointSize(points);
        return FitsWhole(lines, f, screen);
    };
    qsizetype low = 0, high = candidates.size();  // [0, low) fit, [high, end) do not
    while (low < high) {
        const qsizetype mid = (low + high) / 2;
        if (fits(candidates[mid])) low = mid + 1;
        else high = mid;
    }
    return candidates.mid(0, low);
}

int TAdminForm::LargestFittingPixels(const std::vector<std::string>& lines, const QFont& font, QSize client)
{
    const int start = std::max(kMinHelpPixels, QFontInfo(font).pixelSize());
    auto fits = [&](int pixels) {
        QFont f = font;
        f.setPixelSize(pixels);
        return FitsClient(lines, f, client);
    };
    if (fits(start)) return start;
    // A file that fits at no size (pages too full for any window) is not
    // this font's fault: 0, and the window keeps its font.
    if (start == kMinHelpPixels || !fits(kMinHelpPixels)) return 0;
    int low = kMinHelpPixels, high = start;  // low fits, high does not
    while (high - low > 1) {
        const int mid = (low + high) / 2;
        (fits(mid) ? low : high) = mid;
    }
    return low;
}
