#include "output/DirectOutput.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/TextCodec.h"
#include "app/ZiaError.h"
#include "output/pdf/PdfCanvas.h"

namespace {
// Lengths that differ by less than this are the same position.
constexpr double kEps = 1e-9;
const char* const kJobTitle = "NorvaSoft for Windows";
const char* const kPrintingHint = "Printing Report";

void TrimTrailingSpaces(std::string& s)
{
    while (!s.empty() && s.back() == ' ') s.pop_back();
}
}  // namespace

TDirectOutput::TDirectOutput(const TDefaults& settings) : Settings(settings) {}

TDirectOutput::~TDirectOutput() = default;

// --- the job -------------------------------------------------------------------

void TDirectOutput::SetDestination(TDestination destination)
{
    FDestination = destination;
    if (destination == TDestination::PDF) {
        FJobDestination = TDestination::PDF;
        FOutputFileName = FPDFFileName;
    } else if (destination == TDestination::Printer) {
        FJobDestination = TDestination::Printer;
        FOutputFileName.clear();
    }
}

void TDirectOutput::SetPDFFileName(const std::string& name)
{
    FPDFFileName = name;
    if (!name.empty()) FOutputFileName = name;
}

void TDirectOutput::SetBin(const std::string& name)
{
    FBin = name;
    if (FBin2.empty()) FBin2 = name;
    if (JobCanvas && FJobDestination == TDestination::Printer && JobCanvas->JobRunning())
        JobCanvas->SelectBin(name);
}

void TDirectOutput::SetBin2(const std::string& name)
{
    FBin2 = name;
    if (JobCanvas && FJobDestination == TDestination::Printer && JobCanvas->JobRunning())
        JobCanvas->SelectBin(name);
}

void TDirectOutput::RunPrintJob()
{
    std::unique_ptr<TPageCanvas> canvas;
    if (FJobDestination == TDestination::PDF) {
        if (FOutputFileName.empty()) throw ZiaIOError(0, "No PDF file name was given for the report");
        auto pdf = std::make_unique<TPdfCanvas>(FOutputFileName);
        const std::string publisher = Handler ? Handler->PublisherName() : std::string();
        pdf->Creator = publisher.empty() ? PublisherName : publisher;
        canvas = std::move(pdf);
    } else {
        if (PrinterCanvasFactory) canvas = PrinterCanvasFactory();
        if (!canvas) throw ZiaIOError(0, "No printer is available");
    }
    RunPrintJob(*canvas);
}

void TDirectOutput::RunPrintJob(TPageCanvas& canvas)
{
    canvas.OnNewPage = [this](int page) { ReportPrinterNewPage(page); };
    try {
        ReportPrinterBeforePrint(canvas);
        canvas.BeginJob();
        ReportPrinterPrint(canvas);
        canvas.EndJob();
    } catch (...) {
        canvas.AbortJob();
        canvas.OnNewPage = nullptr;
        JobCanvas = nullptr;
        throw;
    }
    canvas.OnNewPage = nullptr;
    JobCanvas = nullptr;
}

void TDirectOutput::ReportPrinterBeforePrint(TPageCanvas& canvas)
{
    JobCanvas = &canvas;
    if (OnHint) OnHint(kPrintingHint);
    canvas.SetTitle(kJobTitle);
    if (FJobDestination == TDestination::PDF) {
        // A PDF file is always one copy of one-sided Letter pages.
        canvas.SetCollate(false);
        canvas.SetCopies(1);
        canvas.SetDuplex(TDuplexMode::Simplex);
        if (!canvas.SelectPaper("Letter")) canvas.SetPaperCode(1);
        return;
    }
    // An empty printer name means the system's default printer.
    if (!Settings.DefaultPrinter.empty()) canvas.SelectPrinter(Settings.DefaultPrinter);
    canvas.SetCopies(Settings.Copies);
    canvas.SelectBin(FBin);
    SetPaper(Settings.PaperType, Settings.Orientation);
    SetDuplex();
    canvas.SetCollate(Settings.Collate);
}

void TDirectOutput::ReportPrinterPrint(TPageCanvas& canvas)
{
    JobCanvas = &canvas;
    SetMargins(Settings.TopMargin, Settings.BottomMargin, Settings.LeftMargin, Settings.RightMargin);
    TOutputFont font;
    font.Name = Settings.OutputFont.Name;
    font.Size = OutputPointSize(Settings.OutputFont);
    font.Style =
        (Settings.OutputFont.Bold ? STYLE_BOLD : 0) | (Settings.OutputFont.Italic ? STYLE_ITALIC : 0);
    font.Color = TColor(Settings.OutputFont.Color);
    SetFont(font);
    canvas.Font.Size = font.Size;
    canvas.Home();
    LastLineTop = canvas.LineTop;
    // Until the report sets a paragraph, lines start at the left margin.
    FirstX = LeftX = canvas.MarginLeft;
    if (Handler) {
        do {
            Handler->ShowProgress();
        } while (!Handler->Step());
    }
    // A centred line still being collected when the report ends is printed.
    if (!PendingText.empty()) PrintPiece(std::string(), true);
}

void TDirectOutput::ReportPrinterNewPage(int page)
{
    if (page == 2 && JobCanvas && FJobDestination == TDestination::Printer) JobCanvas->SelectBin(FBin2);
    // A position taken back with GoToEnd must lie on the page now being written.
    if (JobCanvas) LastLineTop = JobCanvas->LineTop;
}

void TDirectOutput::SetMargins(double Top, double Bottom, double Left, double Right)
{
    if (JobCanvas) JobCanvas->SetMargins(Top, Bottom, Left, Right);
}

void TDirectOutput::SetPaper(const std::string& Name, int Orientation)
{
    if (!JobCanvas) return;
    // An empty name would be found in every paper name: it means Letter.
    if (Name.empty() || !JobCanvas->SelectPaper(Name)) JobCanvas->SetPaperCode(1);
    JobCanvas->SetLandscape(Orientation > 0);
}

void TDirectOutput::SetDuplex()
{
    if (!JobCanvas) return;
    switch (Settings.Duplex) {
    case 1:
        JobCanvas->SetDuplex(TDuplexMode::Simplex);
        break;
    case 2:
        JobCanvas->SetDuplex(TDuplexMode::LongEdge);
        break;
    case 3:
        JobCanvas->SetDuplex(TDuplexMode::ShortEdge);
        break;
    default:
        break;
    }
}

// --- writing operations ------------------------------------------------------------

void TDirectOutput::PrepareDocument(TOutputHandler* handler)
{
    Handler = handler;
    LineOpen = false;
    ParaAlign = ALIGN_LEFT;
    PendingText.clear();
    LineMaxSize = 0;
    SavedX = SavedLineTop = 0;
    SetBin(Settings.PaperBin);
}

double TDirectOutput::PointSize(int Size) const { return double(OutputPointSize(Settings.OutputFont, Size)); }

void TDirectOutput::WriteText(const std::string& Text, int Size, int Style, bool NewLine)
{
    if (!JobCanvas) return;
    TPageCanvas& c = *JobCanvas;
    c.Font.Size = PointSize(Size);
    if (LineMaxSize == 0) c.AdjustLine();
    if (c.Font.Size > LineMaxSize) LineMaxSize = c.Font.Size;
    c.Font.Bold = (Style & STYLE_BOLD) != 0;
    c.Font.Italic = (Style & STYLE_ITALIC) != 0;
    c.Font.Underline = (Style & STYLE_UNDERLINE) != 0;
    if (!Text.empty()) {
        Wrap(Utf8ToCp1252(Text), NewLine);
    } else if (NewLine) {
        // An empty text that ends the line ends it like text would: a centred
        // line still being collected is printed first, and the next line is
        // the start of a line again.
        if (!PendingText.empty()) PrintPiece(std::string(), true);
        c.SectionLeft = FirstX;
        EndLine();
        LineOpen = false;
    }
}

void TDirectOutput::WriteBlankLine() { WriteText(std::string(), 8, STYLE_NONE, true); }

void TDirectOutput::EndLine()
{
    TPageCanvas& c = *JobCanvas;
    const double keep = c.Font.Size;
    if (LineMaxSize != 0) c.Font.Size = LineMaxSize;
    c.NewLine();  // the line is as high as the largest font used on it
    c.Font.Size = keep;
    LineMaxSize = 0;
    LastLineTop = c.LineTop;
}

std::size_t TDirectOutput::Fit(const std::string& S, double Available, bool afterTab)
{
    // reach[i]: how far right of the pen the first i characters end, laid as
    // PrintTab lays them: glyph widths add up, and a tab jumps to the next tab
    // stop, the text after it placed by that stop's justification.
    TPageCanvas& c = *JobCanvas;
    const double pen = c.XPos;
    const double limit = Available + kEps;
    std::vector<double>& reach = FitWidths;
    reach.resize(S.size() + 1);
    double stop = 0;     // where the current segment is placed, from the pen
    double segment = 0;  // width of the current segment so far
    double share = 1;    // how much of it lies right of its stop: all, half (centred), none (right)
    auto jump = [&] {
        const TTabStop next = c.NextTabStop(pen + stop + share * segment);
        stop = next.Position - pen;
        share = next.Justify == TTabJustify::Left ? 1 : next.Justify == TTabJustify::Center ? 0.5 : 0;
        segment = 0;
    };
    if (afterTab) jump();
    reach[0] = stop;
    // Measuring ends at the first character (not a space) that ends past the
    // limit: no line that holds it can fit, and one pass serves every
    // shorter candidate.
    std::size_t measured = S.size();
    for (std::size_t i = 0; i < S.size(); ++i) {
        if (S[i] == '\t') jump();
        else segment += c.CharWidth((unsigned char)S[i]);
        reach[i + 1] = stop + share * segment;
        if (reach[i + 1] > limit && S[i] != ' ') {
            measured = i;
            break;
        }
    }
    // The candidates: all of S, or a break after a space; the longest first.
    std::size_t n = S.size();
    if (measured < S.size()) {
        n = measured;
        while (n > 0 && S[n - 1] != ' ') --n;
    }
    while (n > 0) {
        std::size_t m = n;
        while (m > 0 && S[m - 1] == ' ') --m;  // trailing spaces take no room
        if (reach[m] <= limit) break;
        do {
            --n;
        } while (n > 0 && S[n - 1] != ' ');
    }
    return n;
}

void TDirectOutput::Wrap(std::string T, bool NewLine)
{
    TPageCanvas& c = *JobCanvas;
    bool lastWasEmpty = false;
    while (!T.empty()) {
        // A tab left pending by a lone "\t" piece is printed before T.  The
        // pieces of a centred line collected so far take their room on it.
        double available = c.SectionRight - c.XPos;
        if (ParaAlign == ALIGN_CENTER && !PendingText.empty() && PendingText != "\t")
            available -= c.TextWidth(PendingText);
        std::size_t b = Fit(T, available, PendingText == "\t");
        if (b == 0) {
            const std::string word = T.substr(0, T.find(' '));
            // A word wider than the whole section can never fit: half of all
            // that is left goes on this line, running past the edge.  Twice
            // nothing in a row means even a fresh line cannot take the word.
            if (c.TextWidth(word) > c.SectionRight - c.SectionLeft + kEps || lastWasEmpty)
                b = T.size() / 2 + 1;
        }
        lastWasEmpty = b == 0;
        bool hardBreak = false;
        const std::size_t crlf = T.find("\r\n");
        if (crlf != std::string::npos && crlf < b) {
            T.erase(crlf, 2);
            b = crlf;
            hardBreak = true;
        }
        OverflowCheck();
        std::string piece = T.substr(0, b);
        if (b < T.size() || NewLine) TrimTrailingSpaces(piece);
        // A full line, or one a CR LF ends, ends with this piece like a line
        // the text ends: a centred line is printed now, not collected.
        const bool lineEnds = b < T.size() || hardBreak;
        PrintPiece(piece, NewLine || lineEnds);
        // A CR LF ends its line even when nothing follows it in this text.
        if (b < T.size() || (hardBreak && !NewLine)) {
            EndLine();
            if (std::abs(c.SectionLeft - FirstX) < kEps) c.SectionLeft = LeftX;
            c.XPos = c.SectionLeft;
            LineOpen = false;
        } else if (NewLine) {
            c.SectionLeft = FirstX;
            EndLine();
            LineOpen = false;
        } else {
            LineOpen = true;
        }
        T.erase(0, b);
    }
}

void TDirectOutput::OverflowCheck()
{
    TPageCanvas& c = *JobCanvas;
    if (c.Baseline <= c.SectionBottom + kEps) return;
    c.PushFont();
    c.NewPage();
    c.PopFont();
    EndLine();  // the new page's first line stays empty
    SavedLineTop = c.LineTop;
    if (LineOpen) {
        c.SectionLeft = LeftX;
        c.XPos = LeftX;
    }
}

void TDirectOutput::PrintPiece(std::string P, bool NewLine)
{
    TPageCanvas& c = *JobCanvas;
    if (P == "\t" && !NewLine) {
        PendingText = "\t";
        c.XPos += c.TextWidth("XXXXX");
        return;
    }
    // Justified paragraphs are laid out left-aligned, as is any unknown code.
    int align = ParaAlign;
    if (align != ALIGN_CENTER && align != ALIGN_RIGHT) align = ALIGN_LEFT;
    if (P.find('\t') != std::string::npos || (LineOpen && align == ALIGN_LEFT)) {
        c.PrintTab(PendingText + P);
        PendingText.clear();
        return;
    }
    const auto middle = [&c] { return c.SectionLeft + (c.SectionRight - c.SectionLeft) / 2; };
    switch (align) {
    case ALIGN_CENTER:
        if (LineOpen || NewLine) {
            if (!PendingText.empty()) {
                P = PendingText + P;
                PendingText.clear();
            }
            // What fits is a line of its own; the rest is wrapped again
            // within the section, every line centred.  A word wider than the
            // whole section stands on a line of its own.
            for (;;) {
                std::size_t n = Fit(P, c.SectionRight - c.SectionLeft);
                if (n == 0) n = P.find(' ') == std::string::npos ? P.size() : P.find(' ') + 1;
                if (n >= P.size()) break;
                std::string line = P.substr(0, n);
                TrimTrailingSpaces(line);
                c.PrintCenter(line, middle());
                EndLine();
                OverflowCheck();
                P.erase(0, n);
            }
            c.PrintCenter(P, middle());
        } else {
            PendingText += P;  // pieces of a centred line wait for its end
        }
        break;
    case ALIGN_RIGHT:
        c.PrintRight(P, c.SectionRight);
        break;
    default:
        c.PrintLeft(P, c.SectionLeft);
        break;
    }
}

void TDirectOutput::SetParagraph(int Align, int Borders, double FirstIndent, double LeftIndent,
                                 double RightIndent, int Shading)
{
    ParaAlign = Align;
    ParaBorders = Borders;
    if (!JobCanvas) return;
    TPageCanvas& c = *JobCanvas;
    FirstX = c.MarginLeft + FirstIndent;
    LeftX = c.MarginLeft + LeftIndent;
    c.SectionLeft = FirstX;
    c.XPos = c.SectionLeft;
    c.SectionRight = c.PageWidth() - c.MarginRight - RightIndent;
    if (!(c.SectionLeft < c.SectionRight)) c.SectionRight = c.SectionLeft + 0.5;
    if (c.SectionRight < LeftX) LeftX = FirstX;
    // Shading is not drawn in direct output.
}

void TDirectOutput::ResetParagraph() { SetParagraph(ALIGN_LEFT, 0, 0, 0, 0, 0); }

void TDirectOutput::BeginBox()
{
    if (JobCanvas) BoxTop = JobCanvas->LineTop;
    SetParagraph(ALIGN_CENTER, BORDER_ALL, 1, 1, 1, 0);
}

void TDirectOutput::EndBox()
{
    if (JobCanvas && (ParaBorders & BORDER_ALL) != 0) {
        TPageCanvas& c = *JobCanvas;
        c.Brush = TCanvasBrush{COLOR_WHITE, true};
        c.Pen = TCanvasPen{COLOR_BLACK, false, -1};
        c.Rectangle(c.SectionLeft - 0.02, BoxTop - 0.02, c.SectionRight + 0.02, c.LineTop);
    }
    ResetParagraph();
}

void TDirectOutput::SetTab(int Kind, bool ClearFirst, double Position)
{
    if (!JobCanvas) return;
    if (ClearFirst) JobCanvas->ClearTabs();
    const TTabJustify justify = Kind == TAB_RIGHT                             ? TTabJustify::Right
                                : (Kind == TAB_CENTER || Kind == TAB_DECIMAL) ? TTabJustify::Center
                                                                              : TTabJustify::Left;
    JobCanvas->SetTab(JobCanvas->MarginLeft + Position, justify);
}

void TDirectOutput::DrawBox(TColor Color, double X, double Y, double Width, double Height)
{
    if (!JobCanvas) return;
    TPageCanvas& c = *JobCanvas;
    c.Brush = TCanvasBrush{Color, false};
    c.Pen = TCanvasPen{Color, true, 0};
    const double left = c.MarginLeft + X;
    if (left + Width > c.SectionRight) Width = c.SectionRight - left;
    if (Width <= 0) return;  // wholly right of the section: nothing is left to draw
    const double top = c.LineTop + Y;
    if (Height - 0.01 < 0.0001) {
        c.Pen = TCanvasPen{Color, false, 4};
        c.MoveTo(left, top);
        c.LineTo(left + Width, top);
    } else {
        c.Rectangle(left, top, left + Width, top + Height);
    }
}

double TDirectOutput::GetTextWidth()
{
    if (!JobCanvas) return 8.5 - Settings.LeftMargin - Settings.RightMargin;
    return JobCanvas->SectionRight - JobCanvas->SectionLeft;
}

void TDirectOutput::PageBreak()
{
    if (JobCanvas) JobCanvas->NewPage();
}

void TDirectOutput::DuplexPageBreak()
{
    if (JobCanvas && JobCanvas->Duplex != TDuplexMode::Simplex) JobCanvas->NewPage();
}

void TDirectOutput::GoToEnd()
{
    if (!JobCanvas) return;
    JobCanvas->XPos = JobCanvas->SectionLeft;
    JobCanvas->SetLineTop(LastLineTop);
}

void TDirectOutput::GoToStart() { GoToEnd(); }

void TDirectOutput::SavePosition()
{
    if (!JobCanvas) return;
    SavedX = JobCanvas->XPos;
    SavedLineTop = JobCanvas->LineTop;
}

void TDirectOutput::RestorePosition()
{
    if (!JobCanvas) return;
    JobCanvas->XPos = SavedX;
    JobCanvas->SetLineTop(SavedLineTop);
}

double TDirectOutput::MeasureText(const std::string& Text, int Size, int Style)
{
    if (!JobCanvas) return TOutputWriter::MeasureText(Text, Size, Style);
    TPageCanvas& c = *JobCanvas;
    c.PushFont();
    c.Font.Size = PointSize(Size);
    c.Font.Bold = (Style & STYLE_BOLD) != 0;
    c.Font.Italic = (Style & STYLE_ITALIC) != 0;
    const double width = c.TextWidth(Utf8ToCp1252(Text));
    c.PopFont();
    return width;
}

bool TDirectOutput::LinesFit(int Lines, int Size)
{
    if (!JobCanvas) return TOutputWriter::LinesFit(Lines, Size);
    if (Lines <= 0) return true;
    // The steps WriteText and EndLine take, on copies of the line top and
    // baseline: a line that is not begun yet has its baseline seated for its
    // own size; one already begun keeps its baseline and ends as high as the
    // largest size on it.  OverflowCheck starts a new page when a baseline
    // falls below the section; baselines only go down, so the last line
    // decides.
    TPageCanvas& c = *JobCanvas;
    const double size = PointSize(Size);
    c.PushFont();
    double top = c.LineTop;
    double baseline = c.Baseline;
    double lineSize = std::max(LineMaxSize, size);
    if (LineMaxSize == 0) {
        c.Font.Size = size;
        baseline = top + c.FontAscent();
    }
    for (int i = 1; i < Lines; ++i) {
        c.Font.Size = lineSize;
        top += c.FontLineHeight();
        c.Font.Size = size;
        baseline = top + c.FontAscent();
        lineSize = size;
    }
    c.PopFont();
    return baseline <= c.SectionBottom + kEps;
}

void TDirectOutput::SetFont(const TOutputFont& Font)
{
    if (!JobCanvas) return;
    TCanvasFont& f = JobCanvas->Font;
    f.Name = Font.Name;
    f.Bold = (Font.Style & STYLE_BOLD) != 0;
    f.Italic = (Font.Style & STYLE_ITALIC) != 0;
    f.Underline = (Font.Style & STYLE_UNDERLINE) != 0;
    f.Color = Font.Color;
}
