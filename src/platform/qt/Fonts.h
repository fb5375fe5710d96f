#pragma once
// Fonts as the settings keep them (TFontSpec) and as Qt draws them.
//
// Screen fonts (the windows', the administration's) carry a height in pixels
// in the settings' convention: a negative height is the character height, a
// positive one the cell height (character and internal leading, the line a
// label needs); 0 keeps the toolkit's size.  The output font carries a size
// in points.  The colour is not part of a QFont: FontColor and ColorValue
// convert the settings' integer colour value (blue * 65536 + green * 256 +
// red; negative values name a desktop colour, the toolkit's text colour here).
#include "platform/FontDescription.h"

#include <QColor>
#include <QFont>

class QWidget;

QFont MakeScreenFont(const TFontSpec& described);
QFont MakeOutputFont(const TFontSpec& described);
// The settings' description of a font chosen in a font dialog: screen fonts get their
// character height in pixels (negative), the output font its size in points.
TFontSpec ScreenFontSpec(const QFont& font, const QColor& color = QColor(Qt::black));
TFontSpec OutputFontSpec(const QFont& font, const QColor& color = QColor(Qt::black));

// Invalid (the toolkit's own text colour) for a desktop colour.
QColor FontColor(const TFontSpec& described);
int ColorValue(const QColor& color);

// A distance the layout gives in pixels (margins, gaps, the width of a
// panel), for a window in this font.  The distances were drawn for the
// program's default screen font, 15-pixel characters on lines of 18 pixels;
// for a larger font they grow in proportion, so nothing is clipped.  They
// never shrink below the pixels given.
int FontScaled(const QFont& font, int pixels);
int FontScaled(const QWidget* widget, int pixels);
