/*
 * Asks for the security password in a fixed-size dialog that upper-cases each edit and shows
 * stars. SetPassword stores the upper-cased expected password in a TPasswordCheck. OKButtonClick
 * accepts on a match; otherwise it shows a warning and rejects once the failed tries reach
 * MaxTries. Each activation records the prompt for Current, and in topmost mode a lost activation
 * is taken back on the next event-loop turn. StartupPasswordCheck runs a non-topmost prompt under
 * the normal cursor.
 */
#include "admin/window/PasswordForm.h"

#include "admin/window/SysModMessageForm.h"
#include "platform/qt/Fonts.h"
#include "platform/qt/Idle.h"
#include "platform/qt/MessageBox.h"
#include "platform/qt/WindowFrame.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProxyStyle>
#include <QPushButton>
#include <QTimer>

namespace {

// A star for each character typed, whatever the desktop's style shows.
class TStarStyle : public QProxyStyle {
public:
    // QWidget::setStyle does not take ownership of a style, so the dialog is made its parent and
    // deletes it.
    explicit TStarStyle(QObject* owner) { setParent(owner); }
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override
    {
        if (hint == SH_LineEdit_PasswordCharacter) return '*';
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

QPointer<TPasswordForm>& CurrentPrompt()
{
    // A QPointer, so Current returns null once the recorded prompt is destroyed.
    static QPointer<TPasswordForm> current;
    return current;
}
}  // namespace

// FCheck starts with an empty expected password until SetPassword replaces it.
TPasswordForm::TPasswordForm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      FCheck(std::make_unique<TPasswordCheck>("")),
      FNoIdle(std::make_unique<TIdleHandlerScope>(TIdleHandler()))
{
    setObjectName(QStringLiteral("PasswordForm"));
    setWindowTitle(QStringLiteral("Security Password"));
    TFontSpec font;
    font.Name = "MS Sans Serif";
    font.Bold = true;
    font.Height = -11;
    setFont(MakeScreenFont(font));
    FPromptLabel = new QLabel(QStringLiteral("Enter password ..."), this);
    FPromptLabel->setObjectName(QStringLiteral("PromptLabel"));
    FPasswordEdit = new QLineEdit(this);
    FPasswordEdit->setObjectName(QStringLiteral("PasswordEdit"));
    FPasswordEdit->setEchoMode(QLineEdit::Password);
    FPasswordEdit->setStyle(new TStarStyle(this));
    FPasswordEdit->setToolTip(QStringLiteral("Enter password to exit administration"));
    connect(FPasswordEdit, &QLineEdit::textEdited, this, [this](const QString& text) {
        // setText would move the cursor to the end, so the position is saved and restored. setText
        // does not emit textEdited, so this does not recurse.
        const int at = FPasswordEdit->cursorPosition();
        FPasswordEdit->setText(text.toUpper());
        FPasswordEdit->setCursorPosition(at);
    });
    FPromptLabel->setBuddy(FPasswordEdit);
    FOKButton = new QPushButton(QStringLiteral("OK"), this);
    FOKButton->setObjectName(QStringLiteral("OKButton"));
    FOKButton->setDefault(true);
    FCancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    FCancelButton->setObjectName(QStringLiteral("CancelButton"));
    connect(FOKButton, &QPushButton::clicked, this, [this] { OKButtonClick(); });
    connect(FCancelButton, &QPushButton::clicked, this, &QDialog::reject);
    LayoutForm();
    FPasswordEdit->setFocus();
}

TPasswordForm::~TPasswordForm() = default;

TPasswordForm* TPasswordForm::Current() { return CurrentPrompt(); }

void TPasswordForm::SetTopmost(bool flag)
{
    FTopmost = flag;
    setWindowFlag(Qt::WindowStaysOnTopHint, flag);
}

void TPasswordForm::SetPassword(const QString& text)
{
    // Upper-cased like the entry, so letter case never decides a match.
    FCheck = std::make_unique<TPasswordCheck>(text.toUpper().toStdString());
}

// The edit 10 right of the label, on the label's line, wide enough for the
// twelve characters of a password.
void TPasswordForm::PlaceEdit()
{
    const QFontMetrics fm(FPasswordEdit->font());
    // The edit is at least the scaled 120 wide, or twelve stars plus 12 when that is wider.
    const int width = std::max(FontScaled(this, 120),
                               fm.horizontalAdvance(QString(12, QLatin1Char('*'))) + FontScaled(this, 12));
    const int height = FPasswordEdit->sizeHint().height();
    FPasswordEdit->setGeometry(FPromptLabel->geometry().right() + 1 + FontScaled(this, 10),
                               FontScaled(this, 12), width, height);
    // Centres the label on the edit's height: an edit 22 high beside a label 14 high puts the
    // label 4 below the edit's top.
    FPromptLabel->move(FPromptLabel->x(), FPasswordEdit->y() + (height - FPromptLabel->height()) / 2);
}

void TPasswordForm::SetPrompt(const QString& text)
{
    FPromptLabel->setText(text);
    LayoutForm();
}

// The label 10 from the left, the edit beside it; the client area as wide as
// the edit's right edge plus 10 (or the two buttons plus 30, when wider); OK
// ends 5 left of the centre and Cancel starts 5 right of it.  Distances are
// those of the default font and grow with a larger one.
void TPasswordForm::LayoutForm()
{
    FPromptLabel->adjustSize();
    FPromptLabel->move(FontScaled(this, 10), 0);
    PlaceEdit();
    // Each button is at least the scaled 75 wide, and wider when its text needs it.
    for (QPushButton* b : {FOKButton, FCancelButton})
        b->resize(std::max(FontScaled(this, 75), b->sizeHint().width()), b->sizeHint().height());
    const int editRight = FPasswordEdit->geometry().right() + 1;
    const int buttons = FOKButton->width() + FCancelButton->width() + FontScaled(this, 30);
    const int clientWidth = std::max(buttons, editRight + FontScaled(this, 10));
    const int buttonsTop = FPasswordEdit->geometry().bottom() + 1 + FontScaled(this, 14);
    const int centre = clientWidth / 2;
    const int gap = FontScaled(this, 5);
    // Two buttons 75 wide need 180. An edit ending at 250 makes the client 260 wide with its
    // centre at 130, so OK spans 50 to 125 and Cancel starts at 135.
    FOKButton->move(centre - gap - FOKButton->width(), buttonsTop);
    FCancelButton->move(centre + gap, buttonsTop);
    // A fixed size, so the dialog's size comes only from this layout.
    setFixedSize(clientWidth, buttonsTop + FOKButton->height() + FontScaled(this, 12));
}

void TPasswordForm::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    PlaceEdit();
}

// No border icons: a title bar without system menu, minimise, maximise or
// close button, which the window manager is told again once the window exists.
void TPasswordForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    RequestTitleOnlyFrame(this);
}

void TPasswordForm::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    // setFont in the constructor raises FontChange before the buttons exist, and the FCancelButton
    // test skips layout until they do.
    if (event->type() == QEvent::FontChange && FCancelButton) LayoutForm();
    if (event->type() != QEvent::ActivationChange) return;
    if (isActiveWindow()) {
        CurrentPrompt() = this;
    } else if (FTopmost && isVisible()) {
        // Deferred to the next event-loop turn, after the activation change has been handled, so
        // the prompt takes the front back.
        QTimer::singleShot(0, this, [this] {
            raise();
            activateWindow();
        });
    }
}

void TPasswordForm::OKButtonClick()
{
    // Exhausted is handled like Refused here, and the count of failed tries below decides whether
    // the dialog closes.
    switch (FCheck->Try(FPasswordEdit->text().toStdString())) {
    case TPasswordCheck::Result::Accepted:
        accept();
        return;
    case TPasswordCheck::Result::Refused:
    case TPasswordCheck::Result::Exhausted:
        break;
    }
    if (FTopmost) {
        ShowTopmostMessage(QStringLiteral("Error"), QStringLiteral("Invalid password"),
                           QStringLiteral("&Continue"), font());
    } else {
        ShowMessageBox(windowTitle(), QStringLiteral("Invalid password"), TMsgKind::Error, QMessageBox::Ok);
    }
    FPasswordEdit->clear();
    FPasswordEdit->setFocus();
    // After MaxTries failures the dialog is rejected, just as Cancel would do.
    if (FCheck->FailedTries() >= TPasswordCheck::MaxTries) reject();
}

bool StartupPasswordCheck(const QString& caption, const QString& password)
{
    // Restores the normal cursor for the prompt; the wait cursor comes back only when the prompt
    // is confirmed.
    QApplication::restoreOverrideCursor();
    bool confirmed;
    {
        TPasswordForm prompt;
        prompt.SetTopmost(false);
        prompt.SetCaption(caption);
        prompt.SetPrompt(QStringLiteral("Enter security password ..."));
        prompt.SetPassword(password);
        confirmed = prompt.exec() == QDialog::Accepted;
    }
    if (confirmed) QApplication::setOverrideCursor(Qt::WaitCursor);
    return confirmed;
}
