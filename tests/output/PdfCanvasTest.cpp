// Our PDF files as other programs read them: qpdf finds no error, pdffonts
// lists standard fonts not embedded with WinAnsi encoding, pdftotext gives the
// text, and every face's declared widths are the ones we measured with.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <regex>

#include "OutputTestSupport.h"
#include "support/PdfTools.h"
#include "app/TextCodec.h"
#include "support/ToolCheck.h"
#include "output/pdf/PdfFontMetrics.h"

namespace {
// Each name maps to a different standard family (Times, Helvetica, Courier), and each is written
// in four styles, so the files below use twelve fonts.
const char* const kFaces[3] = {"Times New Roman", "Arial", "Courier New"};

// Fixture for the tests that read back a written file; each test gets a fresh temporary folder.
class PdfFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Every test of this fixture reads its file with at least one of these programs, so
        // without them the test cannot check anything.
        if (!HaveProgram("pdftotext") || !HaveProgram("qpdf") || !HaveProgram("pdffonts"))
            ZIA_MISSING_TOOL("poppler-utils and qpdf are needed");
    }
    // File names are appended to this directly, as in Folder + "faces.pdf".
    std::string Folder = MakeTempFolder();
};
}  // namespace

TEST_F(PdfFile, EveryFaceIsStandardNotEmbeddedWinAnsiAndTextExtracts)
{
    const std::string pdf = Folder + "faces.pdf";
    // Twelve lines (3 faces × 4 styles), each with WinAnsi characters beyond ASCII and with the
    // string delimiters "(" ")" and a backslash, which the PDF text must escape.
    WritePdf(ProgramSettings(), pdf, [](TOutputWriter& w) {
        for (const char* face : kFaces) {
            TOutputFont font;
            font.Name = face;
            w.SetFont(font);
            for (int style = 0; style < 4; ++style)
                w.WriteText(std::string(face) + " " + std::to_string(style) +
                                " Zoé’s «naïve» café — 5 € (x\\y)",
                            0, style, true);
        }
    });
    int status = -1;
    // Errors are redirected into the captured text, so a failing check prints qpdf's complaint.
    const std::string check = RunCommand("qpdf --check '" + pdf + "' 2>&1", &status);
    EXPECT_EQ(status, 0) << check;
    EXPECT_NE(check.find("No syntax or stream encoding errors"), std::string::npos) << check;
    EXPECT_TRUE(
        std::regex_search(RunCommand("pdfinfo '" + pdf + "'"), std::regex(R"(PDF version:\s+1\.4\n)")));

    const std::string fonts = RunCommand("pdffonts '" + pdf + "'");
    std::map<std::string, std::string> rows;
    std::istringstream in(fonts);
    std::string line;
    // The columns are name, type, encoding, then emb, sub and uni all "no", then the object number
    // and generation 0. regex_match needs the whole line, so the header and ruler lines never
    // match.
    static const std::regex row(R"((\S+)\s+Type 1\s+WinAnsi\s+no\s+no\s+no\s+\d+\s+0)");
    while (std::getline(in, line)) {
        std::smatch m;
        if (std::regex_match(line, m, row)) rows[m[1]] = line;
    }
    // The map keys on the font name, so twelve entries means twelve distinct fonts. A repeated
    // font or a wrong column would lower the count.
    EXPECT_EQ(rows.size(), 12u) << fonts;
    for (const char* name : {"Times-Roman", "Times-Bold", "Times-Italic", "Times-BoldItalic", "Helvetica",
                             "Helvetica-Bold", "Helvetica-Oblique", "Helvetica-BoldOblique", "Courier",
                             "Courier-Bold", "Courier-Oblique", "Courier-BoldOblique"})
        EXPECT_EQ(rows.count(name), 1u) << name << "\n" << fonts;

    // Searching from the end of the previous match means the twelve lines must come out in the
    // order they were written, with every character intact.
    const std::string text = PdfText(pdf);
    std::size_t at = 0;
    for (const char* face : kFaces)
        for (int style = 0; style < 4; ++style) {
            const std::string expected =
                std::string(face) + " " + std::to_string(style) + " Zoé’s «naïve» café — 5 € (x\\y)";
            const std::size_t found = text.find(expected, at);
            ASSERT_NE(found, std::string::npos) << expected << "\n" << text;
            at = found + expected.size();
        }
}

TEST_F(PdfFile, DeclaredWidthsAreTheMeasuredOnes)
{
    // Right-aligned text ends exactly at the edge only when the viewer's
    // widths (the declared ones) equal the widths the layout measured.
    std::string all;
    // Codes 33..255 give 223 characters; without the eight listed, 215 remain. These split below
    // into 60 + 80 + 75.
    for (int c = 33; c < 256; ++c)
        if (c != 127 && c != 129 && c != 141 && c != 143 && c != 144 && c != 157 && c != 160 && c != 173)
            all += char(c);
    // The prefix mixes very wide and very narrow glyphs, so a wrong width for either kind moves
    // the line end.
    const std::string sample = "Wide&narrow: MWil1|" + all.substr(0, 60);
    const std::string pdf = Folder + "widths.pdf";
    WritePdf(ProgramSettings(), pdf, [&](TOutputWriter& w) {
        // Right alignment puts each line's last glyph at the right margin, if the measured widths
        // match the declared ones.
        w.SetParagraph(ALIGN_RIGHT, 0, 0, 0, 0, 0);
        for (const char* face : kFaces) {
            TOutputFont font;
            font.Name = face;
            w.SetFont(font);
            for (int style = 0; style < 4; ++style) {
                // The sample is built as WinAnsi byte codes but WriteText takes UTF-8, as the
                // literals in the first test show.
                w.WriteText(Cp1252ToUtf8(sample), 9, style, true);
                w.WriteText(Cp1252ToUtf8(all.substr(60, 80)), 7, style, true);
                w.WriteText(Cp1252ToUtf8(all.substr(140)), 7, style, true);
            }
        }
    });
    const auto lines = PdfLines(pdf, 1);
    // 3 faces × 4 styles × 3 writes = 36 lines, all expected on the first page.
    ASSERT_EQ(lines.size(), 36u);
    // Letter width 8.5 in less the 0.75 in right margin is 7.75 × 72 = 558 points, allowing 0.02
    // point of rounding.
    for (const auto& l : lines) EXPECT_NEAR(l.back().XMax, (8.5 - 0.75) * 72, 0.02) << l.back().Text;
}

TEST(PdfFontMetrics, WidthsAgreeWithThePublishedMetrics)
{
    // The URW fonts are metric clones of the standard fonts; where their AFM
    // files are installed, every width of ours must agree with them.
    const std::string folder = "/usr/share/fonts/type1/urw-base35/";
    // The indexes follow the order PdfStandardFont uses: regular, bold, italic and bold italic of
    // Times, then Helvetica, then Courier.
    const std::pair<int, const char*> files[] = {
        {0, "NimbusRoman-Regular"},    {1, "NimbusRoman-Bold"},      {2, "NimbusRoman-Italic"},
        {3, "NimbusRoman-BoldItalic"}, {4, "NimbusSans-Regular"},    {5, "NimbusSans-Bold"},
        {6, "NimbusSans-Italic"},      {7, "NimbusSans-BoldItalic"}, {8, "NimbusMonoPS-Regular"},
        {9, "NimbusMonoPS-Bold"},      {10, "NimbusMonoPS-Italic"},  {11, "NimbusMonoPS-BoldItalic"}};
    // Glyph names of a few WinAnsi codes across the table.
    const std::pair<int, const char*> glyphs[] = {
        {32, "space"},       {38, "ampersand"},  {49, "one"},
        {64, "at"},          {77, "M"},          {87, "W"},
        {97, "a"},           {102, "f"},         {105, "i"},
        {109, "m"},          {128, "Euro"},      {133, "ellipsis"},
        {146, "quoteright"}, {150, "endash"},    {151, "emdash"},
        {153, "trademark"},  {169, "copyright"}, {171, "guillemotleft"},
        {198, "AE"},         {201, "Eacute"},    {223, "germandbls"},
        {233, "eacute"},     {239, "idieresis"}, {255, "ydieresis"}};
    // Counts comparisons made. The full count of 12 × 24 = 288 is only expected when every file
    // was found.
    int checked = 0;
    std::string missing;
    for (auto [index, file] : files) {
        std::ifstream afm(folder + file + ".afm");
        // An absent file is noted and skipped, so the installed files are still checked.
        if (!afm) {
            missing += std::string(" ") + file;
            continue;
        }
        std::map<std::string, int> widths;
        std::string line;
        // AFM character lines give the code, width and glyph name. Widths are keyed by name
        // because the AFM code is the font's own encoding, not WinAnsi; -1 marks glyphs with no
        // code there.
        static const std::regex metric(R"(C -?\d+ ; WX (\d+) ; N (\S+) ;.*)");
        while (std::getline(afm, line)) {
            std::smatch m;
            if (std::regex_match(line, m, metric)) widths[m[2]] = std::stoi(m[1]);
        }
        const TPdfStandardFont& f = PdfStandardFont(index);
        for (auto [code, name] : glyphs) {
            ASSERT_EQ(widths.count(name), 1u) << file << " " << name;
            // Our width for a WinAnsi code must equal the AFM width of the glyph that code names.
            EXPECT_EQ(PdfGlyphWidth(f, (unsigned char)code), widths[name]) << f.BaseFont << " " << name;
            ++checked;
        }
    }
    if (missing.empty()) {
        EXPECT_EQ(checked, 12 * int(std::size(glyphs)));
    }
    // The missing files are reported only after the installed ones were compared.
    if (!missing.empty()) ZIA_MISSING_TOOL("AFM files not installed (fonts-urw-base35):" + missing);
}

TEST(PdfFontMetrics, FontNamesMapToTheirKind)
{
    // Names with no match, including the empty one, fall back to Times.
    const std::pair<const char*, TPdfFamily> cases[] = {{"Times New Roman", TPdfFamily::Times},
                                                        {"Garamond", TPdfFamily::Times},
                                                        {"", TPdfFamily::Times},
                                                        {"Arial", TPdfFamily::Helvetica},
                                                        {"MS Sans Serif", TPdfFamily::Helvetica},
                                                        {"Verdana", TPdfFamily::Helvetica},
                                                        {"Courier New", TPdfFamily::Courier},
                                                        {"DejaVu Sans Mono", TPdfFamily::Courier},
                                                        {"Lucida Console", TPdfFamily::Courier}};
    for (auto [name, family] : cases) EXPECT_EQ(PdfFamilyOf(name), family) << name;
    // Family, bold and italic pick the index, here of the twelfth standard name.
    EXPECT_STREQ(PdfStandardFont(PdfStandardFontIndex(TPdfFamily::Helvetica, true, true)).BaseFont,
                 "Helvetica-BoldOblique");
}

TEST_F(PdfFile, InfoNamesThePublisherAndTheJob)
{
    const std::string pdf = Folder + "info.pdf";
    TDefaults s = ProgramSettings();
    // The job is built by hand rather than through WritePdf, because PublisherName must be set
    // before the job runs.
    TDirectOutput out(s);
    TScriptHandler handler;
    handler.Writer = &out;
    handler.Body = [](TOutputWriter& w) { w.WriteText("x", 0, 0, true); };
    out.PublisherName = "Zelvenor Press";
    out.SetDestination(TDestination::PDF);
    out.PrepareDocument(&handler);
    out.SetPDFFileName(pdf);
    out.RunPrintJob();
    const std::string info = RunCommand("pdfinfo '" + pdf + "'");
    // The same name appears as both the creating and producing program.
    EXPECT_NE(info.find("Creator:         Zelvenor Press"), std::string::npos) << info;
    EXPECT_NE(info.find("Producer:        Zelvenor Press"), std::string::npos) << info;
    EXPECT_NE(info.find("Title:           NorvaSoft for Windows"), std::string::npos) << info;
    // 612 × 792 points is 8.5 × 11 inches at 72 points per inch.
    EXPECT_NE(info.find("Page size:       612 x 792 pts (letter)"), std::string::npos) << info;
}

TEST_F(PdfFile, EveryPageSetsTheGraphicsStateItUsesOnce)
{
    // A page's content starts from the default state (black, no font), so
    // each page must set its colours, font and line width before it draws,
    // and needs to set each only once while it does not change.
    const std::string pdf = Folder + "state.pdf";
    WritePdf(ProgramSettings(), pdf, [](TOutputWriter& w) {
        TOutputFont font;
        font.Name = "Arial";
        // 200/255 ≈ 0.784, the red component of the "rg" fill colour checked below.
        font.Color = RGBColor(200, 0, 0);
        w.SetFont(font);
        for (int page = 0; page < 2; ++page) {
            // The second page starts from the default graphics state, so it must set everything
            // again.
            if (page > 0) w.PageBreak();
            for (int line = 0; line < 3; ++line) {
                w.WriteText("Red line " + std::to_string(line), 12, STYLE_NONE, true);
                w.DrawBox(RGBColor(0, 0, 255), 0, 0, 7, 0.01);
                w.GoToEnd();
            }
        }
    });
    // One string of content operators per page; the searches below read them as text.
    const auto pages = PdfPageContents(pdf);
    ASSERT_EQ(pages.size(), 2u);
    // Counts every occurrence, restarting one byte past each match.
    const auto count = [](const std::string& c, const std::string& op) {
        std::size_t n = 0;
        for (std::size_t at = c.find(op); at != std::string::npos; at = c.find(op, at + 1)) ++n;
        return n;
    };
    for (const std::string& c : pages) {
        // Fill colour, font, stroke colour and line width are each set once per page, although
        // they are used three times.
        EXPECT_EQ(count(c, "0.784 0 0 rg\n"), 1u) << c;
        EXPECT_EQ(count(c, "/F4 12 Tf\n"), 1u) << c;
        EXPECT_EQ(count(c, "0 0 1 RG\n"), 1u) << c;
        EXPECT_EQ(count(c, "0.96 w\n"), 1u) << c;
        // Three text objects and three stroked lines per page.
        EXPECT_EQ(count(c, " Tj ET\n"), 3u) << c;
        EXPECT_EQ(count(c, " l S\n"), 3u) << c;
        // find gives the first occurrence, so each state is set before the first text or line that
        // needs it.
        EXPECT_LT(c.find(" rg\n"), c.find("BT ")) << c;
        EXPECT_LT(c.find(" Tf\n"), c.find("BT ")) << c;
        EXPECT_LT(c.find(" RG\n"), c.find(" l S\n")) << c;
        EXPECT_LT(c.find(" w\n"), c.find(" l S\n")) << c;
    }
}
