#pragma once
// The answer panel of the data-entry dialogs: the action panel with its
// heading ("Keep changes?") and the dialog's answers stacked on the pale
// inset below it, spaced by the panel's font.
#include "widgets/ActionPanel.h"

class QVBoxLayout;

class TAnswerPanel : public TActionPanel {
    Q_OBJECT
public:
    explicit TAnswerPanel(QWidget* parent = nullptr);
    // Puts a control (a button, a small panel) below the ones already there.
    void AddControl(QWidget* control);

    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;

protected:
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The margins that keep the controls inside the inset, below the heading.
    void ApplyMargins();
    int HeadingHeight() const;

    QVBoxLayout* FControls = nullptr;
};
