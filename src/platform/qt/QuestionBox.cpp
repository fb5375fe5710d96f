#include "platform/qt/QuestionBox.h"

#include "platform/qt/MessageBox.h"
#include "platform/qt/Unattended.h"


namespace {
QMessageBox::StandardButton ButtonOf(TAnswer answer)
{
    switch (answer) {
    case TAnswer::Yes:
        return QMessageBox::Yes;
    case TAnswer::No:
        return QMessageBox::No;
    case TAnswer::Cancel:
        return QMessageBox::Cancel;
    }
    return QMessageBox::Yes;
}
}  // namespace

TAnswer AskQuestion(const TQuestion& question)
{
    // A default the box does not offer falls back to Yes.
    const TAnswer defaultAnswer =
        question.Default == TAnswer::Cancel && !question.AllowCancel ? TAnswer::Yes : question.Default;
    if (Unattended()) return defaultAnswer;
    QMessageBox::StandardButtons buttons = QMessageBox::Yes | QMessageBox::No | QMessageBox::Help;
    if (question.AllowCancel) buttons |= QMessageBox::Cancel;
    const QMessageBox::StandardButton answer =
        ShowMessageBox(ApplicationTitle(), QString::fromStdString(question.Text),
                       TMsgKind::Error, buttons, ButtonOf(defaultAnswer), question.HelpContext);
    switch (answer) {
    case QMessageBox::Yes:
        return TAnswer::Yes;
    case QMessageBox::No:
        return TAnswer::No;
    default:
        return question.AllowCancel ? TAnswer::Cancel : TAnswer::No;
    }
}
