#pragma once
// "Report Type": which report the run writes, Extended, Basic or Data.
#include <QDialog>
#include <functional>

class QRadioButton;

class TReportTypeForm : public QDialog {
    Q_OBJECT
public:
    explicit TReportTypeForm(QWidget* parent = nullptr);
    // Selects 1 Extended, 2 Basic or 3 Data; any other value leaves the selection as it is.
    void SetReportType(int type);
    // 3 when Data is selected, else 2 when Basic is, else 1.
    int GetReportType() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QRadioButton* FExtended = nullptr;
    QRadioButton* FBasic = nullptr;
    QRadioButton* FData = nullptr;
};

// The test seam: while set, no dialog is shown; the script gets the preset
// type and returns the chosen one, or 0 for Cancel.
using TReportTypeScript = std::function<int(int preset)>;
TReportTypeScript SetReportTypeScript(TReportTypeScript script);
// Asks for the report type, preset to preset; 0 when cancelled.
int AskReportType(int preset, QWidget* parent = nullptr);
