// The document model written as RTF and read back: by our own reader, after
// LibreOffice has read and rewritten it, and from what other programs write.
#include "support/ScratchDir.h"
#include "support/ToolCheck.h"
#include "output/rtf/RtfReader.h"
#include "output/rtf/RtfWriter.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

// Builds a character format; colours are 0xBBGGRR, with red in the low byte. For example, 0x336699
// is written as red 153, green 102 and blue 51.
TRtfCharFormat Font(const std::string& name, int halfPoints, bool bold = false, bool italic = false,
                    bool underline = false, TRtfColor color = 0)
{
    TRtfCharFormat format;
    format.FontName = name;
    format.HalfPoints = halfPoints;
    format.Bold = bold;
    format.Italic = italic;
    format.Underline = underline;
    format.Color = color;
    return format;
}

// A document with every format the model holds, as a report gives it.
TRtfDocument RichDocument()
{
    TRtfDocument doc;
    // Sizes and margins are in twips, at 1440 to the inch, so 11906 is about 8.27 inches.
    doc.PaperWidth = 11906;  // A4
    doc.PaperHeight = 16838;
    doc.MarginLeft = 1080;
    doc.MarginRight = 1000;
    doc.MarginTop = 720;
    doc.MarginBottom = 900;

    // MarkFormat is the format of the paragraph mark, kept apart from the runs. A paragraph
    // without runs, like the blank one below, has only its mark.
    TRtfParagraph title;
    title.Format.Align = TRtfAlign::Centre;
    title.Runs = {{"Zelvenor Interest Assessment", Font("Arial", 32, true)}};
    title.MarkFormat = Font("Arial", 32, true);
    doc.Paragraphs.push_back(title);

    TRtfParagraph box;
    box.Format.Align = TRtfAlign::Justify;
    box.Format.Borders = RTF_BORDER_ALL;
    box.Format.LeftIndent = 1440;
    box.Format.RightIndent = 1440;
    // A negative first-line indent hangs the first line half an inch left of LeftIndent.
    box.Format.FirstIndent = -720;
    box.Format.Shading = 1500;
    box.Runs = {{"Caf\xC3\xA9 \xE2\x82\xAC 5, \xC5\x81"
                 "\xC3\xB3"
                 "d\xC5\xBA, ",
                 Font("Times New Roman", 22)},
                {"emoji \xF0\x9F\x98\x80 {braces} back\\slash",
                 Font("Times New Roman", 22, false, true, true, 0x0000FF)}};
    box.MarkFormat = Font("Times New Roman", 22);
    doc.Paragraphs.push_back(box);

    TRtfParagraph tabs;
    tabs.Format.Align = TRtfAlign::Right;
    tabs.Format.Borders = RTF_BORDER_TOP | RTF_BORDER_LEFT;
    // Positions are in twips. A left tab is written as a bare \tx, while the other kinds put \tqr,
    // \tqc or \tqdec before it.
    tabs.Format.Tabs = {{TRtfTabKind::Left, 720},
                        {TRtfTabKind::Right, 4320},
                        {TRtfTabKind::Centre, 5760},
                        {TRtfTabKind::Decimal, 7200}};
    // The text holds a tab and a '\n'. The font name is unknown, so it must still get its own
    // font-table entry, \fnil with \fcharset0.
    tabs.Runs = {
        {"Scale\tA\tB\t12.5\nsecond line", Font("No Such Font Anywhere", 20, false, false, false, 0x336699)}};
    tabs.MarkFormat = Font("No Such Font Anywhere", 20);
    // Each object is {X, Y, Width, Height, FillColor}. The writer gives right and bottom edges, so
    // {0, 240, 2880, 144} becomes \shpright2880\shpbottom384. The second object's negative Y puts
    // it above the paragraph.
    tabs.Objects = {{0, 240, 2880, 144, 0x00C0C0}, {3000, -100, 1440, 14, 0x000000}};
    doc.Paragraphs.push_back(tabs);

    TRtfParagraph blank;  // an 8-point blank line
    blank.MarkFormat = Font("Times New Roman", 16);
    doc.Paragraphs.push_back(blank);

    TRtfParagraph next;
    next.Format.PageBreakBefore = true;
    next.Format.Borders = RTF_BORDER_BOTTOM | RTF_BORDER_RIGHT;
    next.Runs = {{"Page two", Font("Courier New", 24, true, true)}};
    next.MarkFormat = Font("Courier New", 24);
    doc.Paragraphs.push_back(next);
    return doc;
}

// Two properties are checked: reading the writer's own output gives the same model, and writing
// that model again gives the same bytes. An empty document must read back with no paragraphs, so
// no stray paragraph is written.
TEST(RtfTest, OwnRtfReadsBackUnchanged)
{
    const TRtfDocument doc = RichDocument();
    const std::string rtf = WriteRtf(doc);
    EXPECT_EQ(ReadRtf(rtf), doc);
    // Written twice, the same bytes.
    EXPECT_EQ(WriteRtf(ReadRtf(rtf)), rtf);
    EXPECT_TRUE(ReadRtf(WriteRtf(TRtfDocument())).Paragraphs.empty());
}

// Each expected piece must appear somewhere in the output. Fill colours are written in decimal, so
// 0x00C0C0 appears as 49344.
TEST(RtfTest, WriterUsesCodePage1252AndUnicodeEscapes)
{
    const std::string rtf = WriteRtf(RichDocument());
    for (const char* expected : {
             "\\ansicpg1252",
             "\\uc1",
             "Caf\\'e9 \\'80 5, \\u321?\\'f3d\\u378?",  // é and € in the code page, Ł and ź beyond it
             "\\u-10179?\\u-8704?",                     // the emoji as a surrogate pair
             "\\{braces\\} back\\\\slash",
             "\\paperw11906\\paperh16838\\margl1080\\margr1000\\margt720\\margb900",
             "\\qc",
             "\\qj",
             "\\qr",
             "\\li1440\\ri1440\\fi-720",
             "\\shading1500",
             "\\brdrt\\brdrs",
             "\\brdrb\\brdrs",
             "\\brdrl\\brdrs",
             "\\brdrr\\brdrs",
             "\\tx720\\tqr\\tx4320\\tqc\\tx5760\\tqdec\\tx7200",
             "\\pagebb",
             "{\\f2\\fnil\\fcharset0 No Such Font Anywhere;}",
             "\\red153\\green102\\blue51;",
             "\\shpleft0\\shptop240\\shpright2880\\shpbottom384\\shpfhdr0\\shpbxmargin\\shpbypara",
             "{\\sp{\\sn fillColor}{\\sv 49344}}",
             "{\\sp{\\sn posrelh}{\\sv 0}}",
             "{\\sp{\\sn posrelv}{\\sv 2}}",
             "\\shptop-100",
             "\\fs16\\cf1\\par",  // the blank line's mark keeps its 8 points
         })
        EXPECT_NE(rtf.find(expected), std::string::npos) << expected;
    // Nothing but 7-bit ASCII in the file.
    for (unsigned char c : rtf) EXPECT_LT(c, 0x80);
}

// One reader case: the input bytes and the plain text expected from them.
struct TReadCase {
    const char* Name;
    std::string Input;
    std::string Text;  // the text read, each paragraph followed by '\n'
};

// Wraps a body in a header whose font table gives f1 charset 238 and f2 charset 204. The "hex by
// charset" case therefore reads the same \' escapes through different code pages.
std::string Rtf(const std::string& body)
{
    return "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}{\\f1\\fcharset238 Arial CE;}{\\f2\\fcharset204 Arial "
           "Cyr;}}" +
           body + "}";
}

TEST(RtfTest, ReaderTakesWhatOthersWrite)
{
    // 100000 nested groups, far deeper than any real file, must still read as plain text.
    const std::string deep = std::string(100000, '{') + "lost" + std::string(100000, '}');
    const TReadCase cases[] = {
        {"unknown starred destination", Rtf("A{\\*\\unknownthing hidden {\\b more}}B\\par"), "AB\n"},
        {"unknown plain word", Rtf("A\\foo42 B\\par"), "AB\n"},
        {"skipped destinations", Rtf("{\\info{\\title T}}{\\header H\\par}A{\\footnote F}\\par"), "A\n"},
        {"uc and u", Rtf("\\uc2 x\\u321\\'4c\\'4cy\\uc0\\u378 z\\par"), "x\xC5\x81y\xC5\xBAz\n"},
        {"u in a group keeps the outer uc", Rtf("\\uc1{\\u8364?}\\u8364?\\par"),
         "\xE2\x82\xAC\xE2\x82\xAC\n"},
        {"surrogate pair", Rtf("\\u55357?\\u56832?|\\u-10179?\\u-8704?\\par"),
         "\xF0\x9F\x98\x80|\xF0\x9F\x98\x80\n"},
        {"lone surrogate", Rtf("a\\u-10179?b\\par"),
         "a\xEF\xBF\xBD"
         "b\n"},
        {"hex by charset", Rtf("\\'e9{\\f1\\'a3\\'b3}{\\f2\\'c0}\\par"),
         "\xC3\xA9\xC5\x81\xC5\x82\xD0\x90\n"},
        {"bin", Rtf("A{\\*\\blob\\bin6 }}{{\\}}B\\par"), "AB\n"},
        {"bin in text", Rtf("A\\bin3 {}}B\\par"), "AB\n"},
        {"field by its result",
         Rtf("See {\\field{\\*\\fldinst HYPERLINK \"http://x\"}{\\fldrslt {\\ul the site}}}.\\par"),
         "See the site.\n"},
        {"table as tabs",
         Rtf("\\trowd\\cellx1000\\cellx2000\\pard\\intbl A\\cell B\\cell\\row\\pard\\intbl C\\cell "
             "D\\cell\\row "
             "After\\par"),
         "A\tB\nC\tD\nAfter\n"},
        {"picture skipped", Rtf("Before {\\pict\\pngblip 89504e47{\\*\\x}}after\\par"), "Before after\n"},
        {"shape picture skipped",
         Rtf("A{\\*\\shppict{\\pict\\wmetafile8 0102}}{\\nonshppict{\\pict 01}}B\\par"), "AB\n"},
        {"symbols", Rtf("\\{x\\}\\\\\\~\\emdash\\tab\\line\\par"), "{x}\\\xC2\xA0\xE2\x80\x94\t\n\n"},
        {"text after the last mark", Rtf("A\\par B"), "A\nB\n"},
        {"deep nesting", Rtf("A" + deep + "B\\par"), "AB\n"},
        {"truncated", "{\\rtf1 A\\par B{\\b C", "A\nBC\n"},
        {"truncated in a table", "{\\rtf1{\\fonttbl{\\f0 Ari", ""},
        {"closing brace ends the document", Rtf("A\\par") + "B\\par", "A\n"},
        {"stray closing braces", "{\\rtf1 A}}}}", "A\n"},
        {"binary after the header",
         "{\\rtf1 " + std::string("\x00\x01\xFF{\\'zz\\u\\uc-5\\bin-9}", 21) + "x}", "\xC3\xBFzzx\n"},
    };
    for (const TReadCase& c : cases) EXPECT_EQ(ReadRtf(c.Input).PlainText(), c.Text) << c.Name;
}

// \deff1 makes font f1 the default, so the heading takes Liberation Sans from it and 32
// half-points (16 points) from style s1. \plain resets character formats before each paragraph.
// \cf1 is the red entry of the colour table, stored as 0x0000FF.
TEST(RtfTest, ReaderTakesFormatsFromStyleSheetAndGroups)
{
    const std::string rtf =
        "{\\rtf1\\ansi\\deff1{\\fonttbl{\\f0\\froman Times;}{\\f1\\fswiss Liberation Sans;}}"
        "{\\colortbl;\\red255\\green0\\blue0;}"
        "{\\stylesheet{\\s0 Normal;}{\\s1\\qc\\li360\\b\\fs32 Heading;}}"
        "\\pard\\plain\\s1 Title\\par"
        "\\pard\\plain\\loch\\af0\\hich\\af0\\dbch\\af0\\f0\\fs20 plain {\\i\\cf1 red} and\\b  "
        "bold\\b0\\par}";
    const TRtfDocument doc = ReadRtf(rtf);
    ASSERT_EQ(doc.Paragraphs.size(), 2u);
    const TRtfParagraph& heading = doc.Paragraphs[0];
    EXPECT_EQ(heading.Format.Align, TRtfAlign::Centre);
    EXPECT_EQ(heading.Format.LeftIndent, 360);
    ASSERT_EQ(heading.Runs.size(), 1u);
    EXPECT_EQ(heading.Runs[0].Format, Font("Liberation Sans", 32, true));
    const TRtfParagraph& body = doc.Paragraphs[1];
    ASSERT_EQ(body.Runs.size(), 4u);
    EXPECT_EQ(body.Runs[0].Text, "plain ");
    EXPECT_EQ(body.Runs[0].Format, Font("Times", 20));
    EXPECT_EQ(body.Runs[1].Format, Font("Times", 20, false, true, false, 0x0000FF));
    EXPECT_EQ(body.Runs[2].Text, " and");
    // After "\b", one space ends the control word and the second is text, so this run starts with
    // a space.
    EXPECT_EQ(body.Runs[3].Text, " bold");
    EXPECT_TRUE(body.Runs[3].Format.Bold);
    EXPECT_EQ(body.MarkFormat, Font("Times", 20));
}

// \shpbxpage places the shape from the page edge, and the reader stores it from the margin: left
// 1500 minus margin 1000 gives X 500. Width is 2500 − 1500 = 1000 and height is 900 − 800 = 100.
// The shape of type 75, which carries a picture, is not taken. The \page before the last \pard
// marks the third paragraph, not the second.
TEST(RtfTest, ReaderPlacesShapesOfFieldsAndPageBreaks)
{
    // A shape inside a SHAPE field, placed from the page; a picture shape is not ours.
    const std::string rtf =
        "{\\rtf1\\ansi\\margl1000\\margt500 First\\par\\pard Second"
        "{\\field{\\*\\fldinst SHAPE \\\\* MERGEFORMAT "
        "{\\shp{\\*\\shpinst\\shpleft1500\\shptop800\\shpright2500"
        "\\shpbottom900\\shpbxpage\\shpbypage{\\sp{\\sn shapeType}{\\sv 1}}{\\sp{\\sn fillColor}{\\sv 255}}"
        "{\\sp{\\sn posrelh}{\\sv 1}}{\\sp{\\sn posrelv}{\\sv 2}}}{\\shprslt{\\*\\do\\dobxpage}}}}{\\fldrslt "
        "}}"
        "{\\shp{\\*\\shpinst\\shpleft0\\shptop0\\shpright10\\shpbottom10{\\sp{\\sn shapeType}{\\sv 75}}"
        "{\\sp{\\sn pib}{\\sv {\\pict\\pngblip 00}}}}}"
        "\\par\\page\\pard Third\\par}";
    const TRtfDocument doc = ReadRtf(rtf);
    ASSERT_EQ(doc.PlainText(), "First\nSecond\nThird\n");
    ASSERT_EQ(doc.Paragraphs[1].Objects.size(), 1u);
    EXPECT_EQ(doc.Paragraphs[1].Objects[0], (TRtfDrawObject{500, 800, 1000, 100, 0x0000FF}));
    EXPECT_FALSE(doc.Paragraphs[1].Format.PageBreakBefore);
    EXPECT_TRUE(doc.Paragraphs[2].Format.PageBreakBefore);
}

// Input that is not RTF is read as text. A UTF-8 BOM is dropped, CR LF and a lone CR both end a
// line, bytes that are not UTF-8 are taken as Windows-1252, NUL is dropped, and the last line
// gains a '\n'. "{\rt" alone is not enough to count as RTF.
TEST(RtfTest, PlainTextFiles)
{
    const TReadCase cases[] = {
        {"utf-8 with BOM, CR LF",
         "\xEF\xBB\xBF"
         "Caf\xC3\xA9\r\nZ\r\n",
         "Caf\xC3\xA9\nZ\n"},
        {"utf-8, LF and CR", "a\nb\rc\n\nd", "a\nb\nc\n\nd\n"},
        {"Windows-1252", "Caf\xE9 \x80\r\n", "Caf\xC3\xA9 \xE2\x82\xAC\n"},
        {"NUL dropped, rest kept", std::string("ab\0cd\n", 6), "abcd\n"},
        {"not quite rtf", "{\\rt text}", "{\\rt text}\n"},
        {"empty", "", ""},
    };
    for (const TReadCase& c : cases) EXPECT_EQ(ReadRtf(c.Input).PlainText(), c.Text) << c.Name;
}

// Our RTF through LibreOffice and back into our reader.
std::string RunLibreOffice(const std::filesystem::path& folder, const std::string& from,
                           const std::string& to, const std::string& filter)
{
    // The converted file goes in its own folder. Converting into the input's folder would give it
    // the input's name and overwrite it.
    const std::filesystem::path out = folder / to;
    std::filesystem::create_directories(out);
    // -env:UserInstallation points at a profile inside the scratch folder, so the conversion does
    // not use the user's own profile. All console output is discarded.
    const std::string command = "soffice -env:UserInstallation=file://" + (folder / "profile").string() +
                                " --headless --convert-to " + filter + " --outdir " + out.string() + " " +
                                (folder / from).string() + " >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0) return {};
    // Only one file is expected in the output folder, so the first entry found is returned.
    for (const auto& entry : std::filesystem::directory_iterator(out)) {
        std::ifstream in(entry.path(), std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }
    return {};
}

TEST(RtfTest, LibreOfficeRoundTripKeepsTextAndFormats)
{
    // When soffice is not on the path, ZIA_MISSING_TOOL is given the reason and the round trip is
    // not checked.
    if (std::system("command -v soffice >/dev/null 2>&1") != 0)
        ZIA_MISSING_TOOL(
            "soffice (libreoffice-writer-nogui) is not installed: the LibreOffice round trip is not checked");
    TScratchDir scratch("zia-rtf-lo");
    const std::filesystem::path folder = scratch.Folder();
    const TRtfDocument doc = RichDocument();
    {
        std::ofstream out(folder / "ours.rtf", std::ios::binary);
        out << WriteRtf(doc);
    }
    const std::string back = RunLibreOffice(folder, "ours.rtf", "back", "rtf:\"Rich Text Format\"");
    ASSERT_FALSE(back.empty()) << "LibreOffice wrote nothing";
    const TRtfDocument read = ReadRtf(back);

    EXPECT_EQ(read.PaperWidth, doc.PaperWidth);
    EXPECT_EQ(read.PaperHeight, doc.PaperHeight);
    EXPECT_EQ(read.MarginLeft, doc.MarginLeft);
    EXPECT_EQ(read.MarginRight, doc.MarginRight);
    EXPECT_EQ(read.MarginTop, doc.MarginTop);
    EXPECT_EQ(read.MarginBottom, doc.MarginBottom);
    ASSERT_EQ(read.Paragraphs.size(), doc.Paragraphs.size()) << read.PlainText();
    for (std::size_t p = 0; p < doc.Paragraphs.size(); ++p) {
        SCOPED_TRACE("paragraph " + std::to_string(p));
        const TRtfParagraph& want = doc.Paragraphs[p];
        const TRtfParagraph& got = read.Paragraphs[p];
        EXPECT_EQ(got.Text(), want.Text());
        // Formats are compared whole. Object positions below are compared with a tolerance of 2
        // twips.
        EXPECT_EQ(got.Format, want.Format);
        // LibreOffice keeps positions in hundredths of a millimetre: a twip or two either way.
        ASSERT_EQ(got.Objects.size(), want.Objects.size());
        for (std::size_t k = 0; k < want.Objects.size(); ++k) {
            EXPECT_NEAR(got.Objects[k].X, want.Objects[k].X, 2);
            EXPECT_NEAR(got.Objects[k].Y, want.Objects[k].Y, 2);
            EXPECT_NEAR(got.Objects[k].Width, want.Objects[k].Width, 2);
            EXPECT_NEAR(got.Objects[k].Height, want.Objects[k].Height, 2);
            EXPECT_EQ(got.Objects[k].FillColor, want.Objects[k].FillColor);
        }
        // An empty line keeps the size of its mark (that of a line with text is its text's).
        if (want.Runs.empty()) {
            EXPECT_EQ(got.MarkFormat.HalfPoints, want.MarkFormat.HalfPoints);
        }
        // Runs may be cut differently; every character keeps its format.
        auto formats = [](const TRtfParagraph& paragraph) {
            std::vector<std::pair<char, TRtfCharFormat>> out;
            for (const TRtfRun& run : paragraph.Runs)
                for (char c : run.Text) out.emplace_back(c, run.Format);
            return out;
        };
        EXPECT_EQ(formats(got), formats(want));
    }
}

}  // namespace
