/*
 * Lays out the action panel with fixed pixel margins of 10. A centred heading label sits at the
 * top, a sunken bevel fills the space below it down to the foot, and a pale box sits one pixel
 * inside the bevel. The layout is redone on every resize and heading change.
 */
#include "widgets/WinAct.h"

#include <QLabel>
#include <QResizeEvent>

TActionPanel::TActionPanel(QWidget* parent) : QFrame(parent)
{
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setLineWidth(1);
    HeadingLabel = new QLabel(QStringLiteral("Action"), this);
    HeadingLabel->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    HeadingLabel->setAttribute(Qt::WA_TranslucentBackground);
    HeadingLabel->setWordWrap(false);
    InnerBevel = new QFrame(this);
    InnerBevel->setFrameStyle(QFrame::Box | QFrame::Sunken);
    InnerShape = new QFrame(InnerBevel);
    // Colour value 13434879: blue 204, green 255, red 255.
    InnerShape->setStyleSheet(QStringLiteral("background-color: rgb(255, 255, 204);"));
    // Lowered below the heading in the stacking order.
    InnerBevel->lower();
    LayoutPanel();
}

QString TActionPanel::Heading() const { return HeadingLabel->text(); }

void TActionPanel::SetHeading(const QString& heading)
{
    HeadingLabel->setText(heading);
    LayoutPanel();
}

void TActionPanel::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    LayoutPanel();
}

void TActionPanel::LayoutPanel()
{
    // For a panel 150 wide, the heading and bevel are 130 wide.
    const int w = width() - 20;
    const int labelHeight = HeadingLabel->sizeHint().height();
    HeadingLabel->setGeometry(10, 10, w, labelHeight);
    // With a label 16 high, the bevel starts at 36, and in a panel 200 high it is 154 high,
    // leaving the shape 128 by 152.
    const int bevelTop = 10 + labelHeight + 10;
    InnerBevel->setGeometry(10, bevelTop, w, height() - 10 - bevelTop);
    InnerShape->setGeometry(1, 1, InnerBevel->width() - 2, InnerBevel->height() - 2);
}
