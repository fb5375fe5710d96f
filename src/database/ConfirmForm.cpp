#include "database/ConfirmForm.h"

#include "app/HelpContexts.h"
#include "platform/Fonts.h"
#include "platform/Help.h"
#include "widgets/WinAct.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

TConfirmScript& Script()
{
    static TConfirmScript script;
    return script;
}

QLineEdit* ReadOnlyField(QWidget* parent, const char* name)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setReadOnly(true);
    return edit;
}

}  // namespace

TConfirmScript SetConfirmScript(TConfirmScript script)
{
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

    auto* fieldsBox = new QWidget(this);
    fieldsBox->setObjectName(QStringLiteral("RespPanel"));
    auto* fields = new QFormLayout(fieldsBox);
    FLastName = ReadOnlyField(fieldsBox, "LastNameEdit");
    FFirstName = ReadOnlyField(fieldsBox, "FirstNameEdit");
    FMiddleName = ReadOnlyField(fieldsBox, "MiddleNameEdit");
    FIDNumber = ReadOnlyField(fieldsBox, "IDNumberEdit");
    FGender = ReadOnlyField(fieldsBox, "GenderEdit");
    FAge = ReadOnlyField(fieldsBox, "AgeEdit");
    const auto addRow = [fields, fieldsBox](const char* label, const char* name, QLineEdit* edit) {
        auto* text = new QLabel(QString::fromLatin1(label), fieldsBox);
        text->setObjectName(QString::fromLatin1(name));
        text->setBuddy(edit);
        fields->addRow(text, edit);
    };
    addRow("&Last name:", "LastNameLabel", FLastName);
    addRow("&First name:", "FirstNameLabel", FFirstName);
    addRow("&Middle name:", "MiddleNameLabel", FMiddleName);
    addRow("&ID number:", "IDNumberLabel", FIDNumber);
    addRow("&Gender:", "GenderLabel", FGender);
    addRow("A&ge:", "AgeLabel", FAge);
    const int nameWidth = fontMetrics().horizontalAdvance(QLatin1Char('W')) * 16;
    FLastName->setMinimumWidth(nameWidth);

    FActionPanel = new TActionPanel(this);
    FActionPanel->setObjectName(QStringLiteral("ActionPanel"));
    FActionPanel->SetHeading(heading);
    auto* buttons = new QVBoxLayout(FActionPanel);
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
    row->addWidget(fieldsBox, 1);
    row->addWidget(FActionPanel);
    yes->setFocus();
}

void TConfirmForm::LoadRecord(const TRespData& record)
{
    FLastName->setText(QString::fromStdString(record.LastName()));
    FFirstName->setText(QString::fromStdString(record.FirstName()));
    FMiddleName->setText(QString::fromStdString(record.MiddleName()));
    FIDNumber->setText(QString::fromStdString(record.IDNumber()));
    FGender->setText(QString::fromStdString(record.Gender()));
    FAge->setText(record.Age > 0 ? QString::number(record.Age) : QString());
}

void TConfirmForm::Finish(TConfirmResult answer)
{
    FAnswer = answer;
    done(answer == TConfirmResult::Abort ? QDialog::Rejected : QDialog::Accepted);
}

void TConfirmForm::reject()
{
    // Esc: Abort when it is offered, otherwise No.
    Finish(FAllAndAbort ? TConfirmResult::Abort : TConfirmResult::No);
}

void TConfirmForm::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F1) {
        ShowHelp(HelpContext::ConfirmRespondent);
        return;
    }
    QDialog::keyPressEvent(event);
}

TConfirmResult Confirm(const TRespData& record, const QString& caption, const QString& heading,
                       bool allAndAbort, QWidget* parent)
{
    if (Script()) return Script()(TConfirmShown{caption, heading, allAndAbort, record});
    TConfirmForm form(caption, heading, allAndAbort, parent);
    form.LoadRecord(record);
    form.exec();
    return form.Answer();
}
