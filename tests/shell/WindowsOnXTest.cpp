// The counsellor's windows of the real program on a display of the test's
// own (Xvfb, 1024 x 768, openbox), driven by keys as a person would:
//   - after a message box, the window that was active is active again;
//   - a dialog returns to the window it came from, and the Output window
//     stays in front of the Respondent Database window after its dialogs and
//     after a report run;
//   - an opened document is laid out and drawn whole at once;
//   - a respondent file that fails to open leaves no file open;
//   - every Alt letter of the database window does one thing.
// The screenshots stay in the scratch folder with ZIA_KEEP_TEST_FILES set.
#include "ZiaOnX.h"
#include "support/RespondentFiles.h"
#include "support/PdfTools.h"

#include <gtest/gtest.h>

#include <QColor>
#include <algorithm>
#include <chrono>

using namespace zia_on_x;

namespace {

const std::string kTitle = "NorvaSoft ZIA for Windows - Version 2.72";

struct WindowsOnX : ::testing::Test {
    void SetUp() override
    {
        if (!HaveXTools()) ZIA_MISSING_TOOL("Xvfb, openbox, xdotool or import missing");
        X = std::make_unique<TXSession>(1024, 768);
        if (!X->Up()) ZIA_MISSING_TOOL("no X server");
    }
    std::unique_ptr<TXSession> X;
};

// An RTF document of `lines` numbered lines of 12-point text.
void WriteRtf(const std::string& file, int lines)
{
    std::ofstream out(file, std::ios::binary);
    out << "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}\\paperw12240\\paperh15840"
           "\\margl1440\\margr1440\\margt1440\\margb1440\n";
    for (int i = 1; i <= lines; ++i)
        out << "\\pard\\f0\\fs24 Line " << i << " of the document, long enough to be seen from afar.\\par\n";
    out << "}";
}

}  // namespace

TEST_F(WindowsOnX, AfterAMessageBoxTheWindowThatWasActiveHasTheKeyboard)
{
    TZiaOnX zia("zia-focus-x", *X);
    std::vector<TRespData> people = {Person("Abbott", "Ann", "101")};
    people[0].SetResponsesText(std::string(ZIA_ITEMS, '*'));
    MakeRespondentFile(zia.Box / "data/group.DAT", people);
    ASSERT_TRUE(zia.Start({"/DOgroup"})) << zia.Evidence("start");
    const auto isNamed = [&](const std::string& prefix) {
        return WaitUntil([&] { return zia.NameOf(zia.Active()).rfind(prefix, 0) == 0; }, 10000);
    };
    // The message box the keys just brought up, with the keyboard (a busy
    // window manager may map it without the focus: it is given it then).
    const auto messageBox = [&](const std::vector<std::string>& before,
                                const std::vector<std::string>& others) {
        if (!zia.WaitForActiveOtherThan(others, 8000).empty()) return true;
        const std::string box = X->WaitForNewWindow(before, 2000);
        if (box.empty()) return false;
        X->Activate(box);
        return zia.WaitForActive(box);
    };
    // The keys bring up a message box over the windows given; Return answers
    // it, and the window back has the keyboard again.
    const auto answerBox = [&](const std::string& keys, const std::vector<std::string>& under,
                               const std::string& back, const std::string& boxShot,
                               const std::string& backShot) -> ::testing::AssertionResult {
        const std::vector<std::string> before = X->Windows("");
        if (!zia.Keys(keys)) return ::testing::AssertionFailure() << "the keys " << keys << " were not typed";
        if (!messageBox(before, under)) return ::testing::AssertionFailure() << zia.Evidence(boxShot);
        if (!zia.Keys("Return")) return ::testing::AssertionFailure() << "Return was not typed";
        if (!zia.WaitForActive(back)) return ::testing::AssertionFailure() << zia.Evidence(backShot);
        return ::testing::AssertionSuccess();
    };

    // Options, Program; Backup files switched, then Esc: "Exit without
    // saving changes?" OK; the main window has the keyboard again.
    ASSERT_TRUE(zia.Keys("alt+o p"));
    const std::string settings = zia.WaitForActiveNamed("Program Settings");
    ASSERT_FALSE(settings.empty()) << zia.Evidence("settings");
    ASSERT_TRUE(zia.Keys("alt+b"));
    ASSERT_TRUE(answerBox("Escape", {settings, zia.Main}, zia.Main, "settings-question", "after-settings"));

    // The respondent, edited: Ctrl+A selects the row, Return is Edit.
    ASSERT_TRUE(zia.Keys("ctrl+a Return"));
    const std::string edit = zia.WaitForActiveNamed(" Edit Respondent Information");
    ASSERT_FALSE(edit.empty()) << zia.Evidence("edit");

    // The response editor: item 1 answered, then Yes: "Not all responses are
    // valid." OK closes it; the edit dialog has the keyboard.
    ASSERT_TRUE(zia.Keys("alt+r"));
    ASSERT_TRUE(isNamed("Edit responses: ")) << zia.Evidence("responses");
    std::string editor = zia.Active();
    ASSERT_TRUE(answerBox("a alt+y", {edit, editor}, edit, "not-all-valid", "after-not-all-valid"));

    // Again, item 1 changed and No: "Changes will not be saved." OK.
    ASSERT_TRUE(zia.Keys("alt+r"));
    ASSERT_TRUE(isNamed("Edit responses: ")) << zia.Evidence("responses-2");
    editor = zia.Active();
    ASSERT_TRUE(answerBox("b alt+n", {edit, editor}, edit, "not-saved", "after-not-saved"));

    // The scale score editor: a score typed, then Esc: "Your changes will not be saved" OK.
    ASSERT_TRUE(zia.Keys("alt+s"));
    ASSERT_TRUE(isNamed("Edit scale scores: ")) << zia.Evidence("scales");
    editor = zia.Active();
    ASSERT_TRUE(answerBox("ctrl+a 5 Escape", {edit, editor}, edit, "scales-question", "after-scales"));

    // The keys reach the edit dialog: Esc asks about its changes (the
    // response kept from the first editor), OK, and the main window has the keyboard.
    ASSERT_TRUE(answerBox("Escape", {edit, zia.Main}, zia.Main, "edit-question", "after-edit"));
}

TEST_F(WindowsOnX, DialogsAndReportsLeaveTheOutputWindowInFront)
{
    TZiaOnX zia("zia-order-x", *X);
    std::vector<TRespData> people = {Person("Abbott", "Ann", "101", "F", 30),
                                     Person("Brown", "Bob", "102", "M", 40),
                                     Person("Clark", "Cid", "103", "M", 50)};
    for (std::size_t i = 0; i < people.size(); ++i) {
        std::string responses;
        for (int k = 0; k < ZIA_ITEMS; ++k) responses += (k + int(i)) % 3 ? 'A' : 'B';
        people[i].SetResponsesText(responses);
    }
    MakeRespondentFile(zia.Box / "data/group.DAT", people);
    WriteRtf(zia.Box / "output/DOC.RTF", 60);
    ASSERT_TRUE(zia.Start({"/DOgroup", "/OODOC"})) << zia.Evidence("start");
    const std::string shot = zia.Box / "order.png";

    // Window, Output: the Output window in front.
    ASSERT_TRUE(zia.Keys("alt+w o"));
    ASSERT_TRUE(zia.OutputInFront(shot, true)) << zia.Evidence("output");

    // Each dialog of the Output window, cancelled with Esc.
    struct TDialog {
        const char* Keys;
        const char* Name;
    };
    const TDialog dialogs[] = {{"ctrl+h", "Format Paragraph"}, {"ctrl+t", "Font"},
                               {"alt+o r", "Report Settings"}, {"ctrl+f", "Find"},
                               {"ctrl+r", "Replace"},          {"ctrl+o", "Open existing output file"},
                               {"alt+f a", "Save as"}};
    for (const TDialog& d : dialogs) {
        SCOPED_TRACE(d.Name);
        ASSERT_TRUE(zia.Keys(d.Keys));
        ASSERT_TRUE(WaitUntil([&] { return zia.Active() != zia.Main && !zia.Active().empty(); }, 10000))
            << zia.Evidence("dialog");
        ASSERT_TRUE(zia.Keys("Escape"));
        EXPECT_TRUE(zia.WaitForActive(zia.Main)) << zia.Evidence("back");
        EXPECT_TRUE(zia.OutputInFront(shot, true, 3000)) << zia.Evidence("in-front");
    }

    // The Report button on the database window: every respondent, Basic
    // report, All; after "3 reports generated." the Output window is in front.
    ASSERT_TRUE(zia.Keys("alt+w r"));
    ASSERT_TRUE(zia.OutputInFront(shot, false)) << zia.Evidence("database");
    ASSERT_TRUE(zia.Keys("ctrl+a alt+r"));
    ASSERT_FALSE(zia.WaitForActiveNamed("Report Type").empty()) << zia.Evidence("report-type");
    ASSERT_TRUE(zia.Keys("alt+b Return"));
    ASSERT_TRUE(WaitUntil([&] { return zia.NameOf(zia.Active()).rfind("Generating report", 0) == 0; }, 10000))
        << zia.Evidence("generating");
    const std::string generating = zia.Active();
    ASSERT_TRUE(zia.Keys("alt+a"));
    ASSERT_TRUE(WaitUntil(
        [&] {
            const std::string id = zia.Active();
            return id != zia.Main && id != generating && zia.NameOf(id) == kTitle;
        },
        60000, 50))
        << zia.Evidence("generated");
    ASSERT_TRUE(zia.Keys("Return"));
    EXPECT_TRUE(zia.WaitForActive(zia.Main)) << zia.Evidence("after-report");
    EXPECT_TRUE(zia.OutputInFront(shot, true, 3000)) << zia.Evidence("report-in-front");
    // The keys still reach the menus: Alt+W, O is no change, Alt+W, R is.
    ASSERT_TRUE(zia.Keys("alt+w r"));
    EXPECT_TRUE(zia.OutputInFront(shot, false)) << zia.Evidence("menus");
}

// Reports run from the command line to the screen end with the Output
// window in front.
TEST_F(WindowsOnX, ACommandLineReportRunEndsWithTheOutputWindowInFront)
{
    TZiaOnX zia("zia-cmdline-x", *X);
    std::vector<TRespData> people = {Person("Abbott", "Ann", "101", "F", 30),
                                     Person("Brown", "Bob", "102", "M", 40)};
    for (TRespData& r : people) {
        std::string responses;
        for (int k = 0; k < ZIA_ITEMS; ++k) responses += k % 3 ? 'A' : 'B';
        r.SetResponsesText(responses);
    }
    MakeRespondentFile(zia.Box / "data/group.DAT", people);
    // The command line's run asks nothing until "2 reports generated.".
    ASSERT_TRUE(zia.Start({"/DOgroup", "/RB"}, false)) << zia.Evidence("start");
    ASSERT_TRUE(WaitUntil(
        [&] {
            const std::string id = zia.Active();
            return id != zia.Main && zia.NameOf(id) == kTitle;
        },
        60000, 50))
        << zia.Evidence("generated");
    ASSERT_TRUE(zia.Keys("Return"));
    EXPECT_TRUE(zia.WaitForActive(zia.Main)) << zia.Evidence("after-report");
    EXPECT_TRUE(zia.OutputInFront(zia.Box / "cmdline.png", true, 5000)) << zia.Evidence("in-front");
}

// The page of an opened document shows its text spread over the page as
// printed: lines of 12 points, 6 to the inch, not shrunk into a corner nor
// piled up at the top.
TEST_F(WindowsOnX, AnOpenedDocumentIsDrawnWholeAtOnce)
{
    TZiaOnX zia("zia-draw-x", *X);
    WriteRtf(zia.Box / "output/DOC.RTF", 40);
    ASSERT_TRUE(zia.Start({"/OODOC"})) << zia.Evidence("start");
    ASSERT_TRUE(zia.Keys("alt+w o"));
    const std::string shot = zia.Box / "document.png";
    ASSERT_TRUE(zia.OutputInFront(shot, true)) << zia.Evidence("output");
    // The page: the white area of the view, found along the main window's
    // middle row and down its middle column; the text: dark pixels inside it,
    // away from its frame.
    TXSession::TGeometry g;
    ASSERT_TRUE(X->Geometry(zia.Main, g));
    const QImage image(QString::fromStdString(shot));
    ASSERT_FALSE(image.isNull());
    const auto white = [&](int x, int y) { return (image.pixel(x, y) & 0xFFFFFF) == 0xFFFFFF; };
    const int row = g.Y + g.Height / 2;
    int pageLeft = -1, pageRight = -1;
    for (int x = g.X; x < g.X + g.Width && x < image.width(); ++x)
        if (white(x, row)) {
            if (pageLeft < 0) pageLeft = x;
            pageRight = x;
        }
    ASSERT_GT(pageRight - pageLeft, 100) << zia.Evidence("no-page");
    const int column = (pageLeft + pageRight) / 2;
    int pageTop = row;
    while (pageTop > g.Y && white(column, pageTop - 1)) --pageTop;
    int top = -1, bottom = -1, left = image.width(), right = -1, dark = 0;
    for (int y = pageTop + 8; y < g.Y + g.Height - 60; ++y)
        for (int x = pageLeft + 8; x < pageRight - 8; ++x) {
            if (QColor::fromRgb(image.pixel(x, y)).lightness() > 90) continue;
            ++dark;
            if (top < 0) top = y;
            bottom = y;
            left = std::min(left, x);
            right = std::max(right, x);
        }
    ASSERT_GT(dark, 0) << "no text shown\n" << zia.Evidence("no-text");
    // At 96 dpi and 100 % a line is 16 pixels, so the text fills the view
    // below the top margin, some 200 pixels of it.  Shrunk, or piled on the
    // first line, it would fill a band a few lines high.
    EXPECT_GT(bottom - top, 120) << "text from " << top << " to " << bottom << "\n" << zia.Evidence("shrunk");
    // The lines run over most of their 4 inches (390 pixels).
    EXPECT_GT(right - left, 250) << "text from " << left << " to " << right << "\n" << zia.Evidence("narrow");
}

// File, Print prints on the paper of Page Setup (Letter here), whatever the
// print queue's own default (A4 for the CUPS PDF printer): the PDF that the
// queue writes has Letter pages.
TEST_F(WindowsOnX, FilePrintUsesThePaperOfPageSetup)
{
    if (!HaveProgram("lpstat") ||
        RunCommand("lpstat -p ZIA-PDF 2>/dev/null").find("ZIA-PDF") == std::string::npos)
        ZIA_MISSING_TOOL("the CUPS queue ZIA-PDF (scripts/start-cups makes it)");
    if (!HaveProgram("pdfinfo") || !HaveProgram("pdftotext")) ZIA_MISSING_TOOL("poppler-utils are needed");
    const std::string stamp =
        "Mark" + std::to_string(std::chrono::system_clock::now().time_since_epoch().count() % 1000000007);
    TZiaOnX zia("zia-print-x", *X, "[Reports]\r\nDefaultPrinter=ZIA-PDF\r\nPaperType=Letter\r\n");
    {
        std::ofstream out(zia.Box / "output/DOC.RTF", std::ios::binary);
        out << "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}\\paperw12240\\paperh15840\n"
               "\\pard\\f0\\fs24 "
            << stamp << " printed on the paper of Page Setup.\\par\n}";
    }
    ASSERT_TRUE(zia.Start({"/OODOC"})) << zia.Evidence("start");
    ASSERT_TRUE(zia.Keys("alt+w o"));
    const auto started = std::filesystem::file_time_type::clock::now();
    ASSERT_TRUE(zia.Keys("ctrl+p"));
    ASSERT_FALSE(zia.WaitForActiveNamed("Print").empty()) << zia.Evidence("print-dialog");
    ASSERT_TRUE(zia.Keys("Return"));

    // The file cups-pdf writes for this job: newer than the print, holding the mark.
    std::string pdf;
    const std::string folder = CupsPdfFolder();
    WaitUntil(
        [&] {
            std::error_code ec;
            for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
                if (entry.path().extension() != ".pdf" || entry.last_write_time(ec) < started) continue;
                if (PdfText(entry.path().string()).find(stamp) != std::string::npos)
                    pdf = entry.path().string();
            }
            return !pdf.empty();
        },
        60000, 250);
    ASSERT_FALSE(pdf.empty()) << "no job came out of the queue\n" << zia.Evidence("no-job");
    // The keys reach the menus afterwards: Alt+F drops the File menu down.
    ASSERT_TRUE(zia.WaitForActive(zia.Main)) << zia.Evidence("after-print");
    const std::vector<std::string> before = X->Windows("");
    ASSERT_TRUE(zia.Keys("alt+f"));
    EXPECT_FALSE(X->WaitForNewWindow(before, 5000).empty()) << "Alt+F opened no menu\n"
                                                            << zia.Evidence("alt-f");
    ASSERT_TRUE(zia.Keys("Escape"));
    const std::string info = RunCommand("pdfinfo '" + pdf + "'");
    std::filesystem::remove(pdf);
    EXPECT_NE(info.find("612 x 792 pts"), std::string::npos) << info;
}

// A respondent file that cannot be opened leaves no file open: while its
// error is shown, the list holds none of the old file's rows and nothing can
// be edited, deleted or reported.
TEST_F(WindowsOnX, AFileThatFailsToOpenLeavesNoFileOpen)
{
    TZiaOnX zia("zia-failed-open-x", *X);
    // Enough rows to fill the list.
    std::vector<TRespData> people;
    for (int i = 0; i < 20; ++i)
        people.push_back(Person("Person" + std::to_string(i), "Ann", std::to_string(100 + i)));
    MakeRespondentFile(zia.Box / "data/group.DAT", people);
    {
        std::ofstream bad(zia.Box / "data/BAD.DAT", std::ios::binary);
        for (int i = 0; i < 3000; ++i) bad.put(char((i * 7919) % 251));
    }
    ASSERT_TRUE(zia.Start({"/DOgroup"})) << zia.Evidence("start");
    const std::string shot = zia.Box / "failed-open.png";
    // Every row selected: the list shows the selection colour.  The rows
    // looked at lie in the list's lower part, below where the message box comes.
    ASSERT_TRUE(zia.Keys("ctrl+a"));
    ASSERT_TRUE(WaitUntil([&] { return zia.SelectionShare(shot) > 0.05; }, 5000)) << zia.Evidence("selected");

    ASSERT_TRUE(zia.Keys("ctrl+o"));
    const std::string dialog = zia.WaitForActiveNamed("Open existing respondent database");
    ASSERT_FALSE(dialog.empty()) << zia.Evidence("dialog");
    ASSERT_EQ(Tool(*X, "xdotool type --delay 30 BAD.DAT"), "");
    ASSERT_TRUE(zia.Keys("Return"));
    ASSERT_FALSE(zia.WaitForActiveOtherThan({zia.Main, dialog}).empty()) << zia.Evidence("error");
    EXPECT_TRUE(WaitUntil([&] { return zia.SelectionShare(shot) < 0.002; }, 3000))
        << "the old rows are still shown selected\n"
        << zia.Evidence("old-rows");
    ASSERT_TRUE(zia.Keys("Return"));
    ASSERT_TRUE(zia.WaitForActive(zia.Main)) << zia.Evidence("after-error");
    // Delete reaches no respondent: no question comes, the file keeps them all.
    ASSERT_TRUE(zia.Keys("ctrl+a alt+d"));
    EXPECT_FALSE(WaitUntil([&] { return zia.Active() != zia.Main; }, 2000)) << zia.Evidence("delete");
    zia.Run.Stop();
    EXPECT_EQ(ReadAll(zia.Box / "data/group.DAT").size(), people.size());
}

// The list of a file just opened has the keyboard: Shift+End selects from
// its first row to its last.  A name typed in the open dialog without its
// extension opens the file of that name with ".DAT".
TEST_F(WindowsOnX, AnOpenedFileHasTheKeyboardAndItsNameNeedsNoExtension)
{
    TZiaOnX zia("zia-open-x", *X);
    std::vector<TRespData> people;
    for (int i = 0; i < 20; ++i)
        people.push_back(Person("Person" + std::to_string(i), "Ann", std::to_string(100 + i)));
    MakeRespondentFile(zia.Box / "data/group.DAT", people);
    ASSERT_TRUE(zia.Start({})) << zia.Evidence("start");
    const std::string shot = zia.Box / "opened.png";

    // Help, Open Sample Respondent File: twelve rows, the list has the keyboard.
    ASSERT_TRUE(zia.Keys("alt+h s"));
    ASSERT_TRUE(WaitUntil([&] { return std::filesystem::exists(zia.Box / "data/SAMPLE.DAT"); }, 10000))
        << zia.Evidence("sample");
    ASSERT_TRUE(zia.WaitForActive(zia.Main)) << zia.Evidence("sample-open");
    ASSERT_TRUE(zia.Keys("shift+End"));
    EXPECT_TRUE(WaitUntil([&] { return zia.SelectionShare(shot) > 0.05; }, 5000)) << zia.Evidence("sample-keys");

    // File, Open with "group" typed: group.DAT opens, its list has the keyboard.
    ASSERT_TRUE(zia.Keys("ctrl+o"));
    const std::string dialog = zia.WaitForActiveNamed("Open existing respondent database");
    ASSERT_FALSE(dialog.empty()) << zia.Evidence("dialog");
    ASSERT_EQ(Tool(*X, "xdotool type --delay 30 group"), "");
    ASSERT_TRUE(zia.Keys("Return"));
    ASSERT_TRUE(zia.WaitForActive(zia.Main)) << zia.Evidence("group-open");
    EXPECT_TRUE(WaitUntil([&] { return zia.SelectionShare(shot) < 0.002; }, 5000)) << zia.Evidence("group-fresh");
    ASSERT_TRUE(zia.Keys("shift+End"));
    EXPECT_TRUE(WaitUntil([&] { return zia.SelectionShare(shot) > 0.05; }, 5000)) << zia.Evidence("group-keys");
}

// Alt+E opens the Edit menu and Alt+I is the Edit button: no letter of the
// main window with the database window in front does two things.
TEST_F(WindowsOnX, AltLettersOfTheDatabaseWindowAreUnique)
{
    TZiaOnX zia("zia-alt-x", *X);
    std::vector<TRespData> people = {Person("Abbott", "Ann", "101")};
    people[0].SetResponsesText(std::string(ZIA_ITEMS, '*'));
    MakeRespondentFile(zia.Box / "data/group.DAT", people);
    ASSERT_TRUE(zia.Start({"/DOgroup"})) << zia.Evidence("start");
    ASSERT_TRUE(zia.Keys("ctrl+a"));
    // Alt+E: the Edit menu drops down (a window of its own); Esc closes it.
    const std::vector<std::string> before = X->Windows("");
    ASSERT_TRUE(zia.Keys("alt+e"));
    const std::string menu = X->WaitForNewWindow(before, 5000);
    EXPECT_FALSE(menu.empty()) << "Alt+E opened no menu\n" << zia.Evidence("alt-e");
    if (!menu.empty()) {
        EXPECT_NE(zia.NameOf(menu), " Edit Respondent Information") << zia.Evidence("alt-e-edit");
    }
    ASSERT_TRUE(zia.Keys("Escape Escape"));
    // Alt+I: the edit dialog.
    ASSERT_TRUE(zia.WaitForActive(zia.Main)) << zia.Evidence("menu-closed");
    ASSERT_TRUE(zia.Keys("alt+i"));
    EXPECT_FALSE(zia.WaitForActiveNamed(" Edit Respondent Information").empty()) << zia.Evidence("alt-i");
}
