#pragma once
// The page canvas of a print job: what the direct layout engine (TDirectOutput)
// draws on.  It keeps the page geometry and the text position (margins, the
// section text is laid into, the pen, the current line's top and baseline),
// the font, tab stops, brush and pen, and lays text out on the current line.
// A concrete canvas (our PDF renderer, the printer canvas) supplies only the
// page size, the font metrics and the drawing itself.
//
// All lengths are in inches, positions absolute on the page from its top left
// corner, y growing downwards.  Text is Windows-1252 (the code page the PDF
// fonts are encoded in); control characters are neither measured nor drawn.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "output/OutputWriter.h"

// Justification of a tab stop: the text after the tab starts at the stop,
// ends at it, or is centred on it.
enum class TTabJustify { Left, Right, Center };

struct TTabStop {
    double Position = 0;  // inches from the page's left edge
    TTabJustify Justify = TTabJustify::Left;
};

// Two-sided printing of the job.
enum class TDuplexMode { Simplex, LongEdge, ShortEdge };

struct TCanvasFont {
    std::string Name = "Times New Roman";
    double Size = 11;  // points
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    TColor Color = COLOR_BLACK;
    bool operator==(const TCanvasFont&) const = default;
};

struct TCanvasBrush {
    TColor Color = COLOR_WHITE;
    bool Clear = false;  // no fill
};

struct TCanvasPen {
    TColor Color = COLOR_BLACK;
    bool Clear = false;  // no outline
    // Width in dots of 1/300 inch; -1 (or 0) is the thinnest line the device draws.
    double Width = -1;
};

// Font, line height and text position that a font save remembers.
struct TCanvasFontState {
    TCanvasFont Font;
};

class TPageCanvas {
public:
    virtual ~TPageCanvas() = default;

    // --- the print job -----------------------------------------------------
    // Job set-up, before BeginJob.  Each concrete canvas honours what its
    // device can do; the defaults remember the values.
    virtual void SetTitle(const std::string& title) { JobTitle = title; }
    // Chooses the printer named (exactly, else the first whose name followed by
    // " on " and its port contains the text, ignoring case).  False: none
    // matched, the current printer stays.
    virtual bool SelectPrinter(const std::string& name) { return false; }
    virtual void SetCopies(int copies) { Copies = copies; }
    virtual void SetCollate(bool collate) { Collate = collate; }
    virtual void SetDuplex(TDuplexMode mode) { Duplex = mode; }
    // Paper whose name contains `name`, ignoring case; false when none does.
    virtual bool SelectPaper(const std::string& name) { return false; }
    // Paper by Windows paper code; 1 is Letter.
    virtual void SetPaperCode(int code) {}
    virtual void SetLandscape(bool landscape) { Landscape = landscape; }
    // Paper source by name; during a job it applies from the page that begins next.
    virtual bool SelectBin(const std::string& name)
    {
        Bin = name;
        return false;
    }

    // Starts the job (opens the file or the printer) and its first page.
    void BeginJob();
    // Finishes the last page and completes the job.
    void EndJob();
    // Gives the job up after an error: nothing is printed or left behind.
    void AbortJob();
    bool JobRunning() const { return Running; }

    // Raised whenever a page begins, with its number (1 for the first).
    std::function<void(int page)> OnNewPage;
    int PageNumber() const { return Page; }

    std::string JobTitle;
    int Copies = 1;
    bool Collate = false;
    TDuplexMode Duplex = TDuplexMode::Simplex;
    bool Landscape = false;
    std::string Bin;

    // --- page geometry -----------------------------------------------------
    virtual double PageWidth() const = 0;
    virtual double PageHeight() const = 0;
    // Setting the margins also sets the section to them.
    void SetMargins(double top, double bottom, double left, double right);
    double MarginLeft = 0.75, MarginRight = 0.75, MarginTop = 0.5, MarginBottom = 0.5;
    // The band text is laid into, and the limit below which a line overflows.
    double SectionLeft = 0.75, SectionRight = 7.75, SectionBottom = 10.5;

    // --- text position -----------------------------------------------------
    double XPos = 0;      // the pen
    double LineTop = 0;   // top of the current line
    double Baseline = 0;  // baseline of the current line
    // Sets the line top; the baseline follows for the current font.
    void SetLineTop(double top);
    // Pen to the first column of the first line of the page.
    void Home();
    // Seats the current line's baseline for the current font (after a size change).
    void AdjustLine();
    // Ends the line: the next line top is one line height (of the current
    // font) lower, the pen goes back to the section's left edge.
    void NewLine();

    // --- font --------------------------------------------------------------
    TCanvasFont Font;
    void PushFont();
    void PopFont();
    double FontAscent();                            // inches above the baseline, current font
    double FontLineHeight();                        // inches from one line top to the next, current font
    virtual double CharWidth(unsigned char c) = 0;  // inches, current font
    double TextWidth(std::string_view text);

    // --- printing text on the current line's baseline ------------------------
    // Each leaves the pen at the end of what it printed.
    void PrintLeft(std::string_view text, double x);
    void PrintRight(std::string_view text, double x);
    void PrintCenter(std::string_view text, double x);
    // Prints at the pen; each tab character moves on to the next tab stop right
    // of the pen (every half inch from the left margin when there is none), and
    // the text after it is placed by that stop's justification.
    void PrintTab(std::string_view text);

    // --- tab stops ---------------------------------------------------------
    void ClearTabs() { Tabs.clear(); }
    void SetTab(double position, TTabJustify justify);
    // The stop a tab character jumps to from x: the first stop right of x,
    // else the next half inch from the left margin (left-justified).
    TTabStop NextTabStop(double x) const;
    std::vector<TTabStop> Tabs;  // kept sorted by position

    // --- pages, brush, pen and shapes ----------------------------------------
    void NewPage();
    TCanvasBrush Brush;
    TCanvasPen Pen;
    void MoveTo(double x, double y)
    {
        PenX = x;
        PenY = y;
    }
    void LineTo(double x, double y);
    // Filled with the brush unless it is clear, outlined with the pen unless it is clear.
    void Rectangle(double x1, double y1, double x2, double y2);

protected:
    // Metrics of the current font, in thousandths of its size.
    virtual void LineMetrics(int& ascent, int& descent) = 0;
    // Draws text on a baseline in the current font (underline included).
    virtual void DrawText(double x, double baseline, std::string_view text) = 0;
    virtual void DrawLine(double x1, double y1, double x2, double y2) = 0;
    virtual void DrawRect(double x1, double y1, double x2, double y2) = 0;
    virtual void StartJob() = 0;
    virtual void StartPage() = 0;
    virtual void FinishPage() = 0;
    virtual void FinishJob() = 0;
    virtual void CancelJob() = 0;

private:
    void PrintSegment(std::string_view text, double x);
    std::vector<TCanvasFontState> FontStack;
    double PenX = 0, PenY = 0;
    int Page = 0;
    bool Running = false;
};
