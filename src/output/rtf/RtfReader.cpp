/*
 * Turns RTF bytes into a TRtfDocument, or reads the input as plain text, one paragraph per line,
 * when it does not start with an RTF header. TParser reads the bytes once and keeps a stack of
 * group states: each '{' copies the top state and each '}' drops it, so formatting set inside a
 * group ends with that group. Control words change the top state. Characters pass through
 * code-page and surrogate decoding into Put, which routes each one by the group's destination: to
 * the current run, to the font, colour or style tables, or to a shape property. Runs are gathered
 * into a paragraph at each paragraph mark, and rectangle shapes become drawing objects attached to
 * the paragraph being built.
 */
#include "output/rtf/RtfReader.h"

#include "app/TextCodec.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <climits>
#include <iconv.h>
#include <map>
#include <string>
#include <vector>

namespace {

// Groups nested deeper than this are skipped whole: no document we or a word
// processor write comes near it, and the stack of groups stays small.
constexpr std::size_t kMaxDepth = 200;
// Caps on the tab stops kept per paragraph and on the length of font names and shape property
// strings; extra stops or characters are dropped.
constexpr std::size_t kMaxTabs = 64;
constexpr std::size_t kMaxName = 256;
// Indents, tab positions and shape coordinates are clamped to plus or minus this value; page sizes
// and margins beyond it are ignored.
constexpr long long kMaxLength = 1 << 22;  // twips, about 48 m

// Where a group's characters go: Text builds runs, Drop discards them, the table destinations
// collect names and entries, and the shape destinations collect a property's name or value.
enum class TDest { Text, Drop, FontTable, ColorTable, StyleSheet, ShapeName, ShapeValue };

// Character format as the input states it, with font and colour as indices into the font and
// colour tables; Convert resolves them when a run is flushed.
struct TCharState {
    int Font = -1;  // -1: the document's default font
    int HalfPoints = 24;
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    int Color = 0;
    bool operator==(const TCharState&) const = default;
};

// The state of one group; '{' copies the enclosing group's state, so every field is inherited and
// comes back when the group closes.
struct TState {
    TDest Dest = TDest::Text;
    TDest Outer = TDest::Text;  // where a field's or object's result goes
    TCharState Char;
    TRtfParaFormat Para;
    // The kind that the next \tx stop takes, reset to Left once that stop is added.
    TRtfTabKind PendingTab = TRtfTabKind::Left;
    // The side bits set by the most recent border word, which \brdrnone or \brdrw0 clear again.
    int LastBorder = 0;
    int Background = -1;  // \cbpat: the shading that LibreOffice writes as a grey
    int UnicodeSkip = 1;
    // Index of the style being defined while inside the stylesheet.
    int Style = 0;
};

// A font table entry; Charset chooses the code page for bytes above 0x7F in that font.
struct TFont {
    std::string Name;
    int Charset = 0;
};

// A stylesheet entry; \sN applies it in place of the current character and paragraph formats.
struct TStyle {
    TCharState Char;
    TRtfParaFormat Para;
};

// Position and properties gathered for one \shp group, in twips, measured from the anchors that
// RelH and RelV name.
struct TShape {
    long long Left = 0, Top = 0, Right = 0, Bottom = 0;
    int RelH = 0;  // 0 margin, 1 page, 2 column
    int RelV = 2;  // 0 margin, 1 page, 2 paragraph
    int Type = 0;
    TRtfColor Fill = 0xFFFFFF;
};

// Destinations whose group is skipped whole with everything nested in it; the name is compared
// against each entry in turn.
bool IsSkippedDestination(const std::string& name)
{
    static const char* const names[] = {"pict",
                                        "info",
                                        "header",
                                        "headerl",
                                        "headerr",
                                        "headerf",
                                        "footer",
                                        "footerl",
                                        "footerr",
                                        "footerf",
                                        "footnote",
                                        "annotation",
                                        "nonshppict",
                                        "shprslt",
                                        "shptxt",
                                        "objdata",
                                        "shpgrp",
                                        "do",
                                        "pntext",
                                        "xe",
                                        "tc",
                                        "txe",
                                        "rxe",
                                        "datafield",
                                        "template",
                                        "listtable",
                                        "listoverridetable",
                                        "revtbl",
                                        "rsidtbl",
                                        "themedata",
                                        "colorschememapping",
                                        "latentstyles",
                                        "datastore",
                                        "generator",
                                        "xmlnstbl",
                                        "filetbl",
                                        "userprops",
                                        "docvar",
                                        "bkmkstart",
                                        "bkmkend",
                                        "atnid",
                                        "atnauthor",
                                        "private",
                                        "mmathPr",
                                        "pgdsctbl",
                                        "objclass",
                                        "fldtype"};
    for (const char* skipped : names)
        if (name == skipped) return true;
    return false;
}

// Keeps every comparison in long long, so an int parameter and long long bounds can share
// std::clamp's single type.
long long Clamp(long long value, long long low, long long high) { return std::clamp(value, low, high); }

// The code page that RTF's \fcharset names, 0 for the document's own.
int CodePageOfCharset(int charset)
{
    // Maps the \fcharset numbers this reader knows to Windows code pages, with 10000 read through
    // iconv's MACINTOSH table; any other charset returns 0, and EmitByte then keeps the \ansicpg
    // page.
    switch (charset) {
    case 0:
        return 1252;
    case 77:
        return 10000;
    case 161:
        return 1253;
    case 162:
        return 1254;
    case 163:
        return 1258;
    case 177:
        return 1255;
    case 178:
        return 1256;
    case 186:
        return 1257;
    case 204:
        return 1251;
    case 222:
        return 874;
    case 238:
        return 1250;
    default:
        return 0;
    }
}

// Single-pass RTF reader: Parse is called once per instance and moves the document out.
class TParser {
public:
    // The base state sits below the document's own group, so Top() always has a state and the
    // document's first '{' copies these defaults.
    explicit TParser(std::string_view in) : FIn(in) { FStack.emplace_back(); }

    TRtfDocument Parse()
    {
        // While skipping, bytes only count braces; otherwise each byte is a group boundary, a
        // control, a line break to ignore or a text character.
        while (FPos < FIn.size()) {
            const char ch = FIn[FPos++];
            if (FSkipDepth > 0) {
                SkipByte(ch);
                continue;
            }
            if (ch == '{') {
                // A group boundary ends any pending unicode fallback and turns an unpaired high
                // surrogate into U+FFFD before the state changes.
                FlushHigh();
                FPendingSkip = 0;
                // Past the depth cap the new group is skipped instead of pushed; the brace just
                // read counts as skip depth 1.
                if (FStack.size() >= kMaxDepth) FSkipDepth = 1;
                else FStack.push_back(FStack.back());
            } else if (ch == '}') {
                FlushHigh();
                FPendingSkip = 0;
                // With the base state and the document group on the stack, this '}' closes the
                // document and anything after it is ignored; a stray '}' with only the base state
                // is dropped.
                if (FStack.size() == 2) break;  // the end of the document
                if (FStack.size() > 2) PopGroup();
            } else if (ch == '\\') ReadControl();
            else if (ch == '\r' || ch == '\n') continue;
            else if (FPendingSkip > 0) --FPendingSkip;
            else if (ch == '\t') EmitChar('\t');
            else if (static_cast<unsigned char>(ch) >= 0x80) EmitByte(static_cast<unsigned char>(ch));
            else if (static_cast<unsigned char>(ch) >= 0x20) EmitChar(char32_t(ch));
        }
        // Finish keeps the text after the last paragraph mark, even when the closing brace is
        // missing.
        Finish();
        return std::move(FDoc);
    }

private:
    std::string_view FIn;
    std::size_t FPos = 0;
    std::vector<TState> FStack;
    // Open groups still to pass while skipping; while nonzero, bytes are only scanned for braces
    // and \bin.
    int FSkipDepth = 0;
    // Set by \* and consumed by the next control word, marking it as an optional destination.
    bool FStar = false;
    int FPendingSkip = 0;  // fallback characters still to drop after \uN
    char32_t FHigh = 0;    // a high surrogate waiting for its pair
    TRtfDocument FDoc;

    // The paragraph being built: finished runs, drawing objects, and the text of the current run
    // in FRunFormat; FPageBreak makes the next paragraph start a new page.
    std::vector<TRtfRun> FRuns;
    std::vector<TRtfDrawObject> FObjects;
    std::string FRunText;
    TCharState FRunFormat;
    bool FPageBreak = false;

    // Document tables filled from \fonttbl, \colortbl and \stylesheet. FFontName and FFontCharset
    // hold the font entry being read, and FRed, FGreen and FBlue hold the colour being read.
    std::map<int, TFont> FFonts;
    std::string FFontName;
    int FFontCharset = 0;
    int FDefaultFont = 0;
    int FAnsiCodePage = 1252;
    std::vector<TRtfColor> FColors;
    int FRed = 0, FGreen = 0, FBlue = 0;
    std::map<int, TStyle> FStyles;

    // The shape being read; the stack depths of its \shp group and of its current \sp group tell
    // PopGroup when to finish a property or the shape.
    bool FInShape = false;
    std::size_t FShapeDepth = 0;
    std::size_t FPropDepth = 0;
    TShape FShape;
    std::string FPropName, FPropValue;

    // Byte-to-character tables per code page, built on first use by CodePage.
    std::map<int, std::array<char32_t, 256>> FCodePages;

    TState& Top() { return FStack.back(); }

    // Escaped characters are consumed so \{ and \} do not change the depth, and \binN skips its
    // binary data so bytes in it are not taken for braces.
    void SkipByte(char ch)
    {
        if (ch == '{') ++FSkipDepth;
        else if (ch == '}') --FSkipDepth;
        else if (ch == '\\' && FPos < FIn.size()) {
            if (std::isalpha(static_cast<unsigned char>(FIn[FPos]))) {
                std::string name;
                bool hasParam;
                long long param;
                ReadWord(name, hasParam, param);
                if (name == "bin" && hasParam && param > 0) SkipBinary(param);
            } else ++FPos;
        }
    }

    // Advances past count bytes of binary data, stopping at the end of the input.
    void SkipBinary(long long count)
    {
        FPos += std::size_t(std::min<long long>(count, (long long)(FIn.size() - FPos)));
    }

    // Leaves the group just opened and skips to its end.
    void EnterSkip()
    {
        // The group was already pushed by its '{', so it is popped here and skip depth 1 stands
        // for its still-open brace; destination words met directly in the document group are
        // ignored instead.
        if (FStack.size() <= 2) return;  // never the document itself
        PopGroup();
        FSkipDepth = 1;
    }

    // Finishes what the closing group was collecting before its state is dropped: a font name
    // still without its ';', then the shape property or the shape whose group this is.
    void PopGroup()
    {
        const std::size_t depth = FStack.size();
        TState& state = Top();
        if (state.Dest == TDest::FontTable && !FFontName.empty()) EndFont();
        if (FInShape && depth == FPropDepth) EndProperty();
        if (FInShape && depth == FShapeDepth) EndShape();
        FStack.pop_back();
    }

    // Letters form the name, kept to 32 characters. An optional '-' and digits form the parameter,
    // which stops growing past 11 digits and is clamped to int range, so a 14-digit size gives
    // INT_MAX. A single space after the word is its delimiter and is consumed.
    void ReadWord(std::string& name, bool& hasParam, long long& param)
    {
        while (FPos < FIn.size() && std::isalpha(static_cast<unsigned char>(FIn[FPos]))) {
            if (name.size() < 32) name += FIn[FPos];
            ++FPos;
        }
        hasParam = false;
        param = 0;
        bool negative = false;
        if (FPos < FIn.size() && FIn[FPos] == '-' && FPos + 1 < FIn.size() &&
            std::isdigit(static_cast<unsigned char>(FIn[FPos + 1]))) {
            negative = true;
            ++FPos;
        }
        while (FPos < FIn.size() && std::isdigit(static_cast<unsigned char>(FIn[FPos]))) {
            hasParam = true;
            if (param < 100000000000LL) param = param * 10 + (FIn[FPos] - '0');
            ++FPos;
        }
        param = Clamp(negative ? -param : param, INT_MIN, INT_MAX);
        if (FPos < FIn.size() && FIn[FPos] == ' ') ++FPos;
    }

    static int HexValue(char c)
    {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    }

    // Reads what follows a backslash: either a control word with its parameter or one control
    // symbol; input ending right after the backslash adds nothing.
    void ReadControl()
    {
        if (FPos >= FIn.size()) return;
        const char c = FIn[FPos];
        if (std::isalpha(static_cast<unsigned char>(c))) {
            std::string name;
            bool hasParam;
            long long param;
            ReadWord(name, hasParam, param);
            // \* applies only to the word that follows it, so the flag is cleared before that word
            // is handled.
            const bool star = FStar;
            FStar = false;
            HandleWord(name, hasParam, int(param), star);
            return;
        }
        ++FPos;
        if (c == '*') {
            FStar = true;
            return;
        }
        if (c == '\'') {
            int value = 0;
            for (int k = 0; k < 2 && FPos < FIn.size() && HexValue(FIn[FPos]) >= 0; ++k)
                value = value * 16 + HexValue(FIn[FPos++]);
            if (FPendingSkip > 0) --FPendingSkip;
            else EmitByte(static_cast<unsigned char>(value));
            return;
        }
        // A backslash before a raw line break is a paragraph mark.
        if (c == '\r' || c == '\n') {
            EndParagraph();
            return;
        }
        // \~ is a no-break space and \_ a non-breaking hyphen; any other control symbol is
        // ignored.
        char32_t out = 0;
        if (c == '\\' || c == '{' || c == '}') out = char32_t(c);
        else if (c == '~') out = 0xA0;
        else if (c == '_') out = 0x2011;
        else if (c == '\t') out = '\t';
        if (out == 0) return;
        if (FPendingSkip > 0) --FPendingSkip;
        else EmitChar(out);
    }

    // A character that a control word stands for.
    void EmitWordChar(char32_t c)
    {
        if (FPendingSkip > 0) --FPendingSkip;
        else EmitChar(c);
    }

    // Applies one control word to the top state or to the document; destination words come first
    // because several of them leave the group to be skipped.
    void HandleWord(const std::string& name, bool hasParam, int p, bool star)
    {
        TState& s = Top();
        // A toggle such as \b is on with no parameter or with a nonzero one, so \b0 turns it off.
        const bool on = !hasParam || p != 0;
        // Destinations
        if (star && name != "fldinst" && name != "shpinst") return EnterSkip();
        if (IsSkippedDestination(name)) return EnterSkip();
        if (name == "fonttbl") {
            s.Dest = TDest::FontTable;
            return;
        }
        if (name == "colortbl") {
            s.Dest = TDest::ColorTable;
            FRed = FGreen = FBlue = 0;
            return;
        }
        if (name == "stylesheet") {
            s.Dest = TDest::StyleSheet;
            s.Char = {};
            s.Para = {};
            return;
        }
        // A field or object remembers where its result should go; an object's own data is dropped
        // until \result restores that destination.
        if (name == "field" || name == "object") {
            s.Outer = s.Dest;
            if (name == "object") s.Dest = TDest::Drop;
            return;
        }
        // The field instruction is dropped; \fldrslt then restores the remembered destination,
        // which nested groups inherit by copy.
        if (name == "fldinst") {
            s.Dest = TDest::Drop;
            return;
        }
        if (name == "fldrslt" || name == "result") {
            s.Dest = s.Outer;
            return;
        }
        // Only one shape is read at a time, and only from text or dropped groups. Its depth marks
        // the group whose closing ends the shape, and the shape's own characters are dropped.
        if (name == "shp") {
            if (FInShape || (s.Dest != TDest::Text && s.Dest != TDest::Drop)) return EnterSkip();
            FInShape = true;
            FShapeDepth = FStack.size();
            FShape = {};
            s.Dest = TDest::Drop;
            return;
        }
        if (name == "shpinst") {
            if (!FInShape) return EnterSkip();
            s.Dest = TDest::Drop;
            return;
        }
        // Each \sp group holds one property as \sn name and \sv value groups; EndProperty finishes
        // it when the \sp group closes.
        if (name == "sp") {
            if (!FInShape) return EnterSkip();
            FPropDepth = FStack.size();
            FPropName.clear();
            FPropValue.clear();
            s.Dest = TDest::Drop;
            return;
        }
        if (name == "sn" || name == "sv") {
            if (!FInShape) return EnterSkip();
            s.Dest = name == "sn" ? TDest::ShapeName : TDest::ShapeValue;
            return;
        }
        // Shape geometry words set the shape and then fall through to the general handling below.
        if (FInShape) {
            if (name == "shpleft") FShape.Left = p;
            else if (name == "shptop") FShape.Top = p;
            else if (name == "shpright") FShape.Right = p;
            else if (name == "shpbottom") FShape.Bottom = p;
            else if (name == "shpbxmargin") FShape.RelH = 0;
            else if (name == "shpbxpage") FShape.RelH = 1;
            else if (name == "shpbxcolumn") FShape.RelH = 2;
            else if (name == "shpbymargin") FShape.RelV = 0;
            else if (name == "shpbypage") FShape.RelV = 1;
            else if (name == "shpbypara") FShape.RelV = 2;
        }
        // Binary data is skipped by byte count, because it may hold braces and backslashes.
        if (name == "bin") {
            if (hasParam && p > 0) SkipBinary(p);
            return;
        }
        // Document
        if (name == "ansicpg" && hasParam) FAnsiCodePage = p;
        else if (name == "deff" && hasParam) FDefaultFont = p;
        else if (name == "uc" && hasParam) s.UnicodeSkip = int(Clamp(p, 0, 10));
        else if (name == "u" && hasParam) {
            EmitChar(char32_t(p < 0 ? p + 65536 : p));
            FPendingSkip = s.UnicodeSkip;
        } else if (name == "paperw" || name == "pgwsxn") SetLength(FDoc.PaperWidth, hasParam, p, 1);
        else if (name == "paperh" || name == "pghsxn") SetLength(FDoc.PaperHeight, hasParam, p, 1);
        else if (name == "margl" || name == "marglsxn") SetLength(FDoc.MarginLeft, hasParam, p, 0);
        else if (name == "margr" || name == "margrsxn") SetLength(FDoc.MarginRight, hasParam, p, 0);
        else if (name == "margt" || name == "margtsxn") SetLength(FDoc.MarginTop, hasParam, p, 0);
        else if (name == "margb" || name == "margbsxn") SetLength(FDoc.MarginBottom, hasParam, p, 0);
        // Font and colour tables
        else if (name == "f" && hasParam) {
            // Inside the font table \fN starts a new entry: a previous name still without its ';'
            // is stored first and the charset resets. Elsewhere \fN only selects the font.
            if (s.Dest == TDest::FontTable) {
                if (!FFontName.empty()) EndFont();
                FFontCharset = 0;
            }
            s.Char.Font = p;
        } else if (name == "fcharset" && hasParam) FFontCharset = p;
        else if (name == "red" && hasParam) FRed = p & 255;
        else if (name == "green" && hasParam) FGreen = p & 255;
        else if (name == "blue" && hasParam) FBlue = p & 255;
        // Characters
        else if (name == "plain") s.Char = {};
        else if (name == "b") s.Char.Bold = on;
        else if (name == "i") s.Char.Italic = on;
        else if (name == "ul") s.Char.Underline = on;
        else if (name == "ulnone") s.Char.Underline = false;
        else if (name == "uld" || name == "uldb" || name == "ulw" || name == "ulth" || name == "uldash" ||
                 name == "ulwave" || name == "uldashd" || name == "ulhair")
            s.Char.Underline = on;
        else if (name == "fs") {
            // Sizes of zero or less are ignored, and larger sizes are capped at 3276 half points.
            if (hasParam && p > 0) s.Char.HalfPoints = int(std::min(p, 3276));
        } else if (name == "cf" && hasParam) s.Char.Color = p;
        // Paragraphs
        else if (name == "pard") {
            // \pard returns to the default paragraph and also forgets the pending tab kind, the
            // last border side and the background.
            s.Para = {};
            s.PendingTab = TRtfTabKind::Left;
            s.LastBorder = 0;
            s.Background = -1;
        } else if (name == "ql") s.Para.Align = TRtfAlign::Left;
        else if (name == "qc") s.Para.Align = TRtfAlign::Centre;
        else if (name == "qr") s.Para.Align = TRtfAlign::Right;
        else if (name == "qj" || name == "qd") s.Para.Align = TRtfAlign::Justify;
        else if ((name == "li" || name == "lin") && hasParam)
            s.Para.LeftIndent = int(Clamp(p, -kMaxLength, kMaxLength));
        else if ((name == "ri" || name == "rin") && hasParam)
            s.Para.RightIndent = int(Clamp(p, -kMaxLength, kMaxLength));
        else if (name == "fi" && hasParam) s.Para.FirstIndent = int(Clamp(p, -kMaxLength, kMaxLength));
        else if (name == "pagebb") s.Para.PageBreakBefore = on;
        else if (name == "brdrt") SetBorder(s, RTF_BORDER_TOP);
        else if (name == "brdrb") SetBorder(s, RTF_BORDER_BOTTOM);
        else if (name == "brdrl") SetBorder(s, RTF_BORDER_LEFT);
        else if (name == "brdrr") SetBorder(s, RTF_BORDER_RIGHT);
        else if (name == "box") SetBorder(s, RTF_BORDER_ALL);
        else if (name == "brdrbtw" || name == "brdrbar") s.LastBorder = 0;
        else if (name == "brdrnone" || (name == "brdrw" && hasParam && p == 0))
            s.Para.Borders &= ~s.LastBorder;
        else if (name == "shading" && hasParam) s.Para.Shading = int(Clamp(p, 0, 10000));
        else if (name == "cbpat" && hasParam) s.Background = p;
        else if (name == "tqr") s.PendingTab = TRtfTabKind::Right;
        else if (name == "tqc") s.PendingTab = TRtfTabKind::Centre;
        else if (name == "tqdec") s.PendingTab = TRtfTabKind::Decimal;
        else if (name == "tb") s.PendingTab = TRtfTabKind::Left;
        else if (name == "tx" && hasParam) {
            // Up to kMaxTabs stops are kept; a kind set by \tqr, \tqc or \tqdec applies to this
            // stop only.
            if (s.Para.Tabs.size() < kMaxTabs)
                s.Para.Tabs.push_back({s.PendingTab, int(Clamp(p, -kMaxLength, kMaxLength))});
            s.PendingTab = TRtfTabKind::Left;
        } else if (name == "s" && hasParam) {
            // Inside the stylesheet \sN names the style being defined. Elsewhere it replaces the
            // current character and paragraph formats with the stored style, and an unknown index
            // is ignored.
            if (s.Dest == TDest::StyleSheet) s.Style = p;
            else if (const auto style = FStyles.find(p); style != FStyles.end()) {
                s.Char = style->second.Char;
                s.Para = style->second.Para;
            }
        }
        // Breaks and special characters
        else if (name == "par" || name == "sect")
            EndParagraph();
        else if (name == "page") {
            // A page break ends the paragraph in progress if it has any content, then makes the
            // next paragraph start on a new page: text\page more\par gives two paragraphs, the
            // second with PageBreakBefore.
            if (s.Dest != TDest::Text) return;
            if (!FRuns.empty() || !FRunText.empty() || !FObjects.empty()) EndParagraph();
            FPageBreak = true;
        } else if (name == "row" || name == "nestrow") {
            // Each cell emits a tab, so the last cell's tab is removed before the row becomes one
            // paragraph: a\cell b\cell\row gives a, one tab, then b.
            if (s.Dest != TDest::Text) return;
            RemoveTrailingTab();
            EndParagraph();
        } else if (name == "line") EmitWordChar('\n');
        else if (name == "tab" || name == "cell" || name == "nestcell") EmitWordChar('\t');
        else if (name == "emdash") EmitWordChar(0x2014);
        else if (name == "endash") EmitWordChar(0x2013);
        else if (name == "bullet") EmitWordChar(0x2022);
        else if (name == "lquote") EmitWordChar(0x2018);
        else if (name == "rquote") EmitWordChar(0x2019);
        else if (name == "ldblquote") EmitWordChar(0x201C);
        else if (name == "rdblquote") EmitWordChar(0x201D);
        else if (name == "emspace") EmitWordChar(0x2003);
        else if (name == "enspace") EmitWordChar(0x2002);
        else if (name == "qmspace") EmitWordChar(0x2005);
    }

    // An out-of-range or missing value leaves the field unchanged; paper sizes need at least 1
    // twip and margins at least 0.
    void SetLength(int& field, bool hasParam, long long p, long long low)
    {
        if (hasParam && p >= low && p <= kMaxLength) field = int(p);
    }

    // Remembers the bits just set, so a following \brdrnone clears exactly that side.
    static void SetBorder(TState& s, int bits)
    {
        s.Para.Borders |= bits;
        s.LastBorder = bits;
    }

    // Text
    const std::array<char32_t, 256>& CodePage(int codePage)
    {
        // Each table starts as Windows-1252 through Cp1252ToUtf8. For any other code page, iconv
        // then replaces bytes 0x80 to 0xFF one at a time, and a byte it cannot turn into exactly
        // one UTF-32 character keeps its 1252 value. Tables are cached, so each code page is built
        // once.
        auto found = FCodePages.find(codePage);
        if (found != FCodePages.end()) return found->second;
        std::array<char32_t, 256> table{};
        for (int b = 0; b < 256; ++b) {
            const std::string utf8 = Cp1252ToUtf8(std::string(1, char(b)));
            table[b] = DecodeUtf8(utf8);
        }
        if (codePage != 1252) {
            const std::string from = codePage == 10000 ? "MACINTOSH" : "CP" + std::to_string(codePage);
            iconv_t cd = iconv_open("UTF-32LE", from.c_str());
            if (cd != iconv_t(-1)) {
                for (int b = 0x80; b < 256; ++b) {
                    char in = char(b);
                    char32_t out = 0;
                    char* inPtr = &in;
                    char* outPtr = reinterpret_cast<char*>(&out);
                    std::size_t inLeft = 1, outLeft = sizeof out;
                    // Resets the conversion state so each byte is converted on its own.
                    iconv(cd, nullptr, nullptr, nullptr, nullptr);
                    if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) != std::size_t(-1) && outLeft == 0)
                        table[b] = out;
                }
                iconv_close(cd);
            }
        }
        return FCodePages.emplace(codePage, table).first->second;
    }

    // Decodes the last UTF-8 sequence in the string: a lead byte starts the value and each
    // continuation byte shifts in six more bits; it is only given single characters here.
    static char32_t DecodeUtf8(const std::string& utf8)
    {
        char32_t c = 0;
        for (unsigned char ch : utf8) {
            if (ch < 0x80) c = ch;
            else if ((ch & 0xC0) == 0x80) c = (c << 6) | (ch & 0x3F);
            else if ((ch & 0xE0) == 0xC0) c = ch & 0x1F;
            else if ((ch & 0xF0) == 0xE0) c = ch & 0x0F;
            else c = ch & 0x07;
        }
        return c;
    }

    // A byte of text, read by the code page of the current font's character set.
    void EmitByte(unsigned char byte)
    {
        // Bytes below 0x80 are taken as ASCII without a table lookup.
        if (byte < 0x80) return EmitChar(byte);
        int codePage = FAnsiCodePage;
        const int font = Top().Char.Font < 0 ? FDefaultFont : Top().Char.Font;
        // In the font table the byte belongs to the name of the font being declared, so that
        // font's \fcharset applies. Elsewhere the current font's charset applies, or the charset
        // of the \deff font. A charset without a mapping, or a font not in the table, keeps
        // \ansicpg.
        if (Top().Dest == TDest::FontTable) {
            if (const int own = CodePageOfCharset(FFontCharset)) codePage = own;
        } else if (const auto found = FFonts.find(font); found != FFonts.end()) {
            if (const int own = CodePageOfCharset(found->second.Charset)) codePage = own;
        }
        EmitChar(CodePage(codePage)[byte]);
    }

    void FlushHigh()
    {
        // A high surrogate left without its pair becomes U+FFFD.
        if (FHigh != 0) {
            FHigh = 0;
            Put(0xFFFD);
        }
    }

    void EmitChar(char32_t c)
    {
        if (FHigh != 0) {
            const char32_t high = FHigh;
            FHigh = 0;
            if (c >= 0xDC00 && c <= 0xDFFF) return Put(0x10000 + ((high - 0xD800) << 10) + (c - 0xDC00));
            Put(0xFFFD);
        }
        if (c >= 0xD800 && c <= 0xDBFF) FHigh = c;
        else if (c >= 0xDC00 && c <= 0xDFFF) Put(0xFFFD);
        else if (c > 0x10FFFF) Put(0xFFFD);
        else Put(c);
    }

    void Put(char32_t c)
    {
        // NUL characters, such as from \'00 or a \' without hex digits, are never stored.
        if (c == 0) return;
        TState& s = Top();
        switch (s.Dest) {
        case TDest::Text:
            // A new run starts only when the raw character state changes; FlushRun merges it back
            // if both states resolve to the same format.
            if (!FRunText.empty() && !(FRunFormat == s.Char)) FlushRun();
            FRunFormat = s.Char;
            AppendUtf8(FRunText, c);
            break;
        case TDest::FontTable:
            // A ';' ends the font entry; characters past kMaxName are dropped.
            if (c == ';') EndFont();
            else if (FFontName.size() < kMaxName) AppendUtf8(FFontName, c);
            break;
        case TDest::ColorTable:
            // Each ';' closes one colour entry in the 0x00BBGGRR layout, so an entry with no
            // colour words, such as an empty first one, is 0.
            if (c == ';') {
                FColors.push_back(TRtfColor(FRed) | (TRtfColor(FGreen) << 8) | (TRtfColor(FBlue) << 16));
                FRed = FGreen = FBlue = 0;
            }
            break;
        case TDest::StyleSheet:
            // Each ';' stores the formats gathered in this style's group under its \s index; a
            // repeated index replaces the earlier style.
            if (c == ';') FStyles[s.Style] = {s.Char, s.Para};
            break;
        case TDest::ShapeName:
            if (FPropName.size() < kMaxName) AppendUtf8(FPropName, c);
            break;
        case TDest::ShapeValue:
            if (FPropValue.size() < kMaxName) AppendUtf8(FPropValue, c);
            break;
        case TDest::Drop:
            break;
        }
    }

    void EndFont()
    {
        // The entry is stored under the index set by the font table's last \fN; a repeated index
        // replaces the earlier font.
        FFonts[Top().Char.Font] = {FFontName, FFontCharset};
        FFontName.clear();
    }

    // Reads an optional '-' and leading digits and stops at the first other character, so "255 x"
    // gives 255 and text without digits gives 0.
    static long long Number(const std::string& text)
    {
        long long value = 0;
        bool negative = false;
        std::size_t i = 0;
        if (i < text.size() && text[i] == '-') negative = true, ++i;
        for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i)
            if (value < 100000000000LL) value = value * 10 + (text[i] - '0');
        return negative ? -value : value;
    }

    void EndProperty()
    {
        FPropDepth = 0;
        const long long value = Number(FPropValue);
        // Only these properties are used: the type is clamped to 0..1000, the fill keeps its low
        // 24 bits as 0x00BBGGRR, and any relative position other than 0 or 1 counts as 2.
        if (FPropName == "shapeType") FShape.Type = int(Clamp(value, 0, 1000));
        else if (FPropName == "fillColor") FShape.Fill = TRtfColor(value & 0xFFFFFF);
        else if (FPropName == "posrelh") FShape.RelH = value == 1 ? 1 : value == 0 ? 0 : 2;
        else if (FPropName == "posrelv") FShape.RelV = value == 1 ? 1 : value == 0 ? 0 : 2;
    }

    // Only rectangles are ours; pictures and other shapes are skipped.
    void EndShape()
    {
        // Page-relative positions are shifted to be measured from the margins, and other anchors
        // keep their coordinates. Width and height come from the shape's edges and are never
        // negative: left 1000 and right 500 give width 0.
        FInShape = false;
        FShapeDepth = 0;
        if (FShape.Type != 1) return;
        TRtfDrawObject object;
        long long x = FShape.Left, y = FShape.Top;
        if (FShape.RelH == 1) x -= FDoc.MarginLeft;
        if (FShape.RelV == 1) y -= FDoc.MarginTop;
        object.X = int(Clamp(x, -kMaxLength, kMaxLength));
        object.Y = int(Clamp(y, -kMaxLength, kMaxLength));
        object.Width = int(Clamp(FShape.Right - FShape.Left, 0, kMaxLength));
        object.Height = int(Clamp(FShape.Bottom - FShape.Top, 0, kMaxLength));
        object.FillColor = FShape.Fill;
        FObjects.push_back(object);
    }

    // An unknown font index falls back to the \deff font, and without that to TRtfCharFormat's
    // default name; a colour index outside the table leaves the colour 0.
    TRtfCharFormat Convert(const TCharState& state) const
    {
        TRtfCharFormat format;
        auto font = FFonts.find(state.Font < 0 ? FDefaultFont : state.Font);
        if (font == FFonts.end()) font = FFonts.find(FDefaultFont);
        if (font != FFonts.end()) format.FontName = font->second.Name;
        format.HalfPoints = state.HalfPoints;
        format.Bold = state.Bold;
        format.Italic = state.Italic;
        format.Underline = state.Underline;
        if (state.Color >= 0 && std::size_t(state.Color) < FColors.size())
            format.Color = FColors[state.Color];
        return format;
    }

    // A grey background as the percentage of black over white, to the whole percent.
    int ShadingOfBackground(int index) const
    {
        if (index < 0 || std::size_t(index) >= FColors.size()) return 0;
        const TRtfColor color = FColors[index];
        const int level = int(color & 255);
        if (int((color >> 8) & 255) != level || int((color >> 16) & 255) != level) return 0;
        // Only equal red, green and blue give a shade, rounded to the whole percent and scaled to
        // hundredths: level 192 gives (63 * 100 + 127) / 255 = 25, so 2500.
        return ((255 - level) * 100 + 127) / 255 * 100;
    }

    void FlushRun()
    {
        if (FRunText.empty()) return;
        TRtfCharFormat format = Convert(FRunFormat);
        // Runs whose raw states differ but resolve to the same font, size, style and colour are
        // merged into one.
        if (!FRuns.empty() && FRuns.back().Format == format) FRuns.back().Text += FRunText;
        else FRuns.push_back({std::move(FRunText), std::move(format)});
        FRunText.clear();
    }

    // Drops one tab at the very end of the last run, and drops the run itself if that leaves it
    // empty.
    void RemoveTrailingTab()
    {
        FlushRun();
        if (!FRuns.empty() && !FRuns.back().Text.empty() && FRuns.back().Text.back() == '\t') {
            FRuns.back().Text.pop_back();
            if (FRuns.back().Text.empty()) FRuns.pop_back();
        }
    }

    void EndParagraph()
    {
        // Paragraph marks inside dropped or table groups, such as a field instruction, end
        // nothing.
        if (Top().Dest != TDest::Text) return;
        FlushHigh();
        FlushRun();
        TRtfParagraph paragraph;
        paragraph.Format = Top().Para;
        if (FPageBreak) paragraph.Format.PageBreakBefore = true;
        // An explicit \shading takes precedence; otherwise a grey \cbpat background supplies the
        // shading.
        if (paragraph.Format.Shading == 0) paragraph.Format.Shading = ShadingOfBackground(Top().Background);
        FPageBreak = false;
        paragraph.Runs = std::move(FRuns);
        paragraph.Objects = std::move(FObjects);
        // The mark takes the character format in force at the paragraph mark.
        paragraph.MarkFormat = Convert(Top().Char);
        // Clearing after the moves leaves both vectors in a known empty state for the next
        // paragraph.
        FRuns.clear();
        FObjects.clear();
        FDoc.Paragraphs.push_back(std::move(paragraph));
    }

    // Text after the last paragraph mark is a paragraph of its own.
    void Finish()
    {
        FlushHigh();
        // At the end of input, a shape left open is finished without its half-read property.
        // Groups still open are then dropped down to one whose text reaches the document, so the
        // last paragraph is not lost into a table or a dropped destination.
        if (FInShape) {
            FPropDepth = 0;
            EndShape();
        }
        while (FStack.size() > 1 && Top().Dest != TDest::Text) FStack.pop_back();
        FlushRun();
        // Text after the last mark, pending objects or a pending page break make one last
        // paragraph; otherwise no paragraph is added.
        if (!FRuns.empty() || !FObjects.empty() || FPageBreak) EndParagraph();
    }
};

}  // namespace

// Each CR, LF or CR LF closes one paragraph holding a single run in the default format. An empty
// line gives a paragraph with no runs, and a final line without an ending still becomes a
// paragraph, so a CR LF b gives two paragraphs and a LF LF gives a and then an empty one.
TRtfDocument ReadPlainText(std::string_view bytes)
{
    // NUL bytes are removed before the text is decoded.
    std::string clean;
    clean.reserve(bytes.size());
    for (char c : bytes)
        if (c != '\0') clean += c;
    const std::string text = DecodeText(clean);
    TRtfDocument document;
    std::size_t start = 0;
    auto addLine = [&](std::size_t end) {
        TRtfParagraph paragraph;
        if (end > start) paragraph.Runs.push_back({text.substr(start, end - start), {}});
        document.Paragraphs.push_back(std::move(paragraph));
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n') continue;
        addLine(i);
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        start = i + 1;
    }
    if (start < text.size()) addLine(text.size());
    return document;
}

TRtfDocument ReadRtf(std::string_view bytes)
{
    // Anything not starting with the RTF header is read as plain text.
    if (bytes.substr(0, 5) != "{\\rtf") return ReadPlainText(bytes);
    return TParser(bytes).Parse();
}
