#include "widgets/ActionPanel.h"

#include "platform/qt/Fonts.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QResizeEvent>
#include <algorithm>
#include <qdrawutil.h>

namespace {
// The panel's width where a window gives none.
constexpr int kPanelWidth = 150;
// The lowered edge inside the raised one.
constexpr int kInnerBevelWidth = 1;
}  // namespace

TActionPanel::TActionPanel(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("ActionPanel"));
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setLineWidth(1);
    FHeadingLabel = new QLabel(QStringLiteral("Action"), this);
    FHeadingLabel->setObjectName(QStringLiteral("HeadingLabel"));
    FHeadingLabel->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    FHeadingLabel->setAttribute(Qt::WA_TranslucentBackground);
    FHeadingLabel->setWordWrap(false);
    FInnerBevel = new QFrame(this);
    FInnerBevel->setObjectName(QStringLiteral("InnerBevel"));
    FInnerBevel->setFrameStyle(QFrame::Box | QFrame::Sunken);
    FInnerShape = new QFrame(FInnerBevel);
    FInnerShape->setObjectName(QStringLiteral("InnerShape"));
    // Colour value 13434879: blue 204, green 255, red 255.
    FInnerShape->setStyleSheet(QStringLiteral("background-color: rgb(255, 255, 204);"));
    FInnerBevel->lower();
    LayoutPanel();
}

QString TActionPanel::Heading() const { return FHeadingLabel->text(); }

void TActionPanel::SetHeading(const QString& heading)
{
    FHeadingLabel->setText(heading);
    LayoutPanel();
    updateGeometry();
}

int TActionPanel::Margin() const { return FontScaled(this, 10); }

QSize TActionPanel::minimumSizeHint() const
{
    const int m = Margin();
    const QSize label = FHeadingLabel->sizeHint();
    return {label.width() + 2 * m + 2 * (frameWidth() + kInnerBevelWidth),
            m + label.height() + m + 2 * m + m};
}

QSize TActionPanel::sizeHint() const
{
    const QSize least = minimumSizeHint();
    return {std::max(least.width(), FontScaled(this, kPanelWidth)), least.height()};
}

void TActionPanel::changeEvent(QEvent* event)
{
    QFrame::changeEvent(event);
    if (event->type() == QEvent::FontChange && FInnerShape) {
        LayoutPanel();
        updateGeometry();
    }
}

void TActionPanel::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    if (FInnerShape) LayoutPanel();
}

// Raised outside, lowered inside: the frame draws the raised edge, and a
// lowered edge of one pixel follows just within it.
void TActionPanel::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    QPainter painter(this);
    const int outer = frameWidth();
    qDrawShadePanel(&painter, rect().adjusted(outer, outer, -outer, -outer), palette(), true,
                    kInnerBevelWidth);
}

// The heading at the top, the bevel below it down to the panel's foot, the
// shape one pixel inside the bevel; margins of 10 in the default font.
void TActionPanel::LayoutPanel()
{
    const int m = Margin();
    const int w = width() - 2 * m;
    const int labelHeight = FHeadingLabel->sizeHint().height();
    FHeadingLabel->setGeometry(m, m, w, labelHeight);
    const int bevelTop = m + labelHeight + m;
    FInnerBevel->setGeometry(m, bevelTop, w, height() - m - bevelTop);
    FInnerShape->setGeometry(1, 1, FInnerBevel->width() - 2, FInnerBevel->height() - 2);
}
