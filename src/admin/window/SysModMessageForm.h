#pragma once
// The message box used while a respondent may be at the keyboard: it stays on
// top, takes the focus back when it loses it, swallows Alt+Tab, and ends the
// desktop's process monitor if the respondent starts one.
#include <QDialog>
#include <QFont>
#include <QString>

class QLabel;
class QPushButton;
class QTimer;

class TSysModMessageForm : public QDialog {
    Q_OBJECT
public:
    explicit TSysModMessageForm(QWidget* parent = nullptr);
    void SetMessage(const QString& text);
    // "first|second": an empty second caption hides the second button.
    void SetButtons(const QString& captions);
    void LayoutForm();
    int exec() override;

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    bool Watchdog();

    QLabel* FMessage = nullptr;
    QPushButton* FFirstButton = nullptr;
    QPushButton* FSecondButton = nullptr;
    QTimer* FNudge = nullptr;
    bool FWatchdogBoxShown = false;  // the watchdog's own error box is up
};

// Shows a topmost message and returns QDialog::Accepted (first button) or
// QDialog::Rejected (second button, or the process monitor was ended).
int ShowTopmostMessage(const QString& title, const QString& text, const QString& buttons, const QFont& font);
