#pragma once
// Metrics of the standard PDF fonts (Times, Helvetica, Courier, each in four
// faces), which every PDF viewer has and which we therefore never embed.  The
// widths here are both the ones our layout measures with and the ones each
// font object declares, so a viewer puts every glyph where we measured it.
#include <cstdint>
#include <string>

struct TPdfStandardFont {
    const char* BaseFont;         // "Times-Roman", "Helvetica-BoldOblique", ...
    const std::uint16_t* Widths;  // WinAnsi codes 32..255, thousandths of the size
    int Flags;                    // font descriptor flags
    int BBox[4];
    int ItalicAngle;
    int Ascent, Descent, CapHeight, XHeight, StemV;
    int UnderlinePosition, UnderlineThickness;
    // Line spacing, ascent above the baseline and descent below it, in
    // thousandths of the size, as the matching Windows fonts (Times New Roman,
    // Arial, Courier New) report them, so lines are as high as the original's.
    int LineAscent, LineDescent;
};

enum class TPdfFamily { Times, Helvetica, Courier };

// The standard family that stands in for a font name: monospaced names map to
// Courier, sans-serif names (Arial, Helvetica, Verdana, "MS Sans Serif", ...)
// to Helvetica, everything else (Times New Roman, Garamond, ...) to Times.
TPdfFamily PdfFamilyOf(const std::string& fontName);

// One of the twelve faces: index = family * 4 + (bold ? 1 : 0) + (italic ? 2 : 0).
const TPdfStandardFont& PdfStandardFont(int index);
int PdfStandardFontIndex(TPdfFamily family, bool bold, bool italic);

// Width of one WinAnsi code in thousandths of the size; control codes are 0.
inline int PdfGlyphWidth(const TPdfStandardFont& f, unsigned char c) { return c < 32 ? 0 : f.Widths[c - 32]; }
