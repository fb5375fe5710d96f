#include "report_run/window/GroupSummaryForm.h"

#include "app/HelpContexts.h"
#include "platform/qt/Fonts.h"
#include "platform/qt/Help.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

// Shows the progress of a group run and lets the user stop it. Start shows the dialog modal for
// the application, sets a busy cursor and serves events once. The run then calls SetProgress,
// SetProgressLabel, ShowRespondent and StopRequested. Within this form, events are served only by
// Start and StopRequested, and at most every 30 ms unless forced, so Abort or Esc is seen at the
// run's next poll. reject only sets a flag, so the dialog stays up until Finish hides it and
// restores the cursor.
TGroupSummaryForm::TGroupSummaryForm(const QString& caption, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("GroupSummaryForm"));
    setWindowTitle(caption);
    // A title bar with no close button: only Abort or Esc can ask to stop.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("ProgressPanel"));
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    FRespondentLabel = new QLabel(panel);
    FRespondentLabel->setObjectName(QStringLiteral("RespondentLabel"));
    // A long name must not widen the dialog while it runs.
    FRespondentLabel->setMinimumWidth(fontMetrics().horizontalAdvance(QLatin1Char('W')) * 24);
    // Ignored width keeps the label's text from growing the layout; the minimum set above still
    // holds it at 24 'W' widths.
    FRespondentLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    FProgressLabel = new QLabel(QStringLiteral("Reading respondents"), panel);
    FProgressLabel->setObjectName(QStringLiteral("ProgressLabel"));
    FProgressBar = new QProgressBar(panel);
    FProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    FProgressBar->setRange(0, 100);
    FProgressBar->setValue(0);
    FProgressBar->setToolTip(QStringLiteral("Processing progress"));
    FProgressBar->setStatusTip(QStringLiteral("Processing progress"));
    auto* inside = new QVBoxLayout(panel);
    inside->addWidget(FProgressLabel);
    inside->addWidget(FProgressBar);
    inside->addWidget(FRespondentLabel);

    FAbortButton = new QPushButton(QStringLiteral("Abort"), this);
    FAbortButton->setObjectName(QStringLiteral("AbortButton"));
    FAbortButton->setToolTip(QStringLiteral("Stop processing"));
    FAbortButton->setStatusTip(QStringLiteral("Stop processing"));
    // Enter (which an unattended run presses on every dialog) must never
    // stop the run: Abort is no default button.
    FAbortButton->setAutoDefault(false);
    FAbortButton->setDefault(false);
    // Routed through reject, which only raises the flag.
    connect(FAbortButton, &QPushButton::clicked, this, [this] { reject(); });

    const int m = FontScaled(this, 10);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(m, m, m, m);
    row->setSpacing(m);
    row->addWidget(panel, 1);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(FAbortButton);
    buttons->addStretch(1);
    row->addLayout(buttons);
}

// Finish checks its cursor flag first, so calling it again after an explicit Finish restores
// nothing twice.
TGroupSummaryForm::~TGroupSummaryForm() { Finish(); }

void TGroupSummaryForm::Start()
{
    // Reset so that a form started again does not begin aborted.
    FAborted = false;
    adjustSize();
    // Centred over the owner's top-level window; with no parent, Qt's default placement is kept.
    if (QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr)
        move(owner->frameGeometry().center() - rect().center());
    setWindowModality(Qt::ApplicationModal);
    show();
    FAbortButton->setFocus();
    // The guard keeps the override-cursor stack balanced with the single restore in Finish.
    if (!FBusyCursor) {
        FBusyCursor = true;
        QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    // Forced, so the dialog paints before the run does its first work.
    Pump(true);
}

void TGroupSummaryForm::Finish()
{
    hide();
    if (FBusyCursor) {
        FBusyCursor = false;
        QApplication::restoreOverrideCursor();
    }
}

void TGroupSummaryForm::SetProgress(int percent)
{
    // Out-of-range values are clamped, for example 130 to 100 and -5 to 0; an unchanged value
    // causes no repaint.
    const int value = std::clamp(percent, 0, 100);
    if (FProgressBar->value() != value) FProgressBar->setValue(value);
}

void TGroupSummaryForm::SetProgressLabel(const std::string& text)
{
    const QString shown = QString::fromStdString(text);
    if (FProgressLabel->text() != shown) FProgressLabel->setText(shown);
    // The respondent line applies only to the reading phase, so every other label clears it.
    if (text != "Reading respondents") FRespondentLabel->clear();
}

void TGroupSummaryForm::ShowRespondent(int number, int total, const std::string& name)
{
    // Painted only when the events are served: setting the text costs little.
    FRespondentLabel->setText(
        QStringLiteral("%1 of %2: %3").arg(number).arg(total).arg(QString::fromStdString(name)));
}

bool TGroupSummaryForm::StopRequested()
{
    Pump(false);
    return FAborted;
}

void TGroupSummaryForm::Pump(bool now)
{
    // A few dozen times a second is enough for repainting and for Abort;
    // more often only costs time in a long run.
    if (!now && FPumpClock.isValid() && FPumpClock.elapsed() < 30) return;
    FPumpClock.start();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void TGroupSummaryForm::reject()
{
    // Abort and Esc: the run sees the flag at its next respondent or step.
    FAborted = true;
}

void TGroupSummaryForm::keyPressEvent(QKeyEvent* event)
{
    // F1 opens help; every other key goes to QDialog, where Esc calls reject.
    if (event->key() == Qt::Key_F1) {
        ShowHelp(HelpContext::GroupSummary);
        return;
    }
    QDialog::keyPressEvent(event);
}
