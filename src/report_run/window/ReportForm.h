#pragma once
// "Generating report": the dialog shown for each respondent of a report run.
// It shows the respondent, asks Yes, No, All or Abort, lets the user choose
// where the reports go, and, once the respondent is to be processed, writes
// the report while its gauge moves and Abort stays live.  One dialog serves
// the whole run.  It is the generators' progress display.
#include <QDialog>
#include <QElapsedTimer>
#include <exception>
#include <string>

#include "platform/qt/Idle.h"
#include "report_run/ReportRun.h"

class QButtonGroup;
class QEventLoop;
class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QRadioButton;
class TActionPanel;
class TRespondentFields;

class TReportForm : public QDialog, public TReportProgress {
    Q_OBJECT
public:
    // Modal results, as the program's other dialogs give them.
    enum : int { ResultCancel = 2, ResultYes = 6, ResultNo = 7, ResultFailed = 100 };

    // Installs the dialog's idle handler, which hands every call on to the
    // one it replaced; the previous handler is back when the dialog goes.
    TReportForm(TReportRun& run, const TDefaults& settings, bool multiple, QWidget* parent = nullptr);
    ~TReportForm() override;

    // --- properties ------------------------------------------------------------
    TReportHandler* ReportHandler = nullptr;  // not owned
    TReportHandler* ErrorHandler = nullptr;   // not owned; none in a Data run
    bool Continue = false;                    // process without waiting for a button
    bool Multiple() const { return FMultiple; }
    int ReportCount() const { return FRun.ReportCount; }
    bool Error() const { return FRun.Error; }
    void SetError(bool error) { FRun.Error = error; }
    TDestination Destination() const;
    void SetDestination(TDestination destination);
    const std::string& PDFFileName() const { return FRun.PDFFileName; }
    void SetPDFFileName(const std::string& name) { FRun.PDFFileName = name; }
    const std::string& FullName() const { return FFullName; }
    bool Aborted() const { return FAborted; }

    void SetRespondent(const std::string& fullName, const std::string& firstName, TDestination destination,
                       int age, const std::string& gender, const std::string& idNumber,
                       const std::string& middleName, const std::string& lastName);
    // Shows the dialog for the respondent set last and waits until it is
    // done with it: Yes (processed), No (skipped) or Cancel (the run ends).
    // destination becomes the one the dialog showed at the end.  An error
    // while the report was written is thrown from here, after the dialog
    // has closed.
    TReportAnswer Execute(TDestination& destination);
    // Where the run is: respondent `index` (from 1) of `count`.  Once All
    // was chosen the gauge shows the whole run, not one report at a time.
    void SetRunPosition(int index, int count);
    // The per-respondent work: the missing-responses question, the report
    // written step by step or as a print job, and the close.
    void ProcessRespondent();
    bool HandleIdle();

    // --- TReportProgress ----------------------------------------------------------
    void SetProgress(int percent) override;
    void SetProgressLabel(const std::string& text) override;
    void ShowBusy() override;

    // Takes the dialog off the screen when the run is over.
    void CloseRun();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void reject() override;
    void changeEvent(QEvent* event) override;

private:
    void FitActionPanel();
    void YesButtonClick();
    void AllButtonClick();
    void NoButtonClick();
    void AbortButtonClick();
    // The save dialog for the PDF name when the destination is a PDF file
    // and no name has been given; false when it was cancelled.
    bool CheckPDFFileName();
    // Ends the wait for the current respondent with a modal result.
    void Finish(int result);
    // Lets the application serve its events (repaint, Abort).
    void Pump();
    void SetBusyCursor(bool busy);
    void ShowGauge(bool now);

    TReportRun& FRun;
    const TDefaults& FSettings;
    bool FMultiple;
    std::string FFullName;
    bool FAborted = false;
    bool FProcessing = false;
    bool FInIdle = false;
    bool FLocked = false;  // a respondent was processed: All and the destination stay disabled
    bool FInDirectJob = false;
    bool FBusyCursor = false;
    // Respondents given the error report because nobody could answer "Process anyway?".
    int FErrorReports = 0;
    bool FPlaced = false;
    int FResult = 0;
    QEventLoop* FLoop = nullptr;
    QElapsedTimer FPumpClock;
    QElapsedTimer FGaugeClock;
    int FPendingProgress = 0;
    int FRunIndex = 1;
    int FRunCount = 1;
    std::exception_ptr FFailure;
    TIdleHandler FPreviousIdle;

    TRespondentFields* FFields = nullptr;
    QLabel* FProgressLabel = nullptr;
    QProgressBar* FProgressBar = nullptr;
    TActionPanel* FActionPanel = nullptr;
    QPushButton* FYesButton = nullptr;
    QPushButton* FNoButton = nullptr;
    QPushButton* FAllButton = nullptr;
    QPushButton* FAbortButton = nullptr;
    QGroupBox* FDestinationGroup = nullptr;
    QRadioButton* FScreenButton = nullptr;
    QRadioButton* FPrinterButton = nullptr;
    QRadioButton* FPDFButton = nullptr;
};
