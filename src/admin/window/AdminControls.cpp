/*
 * The text panels and answer buttons of the administration window. TTextPanel lays its label out
 * by hand, inset by a hundredth of the screen size. It either grows to fit its text or centres the
 * label, and it redoes this on every resize, text change and font change. TChoiceButton picks one
 * of six resource pictures by its value and its height, and reloads the picture whenever either
 * changes.
 */
#include "admin/window/AdminControls.h"

#include <QEvent>
#include <QGuiApplication>
#include <QIcon>
#include <QLabel>
#include <QScreen>
#include <algorithm>

// The answer pictures are compiled into this library; a static library must
// register them itself.
static void LoadAdminPictures()
{
    // The initializer of a function-local static runs once per process, so the resources are
    // registered only when the first button is created. Q_INIT_RESOURCE cannot be used inside a
    // namespace, which is why this is a file-level function.
    static const bool loaded = [] {
        Q_INIT_RESOURCE(AdminPictures);
        return true;
    }();
    (void)loaded;
}

namespace {
QSize ScreenSize(const QWidget* widget)
{
    const QScreen* screen = widget->screen() ? widget->screen() : QGuiApplication::primaryScreen();
    // With no screen at all, the insets are worked out as for a 1024 x 768 screen.
    return screen ? screen->geometry().size() : QSize(1024, 768);
}
}  // namespace

TTextPanel::TTextPanel(QWidget* parent) : QFrame(parent)
{
    FLabel = new QLabel(this);
    FLabel->setObjectName(QStringLiteral("TextLabel"));
    FLabel->setWordWrap(true);
    FLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    FLabel->setAttribute(Qt::WA_TranslucentBackground);
    FLabel->setTextFormat(Qt::PlainText);
}

void TTextPanel::SetText(const QString& text)
{
    FLabel->setText(text);
    LayoutLabel();
}

QString TTextPanel::Text() const { return FLabel->text(); }

void TTextPanel::SetAutoSize(bool on)
{
    FAutoSize = on;
    LayoutLabel();
}

int TTextPanel::HeightForText(int width) const
{
    const QSize screen = ScreenSize(this);
    const int labelWidth = std::max(1, width - 2 * (screen.width() / 100));
    return FLabel->heightForWidth(labelWidth) + 2 * (screen.height() / 100);
}

void TTextPanel::LayoutLabel()
{
    // The auto-size resize below raises resizeEvent, which calls back into this method. The flag
    // stops that re-entry.
    if (FLayingOut) return;
    FLayingOut = true;
    // On a 1920 x 1080 screen the insets are 19 and 10, so a 600-wide panel gets a 562-wide label
    // and HeightForText adds 20 to the label's height.
    const QSize screen = ScreenSize(this);
    const int insetX = screen.width() / 100;
    const int insetY = screen.height() / 100;
    if (FAutoSize) resize(width(), HeightForText(width()));
    const int labelWidth = std::max(1, width() - 2 * insetX);
    const int textHeight = std::max(1, FLabel->heightForWidth(labelWidth));
    if (FAutoSize) {
        FLabel->setGeometry(insetX, insetY, labelWidth, textHeight);
    } else {
        // Centred in the panel, never above 1 pixel from its top; a text
        // taller than the panel is cut at the bottom, not at the top.
        const int labelHeight = std::max(1, std::min(textHeight, height() - 2));
        // Example: a 100-pixel panel holding 300 pixels of text gets a 98-pixel label at y 1.
        FLabel->setGeometry(insetX, std::max(1, (height() - labelHeight) / 2), labelWidth, labelHeight);
    }
    FLayingOut = false;
}

void TTextPanel::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    LayoutLabel();
}

void TTextPanel::changeEvent(QEvent* event)
{
    QFrame::changeEvent(event);
    if (event->type() == QEvent::FontChange) LayoutLabel();
}

TInstructPanel::TInstructPanel(QWidget* parent) : TTextPanel(parent) {}

TChoiceButton::TChoiceButton(QWidget* parent) : QPushButton(parent)
{
    LoadAdminPictures();
    setCheckable(false);
    setAutoDefault(false);
    LoadPicture();
}

QString TChoiceButton::PictureFor(bool on, int height)
{
    // Example: a 30-pixel-high button gets "ON20" or "OFF20".
    const char* size = height >= 45 ? "40" : height >= 25 ? "20" : "10";
    return QString::fromLatin1(on ? "ON" : "OFF") + QString::fromLatin1(size);
}

void TChoiceButton::SetValue(bool on)
{
    // The constructor always loads a picture, so after construction only a changed value reaches
    // LoadPicture.
    if (FValue == on && !FPicture.isEmpty()) return;
    FValue = on;
    LoadPicture();
}

void TChoiceButton::LoadPicture()
{
    const QString name = PictureFor(FValue, height());
    // The name encodes both the value and the size, so an unchanged name means neither changed and
    // the icon is kept.
    if (name == FPicture) return;
    FPicture = name;
    // QIcon picks the "@2x" picture on screens that need it.
    setIcon(QIcon(QStringLiteral(":/admin/") + name + QStringLiteral(".png")));
    // The icon side is read back from the name's suffix, so it always matches the picture chosen.
    const int side = name.endsWith(QLatin1String("40")) ? 40 : name.endsWith(QLatin1String("20")) ? 20 : 10;
    setIconSize(QSize(side, side));
    // What a screen reader says, since the picture alone says it to the eye.
    setAccessibleDescription(FValue ? QStringLiteral("chosen") : QStringLiteral("not chosen"));
}

void TChoiceButton::resizeEvent(QResizeEvent* event)
{
    QPushButton::resizeEvent(event);
    LoadPicture();
}
