/*
 * Builds an About dialog with a sunken panel of five text lines above an OK button, plus a bold
 * label laid over the whole box that can be hidden later. ApplyFontDistances derives the margins,
 * spacing and label fonts from the dialog's font, and runs again on every font change. Each time
 * the box is shown, FitScreen wraps the lines when they would be wider than the screen allows.
 * resizeEvent keeps the covering label the size of the box, because no layout sizes it.
 */
#include "shell/AboutBox.h"

#include "platform/qt/Fonts.h"

#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QVBoxLayout>

// Only a title bar is asked for, so the frame offers no close button of its own; OK accepts the
// dialog.
TAboutBox::TAboutBox(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(QStringLiteral("About"));
    auto* layout = new QVBoxLayout(this);

    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("InfoPanel"));
    frame->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    auto* inner = new QVBoxLayout(frame);
    FProductName = new QLabel(QStringLiteral("NorvaSoft ZIA for Windows"), frame);
    FProductName->setObjectName(QStringLiteral("ProductName"));
    auto* version = new QLabel(QStringLiteral("Version 2.72"), frame);
    version->setObjectName(QStringLiteral("Version"));
    auto* test = new QLabel(
        QStringLiteral("Zelvenor Interest Assessment: administration, scoring and reports"), frame);
    test->setObjectName(QStringLiteral("Comments"));
    auto* credit = new QLabel(QStringLiteral("Program by the NorvaSoft development team"), frame);
    credit->setObjectName(QStringLiteral("Credit"));
    auto* publisher = new QLabel(
        QStringLiteral("Published by NorvaSoft\nCopyright \u00A9 NorvaSoft. All rights reserved."), frame);
    publisher->setObjectName(QStringLiteral("Publisher"));
    for (QLabel* l : {FProductName, version, test, credit, publisher}) inner->addWidget(l);
    layout->addWidget(frame);

    FOKButton = new QPushButton(QStringLiteral("OK"), this);
    FOKButton->setObjectName(QStringLiteral("OKButton"));
    FOKButton->setDefault(true);
    connect(FOKButton, &QPushButton::clicked, this, &QDialog::accept);
    layout->addWidget(FOKButton, 0, Qt::AlignHCenter);

    // Covers the whole box, buttons included, while the program finishes loading.
    FLoadingPanel = new QLabel(QStringLiteral("Loading, please wait ..."), this);
    FLoadingPanel->setObjectName(QStringLiteral("LoadingPanel"));
    FLoadingPanel->setAlignment(Qt::AlignCenter);
    FLoadingPanel->setAutoFillBackground(true);
    FLoadingPanel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    // The panel is made after the frame and the button and sits in no layout, so raise puts it on
    // top and resizeEvent gives it its size.
    FLoadingPanel->raise();
    // This comes last because it needs the outer layout, the InfoPanel frame and both labels to
    // exist.
    ApplyFontDistances();
}

// Margins and fonts follow the box's font: the product name half as large
// again and bold, the loading panel bold.
void TAboutBox::ApplyFontDistances()
{
    auto* outer = static_cast<QVBoxLayout*>(layout());
    outer->setContentsMargins(FontScaled(this, 24), FontScaled(this, 20), FontScaled(this, 24),
                              FontScaled(this, 16));
    outer->setSpacing(FontScaled(this, 6));
    auto* inner = findChild<QFrame*>(QStringLiteral("InfoPanel"))->layout();
    inner->setContentsMargins(FontScaled(this, 20), FontScaled(this, 16), FontScaled(this, 20),
                              FontScaled(this, 16));
    QFont big = font();
    // A font set in pixels reports a point size of -1, so its pixel size is scaled instead: 8 pt
    // becomes 12 pt, and 13 px becomes 19 px through integer arithmetic.
    if (big.pointSizeF() > 0) {
        big.setPointSizeF(big.pointSizeF() * 1.5);
    } else {
        big.setPixelSize(big.pixelSize() * 3 / 2);
    }
    big.setBold(true);
    FProductName->setFont(big);
    QFont loading = font();
    loading.setBold(true);
    FLoadingPanel->setFont(loading);
}

// A font so large that the lines would run off the screen wraps them instead.
void TAboutBox::FitScreen()
{
    auto* panel = findChild<QFrame*>(QStringLiteral("InfoPanel"));
    const QList<QLabel*> lines = panel->findChildren<QLabel*>();
    const auto wrap = [&](bool on) {
        for (QLabel* l : lines) l->setWordWrap(on);
        panel->layout()->invalidate();
        panel->updateGeometry();
        layout()->invalidate();
    };
    // An earlier showing may have left the lines wrapped and the width capped, so both are undone
    // first and sizeHint reports the unwrapped width.
    wrap(false);
    setMaximumWidth(QWIDGETSIZE_MAX);
    const QScreen* shownOn = screen();
    // Without a screen to measure, the lines stay unwrapped.
    if (!shownOn) return;
    // For example, a screen 1920 wide available gives a limit of 1728.
    const int limit = shownOn->availableGeometry().width() * 9 / 10;
    if (sizeHint().width() <= limit) return;
    wrap(true);
    setMaximumWidth(limit);
    // Wrapped lines need a height that follows the width.
    const int width = std::min(limit, sizeHint().width());
    resize(width, layout()->totalHeightForWidth(width));
}

void TAboutBox::setVisible(bool visible)
{
    if (visible) FitScreen();
    QDialog::setVisible(visible);
}

void TAboutBox::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    // The check keeps this from running before the constructor has made the labels and the layouts
    // it touches.
    if (event->type() == QEvent::FontChange && FLoadingPanel) ApplyFontDistances();
}

void TAboutBox::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // The covering panel sits in no layout, so it is stretched over the whole box after every
    // resize.
    if (FLoadingPanel) FLoadingPanel->setGeometry(rect());
}

void TAboutBox::HideLoadingPanel() { FLoadingPanel->hide(); }
bool TAboutBox::LoadingPanelVisible() const { return FLoadingPanel->isVisible(); }
