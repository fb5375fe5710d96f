#include "platform/Fonts.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QWidget>
#include <cmath>

namespace {

// The line height the layout distances were drawn for.
constexpr int kDesignLineHeight = 18;
// The output font's own size, for a spec that has none.
constexpr int kDefaultOutputPoints = 11;

QFont Styled(const TFontSpec& spec)
{
    QFont font;
    if (!spec.Name.empty()) font.setFamily(QString::fromStdString(spec.Name));
    font.setBold(spec.Bold);
    font.setItalic(spec.Italic);
    return font;
}

// The largest pixel size whose line is at most cellHeight high.
int PixelSizeForCell(QFont font, int cellHeight)
{
    int low = 1, high = cellHeight;
    while (low < high) {
        const int mid = (low + high + 1) / 2;
        font.setPixelSize(mid);
        if (QFontMetrics(font).height() <= cellHeight) {
            low = mid;
        } else {
            high = mid - 1;
        }
    }
    return low;
}

}  // namespace

QFont MakeScreenFont(const TFontSpec& spec)
{
    QFont font = Styled(spec);
    if (spec.Height < 0) {
        font.setPixelSize(-spec.Height);
    } else if (spec.Height > 0) {
        font.setPixelSize(PixelSizeForCell(font, spec.Height));
    }
    return font;
}

QFont MakeOutputFont(const TFontSpec& spec)
{
    QFont font = Styled(spec);
    font.setPointSize(spec.Size > 0 ? spec.Size : kDefaultOutputPoints);
    return font;
}

TFontSpec ScreenFontSpec(const QFont& font, const QColor& color)
{
    TFontSpec spec;
    spec.Name = font.family().toStdString();
    spec.Color = ColorValue(color);
    spec.Bold = font.bold();
    spec.Italic = font.italic();
    spec.Height = -(font.pixelSize() > 0 ? font.pixelSize() : QFontInfo(font).pixelSize());
    return spec;
}

TFontSpec OutputFontSpec(const QFont& font, const QColor& color)
{
    TFontSpec spec;
    spec.Name = font.family().toStdString();
    spec.Color = ColorValue(color);
    spec.Bold = font.bold();
    spec.Italic = font.italic();
    const double points = font.pointSizeF() > 0 ? font.pointSizeF() : QFontInfo(font).pointSizeF();
    spec.Size = static_cast<int>(std::lround(points));
    return spec;
}

QColor FontColor(const TFontSpec& spec)
{
    if (spec.Color < 0) return {};
    return QColor(spec.Color & 0xFF, (spec.Color >> 8) & 0xFF, (spec.Color >> 16) & 0xFF);
}

int ColorValue(const QColor& color)
{
    if (!color.isValid()) return 0;
    return color.red() | (color.green() << 8) | (color.blue() << 16);
}

int FontScaled(const QFont& font, int pixels)
{
    const int line = QFontMetrics(font).height();
    if (line <= kDesignLineHeight) return pixels;
    return (pixels * line + kDesignLineHeight / 2) / kDesignLineHeight;
}

int FontScaled(const QWidget* widget, int pixels) { return FontScaled(widget->font(), pixels); }
