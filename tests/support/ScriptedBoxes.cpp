/*
 * Installs the message and file dialog hooks for the life of a TScriptedBoxes and restores the
 * previous ones when it goes. Both hooks capture this, so the object must not move while they are
 * installed, and the deleted copy operations help keep it in place.
 */
#include "support/ScriptedBoxes.h"

QMessageBox::StandardButton TScriptedBoxes::OkToEach(const TShownMessage&) { return QMessageBox::Ok; }

QMessageBox::StandardButton TScriptedBoxes::NoWhenOffered(const TShownMessage& m)
{
    return m.Buttons.testFlag(QMessageBox::No) ? QMessageBox::No : QMessageBox::Ok;
}

QMessageBox::StandardButton TScriptedBoxes::DefaultButton(const TShownMessage& m)
{
    return m.DefaultButton != QMessageBox::NoButton ? m.DefaultButton : QMessageBox::Ok;
}

TScriptedBoxes::TRule TScriptedBoxes::Always(QMessageBox::StandardButton button)
{
    return [button](const TShownMessage&) { return button; };
}

TScriptedBoxes::TScriptedBoxes(TRule rule) : Rule(std::move(rule))
{
    // Every box is recorded, even one answered from the queue. An empty Rule answers OK.
    FPreviousMessages = SetMessageScript([this](const TShownMessage& m) {
        Shown.push_back(m);
        if (!Answers.empty()) {
            const QMessageBox::StandardButton answer = Answers.front();
            Answers.erase(Answers.begin());
            return answer;
        }
        return Rule ? Rule(m) : QMessageBox::Ok;
    });
    // With no queued name and no FileRule, the answer is left default-constructed.
    FPreviousDialogs = SetFileDialogScript([this](const TFileDialogRequest& r) {
        Dialogs.push_back(r);
        TFileDialogAnswer answer;
        if (!FileNames.empty()) {
            answer.FileName = FileNames.front();
            FileNames.erase(FileNames.begin());
        } else if (FileRule) {
            answer.FileName = FileRule(r);
        }
        return answer;
    });
}

TScriptedBoxes::~TScriptedBoxes()
{
    // The hooks are restored in reverse order of installation, so a nested instance hands back the
    // outer one's hooks.
    SetFileDialogScript(std::move(FPreviousDialogs));
    SetMessageScript(std::move(FPreviousMessages));
}

QStringList TScriptedBoxes::Texts() const
{
    QStringList texts;
    for (const TShownMessage& m : Shown) texts << m.Text;
    return texts;
}
