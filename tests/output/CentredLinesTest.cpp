// Centred lines wider than their section, checked from the PDF files the
// direct back end writes: every word kept with its space, every line within
// the section and centred on it, no empty line left behind, and the box's
// frame around them all.
#include <gtest/gtest.h>

#include <regex>
#include <sstream>

#include "OutputTestSupport.h"
#include "support/PdfTools.h"
#include "support/ToolCheck.h"

namespace {

constexpr double kPt = 72;
constexpr double kTol = 0.05;  // points

std::vector<std::string> SplitWords(const std::string& text)
{
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

std::string Join(const std::vector<TPdfWord>& line)
{
    std::string s;
    for (const auto& w : line) s += (s.empty() ? "" : " ") + w.Text;
    return s;
}

class CentredPdf : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!HaveProgram("pdftotext") || !HaveProgram("qpdf"))
            ZIA_MISSING_TOOL("poppler-utils and qpdf are needed");
    }
    std::string Write(const TDefaults& settings, const std::function<void(TOutputWriter&)>& body)
    {
        const std::string path = Folder + "centred" + std::to_string(++Count) + ".pdf";
        WritePdf(settings, path, body);
        return path;
    }
    std::string Folder = MakeTempFolder();
    int Count = 0;
};

}  // namespace

TEST_F(CentredPdf, ATitleWiderThanItsBoxWrapsWithinTheBox)
{
    // A title written in two pieces, the first without an end of line, at
    // sizes where neither piece fits the box's width of 5 inches.
    const struct {
        int fontSize;
        std::vector<std::string> pieces;
    } cases[] = {
        {18, {"Résumé de votre rapport de l'Inventaire ", "Zelvenor des Intérêts Professionnels"}},
        {24, {"Résumé de votre rapport de l'Inventaire ", "Zelvenor des Intérêts Professionnels"}},
        {24, {"Summary of Your Zelvenor Interest Assessment Report", ""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fontSize << " pt: " << c.pieces[0]);
        TDefaults settings = ProgramSettings();
        settings.OutputFont.Size = c.fontSize;
        const std::string pdf = Write(settings, [&](TOutputWriter& w) {
            w.WriteText("Above", 0, 0, true);
            w.BeginBox();
            w.WriteText(c.pieces[0], -3, STYLE_BOLD, c.pieces[1].empty());
            if (!c.pieces[1].empty()) w.WriteText(c.pieces[1], -3, STYLE_BOLD, true);
            w.EndBox();
            w.WriteText("Below", 0, 0, true);
        });
        auto lines = PdfLines(pdf, 1);
        ASSERT_GE(lines.size(), 4u);
        ASSERT_EQ(Join(lines.front()), "Above");
        ASSERT_EQ(Join(lines.back()), "Below");
        const std::vector<std::vector<TPdfWord>> title(lines.begin() + 1, lines.end() - 1);

        // Every word, in order, and none run together.
        std::vector<std::string> printed;
        for (const auto& line : title)
            for (const auto& word : line) printed.push_back(word.Text);
        EXPECT_EQ(printed, SplitWords(c.pieces[0] + c.pieces[1]));

        // The box's section: one inch in from each margin.
        const double left = (0.75 + 1) * kPt;
        const double right = (8.5 - 0.75 - 1) * kPt;
        const double size = c.fontSize + 3;
        for (std::size_t i = 0; i < title.size(); ++i) {
            SCOPED_TRACE(Join(title[i]));
            const double xMin = title[i].front().XMin;
            const double xMax = title[i].back().XMax;
            EXPECT_GE(xMin, left - kTol);
            EXPECT_LE(xMax, right + kTol);
            EXPECT_NEAR((xMin + xMax) / 2, 306, 0.5);
            // One line height after the other: no empty line in between.
            if (i > 0) {
                EXPECT_LT(title[i].front().YMax - title[i - 1].front().YMax, 1.5 * size * 1.107);
            }
        }
        // The frame holds every line of the title.
        const auto pages = PdfPageContents(pdf);
        std::smatch m;
        ASSERT_TRUE(
            std::regex_search(pages[0], m, std::regex(R"(([0-9.]+) ([0-9.]+) ([0-9.]+) ([0-9.]+) re S)")));
        const double frameTop = 792 - std::stod(m[2]) - std::stod(m[4]);
        const double frameBottom = 792 - std::stod(m[2]);
        EXPECT_LE(frameTop, title.front().front().YMin + 0.5);
        EXPECT_GE(frameBottom, title.back().front().YMax - 0.5);
        EXPECT_GT(lines.back().front().YMin, frameBottom - 0.5) << "the next line starts below the frame";
    }
}

TEST_F(CentredPdf, ALineEndInsideACentredPieceEndsItsLine)
{
    const std::string pdf = Write(ProgramSettings(), [](TOutputWriter& w) {
        w.SetParagraph(ALIGN_CENTER, 0, 0, 0, 0, 0);
        w.WriteText("First line\r\nSecond ", 0, 0, false);
        w.WriteText("line", 0, 0, true);
    });
    const auto lines = PdfLines(pdf, 1);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(Join(lines[0]), "First line");
    EXPECT_EQ(Join(lines[1]), "Second line");
    for (const auto& line : lines) EXPECT_NEAR((line.front().XMin + line.back().XMax) / 2, 306, 0.5);
}
