#pragma once
// What the data-entry dialogs share: the answer panel with Yes and No, the
// rule that Yes is enabled, and the default button, only while something
// differs from what was loaded (kept by an idle handler chained to the one
// before, and applied again when the dialog is shown), F1 for the dialog's
// help topic, and the two ways of closing: Yes, after the dialog's checks,
// and anything else (No, Esc, the close box), after it agrees to lose the
// changes.
#include "platform/qt/Idle.h"

#include <QDialog>
#include <memory>

class QPushButton;
class QScrollArea;
class TAnswerPanel;

class TEntryDialog : public QDialog {
    Q_OBJECT
public:
    // The modal results, as the callers know them.
    static constexpr int ModalYes = 6;
    static constexpr int ModalNo = 7;

    ~TEntryDialog() override;

    virtual bool IsChanged() const = 0;
    int HelpContext() const { return FHelpContext; }

    TAnswerPanel* AnswerPanel() const { return FAnswerPanel; }
    QPushButton* YesButton() const { return FYesButton; }
    QPushButton* NoButton() const { return FNoButton; }

    // Yes enabled and the default button while IsChanged holds; else No is the default.
    void UpdateYesButton();

    // Yes closes with ModalYes when CloseWithYes agrees; every other close
    // gives ModalNo when CloseOtherwise agrees.
    void done(int result) override;
    void reject() override;

protected:
    TEntryDialog(QWidget* parent, Qt::WindowFlags flags, int helpContext);
    virtual bool CloseWithYes() = 0;
    virtual bool CloseOtherwise() = 0;
    void showEvent(QShowEvent* event) override;
    // A scroll box on a white sheet, as the editors show their boxes; its
    // parts are named from `name` ("Response": ResponseScrollBox, its
    // scroll bars and viewport).
    QScrollArea* MakeWhiteScrollBox(const QString& name, const QString& accessibleName, QWidget* sheet);

private:
    void HandleIdle();

    int FHelpContext;
    TAnswerPanel* FAnswerPanel = nullptr;
    QPushButton* FYesButton = nullptr;
    QPushButton* FNoButton = nullptr;
    // This dialog's place in the chain of idle handlers.
    TChainedIdleStep FIdleStep;
};
