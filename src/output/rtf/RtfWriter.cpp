#include "output/rtf/RtfWriter.h"

#include "app/TextCodec.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <string_view>

namespace {

// Windows-1252 bytes 0x80..0x9F by the character they stand for.
struct THighBytes {
    // Indexed by byte minus 0x80; an entry stays 0 when the codec's output for that byte yields no
    // character.
    std::array<char32_t, 32> Chars{};
    THighBytes()
    {
        // Built by asking the shared codec for each of the 32 bytes, so this table follows
        // whatever Cp1252ToUtf8 returns.
        for (int b = 0; b < 32; ++b) {
            const std::string utf8 = Cp1252ToUtf8(std::string(1, char(0x80 + b)));
            char32_t c = 0;
            // A lead byte sets the top bits and each continuation byte shifts in six more: C3 A9
            // gives 0x03, then (0x03 << 6) | 0x29 = 0xE9.
            for (unsigned char ch : utf8) {
                if (ch < 0x80) c = ch;
                else if ((ch & 0xC0) == 0x80) c = (c << 6) | (ch & 0x3F);
                else if ((ch & 0xE0) == 0xC0) c = ch & 0x1F;
                else if ((ch & 0xF0) == 0xE0) c = ch & 0x0F;
                else c = ch & 0x07;
            }
            Chars[b] = c;
        }
    }
};

// The Windows-1252 byte of a character, or -1 when the code page has none.
int Cp1252Byte(char32_t c)
{
    // Function-local static: the table is built on the first call and reused after that.
    static const THighBytes high;
    // ASCII and 0xA0..0xFF are the same values in Windows-1252, so only the 32 bytes 0x80..0x9F
    // need the table, searched linearly.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return int(c);
    for (int b = 0; b < 32; ++b)
        if (high.Chars[b] == c) return 0x80 + b;
    return -1;
}

// Decodes the UTF-8 character at text[i] and moves i past it; a byte that
// starts no valid sequence is taken as Windows-1252.
char32_t NextChar(std::string_view text, std::size_t& i)
{
    // The lead byte fixes the length, the payload bits it carries, and the smallest value a
    // sequence of that length may encode.
    const auto b0 = static_cast<unsigned char>(text[i]);
    std::size_t len = 1;
    char32_t c = b0;
    char32_t min = 0;
    if (b0 >= 0xC0 && b0 < 0xE0) len = 2, c = b0 & 0x1F, min = 0x80;
    else if (b0 >= 0xE0 && b0 < 0xF0) len = 3, c = b0 & 0x0F, min = 0x800;
    else if (b0 >= 0xF0 && b0 < 0xF8) len = 4, c = b0 & 0x07, min = 0x10000;
    // A sequence that would run past the end is invalid. Lead bytes 0x80..0xBF and 0xF8..0xFF keep
    // len 1 and are invalid too, since they are not below 0x80.
    bool valid = b0 < 0x80 || (len > 1 && i + len <= text.size());
    for (std::size_t k = 1; valid && k < len; ++k) {
        const auto b = static_cast<unsigned char>(text[i + k]);
        if ((b & 0xC0) != 0x80) valid = false;
        else c = (c << 6) | (b & 0x3F);
    }
    // Overlong forms, values above U+10FFFF and surrogate halves are rejected: C0 80 decodes to 0,
    // which is below its min of 0x80.
    if (valid && len > 1 && (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))) valid = false;
    // Only one byte is consumed. It is read as Windows-1252 through the codec: a one-byte result
    // is taken as the code point itself, otherwise the codec's UTF-8 is decoded by a recursive
    // call.
    if (!valid) {
        ++i;
        const std::string utf8 = Cp1252ToUtf8(std::string(1, char(b0)));
        std::size_t k = 0;
        return utf8.size() == 1 ? char32_t(b0) : NextChar(utf8, k);
    }
    i += len;
    return c;
}

// Red goes in the lowest byte, which is how Write splits colours: level 191 gives 0xBFBFBF.
constexpr TRtfColor RGBGrey(int level)
{
    return TRtfColor(level) | (TRtfColor(level) << 8) | (TRtfColor(level) << 16);
}

// Always two lower-case digits: byte 0xE9 becomes \'e9 and byte 0x05 becomes \'05.
void AppendHex(std::string& out, int byte)
{
    static const char digits[] = "0123456789abcdef";
    out += "\\'";
    out += digits[(byte >> 4) & 15];
    out += digits[byte & 15];
}

void AppendUnicode(std::string& out, unsigned unit)
{
    out += "\\u" + std::to_string(unit > 32767 ? int(unit) - 65536 : int(unit)) + '?';
}

// Text as RTF: the code page's characters as they are or as \'hh, others as
// \uN (two of them, a surrogate pair, beyond the first 65536).
void AppendText(std::string& out, std::string_view text)
{
    for (std::size_t i = 0; i < text.size();) {
        // Decoded first, so the escapes below apply to whole characters rather than to bytes.
        const char32_t c = NextChar(text, i);
        if (c == '\\' || c == '{' || c == '}') {
            // Backslash and braces are the RTF syntax characters, so each gets a backslash in
            // front of it.
            out += '\\';
            out += char(c);
        } else if (c == '\t') out += "\\tab ";
        else if (c == '\n') out += "\\line ";
        else if (c < 0x20) AppendHex(out, int(c));
        else if (c < 0x80) out += char(c);
        else if (const int byte = Cp1252Byte(c); byte >= 0) AppendHex(out, byte);
        else if (c >= 0x10000) {
            // For example, U+1F600: 0x1F600 - 0x10000 = 0xF600; 0xF600 >> 10 = 0x3D gives 0xD83D,
            // and 0xF600 & 0x3FF = 0x200 gives 0xDE00.
            AppendUnicode(out, 0xD800 + ((c - 0x10000) >> 10));
            AppendUnicode(out, 0xDC00 + ((c - 0x10000) & 0x3FF));
        } else AppendUnicode(out, unsigned(c));
    }
}

std::string Word(std::string_view name, long long value)
{
    // A control word with its numeric parameter: Word("fs", 24) gives \fs24.
    return "\\" + std::string(name) + std::to_string(value);
}

// The grey of black shaded over white at hundredths of a percent.
TRtfColor ShadingGrey(int shading)
{
    // Rounded to the nearest level and clamped, so values outside 0..10000 give white or black.
    // For example, 2500 gives (637500 + 5000) / 10000 = 64, so the level is 255 - 64 = 191.
    const int level = 255 - (255 * std::clamp(shading, 0, 10000) + 5000) / 10000;
    return RGBGrey(level);
}

// The lower bound is INT_MIN + 1. WriteShape sums corners in long long, so X + Width is pinned to
// the int range instead of wrapping.
int Clamp(long long value) { return int(std::clamp<long long>(value, INT_MIN + 1, INT_MAX)); }

// Writes one document. It keeps a reference to the document, so the document must outlive the
// writer.
class TWriter {
public:
    explicit TWriter(const TRtfDocument& document) : FDocument(document) {}

    std::string Write()
    {
        // Fills FFonts and FColors; FontIndex and ColorIndex below only look values up in them.
        Collect();
        FOut = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\n{\\fonttbl";
        for (std::size_t f = 0; f < FFonts.size(); ++f) {
            FOut += "{" + Word("f", long(f)) + "\\fnil\\fcharset0 ";
            AppendText(FOut, FFonts[f]);
            FOut += ";}";
        }
        // The lone ';' is colour table entry 0, the "auto" colour, which is why ColorIndex adds 1.
        FOut += "}\n{\\colortbl;";
        for (TRtfColor color : FColors)
            FOut += Word("red", color & 255) + Word("green", (color >> 8) & 255) +
                    Word("blue", (color >> 16) & 255) + ";";
        FOut += "}\n";
        // The document's paper and margin values are written as they are held; RTF reads them as
        // twips.
        FOut += Word("paperw", FDocument.PaperWidth) + Word("paperh", FDocument.PaperHeight) +
                Word("margl", FDocument.MarginLeft) + Word("margr", FDocument.MarginRight) +
                Word("margt", FDocument.MarginTop) + Word("margb", FDocument.MarginBottom) + "\n";
        // Counted across the whole document, so every shape gets its own \shpz and \shplid.
        int shapeNumber = 0;
        for (const TRtfParagraph& paragraph : FDocument.Paragraphs) {
            WriteParaFormat(paragraph.Format);
            for (const TRtfDrawObject& object : paragraph.Objects) WriteShape(object, ++shapeNumber);
            for (const TRtfRun& run : paragraph.Runs) {
                // An empty run would write only formatting, so it is left out.
                if (run.Text.empty()) continue;
                // Each run is its own group, so its character format ends with the closing brace
                // and does not leak into the next run.
                FOut += '{';
                WriteCharFormat(run.Format);
                FOut += ' ';
                AppendText(FOut, run.Text);
                FOut += '}';
            }
            // The mark carries its own size: a blank line written in 8 points stays 8 points high.
            WriteCharFormat(paragraph.MarkFormat);
            FOut += "\\par\n";
        }
        FOut += "}\n";
        // The writer is used for one call; the buffer is moved out rather than copied.
        return std::move(FOut);
    }

private:
    const TRtfDocument& FDocument;
    std::vector<std::string> FFonts;
    std::vector<TRtfColor> FColors;  // index 0 of the table is "auto", so colour k is \cf(k+1)
    std::string FOut;

    void AddFont(const std::string& name)
    {
        // A linear search keeps first-seen order and skips duplicates, so the index of a name is
        // its first appearance.
        if (std::find(FFonts.begin(), FFonts.end(), name) == FFonts.end()) FFonts.push_back(name);
    }
    void AddColor(TRtfColor color)
    {
        if (std::find(FColors.begin(), FColors.end(), color) == FColors.end()) FColors.push_back(color);
    }
    // Covers everything Write later looks up: run formats, paragraph mark formats and the shading
    // grey, so every lookup finds its entry.
    void Collect()
    {
        for (const TRtfParagraph& paragraph : FDocument.Paragraphs) {
            for (const TRtfRun& run : paragraph.Runs)
                AddFont(run.Format.FontName), AddColor(run.Format.Color);
            AddFont(paragraph.MarkFormat.FontName);
            AddColor(paragraph.MarkFormat.Color);
            if (paragraph.Format.Shading > 0) AddColor(ShadingGrey(paragraph.Format.Shading));
        }
        // A document with no paragraphs still gets a font 0, from a default TRtfCharFormat, for
        // \deff0 to point at.
        if (FFonts.empty()) FFonts.push_back(TRtfCharFormat().FontName);
    }
    long FontIndex(const std::string& name) const
    {
        // Position of the name in the collected table; the table holds every name Write asks for.
        return long(std::find(FFonts.begin(), FFonts.end(), name) - FFonts.begin());
    }
    long ColorIndex(TRtfColor color) const
    {
        // The first colour collected is written as \cf1, because slot 0 is "auto".
        return long(std::find(FColors.begin(), FColors.end(), color) - FColors.begin()) + 1;
    }

    void WriteCharFormat(const TRtfCharFormat& format)
    {
        // Font, size and colour are always written. Bold, italic and underline appear only when
        // set, because \pard\plain before each paragraph has already reset them.
        FOut += Word("f", FontIndex(format.FontName)) + Word("fs", format.HalfPoints);
        if (format.Bold) FOut += "\\b";
        if (format.Italic) FOut += "\\i";
        if (format.Underline) FOut += "\\ul";
        FOut += Word("cf", ColorIndex(format.Color));
    }

    void WriteParaFormat(const TRtfParaFormat& format)
    {
        // The & 3 keeps the index inside these four entries, whatever value Align holds.
        static const char* const aligns[] = {"\\ql", "\\qc", "\\qr", "\\qj"};
        // \pard\plain resets paragraph and character formatting, so nothing carries over from the
        // previous paragraph.
        FOut += "\\pard\\plain";
        FOut += aligns[int(format.Align) & 3];
        FOut +=
            Word("li", format.LeftIndent) + Word("ri", format.RightIndent) + Word("fi", format.FirstIndent);
        if (format.PageBreakBefore) FOut += "\\pagebb";
        static const struct {
            int Bit;
            const char* Name;
        } borders[] = {{RTF_BORDER_TOP, "\\brdrt"},
                       {RTF_BORDER_BOTTOM, "\\brdrb"},
                       {RTF_BORDER_LEFT, "\\brdrl"},
                       {RTF_BORDER_RIGHT, "\\brdrr"}};
        // Each border bit that is set adds a single line of width 10 with spacing 20 on that side.
        for (const auto& border : borders)
            if (format.Borders & border.Bit) FOut += std::string(border.Name) + "\\brdrs\\brdrw10\\brsp20";
        // LibreOffice shows the background colour and ignores the percentage; word
        // processors mix the pattern colour over the background: both are the grey.
        if (format.Shading > 0) {
            // The same grey was added by Collect, so this lookup finds it; a pattern colour, a
            // background colour and the percentage are all written.
            const long grey = ColorIndex(ShadingGrey(format.Shading));
            FOut += Word("cfpat", grey) + Word("cbpat", grey) + Word("shading", format.Shading);
        }
        for (const TRtfTabStop& tab : format.Tabs) {
            // A left tab has no kind word, only \tx.
            if (tab.Kind == TRtfTabKind::Right) FOut += "\\tqr";
            else if (tab.Kind == TRtfTabKind::Centre) FOut += "\\tqc";
            else if (tab.Kind == TRtfTabKind::Decimal) FOut += "\\tqdec";
            FOut += Word("tx", tab.Position);
        }
        FOut += '\n';
    }

    // One shape property group with its name and a numeric value.
    void Property(const char* name, long long value)
    {
        FOut += "{\\sp{\\sn " + std::string(name) + "}{\\sv " + std::to_string(value) + "}}";
    }

    // A rectangle anchored to its paragraph: X from the left margin, Y from
    // the top of the paragraph, behind the text, without an outline.
    void WriteShape(const TRtfDrawObject& object, int number)
    {
        // The right and bottom edges are X + Width and Y + Height, computed wide and clamped to
        // int.
        FOut += "{\\shp{\\*\\shpinst" + Word("shpleft", object.X) + Word("shptop", object.Y) +
                Word("shpright", Clamp((long long)object.X + object.Width)) +
                Word("shpbottom", Clamp((long long)object.Y + object.Height)) +
                "\\shpfhdr0\\shpbxmargin\\shpbypara\\shpwr3\\shpwrk0\\shpfblwtxt1" + Word("shpz", number) +
                Word("shplid", 1024 + number) + "\n";
        // Shape type 1 is a rectangle, filled with the object's colour and with no line around it.
        Property("shapeType", 1);
        Property("fFilled", 1);
        Property("fillColor", object.FillColor);
        Property("fLine", 0);
        Property("posh", 0);
        Property("posrelh", 0);
        // Horizontal position is relative to the margin and vertical position to the paragraph,
        // matching \shpbxmargin and \shpbypara above.
        Property("posv", 0);
        Property("posrelv", 2);
        Property("fBehindDocument", 1);
        FOut += "}}\n";
    }
};

}  // namespace

// A new writer for each call, so no font or colour table is carried from one document to the next.
std::string WriteRtf(const TRtfDocument& document) { return TWriter(document).Write(); }
