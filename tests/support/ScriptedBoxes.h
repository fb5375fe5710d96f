#pragma once
// Stands in for the person at the program's message boxes and file dialogs
// while it lives, and records what they showed.  A box is answered from
// Answers in turn, then by Rule; a file dialog from FileNames in turn, then by
// FileRule, else cancelled.
#include "platform/qt/FileDialog.h"
#include "platform/qt/MessageBox.h"

#include <QStringList>
#include <functional>
#include <vector>

class TScriptedBoxes {
public:
    using TRule = std::function<QMessageBox::StandardButton(const TShownMessage&)>;

    // OK to every box.
    static QMessageBox::StandardButton OkToEach(const TShownMessage&);
    // No where the box offers it ("Try again?"), otherwise OK.
    static QMessageBox::StandardButton NoWhenOffered(const TShownMessage& m);
    // The box's default button, OK where it has none.
    static QMessageBox::StandardButton DefaultButton(const TShownMessage& m);
    // The same button to every box.
    static TRule Always(QMessageBox::StandardButton button);

    explicit TScriptedBoxes(TRule rule = OkToEach);
    ~TScriptedBoxes();
    TScriptedBoxes(const TScriptedBoxes&) = delete;
    TScriptedBoxes& operator=(const TScriptedBoxes&) = delete;

    // The texts of the boxes shown, in order.
    QStringList Texts() const;

    std::vector<TShownMessage> Shown;
    std::vector<QMessageBox::StandardButton> Answers;
    TRule Rule;

    std::vector<TFileDialogRequest> Dialogs;
    std::vector<QString> FileNames;
    std::function<QString(const TFileDialogRequest&)> FileRule;

private:
    TMessageScript FPreviousMessages;
    TFileDialogScript FPreviousDialogs;
};
