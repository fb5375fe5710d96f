/*
 * A modal password prompt that closes as accepted on a correct entry and as rejected after three
 * wrong tries, plus a startup helper that runs it. TPasswordForm hands the comparison to a
 * TPasswordCheck. The constructor's check expects an empty password, and SetPassword replaces it,
 * which also resets the failure count. The form lays itself out by hand in SetPrompt and
 * PlaceEdit. It records itself as the current prompt whenever it is activated, and in topmost mode
 * it pulls itself back to the front when it loses activation. Refusals are reported through
 * ShowTopmostMessage or an ordinary message box.
 */
#include "admin/WinPass.h"

#include "admin/WinSMsg.h"
#include "platform/Idle.h"
#include "platform/MessageBox.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

namespace {
QPointer<TPasswordForm>& CurrentPrompt()
{
    // QPointer clears itself when the form is destroyed, so Current returns null rather than a
    // dangling pointer once the prompt is gone.
    static QPointer<TPasswordForm> current;
    return current;
}
}  // namespace

TPasswordForm::TPasswordForm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      FCheck(std::make_unique<TPasswordCheck>("")),
      FNoIdle(std::make_unique<TIdleHandlerScope>(TIdleHandler()))
{
    setWindowTitle(QStringLiteral("Security Password"));
    QFont f(QStringLiteral("MS Sans Serif"));
    f.setBold(true);
    f.setPixelSize(11);
    setFont(f);
    PromptLabel = new QLabel(QStringLiteral("Enter password ..."), this);
    PasswordEdit = new QLineEdit(this);
    PasswordEdit->setEchoMode(QLineEdit::Password);
    PasswordEdit->setToolTip(QStringLiteral("Enter password to exit administration"));
    PasswordEdit->setMinimumWidth(120);
    // textEdited fires only for the user's typing, not for setText, so rewriting the text here
    // does not loop. The cursor is restored because setText moves it to the end.
    connect(PasswordEdit, &QLineEdit::textEdited, this, [this](const QString& text) {
        const int at = PasswordEdit->cursorPosition();
        PasswordEdit->setText(text.toUpper());
        PasswordEdit->setCursorPosition(at);
    });
    PromptLabel->setBuddy(PasswordEdit);
    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setDefault(true);
    CancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    connect(OKButton, &QPushButton::clicked, this, [this] { OKButtonClick(); });
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    PromptLabel->move(10, 16);
    OKButton->resize(75, OKButton->sizeHint().height());
    CancelButton->resize(75, CancelButton->sizeHint().height());
    SetPrompt(PromptLabel->text());
    PasswordEdit->setFocus();
}

TPasswordForm::~TPasswordForm() = default;

TPasswordForm* TPasswordForm::Current() { return CurrentPrompt(); }

void TPasswordForm::SetTopmost(bool flag)
{
    FTopmost = flag;
    setWindowFlag(Qt::WindowStaysOnTopHint, flag);
}

void TPasswordForm::SetPassword(const QString& text) { FCheck = std::make_unique<TPasswordCheck>(text.toUpper().toStdString()); }

void TPasswordForm::PlaceEdit()
{
    // The x position is the label's right edge plus a 10-pixel gap; right() is inclusive, hence
    // the +1. The edit keeps its current width.
    PasswordEdit->setGeometry(PromptLabel->geometry().right() + 1 + 10, 12, PasswordEdit->width(),
                              PasswordEdit->sizeHint().height());
}

void TPasswordForm::SetPrompt(const QString& text)
{
    PromptLabel->setText(text);
    PromptLabel->adjustSize();
    PromptLabel->move(10, PromptLabel->y());
    PlaceEdit();
    const int editRight = PasswordEdit->geometry().right() + 1;
    // Example: two 75-pixel buttons need 180 pixels. If the edit ends at 250, the next line makes
    // the form 260 wide, unless it is already wider.
    int clientWidth = std::max(width(), OKButton->width() + CancelButton->width() + 30);
    if (OKButton->width() + CancelButton->width() + 30 < editRight + 10) clientWidth = editRight + 10;
    const int buttonsTop = PasswordEdit->geometry().bottom() + 1 + 14;
    const int centre = clientWidth / 2;
    OKButton->move(centre - 5 - OKButton->width(), buttonsTop);
    CancelButton->move(centre + 5, buttonsTop);
    setFixedSize(clientWidth, buttonsTop + OKButton->height() + 12);
}

void TPasswordForm::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    PlaceEdit();
}

void TPasswordForm::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    if (event->type() != QEvent::ActivationChange) return;
    if (isActiveWindow()) {
        CurrentPrompt() = this;
    } else if (FTopmost && isVisible()) {
        // This is deferred to the event loop so that the raise happens after the deactivation has
        // been fully processed.
        QTimer::singleShot(0, this, [this] {
            raise();
            activateWindow();
        });
    }
}

void TPasswordForm::OKButtonClick()
{
    switch (FCheck->Try(PasswordEdit->text().toStdString())) {
    case TPasswordCheck::Result::Accepted:
        accept();
        return;
    case TPasswordCheck::Result::Refused:
    case TPasswordCheck::Result::Exhausted:
        break;
    }
    if (FTopmost) {
        ShowTopmostMessage(QStringLiteral("Error"), QStringLiteral("Invalid password"), QStringLiteral("&Continue"), font());
    } else {
        ShowMessageBox(windowTitle(), QStringLiteral("Invalid password"), TMsgKind::Error, QMessageBox::Ok);
    }
    PasswordEdit->clear();
    PasswordEdit->setFocus();
    // Exhausted gets no action of its own in the switch. The form closes here, after the message
    // for the third refusal has been shown.
    if (FCheck->FailedTries() >= TPasswordCheck::MaxTries) reject();
}

bool StartupPasswordCheck(const QString& caption, const QString& password)
{
    // The override cursor is lifted so the prompt shows a normal pointer. The wait cursor is put
    // back only when the password was accepted, after the inner block has destroyed the prompt.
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
