/*
 * Builds the modeless find box of the respondent list: a text edit, Up and Down radio buttons in a
 * group box, and Find Next and Cancel. The dialog searches nothing itself: Find Next only emits
 * Find, and whoever listens reads FindText and Down to take one search step. Cancel rejects, which
 * hides the dialog.
 */
#include "database/FindDialog.h"

#include "platform/qt/Fonts.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TFindDialog::TFindDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FindDialog"));
    setWindowTitle(QStringLiteral("Find"));
    // A title bar with only a close box, so the dialog has no minimize or maximize buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // Modeless, so the list beneath stays usable between search steps.
    setModal(false);

    auto* label = new QLabel(QStringLiteral("Fi&nd what:"), this);
    label->setObjectName(QStringLiteral("FindLabel"));
    FFindEdit = new QLineEdit(this);
    FFindEdit->setObjectName(QStringLiteral("FindEdit"));
    // Wide enough for about 14 of the font's widest letters, whatever the font size.
    FFindEdit->setMinimumWidth(fontMetrics().horizontalAdvance(QLatin1Char('W')) * 14);
    label->setBuddy(FFindEdit);

    auto* direction = new QGroupBox(QStringLiteral("Direction"), this);
    direction->setObjectName(QStringLiteral("DirectionBox"));
    FUpButton = new QRadioButton(QStringLiteral("&Up"), direction);
    FUpButton->setObjectName(QStringLiteral("UpButton"));
    FDownButton = new QRadioButton(QStringLiteral("&Down"), direction);
    FDownButton->setObjectName(QStringLiteral("DownButton"));
    // Down is the starting direction; the radio buttons share the group box, so checking one
    // unchecks the other.
    FDownButton->setChecked(true);
    auto* directionRow = new QHBoxLayout(direction);
    directionRow->addWidget(FUpButton);
    directionRow->addWidget(FDownButton);

    FFindButton = new QPushButton(QStringLiteral("&Find Next"), this);
    FFindButton->setObjectName(QStringLiteral("FindNextButton"));
    FFindButton->setDefault(true);
    // Starts disabled because the edit starts empty; the connection below keeps it enabled exactly
    // while there is text.
    FFindButton->setEnabled(false);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("CancelButton"));
    connect(FFindEdit, &QLineEdit::textChanged, this,
            [this](const QString& text) { FFindButton->setEnabled(!text.isEmpty()); });
    // Clicking emits the Find signal with no arguments; Enter does the same while the button is
    // enabled, since it is the default button.
    connect(FFindButton, &QPushButton::clicked, this, &TFindDialog::Find);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    // Margins and spacing grow with the font: 10 at the default size.
    const int m = FontScaled(this, 10);
    auto* textRow = new QHBoxLayout;
    textRow->addWidget(label);
    textRow->addWidget(FFindEdit, 1);
    auto* left = new QVBoxLayout;
    left->addLayout(textRow);
    left->addWidget(direction);
    left->addStretch(1);
    auto* right = new QVBoxLayout;
    right->addWidget(FFindButton);
    right->addWidget(cancel);
    right->addStretch(1);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(m, m, m, m);
    row->setSpacing(m);
    row->addLayout(left, 1);
    row->addLayout(right);
}

QString TFindDialog::FindText() const { return FFindEdit->text(); }
void TFindDialog::SetFindText(const QString& text) { FFindEdit->setText(text); }
bool TFindDialog::Down() const { return FDownButton->isChecked(); }
// Checking one radio button is enough: they are auto-exclusive within the group box.
void TFindDialog::SetDown(bool down) { (down ? FDownButton : FUpButton)->setChecked(true); }
