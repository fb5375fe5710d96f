/*
 * A stay-on-top message box with one or two buttons that keeps taking the front while it is open.
 * SetButtons takes captions as "first|second". LayoutForm sizes the label and buttons when the
 * form is shown and hides the second button when its caption is empty. exec installs Watchdog as
 * an idle handler for the length of the modal loop and runs a 250 ms timer so that idle moments
 * occur. The watchdog ends watched processes and closes the box once it has ended any.
 */
#include "admin/WinSMsg.h"

#include "platform/Idle.h"
#include "platform/MessageBox.h"
#include "platform/Processes.h"

#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>

TSysModMessageForm::TSysModMessageForm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::CustomizeWindowHint)
{
    setWindowTitle(QStringLiteral("Error"));
    Message = new QLabel(this);
    Message->setObjectName(QStringLiteral("Message"));
    Message->setWordWrap(true);
    FirstButton = new QPushButton(QStringLiteral("&Continue"), this);
    SecondButton = new QPushButton(QStringLiteral("&Continue"), this);
    FirstButton->setDefault(true);
    connect(FirstButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(SecondButton, &QPushButton::clicked, this, &QDialog::reject);
    // Alt+Tab does nothing while the message has the focus.
    auto* swallow = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_Tab), this);
    swallow->setContext(Qt::WindowShortcut);
    // The watchdog runs at idle moments; this wakes the queue so there are some.
    FNudge = new QTimer(this);
    FNudge->setInterval(250);
}

void TSysModMessageForm::SetMessage(const QString& text) { Message->setText(text); }

void TSysModMessageForm::SetButtons(const QString& captions)
{
    FirstButton->setText(captions.section(QLatin1Char('|'), 0, 0));
    // A caption with no '|' leaves the second section empty, so LayoutForm shows only the first
    // button.
    SecondButton->setText(captions.section(QLatin1Char('|'), 1, 1));
}

void TSysModMessageForm::LayoutForm()
{
    const QFontMetrics fm(font());
    // Both buttons take the width of the wider caption plus 20.
    const int width = std::max(fm.horizontalAdvance(FirstButton->text()), fm.horizontalAdvance(SecondButton->text())) + 20;
    const int buttonHeight = FirstButton->sizeHint().height();
    FirstButton->resize(width, buttonHeight);
    SecondButton->resize(width, buttonHeight);
    const bool second = !SecondButton->text().isEmpty();
    SecondButton->setVisible(second);
    const int row = width + (second ? 20 + width : 0);
    // The label is as wide as the client area less 40, at least as wide as the text needs up to 400.
    const int labelWidth = std::max(std::min(fm.horizontalAdvance(Message->text()) + 2, 400), 100);
    Message->setGeometry(20, 20, labelWidth, Message->heightForWidth(labelWidth));
    const int clientWidth = std::max(labelWidth, row) + 40;
    const int buttonsTop = Message->geometry().bottom() + 1 + 20;
    // Example: two 80-pixel buttons make a 180-pixel row. With a 100-pixel label the client is 220
    // wide and the row starts at x 20.
    const int left = (clientWidth - row) / 2;
    FirstButton->move(left, buttonsTop);
    SecondButton->move(left + width + 20, buttonsTop);
    setFixedSize(clientWidth, buttonsTop + buttonHeight + 10);
}

void TSysModMessageForm::showEvent(QShowEvent* event)
{
    // Layout happens here, after the caller has set the font, the text and the captions.
    LayoutForm();
    QDialog::showEvent(event);
}

void TSysModMessageForm::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && !isActiveWindow() && isVisible())
        QTimer::singleShot(0, this, [this] {
            raise();
            activateWindow();
        });
}

bool TSysModMessageForm::Watchdog()
{
    const TProcessSweep sweep = EndWatchedProcesses();
    // Ending a process closes the box with the same result as the second button. If processes were
    // found but none was ended, the error is reported and the box stays open.
    if (sweep.Ended > 0) {
        raise();
        activateWindow();
        done(QDialog::Rejected);
    } else if (sweep.Found > 0) {
        ShowMessageBox(QStringLiteral("Error"), QStringLiteral("3502|Error processing request"), TMsgKind::Error,
                       QMessageBox::Ok);
    }
    return true;
}

int TSysModMessageForm::exec()
{
    TIdleHandlerScope watchdog([this] { return Watchdog(); });
    FNudge->start();
    // The idle handler lives only in this scope, so the watchdog runs only while the box is modal.
    const int result = QDialog::exec();
    FNudge->stop();
    return result;
}

int ShowTopmostMessage(const QString& title, const QString& text, const QString& buttons, const QFont& font)
{
    TSysModMessageForm form;
    form.setFont(font);
    form.setWindowTitle(title);
    form.SetMessage(text);
    form.SetButtons(buttons);
    // The result is Accepted for the first button. It is Rejected for the second button, the close
    // button, Escape or the watchdog.
    return form.exec();
}
