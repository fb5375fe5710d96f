/*
 * Shows the question asked before each respondent of a batch command, or passes it to a test
 * script when one is set. Confirm checks the script first. Without one, it builds a TConfirmForm,
 * loads the record into the read-only fields, runs the form modally and returns the answer stored
 * there. Every button and Esc end the form through Finish, which stores the answer before the
 * dialog closes.
 */
#include "database/ConfirmForm.h"

#include "app/HelpContexts.h"
#include "platform/qt/Fonts.h"
#include "platform/qt/Help.h"
#include "widgets/RespondentFields.h"
#include "widgets/ActionPanel.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// A function-local static, so the one shared script exists on first use whatever the order of
// static initialisation.
TConfirmScript& Script()
{
    static TConfirmScript script;
    return script;
}

}  // namespace

TConfirmScript SetConfirmScript(TConfirmScript script)
{
    // The current script is moved out and returned, so a caller can put it back later; installing
    // an empty function turns the seam off.
    TConfirmScript previous = std::move(Script());
    Script() = std::move(script);
    return previous;
}

TConfirmForm::TConfirmForm(const QString& caption, const QString& heading, bool allAndAbort, QWidget* parent)
    : QDialog(parent), FAllAndAbort(allAndAbort)
{
    setObjectName(QStringLiteral("ConfirmForm"));
    setWindowTitle(caption);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    FFields = new TRespondentFields(
        {"&Last name:", "&First name:", "&Middle name:", "&ID number:", "&Gender:", "A&ge:"}, true, this);

    FActionPanel = new TActionPanel(this);
    FActionPanel->setObjectName(QStringLiteral("ActionPanel"));
    FActionPanel->SetHeading(heading);
    auto* buttons = new QVBoxLayout(FActionPanel);
    // Each button carries its own answer and ends the form through Finish. Auto-default is off so
    // that moving focus between buttons never changes what Enter presses; only Yes is the default.
    const auto addButton = [this, buttons](const char* text, const char* name, const char* hint,
                                           TConfirmResult answer) {
        auto* button = new QPushButton(QString::fromLatin1(text), FActionPanel);
        button->setObjectName(QString::fromLatin1(name));
        button->setToolTip(QString::fromLatin1(hint));
        button->setStatusTip(QString::fromLatin1(hint));
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, [this, answer] { Finish(answer); });
        buttons->addWidget(button);
        return button;
    };
    QPushButton* yes = addButton("&Yes", "YesButton", "Process this respondent", TConfirmResult::Yes);
    addButton("&No", "NoButton", "Do not process this respondent", TConfirmResult::No);
    FAllButton = addButton("&All", "AllButton", "Process all selected respondents", TConfirmResult::All);
    FAbortButton = addButton("A&bort", "AbortButton", "Stop processing", TConfirmResult::Abort);
    // All and Abort are always created and only hidden, so the layout is built the same way in
    // both cases.
    FAllButton->setVisible(allAndAbort);
    FAbortButton->setVisible(allAndAbort);
    buttons->addStretch(1);
    yes->setDefault(true);
    // The buttons sit on the inset below the heading, as on every action panel.
    const int m = FontScaled(this, 10);
    const int headingHeight = fontMetrics().height() + m;
    buttons->setContentsMargins(2 * m, m + headingHeight + m, 2 * m, 2 * m);
    buttons->setSpacing(FontScaled(this, 8));

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(m, m, m, m);
    row->setSpacing(m);
    row->addWidget(FFields, 1);
    row->addWidget(FActionPanel);
    yes->setFocus();
}

void TConfirmForm::LoadRecord(const TRespData& record)
{
    FFields->Show(record.LastName(), record.FirstName(), record.MiddleName(), record.IDNumber(), record.Gender(),
                  record.Age);
}

void TConfirmForm::Finish(TConfirmResult answer)
{
    FAnswer = answer;
    // Only Abort gives Rejected. Confirm reads Answer(), not the exec result, so No and All are
    // still told apart.
    done(answer == TConfirmResult::Abort ? QDialog::Rejected : QDialog::Accepted);
}

void TConfirmForm::reject()
{
    // Esc: Abort when it is offered, otherwise No.
    Finish(FAllAndAbort ? TConfirmResult::Abort : TConfirmResult::No);
}

void TConfirmForm::keyPressEvent(QKeyEvent* event)
{
    // F1 is consumed here; every other key goes to QDialog, which handles Esc and Enter.
    if (event->key() == Qt::Key_F1) {
        ShowHelp(HelpContext::ConfirmRespondent);
        return;
    }
    QDialog::keyPressEvent(event);
}

TConfirmResult Confirm(const TRespData& record, const QString& caption, const QString& heading,
                       bool allAndAbort, QWidget* parent)
{
    // While a script is set it answers, and no dialog is ever created.
    if (Script()) return Script()(TConfirmShown{caption, heading, allAndAbort, record});
    TConfirmForm form(caption, heading, allAndAbort, parent);
    form.LoadRecord(record);
    form.exec();
    return form.Answer();
}
