#include "entry/AnswerPanel.h"

#include "platform/qt/Fonts.h"

#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

TAnswerPanel::TAnswerPanel(QWidget* parent) : TActionPanel(parent)
{
    setObjectName(QStringLiteral("AnswerPanel"));
    FControls = new QVBoxLayout(this);
    FControls->addStretch(1);
    ApplyMargins();
}

void TAnswerPanel::AddControl(QWidget* control)
{
    FControls->insertWidget(FControls->count() - 1, control);
    // Above the inset, which the panel made first.
    control->raise();
    updateGeometry();
}

int TAnswerPanel::HeadingHeight() const
{
    const auto* heading = findChild<QLabel*>(QStringLiteral("HeadingLabel"));
    return heading ? heading->sizeHint().height() : fontMetrics().height();
}

// The action panel puts its heading 10 from the top and the inset 10 below
// that, 10 in from the sides and the foot; the controls keep another 10
// inside the inset.  Distances of the default font, growing with a larger one.
void TAnswerPanel::ApplyMargins()
{
    if (!FControls) return;
    const int m = FontScaled(this, 10);
    // The layout counts from inside the panel's own frame.
    const int f = frameWidth();
    FControls->setContentsMargins(2 * m - f, m + HeadingHeight() + 2 * m - f, 2 * m - f, 2 * m - f);
    FControls->setSpacing(FontScaled(this, 8));
}

QSize TAnswerPanel::minimumSizeHint() const
{
    const QSize panel = TActionPanel::minimumSizeHint();
    const int f = 2 * frameWidth();
    const QSize controls = FControls ? FControls->minimumSize() + QSize(f, f) : QSize();
    return panel.expandedTo(controls);
}

QSize TAnswerPanel::sizeHint() const
{
    const QSize panel = TActionPanel::sizeHint();
    const int f = 2 * frameWidth();
    const QSize controls = FControls ? FControls->sizeHint() + QSize(f, f) : QSize();
    return {std::max(panel.width(), controls.width()),
            std::max(minimumSizeHint().height(), controls.height())};
}

void TAnswerPanel::changeEvent(QEvent* event)
{
    TActionPanel::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        ApplyMargins();
        updateGeometry();
    }
}

void TAnswerPanel::resizeEvent(QResizeEvent* event)
{
    TActionPanel::resizeEvent(event);
    // The heading may have changed since the last time.
    ApplyMargins();
}
