#include "entry/EntryDialog.h"

#include "entry/AnswerPanel.h"
#include "platform/qt/Help.h"
#include "platform/qt/Idle.h"

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

TEntryDialog::TEntryDialog(QWidget* parent, Qt::WindowFlags flags, int helpContext)
    : QDialog(parent, flags), FHelpContext(helpContext)
{
    FAnswerPanel = new TAnswerPanel(this);
    FAnswerPanel->SetHeading(QStringLiteral("Keep changes?"));
    FYesButton = new QPushButton(QStringLiteral("&Yes"), FAnswerPanel);
    FYesButton->setObjectName(QStringLiteral("YesButton"));
    FYesButton->setToolTip(QStringLiteral("Exit, keeping changes"));
    FYesButton->setEnabled(false);
    FNoButton = new QPushButton(QStringLiteral("&No"), FAnswerPanel);
    FNoButton->setObjectName(QStringLiteral("NoButton"));
    FNoButton->setToolTip(QStringLiteral("Exit without keeping changes"));
    FNoButton->setDefault(true);
    FAnswerPanel->AddControl(FYesButton);
    FAnswerPanel->AddControl(FNoButton);
    connect(FYesButton, &QPushButton::clicked, this, [this] { done(ModalYes); });
    connect(FNoButton, &QPushButton::clicked, this, [this] { done(ModalNo); });

    auto* help = new QAction(QStringLiteral("Help"), this);
    help->setObjectName(QStringLiteral("HelpAction"));
    help->setShortcut(QKeySequence(Qt::Key_F1));
    help->setShortcutContext(Qt::WindowShortcut);
    connect(help, &QAction::triggered, this, [this] { ShowHelp(FHelpContext); });
    addAction(help);

    FIdleStep.Install([this] { HandleIdle(); });
}

TEntryDialog::~TEntryDialog() = default;

void TEntryDialog::HandleIdle()
{
    if (QApplication::activeWindow() == this) UpdateYesButton();
}

void TEntryDialog::UpdateYesButton()
{
    const bool changed = IsChanged();
    FYesButton->setEnabled(changed);
    FYesButton->setDefault(changed);
    FNoButton->setDefault(!changed);
}

void TEntryDialog::showEvent(QShowEvent* event)
{
    // So that an Enter pressed before the first idle call meets No.
    UpdateYesButton();
    QDialog::showEvent(event);
}

void TEntryDialog::done(int result)
{
    if (result == ModalYes) {
        if (!CloseWithYes()) return;
    } else {
        if (!CloseOtherwise()) return;
        result = ModalNo;
    }
    QDialog::done(result);
}

void TEntryDialog::reject() { done(ModalNo); }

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
