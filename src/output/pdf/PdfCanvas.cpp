#include "output/pdf/PdfCanvas.h"

#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <sys/stat.h>
#include <unistd.h>

#include "app/ZiaError.h"
#include "output/pdf/PdfFontMetrics.h"

namespace {
constexpr int kCatalogObject = 1;
constexpr int kPagesObject = 2;
constexpr int kResourcesObject = 3;
constexpr int kInfoObject = 4;
constexpr int kFirstFreeObject = 5;

struct TPaper {
    const char* Name;
    double Width, Height;  // inches, portrait
};
const TPaper kPapers[] = {
    {"Letter", 8.5, 11},          {"Legal", 8.5, 14},          {"Executive", 7.25, 10.5},
    {"Statement", 5.5, 8.5},      {"A3", 11.69, 16.54},        {"A4", 8.27, 11.69},
    {"A5", 5.83, 8.27},           {"B4", 9.84, 13.9},          {"B5", 7.17, 10.12},
    {"11x17", 11, 17},            {"Tabloid", 11, 17},
};

std::string LowerCase(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return s;
}

// A PDF literal string: the delimiters and the backslash escaped, other bytes as they are.
void AppendLiteral(std::string& out, std::string_view text) {
    out += '(';
    for (unsigned char c : text) {
        if (c < 32) continue;  // control characters have no glyph
        if (c == '(' || c == ')' || c == '\\') out += '\\';
        out += char(c);
    }
    out += ')';
}

std::string Literal(std::string_view text) {
    std::string s;
    AppendLiteral(s, text);
    return s;
}

std::string ErrorText() { return std::strerror(errno); }
}  // namespace

TPdfCanvas::TPdfCanvas(std::string fileName) : FFileName(std::move(fileName)) {}

TPdfCanvas::~TPdfCanvas() {
    if (Deflater) deflateEnd(Deflater.get());
    if (File) {
        CloseFile();
        std::remove(TempName.c_str());
    }
}

bool TPdfCanvas::SelectPaper(const std::string& name) {
    if (name.empty()) return false;
    const std::string wanted = LowerCase(name);
    for (const TPaper& p : kPapers) {
        if (LowerCase(p.Name).find(wanted) != std::string::npos) {
            PaperWidth = p.Width;
            PaperHeight = p.Height;
            return true;
        }
    }
    return false;
}

void TPdfCanvas::SetPaperCode(int code) {
    // Windows paper codes: 1 Letter, 5 Legal, 7 Executive, 9 A4, 11 A5.
    switch (code) {
    case 5: SelectPaper("Legal"); break;
    case 7: SelectPaper("Executive"); break;
    case 9: SelectPaper("A4"); break;
    case 11: SelectPaper("A5"); break;
    default: SelectPaper("Letter"); break;
    }
}

int TPdfCanvas::CurrentFontIndex() {
    if (Font.Name != MeasuredName) {
        MeasuredName = Font.Name;
        MeasuredFamily = int(PdfFamilyOf(Font.Name));
    }
    return PdfStandardFontIndex(TPdfFamily(MeasuredFamily), Font.Bold, Font.Italic);
}

double TPdfCanvas::CharWidth(unsigned char c) {
    return PdfGlyphWidth(PdfStandardFont(CurrentFontIndex()), c) * Font.Size / 72000.0;
}

void TPdfCanvas::LineMetrics(int& ascent, int& descent) {
    const TPdfStandardFont& f = PdfStandardFont(CurrentFontIndex());
    ascent = f.LineAscent;
    descent = f.LineDescent;
}

// Numbers in points with at most two decimals: exact enough (1/7200 inch)
// and short.
void TPdfCanvas::Num(std::string& out, double v) {
    long long hundredths = std::llround(v * 100);
    if (hundredths < 0) {
        out += '-';
        hundredths = -hundredths;
    }
    char buf[32];
    const long long whole = hundredths / 100;
    const int frac = int(hundredths % 100);
    int n;
    if (frac == 0)
        n = std::snprintf(buf, sizeof buf, "%lld", whole);
    else if (frac % 10 == 0)
        n = std::snprintf(buf, sizeof buf, "%lld.%d", whole, frac / 10);
    else
        n = std::snprintf(buf, sizeof buf, "%lld.%02d", whole, frac);
    out.append(buf, std::size_t(n));
}

void TPdfCanvas::ColorOps(std::string& out, TColor color, const char* op) {
    const int parts[3] = {int(color & 255), int((color >> 8) & 255), int((color >> 16) & 255)};
    char buf[64];
    int n = 0;
    for (int p : parts) {
        // Three decimals tell every one of the 256 levels apart.
        const int milli = (p * 1000 + 127) / 255;
        if (milli == 0 || milli == 1000)
            n += std::snprintf(buf + n, sizeof buf - std::size_t(n), "%d ", milli / 1000);
        else
            n += std::snprintf(buf + n, sizeof buf - std::size_t(n), "0.%03d ", milli);
    }
    out.append(buf, std::size_t(n));
    out += op;
    out += '\n';
}

void TPdfCanvas::DrawText(double x, double baseline, std::string_view text) {
    const int font = CurrentFontIndex();
    FontUsed[font] = true;
    if (ContentFill != (long long)Font.Color) {
        ColorOps(Content, Font.Color, "rg");
        ContentFill = Font.Color;
    }
    if (font != ContentFont || Font.Size != ContentSize) {
        Content += "/F";
        Content += std::to_string(font);
        Content += ' ';
        Num(Content, Font.Size);
        Content += " Tf\n";
        ContentFont = font;
        ContentSize = Font.Size;
    }
    Content += "BT ";
    Num(Content, x * 72);
    Content += ' ';
    Num(Content, (PageHeight() - baseline) * 72);
    Content += " Td ";
    AppendLiteral(Content, text);
    Content += " Tj ET\n";
    if (Font.Underline) {
        const TPdfStandardFont& f = PdfStandardFont(font);
        const double width = TextWidth(text) * 72;
        const double thickness = f.UnderlineThickness * Font.Size / 1000.0;
        const double y = (PageHeight() - baseline) * 72 + f.UnderlinePosition * Font.Size / 1000.0;
        Num(Content, x * 72);
        Content += ' ';
        Num(Content, y - thickness / 2);
        Content += ' ';
        Num(Content, width);
        Content += ' ';
        Num(Content, thickness);
        Content += " re f\n";
    }
}

void TPdfCanvas::DrawLine(double x1, double y1, double x2, double y2) {
    if (ContentStroke != (long long)Pen.Color) {
        ColorOps(Content, Pen.Color, "RG");
        ContentStroke = Pen.Color;
    }
    // Pen widths are dots of 1/300 inch; the thinnest pen is half a point.
    const double width = Pen.Width > 0 ? Pen.Width * 72 / 300 : 0.5;
    if (width != ContentLineWidth) {
        Num(Content, width);
        Content += " w\n";
        ContentLineWidth = width;
    }
    const double h = PageHeight() * 72;
    Num(Content, x1 * 72);
    Content += ' ';
    Num(Content, h - y1 * 72);
    Content += " m ";
    Num(Content, x2 * 72);
    Content += ' ';
    Num(Content, h - y2 * 72);
    Content += " l S\n";
}

void TPdfCanvas::DrawRect(double x1, double y1, double x2, double y2) {
    const bool fill = !Brush.Clear, stroke = !Pen.Clear;
    if (fill && ContentFill != (long long)Brush.Color) {
        ColorOps(Content, Brush.Color, "rg");
        ContentFill = Brush.Color;
    }
    if (stroke) {
        if (ContentStroke != (long long)Pen.Color) {
            ColorOps(Content, Pen.Color, "RG");
            ContentStroke = Pen.Color;
        }
        const double width = Pen.Width > 0 ? Pen.Width * 72 / 300 : 0.5;
        if (width != ContentLineWidth) {
            Num(Content, width);
            Content += " w\n";
            ContentLineWidth = width;
        }
    }
    Num(Content, x1 * 72);
    Content += ' ';
    Num(Content, (PageHeight() - y2) * 72);
    Content += ' ';
    Num(Content, (x2 - x1) * 72);
    Content += ' ';
    Num(Content, (y2 - y1) * 72);
    Content += fill && stroke ? " re B\n" : fill ? " re f\n" : " re S\n";
}

void TPdfCanvas::Write(const std::string& s) {
    if (std::fwrite(s.data(), 1, s.size(), File) != s.size())
        throw ZiaIOError(0, "Error (" + ErrorText() + ") writing " + FFileName);
    Offset += (long long)s.size();
}

int TPdfCanvas::BeginObject() {
    const int number = int(ObjectOffsets.size());
    BeginObject(number);
    return number;
}

void TPdfCanvas::BeginObject(int number) {
    if (ObjectOffsets.size() <= std::size_t(number)) ObjectOffsets.resize(std::size_t(number) + 1, 0);
    ObjectOffsets[std::size_t(number)] = Offset;
    Write(std::to_string(number) + " 0 obj\n");
}

void TPdfCanvas::StartJob() {
    TempName = FFileName + ".XXXXXX";
    const int fd = ::mkstemp(TempName.data());
    if (fd < 0) throw ZiaIOError(0, "Error (" + ErrorText() + ") writing " + FFileName);
    File = ::fdopen(fd, "wb");
    if (!File) {
        ::close(fd);
        std::remove(TempName.c_str());
        throw ZiaIOError(0, "Error (" + ErrorText() + ") writing " + FFileName);
    }
    ::fchmod(fd, 0644 & ~[] { mode_t m = ::umask(0); ::umask(m); return m; }());
    Offset = 0;
    ObjectOffsets.assign(kFirstFreeObject, 0);
    PageObjects.clear();
    std::fill(std::begin(FontUsed), std::end(FontUsed), false);
    // The comment of high bytes marks the file as binary for transfer programs.
    Write("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n");
}

void TPdfCanvas::StartPage() {
    Content.clear();
    ContentFont = -1;
    ContentSize = 0;
    ContentFill = ContentStroke = -1;
    ContentLineWidth = -1;
}

void TPdfCanvas::FinishPage() {
    // One deflate state serves every page of the job: setting up zlib's
    // buffers for each page would cost more than compressing it.
    if (!Deflater) {
        Deflater = std::make_unique<z_stream>();
        *Deflater = z_stream{};
        if (deflateInit(Deflater.get(), Z_BEST_COMPRESSION) != Z_OK) {
            Deflater.reset();
            throw ZiaIOError(0, "Error compressing a page of " + FFileName);
        }
    } else {
        deflateReset(Deflater.get());
    }
    z_stream& z = *Deflater;
    Packed.resize(deflateBound(&z, uLong(Content.size())));
    z.next_in = reinterpret_cast<Bytef*>(Content.data());
    z.avail_in = uInt(Content.size());
    z.next_out = reinterpret_cast<Bytef*>(Packed.data());
    z.avail_out = uInt(Packed.size());
    if (deflate(&z, Z_FINISH) != Z_STREAM_END) throw ZiaIOError(0, "Error compressing a page of " + FFileName);
    Packed.resize(z.total_out);
    const std::string& packed = Packed;

    const int contents = BeginObject();
    Write("<< /Length " + std::to_string(packed.size()) + " /Filter /FlateDecode >>\nstream\n");
    Write(packed);
    Write("\nendstream\nendobj\n");

    const int page = BeginObject();
    std::string dict = "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 ";
    Num(dict, PageWidth() * 72);
    dict += ' ';
    Num(dict, PageHeight() * 72);
    dict += "] /Resources 3 0 R /Contents " + std::to_string(contents) + " 0 R >>\nendobj\n";
    Write(dict);
    PageObjects.push_back(page);
    Content.clear();
}

void TPdfCanvas::FinishJob() {
    // Fonts: each with its widths and a descriptor, neither embedding the font.
    std::string fontList;
    for (int i = 0; i < 12; ++i) {
        if (!FontUsed[i]) continue;
        const TPdfStandardFont& f = PdfStandardFont(i);
        const int descriptor = BeginObject();
        Write("<< /Type /FontDescriptor /FontName /" + std::string(f.BaseFont) +
              " /Flags " + std::to_string(f.Flags) + " /FontBBox [" + std::to_string(f.BBox[0]) + ' ' +
              std::to_string(f.BBox[1]) + ' ' + std::to_string(f.BBox[2]) + ' ' + std::to_string(f.BBox[3]) +
              "] /ItalicAngle " + std::to_string(f.ItalicAngle) + " /Ascent " + std::to_string(f.Ascent) +
              " /Descent " + std::to_string(f.Descent) + " /CapHeight " + std::to_string(f.CapHeight) +
              " /XHeight " + std::to_string(f.XHeight) + " /StemV " + std::to_string(f.StemV) + " >>\nendobj\n");
        const int font = BeginObject();
        std::string dict = "<< /Type /Font /Subtype /Type1 /BaseFont /" + std::string(f.BaseFont) +
                           " /Encoding /WinAnsiEncoding /FirstChar 32 /LastChar 255 /Widths [";
        for (int c = 32; c <= 255; ++c) {
            dict += std::to_string(f.Widths[c - 32]);
            dict += (c - 31) % 16 == 0 ? '\n' : ' ';
        }
        dict += "] /FontDescriptor " + std::to_string(descriptor) + " 0 R >>\nendobj\n";
        Write(dict);
        fontList += " /F" + std::to_string(i) + ' ' + std::to_string(font) + " 0 R";
    }
    BeginObject(kResourcesObject);
    Write("<< /ProcSet [/PDF /Text] /Font <<" + fontList + " >> >>\nendobj\n");

    BeginObject(kPagesObject);
    std::string kids;
    for (int p : PageObjects) kids += std::to_string(p) + " 0 R ";
    Write("<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(PageObjects.size()) + " >>\nendobj\n");

    BeginObject(kCatalogObject);
    Write("<< /Type /Catalog /Pages 2 0 R >>\nendobj\n");

    char date[32] = "";
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::strftime(date, sizeof date, "D:%Y%m%d%H%M%S", &local);
    BeginObject(kInfoObject);
    Write("<< /Title " + Literal(JobTitle) + " /Creator " + Literal(Creator) + " /Producer " + Literal(Creator) +
          " /CreationDate (" + date + ") >>\nendobj\n");

    const long long xref = Offset;
    std::string table = "xref\n0 " + std::to_string(ObjectOffsets.size()) + "\n0000000000 65535 f \n";
    for (std::size_t i = 1; i < ObjectOffsets.size(); ++i) {
        char entry[24];
        std::snprintf(entry, sizeof entry, "%010lld 00000 n \n", ObjectOffsets[i]);
        table += entry;
    }
    table += "trailer\n<< /Size " + std::to_string(ObjectOffsets.size()) +
             " /Root 1 0 R /Info 4 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
    Write(table);

    const bool flushed = std::fflush(File) == 0;
    CloseFile();
    if (!flushed || std::rename(TempName.c_str(), FFileName.c_str()) != 0) {
        const std::string reason = ErrorText();
        std::remove(TempName.c_str());
        throw ZiaIOError(0, "Error (" + reason + ") writing " + FFileName);
    }
}

void TPdfCanvas::CancelJob() {
    CloseFile();
    std::remove(TempName.c_str());
}

void TPdfCanvas::CloseFile() {
    if (File) std::fclose(File);
    File = nullptr;
}
