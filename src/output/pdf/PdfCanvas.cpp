/*
 * Turns the canvas's drawing into PDF content streams and builds the file through TPdfWriter.
 * StartJob reserves the catalog, page tree, resources and info objects. Each page's operators
 * collect in FContent, with the last font, colours and line width cached so that repeated values
 * are not emitted again. FinishPage writes that stream and a page object. FinishJob fills in the
 * reserved objects, declaring only the standard fonts DrawText used; CancelJob, or a failure while
 * finishing, abandons the file. Positions in inches from the top become points from the bottom
 * left.
 */
#include "output/pdf/PdfCanvas.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "output/pdf/PdfFontMetrics.h"

namespace {
struct TPaper {
    const char* Name;
    double Width, Height;  // inches, portrait
};
// Names are matched by substring in this order, so the first entry containing the text wins. Sizes
// are portrait; PageWidth and PageHeight swap them for landscape.
const TPaper kPapers[] = {
    {"Letter", 8.5, 11},  {"Legal", 8.5, 14},  {"Executive", 7.25, 10.5}, {"Statement", 5.5, 8.5},
    {"A3", 11.69, 16.54}, {"A4", 8.27, 11.69}, {"A5", 5.83, 8.27},        {"B4", 9.84, 13.9},
    {"B5", 7.17, 10.12},  {"11x17", 11, 17},   {"Tabloid", 11, 17},
};

std::string LowerCase(std::string s)
{
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return s;
}

// A PDF literal string: the delimiters and the backslash escaped, other bytes as they are.
void AppendLiteral(std::string& out, std::string_view text)
{
    out += '(';
    for (unsigned char c : text) {
        if (c < 32) continue;  // control characters have no glyph
        if (c == '(' || c == ')' || c == '\\') out += '\\';
        out += char(c);
    }
    out += ')';
}

std::string Literal(std::string_view text)
{
    std::string s;
    AppendLiteral(s, text);
    return s;
}

// Numbers in points with at most two decimals: exact enough (1/7200 inch)
// and short.
void Num(std::string& out, double v)
{
    // Rounding happens once, to hundredths: 12.346 becomes 1235 and prints as 12.35, 7.5 prints as
    // 7.5 and 3.0 as 3. A value that rounds to zero, such as -0.004, prints as 0 with no sign.
    long long hundredths = std::llround(v * 100);
    if (hundredths < 0) {
        out += '-';
        hundredths = -hundredths;
    }
    char buf[32];
    const long long whole = hundredths / 100;
    const int frac = int(hundredths % 100);
    int n;
    if (frac == 0) n = std::snprintf(buf, sizeof buf, "%lld", whole);
    else if (frac % 10 == 0) n = std::snprintf(buf, sizeof buf, "%lld.%d", whole, frac / 10);
    else n = std::snprintf(buf, sizeof buf, "%lld.%02d", whole, frac);
    out.append(buf, std::size_t(n));
}

void ColorOps(std::string& out, TColor color, const char* op)
{
    // The lowest byte is written as the first (red) operand of the operator, followed by the next
    // two bytes.
    const int parts[3] = {int(color & 255), int((color >> 8) & 255), int((color >> 16) & 255)};
    char buf[64];
    int n = 0;
    for (int p : parts) {
        // Three decimals tell every one of the 256 levels apart.
        const int milli = (p * 1000 + 127) / 255;
        if (milli == 0 || milli == 1000)
            n += std::snprintf(buf + n, sizeof buf - std::size_t(n), "%d ", milli / 1000);
        else n += std::snprintf(buf + n, sizeof buf - std::size_t(n), "0.%03d ", milli);
    }
    out.append(buf, std::size_t(n));
    out += op;
    out += '\n';
}

// Pen widths are dots of 1/300 inch; the thinnest pen is half a point.
double LineWidthOf(const TCanvasPen& pen) { return pen.Width > 0 ? pen.Width * 72 / 300 : 0.5; }
}  // namespace

TPdfCanvas::TPdfCanvas(std::string fileName) : FWriter(std::move(fileName)) {}

// The writer gives up an unfinished file itself.
TPdfCanvas::~TPdfCanvas() = default;

bool TPdfCanvas::SelectPaper(const std::string& name)
{
    // An empty name would be found inside every paper name, so it is refused rather than picking
    // Letter.
    if (name.empty()) return false;
    const std::string wanted = LowerCase(name);
    for (const TPaper& p : kPapers) {
        if (LowerCase(p.Name).find(wanted) != std::string::npos) {
            FPaperWidth = p.Width;
            FPaperHeight = p.Height;
            return true;
        }
    }
    return false;
}

void TPdfCanvas::SetPaperCode(int code)
{
    // Windows paper codes: 1 Letter, 5 Legal, 7 Executive, 9 A4, 11 A5.
    switch (code) {
    case 5:
        SelectPaper("Legal");
        break;
    case 7:
        SelectPaper("Executive");
        break;
    case 9:
        SelectPaper("A4");
        break;
    case 11:
        SelectPaper("A5");
        break;
    // Any other code, including 1, selects Letter.
    default:
        SelectPaper("Letter");
        break;
    }
}

int TPdfCanvas::CurrentFontIndex()
{
    // The family look-up is redone only when the font name changes; bold and italic are applied on
    // every call.
    if (Font.Name != FMeasuredName) {
        FMeasuredName = Font.Name;
        FMeasuredFamily = int(PdfFamilyOf(Font.Name));
    }
    return PdfStandardFontIndex(TPdfFamily(FMeasuredFamily), Font.Bold, Font.Italic);
}

double TPdfCanvas::CharWidth(unsigned char c)
{
    // Glyph widths are thousandths of the point size: a width of 500 at 11 points is 500 × 11 /
    // 72000 ≈ 0.076 inch.
    return PdfGlyphWidth(PdfStandardFont(CurrentFontIndex()), c) * Font.Size / 72000.0;
}

void TPdfCanvas::LineMetrics(int& ascent, int& descent)
{
    const TPdfStandardFont& f = PdfStandardFont(CurrentFontIndex());
    ascent = f.LineAscent;
    descent = f.LineDescent;
}

void TPdfCanvas::SetFillColor(TColor color)
{
    if (FContentFill == (long long)color) return;
    ColorOps(FContent, color, "rg");
    FContentFill = color;
}

void TPdfCanvas::SetStrokeColor(TColor color)
{
    if (FContentStroke == (long long)color) return;
    ColorOps(FContent, color, "RG");
    FContentStroke = color;
}

void TPdfCanvas::SetLineWidth(double width)
{
    if (width == FContentLineWidth) return;
    Num(FContent, width);
    FContent += " w\n";
    FContentLineWidth = width;
}

void TPdfCanvas::DrawText(double x, double baseline, std::string_view text)
{
    const int font = CurrentFontIndex();
    // Marking the font here is what makes WriteDocumentObjects declare it among the resources.
    FFontUsed[font] = true;
    SetFillColor(Font.Color);
    // Tf is written outside BT because the font belongs to the graphics state and carries across
    // text objects; it is repeated only when the face or the size changes.
    if (font != FContentFont || Font.Size != FContentSize) {
        FContent += "/F";
        FContent += std::to_string(font);
        FContent += ' ';
        Num(FContent, Font.Size);
        FContent += " Tf\n";
        FContentFont = font;
        FContentSize = Font.Size;
    }
    FContent += "BT ";
    Num(FContent, x * 72);
    FContent += ' ';
    // PDF measures in points up from the page's bottom: a baseline 1 inch down an 11 inch page
    // sits at (11 − 1) × 72 = 720.
    Num(FContent, (PageHeight() - baseline) * 72);
    FContent += " Td ";
    AppendLiteral(FContent, text);
    FContent += " Tj ET\n";
    if (Font.Underline) {
        const TPdfStandardFont& f = PdfStandardFont(font);
        const double width = TextWidth(text) * 72;
        const double thickness = f.UnderlineThickness * Font.Size / 1000.0;
        // The underline position is in thousandths of the font size from the baseline. The bar is
        // a filled rectangle centred on that position and as wide as the text.
        const double y = (PageHeight() - baseline) * 72 + f.UnderlinePosition * Font.Size / 1000.0;
        Num(FContent, x * 72);
        FContent += ' ';
        Num(FContent, y - thickness / 2);
        FContent += ' ';
        Num(FContent, width);
        FContent += ' ';
        Num(FContent, thickness);
        FContent += " re f\n";
    }
}

void TPdfCanvas::DrawLine(double x1, double y1, double x2, double y2)
{
    SetStrokeColor(Pen.Color);
    SetLineWidth(LineWidthOf(Pen));
    const double h = PageHeight() * 72;
    Num(FContent, x1 * 72);
    FContent += ' ';
    Num(FContent, h - y1 * 72);
    FContent += " m ";
    Num(FContent, x2 * 72);
    FContent += ' ';
    Num(FContent, h - y2 * 72);
    FContent += " l S\n";
}

void TPdfCanvas::DrawRect(double x1, double y1, double x2, double y2)
{
    const bool fill = !Brush.Clear, stroke = !Pen.Clear;
    if (fill) SetFillColor(Brush.Color);
    if (stroke) {
        SetStrokeColor(Pen.Color);
        SetLineWidth(LineWidthOf(Pen));
    }
    Num(FContent, x1 * 72);
    FContent += ' ';
    // The lower-left corner is the larger y, y2, because Rectangle passes the corners ordered; re
    // takes that corner with a positive width and height.
    Num(FContent, (PageHeight() - y2) * 72);
    FContent += ' ';
    Num(FContent, (x2 - x1) * 72);
    FContent += ' ';
    Num(FContent, (y2 - y1) * 72);
    // With neither brush nor pen clear, one operator both fills and strokes the path; with a clear
    // brush the path is only stroked.
    FContent += fill && stroke ? " re B\n" : fill ? " re f\n" : " re S\n";
}

void TPdfCanvas::StartJob()
{
    FWriter.Open();
    // Set aside in this order, they are objects 1 to 4 of every file.
    FCatalogObject = FWriter.ReserveObject();
    FPagesObject = FWriter.ReserveObject();
    FResourcesObject = FWriter.ReserveObject();
    FInfoObject = FWriter.ReserveObject();
    FPageObjects.clear();
    std::fill(std::begin(FFontUsed), std::end(FFontUsed), false);
}

void TPdfCanvas::StartPage()
{
    // Every page's content starts from the default graphics state.
    FContent.clear();
    FContentFont = -1;
    FContentSize = 0;
    FContentFill = FContentStroke = -1;
    FContentLineWidth = -1;
}

void TPdfCanvas::FinishPage()
{
    // The content stream is written first because the page dictionary needs its object number. The
    // page refers to the reserved page tree and shared resources, which are written only when the
    // job finishes.
    const int contents = FWriter.WriteStream(FContent);
    std::string dict = "<< /Type /Page /Parent " + std::to_string(FPagesObject) + " 0 R /MediaBox [0 0 ";
    // The media box is in points: Letter portrait gives 612 by 792.
    Num(dict, PageWidth() * 72);
    dict += ' ';
    Num(dict, PageHeight() * 72);
    dict += "] /Resources " + std::to_string(FResourcesObject) + " 0 R /Contents " +
            std::to_string(contents) + " 0 R >>";
    FPageObjects.push_back(FWriter.WriteObject(dict));
    FContent.clear();
}

void TPdfCanvas::FinishJob()
{
    // The job is no longer running when this is called, so nothing will
    // cancel it after a failure: the file is given up here.
    try {
        WriteDocumentObjects();
        FWriter.Finish(FCatalogObject, FInfoObject);
    } catch (...) {
        // The partial file is given up and the error still reaches the caller.
        FWriter.Abandon();
        throw;
    }
}

void TPdfCanvas::WriteDocumentObjects()
{
    // Fonts: each with its widths and a descriptor, neither embedding the font.
    std::string fontList;
    // A font is declared only if DrawText used it, under the same /F index that DrawText writes in
    // Tf.
    for (int i = 0; i < 12; ++i) {
        if (!FFontUsed[i]) continue;
        const TPdfStandardFont& f = PdfStandardFont(i);
        const int descriptor = FWriter.WriteObject(
            "<< /Type /FontDescriptor /FontName /" + std::string(f.BaseFont) + " /Flags " +
            std::to_string(f.Flags) + " /FontBBox [" + std::to_string(f.BBox[0]) + ' ' +
            std::to_string(f.BBox[1]) + ' ' + std::to_string(f.BBox[2]) + ' ' + std::to_string(f.BBox[3]) +
            "] /ItalicAngle " + std::to_string(f.ItalicAngle) + " /Ascent " + std::to_string(f.Ascent) +
            " /Descent " + std::to_string(f.Descent) + " /CapHeight " + std::to_string(f.CapHeight) +
            " /XHeight " + std::to_string(f.XHeight) + " /StemV " + std::to_string(f.StemV) + " >>");
        std::string dict = "<< /Type /Font /Subtype /Type1 /BaseFont /" + std::string(f.BaseFont) +
                           " /Encoding /WinAnsiEncoding /FirstChar 32 /LastChar 255 /Widths [";
        // The 224 widths for codes 32 to 255 go sixteen to a line, with the break falling after
        // codes 47, 63 and so on.
        for (int c = 32; c <= 255; ++c) {
            dict += std::to_string(f.Widths[c - 32]);
            dict += (c - 31) % 16 == 0 ? '\n' : ' ';
        }
        dict += "] /FontDescriptor " + std::to_string(descriptor) + " 0 R >>";
        fontList += " /F" + std::to_string(i) + ' ' + std::to_string(FWriter.WriteObject(dict)) + " 0 R";
    }
    FWriter.WriteObject(FResourcesObject, "<< /ProcSet [/PDF /Text] /Font <<" + fontList + " >> >>");

    std::string kids;
    for (int p : FPageObjects) kids += std::to_string(p) + " 0 R ";
    FWriter.WriteObject(FPagesObject, "<< /Type /Pages /Kids [" + kids + "] /Count " +
                                          std::to_string(FPageObjects.size()) + " >>");

    FWriter.WriteObject(FCatalogObject,
                        "<< /Type /Catalog /Pages " + std::to_string(FPagesObject) + " 0 R >>");

    char date[32] = "";
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // The date is local time with no zone offset, in PDF's D: form.
    std::strftime(date, sizeof date, "D:%Y%m%d%H%M%S", &local);
    FWriter.WriteObject(FInfoObject, "<< /Title " + Literal(JobTitle) + " /Creator " + Literal(Creator) +
                                         " /Producer " + Literal(Creator) + " /CreationDate (" + date +
                                         ") >>");
}

void TPdfCanvas::CancelJob() { FWriter.Abandon(); }
