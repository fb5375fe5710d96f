#pragma once
// The writing operations through which every report is written.  Report
// generators never format text themselves: they call these operations, and
// the back end decides where the text goes.  The Output window implements
// them on its rich-text document; TDirectOutput draws straight onto the pages
// of a print job (printer or PDF file).
//
// Units: positions, indents, widths and heights are in inches (floating
// point); text sizes are in points; colours are RGB values in the Windows
// layout 0x00BBGGRR (0 = black, 0xFFFFFF = white).
#include <cstdint>
#include <string>

// Alignment codes (SetParagraph).
constexpr int ALIGN_LEFT = 1024;
constexpr int ALIGN_CENTER = 1;
constexpr int ALIGN_RIGHT = 2;
constexpr int ALIGN_JUSTIFY = 2048;  // laid out as left-aligned by the direct back end

// Border bits of a paragraph (SetParagraph), OR-ed together.
constexpr int BORDER_TOP = 16;
constexpr int BORDER_BOTTOM = 32;
constexpr int BORDER_LEFT = 64;
constexpr int BORDER_RIGHT = 128;
constexpr int BORDER_ALL = 240;

// Style bits of WriteText and of TOutputFont::Style, OR-ed together.
constexpr int STYLE_NONE = 0;
constexpr int STYLE_BOLD = 1;
constexpr int STYLE_ITALIC = 2;
constexpr int STYLE_UNDERLINE = 4;

// Tab kinds (SetTab).
constexpr int TAB_LEFT = 0;
constexpr int TAB_RIGHT = 1;
constexpr int TAB_CENTER = 2;
constexpr int TAB_DECIMAL = 3;

// RGB colour, Windows layout 0x00BBGGRR.
using TColor = std::uint32_t;
constexpr TColor COLOR_BLACK = 0x000000;
constexpr TColor COLOR_WHITE = 0xFFFFFF;
// Builds a colour from its red, green and blue parts (0-255 each).
constexpr TColor RGBColor(int r, int g, int b)
{
    return TColor(r & 255) | (TColor(g & 255) << 8) | (TColor(b & 255) << 16);
}

// A font as the writing operations see it: name, size in points, style bits
// (STYLE_BOLD, STYLE_ITALIC, STYLE_UNDERLINE) and colour.
struct TOutputFont {
    std::string Name = "Times New Roman";
    double Size = 11;
    int Style = STYLE_NONE;
    TColor Color = COLOR_BLACK;
    bool operator==(const TOutputFont&) const = default;
};

// The report generator whose steps a print job runs (TReportHandler derives
// from it).  The job calls ShowProgress, then Step, until Step returns true.
class TOutputHandler {
public:
    virtual ~TOutputHandler() = default;
    // Puts the generator's progress where the user can see it.
    virtual void ShowProgress() = 0;
    // Writes the next part of the report; true once the report is complete.
    virtual bool Step() = 0;
    // Who publishes what the handler writes: a PDF file of it names the
    // publisher as its creator and producer.  Empty: the writer's own name.
    virtual std::string PublisherName() const { return {}; }
};

class TOutputWriter {
public:
    virtual ~TOutputWriter() = default;

    // Starts a report: remembers the handler (may be null), applies the page
    // margins and the output font of the settings, forgets the paragraph and
    // line state of the previous report.
    virtual void PrepareDocument(TOutputHandler* Handler) = 0;

    // Writes Text (UTF-8, may be empty) word-wrapped within the current
    // paragraph.  Size > 0 is the point size; Size <= 0 is relative to the
    // output font: its size minus Size (0 = the font's size, -2 = two points
    // larger).  Style: STYLE_* bits.  NewLine ends the line after the text.
    // A CR LF pair inside Text also ends the line.
    virtual void WriteText(const std::string& Text, int Size, int Style, bool NewLine) = 0;

    // An empty line: WriteText("", 8, STYLE_NONE, true).
    virtual void WriteBlankLine() = 0;

    // Paragraph format for the text that follows.  Align: ALIGN_* code;
    // Borders: BORDER_* bits; FirstIndent (first line) and LeftIndent
    // (following lines) are measured from the left margin, RightIndent from
    // the right margin, all in inches; Shading: percent 0-100.
    virtual void SetParagraph(int Align, int Borders, double FirstIndent, double LeftIndent,
                              double RightIndent, int Shading) = 0;

    // Back to the plain paragraph: SetParagraph(ALIGN_LEFT, 0, 0, 0, 0, 0).
    virtual void ResetParagraph() = 0;

    // Starts a centred, framed paragraph one inch in from both margins.
    virtual void BeginBox() = 0;
    // Ends the box (drawing its frame in direct output) and resets the paragraph.
    virtual void EndBox() = 0;

    // Adds a tab stop of Kind (TAB_*) at Position inches from the left margin;
    // ClearFirst removes all tab stops before.
    virtual void SetTab(int Kind, bool ClearFirst, double Position) = 0;

    // A filled rectangle of Color, X inches from the left margin and Y inches
    // below the top of the current line, Width by Height inches; a Height
    // below 0.0101 draws a horizontal rule instead.  Callers call GoToEnd
    // afterwards to put the text position back.
    virtual void DrawBox(TColor Color, double X, double Y, double Width, double Height) = 0;

    // Width in inches available to the current paragraph's lines.
    virtual double GetTextWidth() = 0;

    // Starts a new page.
    virtual void PageBreak() = 0;
    // Starts one more page when the job prints on both sides (so the next
    // section begins on the front of a sheet); nothing otherwise.
    virtual void DuplexPageBreak() = 0;

    // Moves the text position to the end (on screen) or back to the start of
    // the current line (direct output).
    virtual void GoToEnd() = 0;
    virtual void GoToStart() = 0;

    // Remembers the text position, and returns to it.
    virtual void SavePosition() = 0;
    virtual void RestorePosition() = 0;

    // The text position as a character count from the start of the document;
    // always 0 in direct output (a direct report always starts a fresh job).
    virtual int GetPosition() = 0;
    // Moves the on-screen insertion point to Pos and shows it.
    virtual void ShowPosition(int Pos) = 0;

    // Repainting of the on-screen document while a report is written.
    virtual void SuspendPaint() = 0;
    virtual void ResumePaint() = 0;
    virtual void RefreshView() = 0;
    virtual void Repaginate() = 0;

    // Font of the text that follows: name, style and colour (direct output
    // leaves the size to WriteText).
    virtual void SetFont(const TOutputFont& Font) = 0;

    // --- measuring, for tables that keep their rows on one page ---------------
    // The width in inches Text (UTF-8, one line, no tabs) takes in the current
    // font at Size (as WriteText reads it) and Style.  The base estimates half
    // the font size per character.
    virtual double MeasureText(const std::string& Text, int Size, int Style);
    // Whether Lines more lines of text at Size fit on the current page below
    // the text position, so that a table row of that many lines written now
    // would not run onto the next page.  A back end that does not lay out
    // pages says yes.
    virtual bool LinesFit(int Lines, int Size);
};
