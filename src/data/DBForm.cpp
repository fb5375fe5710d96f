#include "data/DBForm.h"

#include "widgets/WinAct.h"

#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QResizeEvent>

TDBForm::TDBForm(QWidget* parent) : QWidget(parent)
{
    setWindowTitle(QStringLiteral("Respondent Database"));
    setMinimumSize(360, 340);
    auto* panel = new QFrame(this);
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    RespPanel = panel;
    RespFileLabel = new QLabel(QStringLiteral("You must open a respondent database file first."), RespPanel);
    RespListBox = new QListWidget(RespPanel);
    RespListBox->setSelectionMode(QAbstractItemView::ExtendedSelection);
    RespListBox->setToolTip(QStringLiteral("Select respondents"));
    RespListBox->setEnabled(false);
    ActionPanel = new TActionPanel(this);
    ActionPanel->SetHeading(QStringLiteral("Action"));
    StatusPanel = new QLabel(this);
    StatusPanel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    StatusPanel->setToolTip(QStringLiteral("Database statistics"));
    StatusPanel->setText(QStringLiteral("Record %1 of %2, %3 selected").arg(0).arg(0).arg(0));
    StatusPanel->setFixedHeight(StatusPanel->sizeHint().height() + 4);
    setFocusPolicy(Qt::StrongFocus);
    resize(minimumSize());
}

void TDBForm::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const int w = width(), h = height();
    ActionPanel->setGeometry(w - 10 - 150, 10, 150, h - 20);
    const int respWidth = ActionPanel->x() - 20;
    RespPanel->setGeometry(10, 10, respWidth, h - StatusPanel->height() - 25);
    StatusPanel->setGeometry(10, RespPanel->height() + 15, respWidth, StatusPanel->height());
    RespFileLabel->setGeometry(10, 10, respWidth - 20, RespFileLabel->sizeHint().height());
    const int listTop = RespFileLabel->geometry().bottom() + 1 + 10;
    RespListBox->setGeometry(10, listTop, respWidth - 20, RespPanel->height() - 10 - listTop);
}
