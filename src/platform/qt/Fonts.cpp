/*
 * Converts font descriptions from the settings to QFonts and back, and scales layout distances by
 * a font's line height. A screen font gets a pixel size, taken directly from a negative height or
 * found by binary search for a positive cell height. The output font gets a point size. Colours
 * are packed with red in the low byte, green above it and blue above that.
 */
#include "platform/qt/Fonts.h"

#include "app/Defaults.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QWidget>
#include <cmath>

namespace {

// The line height the layout distances were drawn for.
constexpr int kDesignLineHeight = 18;

QFont Styled(const TFontSpec& described)
{
    QFont font;
    if (!described.Name.empty()) font.setFamily(QString::fromStdString(described.Name));
    font.setBold(described.Bold);
    font.setItalic(described.Italic);
    return font;
}

// The largest pixel size whose line is at most cellHeight high.
int PixelSizeForCell(QFont font, int cellHeight)
{
    int low = 1, high = cellHeight;
    while (low < high) {
        // Rounding up keeps the loop moving when high is low + 1; with rounding down, low = mid
        // would repeat forever.
        const int mid = (low + high + 1) / 2;
        font.setPixelSize(mid);
        if (QFontMetrics(font).height() <= cellHeight) {
            low = mid;
        } else {
            high = mid - 1;
        }
    }
    // Never below 1, even when no size fits the cell.
    return low;
}

}  // namespace

QFont MakeScreenFont(const TFontSpec& described)
{
    QFont font = Styled(described);
    if (described.Height < 0) {
        font.setPixelSize(-described.Height);
    } else if (described.Height > 0) {
        font.setPixelSize(PixelSizeForCell(font, described.Height));
    }
    return font;
}

QFont MakeOutputFont(const TFontSpec& described)
{
    QFont font = Styled(described);
    font.setPointSize(OutputPointSize(described));
    return font;
}

TFontSpec ScreenFontSpec(const QFont& font, const QColor& color)
{
    TFontSpec described;
    described.Name = font.family().toStdString();
    described.Color = ColorValue(color);
    described.Bold = font.bold();
    described.Italic = font.italic();
    // A font set in points has no pixel size of its own, so QFontInfo gives the one it resolves
    // to; the sign marks it as a character height.
    described.Height = -(font.pixelSize() > 0 ? font.pixelSize() : QFontInfo(font).pixelSize());
    return described;
}

TFontSpec OutputFontSpec(const QFont& font, const QColor& color)
{
    TFontSpec described;
    described.Name = font.family().toStdString();
    described.Color = ColorValue(color);
    described.Bold = font.bold();
    described.Italic = font.italic();
    const double points = font.pointSizeF() > 0 ? font.pointSizeF() : QFontInfo(font).pointSizeF();
    described.Size = static_cast<int>(std::lround(points));
    return described;
}

QColor FontColor(const TFontSpec& described)
{
    if (described.Color < 0) return {};
    // Example: the value 255 gives red 255, green 0, blue 0.
    return QColor(described.Color & 0xFF, (described.Color >> 8) & 0xFF, (described.Color >> 16) & 0xFF);
}

int ColorValue(const QColor& color)
{
    // An invalid colour is stored as 0, which reads back as black.
    if (!color.isValid()) return 0;
    return color.red() | (color.green() << 8) | (color.blue() << 16);
}

int FontScaled(const QFont& font, int pixels)
{
    const int line = QFontMetrics(font).height();
    if (line <= kDesignLineHeight) return pixels;
    // Rounds to the nearest pixel: on a 24-pixel line, 10 pixels become (240 + 9) / 18 = 13.
    return (pixels * line + kDesignLineHeight / 2) / kDesignLineHeight;
}

int FontScaled(const QWidget* widget, int pixels) { return FontScaled(widget->font(), pixels); }
