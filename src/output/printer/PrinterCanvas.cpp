/*
 * Implements the report page canvas on a QPrinter. Each job setting is kept by the base canvas and
 * passed on to the printer, and every drawing call goes through the one QPainter in device pixels:
 * positions arrive in inches and are multiplied by the printer's resolution. Text comes as
 * Windows-1252 bytes, measured per byte with the printer's font metrics (cached per font) and
 * painted at those measured positions. StartJob begins the painter, StartPage asks for each page
 * after the first, FinishJob or CancelJob ends the painter, and the destructor aborts a job still
 * being painted.
 */
#include "output/printer/PrinterCanvas.h"

#include <QPrintEngine>

#include "output/printer/PrinterExt.h"

#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinterInfo>
#include <array>
#include <cmath>
#include <optional>

#include "app/TextCodec.h"
#include "app/ZiaError.h"

namespace {

QString ToQString(const std::string& utf8) { return QString::fromUtf8(utf8.data(), qsizetype(utf8.size())); }

// Windows-1252 byte to its Unicode character.
QChar Cp1252Char(unsigned char c)
{
    // Built once, on the first call, by converting each byte on its own; a byte whose conversion
    // yields no character becomes '?'.
    static const auto table = [] {
        std::array<QChar, 256> t{};
        for (int i = 0; i < 256; ++i) {
            const QString s = ToQString(Cp1252ToUtf8(std::string(1, char(i))));
            t[std::size_t(i)] = s.isEmpty() ? QChar(u'?') : s.at(0);
        }
        return t;
    }();
    return table[c];
}

QString FromCp1252(std::string_view text)
{
    QString s;
    s.reserve(qsizetype(text.size()));
    // Bytes below 32 are dropped, as Metrics gives them width 0, so painted and measured text skip
    // the same bytes.
    for (unsigned char c : text)
        if (c >= 32) s.append(Cp1252Char(c));
    return s;
}

// TColor keeps red in its low byte, then green, then blue; 0x0000FF gives QColor(255, 0, 0).
QColor ToQColor(TColor c) { return QColor(int(c & 255), int((c >> 8) & 255), int((c >> 16) & 255)); }

}  // namespace

// HighResolution makes the device resolution the printer's own rather than the screen's.
TPrinterCanvas::TPrinterCanvas() : TPrinterCanvas(std::make_unique<QPrinter>(QPrinter::HighResolution)) {}

TPrinterCanvas::TPrinterCanvas(std::unique_ptr<QPrinter> printer) : FPrinter(std::move(printer))
{
    // Our positions are on the paper, from its top left corner.
    FPrinter->setFullPage(true);
}

TPrinterCanvas::~TPrinterCanvas()
{
    // The job is aborted before the painter ends, so ending it gives the job up rather than
    // completing it.
    if (Painter.isActive()) {
        FPrinter->abort();
        Painter.end();
    }
}

void TPrinterCanvas::SetTitle(const std::string& title)
{
    TPageCanvas::SetTitle(title);
    FPrinter->setDocName(ToQString(title));
}

bool TPrinterCanvas::SelectPrinter(const std::string& name)
{
    const std::string found = TPrinterExt::FindPrinter(name);
    if (found.empty()) return false;
    FPrinter->setPrinterName(ToQString(found));
    return true;
}

void TPrinterCanvas::SetCopies(int copies)
{
    TPageCanvas::SetCopies(copies);
    // The QPrinter needs at least one copy, so 0 or a negative count prints once; the base keeps
    // the count as given.
    FPrinter->setCopyCount(std::max(1, copies));
}

void TPrinterCanvas::SetCollate(bool collate)
{
    TPageCanvas::SetCollate(collate);
    FPrinter->setCollateCopies(collate);
}

void TPrinterCanvas::SetDuplex(TDuplexMode mode)
{
    TPageCanvas::SetDuplex(mode);
    // Any mode other than the two edges means printing on one side.
    FPrinter->setDuplex(mode == TDuplexMode::LongEdge    ? QPrinter::DuplexLongSide
                        : mode == TDuplexMode::ShortEdge ? QPrinter::DuplexShortSide
                                                         : QPrinter::DuplexNone);
}

bool TPrinterCanvas::SelectPaper(const std::string& name)
{
    // Papers are looked up among the selected printer's, so the printer must be chosen first;
    // without a match the page size stays as it was.
    const std::optional<QPageSize> size = TPrinterExt::FindPaper(QPrinterInfo(*FPrinter), name);
    if (!size) return false;
    FPrinter->setPageSize(*size);
    return true;
}

void TPrinterCanvas::SetPaperCode(int code)
{
    // Windows paper codes: 1 Letter, 5 Legal, 7 Executive, 9 A4, 11 A5.
    QPageSize::PageSizeId id = QPageSize::Letter;
    // Codes other than the five listed, 8 for example, give Letter.
    switch (code) {
    case 5:
        id = QPageSize::Legal;
        break;
    case 7:
        id = QPageSize::Executive;
        break;
    case 9:
        id = QPageSize::A4;
        break;
    case 11:
        id = QPageSize::A5;
        break;
    default:
        break;
    }
    FPrinter->setPageSize(QPageSize(id));
}

void TPrinterCanvas::SetLandscape(bool landscape)
{
    TPageCanvas::SetLandscape(landscape);
    FPrinter->setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
}

namespace {
// The print engine's property for the job's CUPS options, pairs of name and
// value (Qt's own key for them, which it keeps private).
const QPrintEngine::PrintEnginePropertyKey CupsOptionsProperty = QPrintEngine::PrintEnginePropertyKey(0xfe00);
}  // namespace

bool TPrinterCanvas::SelectBin(const std::string& name)
{
    // The base records the name even when no bin matches it.
    TPageCanvas::SelectBin(name);
    // Bin names as the settings hold them ("UPPER", "LOWER", ...), matched by word.
    static const std::pair<const char*, QPrinter::PaperSource> bins[] = {
        {"UPPER", QPrinter::Upper},
        {"ONLY", QPrinter::OnlyOne},
        {"LOWER", QPrinter::Lower},
        {"MIDDLE", QPrinter::Middle},
        {"MANUAL", QPrinter::Manual},
        {"ENVELOPE", QPrinter::Envelope},
        {"TRACTOR", QPrinter::Tractor},
        {"SMALL", QPrinter::SmallFormat},
        {"LARGE CAPACITY", QPrinter::LargeCapacity},
        {"LARGE", QPrinter::LargeFormat},
        {"CASSETTE", QPrinter::Cassette},
        {"FORM", QPrinter::FormSource},
        {"AUTO", QPrinter::Auto}};
    const QString wanted = ToQString(name);
    // An empty name leaves the printer untouched.
    if (wanted.isEmpty()) return false;
    // A bin of the queue's own (a page setup choice) is its InputSlot, as
    // CUPS options of the job.
    const std::string slot = TPrinterExt::BinKeyword(FPrinter->printerName().toStdString(), name);
    if (!slot.empty()) {
        // The list alternates names and values, so an existing InputSlot is replaced only at an
        // even index with a value after it; otherwise the pair is appended.
        QStringList options = FPrinter->printEngine()->property(CupsOptionsProperty).toStringList();
        const qsizetype at = options.indexOf(QStringLiteral("InputSlot"));
        if (at >= 0 && at % 2 == 0 && at + 1 < options.size()) options[at + 1] = ToQString(slot);
        else options << QStringLiteral("InputSlot") << ToQString(slot);
        FPrinter->printEngine()->setProperty(CupsOptionsProperty, options);
        return true;
    }
    // Names are matched by containment, first entry first, which is why "LARGE CAPACITY" precedes
    // "LARGE": "Large capacity tray" selects LargeCapacity, not LargeFormat.
    for (auto [bin, source] : bins) {
        if (wanted.contains(QLatin1String(bin), Qt::CaseInsensitive)) {
            FPrinter->setPaperSource(source);
            return true;
        }
    }
    return false;
}

// Dots per inch; every coordinate in inches is multiplied by it.
double TPrinterCanvas::Resolution() const { return FPrinter->resolution(); }

double TPrinterCanvas::PageWidth() const
{
    // The whole sheet in inches, as setFullPage makes positions start at the paper's corner.
    return FPrinter->pageLayout().fullRect(QPageLayout::Inch).width();
}

double TPrinterCanvas::PageHeight() const
{
    return FPrinter->pageLayout().fullRect(QPageLayout::Inch).height();
}

QFont TPrinterCanvas::MakeFont() const
{
    QFont font(ToQString(Font.Name));
    // A size of 0 or less is drawn at 1 point.
    font.setPointSizeF(Font.Size > 0 ? Font.Size : 1);
    font.setBold(Font.Bold);
    font.setItalic(Font.Italic);
    font.setUnderline(Font.Underline);
    // Glyphs placed by their own advances, as measured.
    font.setKerning(false);
    font.setStyleStrategy(QFont::PreferQuality);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

const TPrinterCanvas::TFontMetrics& TPrinterCanvas::Metrics()
{
    // Name, size, bold and italic; underline and colour are left out as they do not change the
    // metrics.
    std::string key =
        Font.Name + '|' + std::to_string(Font.Size) + '|' + char('0' + Font.Bold) + char('0' + Font.Italic);
    // The pointer into the map stays valid, since inserting into a std::map never moves its
    // elements.
    if (CachedMetrics && key == CachedKey) return *CachedMetrics;
    auto found = MetricsCache.find(key);
    if (found == MetricsCache.end()) {
        const QFont font = MakeFont();
        const QFontMetricsF fm(font, FPrinter.get());
        TFontMetrics m{};
        const double res = Resolution();
        for (int c = 0; c < 256; ++c)
            m.Widths[c] = c < 32 ? 0 : fm.horizontalAdvance(Cp1252Char((unsigned char)c)) / res;
        // The font size in device pixels: 10 points at 600 dpi is 83.33 pixels, so an ascent of 75
        // pixels is stored as 900.
        const double sizePixels = (Font.Size > 0 ? Font.Size : 1) / 72.0 * res;
        m.Ascent = int(std::lround(fm.ascent() / sizePixels * 1000));
        m.Descent = int(std::lround(fm.descent() / sizePixels * 1000));
        found = MetricsCache.emplace(key, m).first;
    }
    CachedKey = std::move(key);
    CachedMetrics = &found->second;
    return *CachedMetrics;
}

double TPrinterCanvas::CharWidth(unsigned char c) { return Metrics().Widths[c]; }

void TPrinterCanvas::LineMetrics(int& ascent, int& descent)
{
    const TFontMetrics& m = Metrics();
    ascent = m.Ascent;
    descent = m.Descent;
}

void TPrinterCanvas::DrawText(double x, double baseline, std::string_view text)
{
    const double res = Resolution();
    Painter.setFont(MakeFont());
    Painter.setPen(ToQColor(Font.Color));
    // Glyph by glyph at the measured advances, so the printed line is exactly
    // as long as the layout measured it.
    const QString s = FromCp1252(text);
    // Text of control bytes only draws nothing, not even an underline.
    if (s.isEmpty()) return;
    const TFontMetrics& m = Metrics();
    double pos = x;
    QString run;
    double runStart = x;
    // Each run of non-space characters is painted from its measured start; spaces only move the
    // position on, so a run starts exactly where the layout put it.
    for (unsigned char c : text) {
        if (c < 32) continue;
        if (c == ' ') {
            if (!run.isEmpty()) Painter.drawText(QPointF(runStart * res, baseline * res), run);
            run.clear();
            // Positions are in inches, as the widths are.
            pos += m.Widths[c];
            runStart = pos;
            continue;
        }
        run.append(Cp1252Char(c));
        pos += m.Widths[c];
    }
    if (!run.isEmpty()) Painter.drawText(QPointF(runStart * res, baseline * res), run);
    if (Font.Underline) {
        // Painting word by word would break the underline at the spaces.
        QPen pen(ToQColor(Font.Color));
        // A twentieth of the size, at least one pixel: 12 points at 600 dpi is 100 pixels, so a
        // 5-pixel line.
        pen.setWidthF(std::max(1.0, Font.Size / 72.0 * res / 20));
        Painter.setPen(pen);
        // A tenth of the size below the baseline: 12 points puts it 0.0167 inch lower.
        const double y = (baseline + Font.Size / 72.0 * 0.1) * res;
        // From the start to the measured end, across the spaces the runs left out.
        Painter.drawLine(QPointF(x * res, y), QPointF(pos * res, y));
    }
}

void TPrinterCanvas::UsePen()
{
    if (Pen.Clear) {
        Painter.setPen(Qt::NoPen);
        return;
    }
    QPen pen(ToQColor(Pen.Color));
    // Pen widths are dots of 1/300 inch; 0 and -1 are the device's thinnest line.
    pen.setWidthF(Pen.Width > 0 ? Pen.Width * Resolution() / 300 : 0);
    // Flat caps end lines exactly at their end points.
    pen.setCapStyle(Qt::FlatCap);
    Painter.setPen(pen);
}

void TPrinterCanvas::DrawLine(double x1, double y1, double x2, double y2)
{
    const double res = Resolution();
    UsePen();
    Painter.drawLine(QPointF(x1 * res, y1 * res), QPointF(x2 * res, y2 * res));
}

void TPrinterCanvas::DrawRect(double x1, double y1, double x2, double y2)
{
    const double res = Resolution();
    UsePen();
    Painter.setBrush(Brush.Clear ? QBrush(Qt::NoBrush) : QBrush(ToQColor(Brush.Color)));
    Painter.drawRect(QRectF(QPointF(x1 * res, y1 * res), QPointF(x2 * res, y2 * res)));
    // The brush is cleared so that later lines and shapes are not filled.
    Painter.setBrush(Qt::NoBrush);
}

void TPrinterCanvas::StartJob()
{
    FirstPage = true;
    // A failed begin with no printer name means no queue was found at all.
    if (!Painter.begin(FPrinter.get())) {
        const std::string printer = FPrinter->printerName().toStdString();
        // Without a print system there is no printer to name.
        if (printer.empty()) throw ZiaIOError(0, "Unable to start printing: no printer was found");
        throw ZiaIOError(0, "Unable to start printing on " + printer);
    }
}

void TPrinterCanvas::StartPage()
{
    // QPainter::begin opened the first page; each later one is asked for.
    if (!FirstPage && !FPrinter->newPage())
        throw ZiaIOError(0, "Unable to start a new page on " + FPrinter->printerName().toStdString());
    // Cleared only after a page has actually begun, so a failed newPage leaves the state as it
    // was.
    FirstPage = false;
}

// Pages end when the next one is asked for or when the painter ends.
void TPrinterCanvas::FinishPage() {}

void TPrinterCanvas::FinishJob()
{
    // end reports failure of the job as a whole, for example a spool that could not be completed.
    if (!Painter.end())
        throw ZiaIOError(0, "Printing on " + FPrinter->printerName().toStdString() + " failed");
}

void TPrinterCanvas::CancelJob()
{
    // The painter may already be inactive, for example when StartJob failed, so it is ended only
    // when active.
    FPrinter->abort();
    if (Painter.isActive()) Painter.end();
}
