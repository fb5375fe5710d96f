#pragma once
// Every message box of the program is built here: icon, buttons, the default
// button, and a Help button that opens the help page of the box's context.
// Tests replace the user with a script that answers and records each box.
#include <QMessageBox>
#include <QString>
#include <functional>

class QWidget;

enum class TMsgKind { Information, Warning, Error, Question };

struct TShownMessage {
    QString Caption;
    QString Text;
    TMsgKind Kind;
    QMessageBox::StandardButtons Buttons;
    int HelpContext;
    QMessageBox::StandardButton DefaultButton;  // NoButton: the box's own choice
};

// The application's title: the caption of the boxes that belong to no
// window of their own.  The program's name until the main window exists,
// then the main window's caption; unset, the application's name.
QString ApplicationTitle();
void SetApplicationTitle(const QString& title);

// Shows the box modally over the active window and returns the button chosen.
// With a help context other than 0, or QMessageBox::Help among the buttons, a
// Help button is added; it opens the help page and leaves the box open.
QMessageBox::StandardButton ShowMessageBox(const QString& caption, const QString& text, TMsgKind kind,
                                           QMessageBox::StandardButtons buttons,
                                           QMessageBox::StandardButton defaultButton = QMessageBox::NoButton,
                                           int helpContext = 0);

// The test seam: while a script is set, no box is shown; the script answers.
// Told of every box before it is shown (or answered by a script): the shell
// notes the errors of an unattended run.
using TMessageObserver = std::function<void(const TShownMessage&)>;
TMessageObserver SetMessageObserver(TMessageObserver observer);
using TMessageScript = std::function<QMessageBox::StandardButton(const TShownMessage&)>;
TMessageScript SetMessageScript(TMessageScript script);
