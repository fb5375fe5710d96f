#pragma once
// The rich-text control of the Output window: a paginated page view over a
// QTextDocument, with the calls the window makes on it.  The document is laid
// out on a 1440-dpi device with design metrics, so one layout unit is one
// twip and lines wrap where the printed page wraps whatever the screen; the
// view only scales that layout (zoom, screen resolution).  Paragraph borders
// (one box for consecutive paragraphs with the same borders) and the drawing
// objects anchored to paragraphs are painted here, for the visible pages only.
//
// Lengths given to the calls are twips; colours are RGB values in the Windows
// layout 0x00BBGGRR.  Style codes are the control's own: 1 underline,
// 2 bold, 4 italic.
#include <QAbstractScrollArea>
#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QTextCursor>
#include <QTextDocument>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "output/rtf/RtfDocument.h"

// The control's style codes (SetTerCharStyle).
constexpr int TER_UNDERLINE = 1;
constexpr int TER_BOLD = 2;
constexpr int TER_ITALIC = 4;

// Paragraph flags (TerCreateParaId): alignment and border bits.
constexpr int TER_PARA_CENTER = 1;
constexpr int TER_PARA_RIGHT = 2;
constexpr int TER_PARA_JUSTIFY = 2048;

// Commands (TerCommand).
constexpr int TER_START_OF_TEXT = 612;
constexpr int TER_END_OF_TEXT = 613;
constexpr int TER_SELECT_ALL = 625;
constexpr int TER_CUT = 628;
constexpr int TER_COPY = 629;
constexpr int TER_PASTE = 630;
constexpr int TER_BOLD_ON_OFF = 648;
constexpr int TER_UNDERLINE_ON_OFF = 649;
constexpr int TER_ITALIC_ON_OFF = 650;

// Search flags (TerSearchReplace): 3 searches down, 16 matches case, 4 replaces.
constexpr int TER_SEARCH = 3;
constexpr int TER_MATCH_CASE = 16;
constexpr int TER_REPLACE = 4;

// Output formats (TerSetOutputFormat).
constexpr int TER_FORMAT_TEXT = 2;
constexpr int TER_FORMAT_RTF = 3;

// The control's field record: one named member per value the window uses.
struct TTerFields {
    int PaintEnabled = 1;  // the paint flag
    int SelStart = 0;      // selection bounds, 0 when nothing is highlighted
    int SelEnd = 0;
    int ModifyCount = 0;  // changes since the modified mark was last cleared
    // The current paragraph, twips: indents (first line relative to the left
    // indent), flags (alignment and border bits) and shading (hundredths of a percent).
    int LeftIndent = 0;
    int RightIndent = 0;
    int FirstIndent = 0;
    int ParaFlags = 0;
    int Shading = 0;
    int MarginLeft = 0;  // the page's margins
    int MarginRight = 0;
    int PageCount = 1;
};

// A drawing object as the control keeps it: anchored to its paragraph.
struct TTerObject {
    int Id = 0;
    TRtfDrawObject Shape;
};

class QMimeData;
class QPainter;

class TRichText : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit TRichText(QWidget* parent = nullptr);
    ~TRichText() override;

    QTextDocument& Document() { return *FDoc; }
    QTextCursor& Cursor() { return FCursor; }

    // --- window ------------------------------------------------------------
    void CloseTer();

    // --- text and style ----------------------------------------------------------
    // Inserts UTF-8 text at the insertion point; CR LF (or a lone CR or LF) starts a new paragraph.
    void InsertTerText(const std::string& text);
    void SetTerPointSize(int points);
    void SetTerCharStyle(int style, bool on);
    void SetTerFont(const std::string& name);
    void SetTerColor(unsigned color);
    void SetTerDefaultFont(const std::string& name, int points, int style, unsigned color);
    // The font at the insertion point: name, size, the control's style bits, colour.
    TRtfCharFormat TerGetEffectiveFont() const;

    // --- paragraphs and layout ----------------------------------------------------
    // A paragraph format number (1 or more); lengths in twips, first line relative to the left indent.
    int TerCreateParaId(int leftIndent, int rightIndent, int firstIndent, int shading, int flags);
    // Applies a paragraph format to the paragraph of the insertion point; 0 is the default paragraph.
    void TerSetParaId(int id);
    void ClearAllTabs();
    void SetTab(int kind, int position);
    // Type 2 is a filled rectangle; x or y of -1 place it at the insertion point.  Returns its number.
    int TerInsertDrawObject(int type, int x, int y, int width, int height);
    void TerSetObjectAttrib(int id, unsigned fillColor);
    void TerPageBreak();
    void TerRepaginate();
    void TerRepaint();
    void TerSetMargin(int left, int right, int top, int bottom);
    // The paper: size in twips before turning, and landscape.
    void SetPaper(int width, int height, bool landscape);
    void TerGetPageOrientEx(int& width, int& height) const;
    void TerSetZoom(int percent);
    int Zoom() const { return FZoom; }
    void TerSetFlags(bool set, int flags);
    // -1 marks the document modified, 0 clears the mark.
    void TerSetModify(int value);
    TTerFields GetTerFields() const;
    void SetTerFields(const TTerFields& fields);
    int PageCount() const;

    // --- measuring ------------------------------------------------------------------
    // The width in twips of one line of UTF-8 text in the insertion point's
    // font at `points` with the control's style bits, as the document lays it out.
    double TextWidthTwips(const std::string& text, int points, int style);
    // Whether `lines` lines at `points` in the insertion point's font, written
    // at the end of the document (the first into its last paragraph, each
    // ending its paragraph), would all stay on the page the end is on now:
    // that of a line begun at the end, else that of the last line written.
    // They are laid out for real and taken away again: the document, its
    // modified count and the insertion point are left as they were.
    bool LinesFitAtEnd(int lines, int points);

    // --- position and selection --------------------------------------------------
    int GetTerCursorPos() const { return FCursor.position(); }
    void SetTerCursorPos(int pos);
    void DeselectTerText();
    // Also the clipboard (cut, copy, paste) and the style switches of the
    // selection or the insertion point.
    void TerCommand(int command);
    // Search (flags 3, with 16 to match case): the first occurrence at or after
    // `start`, highlighted with the insertion point on its first character;
    // returns its position + 1, or 0 when there is none.  Replace (flags 4):
    // the text from `start` to `end` (inclusive) becomes `replacement`; the
    // replacements of one command make one undo step when `joinUndo` is set
    // after the first.  Returns 1 when replaced.
    int TerSearchReplace(const std::string& text, const std::string& replacement, int flags, int start,
                         int end = -1, bool joinUndo = false);
    // The highlighted text, UTF-8.
    std::string SelectedText() const;
    // Whether the clipboard holds something Paste takes (RTF or plain text).
    static bool CanPaste(const QMimeData* data);
    bool ClipboardHasText() const;

    // The font and colour for the selection (or, without one, for what is
    // typed next); sizes in half points.
    void ApplyCharFormat(const TRtfCharFormat& format);
    // Indents (twips; first line relative to the left indent), alignment and
    // border flags, and shading for every paragraph the selection touches.
    // Indents that leave no room keep half an inch of text across.
    void ApplyParagraphFormat(int leftIndent, int rightIndent, int firstIndent, int shading, int flags);

    // --- files ---------------------------------------------------------------------
    void TerSetOutputFormat(int format) { FOutputFormat = format; }
    // The document in the output format: RTF, or UTF-8 text with LF line ends.
    std::string SaveTerBytes() const;
    // Replaces the document with one read from RTF (or plain text when it is not RTF).
    void ReadTerBytes(std::string_view bytes);
    // Inserts a document read from RTF at the insertion point.
    void TerInsertRtfBytes(std::string_view bytes);
    // Empties the document.
    void SetTerBuffer();

    // The document as the RTF model, and back.
    TRtfDocument ToRtfDocument() const;
    void FromRtfDocument(const TRtfDocument& document);
    void InsertRtfDocument(const TRtfDocument& document);

    // The selection (from, to) as an RTF document.
    TRtfDocument RangeToRtfDocument(int from, int to) const;

    // Draws page `page` (from 0) of the layout the view shows, its top left
    // corner at the painter's origin, scaled by `scale` device pixels a twip.
    void DrawPage(QPainter& painter, int page, double scale);

    // The drawing objects of the document, top to bottom.
    std::vector<TTerObject> Objects() const;
    // Where page `page` (from 0) starts in the view's coordinates at the current zoom.
    int PageTopInView(int page) const;
    // Twips to view pixels at the current zoom.
    double ViewScale() const;
    // The line of the insertion point as the view shows it (viewport
    // coordinates), across the whole width of the view.
    QRect CursorLineInView() const;

signals:
    void Modified();
    // The user asked for the document's context menu at this global position.
    void ContextMenuRequested(const QPoint& globalPos);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    bool focusNextPrevChild(bool next) override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    struct TParaId {
        int LeftIndent, RightIndent, FirstIndent, Shading, Flags;
    };
    // Edits made through the calls are not recorded for undo, so reports do
    // not fill the history; the user's own edits are.
    std::unique_ptr<QTextDocument> MakeDocument() const;
    void AttachDocument();
    void ProgramEdit();
    void UserEdit();
    void ApplyPageFormat();
    void UpdateScrollBars();
    void EnsureCursorVisible();
    QRectF CursorRectInDoc() const;
    // The page (from 0) of the line holding position `pos` of `block`.
    int PageOfPosition(const QTextBlock& block, int pos) const;
    QPointF ViewToDoc(const QPoint& view) const;
    qreal FormatUnits(int twips) const;
    int Twips(qreal formatUnits) const;
    QTextBlockFormat ParaFormat(const TRtfParaFormat& format) const;
    TRtfParaFormat ParaFromBlock(const QTextBlockFormat& format) const;
    QTextCharFormat CharFormat(const TRtfCharFormat& format) const;
    TRtfCharFormat CharFromFormat(const QTextCharFormat& format) const;
    void InsertParagraphs(const TRtfDocument& document, bool replace);
    void PaintBorders(QPainter& painter, const QTextBlock& block, const QRectF& pageClip);
    void PaintObjects(QPainter& painter, const QTextBlock& block);
    void DrawPageContent(QPainter& painter, int page, QAbstractTextDocumentLayout::PaintContext& context);
    void CopyToClipboard();
    // Inserts what the data offers at the insertion point: RTF, else plain
    // text; never HTML, never a picture.  False when it holds neither.
    bool InsertMimeData(const QMimeData* data);
    void ToggleStyle(int style);

    QImage FLayoutDevice;  // 1440 dpi: layout units are twips; outlives the document
    std::unique_ptr<QTextDocument> FDoc;
    QTextCursor FCursor;
    QTextCharFormat FDefaultChar;
    std::vector<TParaId> FParaIds;
    int FPaperWidth = 12240, FPaperHeight = 15840;
    bool FLandscape = false;
    int FMarginLeft = 1440, FMarginRight = 1440, FMarginTop = 1440, FMarginBottom = 1440;
    // The margins as laid out: those asked for, narrowed when they leave
    // less than half an inch of text across.
    int FLeftEdge = 1440, FRightEdge = 1440;
    int FZoom = 100;
    int FModifyCount = 0;
    bool FPaintEnabled = true;
    bool FClosed = false;
    int FOutputFormat = TER_FORMAT_RTF;
    int FNextObjectId = 1;
    bool FCursorShown = true;
    int FAnchor = -1;        // mouse selection anchor
    bool FBuilding = false;  // a document is being filled before its first layout
    int FPageCount = 1;      // pages at the last layout
    bool FUserInsert = false;  // a paste or drop: recorded for undo
};
