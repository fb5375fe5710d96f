#pragma once
// "Generating report - Group Summary" (and the export's "Export group
// summary"): the progress of a group summary run, first over the selected
// respondents, then over the writing, with Abort (and Esc).  It asks
// nothing: the run goes on by itself and the dialog only shows it and lets
// it be stopped.
#include <QDialog>
#include <QElapsedTimer>
#include <string>

#include "report_run/GroupSummaryRun.h"

class QLabel;
class QProgressBar;
class QPushButton;

class TGroupSummaryForm : public QDialog, public TGroupRunProgress {
    Q_OBJECT
public:
    explicit TGroupSummaryForm(const QString& caption, QWidget* parent = nullptr);
    ~TGroupSummaryForm() override;

    // Shows the dialog (modal for the application) before the run starts.
    void Start();
    // Takes it off the screen when the run is over.
    void Finish();
    bool Aborted() const { return FAborted; }

    // --- TGroupRunProgress -----------------------------------------------------
    void SetProgress(int percent) override;
    void SetProgressLabel(const std::string& text) override;
    void ShowBusy() override {}
    void ShowRespondent(int number, int total, const std::string& name) override;
    bool StopRequested() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void reject() override;

private:
    void Pump(bool now);

    bool FAborted = false;
    bool FBusyCursor = false;
    QElapsedTimer FPumpClock;
    QLabel* FRespondentLabel = nullptr;
    QLabel* FProgressLabel = nullptr;
    QProgressBar* FProgressBar = nullptr;
    QPushButton* FAbortButton = nullptr;
};
