/*
 * Builds the "Format Paragraph" dialog and converts between paragraph values and its controls.
 * Load shows the values and keeps each one as an old value. Changed compares the controls with
 * those old values, and CheckChanges hands that test to UpdateYesButton. Result reads the controls
 * back: the indents as floats, the alignment as row 0 to 3 of its list, and the shading as its
 * list row times ten.
 */
#include "output/window/ParagraphForm.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "app/HelpContexts.h"
#include "output/window/DialogSupport.h"
#include "platform/qt/Fonts.h"
#include "widgets/ActionPanel.h"

namespace {

QCheckBox* MakeBox(const char* text, const char* name, QWidget* parent)
{
    auto* box = new QCheckBox(QString::fromLatin1(text), parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

// A one-row list centred vertically in its group, never above the group's top.
QGroupBox* ListGroup(const char* title, const char* name, TOneRowList* list, QWidget* parent)
{
    auto* group = new QGroupBox(QString::fromLatin1(title), parent);
    group->setObjectName(QString::fromLatin1(name));
    auto* layout = new QVBoxLayout(group);
    layout->addStretch(1);
    layout->addWidget(list);
    layout->addStretch(1);
    return group;
}

// The text an indent edit shows: general notation, as short as it reads.
QString General(float value) { return QString::number(double(value), 'g', 7); }

}  // namespace

TParagraphForm::TParagraphForm(QWidget* parent) : TYesNoDialog(parent)
{
    setObjectName(QStringLiteral("ParagraphForm"));
    setWindowTitle(QStringLiteral("Format Paragraph"));
    setProperty("helpContext", HelpContext::FormatParagraph);
    setSizeGripEnabled(true);

    auto* indent = new QGroupBox(QStringLiteral("Indent (in inches) ..."), this);
    indent->setObjectName(QStringLiteral("IndentGroup"));
    auto* indentLayout = new QGridLayout(indent);
    // Each edit and its label get object names from the same stem, such as "FirstLineEdit" and
    // "FirstLineLabel". The edit is ten digit widths wide, and each call fills one grid row.
    const auto addEdit = [indent, indentLayout](const char* text, const char* name, int row) {
        auto* edit = new QLineEdit(indent);
        edit->setObjectName(QString::fromLatin1(name) + QStringLiteral("Edit"));
        edit->setMaximumWidth(edit->fontMetrics().horizontalAdvance(QLatin1Char('0')) * 10);
        auto* label = new QLabel(QString::fromLatin1(text), indent);
        label->setObjectName(QString::fromLatin1(name) + QStringLiteral("Label"));
        label->setBuddy(edit);
        indentLayout->addWidget(label, row, 0);
        indentLayout->addWidget(edit, row, 1);
        return edit;
    };
    FFirstLine = addEdit("&First Line", "FirstLine", 0);
    FLeft = addEdit("&Left", "LeftIndent", 1);
    FRight = addEdit("&Right", "RightIndent", 2);
    // A first line is never typed as negative: it is measured from the margin.
    MakeNumberEdit(FFirstLine, true);
    MakeNumberEdit(FLeft, false);
    MakeNumberEdit(FRight, false);

    // The row order is the alignment code Load and Result use directly: 0 Left, 1 Right, 2 Center,
    // 3 Justify.
    FAlignList = new TOneRowList({QStringLiteral("Left"), QStringLiteral("Right"), QStringLiteral("Center"),
                                  QStringLiteral("Justify")},
                                 this);
    FAlignList->setObjectName(QStringLiteral("AlignList"));
    // The field is typed as a QListWidget, so the cast only restores the type of the list just
    // created.
    QGroupBox* align = ListGroup("&Align ...", "AlignGroup", static_cast<TOneRowList*>(FAlignList), this);

    auto* border = new QGroupBox(QStringLiteral("Border ..."), this);
    border->setObjectName(QStringLiteral("BorderGroup"));
    auto* borderLayout = new QGridLayout(border);
    FTop = MakeBox("&Top", "TopBox", border);
    FBottom = MakeBox("&Bottom", "BottomBox", border);
    FLeftBorder = MakeBox("L&eft", "LeftBox", border);
    FRightBorder = MakeBox("Ri&ght", "RightBox", border);
    borderLayout->addWidget(FTop, 0, 0);
    borderLayout->addWidget(FBottom, 1, 0);
    borderLayout->addWidget(FLeftBorder, 0, 1);
    borderLayout->addWidget(FRightBorder, 1, 1);

    QStringList shades;
    // Eleven rows from 0 to 100 percent; row i stands for shading i * 10.
    for (int i = 0; i <= 10; ++i) shades << QStringLiteral("%1 percent").arg(i * 10);
    FShadingList = new TOneRowList(shades, this);
    FShadingList->setObjectName(QStringLiteral("ShadingList"));
    QGroupBox* shading =
        ListGroup("&Shading ...", "ShadingGroup", static_cast<TOneRowList*>(FShadingList), this);
    // The group titles carry the mnemonics of their lists.
    align->setFocusProxy(FAlignList);
    shading->setFocusProxy(FShadingList);

    auto* panel = MakeYesNoPanel(QStringLiteral("Action"), QStringLiteral("Apply the paragraph format"),
                                 QStringLiteral("Leave the paragraph as it is"));
    const int m = FontScaled(this, 10);

    auto* left = new QGridLayout;
    left->addWidget(indent, 0, 0);
    left->addWidget(align, 0, 1);
    left->addWidget(border, 1, 0);
    left->addWidget(shading, 1, 1);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(m, m, m, m);
    row->setSpacing(m);
    row->addLayout(left, 1);
    row->addWidget(panel);

    // The tab order runs through both columns in reading order: the indents, alignment, borders,
    // shading, then Yes and No.
    setTabOrder(FFirstLine, FLeft);
    setTabOrder(FLeft, FRight);
    setTabOrder(FRight, FAlignList);
    setTabOrder(FAlignList, FTop);
    setTabOrder(FTop, FBottom);
    setTabOrder(FBottom, FLeftBorder);
    setTabOrder(FLeftBorder, FRightBorder);
    setTabOrder(FRightBorder, FShadingList);
    setTabOrder(FShadingList, YesButton());
    setTabOrder(YesButton(), NoButton());

    InstallHelp(HelpContext::FormatParagraph);
    // The dialog alone keeps the program's idle time while it is open.
    InstallIdleStep(TIdleStep::Alone);
}

TParagraphForm::~TParagraphForm() = default;

// The old values are kept unclamped. So Shading 35 selects row 3 (30 percent) and keeps 35 as old;
// since 3 * 10 != 35, Changed reports a change at once. Align 5 behaves the same way, shown as
// Justify.
void TParagraphForm::Load(int Align, bool Top, int Shading, bool Right, bool Left, bool Bottom,
                          float FirstLine, float LeftIndent, float RightIndent)
{
    FFirstLine->setText(General(FirstLine));
    FLeft->setText(General(LeftIndent));
    FRight->setText(General(RightIndent));
    FAlignList->setCurrentRow(std::clamp(Align, 0, 3));
    FTop->setChecked(Top);
    FBottom->setChecked(Bottom);
    FLeftBorder->setChecked(Left);
    FRightBorder->setChecked(Right);
    FShadingList->setCurrentRow(std::clamp(Shading / 10, 0, 10));
    FOldFirst = FirstLine;
    FOldLeft = LeftIndent;
    FOldRight = RightIndent;
    FOldAlign = Align;
    FOldShading = Shading;
    FOldTop = Top;
    FOldBottom = Bottom;
    FOldLeftBorder = Left;
    FOldRightBorder = Right;
    CheckChanges();
}

void TParagraphForm::Result(int& Align, bool& Top, int& Shading, bool& Right, bool& Left, bool& Bottom,
                            float& FirstLine, float& LeftIndent, float& RightIndent) const
{
    // Edits are read through EditValue and narrowed to float.
    FirstLine = float(EditValue(FFirstLine));
    LeftIndent = float(EditValue(FLeft));
    RightIndent = float(EditValue(FRight));
    Align = FAlignList->currentRow();
    Top = FTop->isChecked();
    Bottom = FBottom->isChecked();
    Left = FLeftBorder->isChecked();
    Right = FRightBorder->isChecked();
    Shading = FShadingList->currentRow() * 10;
}

bool TParagraphForm::Changed() const
{
    // Values compared as the document holds them, in single precision.
    return float(EditValue(FFirstLine)) != FOldFirst || float(EditValue(FLeft)) != FOldLeft ||
           float(EditValue(FRight)) != FOldRight || FAlignList->currentRow() != FOldAlign ||
           FTop->isChecked() != FOldTop || FBottom->isChecked() != FOldBottom ||
           FLeftBorder->isChecked() != FOldLeftBorder || FRightBorder->isChecked() != FOldRightBorder ||
           FShadingList->currentRow() * 10 != FOldShading;
}

void TParagraphForm::CheckChanges() { UpdateYesButton(); }
