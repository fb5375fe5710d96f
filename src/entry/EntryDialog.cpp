/*
 * Builds what every entry dialog starts with: the answer panel headed "Keep changes?" holding Yes
 * and No, the dialog's help topic and its idle step. It also gives derived dialogs a helper for
 * white scroll boxes.
 */
#include "entry/EntryDialog.h"

#include "entry/AnswerPanel.h"

#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

TEntryDialog::TEntryDialog(QWidget* parent, Qt::WindowFlags flags, int helpContext)
    : TYesNoDialog(parent, flags)
{
    FAnswerPanel = new TAnswerPanel(this);
    FAnswerPanel->SetHeading(QStringLiteral("Keep changes?"));
    MakeYesNo(FAnswerPanel, QStringLiteral("Exit, keeping changes"),
              QStringLiteral("Exit without keeping changes"));
    FAnswerPanel->AddControl(YesButton());
    FAnswerPanel->AddControl(NoButton());
    InstallHelp(helpContext);
    InstallIdleStep();
}

TEntryDialog::~TEntryDialog() = default;

// Only names and colours the box; the caller still puts the sheet into it. Base and Window both go
// white on the box, and the sheet fills its own background from the same palette, so the sheet
// does not show its parents' window colour.
QScrollArea* TEntryDialog::MakeWhiteScrollBox(const QString& name, const QString& accessibleName, QWidget* sheet)
{
    auto* box = new QScrollArea(this);
    box->setObjectName(name + QStringLiteral("ScrollBox"));
    box->setAccessibleName(accessibleName);
    box->setFocusPolicy(Qt::NoFocus);
    box->setBackgroundRole(QPalette::Base);
    QPalette white = box->palette();
    white.setColor(QPalette::Base, Qt::white);
    white.setColor(QPalette::Window, Qt::white);
    box->setPalette(white);
    box->horizontalScrollBar()->setObjectName(name + QStringLiteral("ScrollBoxHorizontal"));
    box->verticalScrollBar()->setObjectName(name + QStringLiteral("ScrollBoxVertical"));
    box->viewport()->setObjectName(name + QStringLiteral("ScrollBoxViewport"));
    sheet->setAutoFillBackground(true);
    sheet->setPalette(white);
    return box;
}
