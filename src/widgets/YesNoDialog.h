#pragma once
// The scaffold of the dialogs answered by Yes or No (the settings dialogs,
// the data-entry dialogs, the Output window's paragraph and page setup):
//
// - "&Yes" and "&No" ("YesButton", "NoButton") on whichever panel the dialog
//   shows them, Yes enabled only while something differs from what was
//   loaded (IsChanged);
// - F1 for the dialog's help topic (the action "HelpAction");
// - the idle step that keeps the dialog's controls up to date (IdleUpdate),
//   and runs once more as the dialog is shown;
// - the two ways of closing: Yes (ModalYes) after the dialog's own checks,
//   and anything else (No, Esc, the close box) after it agrees, giving
//   ModalNo.
#include "platform/qt/Idle.h"

#include <QDialog>
#include <QString>
#include <memory>
#include <optional>

class QPushButton;
class TActionPanel;

class TYesNoDialog : public QDialog {
    Q_OBJECT
public:
    // The modal results, as the callers know them.
    static constexpr int ModalYes = 6;
    static constexpr int ModalNo = 7;

    ~TYesNoDialog() override;

    QPushButton* YesButton() const { return FYesButton; }
    QPushButton* NoButton() const { return FNoButton; }
    int HelpContext() const { return FHelpContext; }

    // Yes enabled while IsChanged holds.  The default button is Yes while it
    // is enabled, else No; or always Yes (SetYesAlwaysDefault).
    void UpdateYesButton();

    // Yes closes with ModalYes when CloseWithYes agrees; every other close
    // gives ModalNo when CloseOtherwise agrees.
    void done(int result) override;
    void reject() override;

protected:
    // How the idle step stands to the program's other idle handlers.
    enum class TIdleStep {
        // In front of the handler that was current, which still runs; the
        // step runs while the dialog is the active window, so a dialog with
        // another one open over it keeps still.
        Chained,
        // In place of the handler that was current until the dialog goes;
        // the step runs at every idle call.
        Alone,
    };

    TYesNoDialog(QWidget* parent, Qt::WindowFlags flags = {});

    // The two buttons, children of panel (their layout is the caller's),
    // hinting yesHint and noHint; Yes starts disabled and No is the default.
    void MakeYesNo(QWidget* panel, const QString& yesHint, const QString& noHint);
    // An action panel ("ActionPanel") headed heading over the two buttons,
    // its margins and width following the dialog's font; Yes stays the
    // default button.
    TActionPanel* MakeYesNoPanel(const QString& heading, const QString& yesHint, const QString& noHint);
    // F1 opens the help topic helpContext.
    void InstallHelp(int helpContext);
    // Starts the idle step; made last, once the controls it updates exist.
    void InstallIdleStep(TIdleStep how = TIdleStep::Chained);
    // The default button stays Yes, enabled or not.
    void SetYesAlwaysDefault() { FYesAlwaysDefault = true; }

    virtual bool IsChanged() const = 0;
    // What the dialog keeps up to date whenever the program is idle, and
    // once more as it is shown.
    virtual void IdleUpdate() { UpdateYesButton(); }
    virtual bool CloseWithYes() { return true; }
    virtual bool CloseOtherwise() { return true; }

    // So that an Enter pressed before the first idle call meets the right
    // default button, and the controls are enabled as they will be.
    void showEvent(QShowEvent* event) override;

private:
    void HandleIdle();

    QPushButton* FYesButton = nullptr;
    QPushButton* FNoButton = nullptr;
    int FHelpContext = 0;
    bool FYesAlwaysDefault = false;
    // This dialog's place in the chain of idle handlers (Chained), or the
    // handler it replaced (Alone).
    TChainedIdleStep FChainedStep;
    std::optional<TIdleHandlerScope> FAloneStep;
};
