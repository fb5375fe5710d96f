/*
 * Edits and shows a rich-text document laid out on a 1440-dots-per-inch image, so every layout
 * unit is a twip, and draws it as a column of pages scaled to the screen's resolution and the
 * zoom. Program calls edit at the insertion point FCursor with undo off (ProgramEdit), while keys,
 * paste and drops turn undo on (UserEdit) before they edit. ParaFormat, ParaFromBlock, CharFormat
 * and CharFromFormat convert between Qt formats and the RTF model, which the RTF reader and writer
 * use for files and for the clipboard. Drawing objects live in each paragraph's user data and are
 * drawn with paragraph borders after the text, both in the view and in DrawPage. FPaintEnabled
 * gates repaints and scroll-bar updates, and the edits that test FClosed do nothing once CloseTer
 * has set it.
 */
#include "output/window/RichText.h"

#include <QAbstractTextDocumentLayout>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDrag>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocumentFragment>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextList>
#include <algorithm>
#include <cmath>

#include "output/rtf/RtfReader.h"
#include "output/rtf/RtfWriter.h"

namespace {

// At 1440 dots per inch a point is 20 units, so a 12-point line is about 240 units high.
constexpr int LayoutDpi = 1440;  // one layout unit is one twip
constexpr int PageGap = 12;      // pixels between pages in the view
constexpr int BorderPad = 60;    // twips between a paragraph's text and its box
constexpr int BorderWidth = 15;  // twips, three quarters of a point
// Qt block formats have no borders or shading, so these two user properties carry them; ParaFormat
// writes them and ParaFromBlock and PaintBorders read them back, and a property that is absent
// reads as 0.
constexpr int BordersProperty = QTextFormat::UserProperty + 1;
// Holds shading in the range 0 to 10000; ParaFormat also turns it into a grey background so that
// the layout paints it.
constexpr int ShadingProperty = QTextFormat::UserProperty + 2;

// The drawing objects anchored to one paragraph; they go when it goes.
class TBlockObjects : public QTextBlockUserData {
public:
    // X is measured from the text's left edge (FLeftEdge) and Y from the paragraph's top, both in
    // twips, as PaintObjects places them.
    std::vector<TTerObject> Items;
};

// Returns null when the paragraph has no user data or data of another type; the callers that add
// objects then create a TBlockObjects and hand it to the block.
TBlockObjects* ObjectsOf(const QTextBlock& block) { return dynamic_cast<TBlockObjects*>(block.userData()); }

// A colour is packed with red in the low byte, green in the next and blue in the third, so
// 0x0000FF is pure red and 0xFF0000 pure blue.
QColor ToQColor(unsigned c) { return QColor(int(c & 255), int((c >> 8) & 255), int((c >> 16) & 255)); }
unsigned FromQColor(const QColor& c)
{
    // The inverse of ToQColor; alpha is dropped.
    return unsigned(c.red()) | unsigned(c.green()) << 8 | unsigned(c.blue()) << 16;
}

// Takes the size from the string, so bytes after an embedded zero are kept.
QString FromUtf8(const std::string& s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }

// Qt lays out paragraph indents in the layout device's units (twips here),
// but scales the page's frame margins and the tab stops from the screen's
// resolution to the device's.  How many twips one unit of each is, measured
// once on a small document.
struct TFormatScale {
    // Twips per unit of a root-frame margin.
    qreal Frame = 1;
    // Twips per unit of a tab-stop position; FormatUnits and Twips convert with it.
    qreal Tab = 1;
};

// Built once, on the first call, from a one-line document on a twip device with a top frame margin
// of 100 and a tab stop at 100. The block's top and the x just after the tab show where those 100
// units landed, so dividing by 100 gives twips per unit: a block top at 1500 would give Frame 15.
// If nothing is laid out, or a measure is not positive, that scale stays 1.
const TFormatScale& FormatScale()
{
    static const TFormatScale scale = [] {
        QImage device(1, 1, QImage::Format_RGB32);
        device.setDotsPerMeterX(qRound(LayoutDpi / 0.0254));
        device.setDotsPerMeterY(qRound(LayoutDpi / 0.0254));
        QTextDocument doc;
        doc.documentLayout()->setPaintDevice(&device);
        doc.setDocumentMargin(0);
        // A huge page keeps the single line on the first page.
        doc.setPageSize(QSizeF(1e6, 1e6));
        QTextFrameFormat frame = doc.rootFrame()->frameFormat();
        frame.setTopMargin(100);
        doc.rootFrame()->setFrameFormat(frame);
        QTextCursor c(&doc);
        QTextBlockFormat f;
        QTextOption::Tab tab;
        tab.position = 100;
        f.setTabPositions({tab});
        c.setBlockFormat(f);
        c.insertText(QStringLiteral("\tx"));
        // Asking for the size forces the layout before the line is measured.
        doc.documentLayout()->documentSize();
        TFormatScale s;
        const QTextLayout* layout = doc.begin().layout();
        if (layout && layout->lineCount() > 0) {
            const qreal top = doc.documentLayout()->blockBoundingRect(doc.begin()).top();
            // Position 1 is just past the tab, where the x that follows begins: the tab stop as
            // laid out.
            const qreal tabX = layout->lineAt(0).cursorToX(1);
            if (top > 0) s.Frame = top / 100;
            if (tabX > 0) s.Tab = tabX / 100;
        }
        return s;
    }();
    return scale;
}

}  // namespace

// The layout device has the same resolution as the one FormatScale measures with, so its scales
// hold for this document. The order matters: the document needs its device (AttachDocument) before
// the cursor and the page format use its layout.
TRichText::TRichText(QWidget* parent) : QAbstractScrollArea(parent)
{
    setObjectName(QStringLiteral("RichText"));
    FLayoutDevice = QImage(1, 1, QImage::Format_RGB32);
    FLayoutDevice.setDotsPerMeterX(qRound(LayoutDpi / 0.0254));
    FLayoutDevice.setDotsPerMeterY(qRound(LayoutDpi / 0.0254));
    FDoc = MakeDocument();
    AttachDocument();
    FCursor = QTextCursor(FDoc.get());
    ApplyPageFormat();
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    viewport()->setCursor(Qt::IBeamCursor);
    viewport()->setAutoFillBackground(true);
    QPalette p = viewport()->palette();
    // The grey shows around and between the white pages.
    p.setColor(QPalette::Window, QColor(0xA0, 0xA0, 0xA0));
    viewport()->setPalette(p);
}

// FDoc is null on the first call, so the default font is copied only when a document is being
// replaced. Undo starts off, as for every program edit.
std::unique_ptr<QTextDocument> TRichText::MakeDocument() const
{
    // No layout yet: text put into a document without one is not laid out
    // piece by piece.
    auto doc = std::make_unique<QTextDocument>();
    doc->setUseDesignMetrics(true);
    doc->setDocumentMargin(0);
    doc->setUndoRedoEnabled(false);
    if (FDoc) doc->setDefaultFont(FDoc->defaultFont());
    return doc;
}

void TRichText::AttachDocument()
{
    // Asking for the layout makes it, and it lays out what the document holds
    // at once, still without the twip device: that text would be measured in
    // screen units (drawn shrunk into the page's corner) until it is laid out
    // again.  So it is laid out again now, whole.
    FDoc->documentLayout()->setPaintDevice(&FLayoutDevice);
    // characterCount counts every character including the final paragraph separator, so the whole
    // document is marked for layout.
    if (!FDoc->isEmpty()) FDoc->markContentsDirty(0, FDoc->characterCount());
    // Each change that removes or adds characters bumps FModifyCount and emits Modified; a signal
    // with neither is ignored.
    connect(FDoc.get(), &QTextDocument::contentsChange, this, [this](int, int removed, int added) {
        if (removed == 0 && added == 0) return;
        ++FModifyCount;
        emit Modified();
    });
    // The scroll ranges follow the layout as it grows or shrinks pages.
    connect(FDoc->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
            [this] { UpdateScrollBars(); });
}

TRichText::~TRichText()
{
    // The document goes before this object: nothing it does then reaches here.
    FDoc->disconnect(this);
    FDoc->documentLayout()->disconnect(this);
}

// After this, the edits that test FClosed return at once, paintEvent paints only the grey
// background, and DrawPage draws nothing.
void TRichText::CloseTer() { FClosed = true; }

// --- units ----------------------------------------------------------------

qreal TRichText::FormatUnits(int twips) const { return twips / FormatScale().Tab; }
// The inverse of FormatUnits, rounded: with a Tab scale of 15, 720 twips become 48 units and 48
// units come back as 720.
int TRichText::Twips(qreal formatUnits) const { return int(std::lround(formatUnits * FormatScale().Tab)); }

// Screen pixels per twip. At 96 dpi and 100% zoom this is 96 / 1440 = 1/15, so a page 12240 twips
// wide shows 816 pixels wide; a non-positive logical dpi counts as 96.
double TRichText::ViewScale() const
{
    const double screenDpi = logicalDpiY() > 0 ? logicalDpiY() : 96;
    return screenDpi / LayoutDpi * FZoom / 100.0;
}

// --- edits ------------------------------------------------------------------

void TRichText::ProgramEdit()
{
    // Qt clears the undo stack when undo is switched off, so a program edit drops the user's
    // history and is not undone itself.
    if (FDoc->isUndoRedoEnabled()) FDoc->setUndoRedoEnabled(false);
}

// Only switches when needed; switching on starts an empty history.
void TRichText::UserEdit()
{
    if (!FDoc->isUndoRedoEnabled()) FDoc->setUndoRedoEnabled(true);
}

// --- text and style -------------------------------------------------------------

void TRichText::InsertTerText(const std::string& text)
{
    // Splits on CR, LF and CRLF, each ending a paragraph: "a\r\nb" inserts "a", skips the LF,
    // starts a paragraph and inserts "b". The loop runs to i == size to flush the last piece. The
    // format captured at the start is used for every piece and set again at the end, so the next
    // text typed keeps it.
    if (FClosed) return;
    ProgramEdit();
    const QString all = FromUtf8(text);
    QTextCharFormat format = FCursor.charFormat();
    qsizetype start = 0;
    for (qsizetype i = 0; i <= all.size(); ++i) {
        const bool end = i == all.size();
        if (!end && all[i] != u'\r' && all[i] != u'\n') continue;
        if (i > start) FCursor.insertText(all.mid(start, i - start), format);
        if (end) break;
        // A CRLF pair is one break, not two.
        if (all[i] == u'\r' && i + 1 < all.size() && all[i + 1] == u'\n') ++i;
        // An empty line keeps the size it was written in.
        if (FCursor.block().length() == 1) FCursor.setBlockCharFormat(format);
        // The new paragraph copies the current one's format but not a page break before it, which
        // would otherwise repeat on every line.
        QTextBlockFormat next = FCursor.blockFormat();
        next.setPageBreakPolicy(QTextFormat::PageBreak_Auto);
        FCursor.insertBlock(next, format);
        FCursor.setCharFormat(format);
        start = i + 1;
    }
    FCursor.setCharFormat(format);
}

// Changes only the format of text inserted next, not any selected text; sizes below 1 become 1.
void TRichText::SetTerPointSize(int points)
{
    QTextCharFormat f = FCursor.charFormat();
    f.setFontPointSize(std::max(1, points));
    FCursor.setCharFormat(f);
}

// style may combine bits; only the bits set are changed, each switched by on.
void TRichText::SetTerCharStyle(int style, bool on)
{
    QTextCharFormat f = FCursor.charFormat();
    if (style & TER_BOLD) f.setFontWeight(on ? QFont::Bold : QFont::Normal);
    if (style & TER_ITALIC) f.setFontItalic(on);
    if (style & TER_UNDERLINE) f.setFontUnderline(on);
    FCursor.setCharFormat(f);
}

void TRichText::SetTerFont(const std::string& name)
{
    QTextCharFormat f = FCursor.charFormat();
    f.setFontFamilies(QStringList{FromUtf8(name)});
    FCursor.setCharFormat(f);
}

void TRichText::SetTerColor(unsigned color)
{
    QTextCharFormat f = FCursor.charFormat();
    f.setForeground(ToQColor(color));
    FCursor.setCharFormat(f);
}

// A size of 0 or less becomes 11 points. FDefaultChar keeps family, size and colour, while bold,
// italic and underline live only in the document's default font; SetTerBuffer and FromRtfDocument
// start from FDefaultChar, and CharFromFormat takes its colour when a format has none.
void TRichText::SetTerDefaultFont(const std::string& name, int points, int style, unsigned color)
{
    QFont font(FromUtf8(name));
    font.setPointSizeF(points > 0 ? points : 11);
    font.setBold(style & TER_BOLD);
    font.setItalic(style & TER_ITALIC);
    font.setUnderline(style & TER_UNDERLINE);
    // The default font is set only when it differs.
    if (FDoc->defaultFont() != font) FDoc->setDefaultFont(font);
    FDefaultChar = QTextCharFormat();
    FDefaultChar.setFontFamilies(QStringList{font.family()});
    FDefaultChar.setFontPointSize(font.pointSizeF());
    FDefaultChar.setForeground(ToQColor(color));
    // The insertion point of an empty document takes the new default.
    if (FDoc->isEmpty()) {
        FCursor.setBlockCharFormat(FDefaultChar);
        FCursor.setCharFormat(FDefaultChar);
    }
}

// Properties the cursor's format leaves unset come from the document's default font, as
// CharFromFormat resolves them.
TRtfCharFormat TRichText::TerGetEffectiveFont() const { return CharFromFormat(FCursor.charFormat()); }

// --- paragraphs -----------------------------------------------------------------

int TRichText::TerCreateParaId(int leftIndent, int rightIndent, int firstIndent, int shading, int flags)
{
    // Ids are 1-based: the first paragraph style made gets 1, and TerSetParaId maps id n to
    // FParaIds[n - 1].
    FParaIds.push_back({leftIndent, rightIndent, firstIndent, shading, flags});
    return int(FParaIds.size());
}

void TRichText::TerSetParaId(int id)
{
    // Id 0 means no indents, no shading, no borders and left alignment; ids above the count, and
    // negative ones, are ignored.
    if (FClosed || id < 0 || id > int(FParaIds.size())) return;
    ProgramEdit();
    // The current block's tabs and page break survive, since the format starts from the block as
    // it is.
    const TParaId p = id == 0 ? TParaId{0, 0, 0, 0, 0} : FParaIds[std::size_t(id - 1)];
    TRtfParaFormat format = ParaFromBlock(FCursor.blockFormat());
    format.LeftIndent = p.LeftIndent;
    format.RightIndent = p.RightIndent;
    format.FirstIndent = p.FirstIndent;
    format.Shading = std::clamp(p.Shading, 0, 10000);
    format.Borders = p.Flags & RTF_BORDER_ALL;
    // When several alignment flags are set, right wins over centre, and centre over justify.
    format.Align = (p.Flags & TER_PARA_RIGHT)     ? TRtfAlign::Right
                   : (p.Flags & TER_PARA_CENTER)  ? TRtfAlign::Centre
                   : (p.Flags & TER_PARA_JUSTIFY) ? TRtfAlign::Justify
                                                  : TRtfAlign::Left;
    FCursor.setBlockFormat(ParaFormat(format));
}

// Affects only the paragraph at the insertion point.
void TRichText::ClearAllTabs()
{
    ProgramEdit();
    QTextBlockFormat f = FCursor.blockFormat();
    f.setTabPositions({});
    FCursor.setBlockFormat(f);
}

// kind 1 is right, 2 centre, 3 decimal and anything else left. The new stop joins the existing
// ones, the stable sort orders them by position while stops at equal positions keep their order,
// and all pass through ParaFormat to be converted to Qt's tab units again.
void TRichText::SetTab(int kind, int position)
{
    ProgramEdit();
    QTextBlockFormat f = FCursor.blockFormat();
    TRtfParaFormat p = ParaFromBlock(f);
    p.Tabs.push_back({kind == 1   ? TRtfTabKind::Right
                      : kind == 2 ? TRtfTabKind::Centre
                      : kind == 3 ? TRtfTabKind::Decimal
                                  : TRtfTabKind::Left,
                      position});
    std::stable_sort(p.Tabs.begin(), p.Tabs.end(),
                     [](const TRtfTabStop& a, const TRtfTabStop& b) { return a.Position < b.Position; });
    f.setTabPositions(ParaFormat(p).tabPositions());
    FCursor.setBlockFormat(f);
}

int TRichText::TerInsertDrawObject(int type, int x, int y, int width, int height)
{
    if (FClosed || type != 2) return 0;
    ProgramEdit();
    QTextBlock block = FCursor.block();
    int lineTop = 0, cursorX = 0;
    if (x < 0 || y < 0) {
        // At the insertion point: its line within the paragraph.
        const QRectF r = CursorRectInDoc();
        const QRectF b = FDoc->documentLayout()->blockBoundingRect(block);
        lineTop = int(r.top() - b.top());
        // CursorRectInDoc includes the page's left margin, which object positions leave out.
        cursorX = int(r.left()) - FLeftEdge;
    }
    TTerObject object;
    object.Id = FNextObjectId++;
    object.Shape.X = x < 0 ? cursorX : x;
    // lineTop is 0 unless x or y was negative, so a given y is relative to the paragraph's top.
    object.Shape.Y = y < 0 ? lineTop : y + lineTop;
    object.Shape.Width = std::max(0, width);
    object.Shape.Height = std::max(0, height);
    auto* objects = ObjectsOf(block);
    if (!objects) {
        objects = new TBlockObjects;
        block.setUserData(objects);
    }
    objects->Items.push_back(object);
    // User data is not part of the text, so no contentsChange reports it and the count is bumped
    // here.
    ++FModifyCount;
    if (FPaintEnabled) viewport()->update();
    return object.Id;
}

// Searches from the last paragraph back and stops at the first object with that id; an unknown id
// changes nothing.
void TRichText::TerSetObjectAttrib(int id, unsigned fillColor)
{
    for (QTextBlock b = FDoc->lastBlock(); b.isValid(); b = b.previous())
        if (auto* objects = ObjectsOf(b))
            for (TTerObject& o : objects->Items)
                if (o.Id == id) {
                    o.Shape.FillColor = fillColor;
                    if (FPaintEnabled) viewport()->update();
                    return;
                }
}

// A paragraph that holds text is split at the insertion point and the new paragraph gets the
// break; an empty paragraph takes the break itself.
void TRichText::TerPageBreak()
{
    if (FClosed) return;
    ProgramEdit();
    if (FCursor.block().length() > 1 || FCursor.block().previous().isValid() == false) {
        if (FCursor.block().length() > 1) {
            const QTextCharFormat format = FCursor.charFormat();
            FCursor.insertBlock(FCursor.blockFormat(), format);
            FCursor.setCharFormat(format);
        }
    }
    QTextBlockFormat f = FCursor.blockFormat();
    f.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    FCursor.setBlockFormat(f);
}

// Only the scroll ranges, and with them the cached page count, are brought up to date, and only
// while painting is on.
void TRichText::TerRepaginate()
{
    if (!FPaintEnabled) return;
    UpdateScrollBars();
}

void TRichText::TerRepaint()
{
    if (FPaintEnabled) viewport()->update();
}

// Negative margins become 0; the values are kept as asked and fitted to the paper in
// ApplyPageFormat.
void TRichText::TerSetMargin(int left, int right, int top, int bottom)
{
    FMarginLeft = std::max(0, left);
    FMarginRight = std::max(0, right);
    FMarginTop = std::max(0, top);
    FMarginBottom = std::max(0, bottom);
    ApplyPageFormat();
}

// Each side is at least 1440 twips, an inch. Width and height are given as for portrait, and
// TerGetPageOrientEx swaps them for landscape.
void TRichText::SetPaper(int width, int height, bool landscape)
{
    FPaperWidth = std::max(1440, width);
    FPaperHeight = std::max(1440, height);
    FLandscape = landscape;
    ApplyPageFormat();
}

void TRichText::TerGetPageOrientEx(int& width, int& height) const
{
    width = FLandscape ? FPaperHeight : FPaperWidth;
    height = FLandscape ? FPaperWidth : FPaperHeight;
}

// Margins are fitted so that at least 720 twips remain across and down, shared in proportion to
// the margins asked for: a page 12240 wide with 6000 on each side leaves 240, so the spare 11520
// is split into 5760 and 5760. The 64-bit product cannot overflow. FLeftEdge and FRightEdge keep
// the fitted sides, which drawing and hit testing use.
void TRichText::ApplyPageFormat()
{
    int w = 0, h = 0;
    TerGetPageOrientEx(w, h);
    // Margins that leave no room keep half an inch of text across and down.
    int left = FMarginLeft, right = FMarginRight, top = FMarginTop, bottom = FMarginBottom;
    if (w - left - right < 720) {
        const int spare = std::max(0, w - 720);
        const int sum = std::max(1, left + right);
        left = int(qint64(spare) * left / sum);
        right = spare - left;
    }
    FLeftEdge = left;
    FRightEdge = right;
    if (h - top - bottom < 720) {
        const int spare = std::max(0, h - 720);
        const int sum = std::max(1, top + bottom);
        top = int(qint64(spare) * top / sum);
        bottom = spare - top;
    }
    // Either change lays the whole document out again: only when it changes.
    QTextFrameFormat frame = FDoc->rootFrame()->frameFormat();
    const QTextFrameFormat before = frame;
    const qreal scale = FormatScale().Frame;
    // Frame margins are in Qt's scaled units, so twips are divided by the measured Frame scale.
    frame.setLeftMargin(left / scale);
    frame.setRightMargin(right / scale);
    frame.setTopMargin(top / scale);
    frame.setBottomMargin(bottom / scale);
    if (frame != before) FDoc->rootFrame()->setFrameFormat(frame);
    // The page is the paper in twips: each page is h twips of the document's height, which
    // PageOfPosition and the drawing rely on.
    if (FDoc->pageSize() != QSizeF(w, h)) FDoc->setPageSize(QSizeF(w, h));
    UpdateScrollBars();
    viewport()->update();
}

// A zero or negative percent is ignored.
void TRichText::TerSetZoom(int percent)
{
    if (percent <= 0) return;
    FZoom = percent;
    UpdateScrollBars();
    EnsureCursorVisible();
    viewport()->update();
}

void TRichText::TerSetFlags(bool, int) {}

// 0 resets the count; any other value makes it at least 1 and keeps a larger count.
void TRichText::TerSetModify(int value) { FModifyCount = value == 0 ? 0 : std::max(FModifyCount, 1); }

// SelStart and SelEnd are filled only when there is a selection. The paragraph fields come from
// the paragraph at the insertion point, and the margins are the fitted ones.
TTerFields TRichText::GetTerFields() const
{
    TTerFields f;
    f.PaintEnabled = FPaintEnabled ? 1 : 0;
    if (FCursor.hasSelection()) {
        f.SelStart = FCursor.selectionStart();
        f.SelEnd = FCursor.selectionEnd();
    }
    f.ModifyCount = FModifyCount;
    const TRtfParaFormat p = ParaFromBlock(FCursor.blockFormat());
    f.LeftIndent = p.LeftIndent;
    f.RightIndent = p.RightIndent;
    f.FirstIndent = p.FirstIndent;
    f.ParaFlags = p.Borders | (p.Align == TRtfAlign::Centre    ? TER_PARA_CENTER
                               : p.Align == TRtfAlign::Right   ? TER_PARA_RIGHT
                               : p.Align == TRtfAlign::Justify ? TER_PARA_JUSTIFY
                                                               : 0);
    f.Shading = p.Shading;
    f.MarginLeft = FLeftEdge;
    f.MarginRight = FRightEdge;
    f.PageCount = PageCount();
    return f;
}

// Only PaintEnabled is read. When painting comes back on, the scroll ranges and the view catch up
// with the edits made meanwhile.
void TRichText::SetTerFields(const TTerFields& fields)
{
    const bool paint = fields.PaintEnabled != 0;
    if (paint == FPaintEnabled) return;
    FPaintEnabled = paint;
    viewport()->setUpdatesEnabled(paint);
    if (paint) {
        UpdateScrollBars();
        viewport()->update();
    }
}

// At least 1 even for an empty layout. Asking the layout can lay out the whole document, which is
// why paintEvent uses the count cached by UpdateScrollBars.
int TRichText::PageCount() const { return std::max(1, FDoc->documentLayout()->pageCount()); }

// --- measuring -----------------------------------------------------------------------

double TRichText::TextWidthTwips(const std::string& text, int points, int style)
{
    QTextCharFormat format = FCursor.charFormat();
    format.setFontPointSize(std::max(1, points));
    format.setFontWeight(style & TER_BOLD ? QFont::Bold : QFont::Normal);
    format.setFontItalic((style & TER_ITALIC) != 0);
    // One line laid out as the document lays out its lines: the font as the
    // document resolves it, on the layout device, with design metrics.
    QTextLayout layout(FromUtf8(text), format.font().resolve(FDoc->defaultFont()), &FLayoutDevice);
    QTextOption option;
    option.setUseDesignMetrics(true);
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    if (line.isValid()) line.setLineWidth(1e9);
    layout.endLayout();
    return line.isValid() ? double(line.horizontalAdvance()) : 0.0;
}

// Pages are stacked every h twips down the document, so the page is the top of the position's line
// divided by h: a line top of 20000 on pages 15840 high is on page 1. A position past the laid-out
// lines counts as on the last line.
int TRichText::PageOfPosition(const QTextBlock& block, int pos) const
{
    int w = 0, h = 0;
    TerGetPageOrientEx(w, h);
    qreal top = FDoc->documentLayout()->blockBoundingRect(block).top();
    const QTextLayout* layout = block.layout();
    if (layout && layout->lineCount() > 0) {
        QTextLine line = layout->lineForTextPosition(pos);
        if (!line.isValid()) line = layout->lineAt(layout->lineCount() - 1);
        top += line.y();
    }
    return std::max(0, int(top / h));
}

bool TRichText::LinesFitAtEnd(int lines, int points)
{
    // Zero or negative lines always fit. For example, three lines of 12 points after text ending
    // on page 0 fit only if the last probe line still begins on page 0.
    if (FClosed || lines <= 0) return true;
    // The page the end is on: that of the line begun at the end, else that
    // of the last line written.  An empty paragraph at the end is laid out
    // on its own, and goes over to the next page as soon as one line of it
    // would not fit; the page it starts still begins there after a page
    // break, and in an empty document.
    QTextBlock end = FDoc->lastBlock();
    if (end.length() == 1 && end.previous().isValid() &&
        !(end.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore))
        end = end.previous();
    const int endPage = PageOfPosition(end, end.length() - 1);
    // The lines are written as InsertTerText writes them, laid out (only the
    // end of the document is laid out again), and taken away again; nobody
    // hears of the change, and the insertion point gets back its place and
    // its format.
    ProgramEdit();
    // The blocker keeps contentsChange from reaching this widget, so the probe neither bumps
    // FModifyCount nor emits Modified; ProgramEdit above keeps it out of the undo history.
    const QSignalBlocker quiet(FDoc.get());
    const int anchor = FCursor.anchor();
    const int position = FCursor.position();
    const QTextCharFormat cursorFormat = FCursor.charFormat();
    QTextCharFormat format = cursorFormat;
    format.setFontPointSize(std::max(1, points));
    QTextCursor probe(FDoc.get());
    probe.movePosition(QTextCursor::End);
    const int start = probe.position();
    // Taking the lines away leaves the last paragraph with the formats of
    // the paragraph that ended them: that one gets the last paragraph's own
    // (it is not measured).
    const QTextBlockFormat lastFormat = probe.blockFormat();
    const QTextCharFormat lastCharFormat = probe.blockCharFormat();
    for (int i = 0; i < lines; ++i) {
        // Each probe line is a single X at the asked size, in the cursor's other properties.
        probe.insertText(QStringLiteral("X"), format);
        QTextBlockFormat next = probe.blockFormat();
        next.setPageBreakPolicy(QTextFormat::PageBreak_Auto);
        if (i + 1 < lines) probe.insertBlock(next, format);
        else probe.insertBlock(lastFormat, lastCharFormat);
    }
    // Lines only go down the pages: the last one decides.
    const QTextBlock written = probe.block().previous();
    const bool fits = PageOfPosition(written, written.length() - 1) == endPage;
    // Everything from the old end on is removed, the probe paragraphs included.
    probe.setPosition(start);
    probe.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    probe.removeSelectedText();
    if (probe.blockFormat() != lastFormat) probe.setBlockFormat(lastFormat);
    if (probe.blockCharFormat() != lastCharFormat) probe.setBlockCharFormat(lastCharFormat);
    // Setting the anchor first and then the position with KeepAnchor restores a selection in
    // either direction.
    FCursor.setPosition(anchor);
    FCursor.setPosition(position, QTextCursor::KeepAnchor);
    FCursor.setCharFormat(cursorFormat);
    return fits;
}

// --- position and selection -----------------------------------------------------------

void TRichText::SetTerCursorPos(int pos)
{
    // characterCount includes the final paragraph separator, so the last position is count - 1:
    // with "abc" the count is 4 and a position of 10 becomes 3.
    FCursor.setPosition(std::clamp(pos, 0, std::max(0, FDoc->characterCount() - 1)));
    if (FPaintEnabled) {
        EnsureCursorVisible();
        viewport()->update();
    }
}

void TRichText::DeselectTerText()
{
    FCursor.clearSelection();
    viewport()->update();
}

// Copy, and commands that do nothing, return without scrolling; cut and paste turn undo on so the
// user can take them back.
void TRichText::TerCommand(int command)
{
    switch (command) {
    case TER_START_OF_TEXT:
        FCursor.movePosition(QTextCursor::Start);
        break;
    case TER_END_OF_TEXT:
        FCursor.movePosition(QTextCursor::End);
        break;
    case TER_SELECT_ALL:
        FCursor.select(QTextCursor::Document);
        break;
    case TER_COPY:
        if (FCursor.hasSelection()) CopyToClipboard();
        return;
    case TER_CUT:
        if (!FCursor.hasSelection() || FClosed) return;
        CopyToClipboard();
        UserEdit();
        FCursor.removeSelectedText();
        break;
    case TER_PASTE:
        if (FClosed) return;
        UserEdit();
        // A paste of data with no text and no RTF changes nothing and does not scroll.
        if (!InsertMimeData(QGuiApplication::clipboard()->mimeData())) return;
        break;
    case TER_BOLD_ON_OFF:
        ToggleStyle(TER_BOLD);
        break;
    case TER_ITALIC_ON_OFF:
        ToggleStyle(TER_ITALIC);
        break;
    case TER_UNDERLINE_ON_OFF:
        ToggleStyle(TER_UNDERLINE);
        break;
    default:
        return;
    }
    if (FPaintEnabled) {
        EnsureCursorVisible();
        viewport()->update();
    }
}

namespace {

// The clipboard formats RTF goes under: the registered name and the MIME types.
const char* const RtfMimeTypes[] = {"text/rtf", "application/rtf", "text/richtext"};

}  // namespace

// The new state is the opposite of the state at the insertion point: with bold there, bold goes
// off. With a selection, every selected fragment gets it as one undoable change; without one, only
// the format for the next text typed changes.
void TRichText::ToggleStyle(int style)
{
    const TRtfCharFormat now = CharFromFormat(FCursor.charFormat());
    const bool on = !(style == TER_BOLD ? now.Bold : style == TER_ITALIC ? now.Italic : now.Underline);
    QTextCharFormat f;
    if (style == TER_BOLD) f.setFontWeight(on ? QFont::Bold : QFont::Normal);
    if (style == TER_ITALIC) f.setFontItalic(on);
    if (style == TER_UNDERLINE) f.setFontUnderline(on);
    if (FCursor.hasSelection()) {
        UserEdit();
        FCursor.mergeCharFormat(f);
    } else {
        QTextCharFormat next = FCursor.charFormat();
        next.merge(f);
        FCursor.setCharFormat(next);
    }
}

// The same RTF bytes go under every RTF type, with plain text beside them whose paragraph and line
// separators become newlines. The clipboard owns the data once it is set, hence the release.
void TRichText::CopyToClipboard()
{
    const int from = FCursor.selectionStart(), to = FCursor.selectionEnd();
    auto data = std::make_unique<QMimeData>();
    const std::string rtf = WriteRtf(RangeToRtfDocument(from, to));
    const QByteArray bytes(rtf.data(), qsizetype(rtf.size()));
    for (const char* type : RtfMimeTypes) data->setData(QString::fromLatin1(type), bytes);
    QString text = FCursor.selectedText();
    text.replace(QChar::ParagraphSeparator, u'\n');
    text.replace(QChar::LineSeparator, u'\n');
    data->setText(text);
    QGuiApplication::clipboard()->setMimeData(data.release());
}

// Null data, or data with neither RTF nor text, cannot be pasted.
bool TRichText::CanPaste(const QMimeData* data)
{
    if (!data) return false;
    for (const char* type : RtfMimeTypes)
        if (data->hasFormat(QString::fromLatin1(type))) return true;
    return data->hasText();
}

bool TRichText::ClipboardHasText() const { return CanPaste(QGuiApplication::clipboard()->mimeData()); }

// The first RTF type present, in RtfMimeTypes order, is used; plain text serves only when there is
// none. A selection is replaced. This does not switch undo on itself: TER_PASTE and dropEvent call
// UserEdit first.
bool TRichText::InsertMimeData(const QMimeData* data)
{
    if (!CanPaste(data)) return false;
    if (FCursor.hasSelection()) FCursor.removeSelectedText();
    for (const char* type : RtfMimeTypes) {
        const QString name = QString::fromLatin1(type);
        if (!data->hasFormat(name)) continue;
        const QByteArray bytes = data->data(name);
        const TRtfDocument document = ReadRtf(std::string_view(bytes.constData(), std::size_t(bytes.size())));
        // The user's paste: one undo step, the history kept.
        FUserInsert = true;
        FCursor.beginEditBlock();
        InsertParagraphs(document, false);
        FCursor.endEditBlock();
        FUserInsert = false;
        return true;
    }
    // Plain text: paragraphs at line ends, in the format at the insertion point.
    QString text = data->text();
    // CRLF is folded first, so it does not count as two breaks; then a lone CR becomes LF.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    FCursor.beginEditBlock();
    // Each line after the first starts a paragraph; empty lines give empty paragraphs, and text
    // goes in at the insertion point's format.
    const QStringList lines = text.split(u'\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0) {
            QTextBlockFormat next = FCursor.blockFormat();
            next.setPageBreakPolicy(QTextFormat::PageBreak_Auto);
            FCursor.insertBlock(next);
        }
        if (!lines[i].isEmpty()) FCursor.insertText(lines[i]);
    }
    FCursor.endEditBlock();
    return true;
}

std::string TRichText::SelectedText() const
{
    QString text = FCursor.selectedText();
    text.replace(QChar::ParagraphSeparator, u'\n');
    text.replace(QChar::LineSeparator, u'\n');
    // toStdString encodes as UTF-8.
    return text.toStdString();
}

// With TER_REPLACE, characters start to end inclusive are replaced and 1 is returned, or 0 for a
// bad range; start 5 and end 7 replace positions 5, 6 and 7. Otherwise the text is searched for
// from start, case-insensitively unless TER_MATCH_CASE is set, and the 1-based position of the
// match is returned, 0 when there is none. Empty text returns 0.
int TRichText::TerSearchReplace(const std::string& text, const std::string& replacement, int flags, int start,
                                int end, bool joinUndo)
{
    if (FClosed || text.empty()) return 0;
    const int last = std::max(0, FDoc->characterCount() - 1);
    if (flags & TER_REPLACE) {
        if (start < 0 || end < start || start > last) return 0;
        UserEdit();
        QTextCursor c(FDoc.get());
        // joinUndo adds this replacement to the previous undo step.
        if (joinUndo) c.joinPreviousEditBlock();
        else c.beginEditBlock();
        c.setPosition(start);
        // Capped at last so the final paragraph separator is never selected.
        c.setPosition(std::min(end + 1, last), QTextCursor::KeepAnchor);
        // The new text takes the format of the text it replaces.
        const QTextCharFormat format = c.charFormat();
        c.insertText(FromUtf8(replacement), format);
        c.endEditBlock();
        return 1;
    }
    const QTextDocument::FindFlags find =
        (flags & TER_MATCH_CASE) ? QTextDocument::FindCaseSensitively : QTextDocument::FindFlags();
    const QTextCursor found = FDoc->find(FromUtf8(text), std::clamp(start, 0, last), find);
    if (found.isNull()) return 0;
    // Highlighted, with the insertion point on the first character.
    FCursor.setPosition(found.selectionEnd());
    FCursor.setPosition(found.selectionStart(), QTextCursor::KeepAnchor);
    if (FPaintEnabled) {
        EnsureCursorVisible();
        viewport()->update();
    }
    return found.selectionStart() + 1;
}

// CharFormat sets every property, so merging overrides all of them on the selection. The cursor's
// format for the next typing changes too, with or without a selection.
void TRichText::ApplyCharFormat(const TRtfCharFormat& format)
{
    const QTextCharFormat f = CharFormat(format);
    if (FCursor.hasSelection()) {
        UserEdit();
        FCursor.mergeCharFormat(f);
    }
    QTextCharFormat next = FCursor.charFormat();
    next.merge(f);
    FCursor.setCharFormat(next);
    viewport()->update();
}

// Applies to every paragraph the selection touches, as one undo step, keeping each paragraph's
// tabs and page break. Indents are fitted like margins: on a page 12240 wide with edges of 1440,
// room is 8640, so 6000 and 4000 become 5184 and 3456.
void TRichText::ApplyParagraphFormat(int leftIndent, int rightIndent, int firstIndent, int shading, int flags)
{
    if (FClosed) return;
    int w = 0, h = 0;
    TerGetPageOrientEx(w, h);
    // Indents that leave no room keep half an inch of text across.
    leftIndent = std::max(0, leftIndent);
    rightIndent = std::max(0, rightIndent);
    const int room = w - FLeftEdge - FRightEdge - 720;
    if (leftIndent + rightIndent > room) {
        const int spare = std::max(0, room);
        const int sum = std::max(1, leftIndent + rightIndent);
        leftIndent = int(qint64(spare) * leftIndent / sum);
        rightIndent = spare - leftIndent;
    }
    // A hanging first line may go back at most to the text's left edge.
    firstIndent = std::max(firstIndent, -leftIndent);
    UserEdit();
    QTextCursor c(FDoc.get());
    c.beginEditBlock();
    QTextBlock block = FDoc->findBlock(FCursor.selectionStart());
    const QTextBlock lastBlock = FDoc->findBlock(FCursor.selectionEnd());
    for (;; block = block.next()) {
        TRtfParaFormat p = ParaFromBlock(block.blockFormat());
        p.LeftIndent = leftIndent;
        p.RightIndent = rightIndent;
        p.FirstIndent = firstIndent;
        p.Shading = std::clamp(shading, 0, 10000);
        p.Borders = flags & RTF_BORDER_ALL;
        p.Align = (flags & TER_PARA_RIGHT)     ? TRtfAlign::Right
                  : (flags & TER_PARA_CENTER)  ? TRtfAlign::Centre
                  : (flags & TER_PARA_JUSTIFY) ? TRtfAlign::Justify
                                               : TRtfAlign::Left;
        c.setPosition(block.position());
        c.setBlockFormat(ParaFormat(p));
        // Stops at the selection's last paragraph, or at the document's end.
        if (block == lastBlock || !block.next().isValid()) break;
    }
    c.endEditBlock();
    viewport()->update();
}

// --- files ------------------------------------------------------------------------

std::string TRichText::SaveTerBytes() const
{
    const TRtfDocument document = ToRtfDocument();
    // RTF unless the output format is plain text.
    if (FOutputFormat != TER_FORMAT_TEXT) return WriteRtf(document);
    return document.PlainText();
}

void TRichText::ReadTerBytes(std::string_view bytes) { FromRtfDocument(ReadRtf(bytes)); }

void TRichText::TerInsertRtfBytes(std::string_view bytes) { InsertRtfDocument(ReadRtf(bytes)); }

// Clears the text, and with its paragraphs the objects they hold, as well as the paragraph ids;
// the insertion point takes the default format and the view returns to the top.
void TRichText::SetTerBuffer()
{
    ProgramEdit();
    FDoc->clear();
    FParaIds.clear();
    FCursor = QTextCursor(FDoc.get());
    FCursor.setBlockCharFormat(FDefaultChar);
    FCursor.setCharFormat(FDefaultChar);
    ApplyPageFormat();
    verticalScrollBar()->setValue(0);
}

// --- conversion to and from the RTF model -----------------------------------------

QTextBlockFormat TRichText::ParaFormat(const TRtfParaFormat& p) const
{
    // Indents go straight in as twips, the layout device's own units, while tab positions go
    // through FormatUnits. Shading becomes a grey from white to black: 10000 gives 0 and 5000
    // gives 255 - 128 = 127. Decimal tabs align on a full stop.
    QTextBlockFormat f;
    f.setAlignment(p.Align == TRtfAlign::Centre    ? Qt::AlignHCenter
                   : p.Align == TRtfAlign::Right   ? Qt::AlignRight
                   : p.Align == TRtfAlign::Justify ? Qt::AlignJustify
                                                   : Qt::AlignLeft);
    f.setLeftMargin(p.LeftIndent);
    f.setRightMargin(p.RightIndent);
    f.setTextIndent(p.FirstIndent);
    // Borders and shading are stored only when set; an absent property reads as 0 in
    // ParaFromBlock.
    if (p.Borders) f.setProperty(BordersProperty, p.Borders);
    if (p.Shading > 0) {
        f.setProperty(ShadingProperty, p.Shading);
        const int level = 255 - int(std::lround(255.0 * std::clamp(p.Shading, 0, 10000) / 10000));
        f.setBackground(QColor(level, level, level));
    }
    QList<QTextOption::Tab> tabs;
    for (const TRtfTabStop& t : p.Tabs) {
        QTextOption::Tab tab;
        tab.position = FormatUnits(t.Position);
        switch (t.Kind) {
        case TRtfTabKind::Right:
            tab.type = QTextOption::RightTab;
            break;
        case TRtfTabKind::Centre:
            tab.type = QTextOption::CenterTab;
            break;
        case TRtfTabKind::Decimal:
            tab.type = QTextOption::DelimiterTab;
            tab.delimiter = u'.';
            break;
        default:
            tab.type = QTextOption::LeftTab;
        }
        tabs.append(tab);
    }
    f.setTabPositions(tabs);
    if (p.PageBreakBefore) f.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    return f;
}

// Indents and tab positions are rounded to whole twips.
TRtfParaFormat TRichText::ParaFromBlock(const QTextBlockFormat& f) const
{
    TRtfParaFormat p;
    const Qt::Alignment a = f.alignment() & Qt::AlignHorizontal_Mask;
    p.Align = (a & Qt::AlignHCenter)   ? TRtfAlign::Centre
              : (a & Qt::AlignRight)   ? TRtfAlign::Right
              : (a & Qt::AlignJustify) ? TRtfAlign::Justify
                                       : TRtfAlign::Left;
    p.LeftIndent = int(std::lround(f.leftMargin()));
    p.RightIndent = int(std::lround(f.rightMargin()));
    p.FirstIndent = int(std::lround(f.textIndent()));
    // Only known border bits are kept.
    p.Borders = f.intProperty(BordersProperty) & RTF_BORDER_ALL;
    p.Shading = f.intProperty(ShadingProperty);
    for (const QTextOption::Tab& t : f.tabPositions()) {
        TRtfTabStop tab;
        tab.Position = Twips(t.position);
        tab.Kind = t.type == QTextOption::RightTab       ? TRtfTabKind::Right
                   : t.type == QTextOption::CenterTab    ? TRtfTabKind::Centre
                   : t.type == QTextOption::DelimiterTab ? TRtfTabKind::Decimal
                                                         : TRtfTabKind::Left;
        p.Tabs.push_back(tab);
    }
    p.PageBreakBefore = f.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore;
    return p;
}

// Every property is set, so merging this format overrides all of them. Sizes are half-points, at
// least 1, so 21 becomes 10.5 points.
QTextCharFormat TRichText::CharFormat(const TRtfCharFormat& c) const
{
    QTextCharFormat f;
    f.setFontFamilies(QStringList{FromUtf8(c.FontName)});
    f.setFontPointSize(std::max(1, c.HalfPoints) / 2.0);
    f.setFontWeight(c.Bold ? QFont::Bold : QFont::Normal);
    f.setFontItalic(c.Italic);
    f.setFontUnderline(c.Underline);
    f.setForeground(ToQColor(c.Color));
    return f;
}

// Each property the format leaves unset comes from the document's default font; colour comes from
// the format, else from FDefaultChar, else black (0). 10.5 points gives 21 half-points, and a
// weight from DemiBold up counts as bold.
TRtfCharFormat TRichText::CharFromFormat(const QTextCharFormat& f) const
{
    TRtfCharFormat c;
    const QFont base = FDoc->defaultFont();
    const QStringList families = f.fontFamilies().toStringList();
    c.FontName = (families.isEmpty() ? base.family() : families.first()).toStdString();
    const double points = f.hasProperty(QTextFormat::FontPointSize) ? f.fontPointSize() : base.pointSizeF();
    c.HalfPoints = std::max(1, int(std::lround(points * 2)));
    c.Bold = f.hasProperty(QTextFormat::FontWeight) ? f.fontWeight() >= QFont::DemiBold : base.bold();
    c.Italic = f.hasProperty(QTextFormat::FontItalic) ? f.fontItalic() : base.italic();
    c.Underline = f.hasProperty(QTextFormat::TextUnderlineStyle) || f.hasProperty(QTextFormat::FontUnderline)
                      ? f.fontUnderline()
                      : base.underline();
    c.Color = f.hasProperty(QTextFormat::ForegroundBrush) ? FromQColor(f.foreground().color())
              : FDefaultChar.hasProperty(QTextFormat::ForegroundBrush)
                  ? FromQColor(FDefaultChar.foreground().color())
                  : 0;
    return c;
}

// characterCount takes in the final separator, so the whole document is covered.
TRtfDocument TRichText::ToRtfDocument() const { return RangeToRtfDocument(0, FDoc->characterCount()); }

// The margins written are those asked for, not those fitted to the paper. Text is clipped to
// from..to and adjacent runs with equal formats are merged. A paragraph's objects go only when the
// paragraph starts inside the range, so a selection from 5 to 20 in a paragraph starting at 0
// takes text but no objects.
TRtfDocument TRichText::RangeToRtfDocument(int from, int to) const
{
    TRtfDocument d;
    TerGetPageOrientEx(d.PaperWidth, d.PaperHeight);
    d.MarginLeft = FMarginLeft;
    d.MarginRight = FMarginRight;
    d.MarginTop = FMarginTop;
    d.MarginBottom = FMarginBottom;
    for (QTextBlock b = FDoc->findBlock(std::max(0, from)); b.isValid() && b.position() <= to; b = b.next()) {
        // A selection that ends at a paragraph's start does not take it.
        if (b.position() == to && to > from) break;
        TRtfParagraph p;
        p.Format = ParaFromBlock(b.blockFormat());
        p.MarkFormat = CharFromFormat(b.charFormat());
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid()) continue;
            const int fStart = std::max(fragment.position(), from);
            const int fEnd = std::min(fragment.position() + fragment.length(), to);
            if (fEnd <= fStart) continue;
            QString text = fragment.text().mid(fStart - fragment.position(), fEnd - fStart);
            // Line and paragraph separators both become newline; InsertParagraphs turns a newline
            // back into a line separator.
            text.replace(QChar::LineSeparator, u'\n');
            text.replace(QChar::ParagraphSeparator, u'\n');
            TRtfRun run{text.toStdString(), CharFromFormat(fragment.charFormat())};
            if (!p.Runs.empty() && p.Runs.back().Format == run.Format) p.Runs.back().Text += run.Text;
            else p.Runs.push_back(std::move(run));
        }
        if (b.position() >= from)
            if (const auto* objects = ObjectsOf(b))
                for (const TTerObject& o : objects->Items) p.Objects.push_back(o.Shape);
        d.Paragraphs.push_back(std::move(p));
    }
    return d;
}

// The first paragraph continues the current one: only when replacing, or when the current one is
// empty, does it take the paragraph's formats. Every later paragraph starts a new block. Objects
// are added to the block where the paragraph's text ended, each with a new id.
void TRichText::InsertParagraphs(const TRtfDocument& document, bool replace)
{
    if (!FUserInsert) ProgramEdit();
    bool first = true;
    for (const TRtfParagraph& p : document.Paragraphs) {
        if (!first) FCursor.insertBlock(ParaFormat(p.Format), CharFormat(p.MarkFormat));
        else if (replace || FCursor.block().length() == 1) {
            FCursor.setBlockFormat(ParaFormat(p.Format));
            FCursor.setBlockCharFormat(CharFormat(p.MarkFormat));
        }
        first = false;
        for (const TRtfRun& r : p.Runs) {
            QString text = FromUtf8(r.Text);
            text.replace(u'\n', QChar::LineSeparator);
            FCursor.insertText(text, CharFormat(r.Format));
        }
        if (!p.Objects.empty()) {
            QTextBlock block = FCursor.block();
            auto* objects = ObjectsOf(block);
            if (!objects) {
                objects = new TBlockObjects;
                block.setUserData(objects);
            }
            for (const TRtfDrawObject& shape : p.Objects) objects->Items.push_back({FNextObjectId++, shape});
        }
    }
}

// Paper orientation follows the sizes: 15840 by 12240 becomes landscape with width 12240 and
// height 15840, each side at least an inch.
void TRichText::FromRtfDocument(const TRtfDocument& document)
{
    // The text goes into a new document that has no layout yet, which is
    // then laid out once; the old document goes after.
    std::unique_ptr<QTextDocument> old = std::move(FDoc);
    FDoc = MakeDocument();
    // While FBuilding is set, UpdateScrollBars returns at once, so ApplyPageFormat does not ask
    // for the page count, which would make the layout before the text is in.
    FBuilding = true;
    FParaIds.clear();
    FCursor = QTextCursor(FDoc.get());
    FCursor.setBlockCharFormat(FDefaultChar);
    FCursor.setCharFormat(FDefaultChar);
    FLandscape = document.PaperWidth > document.PaperHeight;
    FPaperWidth = std::max(1440, std::min(document.PaperWidth, document.PaperHeight));
    FPaperHeight = std::max(1440, std::max(document.PaperWidth, document.PaperHeight));
    FMarginLeft = std::max(0, document.MarginLeft);
    FMarginRight = std::max(0, document.MarginRight);
    FMarginTop = std::max(0, document.MarginTop);
    FMarginBottom = std::max(0, document.MarginBottom);
    ApplyPageFormat();
    InsertParagraphs(document, true);
    FBuilding = false;
    // The layout is made here, once, for all the text.
    AttachDocument();
    FCursor.movePosition(QTextCursor::Start);
    // Disconnected before it is destroyed so that nothing it emits reaches this widget.
    old->disconnect(this);
    old->documentLayout()->disconnect(this);
    old.reset();
    // The new document's changes were made before AttachDocument connected contentsChange, so the
    // change is counted here.
    ++FModifyCount;
    verticalScrollBar()->setValue(0);
    UpdateScrollBars();
    viewport()->update();
}

// Inserts at the insertion point, continuing its paragraph, with undo off.
void TRichText::InsertRtfDocument(const TRtfDocument& document)
{
    InsertParagraphs(document, false);
    UpdateScrollBars();
    viewport()->update();
}

// Objects are returned in document order, and in insertion order within a paragraph.
std::vector<TTerObject> TRichText::Objects() const
{
    std::vector<TTerObject> all;
    for (QTextBlock b = FDoc->begin(); b.isValid(); b = b.next())
        if (const auto* objects = ObjectsOf(b))
            all.insert(all.end(), objects->Items.begin(), objects->Items.end());
    return all;
}

// --- the page view ---------------------------------------------------------------------

int TRichText::PageTopInView(int page) const
{
    // Page n starts at gap + n * (page height + gap) pixels: with h 15840 at scale 1/15 each page
    // is 1056 pixels, so page 2 starts at 12 + 2 * 1068 = 2148.
    int w = 0, h = 0;
    TerGetPageOrientEx(w, h);
    return PageGap + int(std::lround(page * (h * ViewScale() + PageGap)));
}

void TRichText::UpdateScrollBars()
{
    // Does nothing while painting is off or a document is being built; otherwise it also refreshes
    // FPageCount, which paintEvent relies on.
    if (!FPaintEnabled || FBuilding) return;
    int w = 0, h = 0;
    TerGetPageOrientEx(w, h);
    const double s = ViewScale();
    FPageCount = PageCount();
    // The top of the page after the last one is the full height, including the final gap.
    const int total = PageTopInView(FPageCount);
    const int width = int(std::lround(w * s)) + 2 * PageGap;
    verticalScrollBar()->setRange(0, std::max(0, total - viewport()->height()));
    verticalScrollBar()->setPageStep(viewport()->height());
    // One step is 240 twips, a sixth of an inch, in pixels.
    verticalScrollBar()->setSingleStep(std::max(1, int(240 * s)));
    horizontalScrollBar()->setRange(0, std::max(0, width - viewport()->width()));
    horizontalScrollBar()->setPageStep(viewport()->width());
}

// Returns document coordinates in twips, x including the block's left edge. A block with no
// laid-out line gives a 1-wide rectangle at its top, at least 200 twips high.
QRectF TRichText::CursorRectInDoc() const
{
    const QTextBlock block = FCursor.block();
    const QRectF b = FDoc->documentLayout()->blockBoundingRect(block);
    const QTextLayout* layout = block.layout();
    if (!layout || layout->lineCount() == 0)
        return QRectF(b.left(), b.top(), 1, std::max<qreal>(b.height(), 200));
    const int rel = FCursor.position() - block.position();
    QTextLine line = layout->lineForTextPosition(rel);
    if (!line.isValid()) line = layout->lineAt(layout->lineCount() - 1);
    const qreal x = line.cursorToX(rel);
    return QRectF(b.left() + x, b.top() + line.y(), 1, line.height());
}

// The page is centred across, but never nearer the left than one gap. Points in the gaps or past
// the pages clamp to the nearest page: at scale 1/15 with pages 15840 high the step is 1068
// pixels, so a y of 1100 is page 1, 480 twips down, document y 16320.
QPointF TRichText::ViewToDoc(const QPoint& view) const
{
    int w = 0, h = 0;
    TerGetPageOrientEx(w, h);
    const double s = ViewScale();
    const int x0 = std::max(PageGap, int((viewport()->width() - w * s) / 2)) - horizontalScrollBar()->value();
    const double y = view.y() + verticalScrollBar()->value() - PageGap;
    const double pageStep = h * s + PageGap;
    const int page = std::clamp(int(std::floor(y / pageStep)), 0, PageCount() - 1);
    const double within = std::clamp((y - page * pageStep) / s, 0.0, double(h - 1));
    return QPointF((view.x() - x0) / s, page * double(h) + within);
}

// Scrolls only when the cursor's line is above or below the viewport, leaving a gap beyond it.
void TRichText::EnsureCursorVisible()
{
    if (!FPaintEnabled) return;
    int w = 0, h = 0;
    TerGetPageOrientEx(w, h);
    const QRectF r = CursorRectInDoc();
    const double s = ViewScale();
    const int page = std::max(0, int(r.top() / h));
    const double top = PageTopInView(page) + (r.top() - page * double(h)) * s;
    const double bottom = top + r.height() * s;
    QScrollBar* v = verticalScrollBar();
    if (top < v->value()) v->setValue(int(top) - PageGap);
    else if (bottom > v->value() + viewport()->height())
        v->setValue(int(bottom) - viewport()->height() + PageGap);
}

// A strip the viewport's width in viewport coordinates, at least 1 pixel high.
QRect TRichText::CursorLineInView() const
{
    int w = 0, h = 0;
    TerGetPageOrientEx(w, h);
    const QRectF r = CursorRectInDoc();
    const double s = ViewScale();
    const int page = std::max(0, int(r.top() / h));
    const double top = PageTopInView(page) + (r.top() - page * double(h)) * s - verticalScrollBar()->value();
    return QRect(0, int(top), viewport()->width(), std::max(1, int(std::ceil(r.height() * s))));
}

void TRichText::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    UpdateScrollBars();
}

// The painting reads the scroll values itself, so the whole viewport is redrawn.
void TRichText::scrollContentsBy(int, int) { viewport()->update(); }

// Paints only the pages that meet the dirty rectangle, starting from the page its top falls on.
// Each page gets a shadow offset by 3 pixels, white paper and an outline, then the painter is
// clipped to the paper and scaled to twips for DrawPageContent.
void TRichText::paintEvent(QPaintEvent* event)
{
    QPainter painter(viewport());
    painter.fillRect(event->rect(), viewport()->palette().color(QPalette::Window));
    if (FClosed) return;
    int w = 0, h = 0;
    TerGetPageOrientEx(w, h);
    const double s = ViewScale();
    const int x0 = std::max(PageGap, int((viewport()->width() - w * s) / 2)) - horizontalScrollBar()->value();
    const int scroll = verticalScrollBar()->value();
    const double pageStep = h * s + PageGap;
    // The page count of the last layout: asking for it again would lay out
    // the whole document at every keystroke.
    const int pages = std::max(1, FPageCount);
    const int firstPage = std::clamp(int((scroll + event->rect().top() - PageGap) / pageStep), 0, pages - 1);
    QAbstractTextDocumentLayout::PaintContext context;
    // The cursor is drawn only while the widget has focus and FCursorShown is set.
    if (hasFocus() && FCursorShown) context.cursorPosition = FCursor.position();
    if (FCursor.hasSelection()) {
        QAbstractTextDocumentLayout::Selection selection;
        selection.cursor = FCursor;
        selection.format.setBackground(palette().brush(QPalette::Highlight));
        selection.format.setForeground(palette().brush(QPalette::HighlightedText));
        context.selections.append(selection);
    }
    for (int page = firstPage; page < pages; ++page) {
        const double top = PageTopInView(page) - scroll;
        if (top > event->rect().bottom()) break;
        const QRectF paper(x0, top, w * s, h * s);
        painter.save();
        painter.fillRect(paper.translated(3, 3), QColor(0x60, 0x60, 0x60));
        painter.fillRect(paper, Qt::white);
        painter.setPen(QColor(0x40, 0x40, 0x40));
        painter.drawRect(paper.adjusted(0, 0, -1, -1));
        painter.setClipRect(paper.intersected(QRectF(event->rect())));
        painter.translate(x0, top);
        painter.scale(s, s);
        DrawPageContent(painter, page, context);
        painter.restore();
    }
}

// Shifting by -page * h brings the page's slice of the document to the origin, and the clip keeps
// the layout to that slice. Borders and objects are drawn for every block that meets the page,
// starting one block before the hit position so that a paragraph begun on the page before is
// included.
void TRichText::DrawPageContent(QPainter& painter, int page,
                                QAbstractTextDocumentLayout::PaintContext& context)
{
    int w = 0, h = 0;
    TerGetPageOrientEx(w, h);
    QAbstractTextDocumentLayout* layout = FDoc->documentLayout();
    painter.translate(0, -page * double(h));
    const QRectF pageRect(0, page * double(h), w, h);
    context.clip = pageRect;
    layout->draw(&painter, context);
    // Borders and drawing objects of the paragraphs on this page.
    const int start = layout->hitTest(QPointF(FLeftEdge, pageRect.top()), Qt::FuzzyHit);
    QTextBlock block = FDoc->findBlock(std::max(0, start));
    if (block.previous().isValid()) block = block.previous();
    for (; block.isValid(); block = block.next()) {
        const QRectF r = layout->blockBoundingRect(block);
        if (r.top() > pageRect.bottom()) break;
        if (r.bottom() < pageRect.top()) continue;
        PaintBorders(painter, block, pageRect);
        PaintObjects(painter, block);
    }
}

// Draws one page at the given scale, for a printer or any other painter: no cursor, and black
// text.
void TRichText::DrawPage(QPainter& painter, int page, double scale)
{
    if (FClosed) return;
    int w = 0, h = 0;
    TerGetPageOrientEx(w, h);
    painter.save();
    painter.setClipRect(QRectF(0, 0, w * scale, h * scale));
    painter.scale(scale, scale);
    QAbstractTextDocumentLayout::PaintContext context;
    context.cursorPosition = -1;
    context.palette.setColor(QPalette::Text, Qt::black);
    DrawPageContent(painter, page, context);
    painter.restore();
}

// The box stands BorderPad outside the text on each side. Top and bottom edges are left out
// between neighbours with the same borders and indents on the same page, so two such paragraphs
// show as one box; one split by a page break is closed on each page.
void TRichText::PaintBorders(QPainter& painter, const QTextBlock& block, const QRectF& page)
{
    const QTextBlockFormat f = block.blockFormat();
    const int borders = f.intProperty(BordersProperty);
    if (!borders) return;
    QAbstractTextDocumentLayout* layout = FDoc->documentLayout();
    const QRectF r = layout->blockBoundingRect(block);
    int w = 0, h = 0;
    TerGetPageOrientEx(w, h);
    const auto sameBox = [&](const QTextBlock& other) {
        if (!other.isValid()) return false;
        const QTextBlockFormat o = other.blockFormat();
        if (o.intProperty(BordersProperty) != borders || o.leftMargin() != f.leftMargin() ||
            o.rightMargin() != f.rightMargin())
            return false;
        // A box that runs onto the next page is closed on each page.
        const QRectF orect = layout->blockBoundingRect(other);
        return int(orect.top() / h) == int(r.top() / h);
    };
    const double left = FLeftEdge + f.leftMargin() - BorderPad;
    const double right = w - FRightEdge - f.rightMargin() + BorderPad;
    const double top = r.top(), bottom = r.bottom();
    // A cosmetic pen's width is in device pixels: 15 twips at scale 1/15 is 1 pixel, and never
    // less.
    QPen pen(Qt::black, std::max(1.0, BorderWidth * ViewScale()));
    pen.setCosmetic(true);
    painter.setPen(pen);
    if ((borders & RTF_BORDER_TOP) && !sameBox(block.previous()))
        painter.drawLine(QPointF(left, top), QPointF(right, top));
    if ((borders & RTF_BORDER_BOTTOM) && !sameBox(block.next()))
        painter.drawLine(QPointF(left, bottom), QPointF(right, bottom));
    if (borders & RTF_BORDER_LEFT) painter.drawLine(QPointF(left, top), QPointF(left, bottom));
    if (borders & RTF_BORDER_RIGHT) painter.drawLine(QPointF(right, top), QPointF(right, bottom));
    Q_UNUSED(page);
}

// Objects are mapped to device pixels and each side rounded to at least one pixel.
void TRichText::PaintObjects(QPainter& painter, const QTextBlock& block)
{
    const auto* objects = ObjectsOf(block);
    if (!objects) return;
    const QRectF r = FDoc->documentLayout()->blockBoundingRect(block);
    // In screen pixels, at least one each way: a rule of a hundredth of an
    // inch must not vanish when zoomed out.
    const QTransform toView = painter.transform();
    painter.save();
    painter.resetTransform();
    for (const TTerObject& o : objects->Items) {
        const QRectF view =
            toView.mapRect(QRectF(FLeftEdge + o.Shape.X, r.top() + o.Shape.Y, o.Shape.Width, o.Shape.Height));
        const QRect pixels(int(std::floor(view.left())), int(std::floor(view.top())),
                           std::max(1, int(std::lround(view.width()))),
                           std::max(1, int(std::lround(view.height()))));
        painter.fillRect(pixels, ToQColor(o.Shape.FillColor));
    }
    painter.restore();
}

// --- the user's editing -------------------------------------------------------------------

void TRichText::keyPressEvent(QKeyEvent* event)
{
    // Undo and redo switch undo on and move FCursor with the change. Shift extends the selection
    // with every movement. Printable text or a tab is typed when neither Ctrl nor Alt is held; any
    // other key goes to the scroll area.
    if (FClosed) return;
    const auto move = [&](QTextCursor::MoveOperation op) {
        FCursor.movePosition(op, event->modifiers() & Qt::ShiftModifier ? QTextCursor::KeepAnchor
                                                                        : QTextCursor::MoveAnchor);
    };
    bool edited = false;
    if (event == QKeySequence::Undo) {
        UserEdit();
        FDoc->undo(&FCursor);
    } else if (event == QKeySequence::Redo) {
        UserEdit();
        FDoc->redo(&FCursor);
    } else if (event == QKeySequence::SelectAll) {
        FCursor.select(QTextCursor::Document);
    } else {
        switch (event->key()) {
        case Qt::Key_Left:
            move(event->modifiers() & Qt::ControlModifier ? QTextCursor::PreviousWord : QTextCursor::Left);
            break;
        case Qt::Key_Right:
            move(event->modifiers() & Qt::ControlModifier ? QTextCursor::NextWord : QTextCursor::Right);
            break;
        case Qt::Key_Up:
            move(QTextCursor::Up);
            break;
        case Qt::Key_Down:
            move(QTextCursor::Down);
            break;
        case Qt::Key_Home:
            move(event->modifiers() & Qt::ControlModifier ? QTextCursor::Start : QTextCursor::StartOfLine);
            break;
        case Qt::Key_End:
            move(event->modifiers() & Qt::ControlModifier ? QTextCursor::End : QTextCursor::EndOfLine);
            break;
        case Qt::Key_PageUp:
        case Qt::Key_PageDown: {
            // Moves one line per 240 twips of the viewport's height: 600 pixels at scale 1/15 move
            // 37 lines.
            const int lines = std::max(1, int(viewport()->height() / (240 * ViewScale())));
            for (int i = 0; i < lines; ++i)
                move(event->key() == Qt::Key_PageUp ? QTextCursor::Up : QTextCursor::Down);
            break;
        }
        case Qt::Key_Backspace:
            UserEdit();
            FCursor.deletePreviousChar();
            edited = true;
            break;
        case Qt::Key_Delete:
            UserEdit();
            FCursor.deleteChar();
            edited = true;
            break;
        case Qt::Key_Return:
        case Qt::Key_Enter: {
            UserEdit();
            // The new paragraph copies the format without a page break before it.
            QTextBlockFormat next = FCursor.blockFormat();
            next.setPageBreakPolicy(QTextFormat::PageBreak_Auto);
            FCursor.insertBlock(next);
            edited = true;
            break;
        }
        default: {
            const QString text = event->text();
            if (!text.isEmpty() && (text[0].isPrint() || text[0] == u'\t') &&
                !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
                UserEdit();
                FCursor.insertText(text);
                edited = true;
            } else {
                QAbstractScrollArea::keyPressEvent(event);
                return;
            }
        }
        }
    }
    Q_UNUSED(edited);
    event->accept();
    EnsureCursorVisible();
    viewport()->update();
}

bool TRichText::focusNextPrevChild(bool)
{
    // Tab types a tab in the document, as in a word processor; Ctrl+Tab
    // goes on to the next window.
    return false;
}

// Only the left button moves the insertion point; Shift extends the selection. FAnchor keeps the
// anchor for the drag that follows, and a click off any text (hit test -1) changes nothing.
void TRichText::mousePressEvent(QMouseEvent* event)
{
    if (FClosed || event->button() != Qt::LeftButton) return;
    const int pos = FDoc->documentLayout()->hitTest(ViewToDoc(event->position().toPoint()), Qt::FuzzyHit);
    if (pos < 0) return;
    FCursor.setPosition(pos, event->modifiers() & Qt::ShiftModifier ? QTextCursor::KeepAnchor
                                                                    : QTextCursor::MoveAnchor);
    FAnchor = FCursor.anchor();
    setFocus(Qt::MouseFocusReason);
    viewport()->update();
}

// Drags only with the left button held and with FAnchor not negative, so the selection runs from
// where the press put the anchor.
void TRichText::mouseMoveEvent(QMouseEvent* event)
{
    if (FClosed || !(event->buttons() & Qt::LeftButton) || FAnchor < 0) return;
    const int pos = FDoc->documentLayout()->hitTest(ViewToDoc(event->position().toPoint()), Qt::FuzzyHit);
    if (pos < 0) return;
    FCursor.setPosition(FAnchor);
    FCursor.setPosition(pos, QTextCursor::KeepAnchor);
    viewport()->update();
}

// The cursor is drawn only with focus, so gaining or losing it repaints.
void TRichText::focusInEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusInEvent(event);
    viewport()->update();
}

void TRichText::focusOutEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
}

QVariant TRichText::inputMethodQuery(Qt::InputMethodQuery query) const
{
    // Claiming input-method support lets input methods send their text here.
    if (query == Qt::ImEnabled) return true;
    return QAbstractScrollArea::inputMethodQuery(query);
}

void TRichText::contextMenuEvent(QContextMenuEvent* event)
{
    // The widget builds no menu of its own; the listener shows one at the global position.
    emit ContextMenuRequested(event->globalPos());
    event->accept();
}

// Only data that InsertMimeData can take is accepted, and nothing is accepted once closed.
void TRichText::dragEnterEvent(QDragEnterEvent* event)
{
    if (!FClosed && CanPaste(event->mimeData())) event->acceptProposedAction();
    else event->ignore();
}

void TRichText::dragMoveEvent(QDragMoveEvent* event)
{
    if (!FClosed && CanPaste(event->mimeData())) event->acceptProposedAction();
    else event->ignore();
}

void TRichText::dropEvent(QDropEvent* event)
{
    if (FClosed || !CanPaste(event->mimeData())) return event->ignore();
    // A drop on text moves the insertion point there, which also drops any selection; off text,
    // the drop goes in at the insertion point, replacing a selection.
    const int pos = FDoc->documentLayout()->hitTest(ViewToDoc(event->position().toPoint()), Qt::FuzzyHit);
    if (pos >= 0) FCursor.setPosition(pos);
    UserEdit();
    InsertMimeData(event->mimeData());
    event->acceptProposedAction();
    EnsureCursorVisible();
    viewport()->update();
}

// Only committed text is inserted, as a user edit; text still being composed is not shown.
void TRichText::inputMethodEvent(QInputMethodEvent* event)
{
    if (!event->commitString().isEmpty()) {
        UserEdit();
        FCursor.insertText(event->commitString());
        EnsureCursorVisible();
        viewport()->update();
    }
    event->accept();
}
