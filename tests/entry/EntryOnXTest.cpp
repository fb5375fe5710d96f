// Both editors and the respondent edit dialog on a real X display (Xvfb, 1024 x 768, with a window
// manager), in the normal font and in one twice as large: screenshots taken
// and read back, keys typed as a person would.  The screenshots stay in the
// scratch folder with ZIA_KEEP_TEST_FILES set.
#include "EntryTestSupport.h"

#include "support/ProgramRun.h"
#include "support/ScratchDir.h"
#include "support/ToolCheck.h"
#include "support/XSession.h"
#include "data/ZIAStore.h"
#include "entry/ResponseEdit.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iostream>
#include <sstream>

namespace {

// The preview program on the session's display.
struct Preview {
    TXSession& X;
    TScratchDir& Scratch;
    std::string Log;
    TProgramRun Run;
    std::string Window;

    // Starts the preview program with ENTRY_PREVIEW as its first argument and the given arguments
    // after it, on the session's display, with its output going to <name>.log in the scratch
    // folder, which Find and Reported read back.
    Preview(TXSession& x, TScratchDir& scratch, const std::string& name, const std::vector<std::string>& args)
        : X(x), Scratch(scratch), Log(scratch / (name + ".log"))
    {
        std::vector<std::string> argv{ENTRY_PREVIEW};
        argv.insert(argv.end(), args.begin(), args.end());
        auto env = X.Environment();
        // Each preview gets the scratch folder as its runtime directory instead of the one in the
        // session's environment.
        env["XDG_RUNTIME_DIR"] = Scratch.Folder();
        Run.Start(argv, env, Log);
    }
    // Returns false, with Window left empty, if no window title matches the pattern; otherwise it
    // waits until the log contains "window" and then activates the window so later keys reach it.
    bool Find(const std::string& title)
    {
        Window = X.WaitForWindow(title);
        if (Window.empty()) return false;
        // The preview reports once the window has settled.
        if (!WaitUntil([&] { return ReadWholeFile(Log).find("window") != std::string::npos; }, 10000))
            return false;
        X.Activate(Window);
        return true;
    }
    // The last value the preview reported for a key ("visible", "focus").
    std::string Reported(const std::string& key) const
    {
        // Reads the whole log on every call and keeps the last matching line, so a later report
        // overrides an earlier one: "focus Response037Edit" yields "Response037Edit". Gives an
        // empty string when the key was never reported.
        std::istringstream lines(ReadWholeFile(Log));
        std::string line, value;
        while (std::getline(lines, line))
            if (line.rfind(key + " ", 0) == 0) value = line.substr(key.size() + 1);
        return value;
    }
    // Answers the message box the program shows now with a key, after a
    // screenshot of it when one is asked for.
    bool Answer(const std::string& key, const std::string& shot = {})
    {
        // The title pattern is anchored at both ends, so only a box with exactly this title
        // counts. The screenshot is taken after activation, so the box is on top in it.
        const std::string box = X.WaitForWindow("^NorvaSoft ZIA for Windows$", 10000);
        if (box.empty()) return false;
        X.Activate(box);
        if (!shot.empty()) X.Screenshot(shot);
        return X.Key(key);
    }
    bool Ended()
    {
        // The code starts at -1 so a timed-out wait can never pass as exit code 0.
        int code = -1;
        return Run.Wait(10000, code) && code == 0;
    }
};

// Pairs a full-screen screenshot with the window's geometry, so colour counts look only inside
// that window.
struct Shot {
    QImage Image;
    QRect Window;
    bool Load(const TXSession& x, const std::string& file, const std::string& window)
    {
        TXSession::TGeometry g;
        // Fails when the screenshot or the geometry query fails. A file that does not load leaves
        // a null image, and Load then returns false.
        if (!x.Screenshot(file) || !x.Geometry(window, g)) return false;
        Image.load(QString::fromStdString(file));
        Window = QRect(g.X, g.Y, g.Width, g.Height);
        return !Image.isNull();
    }
    // Counts exact colour matches only. The window is clipped to the image first: a window at x =
    // -5 is counted from column 0. QRect right() and bottom() are inclusive, hence <=.
    int Count(const QColor& colour) const
    {
        int n = 0;
        const QRect r = Window.intersected(Image.rect());
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                if (Image.pixelColor(x, y) == colour) ++n;
        return n;
    }
};

::testing::AssertionResult OnScreenAndCentred(const TXSession& x, const QRect& window)
{
    // QRect right() and bottom() are inclusive, so on a 1024-wide screen a right edge of 1023 fits
    // and 1024 leaves the screen.
    if (window.left() < 0 || window.top() < 0 || window.right() >= x.Width() || window.bottom() >= x.Height())
        return ::testing::AssertionFailure()
               << "window " << window.x() << "," << window.y() << " " << window.width() << "x"
               << window.height() << " leaves the screen";
    // Allows 40 pixels off centre on each axis. On 1024 x 768 the screen centre is 512,384, so a
    // window centred at 560,384 is 48 off and fails.
    const QPoint off = window.center() - QPoint(x.Width() / 2, x.Height() / 2);
    if (std::abs(off.x()) > 40 || std::abs(off.y()) > 40)
        return ::testing::AssertionFailure()
               << "window centre off the screen's by " << off.x() << "," << off.y();
    return ::testing::AssertionSuccess();
}

void Keep(const TScratchDir& scratch)
{
    // Only prints where the screenshots are; the variable's value is not read, only whether it is
    // set.
    if (std::getenv("ZIA_KEEP_TEST_FILES")) std::cout << "screenshots in " << scratch.Path() << "\n";
}

}  // namespace

// Runs twice: an empty font string passes no --font option, and "30" passes --font 30 and adds
// "-large" to the file names.
TEST(EntryOnX, ResponseEditorHalfAnsweredThenErrorsOnly)
{
    TXSession x;
    // A machine without an X server or the tools skips the test instead of failing it.
    if (!x.Up() || !HaveCommand("xdotool") || !HaveCommand("import"))
        ZIA_MISSING_TOOL("no X server or tools");
    TScratchDir scratch("zia-entry-x");
    Keep(scratch);
    for (const char* font : {"", "30"}) {
        const std::string name = std::string("responses") + (*font ? "-large" : "");
        std::vector<std::string> args{"responses"};
        if (*font) args.insert(args.end(), {"--font", font});
        Preview preview(x, scratch, name, args);
        ASSERT_TRUE(preview.Find("^Edit responses: ")) << ReadWholeFile(preview.Log);
        EXPECT_EQ(preview.Reported("focus"), "Response037Edit");
        Shot before;
        ASSERT_TRUE(before.Load(x, scratch / (name + "-1.png"), preview.Window));
        EXPECT_TRUE(OnScreenAndCentred(x, before.Window)) << name;
        // Both colours showing means the editor opened with some items answered and some not.
        EXPECT_GT(before.Count(TResponseEdit::AnsweredColor()), 0) << name;
        EXPECT_GT(before.Count(TResponseEdit::UnansweredColor()), 0) << name;
        if (!*font) {
            // The count of visible boxes is checked only in the normal font.
            EXPECT_EQ(preview.Reported("visible"), "144");
        }

        x.Key("alt+e");
        Shot after;
        // Polls screenshots, overwriting the same file, until no answered-colour pixel is left. A
        // timeout is not checked here; the expectations below report it.
        WaitUntil(
            [&] {
                return after.Load(x, scratch / (name + "-2.png"), preview.Window) &&
                       after.Count(TResponseEdit::AnsweredColor()) == 0;
            },
            5000, 100);
        // Asserted because the poll may never have loaded an image, and counting a null image
        // would prove nothing.
        ASSERT_FALSE(after.Image.isNull()) << name;
        EXPECT_EQ(after.Count(TResponseEdit::AnsweredColor()), 0) << name << ": an answered box still shows";
        EXPECT_GT(after.Count(TResponseEdit::UnansweredColor()), 0) << name;
        // The invalid mark of item 31 would come back as "*": that is a
        // change, so Esc asks first; Enter answers OK.
        x.Key("Escape");
        ASSERT_TRUE(preview.Answer("Return", scratch / (name + "-3.png"))) << name << ": no question";
        EXPECT_TRUE(preview.Ended()) << ReadWholeFile(preview.Log);
        EXPECT_EQ(preview.Reported("result"), "7");
    }
}

TEST(EntryOnX, ResponseEditorMaximizedShowsEveryBox)
{
    TXSession x;
    // This test only checks the import tool indirectly, through the screenshot it takes.
    if (!x.Up() || !HaveCommand("xdotool")) ZIA_MISSING_TOOL("no X server or tools");
    TScratchDir scratch("zia-entry-x");
    Keep(scratch);
    Preview preview(x, scratch, "maximized", {"responses", "--maximized"});
    ASSERT_TRUE(preview.Find("^Edit responses: ")) << ReadWholeFile(preview.Log);
    // Maximized, all 144 boxes must be visible.
    EXPECT_EQ(preview.Reported("visible"), "144");
    x.Screenshot(scratch / "responses-maximized.png");
    x.Key("Escape");
    ASSERT_TRUE(preview.Answer("Return")) << "no question";
    EXPECT_TRUE(preview.Ended()) << ReadWholeFile(preview.Log);
}

TEST(EntryOnX, ScaleEditorTypedInByKeysInBothFonts)
{
    TXSession x;
    if (!x.Up() || !HaveCommand("xdotool") || !HaveCommand("import"))
        ZIA_MISSING_TOOL("no X server or tools");
    TScratchDir scratch("zia-entry-x");
    Keep(scratch);
    for (const char* font : {"", "30"}) {
        const std::string name = std::string("scales") + (*font ? "-large" : "");
        std::vector<std::string> args{"scales"};
        if (*font) args.insert(args.end(), {"--font", font});
        Preview preview(x, scratch, name, args);
        ASSERT_TRUE(preview.Find("^Edit scale scores: ")) << ReadWholeFile(preview.Log);
        Shot shot;
        ASSERT_TRUE(shot.Load(x, scratch / (name + "-1.png"), preview.Window));
        EXPECT_TRUE(OnScreenAndCentred(x, shot.Window)) << name;
        // The value is compared as text, so "12" must match exactly.
        EXPECT_EQ(preview.Reported("rows"), "12") << name << ": every scale in view";
        // Alt+M reaches Mechanical, whose "0" is selected; of three digits
        // typed, two fit.  No asks whether to lose the change: Enter is OK.
        x.Key("alt+m");
        // Only two of the three digits fit in the field.
        x.Type("123");
        x.Screenshot(scratch / (name + "-2.png"));  // for a person to look at (ZIA_KEEP_TEST_FILES)
        x.Key("alt+n");
        ASSERT_TRUE(preview.Answer("Return")) << name << ": no question";
        EXPECT_TRUE(preview.Ended()) << ReadWholeFile(preview.Log);
        EXPECT_EQ(preview.Reported("result"), "7");
        // No discards the typed digits, so the twelve reported scores are the ones the preview
        // started with, one per row.
        EXPECT_EQ(preview.Reported("scores"), "12 7 0 24 3 18 9 1 22 5 14 12");
    }
}

TEST(EntryOnX, EditDialogAndBothEditorsInBothFonts)
{
    TXSession x;
    if (!x.Up() || !HaveCommand("xdotool") || !HaveCommand("import"))
        ZIA_MISSING_TOOL("no X server or tools");
    TScratchDir scratch("zia-entry-x");
    Keep(scratch);
    for (const char* font : {"", "30"}) {
        const std::string name = std::string("edit") + (*font ? "-large" : "");
        std::vector<std::string> args{"edit"};
        if (*font) args.insert(args.end(), {"--font", font});
        Preview preview(x, scratch, name, args);
        ASSERT_TRUE(preview.Find("Edit Respondent Information$")) << ReadWholeFile(preview.Log);
        Shot shot;
        ASSERT_TRUE(shot.Load(x, scratch / (name + "-1.png"), preview.Window));
        EXPECT_TRUE(OnScreenAndCentred(x, shot.Window)) << name;
        EXPECT_EQ(preview.Reported("focus"), "LastNameEdit");
        // Alt+R and Alt+S open the editors over the dialog; No closes them unchanged.
        x.Key("alt+r");
        // The exact title, including respondent and language, identifies the responses editor
        // opened over the dialog.
        const std::string responses = x.WaitForWindow("^Edit responses: Lindqvist, Sam Q, #1001- English$");
        ASSERT_FALSE(responses.empty()) << name;
        x.Activate(responses);
        x.Screenshot(scratch / (name + "-responses.png"));
        x.Key("alt+n");
        // The dialog is activated again after each editor closes, so the next shortcut reaches the
        // dialog and not whatever window the manager focused.
        x.Activate(preview.Window);
        x.Key("alt+s");
        const std::string scales = x.WaitForWindow("^Edit scale scores: Lindqvist, Sam Q, #1001$");
        ASSERT_FALSE(scales.empty()) << name;
        x.Activate(scales);
        x.Screenshot(scratch / (name + "-scales.png"));
        x.Key("alt+n");
        // Several respondents in a row: Esc is Abort.
        x.Activate(preview.Window);
        x.Key("Escape");
        EXPECT_TRUE(preview.Ended()) << ReadWholeFile(preview.Log);
        EXPECT_EQ(preview.Reported("result"), "2");
    }
}

// The real program killed in the middle of an edit: the backup written after
// the eleventh focus change holds the changed respondent, and /I takes it back in.
TEST(EntryOnX, BackupOfAKilledEditImportsBack)
{
    namespace fs = std::filesystem;
    TXSession x;
    if (!x.Up() || !HaveCommand("xdotool")) ZIA_MISSING_TOOL("no X server or tools");
    TScratchDir box("zia-edit-kill");
    Keep(box);
    // The settings live under the scratch folder, and ProgramData is pointed there below, so the
    // program reads this NORVAZIA.INI.
    const std::string settings = box / "NorvaSoft for Windows";
    fs::create_directories(settings);
    for (const char* folder : {"data", "import", "tmp"}) fs::create_directories(box / folder);
    // Written with CRLF line endings. It puts the data and import folders in the scratch folder
    // and turns backups on.
    std::ofstream(settings + "/NORVAZIA.INI") << "[Directories]\r\nData=" << box / "data"
                                              << "\r\nImport=" << box / "import"
                                              << "\r\n[Backup]\r\nEnabled=1\r\n";
    {
        // Seeds GROUP.DAT with a single respondent, Alpha/Ann. The block closes and destroys the
        // store before the program opens the file.
        TZIAStore store;
        store.CreateFile(box / "data/GROUP.DAT", TZIAStore::RecordLength);
        store.Open(box / "data/GROUP.DAT");
        TRespData r;
        r.SetLastName("Alpha");
        r.SetFirstName("Ann");
        store.Add(r);
        store.Close();
    }
    auto env = x.Environment();
    env["ProgramData"] = box.Folder();
    env["TMPDIR"] = box / "tmp";
    env["XDG_RUNTIME_DIR"] = box / "tmp";
    // The edit dialog's backup goes to the documents folder when no Import folder is set: the scratch folder.
    env["HOME"] = box.Folder();
    TProgramRun run;
    ASSERT_TRUE(run.Start({std::string(ZIA_PROGRAM_DIR) + "/zia", "/DOgroup", "/E"}, env, box / "log.txt"));
    // The command line waits for the About box, which a person closes.
    const std::string about = x.WaitForWindow("^About$", 30000);
    ASSERT_FALSE(about.empty()) << ReadWholeFile(box / "log.txt");
    x.Activate(about);
    x.Key("Return");
    // The edit dialog appears only after the About box is dismissed, so this wait depends on the
    // Return above.
    const std::string window = x.WaitForWindow("Edit Respondent Information$", 30000);
    ASSERT_FALSE(window.empty()) << ReadWholeFile(box / "log.txt");
    x.Activate(window);
    x.Screenshot(box / "edit-on-program.png");
    // The focus starts in Last name: the caret goes to its end, "Zed" is added.
    x.Key("End");
    // Last name becomes "AlphaZed".
    x.Type("Zed");
    for (int i = 0; i < 11; ++i) x.Key("Tab");
    std::string backup;
    ASSERT_TRUE(WaitUntil(
        [&] {
            // Takes any file in the import folder whose name starts with "BK", has no '~', and is
            // not empty, so a file still being created or a temporary name is passed over. If
            // several match, the last one listed wins.
            for (const auto& e : fs::directory_iterator(box / "import")) {
                const std::string name = e.path().filename().string();
                if (name.rfind("BK", 0) == 0 && name.find('~') == std::string::npos &&
                    fs::file_size(e.path()) > 0)
                    backup = e.path().string();
            }
            return !backup.empty();
        },
        10000));
    // The program is killed, not closed, so the backup is all that survives of the edit.
    run.Kill();

    TProgramRun again;
    // The second run needs no display: the offscreen platform lets it import the backup into the
    // same group and exit on its own.
    ASSERT_TRUE(again.Start({std::string(ZIA_PROGRAM_DIR) + "/zia", "/DOgroup", "/I" + backup, "/XA"},
                            {{"ProgramData", box.Folder()},
                             {"TMPDIR", box / "tmp"},
                             {"XDG_RUNTIME_DIR", box / "tmp"},
                             {"QT_QPA_PLATFORM", "offscreen"}},
                            box / "log2.txt"));
    int code = -1;
    ASSERT_TRUE(again.Wait(60000, code)) << ReadWholeFile(box / "log2.txt");
    EXPECT_EQ(code, 0);
    TZIAStore store;
    store.Open(box / "data/GROUP.DAT");
    std::vector<std::string> names;
    std::int32_t ref = 0;
    // Walks the records in key order until the store reports a failure or the key comes back
    // empty. ref receives each record's reference for Read.
    for (std::string key = store.FirstKey(ref); store.LastOK() && !key.empty(); key = store.NextKey(ref)) {
        TRespData r;
        store.Read(r, ref);
        names.push_back(r.LastName() + "/" + r.FirstName());
    }
    store.Close();
    // The import adds the edited respondent as a second record and leaves the original in place.
    // "Alpha" sorts before "AlphaZed".
    EXPECT_EQ(names, (std::vector<std::string>{"Alpha/Ann", "AlphaZed/Ann"}));
}
