#pragma once
// What the data-entry dialogs share: the answer panel with Yes and No, the
// rule that Yes is enabled, and the default button, only while something
// differs from what was loaded (kept by an idle handler chained to the one
// before, and applied again when the dialog is shown), F1 for the dialog's
// help topic, and the two ways of closing: Yes, after the dialog's checks,
// and anything else (No, Esc, the close box), after it agrees to lose the
// changes.
#include "widgets/YesNoDialog.h"

#include <memory>

class QPushButton;
class QScrollArea;
class TAnswerPanel;

class TEntryDialog : public TYesNoDialog {
    Q_OBJECT
public:
    ~TEntryDialog() override;

    bool IsChanged() const override = 0;

    TAnswerPanel* AnswerPanel() const { return FAnswerPanel; }

protected:
    TEntryDialog(QWidget* parent, Qt::WindowFlags flags, int helpContext);
    bool CloseWithYes() override = 0;
    bool CloseOtherwise() override = 0;
    // A scroll box on a white sheet, as the editors show their boxes; its
    // parts are named from `name` ("Response": ResponseScrollBox, its
    // scroll bars and viewport).
    QScrollArea* MakeWhiteScrollBox(const QString& name, const QString& accessibleName, QWidget* sheet);

private:
    TAnswerPanel* FAnswerPanel = nullptr;
};
