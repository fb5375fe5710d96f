#include "report_run/window/ReportForm.h"

#include "app/HelpContexts.h"
#include "app/Defaults.h"
#include "platform/qt/FileDialog.h"
#include "platform/qt/Fonts.h"
#include "platform/qt/Help.h"
#include "platform/qt/MessageBox.h"
#include "platform/qt/Unattended.h"
#include "widgets/RespondentFields.h"
#include "widgets/ActionPanel.h"

#include <QApplication>
#include <QButtonGroup>
#include <QEventLoop>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TReportForm::TReportForm(TReportRun& run, const TDefaults& settings, bool multiple, QWidget* parent)
    : QDialog(parent), FRun(run), FSettings(settings), FMultiple(multiple)
{
    setObjectName(QStringLiteral("ReportForm"));
    setWindowTitle(QStringLiteral("Generating report"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    // The respondent, on white.
    FFields = new TRespondentFields({"Last name", "First name", "Middle name", "ID number", "Gender", "Age"}, false,
                                    this);
    FFields->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    FFields->setAutoFillBackground(true);
    QPalette white = FFields->palette();
    white.setColor(QPalette::Window, Qt::white);
    FFields->setPalette(white);

    auto* progressPanel = new QFrame(this);
    progressPanel->setObjectName(QStringLiteral("ProgressPanel"));
    progressPanel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    FProgressLabel = new QLabel(QStringLiteral("Progress"), progressPanel);
    FProgressLabel->setObjectName(QStringLiteral("ProgressLabel"));
    FProgressBar = new QProgressBar(progressPanel);
    FProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    FProgressBar->setRange(0, 100);
    FProgressBar->setValue(0);
    FProgressBar->setToolTip(QStringLiteral("Processing progress"));
    FProgressBar->setStatusTip(QStringLiteral("Processing progress"));
    auto* progressRow = new QVBoxLayout(progressPanel);
    progressRow->addWidget(FProgressLabel);
    progressRow->addWidget(FProgressBar);

    FActionPanel = new TActionPanel(this);
    FActionPanel->setObjectName(QStringLiteral("ActionPanel"));
    FActionPanel->SetHeading(QStringLiteral("Process?"));
    auto* buttons = new QVBoxLayout(FActionPanel);
    const auto addButton = [this, buttons](const char* text, const char* name, const char* hint) {
        auto* button = new QPushButton(QString::fromLatin1(text), FActionPanel);
        button->setObjectName(QString::fromLatin1(name));
        button->setToolTip(QString::fromLatin1(hint));
        button->setStatusTip(QString::fromLatin1(hint));
        button->setAutoDefault(false);
        buttons->addWidget(button);
        return button;
    };
    FYesButton = addButton("&Yes", "YesButton", "Process this respondent");
    FNoButton = addButton("&No", "NoButton", "Do not process this respondent");
    FAllButton = addButton("&All", "AllButton", "Process all selected respondents");
    FAbortButton = addButton("Abort", "AbortButton", "Stop processing");
    FYesButton->setDefault(true);
    FAllButton->setEnabled(multiple);
    connect(FYesButton, &QPushButton::clicked, this, [this] { YesButtonClick(); });
    connect(FNoButton, &QPushButton::clicked, this, [this] { NoButtonClick(); });
    connect(FAllButton, &QPushButton::clicked, this, [this] { AllButtonClick(); });
    connect(FAbortButton, &QPushButton::clicked, this, [this] { AbortButtonClick(); });

    FDestinationGroup = new QGroupBox(QStringLiteral("Send Report To:"), FActionPanel);
    FDestinationGroup->setObjectName(QStringLiteral("DestinationGroup"));
    FScreenButton = new QRadioButton(QStringLiteral("&Output Window"), FDestinationGroup);
    FScreenButton->setObjectName(QStringLiteral("ScreenButton"));
    FPrinterButton = new QRadioButton(QStringLiteral("&Printer"), FDestinationGroup);
    FPrinterButton->setObjectName(QStringLiteral("PrinterButton"));
    FPDFButton = new QRadioButton(QStringLiteral("PDF &File"), FDestinationGroup);
    FPDFButton->setObjectName(QStringLiteral("PDFButton"));
    FScreenButton->setChecked(true);
    auto* group = new QVBoxLayout(FDestinationGroup);
    for (QRadioButton* b : {FScreenButton, FPrinterButton, FPDFButton}) group->addWidget(b);
    buttons->addStretch(1);
    buttons->addWidget(FDestinationGroup);

    const int m = FontScaled(this, 10);
    auto* left = new QVBoxLayout;
    left->setSpacing(m);
    left->addWidget(FFields, 1);
    left->addWidget(progressPanel);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(m, m, m, m);
    row->setSpacing(m);
    row->addLayout(left, 1);
    row->addWidget(FActionPanel);

    FitActionPanel();

    setTabOrder(FYesButton, FNoButton);
    setTabOrder(FNoButton, FAllButton);
    setTabOrder(FAllButton, FAbortButton);
    setTabOrder(FAbortButton, FScreenButton);

    FPreviousIdle = SetIdleHandler([this] { return HandleIdle(); });
}

// The panel's own hint knows only its heading: its buttons and the
// destination group decide how large it must be, in the font the dialog has
// now (the main window gives it the screen font before it first shows).
void TReportForm::FitActionPanel()
{
    auto* buttons = static_cast<QVBoxLayout*>(FActionPanel->layout());
    const int m = FontScaled(this, 10);
    const int headingHeight = fontMetrics().height() + m;
    buttons->setContentsMargins(2 * m, m + headingHeight + m, 2 * m, 2 * m);
    buttons->setSpacing(FontScaled(this, 8));
    FActionPanel->setMinimumSize(0, 0);
    buttons->invalidate();
    FActionPanel->setMinimumSize(buttons->totalMinimumSize().expandedTo(FActionPanel->minimumSizeHint()));
}

void TReportForm::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::FontChange && FActionPanel) FitActionPanel();
}

TReportForm::~TReportForm()
{
    SetIdleHandler(std::move(FPreviousIdle));
    SetBusyCursor(false);
}

TDestination TReportForm::Destination() const
{
    if (FPDFButton->isChecked()) return TDestination::PDF;
    if (FPrinterButton->isChecked()) return TDestination::Printer;
    return TDestination::Screen;
}

void TReportForm::SetDestination(TDestination destination)
{
    switch (destination) {
    case TDestination::PDF:
        FPDFButton->setChecked(true);
        break;
    case TDestination::Printer:
        FPrinterButton->setChecked(true);
        break;
    default:
        FScreenButton->setChecked(true);
        break;
    }
}

void TReportForm::SetRespondent(const std::string& fullName, const std::string& firstName,
                                TDestination destination, int age, const std::string& gender,
                                const std::string& idNumber, const std::string& middleName,
                                const std::string& lastName)
{
    SetProgress(0);
    FFullName = fullName;
    FFields->Show(lastName, firstName, middleName, idNumber, QString::fromStdString(gender).toUpper().toStdString(),
                  age);
    SetDestination(destination);
}

TReportAnswer TReportForm::Execute(TDestination& destination)
{
    FFailure = nullptr;
    FResult = 0;
    const bool shown = isVisible();
    // In a run that goes on by itself, the buttons would be disabled again at once.
    if (!(shown && Continue)) {
        FYesButton->setEnabled(true);
        FNoButton->setEnabled(true);
        FAllButton->setEnabled(FMultiple && !FLocked);
        FDestinationGroup->setEnabled(!FLocked);
        FYesButton->setFocus();
    }
    FAbortButton->setEnabled(true);
    FProgressLabel->setText(QStringLiteral("Progress"));
    if (!FPlaced) {
        // Centred over the main window, once; after that it stays where the user put it.
        FPlaced = true;
        adjustSize();
        if (QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr)
            move(owner->frameGeometry().center() - rect().center());
    }
    // The dialog stays on screen from one respondent to the next (no
    // flicker, and no cost per respondent in a long run); each respondent
    // waits in a loop of its own until it is done.
    if (!shown) {
        setWindowModality(Qt::ApplicationModal);
        show();
    } else if (Continue) {
        // All, or a command-line run: this respondent goes at once, without
        // waiting for the idle call (the events are served between its steps).
        ProcessRespondent();
    }
    if (FResult == 0) {
        QEventLoop loop;
        FLoop = &loop;
        loop.exec(QEventLoop::DialogExec);
        FLoop = nullptr;
    }
    const int result = FResult;
    if (FFailure) {
        std::exception_ptr failure = FFailure;
        FFailure = nullptr;
        std::rethrow_exception(failure);
    }
    destination = Destination();
    if (FAborted || result == ResultCancel || result == QDialog::Rejected) return TReportAnswer::Cancel;
    return result == ResultYes ? TReportAnswer::Yes : TReportAnswer::No;
}

bool TReportForm::CheckPDFFileName()
{
    if (Destination() != TDestination::PDF || !FRun.PDFFileName.empty()) return true;
    TFileDialogRequest request;
    request.Kind = TFileDialogKind::Save;
    request.Title = QStringLiteral("Save PDF File");
    request.Folder = QString::fromStdString(FSettings.OutputFolder());
    request.Filters = FileFilters(QStringLiteral("PDF Files|*.pdf;*.PDF"));
    request.DefaultSuffix = QStringLiteral("pdf");
    request.OverwritePrompt = true;
    const QString name = ShowFileDialog(request);
    if (name.isEmpty()) return false;
    FRun.PDFFileName = name.toStdString();
    return true;
}

void TReportForm::YesButtonClick()
{
    if (FProcessing || !FYesButton->isEnabled()) return;
    if (!CheckPDFFileName()) return;
    Continue = false;
    ProcessRespondent();
}

void TReportForm::AllButtonClick()
{
    if (FProcessing || !FAllButton->isEnabled()) return;
    if (!CheckPDFFileName()) return;
    // The idle handler takes it from here, for this respondent and every later one.
    Continue = true;
}

void TReportForm::NoButtonClick()
{
    if (FProcessing || !FNoButton->isEnabled()) return;
    Continue = false;
    Finish(ResultNo);
}

void TReportForm::AbortButtonClick()
{
    Continue = false;
    FAborted = true;
    // While a report is written, the machine sees the flag at its next step and closes.
    if (!FProcessing) Finish(ResultCancel);
}

void TReportForm::reject() { AbortButtonClick(); }

void TReportForm::Finish(int result)
{
    FResult = result;
    if (FLoop) FLoop->quit();
}

void TReportForm::CloseRun()
{
    hide();
    SetBusyCursor(false);
    if (FErrorReports > 0) {
        const int n = FErrorReports;
        FErrorReports = 0;
        ShowMessageBox(windowTitle(),
                       QStringLiteral("%1 respondent%2 too many unscorable responses: the error report was "
                                      "written instead.")
                           .arg(n)
                           .arg(n == 1 ? QStringLiteral(" had") : QStringLiteral("s had")),
                       TMsgKind::Warning, QMessageBox::Ok, QMessageBox::Ok);
    }
}

void TReportForm::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F1) {
        ShowHelp(HelpContext::ReportDialog);
        return;
    }
    QDialog::keyPressEvent(event);
}

void TReportForm::Pump()
{
    // A few dozen times a second is enough for repainting and for Abort;
    // more often only costs time in a long run.
    if (FPumpClock.isValid() && FPumpClock.elapsed() < 15) return;
    FPumpClock.start();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void TReportForm::SetBusyCursor(bool busy)
{
    if (busy == FBusyCursor) return;
    FBusyCursor = busy;
    if (busy) QApplication::setOverrideCursor(Qt::WaitCursor);
    else QApplication::restoreOverrideCursor();
}

void TReportForm::ProcessRespondent()
{
    if (FProcessing || !isVisible()) return;
    FProcessing = true;
    const TDestination destination = Destination();
    FYesButton->setEnabled(false);
    FNoButton->setEnabled(false);
    FAllButton->setEnabled(false);
    FDestinationGroup->setEnabled(false);
    FLocked = true;
    FAbortButton->setFocus();

    enum class TOutcome { None, Processed, Cancelled, Skipped, Failed } outcome = TOutcome::None;
    try {
        // 1: the missing-responses check.
        if (FRun.Error && FSettings.MissingResponses == 1 && Unattended()) {
            // Nobody is there to weigh the question: the respondent gets the
            // error report, as "Warn in report file" gives, and the run
            // says at its end how many did.
            ++FErrorReports;
        } else if (FRun.Error && FSettings.MissingResponses == 1) {
            Pump();
            if (!FAborted) {
                const QString text = QStringLiteral("The report for ") + QString::fromStdString(FFullName) +
                                     QStringLiteral(" has too many unscorable responses. Process anyway?");
                const auto answer = ShowMessageBox(windowTitle(), text, TMsgKind::Warning,
                                                   QMessageBox::Yes | QMessageBox::No | QMessageBox::Help,
                                                   QMessageBox::Yes, HelpContext::TooManyUnscorableResponses);
                // No skips just this respondent; a run that goes on by itself goes on.
                if (answer == QMessageBox::Yes) FRun.Error = false;
                else outcome = TOutcome::Skipped;
            }
        }
        if (outcome == TOutcome::None) Pump();
        // 2: generation.
        if (outcome == TOutcome::None && !FAborted) {
            FRun.Begin(destination);
            // The first step of every report serves the events whatever the clock says.
            FPumpClock.invalidate();
            if (destination != TDestination::Screen) {
                FInDirectJob = true;
                try {
                    FRun.RunDirectJob();
                    outcome = FAborted ? TOutcome::Cancelled : TOutcome::Processed;
                } catch (const TReportAborted&) {
                    outcome = TOutcome::Cancelled;
                }
                FInDirectJob = false;
                SetProgressLabel("Progress");
            } else {
                for (;;) {
                    SetProgress(FRun.Generator()->Progress);
                    const bool complete = FRun.StepScreen();
                    SetProgressLabel("Progress");
                    Pump();
                    if (complete) {
                        outcome = TOutcome::Processed;
                        break;
                    }
                    if (FAborted) {
                        outcome = TOutcome::Cancelled;
                        break;
                    }
                }
            }
            FRun.End();
        }
    } catch (...) {
        FInDirectJob = false;
        FFailure = std::current_exception();
        outcome = TOutcome::Failed;
    }
    try {
        FRun.End();
    } catch (...) {
        if (!FFailure) FFailure = std::current_exception();
        outcome = TOutcome::Failed;
    }
    FProcessing = false;
    if (!Continue) SetBusyCursor(false);
    // 3: close.
    if (FAborted) {
        Continue = false;
        Finish(ResultCancel);
        return;
    }
    switch (outcome) {
    case TOutcome::Processed:
        Finish(ResultYes);
        break;
    case TOutcome::Skipped:
        Finish(ResultNo);
        break;
    case TOutcome::Failed:
        Finish(ResultFailed);
        break;
    default:
        Continue = false;
        Finish(ResultCancel);
        break;
    }
}

bool TReportForm::HandleIdle()
{
    bool done = true;
    // Never re-entered: a box shown while a respondent is processed runs
    // its own loop, and its idle calls go only to the handler replaced here
    // (which, unattended, answers the box).
    if (!FInIdle) {
        FInIdle = true;
        // Only a respondent still waiting is processed: between two, while
        // the error of one that failed is shown, nothing is written again.
        if (Continue && isVisible() && !FProcessing && FResult == 0) {
            SetBusyCursor(true);
            ProcessRespondent();
            done = false;
        } else if (!Continue && !FProcessing) {
            SetBusyCursor(false);
        }
        FInIdle = false;
    }
    if (FPreviousIdle) done = FPreviousIdle() && done;
    return done;
}

void TReportForm::ShowGauge(bool now)
{
    // The gauge paints itself at once when its value changes: in a fast run
    // a few times a second is what the eye can follow.
    if (!now && FGaugeClock.isValid() && FGaugeClock.elapsed() < 40) return;
    FGaugeClock.start();
    FProgressBar->setValue(FPendingProgress);
}

void TReportForm::SetRunPosition(int index, int count)
{
    FRunCount = std::max(1, count);
    FRunIndex = std::clamp(index, 1, FRunCount);
}

void TReportForm::SetProgress(int percent)
{
    percent = std::clamp(percent, 0, 100);
    // A run that goes on by itself: the share of all its respondents done.
    if (Continue && FRunCount > 1) percent = ((FRunIndex - 1) * 100 + percent) / FRunCount;
    FPendingProgress = percent;
    ShowGauge(!Continue && !FInDirectJob && FPendingProgress == 0);
    if (FInDirectJob) {
        // Between the steps of a print job: serve the events, and give the
        // job up when Abort was pressed.
        Pump();
        if (FAborted) throw TReportAborted{};
    }
}

void TReportForm::SetProgressLabel(const std::string& text)
{
    const QString shown = QString::fromStdString(text);
    if (FProgressLabel->text() != shown) FProgressLabel->setText(shown);
}

void TReportForm::ShowBusy() { SetBusyCursor(true); }
