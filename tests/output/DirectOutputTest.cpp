// The direct layout engine, checked from the PDF files it writes: word boxes
// from pdftotext -bbox, drawing operators from qpdf's uncompressed pages.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <regex>
#include <tuple>

#include "OutputTestSupport.h"
#include "support/PdfTools.h"
#include "support/ToolCheck.h"
#include "output/pdf/PdfFontMetrics.h"

namespace {

constexpr double kPt = 72;            // points per inch
constexpr double kLeft = 0.75 * kPt;  // left margin of ProgramSettings()
constexpr double kRight = (8.5 - 0.75) * kPt;
constexpr double kTol = 0.05;  // points

// Width in points of Windows-1252 text in one of the standard fonts.
double Width(const std::string& text, double size, bool bold = false, bool italic = false)
{
    const TPdfStandardFont& f = PdfStandardFont(PdfStandardFontIndex(TPdfFamily::Times, bold, italic));
    double w = 0;
    for (unsigned char c : text) w += PdfGlyphWidth(f, c);
    return w * size / 1000;
}

std::string Join(const std::vector<TPdfWord>& line)
{
    std::string s;
    for (const auto& w : line) s += (s.empty() ? "" : " ") + w.Text;
    return s;
}

class DirectPdf : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!HaveProgram("pdftotext") || !HaveProgram("qpdf"))
            ZIA_MISSING_TOOL("poppler-utils and qpdf are needed");
    }
    std::string Write(const std::function<void(TOutputWriter&)>& body)
    {
        const std::string path = Folder + "report" + std::to_string(++Count) + ".pdf";
        WritePdf(Settings, path, body);
        return path;
    }
    TDefaults Settings = ProgramSettings();
    std::string Folder = MakeTempFolder();
    int Count = 0;
};

std::string Words(const std::string& sentence, int times)
{
    std::string s;
    for (int i = 0; i < times; ++i) s += sentence;
    return s;
}

}  // namespace

TEST_F(DirectPdf, LongWordIsSplitInHalvesRunningPastTheEdge)
{
    // At 11 points 'n' is 5.5 points wide, so 91 fit in the 7-inch section
    // and 101 still end on the page; 'a' (4.884 points) lets 103 fit.  Half of
    // what is left goes on each line until the rest fits: 101 + 50 + 49 for n,
    // 101 + 99 for a.
    struct Case {
        char Letter;
        std::vector<std::size_t> Lines;
        bool PastTheEdge;
    };
    for (const Case& c : {Case{'n', {101, 50, 49}, true}, Case{'a', {101, 99}, false}}) {
        const std::string word(200, c.Letter);
        const std::string pdf = Write([&](TOutputWriter& w) { w.WriteText(word, 0, 0, true); });
        const auto lines = PdfLines(pdf, 1);
        ASSERT_EQ(lines.size(), c.Lines.size()) << c.Letter;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            ASSERT_EQ(lines[i].size(), 1u);
            EXPECT_EQ(lines[i][0].Text, std::string(c.Lines[i], c.Letter)) << c.Letter << " line " << i;
            EXPECT_NEAR(lines[i][0].XMin, kLeft, kTol);
        }
        EXPECT_EQ(lines[0][0].XMax > kRight, c.PastTheEdge) << c.Letter;
    }
}

TEST_F(DirectPdf, CrLfEndsTheLineWithoutNewLine)
{
    const std::string pdf = Write([](TOutputWriter& w) {
        w.WriteText("First\r\nSecond", 0, 0, false);
        w.WriteText(" third", 0, 0, true);
        w.WriteText("Fourth\r\n", 0, 0, false);  // a trailing CR LF ends its line too
        w.WriteText("Fifth", 0, 0, true);
    });
    const auto lines = PdfLines(pdf, 1);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(Join(lines[0]), "First");
    EXPECT_EQ(Join(lines[1]), "Second third");
    EXPECT_EQ(Join(lines[2]), "Fourth");
    EXPECT_EQ(Join(lines[3]), "Fifth");
    for (const auto& l : lines) EXPECT_NEAR(l.front().XMin, kLeft, kTol);
    const double lineHeight = lines[1][0].YMax - lines[0][0].YMax;
    EXPECT_NEAR(lineHeight, 11 * 1.107, 0.01) << "11-point Times lines are 1.107 em apart";
}

TEST_F(DirectPdf, CentredPiecesArePrintedTogetherWhenTheLineEnds)
{
    const std::string pdf = Write([](TOutputWriter& w) {
        w.SetParagraph(ALIGN_CENTER, 0, 0, 0, 0, 0);
        w.WriteText("Report for ", 8, STYLE_ITALIC, false);
        w.WriteText("Mary Smith", 8, STYLE_BOLD, true);
        w.WriteText("Second line", 0, 0, true);
    });
    const auto lines = PdfLines(pdf, 1);
    ASSERT_EQ(lines.size(), 2u);
    ASSERT_EQ(Join(lines[0]), "Report for Mary Smith");
    // Collected pieces are measured and printed as one text in the font of
    // the piece that ends the line.
    const double width = Width("Report for Mary Smith", 8, true);
    EXPECT_NEAR(lines[0].front().XMin, 306 - width / 2, kTol);
    EXPECT_NEAR(lines[0].back().XMax, 306 + width / 2, kTol);
    EXPECT_NEAR((lines[1].front().XMin + lines[1].back().XMax) / 2, 306, kTol);
}

TEST_F(DirectPdf, HangingIndentWrapsWithinTheSection)
{
    const std::string text = Words("The quick brown fox jumps over the lazy dog. ", 12);
    const std::string pdf = Write([&](TOutputWriter& w) {
        w.SetParagraph(ALIGN_LEFT, 0, 0, 0.2, 0, 0);
        w.WriteText(text, 0, 0, true);
        w.WriteText(text, 0, 0, true);  // the next paragraph starts at the margin again
    });
    const auto lines = PdfLines(pdf, 1);
    ASSERT_GE(lines.size(), 6u);
    const std::size_t perParagraph = 9 * 12;
    std::size_t words = 0;
    int first = 0;
    std::string all;
    for (const auto& l : lines) {
        const bool startsParagraph = words % perParagraph == 0;
        EXPECT_NEAR(l.front().XMin, startsParagraph ? kLeft : kLeft + 0.2 * kPt, kTol) << Join(l);
        EXPECT_LE(l.back().XMax, kRight + kTol) << Join(l);
        first += startsParagraph;
        words += l.size();
        all += (all.empty() ? "" : " ") + Join(l);
    }
    EXPECT_EQ(first, 2);
    EXPECT_EQ(all + " ", text + text) << "every word once, in order";
    // A wrapped line takes as many words as fit: the next word would not.
    const double lineWidth = lines[1].back().XMax - lines[1].front().XMin;
    EXPECT_GT(lineWidth + Width(" " + lines[2].front().Text, 11), 6.8 * kPt);
}

TEST_F(DirectPdf, RightAlignedAndJustifiedParagraphs)
{
    const std::string pdf = Write([](TOutputWriter& w) {
        w.SetParagraph(ALIGN_RIGHT, 0, 0, 0, 1.5, 0);
        w.WriteText("Ends at the right indent", 0, 0, true);
        w.SetParagraph(ALIGN_JUSTIFY, 0, 0.5, 0.5, 0, 0);
        w.WriteText("Justified text is laid out from the left", 0, 0, true);
        w.ResetParagraph();
        w.WriteText("Back at the margin", 0, 0, true);
    });
    const auto lines = PdfLines(pdf, 1);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_NEAR(lines[0].back().XMax, kRight - 1.5 * kPt, kTol);
    EXPECT_NEAR(lines[1].front().XMin, kLeft + 0.5 * kPt, kTol);
    EXPECT_NEAR(lines[2].front().XMin, kLeft, kTol);
}

TEST_F(DirectPdf, TabStopsPlaceColumnsByTheirKind)
{
    const std::string pdf = Write([](TOutputWriter& w) {
        w.SetTab(TAB_LEFT, true, 1);
        w.SetTab(TAB_RIGHT, false, 4);
        w.SetTab(TAB_CENTER, false, 5);
        w.SetTab(TAB_DECIMAL, false, 6);
        w.WriteText("Name\tMechanical\t23\tHigh\t0.75", 0, 0, true);
        w.WriteText("Long label\tArtistic\t7\tLow\t1.5", 0, 0, true);
        w.SetTab(TAB_LEFT, true, 2);  // cleared: only this stop remains
        w.WriteText("A\tB\tC", 0, 0, true);
    });
    const auto lines = PdfLines(pdf, 1);
    ASSERT_EQ(lines.size(), 3u);
    for (int i = 0; i < 2; ++i) {
        const auto& l = lines[i];
        ASSERT_EQ(l.size(), i == 0 ? 5u : 6u);
        const std::size_t k = l.size() - 4;
        EXPECT_NEAR(l[k].XMin, kLeft + 1 * kPt, kTol) << Join(l);
        EXPECT_NEAR(l[k + 1].XMax, kLeft + 4 * kPt, kTol) << Join(l);
        EXPECT_NEAR((l[k + 2].XMin + l[k + 2].XMax) / 2, kLeft + 5 * kPt, kTol) << Join(l);
        EXPECT_NEAR((l[k + 3].XMin + l[k + 3].XMax) / 2, kLeft + 6 * kPt, kTol) << Join(l);
    }
    // Past the last stop, tabs go on to the next half inch from the margin.
    EXPECT_NEAR(lines[2][1].XMin, kLeft + 2 * kPt, kTol);
    EXPECT_NEAR(lines[2][2].XMin, kLeft + 2.5 * kPt, kTol);
}

TEST_F(DirectPdf, WrappingCountsTheJumpToTheTabStop)
{
    // At 11 points "nnnn" is 22 points and a space 2.75, so twenty such words
    // take 492.25 points: more than the 7-inch section leaves right of a stop
    // at 0.2 inch (489.6) or at 0.5 inch, less than it leaves right of " •"
    // or "ab" alone.  A tab measured as nothing let the whole line run past
    // the right margin.
    std::string words;
    for (int i = 0; i < 20; ++i) words += (i ? " " : "") + std::string("nnnn");
    struct Case {
        const char* Name;
        std::function<void(TOutputWriter&)> Paragraph;
        std::string Lead;
        std::size_t OnFirstLine;  // words of "nnnn"
        double NextLineX;         // where the wrapped line starts; 0 when nothing wraps
    };
    const Case cases[] = {
        {"bullet",
         [](TOutputWriter& w) {
             w.SetParagraph(ALIGN_LEFT, 0, 0, 0.2, 0, 0);
             w.SetTab(TAB_LEFT, true, 0.2);
         },
         " •\t", 19, kLeft + 0.2 * kPt},
        {"no stops: the next half inch", [](TOutputWriter&) {}, "ab\t", 19, kLeft},
        // Text after a right stop ends at the stop, however long it is.
        {"right stop at the margin", [](TOutputWriter& w) { w.SetTab(TAB_RIGHT, true, 7.0); }, "x\t", 20, 0},
    };
    for (const Case& c : cases) {
        const std::string pdf = Write([&](TOutputWriter& w) {
            c.Paragraph(w);
            w.WriteText(c.Lead + words, 0, 0, true);
        });
        const auto lines = PdfLines(pdf, 1);
        ASSERT_EQ(lines.size(), c.NextLineX > 0 ? 2u : 1u) << c.Name;
        EXPECT_EQ(std::count_if(lines[0].begin(), lines[0].end(),
                                [](const TPdfWord& w) { return w.Text == "nnnn"; }),
                  long(c.OnFirstLine))
            << c.Name;
        for (const auto& line : lines)
            for (const TPdfWord& w : line) EXPECT_LE(w.XMax, kRight + kTol) << c.Name << ": " << Join(line);
        if (c.NextLineX > 0) EXPECT_NEAR(lines[1].front().XMin, c.NextLineX, kTol) << c.Name;
        else EXPECT_NEAR(lines[0].back().XMax, kRight, kTol) << c.Name;
    }
}

TEST_F(DirectPdf, SizesAreRelativeToTheOutputFont)
{
    // A report font without a size (settings made in code, not read from the
    // file) counts as 11 points, as on the screen.
    for (const auto& [fontSize, zero, minusTwo] :
         {std::tuple{12, "/F0 12 Tf", "/F0 14 Tf"}, std::tuple{0, "/F0 11 Tf", "/F0 13 Tf"}}) {
        SCOPED_TRACE(fontSize);
        Settings.OutputFont.Size = fontSize;
        const std::string pdf = Write([](TOutputWriter& w) {
            w.WriteText("zero", 0, 0, true);
            w.WriteText("minustwo", -2, 0, true);
            w.WriteText("eight", 8, STYLE_BOLD | STYLE_ITALIC | STYLE_UNDERLINE, true);
        });
        const auto pages = PdfPageContents(pdf);
        ASSERT_EQ(pages.size(), 1u);
        const std::string& c = pages[0];
        const auto at = [&](const std::string& s) { return c.find(s); };
        ASSERT_NE(at(zero), std::string::npos) << c;
        ASSERT_NE(at(minusTwo), std::string::npos) << c;
        ASSERT_NE(at("/F3 8 Tf"), std::string::npos) << c;  // Times-BoldItalic
        EXPECT_LT(at(zero), at("(zero)"));
        EXPECT_LT(at(minusTwo), at("(minustwo)"));
        EXPECT_LT(at("/F3 8 Tf"), at("(eight)"));
        EXPECT_NE(c.find("re f", at("(eight)")), std::string::npos) << "underline drawn";
    }
}

TEST_F(DirectPdf, LineIsAsHighAsItsLargestFont)
{
    const std::string pdf = Write([](TOutputWriter& w) {
        w.WriteText("small", 8, 0, false);
        w.WriteText("LARGE", 20, 0, true);
        w.WriteText("next", 8, 0, true);
        w.WriteText("last", 8, 0, true);
    });
    const auto lines = PdfLines(pdf, 1);
    ASSERT_EQ(lines.size(), 3u);
    // Baselines (yMax less the descent poppler adds) advance by the line height of
    // the largest font used on the line.
    const auto base = [](const TPdfWord& w, double size) { return w.YMax - 0.217 * size; };
    EXPECT_NEAR(base(lines[1][0], 8) - base(lines[0][0], 8), 20 * 1.107, 0.05)
        << "the 8-point line after a 20-point one starts 1.107 x 20 points lower";
    EXPECT_NEAR(base(lines[2][0], 8) - base(lines[1][0], 8), 8 * 1.107, 0.05);
}

TEST_F(DirectPdf, DrawBoxDrawsRulesAndRectanglesCutAtTheSectionEdge)
{
    const std::string pdf = Write([](TOutputWriter& w) {
        w.WriteText("Rules", 0, 0, true);
        w.DrawBox(RGBColor(255, 0, 0), 1, 0.1, 2, 0.01);  // a rule
        w.GoToEnd();
        w.DrawBox(RGBColor(0, 0, 255), 1, 0.3, 2, 0.02);  // a thin rectangle
        w.GoToEnd();
        w.SetParagraph(ALIGN_LEFT, 0, 0, 0, 2, 0);  // right edge 2 inches in
        w.DrawBox(0x808080, 4, 0.5, 9, 0.25);       // cut at the edge
        w.GoToEnd();
    });
    const auto pages = PdfPageContents(pdf);
    ASSERT_EQ(pages.size(), 1u);
    const std::string& c = pages[0];
    // Line top after "Rules": 0.5 inch + one 11-point line.
    const double top = 792 - (0.5 * kPt + 11 * 1.107);
    std::smatch m;
    ASSERT_TRUE(std::regex_search(
        c, m, std::regex(R"(1 0 0 RG\n([0-9.]+) w\n([0-9.]+) ([0-9.]+) m ([0-9.]+) ([0-9.]+) l S)")))
        << c;
    EXPECT_NEAR(std::stod(m[1]), 4 * 72.0 / 300, 0.01);
    EXPECT_NEAR(std::stod(m[2]), kLeft + kPt, 0.01);
    EXPECT_NEAR(std::stod(m[3]), top - 0.1 * kPt, 0.01);
    EXPECT_NEAR(std::stod(m[4]), kLeft + 3 * kPt, 0.01);
    EXPECT_NEAR(std::stod(m[5]), top - 0.1 * kPt, 0.01);
    ASSERT_TRUE(
        std::regex_search(c, m, std::regex(R"(0 0 1 rg\n([0-9.]+) ([0-9.]+) ([0-9.]+) ([0-9.]+) re f)")))
        << c;
    EXPECT_NEAR(std::stod(m[1]), kLeft + kPt, 0.01);
    EXPECT_NEAR(std::stod(m[2]), top - 0.32 * kPt, 0.01);
    EXPECT_NEAR(std::stod(m[3]), 2 * kPt, 0.01);
    EXPECT_NEAR(std::stod(m[4]), 0.02 * kPt, 0.01);
    ASSERT_TRUE(std::regex_search(
        c, m, std::regex(R"(0.502 0.502 0.502 rg\n([0-9.]+) ([0-9.]+) ([0-9.]+) ([0-9.]+) re f)")))
        << c;
    EXPECT_NEAR(std::stod(m[1]), kLeft + 4 * kPt, 0.01);
    EXPECT_NEAR(std::stod(m[3]), (8.5 - 0.75 - 2 - 0.75 - 4) * kPt, 0.01) << "cut at the right edge";
    EXPECT_EQ(c.find("re B"), std::string::npos) << "no outline on a filled box";
}

TEST_F(DirectPdf, BoxIsFramedAroundItsCentredLines)
{
    const std::string pdf = Write([](TOutputWriter& w) {
        w.WriteBlankLine();
        w.BeginBox();
        w.WriteText("ZIA Basic Report", 14, STYLE_BOLD, true);
        w.WriteText("for counsellors", 0, 0, true);
        w.EndBox();
        w.WriteText("After the box", 0, 0, true);
    });
    const auto lines = PdfLines(pdf, 1);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_NEAR((lines[0].front().XMin + lines[0].back().XMax) / 2, 306, kTol);
    EXPECT_NEAR(lines[2].front().XMin, kLeft, kTol) << "the paragraph is reset after the box";
    const auto pages = PdfPageContents(pdf);
    std::smatch m;
    ASSERT_TRUE(std::regex_search(pages[0], m, std::regex(R"(([0-9.]+) ([0-9.]+) ([0-9.]+) ([0-9.]+) re S)")))
        << pages[0];
    // One inch in from both margins, 0.02 inch outside the section.
    EXPECT_NEAR(std::stod(m[1]), kLeft + kPt - 0.02 * kPt, 0.01);
    EXPECT_NEAR(std::stod(m[3]), (8.5 - 1.5 - 2 + 0.04) * kPt, 0.01);
    const double boxTop = 0.5 * kPt + 8 * 1.107;  // below the blank 8-point line
    const double boxBottom = boxTop + 14 * 1.107 + 11 * 1.107;
    EXPECT_NEAR(792 - std::stod(m[2]), boxBottom, 0.02);
    EXPECT_NEAR(std::stod(m[4]), boxBottom - boxTop + 0.02 * kPt, 0.02);
}

TEST_F(DirectPdf, LineBelowTheBottomMarginStartsANewPageWithAnEmptyFirstLine)
{
    const std::string pdf = Write([](TOutputWriter& w) {
        for (int i = 1; i <= 70; ++i) w.WriteText("Line " + std::to_string(i), 0, 0, true);
    });
    ASSERT_EQ(PdfPageCount(pdf), 2);
    const auto page1 = PdfLines(pdf, 1);
    const auto page2 = PdfLines(pdf, 2);
    ASSERT_FALSE(page1.empty());
    ASSERT_FALSE(page2.empty());
    const double lineHeight = 11 * 1.107;
    // Every baseline on page 1 lies within the bottom margin.
    const double lastBaseline = page1.back().front().YMax - 0.217 * 11;
    EXPECT_LE(lastBaseline, 792 - 0.5 * kPt + kTol);
    EXPECT_GT(lastBaseline + lineHeight, 792 - 0.5 * kPt) << "the next line would have fallen below it";
    // Page 2 begins on its second line.
    EXPECT_NEAR(page2.front().front().YMax - 0.217 * 11, 0.5 * kPt + lineHeight + 0.891 * 11, 0.05);
    EXPECT_EQ(Join(page2.front()), "Line " + std::to_string(page1.size() + 1));
    EXPECT_EQ(page1.size() + page2.size(), 70u);
}

TEST_F(DirectPdf, PageBreakAndSavedPositions)
{
    const std::string pdf = Write([](TOutputWriter& w) {
        w.WriteText("Page one", 0, 0, true);
        w.SavePosition();
        w.WriteText("Below", 0, 0, true);
        w.RestorePosition();
        w.SetTab(TAB_LEFT, true, 3);
        w.WriteText("\tBeside", 0, 0, true);  // back on the saved line
        w.DuplexPageBreak();                  // one-sided PDF: no page
        w.PageBreak();
        w.DrawBox(0, 0, 0, 1, 0.01);
        w.GoToEnd();
        w.WriteText("Page two", 0, 0, true);
        EXPECT_EQ(w.GetPosition(), 0);
    });
    ASSERT_EQ(PdfPageCount(pdf), 2);
    const auto page1 = PdfLines(pdf, 1);
    ASSERT_EQ(page1.size(), 2u);
    EXPECT_EQ(Join(page1[1]), "Below Beside");
    EXPECT_NEAR(page1[1][1].XMin, kLeft + 3 * kPt, kTol);
    const auto page2 = PdfLines(pdf, 2);
    ASSERT_EQ(page2.size(), 1u);
    EXPECT_NEAR(page2[0][0].YMax - 0.217 * 11, 0.5 * kPt + 0.891 * 11, 0.05) << "first line of the new page";
}

TEST_F(DirectPdf, GetTextWidthIsTheSectionWidth)
{
    double plain = 0, box = 0, indented = 0;
    Write([&](TOutputWriter& w) {
        plain = w.GetTextWidth();
        w.BeginBox();
        box = w.GetTextWidth();
        w.EndBox();
        w.SetParagraph(ALIGN_LEFT, 0, 0.5, 0.25, 1, 0);
        indented = w.GetTextWidth();
    });
    EXPECT_DOUBLE_EQ(plain, 7.0);
    EXPECT_DOUBLE_EQ(box, 5.0);
    EXPECT_NEAR(indented, 5.5, 1e-12);
}
