#pragma once
// "Report Type": which report the run writes, Extended, Basic, Data, or
// the one Group Summary of all the selected respondents.
#include <QDialog>
#include <functional>

class QRadioButton;

class TReportTypeForm : public QDialog {
    Q_OBJECT
public:
    explicit TReportTypeForm(QWidget* parent = nullptr);
    // Selects 1 Extended, 2 Basic, 3 Data or 4 Group Summary; any other
    // value leaves the selection as it is (Extended at first).
    void SetReportType(int type);
    // 4 when Group Summary is selected, else 3 when Data is, else 2 when Basic is, else 1.
    int GetReportType() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QRadioButton* FExtended = nullptr;
    QRadioButton* FBasic = nullptr;
    QRadioButton* FData = nullptr;
    QRadioButton* FGroup = nullptr;
};

// The test seam: while set, no dialog is shown; the script gets the preset
// type and returns the chosen one, or 0 for Cancel.
using TReportTypeScript = std::function<int(int preset)>;
TReportTypeScript SetReportTypeScript(TReportTypeScript script);
// Asks for the report type, preset to preset; 0 when cancelled.
int AskReportType(int preset, QWidget* parent = nullptr);
