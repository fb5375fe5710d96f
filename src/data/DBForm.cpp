#include "data/DBForm.h"

#include "platform/Fonts.h"
#include "widgets/WinAct.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QVBoxLayout>

// The layout, in the default screen font: the action panel 150 wide at 10
// from the top, right and bottom; the respondent panel at 10, 10, reaching
// to 10 left of the action panel; the status panel 5 below it and 10 above
// the foot; inside the respondent panel the label at 10, 10 and the list 10
// below it, both 10 from the sides, the list reaching to 10 above the foot.
// A larger font widens every distance in proportion.
TDBForm::TDBForm(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("DBForm"));
    setWindowTitle(QStringLiteral("Respondent Database"));
    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("RespPanel"));
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    FRespPanel = panel;
    FRespFileLabel =
        new QLabel(QStringLiteral("You must open a respondent database file first."), FRespPanel);
    FRespFileLabel->setObjectName(QStringLiteral("RespFileLabel"));
    // A long file name or a large font wraps the label rather than clipping it.
    FRespFileLabel->setWordWrap(true);
    FRespListBox = new QListWidget(FRespPanel);
    FRespListBox->setObjectName(QStringLiteral("RespListBox"));
    FRespListBox->setSelectionMode(QAbstractItemView::ExtendedSelection);
    FRespListBox->setToolTip(QStringLiteral("Select respondents"));
    FRespListBox->setEnabled(false);
    FActionPanel = new TActionPanel(this);
    FActionPanel->setObjectName(QStringLiteral("ActionPanel"));
    FActionPanel->SetHeading(QStringLiteral("Action"));
    FStatusPanel = new QLabel(this);
    FStatusPanel->setObjectName(QStringLiteral("StatusPanel"));
    FStatusPanel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    FStatusPanel->setToolTip(QStringLiteral("Database statistics"));
    FStatusPanel->setText(QStringLiteral("Record %1 of %2, %3 selected").arg(0).arg(0).arg(0));

    auto* inside = new QVBoxLayout(FRespPanel);
    inside->addWidget(FRespFileLabel);
    inside->addWidget(FRespListBox, 1);
    auto* left = new QVBoxLayout;
    left->addWidget(FRespPanel, 1);
    left->addWidget(FStatusPanel);
    auto* row = new QHBoxLayout(this);
    row->addLayout(left, 1);
    row->addWidget(FActionPanel);
    ApplyFontDistances();
    setFocusPolicy(Qt::StrongFocus);
}

void TDBForm::ApplyFontDistances()
{
    const int m = FontScaled(this, 10);
    auto* row = static_cast<QHBoxLayout*>(layout());
    row->setContentsMargins(m, m, m, m);
    row->setSpacing(m);
    auto* left = static_cast<QVBoxLayout*>(row->itemAt(0)->layout());
    left->setContentsMargins(0, 0, 0, 0);
    left->setSpacing(FontScaled(this, 5));
    // The panel's own frame lies inside the distances.
    const int f = static_cast<QFrame*>(FRespPanel)->frameWidth();
    FRespPanel->layout()->setContentsMargins(m - f, m - f, m - f, m - f);
    FRespPanel->layout()->setSpacing(m);
    FActionPanel->setFixedWidth(FActionPanel->sizeHint().width());
    FStatusPanel->setFixedHeight(FStatusPanel->sizeHint().height() + 4);
    FRespListBox->setMinimumHeight(FontScaled(this, 40));
}

bool TDBForm::event(QEvent* event)
{
    const bool handled = QWidget::event(event);
    switch (event->type()) {
    case QEvent::FontChange:
        if (layout()) ApplyFontDistances();
        break;
    case QEvent::ParentChange:
        // The smallest size holds for the window with its frame.
        if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget())) frame->setMinimumSize(SmallestSize);
        break;
    default:
        break;
    }
    return handled;
}
