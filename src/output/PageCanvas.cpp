/*
 * Implements the device-independent part of the page canvas: job and page sequencing, line
 * placement, font metrics in inches, text placement and tab stops. Device work goes through the
 * virtual hooks. BeginJob starts the job and its first page, and NewPage finishes the previous
 * page before homing the pen on the next. EndJob and AbortJob act only while Running is set. Text
 * is measured glyph by glyph with CharWidth and drawn on Baseline, which follows LineTop and the
 * current font's ascent.
 */
#include "output/PageCanvas.h"

#include <algorithm>
#include <cmath>

namespace {
// A tab stop counts as "right of the pen" only when it is clearly right of it,
// so rounding in the pen position never sends text to the same stop twice.
constexpr double kTabEpsilon = 0.0001;
// Spacing in inches of the default stops that NextTabStop counts from the left margin.
constexpr double kDefaultTabInterval = 0.5;
}  // namespace

void TPageCanvas::BeginJob()
{
    Page = 0;
    StartJob();
    // Running is set only once StartJob has returned, so a StartJob that throws leaves EndJob and
    // AbortJob doing nothing.
    Running = true;
    NewPage();
}

void TPageCanvas::EndJob()
{
    if (!Running) return;
    FinishPage();
    Running = false;
    FinishJob();
}

void TPageCanvas::AbortJob()
{
    if (!Running) return;
    Running = false;
    CancelJob();
}

void TPageCanvas::SetMargins(double top, double bottom, double left, double right)
{
    MarginTop = top;
    MarginBottom = bottom;
    MarginLeft = left;
    MarginRight = right;
    SectionLeft = left;
    // SectionRight and SectionBottom are fixed from the current PageWidth and PageHeight, so a
    // later paper or orientation change does not move them.
    SectionRight = PageWidth() - right;
    SectionBottom = PageHeight() - bottom;
}

void TPageCanvas::SetLineTop(double top)
{
    LineTop = top;
    Baseline = top + FontAscent();
}

void TPageCanvas::Home()
{
    XPos = SectionLeft;
    SetLineTop(MarginTop);
}

void TPageCanvas::AdjustLine() { Baseline = LineTop + FontAscent(); }

void TPageCanvas::NewLine()
{
    SetLineTop(LineTop + FontLineHeight());
    XPos = SectionLeft;
}

void TPageCanvas::PushFont() { FontStack.push_back({Font}); }

void TPageCanvas::PopFont()
{
    if (FontStack.empty()) return;
    Font = FontStack.back().Font;
    FontStack.pop_back();
}

double TPageCanvas::FontAscent()
{
    int ascent = 0, descent = 0;
    LineMetrics(ascent, descent);
    // Metrics are thousandths of the point size and a point is 1/72 inch: an ascent of 891 at 11
    // points gives 891 × 11 / 72000 ≈ 0.136 inch.
    return ascent * Font.Size / 72000.0;
}

double TPageCanvas::FontLineHeight()
{
    int ascent = 0, descent = 0;
    LineMetrics(ascent, descent);
    return (ascent + descent) * Font.Size / 72000.0;
}

double TPageCanvas::TextWidth(std::string_view text)
{
    double w = 0;
    for (unsigned char c : text) w += CharWidth(c);
    return w;
}

void TPageCanvas::PrintSegment(std::string_view text, double x)
{
    if (!text.empty()) DrawText(x, Baseline, text);
    XPos = x + TextWidth(text);
}

void TPageCanvas::PrintLeft(std::string_view text, double x) { PrintSegment(text, x); }

void TPageCanvas::PrintRight(std::string_view text, double x) { PrintSegment(text, x - TextWidth(text)); }

void TPageCanvas::PrintCenter(std::string_view text, double x)
{
    PrintSegment(text, x - TextWidth(text) / 2);
}

void TPageCanvas::PrintTab(std::string_view text)
{
    std::size_t start = 0;
    TTabJustify justify = TTabJustify::Left;
    double stop = XPos;
    for (;;) {
        std::size_t tab = text.find('\t', start);
        std::string_view segment =
            text.substr(start, tab == std::string_view::npos ? text.npos : tab - start);
        switch (justify) {
        case TTabJustify::Left:
            PrintSegment(segment, stop);
            break;
        case TTabJustify::Right:
            PrintSegment(segment, stop - TextWidth(segment));
            break;
        case TTabJustify::Center:
            PrintSegment(segment, stop - TextWidth(segment) / 2);
            break;
        }
        if (tab == std::string_view::npos) break;
        start = tab + 1;
        // The next stop is sought from where the previous segment ended, so text that ran past a
        // stop jumps to the one after it.
        const TTabStop next = NextTabStop(XPos);
        stop = next.Position;
        justify = next.Justify;
        XPos = stop;
    }
}

TTabStop TPageCanvas::NextTabStop(double x) const
{
    // Tabs is sorted, so the first match is the nearest stop to the right.
    auto next = std::find_if(Tabs.begin(), Tabs.end(),
                             [&](const TTabStop& t) { return t.Position > x + kTabEpsilon; });
    if (next != Tabs.end()) return *next;
    // Without one, the next half inch from the left margin.
    const double steps = (x - MarginLeft) / kDefaultTabInterval;
    // With the left margin at 0.75 and x at 1.3, steps is 1.1 and the stop is 0.75 + 2 × 0.5 =
    // 1.75. An x exactly on 1.25 also gives 1.75, and an x left of the margin gives margin plus
    // half an inch.
    return {MarginLeft + (std::max(0.0, std::floor(steps + kTabEpsilon)) + 1) * kDefaultTabInterval,
            TTabJustify::Left};
}

void TPageCanvas::SetTab(double position, TTabJustify justify)
{
    // upper_bound places a new stop after any with the same position, so duplicates are kept in
    // the order they were set.
    auto at = std::upper_bound(Tabs.begin(), Tabs.end(), position,
                               [](double p, const TTabStop& t) { return p < t.Position; });
    Tabs.insert(at, TTabStop{position, justify});
}

void TPageCanvas::NewPage()
{
    if (Page > 0) FinishPage();
    ++Page;
    StartPage();
    Home();
    if (OnNewPage) OnNewPage(Page);
}

void TPageCanvas::LineTo(double x, double y)
{
    if (!Pen.Clear) DrawLine(PenX, PenY, x, y);
    PenX = x;
    PenY = y;
}

void TPageCanvas::Rectangle(double x1, double y1, double x2, double y2)
{
    if (Brush.Clear && Pen.Clear) return;
    DrawRect(std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2));
}
