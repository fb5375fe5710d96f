/*
 * Builds the respondent panel as a form layout of six read-only line edits, each under a label
 * that is its buddy, and keeps the edits in FFields in the order last name, first name, middle
 * name, ID number, gender, age. Show then writes one respondent into them.
 */
#include "widgets/RespondentFields.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

TRespondentFields::TRespondentFields(const std::array<const char*, 6>& labels, bool takesFocus,
                                     QWidget* parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("RespPanel"));
    // Edit and label object names per row, indexed by the same i as labels and FFields, so row 0
    // is the last name.
    static const char* const names[6][2] = {
        {"LastNameEdit", "LastNameLabel"},     {"FirstNameEdit", "FirstNameLabel"},
        {"MiddleNameEdit", "MiddleNameLabel"}, {"IDNumberEdit", "IDNumberLabel"},
        {"GenderEdit", "GenderLabel"},         {"AgeEdit", "AgeLabel"},
    };
    auto* form = new QFormLayout(this);
    for (std::size_t i = 0; i < FFields.size(); ++i) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QString::fromLatin1(names[i][0]));
        edit->setReadOnly(true);
        // ClickFocus removes the fields from the Tab order but still lets a click put the caret in
        // them.
        if (!takesFocus) edit->setFocusPolicy(Qt::ClickFocus);
        auto* label = new QLabel(QString::fromLatin1(labels[i]), this);
        label->setObjectName(QString::fromLatin1(names[i][1]));
        // The buddy makes the label's mnemonic move the focus to this edit.
        label->setBuddy(edit);
        form->addRow(label, edit);
        FFields[i] = edit;
    }
    // Room for a long last name.
    FFields[0]->setMinimumWidth(fontMetrics().horizontalAdvance(QLatin1Char('W')) * 16);
}

void TRespondentFields::Show(const std::string& lastName, const std::string& firstName,
                             const std::string& middleName, const std::string& idNumber,
                             const std::string& gender, int age)
{
    const std::string texts[] = {lastName, firstName, middleName, idNumber, gender};
    for (std::size_t i = 0; i < 5; ++i) FFields[i]->setText(QString::fromStdString(texts[i]));
    // The age is the sixth field and is shown as a number, so an age of 37 shows "37" while 0 or
    // -1 leaves it empty.
    FFields[5]->setText(age > 0 ? QString::number(age) : QString());
}
