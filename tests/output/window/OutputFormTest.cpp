// The Output window offscreen: a real TOutputForm driven through the writing
// operations (checked in its document and in the RTF it saves), the document
// commands with scripted boxes and dialogs, saves that fail, the close
// question and the user's undo.
#include <QApplication>
#include <QImage>
#include <QTest>
#include <QTextBlock>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iostream>
#include <sstream>
#include <sys/resource.h>

#include "app/HelpContexts.h"
#include "app/Defaults.h"
#include "app/ZiaError.h"
#include "support/ProgramRun.h"
#include "support/QtTestMain.h"
#include "support/ScratchDir.h"
#include "support/ScriptedBoxes.h"
#include "support/ToolCheck.h"
#include "support/XSession.h"
#include "data/RespData.h"
#include "output/window/OutputForm.h"
#include "output/window/RichText.h"
#include "output/rtf/RtfReader.h"
#include "output/rtf/RtfWriter.h"
#include "platform/qt/FileDialog.h"
#include "platform/qt/Help.h"
#include "platform/qt/MessageBox.h"
#include "report_run/ReportChoice.h"
#include "scoring/ZIAScoreResp.h"

namespace fs = std::filesystem;

namespace {

// Reads in binary mode so CR LF pairs and non-ASCII bytes reach the comparisons unchanged; a file
// that cannot be opened gives an empty string.
std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The temporary stream is closed at the end of the statement, so the file is complete before the
// next line reads or opens it; binary mode keeps the bytes exactly as given.
void WriteAll(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

// A window over settings of its own, with the output folder in a scratch folder.
struct Fixture : ::testing::Test {
    // Each test gets a fresh scratch folder, so files saved by one test never show up in another's
    // folder listing or open dialog.
    TScratchDir Scratch{"zia-outform"};
    // Tests later change these settings and call PrepareDocument so the window picks up the new
    // margins, paper or font.
    TDefaults Settings;
    std::unique_ptr<TOutputForm> Form;
    // Collects every text passed to OnError, so failures can be checked without a box appearing.
    std::vector<std::string> Errors;
    void SetUp() override
    {
        // 0.75 inch is 1080 twips and 0.5 inch is 720; the writing test checks these margins on
        // every case.
        Settings.LeftMargin = Settings.RightMargin = 0.75f;
        Settings.TopMargin = Settings.BottomMargin = 0.5f;
        Settings.OutputFont.Name = "Times New Roman";
        // 11 points is 22 half points, the size that a relative size of 0 gives.
        Settings.OutputFont.Size = 11;
        Settings.PaperType = "Letter";
        // Dialogs open in this folder, and bare names given to open or new are looked up in it.
        Settings.OutputDirectory = Scratch.Folder();
        Form = std::make_unique<TOutputForm>(Settings);
        // Errors from saving and opening arrive here instead of in a message box.
        Form->OnError = [this](const std::string& text) { Errors.push_back(text); };
        Form->resize(700, 600);
        // What the first resize does when the window shows.
        Form->PrepareDocument(nullptr);
        Form->SetActive(true);
    }
    std::string Path(const std::string& name) const { return Scratch / name; }
    // Builds a new model of the editor's content on each call, so call it again after any change.
    TRtfDocument Doc() { return Form->Editor().ToRtfDocument(); }
};

using OutputForm = Fixture;

// --- the writing operations --------------------------------------------------------

struct TWriteCase {
    const char* Name;
    // Write gets the form only as the TOutputWriter interface a report writes through; Check runs
    // twice, on the live document and on its RTF round trip, so it must only read.
    std::function<void(TOutputWriter&)> Write;
    std::function<void(const TRtfDocument&)> Check;
};

TEST_F(OutputForm, WritingOperationsShowInTheDocumentAndSurviveItsRtf)
{
    const std::vector<TWriteCase> cases = {
        {"sizes relative to the output font and style bits",
         [](TOutputWriter& w) {
             // Size 0 means the output font size: 11 pt, so 22 half points; false keeps the
             // paragraph open, so all three runs land in paragraph 0.
             w.WriteText("base", 0, STYLE_NONE, false);
             // A negative size is relative to the output font: -2 gives 11 + 2 = 13 pt, which is
             // 26 half points.
             w.WriteText("larger", -2, STYLE_BOLD | STYLE_UNDERLINE, false);
             // A positive size is absolute: 8 pt is 16 half points. True ends the paragraph after
             // this run.
             w.WriteText("eight", 8, STYLE_ITALIC, true);
         },
         [](const TRtfDocument& d) {
             ASSERT_GE(d.Paragraphs.size(), 1u);
             const auto& runs = d.Paragraphs[0].Runs;
             ASSERT_EQ(runs.size(), 3u);
             EXPECT_EQ(runs[0].Text, "base");
             EXPECT_EQ(runs[0].Format.HalfPoints, 22);
             EXPECT_FALSE(runs[0].Format.Bold);
             EXPECT_EQ(runs[1].Format.HalfPoints, 26);
             EXPECT_TRUE(runs[1].Format.Bold);
             EXPECT_TRUE(runs[1].Format.Underline);
             EXPECT_FALSE(runs[1].Format.Italic);
             EXPECT_EQ(runs[2].Format.HalfPoints, 16);
             EXPECT_TRUE(runs[2].Format.Italic);
             EXPECT_FALSE(runs[2].Format.Bold);
         }},
        {"CR LF inside a text starts a paragraph; a blank line keeps its 8 points",
         [](TOutputWriter& w) {
             // The CR LF splits the text into two paragraphs, "one" and "two".
             w.WriteText("one\r\ntwo", 0, STYLE_NONE, true);
             // The blank paragraph's mark is 16 half points, 8 pt, not the 11-pt output font.
             w.WriteBlankLine();
             w.WriteText("three", 0, STYLE_NONE, true);
         },
         [](const TRtfDocument& d) {
             ASSERT_GE(d.Paragraphs.size(), 4u);
             EXPECT_EQ(d.Paragraphs[0].Text(), "one");
             EXPECT_EQ(d.Paragraphs[1].Text(), "two");
             EXPECT_EQ(d.Paragraphs[2].Text(), "");
             EXPECT_EQ(d.Paragraphs[2].MarkFormat.HalfPoints, 16);
             EXPECT_EQ(d.Paragraphs[3].Text(), "three");
         }},
        {"paragraph: first line relative to the left indent, twips truncated, shading",
         [](TOutputWriter& w) {
             // Arguments: alignment, borders, first-line position 0.5, left indent 1, right indent
             // 0.0007 and shading 20. The first line is stored relative to the left indent, 0.5 -
             // 1 = -0.5 inch = -720; 0.0007 * 1440 = 1.008 truncates to 1; shading 20 becomes
             // 2000.
             w.SetParagraph(ALIGN_RIGHT, BORDER_TOP | BORDER_LEFT, 0.5, 1, 0.0007, 20);
             w.WriteText("indented", 0, STYLE_NONE, true);
             // 0.0006 * 1440 = 0.864 truncates to 0, so both indents come out as 0, and border
             // flags of 0 clear the previous paragraph's borders.
             w.SetParagraph(ALIGN_JUSTIFY, 0, 0.0006, 0.0006, 0, 0);
             w.WriteText("flat", 0, STYLE_NONE, true);
         },
         [](const TRtfDocument& d) {
             ASSERT_GE(d.Paragraphs.size(), 2u);
             const auto& f = d.Paragraphs[0].Format;
             EXPECT_EQ(f.Align, TRtfAlign::Right);
             EXPECT_EQ(f.Borders, BORDER_TOP | BORDER_LEFT);
             EXPECT_EQ(f.LeftIndent, 1440);
             EXPECT_EQ(f.FirstIndent, -720);
             EXPECT_EQ(f.RightIndent, 1);
             EXPECT_EQ(f.Shading, 2000);
             EXPECT_EQ(d.Paragraphs[1].Format.Align, TRtfAlign::Justify);
             EXPECT_EQ(d.Paragraphs[1].Format.LeftIndent, 0);
             EXPECT_EQ(d.Paragraphs[1].Format.Borders, 0);
         }},
        {"tab stops of the four kinds; ClearFirst drops the earlier ones",
         [](TOutputWriter& w) {
             // SetTab(kind, clear first, inches): this 9-inch stop is removed by the ClearFirst of
             // the next call, so it must not appear below.
             w.SetTab(TAB_LEFT, true, 9);
             w.SetTab(TAB_LEFT, true, 1);
             w.SetTab(TAB_RIGHT, false, 2);
             w.SetTab(TAB_CENTER, false, 3);
             // 4.5 inches * 1440 = 6480 twips.
             w.SetTab(TAB_DECIMAL, false, 4.5);
             w.WriteText("a\tb\tc\t1.5", 0, STYLE_NONE, true);
         },
         [](const TRtfDocument& d) {
             ASSERT_GE(d.Paragraphs.size(), 1u);
             // Only the four stops set after the clear are expected, in the order they were set.
             const std::vector<TRtfTabStop> want = {{TRtfTabKind::Left, 1440},
                                                    {TRtfTabKind::Right, 2880},
                                                    {TRtfTabKind::Centre, 4320},
                                                    {TRtfTabKind::Decimal, 6480}};
             EXPECT_EQ(d.Paragraphs[0].Format.Tabs, want);
             EXPECT_EQ(d.Paragraphs[0].Text(), "a\tb\tc\t1.5");
         }},
        {"box: centred, framed, an inch in from both margins; EndBox resets",
         [](TOutputWriter& w) {
             // Every paragraph written between BeginBox and EndBox takes the box format checked
             // below.
             w.BeginBox();
             w.WriteText("in the box", 0, STYLE_NONE, true);
             w.WriteText("still in it", 0, STYLE_NONE, true);
             // After EndBox the next paragraph is back to left alignment with no borders.
             w.EndBox();
             w.WriteText("after", 0, STYLE_NONE, true);
         },
         [](const TRtfDocument& d) {
             ASSERT_GE(d.Paragraphs.size(), 3u);
             for (int i : {0, 1}) {
                 const auto& f = d.Paragraphs[i].Format;
                 EXPECT_EQ(f.Align, TRtfAlign::Centre);
                 EXPECT_EQ(f.Borders, BORDER_ALL);
                 EXPECT_EQ(f.LeftIndent, 1440);
                 EXPECT_EQ(f.RightIndent, 1440);
             }
             EXPECT_EQ(d.Paragraphs[2].Format.Borders, 0);
             EXPECT_EQ(d.Paragraphs[2].Format.Align, TRtfAlign::Left);
         }},
        {"drawing objects: placed from the margin, or at the insertion point",
         [](TOutputWriter& w) {
             w.WriteText("row", 0, STYLE_NONE, true);
             // The 0.5-inch left indent puts the insertion point 720 twips in from the margin.
             w.SetParagraph(ALIGN_LEFT, 0, 0.5, 0.5, 0, 0);
             // DrawBox(color, x, y, width, height) in inches: 1, 0.25, 2 and 0.5 become 1440, 360,
             // 2880 and 720 twips.
             w.DrawBox(RGBColor(255, 0, 0), 1, 0.25, 2, 0.5);
             // An x and y of 0 place the object at the insertion point, so X is 720 from the left
             // indent; 0.01 * 1440 = 14.4 truncates to a height of 14.
             w.DrawBox(COLOR_BLACK, 0, 0, 3, 0.01);
             w.GoToEnd();
         },
         [](const TRtfDocument& d) {
             // Both objects belong to paragraph 1, the empty one after "row", not to the paragraph
             // that holds the text.
             ASSERT_GE(d.Paragraphs.size(), 2u);
             const auto& objects = d.Paragraphs[1].Objects;
             ASSERT_EQ(objects.size(), 2u);
             EXPECT_EQ(objects[0].X, 1440);
             EXPECT_EQ(objects[0].Y, 360);
             EXPECT_EQ(objects[0].Width, 2880);
             EXPECT_EQ(objects[0].Height, 720);
             EXPECT_EQ(objects[0].FillColor, RGBColor(255, 0, 0));
             EXPECT_EQ(objects[1].X, 720);  // the insertion point, at the left indent
             EXPECT_EQ(objects[1].Y, 0);
             EXPECT_EQ(objects[1].Height, 14);
         }},
        {"page break: the next paragraph starts a page",
         [](TOutputWriter& w) {
             w.WriteText("first page", 0, STYLE_NONE, true);
             // PageBreak sets PageBreakBefore on the paragraph that follows; the paragraph before
             // it keeps its own format.
             w.PageBreak();
             w.WriteText("second page", 0, STYLE_NONE, true);
         },
         [](const TRtfDocument& d) {
             ASSERT_GE(d.Paragraphs.size(), 2u);
             EXPECT_FALSE(d.Paragraphs[0].Format.PageBreakBefore);
             EXPECT_TRUE(d.Paragraphs[1].Format.PageBreakBefore);
             EXPECT_EQ(d.Paragraphs[1].Text(), "second page");
         }},
        {"characters outside the code page",
         [](TOutputWriter& w) { w.WriteText("é € Ł 😀", 0, STYLE_NONE, true); },
         [](const TRtfDocument& d) {
             ASSERT_GE(d.Paragraphs.size(), 1u);
             // The text must come back whole from the live document and from the RTF writer and
             // reader, including the character outside the Basic Multilingual Plane.
             EXPECT_EQ(d.Paragraphs[0].Text(), "é € Ł 😀");
         }},
    };
    for (const TWriteCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Each case starts from an empty document, so paragraph indexes in the checks count from
        // its first line.
        Form->ClearDocument();
        // Painting is held off while a case writes and is turned back on before the document is
        // read.
        Form->SuspendPaint();
        c.Write(*Form);
        Form->ResumePaint();
        const TRtfDocument doc = Doc();
        c.Check(doc);
        // 0.75 * 1440 = 1080 and 0.5 * 1440 = 720 from the fixture's settings.
        EXPECT_EQ(doc.MarginLeft, 1080);
        EXPECT_EQ(doc.MarginTop, 720);
        // What is saved reads back the same.
        const TRtfDocument back = ReadRtf(WriteRtf(doc));
        c.Check(back);
        // Writing a report through the operations counts as a change, so closing would ask about
        // saving.
        EXPECT_TRUE(Form->ReportChanged());
    }
}

TEST_F(OutputForm, PagesFollowThePaperAndPageBreaks)
{
    int w = 0, h = 0;
    // Fills width and height in twips: Letter is 8.5 by 11 inches, so 12240 by 15840.
    Form->Editor().TerGetPageOrientEx(w, h);
    EXPECT_EQ(w, 12240);
    EXPECT_EQ(h, 15840);
    // 8.5 inches less the two 0.75-inch margins.
    EXPECT_DOUBLE_EQ(Form->GetTextWidth(), 7.0);
    Form->SetParagraph(ALIGN_LEFT, 0, 1, 1, 0.5, 0);
    EXPECT_DOUBLE_EQ(Form->GetTextWidth(), 5.5);
    // Without the reset, the lines written below would carry the indents set above.
    Form->ResetParagraph();

    // An empty document still has one page.
    EXPECT_EQ(Form->Editor().PageCount(), 1);
    for (int i = 0; i < 3; ++i) {
        Form->WriteText("Page " + std::to_string(i + 1), 0, STYLE_NONE, true);
        // Three breaks after three paragraphs put "last" on the fourth page.
        Form->PageBreak();
    }
    Form->WriteText("last", 0, STYLE_NONE, true);
    EXPECT_EQ(Form->Editor().PageCount(), 4);
    // Long text flows onto more pages: 10 inches of 11-point lines hold about 50.
    Form->ClearDocument();
    // 11 inches less two 0.5-inch margins leaves 10 inches; at about 50 lines a page, 120 lines
    // need 3 pages.
    for (int i = 0; i < 120; ++i) Form->WriteText("line " + std::to_string(i), 0, STYLE_NONE, true);
    EXPECT_EQ(Form->Editor().PageCount(), 3);

    // Margins that leave no width keep half an inch of text.
    Settings.LeftMargin = Settings.RightMargin = 3;
    // 8.5 - 3 - 3 = 2.5 inches.
    Form->PrepareDocument(nullptr);
    EXPECT_DOUBLE_EQ(Form->GetTextWidth(), 2.5);
    Settings.LeftMargin = Settings.RightMargin = 4.5f;
    // 8.5 - 4.5 - 4.5 is negative, and the text width is held at 0.5 inch.
    Form->PrepareDocument(nullptr);
    EXPECT_DOUBLE_EQ(Form->GetTextWidth(), 0.5);
    Form->WriteText("still written", 0, STYLE_NONE, true);
    EXPECT_GE(Form->Editor().PageCount(), 1);

    // Landscape A4 from the settings, as a job finds it.
    Settings.PaperType = "A4";
    // Orientation 1 turns the page, so the width is A4's long side; the tolerance of 2 allows for
    // rounding millimetres to twips.
    Settings.Orientation = 1;
    Form->PrepareDocument(nullptr);
    Form->Editor().TerGetPageOrientEx(w, h);
    EXPECT_NEAR(w, 16838, 2);
    EXPECT_NEAR(h, 11906, 2);
}

TEST_F(OutputForm, PropertiesAndState)
{
    {
        // "Output" until the window first shows.
        TOutputForm fresh(Settings);
        // The title gains the file name only once the window is shown.
        EXPECT_EQ(fresh.windowTitle(), "Output");
        fresh.show();
        // WaitFor polls while events run, because the title changes only after the show is
        // processed.
        EXPECT_TRUE(WaitFor([&] { return fresh.windowTitle() == "Output - Untitled"; }));
    }
    EXPECT_EQ(Form->FileName(), "Untitled");
    EXPECT_EQ(Form->windowTitle(), "Output - Untitled");
    EXPECT_EQ(Form->minimumSize(), QSize(320, 320));
    EXPECT_EQ(Form->property("helpContext").toInt(), HelpContext::OutputWindow);
    // F1 in the document opens the window's help page.
    std::vector<std::string> pages;
    // SetHelpViewer returns the viewer it replaces; it is put back below so later tests get the
    // real one.
    THelpViewer previous = SetHelpViewer([&](const std::string& page) { pages.push_back(page); });
    QTest::keyClick(&Form->Editor(), Qt::Key_F1);
    SetHelpViewer(std::move(previous));
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0], HelpPageFor(HelpContext::OutputWindow));
    EXPECT_FALSE(Form->ReportChanged());
    // The title shows the name as given, with its case and folder kept.
    Form->SetFileName("/x/report.RTF");
    EXPECT_EQ(Form->windowTitle(), "Output - /x/report.RTF");
    // An empty name goes back to "Untitled".
    Form->SetFileName("");
    EXPECT_EQ(Form->FileName(), "Untitled");

    // Zoom: 50 to 150, in the view only.
    const std::string before = WriteRtf(Doc());
    // Values outside 50..150 are ignored, not clamped: 160 after 150 stays 150, 45 stays 150
    // rather than becoming 50, and 40 and 155 after 50 both leave 50.
    for (auto [set, want] : std::vector<std::pair<int, int>>{
             {150, 150}, {160, 150}, {45, 150}, {50, 50}, {40, 50}, {155, 50}, {100, 100}}) {
        Form->SetZoom(set);
        EXPECT_EQ(Form->Zoom(), want) << set;
    }
    Form->SetZoom(150);
    // The editor shows the same zoom as the form reports.
    EXPECT_EQ(Form->Editor().Zoom(), 150);
    EXPECT_EQ(WriteRtf(Doc()), before);

    // The direct back end takes the operations; the document stays as it was.
    Form->SetDestination(2);
    Form->WriteText("to the PDF", 0, STYLE_NONE, true);
    // "\n" is the single empty paragraph of an empty document.
    EXPECT_EQ(Doc().PlainText(), "\n");
    EXPECT_EQ(Form->GetPosition(), 0);
    // Back to the screen, so the fixture's later use writes into the document again.
    Form->SetDestination(0);
}

TEST_F(OutputForm, ChangesCountFromTypingAndArePreparedAway)
{
    Form->show();
    Form->Editor().setFocus();
    QTest::keyClicks(&Form->Editor(), "typed");
    EXPECT_TRUE(Form->ReportChanged());
    // Preparing a report (or confirming the report settings) must not lose
    // what was typed and never saved.
    Form->PrepareDocument(nullptr);
    EXPECT_TRUE(Form->ReportChanged());
    EXPECT_EQ(Form->FileName(), "Untitled");
    EXPECT_EQ(Doc().PlainText(), "typed\n");
    // With reports going to the printer, on-screen edits still count.
    Form->SetReportChanged(false);
    // Destination 1 is the printer; typing in the editor must still count as a change.
    Form->SetDestination(1);
    QTest::keyClicks(&Form->Editor(), "x");
    EXPECT_TRUE(Form->ReportChanged());
    Form->SetDestination(0);
}

// Confirming the report settings prepares the document with new margins,
// paper and font: a saved, unchanged document stays unchanged, so nothing asks
// to save it.
TEST_F(OutputForm, NewMarginsPaperAndFontAreNoChangeOfTheDocument)
{
    const std::string saved = Path("SAVED.RTF");
    Form->WriteText("A report kept as it was saved.", 0, 0, true);
    TScriptedBoxes dialogs;
    dialogs.FileNames = {QString::fromStdString(saved)};
    // Save As with a scripted name; asserted so the loop below starts from a known unchanged,
    // saved state.
    ASSERT_TRUE(Form->SaveDocument(false, true, true));
    ASSERT_FALSE(Form->ReportChanged());
    const struct {
        const char* Name;
        std::function<void(TDefaults&)> Change;
    } cases[] = {
        {"margins", [](TDefaults& s) { s.LeftMargin = s.RightMargin = 1.25f; }},
        {"paper", [](TDefaults& s) { s.PaperType = "A4"; }},
        {"orientation", [](TDefaults& s) { s.Orientation = 1; }},
        {"font", [](TDefaults& s) { s.OutputFont.Name = "DejaVu Sans", s.OutputFont.Size = 14; }},
    };
    // The changes add up, so the last prepare runs with all four settings changed at once.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        c.Change(Settings);
        // Each prepare lays the document out again with the new settings, yet must not mark it as
        // changed.
        Form->PrepareDocument(nullptr);
        EXPECT_FALSE(Form->ReportChanged());
    }
}

TEST_F(OutputForm, UndoTakesBackTheUsersEditsNotTheReport)
{
    Form->show();
    // Painting is held off only while the report is written, not while the user types.
    Form->SuspendPaint();
    for (int i = 0; i < 50; ++i) Form->WriteText("report line " + std::to_string(i), 0, STYLE_NONE, true);
    Form->ResumePaint();
    const std::string report = Doc().PlainText();
    // The cursor goes to the end so the typing lands after the report.
    Form->GoToEnd();
    Form->Editor().setFocus();
    QTest::keyClicks(&Form->Editor(), "abc");
    QTest::keyClick(&Form->Editor(), Qt::Key_Tab);
    // The report's plain text ends with its final empty paragraph; the typing goes into that
    // paragraph, so one "\n" is removed before "abc\t\n". The Tab key inserts a tab rather than
    // moving the focus.
    EXPECT_EQ(Doc().PlainText(), report.substr(0, report.size() - 1) + "abc\t\n");
    QTest::keyClick(&Form->Editor(), Qt::Key_Return);
    QTest::keyClicks(&Form->Editor(), "def");
    EXPECT_NE(Doc().PlainText(), report);
    // Twenty presses are more than the typed edits need, so any undo step left over from writing
    // the report would show as a loss below.
    for (int i = 0; i < 20; ++i) QTest::keyClick(&Form->Editor(), Qt::Key_Z, Qt::ControlModifier);
    // Everything typed is undone; the report stays whole.
    EXPECT_EQ(Doc().PlainText(), report);
    // Ctrl+Shift+Z redoes at least part of what was undone.
    QTest::keyClick(&Form->Editor(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_NE(Doc().PlainText(), report);
}

// --- the file commands ---------------------------------------------------------------

TEST_F(OutputForm, SaveAsksForANameAndWritesRtfOrTextWhateverTheCaseOfTheExtension)
{
    // One scripted object answers both message boxes and file dialogs; the two names only make
    // each check read naturally.
    TScriptedBoxes boxes;
    TScriptedBoxes& dialogs = boxes;
    // Nothing changed: File Save does nothing; Save As asks and writes.
    EXPECT_TRUE(Form->SaveDocument(false, false, false));
    EXPECT_TRUE(dialogs.Dialogs.empty());
    dialogs.FileNames = {QString::fromStdString(Path("empty.RTF"))};
    // The second and third arguments force the dialog even though nothing changed.
    EXPECT_TRUE(Form->SaveDocument(false, true, true));
    ASSERT_EQ(dialogs.Dialogs.size(), 1u);
    EXPECT_EQ(dialogs.Dialogs[0].Title, "Save output as");
    // The dialog opens in the output folder, written with a trailing separator.
    EXPECT_EQ(dialogs.Dialogs[0].Folder.toStdString(), Scratch / "");
    EXPECT_EQ(dialogs.Dialogs[0].Filters.size(), 2);
    // rfind with a start of 0 returns 0 only when the file begins with the RTF header.
    EXPECT_EQ(ReadAll(Path("empty.RTF")).rfind("{\\rtf", 0), 0u);

    struct TCase {
        const char* Chosen;
        bool Saved;
        bool Rtf;
    };
    // The extension is compared ignoring case; a name without one gets ".RTF" and is saved as RTF;
    // ".doc" is refused.
    for (const TCase& c :
         {TCase{"report.rtf", true, true}, TCase{"report.TXT", true, false}, TCase{"plain.txt", true, false},
          TCase{"noext", true, true}, TCase{"report.doc", false, false}}) {
        SCOPED_TRACE(c.Chosen);
        Form->ClearDocument();
        Form->WriteText("Hello é €", 0, STYLE_BOLD, true);
        // Cleared so that index 0 refers to this case's box.
        boxes.Shown.clear();
        dialogs.FileNames = {QString::fromStdString(Path(c.Chosen))};
        EXPECT_EQ(Form->SaveDocument(false, false, false), c.Saved);
        std::string name = Path(c.Chosen);
        // The expected name includes the ".RTF" that the save adds.
        if (std::string(c.Chosen) == "noext") name += ".RTF";
        if (!c.Saved) {
            ASSERT_EQ(boxes.Shown.size(), 1u);
            EXPECT_EQ(boxes.Shown[0].Text.toStdString(),
                      name + " is an invalid file type. Only RTF and TXT files are supported.");
            EXPECT_EQ(boxes.Shown[0].HelpContext, HelpContext::FileSaveAs);
            // A refused type writes nothing and leaves the document marked as changed.
            EXPECT_FALSE(fs::exists(name));
            EXPECT_TRUE(Form->ReportChanged());
            continue;
        }
        EXPECT_EQ(Form->FileName(), name);
        EXPECT_FALSE(Form->ReportChanged());
        const std::string bytes = ReadAll(name);
        if (c.Rtf) {
            EXPECT_EQ(bytes.rfind("{\\rtf", 0), 0u);
            EXPECT_EQ(ReadRtf(bytes).Paragraphs[0].Runs[0].Format.Bold, true);
        } else {
            // A text save is the paragraph and the final empty paragraph, each ending in "\n",
            // with the characters in the same encoding as this source's literal.
            EXPECT_EQ(bytes, "Hello é €\n\n");
        }
    }
    // The saved file reopens as it was written, under the name kept.
    boxes.Answers = {QMessageBox::No};
    Form->OpenDocument(Path("report.rtf"));
    EXPECT_EQ(Form->FileName(), Path("report.rtf"));
    EXPECT_EQ(Doc().Paragraphs[0].Text(), "Hello é €");
    EXPECT_TRUE(Doc().Paragraphs[0].Runs[0].Format.Bold);
    EXPECT_FALSE(Form->ReportChanged());
    EXPECT_TRUE(Errors.empty());
    // File Save of an unchanged, named document writes nothing but puts the name on the recent list.
    EXPECT_TRUE(Form->SaveDocument(false, false, false));
    // Even a save that writes nothing puts the name first on the recent-files list.
    EXPECT_EQ(Settings.OutputFiles[0], Path("report.rtf"));
}

TEST_F(OutputForm, OpenFindsFilesAndRefusesWhatItCannotRead)
{
    TScriptedBoxes boxes;
    TScriptedBoxes& dialogs = boxes;
    // The bold group and " plain" join into one paragraph, "bold plain".
    WriteAll(Path("report.rtf"), "{\\rtf1\\ansi {\\b bold} plain\\par second\\par}");
    // Without extension and folder: report.RTF in the output folder, found
    // whatever its case, and kept under the name found.
    Form->OpenDocument("report");
    EXPECT_TRUE(boxes.Shown.empty());
    EXPECT_EQ(Form->FileName(), Path("report.rtf"));
    EXPECT_EQ(Doc().Paragraphs[0].Text(), "bold plain");
    EXPECT_EQ(Form->windowTitle().toStdString(), "Output - " + Path("report.rtf"));

    struct TCase {
        std::string Name;
        std::string Message;
        int Help;
    };
    // A missing full path; a bare name, reported with the folder and ".RTF" added; and an
    // unsupported type, reported under the name as given, so the type is checked before the name
    // is expanded.
    for (const TCase& c :
         {TCase{Path("gone.RTF"), Path("gone.RTF") + " does not exist.", HelpContext::FileOpen},
          TCase{"gone", Path("gone.RTF") + " does not exist.", HelpContext::FileOpen},
          TCase{"report.doc", "report.doc is an invalid file type. Only TXT and RTF files are supported.",
                HelpContext::FileSaveAs}}) {
        SCOPED_TRACE(c.Name);
        boxes.Shown.clear();
        Form->OpenDocument(c.Name);
        ASSERT_EQ(boxes.Shown.size(), 1u);
        EXPECT_EQ(boxes.Shown[0].Text.toStdString(), c.Message);
        EXPECT_EQ(boxes.Shown[0].HelpContext, c.Help);
        // The document stays as it was.
        EXPECT_EQ(Form->FileName(), Path("report.rtf"));
        EXPECT_EQ(Doc().Paragraphs[0].Text(), "bold plain");
    }

    // A file that cannot be read: a clear error, the document as it was.
    WriteAll(Path("locked.RTF"), "{\\rtf1 locked}");
    // No permissions at all, so opening fails for an ordinary user.
    fs::permissions(Path("locked.RTF"), fs::perms::none);
    // Root reads files whatever their permissions, so the failure can only be checked when running
    // without root.
    if (::geteuid() != 0) {
        Form->OpenDocument(Path("locked.RTF"));
        // An unreadable file is reported through OnError, not a message box, and the message names
        // the file.
        ASSERT_EQ(Errors.size(), 1u);
        EXPECT_NE(Errors[0].find("locked.RTF"), std::string::npos);
        EXPECT_EQ(Doc().Paragraphs[0].Text(), "bold plain");
    }

    // Damaged, binary and deeply nested files open as far as they make sense.
    for (const std::string& bytes : {std::string("{\\rtf1 {\\b trunc"), std::string(2000000, '{'),
                                     std::string("\x00\xff\x01{\\rtf", 7)}) {
        WriteAll(Path("bad.RTF"), "{\\rtf1" + bytes);
        Form->OpenDocument(Path("bad.RTF"));
        // Each damaged file must open without ending the process and become the current document.
        EXPECT_EQ(Form->FileName(), Path("bad.RTF"));
    }

    // The open dialog: its title, folder and filters; cancelled, nothing happens.
    Form->OpenDocument("");
    ASSERT_EQ(dialogs.Dialogs.size(), 1u);
    EXPECT_EQ(dialogs.Dialogs[0].Title, "Open existing output file");
    EXPECT_EQ(dialogs.Dialogs[0].Filters.size(), 2);
    EXPECT_EQ(Form->FileName(), Path("bad.RTF"));
}

// Text files may be UTF-8 with or without BOM, or Windows-1252 when the bytes are not valid UTF-8;
// CR LF, LF and CR each end a line.
TEST_F(OutputForm, TextFilesInEitherEncodingAndAnyLineEnd)
{
    struct TCase {
        const char* Name;
        std::string Bytes;
        std::string Text;
    };
    const std::vector<TCase> cases = {
        {"utf8 with BOM, CR LF", "\xEF\xBB\xBFl\xC3\xA9t\xE2\x82\xAC\r\nnext\r\n", "lét€\nnext\n\n"},
        {"utf8, LF and CR", "a\nb\rc", "a\nb\nc\n"},
        {"Windows-1252", "caf\xE9 \x80\r\n", "café €\n\n"},
        {"a NUL byte drops nothing but itself", std::string("be\0fore", 7) + std::string(5000, 'x') + "end",
         "before" + std::string(5000, 'x') + "end\n"},
        {"empty", "", "\n"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        WriteAll(Path("in.TXT"), c.Bytes);
        Form->OpenDocument(Path("in.TXT"));
        EXPECT_EQ(Doc().PlainText(), c.Text);
        EXPECT_FALSE(Form->ReportChanged());
        // An opened file puts the cursor at the start.
        EXPECT_EQ(Form->GetPosition(), 0);
    }
    EXPECT_TRUE(Errors.empty());
    // LoadTextFile throws on a missing file rather than reporting through OnError.
    EXPECT_THROW(Form->LoadTextFile(Path("missing.txt"), false), ZiaIOError);
}

TEST_F(OutputForm, InsertFileTakesOnlyRtfAndNamesAnUntitledDocument)
{
    TScriptedBoxes boxes;
    TScriptedBoxes& dialogs = boxes;
    WriteAll(Path("part.rtf"), "{\\rtf1 inserted\\par}");
    WriteAll(Path("part.txt"), "text");
    // False keeps the paragraph open, so the inserted text joins "before ".
    Form->WriteText("before ", 0, STYLE_NONE, false);
    // Cleared so that only a successful insert sets the flag.
    Form->SetReportChanged(false);
    // The two names are taken in order by the next two dialogs.
    dialogs.FileNames = {QString::fromStdString(Path("part.txt")), QString::fromStdString(Path("part.rtf"))};
    // The first dialog returns the .txt file, which insert refuses without changing anything.
    Form->InsertFileClick();
    ASSERT_EQ(boxes.Shown.size(), 1u);
    EXPECT_EQ(boxes.Shown[0].Text.toStdString(),
              Path("part.txt") + " is an invalid file type. Only RTF files are supported.");
    EXPECT_EQ(boxes.Shown[0].HelpContext, HelpContext::FileImport);
    EXPECT_FALSE(Form->ReportChanged());
    Form->InsertFileClick();
    EXPECT_EQ(dialogs.Dialogs[1].Title, "Insert File");
    // The inserted file's first paragraph continues the open one.
    EXPECT_EQ(Doc().Paragraphs[0].Text(), "before inserted");
    // An Untitled document takes the name of the file inserted into it.
    EXPECT_EQ(Form->FileName(), Path("part.rtf"));
    EXPECT_TRUE(Form->ReportChanged());
    // Cancelled: nothing happens.
    Form->InsertFileClick();
    EXPECT_EQ(Doc().Paragraphs[0].Text(), "before inserted");
}

TEST_F(OutputForm, NewAndCloseAskAboutUnsavedChanges)
{
    TScriptedBoxes boxes;
    TScriptedBoxes& dialogs = boxes;
    Form->WriteText("unsaved", 0, STYLE_NONE, true);
    boxes.Answers = {QMessageBox::Cancel};
    // Cancel keeps the window open: CloseQuery returns false.
    EXPECT_FALSE(Form->CloseQuery());
    ASSERT_EQ(boxes.Shown.size(), 1u);
    EXPECT_EQ(boxes.Shown[0].Text, "Output window has been modified. Do you wish to save Untitled?");
    EXPECT_EQ(boxes.Shown[0].Kind, TMsgKind::Warning);
    EXPECT_EQ(boxes.Shown[0].Buttons, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);

    // New, cancelled: everything as it was.
    boxes.Answers = {QMessageBox::Cancel};
    // New asks the same question first; Cancel leaves the document untouched.
    Form->NewDocument("next");
    EXPECT_EQ(Doc().PlainText(), "unsaved\n\n");
    // Yes, and the save dialog cancelled: nothing happens either.
    boxes.Answers = {QMessageBox::Yes};
    // Yes opens the save dialog, which has no scripted name and is cancelled, so the new document
    // is abandoned.
    Form->NewDocument("next");
    EXPECT_EQ(dialogs.Dialogs.size(), 1u);
    EXPECT_EQ(Doc().PlainText(), "unsaved\n\n");
    // No: dropped; the new document is named.
    boxes.Answers = {QMessageBox::No};
    // No drops the changes; the new document is named in the output folder with ".RTF" added.
    Form->NewDocument("next");
    EXPECT_EQ(Doc().PlainText(), "\n");
    EXPECT_EQ(Form->FileName(), Path("next.RTF"));
    EXPECT_FALSE(Form->ReportChanged());
    // Nothing changed: closing asks nothing.
    boxes.Shown.clear();
    // An unchanged document closes without a question.
    EXPECT_TRUE(Form->CloseQuery());
    EXPECT_TRUE(boxes.Shown.empty());
    // Yes saves under the name the document has.
    Form->WriteText("kept", 0, STYLE_NONE, true);
    boxes.Answers = {QMessageBox::Yes};
    // Yes saves under the existing name without opening a dialog, then allows the close.
    EXPECT_TRUE(Form->CloseQuery());
    EXPECT_EQ(ReadRtf(ReadAll(Path("next.RTF"))).Paragraphs[0].Text(), "kept");
}

// A limit on the size of files this process writes: the system refuses
// writes beyond it (EFBIG) as a full disk would.
struct TFileSizeLimit {
    // The limits in force before, restored by the destructor.
    rlimit Previous{};
    void (*PreviousSignal)(int) = SIG_DFL;
    explicit TFileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &Previous);
        // By default exceeding the limit raises SIGXFSZ, which ends the process; ignoring it makes
        // the write fail with EFBIG instead.
        PreviousSignal = std::signal(SIGXFSZ, SIG_IGN);
        // Copied from the old limits so the hard limit stays the same; only the soft limit is
        // lowered.
        rlimit limit = Previous;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~TFileSizeLimit()
    {
        // The limit goes back before the signal handler, so no write in between can raise the
        // signal.
        setrlimit(RLIMIT_FSIZE, &Previous);
        std::signal(SIGXFSZ, PreviousSignal);
    }
};

TEST_F(OutputForm, FailedSavesLeaveThePreviousFileAndSayWhy)
{
    TScriptedBoxes dialogs;
    const std::string name = Path("full.RTF");
    WriteAll(name, "{\\rtf1 the previous file\\par}");
    const std::string previous = ReadAll(name);
    // Saving goes to an existing file, so the test can see whether its old content survives.
    Form->SetFileName(name);
    // 400 lines of text give far more than the 4096 bytes the limit allows.
    for (int i = 0; i < 400; ++i)
        Form->WriteText("A line that fills the small disk quickly " + std::to_string(i), 0, STYLE_NONE, true);
    {
        // The limit ends with this scope, so the reads and checks below are not restricted.
        TFileSizeLimit limit(4096);
        EXPECT_FALSE(Form->SaveDocument(false, false, false));
    }
    ASSERT_EQ(Errors.size(), 1u);
    // An EFBIG write is reported as "Disk full" under code 2511, in the form "code|text".
    EXPECT_EQ(Errors[0], "2511|Error saving to " + name + ": Disk full");
    // The old content is still there, byte for byte.
    EXPECT_EQ(ReadAll(name), previous);
    // A failed save keeps the document marked as changed.
    EXPECT_TRUE(Form->ReportChanged());
    // Nothing is left behind beside it.
    int files = 0;
    // Only regular files are counted; the one expected is the previous file, so the failed save
    // left no other file beside it.
    for (const auto& e : fs::directory_iterator(Scratch.Folder())) files += e.is_regular_file();
    EXPECT_EQ(files, 1);

    // A missing folder: the system's own reason, under 2512.
    Form->SetFileName(Path("no/such/folder/out.RTF"));
    EXPECT_FALSE(Form->SaveDocument(false, false, false));
    ASSERT_EQ(Errors.size(), 2u);
    // The reason comes from the system; only the 2512 prefix is fixed.
    EXPECT_EQ(Errors[1].rfind("2512|", 0), 0u) << Errors[1];
    // "2512|" is 5 characters, so a size above 6 means some reason text follows it.
    EXPECT_GT(Errors[1].size(), 6u);
}

// A report of a sample respondent, written as the report run writes it: on
// screen, or through the window's direct back end into a PDF file.
void WriteReport(TOutputForm& form, TDefaults& settings, int type, const std::string& pdf = {})
{
    TRespData record;
    record.SetLastName("Lindqvist");
    record.SetFirstName("Mara");
    record.SetIDNumber("20417");
    record.SetGender("F");
    record.Age = 17;
    std::string responses;
    // 144 answers cycling through a fixed 16-letter pattern.
    for (int i = 0; i < 144; ++i) responses += "ABBABAABBBAABAAB"[i % 16];
    record.SetResponsesText(responses);
    TZIAScoreResp scorer;
    scorer.SetRespData(&record);
    // Scoring runs before Prepare, which receives the scorer.
    scorer.Score();
    auto handler = CreateReportHandler(type, ReportLanguageUS);
    handler->SetOutput(&form);
    handler->Prepare(&record, &scorer, &settings);
    // For a PDF both the handler and the form are switched to the direct back end; RunPrintJob
    // drives the job, and the form is set back to the screen afterwards.
    if (!pdf.empty()) {
        handler->SetDestination(TDestination::PDF);
        form.SetDestination(2);
        form.SetPDFFileName(pdf);
        form.PrepareDocument(handler.get());
        form.RunPrintJob();
        form.SetDestination(0);
        return;
    }
    handler->SetDestination(TDestination::Screen);
    form.PrepareDocument(handler.get());
    form.SuspendPaint();
    // Step returns true when the report is finished; the cap of 200 ends the loop even if it never
    // finishes.
    for (int steps = 0; steps < 200 && !handler->Step(); ++steps) {}
    form.ResumePaint();
}

void WriteExtendedReport(TOutputForm& form, TDefaults& settings)
{
    WriteReport(form, settings, ReportTypeExtended);
}

// The pages of a PDF file that our writer made.
int PdfPages(const std::string& bytes)
{
    int pages = 0;
    // Each "/Type /Page" is a page object unless it continues into "/Type /Pages", the
    // 12-character tree node. Searching from at + 1 finds every match, so the count depends on
    // this writer's spacing.
    for (std::size_t at = bytes.find("/Type /Page"); at != std::string::npos;
         at = bytes.find("/Type /Page", at + 1))
        pages += bytes.compare(at, 12, "/Type /Pages") != 0;
    return pages;
}

TEST_F(OutputForm, OnScreenPagesAreThePrintedPages)
{
    for (int type : {ReportTypeBasic, ReportTypeExtended, ReportTypeData}) {
        SCOPED_TRACE(type);
        Form->ClearDocument();
        WriteReport(*Form, Settings, type);
        // The page count on screen, compared below with the pages in the PDF.
        const int onScreen = Form->Editor().PageCount();
        const std::string before = WriteRtf(Doc());
        const std::string pdf = Path("report-" + std::to_string(type) + ".pdf");
        // The same report written through the direct back end into a PDF file.
        WriteReport(*Form, Settings, type, pdf);
        EXPECT_EQ(PdfPages(ReadAll(pdf)), onScreen);
        // The direct report never entered the document.
        EXPECT_EQ(WriteRtf(Doc()), before);
    }
}

TEST_F(OutputForm, AReportSavedAndOpenedAgainIsTheSameDocument)
{
    TScriptedBoxes boxes;
    WriteExtendedReport(*Form, Settings);
    const TRtfDocument written = Doc();
    const int pages = Form->Editor().PageCount();
    // The extended report must run to several pages so the round trip is a real test.
    EXPECT_GT(pages, 5);
    Form->SetFileName(Path("report.RTF"));
    // The document has a name, so the save writes without a dialog.
    ASSERT_TRUE(Form->SaveDocument(false, false, false));
    // Just saved, so opening asks nothing; the empty Shown list below confirms it.
    Form->OpenDocument(Path("report.RTF"));
    const TRtfDocument opened = Doc();
    ASSERT_EQ(opened.Paragraphs.size(), written.Paragraphs.size());
    for (std::size_t i = 0; i < written.Paragraphs.size(); ++i) {
        // Paragraph by paragraph, so a failure names the first paragraph that differs.
        ASSERT_EQ(opened.Paragraphs[i], written.Paragraphs[i])
            << "paragraph " << i << ": " << written.Paragraphs[i].Text();
    }
    EXPECT_EQ(Form->Editor().PageCount(), pages);
    EXPECT_TRUE(boxes.Shown.empty());
}

// --- what it looks like -------------------------------------------------------------

TEST_F(OutputForm, PagesBoxesAndObjectsArePaintedAtEveryZoom)
{
    Form->resize(900, 1100);
    Form->show();
    Form->WriteText("A heading", -4, STYLE_BOLD, true);
    Form->BeginBox();
    Form->WriteText("A framed paragraph, written across two lines of the box so they make one box.", 0,
                    STYLE_NONE, true);
    Form->WriteText("Its second paragraph.", 0, STYLE_NONE, true);
    Form->EndBox();
    Form->WriteBlankLine();
    Form->SetTab(TAB_RIGHT, true, 6);
    Form->WriteText("Left\tright", 0, STYLE_NONE, true);
    Form->DrawBox(RGBColor(200, 0, 0), 1, 0.1, 3, 0.3);
    Form->GoToEnd();
    Form->WriteText("under the box", 0, STYLE_NONE, true);
    Form->PageBreak();
    Form->WriteText("Page two", 0, STYLE_NONE, true);
    // Back to the start so the first page, which holds the red object, is in view.
    Form->GoToStart();
    for (int zoom : {100, 150}) {
        Form->SetZoom(zoom);
        // Lets the editor repaint at the new zoom before the grab.
        QApplication::processEvents();
        const QImage shot = Form->grab().toImage();
        // With this variable set, the screenshots stay in the scratch folder for a look.
        if (std::getenv("ZIA_KEEP_TEST_FILES"))
            shot.save(QString::fromStdString(Scratch / ("outform-" + std::to_string(zoom) + ".png")));
        // The red object shows, somewhere on the first page.
        int red = 0;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x) {
                const QColor c = shot.pixelColor(x, y);
                // Strongly red pixels only, so black text and grey rules do not count.
                red += c.red() > 150 && c.green() < 60 && c.blue() < 60;
            }
        EXPECT_GT(red, 100) << zoom;
    }
}

// --- on a real display ----------------------------------------------------------------

struct TPreview {
    TXSession& X;
    std::string Log;
    TProgramRun Run;
    std::string Window;
    // Runs the OUTPUT_PREVIEW program with the given arguments under the X session, its output
    // going to a log named after the case.
    TPreview(TXSession& x, const TScratchDir& scratch, const std::string& name,
             const std::vector<std::string>& args)
        : X(x), Log(scratch / (name + ".log"))
    {
        std::vector<std::string> argv{OUTPUT_PREVIEW};
        argv.insert(argv.end(), args.begin(), args.end());
        auto env = X.Environment();
        // Each preview gets the scratch folder as its runtime folder.
        env["XDG_RUNTIME_DIR"] = scratch.Folder();
        Run.Start(argv, env, Log);
    }
    bool Find()
    {
        // WaitForWindow returns an empty id when no window with that title appears.
        Window = X.WaitForWindow("^Output preview$");
        if (Window.empty()) return false;
        // The program writes a "window" line to its log once it is ready; this waits up to 10
        // seconds for it.
        if (!WaitUntil([&] { return ReadWholeFile(Log).find("window\n") != std::string::npos; }, 10000))
            return false;
        return X.Activate(Window);
    }
    std::string Reported(const std::string& key) const
    {
        std::istringstream lines(ReadWholeFile(Log));
        std::string line, value;
        while (std::getline(lines, line)) {
            // A bare key gives an empty value; when a key occurs more than once, the last line
            // wins.
            if (line == key) value = "";
            else if (line.rfind(key + " ", 0) == 0) value = line.substr(key.size() + 1);
        }
        return value;
    }
    bool Answer(const std::string& key, const std::string& shot)
    {
        // The question box is found by its title, activated and captured before the key answers
        // it.
        const std::string box = X.WaitForWindow("^NorvaSoft ZIA for Windows$", 10000);
        if (box.empty()) return false;
        X.Activate(box);
        X.Screenshot(shot);
        return X.Key(key);
    }
};

// How many pixels of the window are dark (text, rules, boxes).
int DarkPixels(const QImage& image, const TXSession::TGeometry& g)
{
    int n = 0;
    // Both loops are clipped to the image, so a window partly off screen cannot read outside it.
    for (int y = std::max(0, g.Y); y < std::min(image.height(), g.Y + g.Height); ++y)
        for (int x = std::max(0, g.X); x < std::min(image.width(), g.X + g.Width); ++x)
            n += qGray(image.pixel(x, y)) < 80;
    return n;
}

TEST_F(OutputForm, OnXASavedReportOpensAndClosingAfterTypingAsks)
{
    TXSession x;
    // Without an X server, xdotool and ImageMagick's import, the test is skipped, not failed.
    if (!x.Up() || !HaveCommand("xdotool") || !HaveCommand("import"))
        ZIA_MISSING_TOOL("no X server or tools");
    TScratchDir& scratch = Scratch;
    if (std::getenv("ZIA_KEEP_TEST_FILES")) std::cout << "screenshots in " << scratch.Folder() << "\n";
    // A report written and saved as the program does.
    WriteExtendedReport(*Form, Settings);
    const std::string report = Path("extended-report.RTF");
    Form->SetFileName(report);
    // Saved under its name, so the preview opens a file that matches the document.
    ASSERT_TRUE(Form->SaveDocument(false, false, false));

    int dark[2] = {0, 0};
    int n = 0;
    for (int zoom : {100, 150}) {
        const std::string name = "zoom-" + std::to_string(zoom);
        // The preview gets the saved report and the zoom as its arguments.
        TPreview preview(x, scratch, name, {report, std::to_string(zoom)});
        ASSERT_TRUE(preview.Find()) << ReadWholeFile(preview.Log);
        EXPECT_GT(std::stoi(preview.Reported("pages")), 5);
        TXSession::TGeometry g;
        ASSERT_TRUE(x.Geometry(preview.Window, g));
        const std::string shot = scratch / (name + ".png");
        ASSERT_TRUE(x.Screenshot(shot));
        QImage image(QString::fromStdString(shot));
        ASSERT_FALSE(image.isNull());
        // One dark count per zoom, in the order 100, then 150.
        dark[n++] = DarkPixels(image, g);

        if (zoom == 150) {
            // Typed text makes a change: closing asks, Cancel keeps the
            // window, No lets it close.
            x.Type("typed");
            x.Key("alt+F4");
            // Escape answers Cancel; the log must then report that the window did not close.
            ASSERT_TRUE(preview.Answer("Escape", scratch / "question.png")) << "no question";
            ASSERT_TRUE(WaitUntil([&] { return preview.Reported("close") == "no"; }, 5000))
                << ReadWholeFile(preview.Log);
            x.Activate(preview.Window);
            x.Key("alt+F4");
            // Alt+N answers No, so the program closes without saving and exits with code 0.
            ASSERT_TRUE(preview.Answer("alt+n", scratch / "question-2.png")) << "no second question";
            int code = -1;
            EXPECT_TRUE(preview.Run.Wait(10000, code));
            EXPECT_EQ(code, 0);
            EXPECT_EQ(preview.Reported("close"), "yes");
        } else {
            // Unchanged: closing asks nothing.
            x.Key("alt+F4");
            int code = -1;
            EXPECT_TRUE(preview.Run.Wait(10000, code)) << "closing an unchanged document asked something";
            EXPECT_EQ(preview.Reported("close"), "yes");
        }
    }
    // The text shows, and larger at 150.
    EXPECT_GT(dark[0], 2000);
    // At 150 the same page area shows larger text, so more pixels are dark than at 100.
    EXPECT_GT(dark[1], dark[0]);
}

}  // namespace
