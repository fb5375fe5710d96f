/*
 * Builds the Yes and No buttons, and optionally the action panel around them, for dialogs derived
 * from TYesNoDialog. It also installs F1 help and the idle step, and sends every way of closing
 * through one done override. MakeYesNo or MakeYesNoPanel must run before UpdateYesButton,
 * IdleUpdate or showEvent, because those use FYesButton and FNoButton directly. The idle step
 * calls IdleUpdate, whose default calls UpdateYesButton, which asks the subclass's IsChanged. done
 * asks CloseWithYes or CloseOtherwise and returns without closing when either refuses.
 */
#include "widgets/YesNoDialog.h"

#include "platform/qt/Fonts.h"
#include "platform/qt/Help.h"
#include "widgets/ActionPanel.h"

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

TYesNoDialog::TYesNoDialog(QWidget* parent, Qt::WindowFlags flags) : QDialog(parent, flags) {}

TYesNoDialog::~TYesNoDialog() = default;

void TYesNoDialog::MakeYesNo(QWidget* panel, const QString& yesHint, const QString& noHint)
{
    FYesButton = new QPushButton(QStringLiteral("&Yes"), panel);
    FYesButton->setObjectName(QStringLiteral("YesButton"));
    FYesButton->setToolTip(yesHint);
    FYesButton->setEnabled(false);
    FNoButton = new QPushButton(QStringLiteral("&No"), panel);
    FNoButton->setObjectName(QStringLiteral("NoButton"));
    FNoButton->setToolTip(noHint);
    FNoButton->setDefault(true);
    // Both lambdas call the overridden done, so a click on Yes is still subject to CloseWithYes
    // and a click on No to CloseOtherwise.
    connect(FYesButton, &QPushButton::clicked, this, [this] { done(ModalYes); });
    connect(FNoButton, &QPushButton::clicked, this, [this] { done(ModalNo); });
}

TActionPanel* TYesNoDialog::MakeYesNoPanel(const QString& heading, const QString& yesHint,
                                           const QString& noHint)
{
    auto* panel = new TActionPanel(this);
    panel->setObjectName(QStringLiteral("ActionPanel"));
    panel->SetHeading(heading);
    auto* buttons = new QVBoxLayout(panel);
    MakeYesNo(panel, yesHint, noHint);
    buttons->addWidget(FYesButton);
    buttons->addWidget(FNoButton);
    buttons->addStretch(1);
    // The top margin also clears the heading row. If FontScaled returns 10 and the font is 16
    // pixels high, the sides and bottom get 20 and the top gets 10 + 16 + 20 = 46.
    const int m = FontScaled(this, 10);
    buttons->setContentsMargins(2 * m, m + fontMetrics().height() + 2 * m, 2 * m, 2 * m);
    // The panel is as wide as its buttons need, whatever the font.
    panel->setMinimumWidth(
        std::max({panel->minimumSizeHint().width(), FYesButton->sizeHint().width() + 4 * m + 4,
                  FNoButton->sizeHint().width() + 4 * m + 4}));
    // With this flag set, UpdateYesButton returns before touching the default button, so the
    // choice made below lasts. These lines undo MakeYesNo's choice of No as default.
    SetYesAlwaysDefault();
    FNoButton->setDefault(false);
    FYesButton->setDefault(true);
    return panel;
}

void TYesNoDialog::InstallHelp(int helpContext)
{
    FHelpContext = helpContext;
    auto* help = new QAction(QStringLiteral("Help"), this);
    help->setObjectName(QStringLiteral("HelpAction"));
    help->setShortcut(QKeySequence(Qt::Key_F1));
    help->setShortcutContext(Qt::WindowShortcut);
    connect(help, &QAction::triggered, this, [this] { ShowHelp(FHelpContext); });
    addAction(help);
}

void TYesNoDialog::InstallIdleStep(TIdleStep how)
{
    if (how == TIdleStep::Chained) {
        // Chained keeps the previous handler running; Alone holds a scope object that replaces the
        // current handler until FAloneStep is destroyed with the dialog.
        FChainedStep.Install([this] { HandleIdle(); });
    } else {
        FAloneStep.emplace([this] {
            IdleUpdate();
            return true;
        });
    }
}

void TYesNoDialog::HandleIdle()
{
    // A dialog with another window active over it skips its update and so keeps still.
    if (QApplication::activeWindow() == this) IdleUpdate();
}

void TYesNoDialog::UpdateYesButton()
{
    const bool changed = IsChanged();
    // setEnabled runs only when the state really changes, because this runs on every idle call.
    if (FYesButton->isEnabled() != changed) FYesButton->setEnabled(changed);
    if (FYesAlwaysDefault) return;
    FYesButton->setDefault(changed);
    FNoButton->setDefault(!changed);
}

void TYesNoDialog::showEvent(QShowEvent* event)
{
    // Runs before the base showEvent, so the first Enter and the enabled state match IsChanged
    // before any idle call.
    IdleUpdate();
    QDialog::showEvent(event);
}

void TYesNoDialog::done(int result)
{
    // Every result other than ModalYes counts as No. For example, done(QDialog::Rejected) or
    // done(0) ends as ModalNo once CloseOtherwise agrees.
    if (result == ModalYes) {
        if (!CloseWithYes()) return;
    } else {
        if (!CloseOtherwise()) return;
        result = ModalNo;
    }
    QDialog::done(result);
}

// Esc and the close box come through reject, so they too need CloseOtherwise's consent.
void TYesNoDialog::reject() { done(ModalNo); }
