#pragma once
// The Output window's document, held without any widget: the page, then its
// paragraphs, each with its format, its runs of text and the drawing objects
// anchored to it.  Lengths are twips (1/1440 inch); colours are RGB values in
// the Windows layout 0x00BBGGRR.  Text is UTF-8; within a run '\t' is a tab
// and '\n' a line break inside the paragraph.
#include <cstdint>
#include <string>
#include <vector>

using TRtfColor = std::uint32_t;

enum class TRtfAlign { Left, Centre, Right, Justify };
enum class TRtfTabKind { Left, Right, Centre, Decimal };

// Border bits of a paragraph, the same as those of the writing operations.
constexpr int RTF_BORDER_TOP = 16;
constexpr int RTF_BORDER_BOTTOM = 32;
constexpr int RTF_BORDER_LEFT = 64;
constexpr int RTF_BORDER_RIGHT = 128;
constexpr int RTF_BORDER_ALL = 240;

struct TRtfTabStop {
    TRtfTabKind Kind = TRtfTabKind::Left;
    int Position = 0;  // from the left margin
    bool operator==(const TRtfTabStop&) const = default;
};

struct TRtfCharFormat {
    std::string FontName = "Times New Roman";
    int HalfPoints = 24;  // the size in half points, as RTF counts it
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    TRtfColor Color = 0;
    bool operator==(const TRtfCharFormat&) const = default;
};

struct TRtfRun {
    std::string Text;
    TRtfCharFormat Format;
    bool operator==(const TRtfRun&) const = default;
};

struct TRtfParaFormat {
    TRtfAlign Align = TRtfAlign::Left;
    int Borders = 0;  // RTF_BORDER_* bits
    int LeftIndent = 0;
    int RightIndent = 0;
    int FirstIndent = 0;  // relative to the left indent, negative for a hanging first line
    int Shading = 0;      // hundredths of a percent, 0..10000
    std::vector<TRtfTabStop> Tabs;
    bool PageBreakBefore = false;
    bool operator==(const TRtfParaFormat&) const = default;
};

// A filled rectangle placed from the left margin (X) and from the top of the
// paragraph it belongs to (Y); it moves with that paragraph.
struct TRtfDrawObject {
    int X = 0;
    int Y = 0;
    int Width = 0;
    int Height = 0;
    TRtfColor FillColor = 0;
    bool operator==(const TRtfDrawObject&) const = default;
};

struct TRtfParagraph {
    TRtfParaFormat Format;
    std::vector<TRtfRun> Runs;
    // The paragraph mark's own format: an empty line keeps the size it was written in.
    TRtfCharFormat MarkFormat;
    std::vector<TRtfDrawObject> Objects;
    std::string Text() const;
    bool operator==(const TRtfParagraph&) const = default;
};

struct TRtfDocument {
    int PaperWidth = 12240;  // Letter
    int PaperHeight = 15840;
    int MarginLeft = 1440;
    int MarginRight = 1440;
    int MarginTop = 1440;
    int MarginBottom = 1440;
    std::vector<TRtfParagraph> Paragraphs;
    // The text of every paragraph, each followed by '\n'.
    std::string PlainText() const;
    bool operator==(const TRtfDocument&) const = default;
};
