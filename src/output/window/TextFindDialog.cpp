#include "output/window/TextFindDialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TTextFindDialog::TTextFindDialog(bool replace, QWidget* parent) : QDialog(parent), FReplace(replace)
{
    setObjectName(replace ? QStringLiteral("ReplaceDialog") : QStringLiteral("FindDialog"));
    setWindowTitle(replace ? QStringLiteral("Replace") : QStringLiteral("Find"));
    setModal(false);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    auto* fields = new QGridLayout;
    FFindEdit = new QLineEdit(this);
    FFindEdit->setObjectName(QStringLiteral("FindEdit"));
    FFindEdit->setMinimumWidth(fontMetrics().horizontalAdvance(QLatin1Char('W')) * 18);
    auto* findLabel = new QLabel(QStringLiteral("Fi&nd what:"), this);
    findLabel->setObjectName(QStringLiteral("FindLabel"));
    findLabel->setBuddy(FFindEdit);
    fields->addWidget(findLabel, 0, 0);
    fields->addWidget(FFindEdit, 0, 1);
    int row = 1;
    if (replace) {
        FReplaceEdit = new QLineEdit(this);
        FReplaceEdit->setObjectName(QStringLiteral("ReplaceEdit"));
        auto* replaceLabel = new QLabel(QStringLiteral("Re&place with:"), this);
        replaceLabel->setObjectName(QStringLiteral("ReplaceLabel"));
        replaceLabel->setBuddy(FReplaceEdit);
        fields->addWidget(replaceLabel, row, 0);
        fields->addWidget(FReplaceEdit, row, 1);
        ++row;
    }
    FMatchCase = new QCheckBox(QStringLiteral("Match &case"), this);
    FMatchCase->setObjectName(QStringLiteral("MatchCaseBox"));
    fields->addWidget(FMatchCase, row, 0, 1, 2);
    fields->setRowStretch(row + 1, 1);

    auto* buttons = new QVBoxLayout;
    FFindNextButton = new QPushButton(QStringLiteral("&Find Next"), this);
    FFindNextButton->setObjectName(QStringLiteral("FindNextButton"));
    FFindNextButton->setDefault(true);
    buttons->addWidget(FFindNextButton);
    connect(FFindNextButton, &QPushButton::clicked, this, [this] {
        FReplaceAll = false;
        emit FindNext();
    });
    if (replace) {
        FReplaceButton = new QPushButton(QStringLiteral("&Replace"), this);
        FReplaceButton->setObjectName(QStringLiteral("ReplaceButton"));
        FReplaceAllButton = new QPushButton(QStringLiteral("Replace &All"), this);
        FReplaceAllButton->setObjectName(QStringLiteral("ReplaceAllButton"));
        buttons->addWidget(FReplaceButton);
        buttons->addWidget(FReplaceAllButton);
        connect(FReplaceButton, &QPushButton::clicked, this, [this] {
            FReplaceAll = false;
            emit Replace();
        });
        connect(FReplaceAllButton, &QPushButton::clicked, this, [this] {
            FReplaceAll = true;
            emit Replace();
            FReplaceAll = false;
        });
    }
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("CancelButton"));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(cancel);
    buttons->addStretch(1);

    auto* layout = new QHBoxLayout(this);
    layout->addLayout(fields, 1);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(FFindEdit, &QLineEdit::textChanged, this, [this] { UpdateButtons(); });
    UpdateButtons();
}

void TTextFindDialog::UpdateButtons()
{
    // Nothing to look for: nothing to press.
    const bool any = !FFindEdit->text().isEmpty();
    FFindNextButton->setEnabled(any);
    if (FReplaceButton) FReplaceButton->setEnabled(any);
    if (FReplaceAllButton) FReplaceAllButton->setEnabled(any);
}

std::string TTextFindDialog::FindText() const { return FFindEdit->text().toStdString(); }

void TTextFindDialog::SetFindText(const std::string& text)
{
    FFindEdit->setText(QString::fromStdString(text));
    FFindEdit->selectAll();
}

std::string TTextFindDialog::ReplaceText() const
{
    return FReplaceEdit ? FReplaceEdit->text().toStdString() : std::string();
}

bool TTextFindDialog::MatchCase() const { return FMatchCase->isChecked(); }

void TTextFindDialog::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F3 && FFindNextButton->isEnabled()) {
        FFindNextButton->click();
        return;
    }
    QDialog::keyPressEvent(event);
}
