// Measuring text and fitting lines on the page, which tables use to keep each
// row on one page: the direct back end on a PDF job, and the Output window's
// document offscreen.  What a writer answers before a line is written is
// checked against the page the line then lands on.
#include <QApplication>
#include <QTextBlock>
#include <QTextLayout>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "output/OutputTestSupport.h"
#include "support/ScratchDir.h"
#include "output/DirectOutput.h"
#include "output/window/OutputForm.h"
#include "output/window/RichText.h"
#include "output/pdf/PdfCanvas.h"
#include "output/pdf/PdfFontMetrics.h"

namespace {

// Runs a body inside a PDF job of the direct back end.
void RunDirect(const TDefaults& settings, const std::function<void(TDirectOutput&)>& body)
{
    TScratchDir scratch("zia-measurefit");
    TDirectOutput out(settings);
    TScriptHandler handler;
    handler.Body = [&](TOutputWriter&) { body(out); };
    handler.Writer = &out;
    out.SetDestination(TDestination::PDF);
    out.PrepareDocument(&handler);
    TPdfCanvas canvas(scratch.Path() + "fit.pdf");
    out.RunPrintJob(canvas);
}

// The Output window offscreen, on Letter paper with one-inch margins.
std::unique_ptr<TOutputForm> MakeForm(TDefaults& settings)
{
    settings.LeftMargin = settings.RightMargin = 1.0f;
    settings.TopMargin = settings.BottomMargin = 1.0f;
    settings.OutputFont.Name = "DejaVu Serif";
    settings.OutputFont.Size = 12;
    settings.PaperType = "Letter";
    auto form = std::make_unique<TOutputForm>(settings);
    form->resize(700, 600);
    form->PrepareDocument(nullptr);
    form->SetActive(true);
    return form;
}

// --- agreement between LinesFit and where lines land ------------------------------------

// Table rows of lines at Size, three, four and five lines long in turn; the
// first line of each begun with a piece at OpenSize when that is not 0, so
// that a line is open when the question is asked.
struct TFitCase {
    const char* Name;
    int Size;
    int OpenSize;
};

const TFitCase kFitCases[] = {
    {"the output font's size", 0, 0},
    {"two points larger than the output font", -2, 0},
    {"9 points after an open line begun at 16", 9, 16},
    {"16 points after an open line begun at 9", 16, 9},
};

// How a back end writes and where it put what it wrote.
struct TFitWriter {
    TOutputWriter& Writer;
    // Writes a piece and leaves the line open; returns the page it is on.
    std::function<int(const std::string&, int)> WriteOpen;
    // Writes the rest of a line and ends it; returns the page the line is on.
    std::function<int(const std::string&, int)> WriteLine;
};

// Writes rows down a few pages, asking LinesFit(1) before each line (and
// before the piece that begins a row) and LinesFit(3) before each line, and
// checks the answers against the page each line then lands on.  The page
// the text is on is that of what was written last.  After a page break, a
// row fits.
void ExpectFitAgreesWithLanding(const TFitWriter& out, const TFitCase& c, int lines)
{
    TOutputWriter& w = out.Writer;
    std::vector<bool> rowStart(lines + 2, false);
    for (int i = 0, row = 0; i < lines + 2; i += 3 + row++ % 3) rowStart[i] = true;
    const auto open = [&](int i) { return c.OpenSize != 0 && rowStart[i]; };
    std::vector<int> before, landed;
    std::vector<bool> fit1, fit3;
    int page = 1, turns = 0;
    for (int i = 0; i < lines; ++i) {
        if (open(i)) {
            const bool fits = w.LinesFit(1, c.OpenSize);
            const int was = page;
            page = out.WriteOpen("Open ", c.OpenSize);
            EXPECT_EQ(fits, page == was) << c.Name << ", the piece opening line " << i;
            turns += page == was ? 0 : 1;
        }
        before.push_back(page);
        fit1.push_back(w.LinesFit(1, c.Size));
        fit3.push_back(w.LinesFit(3, c.Size));
        page = out.WriteLine("Row " + std::to_string(i) + " of the table", c.Size);
        landed.push_back(page);
    }
    bool threeEarlier = false;
    for (int i = 0; i < lines; ++i) {
        turns += landed[i] == before[i] ? 0 : 1;
        EXPECT_EQ(fit1[i], landed[i] == before[i]) << c.Name << ", line " << i << " on page " << before[i];
        // Three lines asked about: this one and two that are not begun open.
        if (!open(i + 1) && !open(i + 2) && i + 2 < lines) {
            EXPECT_EQ(fit3[i], landed[i + 2] == before[i]) << c.Name << ", line " << i;
            threeEarlier = threeEarlier || (fit1[i] && !fit3[i]);
        }
    }
    EXPECT_GE(turns, 2) << c.Name << ": the lines must run over at least two page ends";
    EXPECT_TRUE(threeEarlier) << c.Name;

    w.PageBreak();
    EXPECT_TRUE(w.LinesFit(3, c.Size)) << c.Name;
    EXPECT_EQ(out.WriteLine("After the break", c.Size), page + 1) << c.Name;
}

TEST(DirectMeasureFit, LinesFitAgreesWithThePageEachLineLandsOn)
{
    for (const TFitCase& c : kFitCases) {
        RunDirect(ProgramSettings(), [&](TDirectOutput& out) {
            const auto write = [&](bool newLine) {
                return [&out, newLine](const std::string& text, int size) {
                    out.WriteText(text, size, STYLE_NONE, newLine);
                    return out.JobCanvas->PageNumber();
                };
            };
            ExpectFitAgreesWithLanding({out, write(false), write(true)}, c, 200);
        });
    }
}

TEST(ScreenMeasureFit, LinesFitAgreesWithThePageEachLineLandsOn)
{
    for (const TFitCase& c : kFitCases) {
        TDefaults settings;
        auto form = MakeForm(settings);
        form->SuspendPaint();  // as during a report run
        // What was just written is the end of the document: the page count
        // is the page it is on.
        const auto writeOpen = [&](const std::string& text, int size) {
            form->WriteText(text, size, STYLE_NONE, false);
            return form->Editor().PageCount();
        };
        const auto writeLine = [&](const std::string& text, int size) {
            const int page = writeOpen(text, size);
            form->WriteText("", size, STYLE_NONE, true);
            return page;
        };
        ExpectFitAgreesWithLanding({*form, writeOpen, writeLine}, c, 200);
    }
}

TEST(ScreenMeasureFit, AskingLeavesTheDocumentAsItWas)
{
    TDefaults settings;
    auto form = MakeForm(settings);
    TRichText& ed = form->Editor();
    for (int i = 0; i < 40; ++i) form->WriteText("Line " + std::to_string(i), 0, STYLE_NONE, true);
    // The end as a report leaves it while drawing a bar: an open bold line
    // in a framed paragraph, a drawing object anchored to it.
    form->SetParagraph(ALIGN_LEFT, BORDER_ALL, 0.5, 0.5, 0.5, 0);
    form->WriteText("Open bold ", 14, STYLE_BOLD, false);
    form->DrawBox(RGBColor(0, 0, 255), 2, 0.05, 1.5, 0.1);
    form->GoToEnd();
    int modified = 0;
    QObject::connect(&ed, &TRichText::Modified, [&] { ++modified; });
    const std::string rtf = ed.SaveTerBytes();
    const int modifyCount = ed.GetTerFields().ModifyCount;
    const int position = ed.GetTerCursorPos();
    const TRtfCharFormat font = ed.TerGetEffectiveFont();
    const int blocks = ed.Document().blockCount();

    EXPECT_TRUE(form->LinesFit(2, 0));
    EXPECT_FALSE(form->LinesFit(60, 0));

    EXPECT_EQ(ed.SaveTerBytes(), rtf);
    EXPECT_EQ(ed.GetTerFields().ModifyCount, modifyCount);
    EXPECT_EQ(modified, 0);
    EXPECT_EQ(ed.GetTerCursorPos(), position);
    EXPECT_EQ(ed.Document().blockCount(), blocks);
    EXPECT_EQ(ed.Objects().size(), 1u);
    EXPECT_EQ(ed.TerGetEffectiveFont(), font);
    EXPECT_TRUE(font.Bold);
    EXPECT_EQ(font.HalfPoints, 28);
}

// --- measuring ------------------------------------------------------------------------------

// What every writer's measuring must show: narrow letters are narrower,
// widths grow with the size, bold is not narrower, an accented letter is one
// character, and Size <= 0 is relative to the output font.
void ExpectMeasures(TOutputWriter& w, int fontSize, const char* name)
{
    const double plain = w.MeasureText("WWWW", 11, STYLE_NONE);
    EXPECT_GT(plain, 0) << name;
    EXPECT_LT(w.MeasureText("iiii", 11, STYLE_NONE), plain) << name;
    EXPECT_NEAR(w.MeasureText("WWWW", 22, STYLE_NONE), 2 * plain, plain * 0.02) << name;
    EXPECT_GE(w.MeasureText("Group Summary", 11, STYLE_BOLD), w.MeasureText("Group Summary", 11, STYLE_NONE))
        << name;
    const double accents = w.MeasureText("\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA0", 11, STYLE_NONE);  // "éééà"
    const double plainLetters = w.MeasureText("eeea", 11, STYLE_NONE);
    EXPECT_NEAR(accents, plainLetters, plainLetters * 0.15) << name;
    EXPECT_DOUBLE_EQ(w.MeasureText("Relative", -2, STYLE_NONE),
                     w.MeasureText("Relative", fontSize + 2, STYLE_NONE))
        << name;
    EXPECT_DOUBLE_EQ(w.MeasureText("", 11, STYLE_NONE), 0) << name;
}

TEST(DirectMeasureFit, MeasuresWithTheCanvasWidths)
{
    const TDefaults settings = ProgramSettings();
    TDirectOutput idle(settings);
    // Without a job there is no canvas: the estimate every writer gives.
    EXPECT_DOUBLE_EQ(idle.MeasureText("abcd", 12, STYLE_NONE),
                     idle.TOutputWriter::MeasureText("abcd", 12, 0));
    EXPECT_TRUE(idle.LinesFit(1000, 12));

    RunDirect(settings, [&](TDirectOutput& out) {
        ExpectMeasures(out, settings.OutputFont.Size, "direct");
        // The output font is Times New Roman, drawn as Times: the widths the
        // PDF declares, accents as one Windows-1252 character each.
        struct Case {
            std::string Utf8, Cp1252;
            int Style;
        };
        for (const Case& c :
             {Case{"WWWW", "WWWW", STYLE_NONE}, Case{"Group Summary", "Group Summary", STYLE_BOLD},
              Case{"R\xC3\xA9sum\xC3\xA9", "R\xE9sum\xE9", STYLE_ITALIC}}) {
            const TPdfStandardFont& f = PdfStandardFont(PdfStandardFontIndex(
                TPdfFamily::Times, (c.Style & STYLE_BOLD) != 0, (c.Style & STYLE_ITALIC) != 0));
            double units = 0;
            for (unsigned char ch : c.Cp1252) units += PdfGlyphWidth(f, ch);
            EXPECT_NEAR(out.MeasureText(c.Utf8, 14, c.Style), units * 14 / 1000 / 72, 1e-9) << c.Utf8;
        }
        // Measuring leaves the font of what is written next alone.
        out.WriteText("x", 9, STYLE_ITALIC, false);
        out.MeasureText("WWWW", 20, STYLE_BOLD);
        EXPECT_EQ(out.JobCanvas->Font.Size, 9);
        EXPECT_TRUE(out.JobCanvas->Font.Italic);
        EXPECT_FALSE(out.JobCanvas->Font.Bold);
    });
}

TEST(ScreenMeasureFit, MeasuresAsTheDocumentLaysOutItsLines)
{
    TDefaults settings;
    auto form = MakeForm(settings);
    ExpectMeasures(*form, settings.OutputFont.Size, "screen");
    // A line written into the document is as wide as measured beforehand.
    struct Case {
        std::string Text;
        int Size, Style;
    };
    for (const Case& c :
         {Case{"Sommaire de groupe ZIA", 14, STYLE_BOLD}, Case{"Respondents left out", 0, STYLE_NONE},
          Case{"Moyenne g\xC3\xA9n\xC3\xA9rale", 9, STYLE_ITALIC}}) {
        const double measured = form->MeasureText(c.Text, c.Size, c.Style);
        form->WriteText(c.Text, c.Size, c.Style, true);
        const QTextBlock block = form->Editor().Document().lastBlock().previous();
        ASSERT_TRUE(block.layout() && block.layout()->lineCount() == 1) << c.Text;
        EXPECT_NEAR(measured, block.layout()->lineAt(0).horizontalAdvance() / 1440.0, 0.5 / 1440) << c.Text;
    }
}

}  // namespace
