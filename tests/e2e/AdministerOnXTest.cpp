// The real program gives the test on a display of its own: /DO opens a
// respondent file, /A asks for every respondent whether to give the test, and
// the test window is answered by its keys, all 144 items, as a respondent
// would; /XA ends the program once the test has been given.  What the file
// holds afterwards is read back.  A screenshot of an item page at 1024 x 768
// stays in the scratch folder with ZIA_KEEP_TEST_FILES set.
#include "support/ProgramRun.h"
#include "support/ScratchDir.h"
#include "support/StandInMonitor.h"
#include "support/ToolCheck.h"
#include "support/XSession.h"
#include "support/RespondentFiles.h"
#include "io/Import.h"

#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>

namespace fs = std::filesystem;

namespace {

const std::string kProgram = std::string(ZIA_PROGRAM_DIR) + "/zia";
const std::string kTestCaption = "Zelvenor Interest Assessment";

// xdotool with these arguments on the session's display; its output without
// the line end.  Every call has a time limit.
std::string XdoTool(const TXSession& x, const std::string& arguments)
{
    FILE* pipe = ::popen(
        ("DISPLAY=" + x.Display() + " timeout 10 xdotool " + arguments + " 2>/dev/null").c_str(), "r");
    if (!pipe) return {};
    char buffer[256] = {};
    std::string out;
    while (std::fgets(buffer, sizeof buffer, pipe)) out += buffer;
    ::pclose(pipe);
    while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
    return out;
}

std::string ActiveWindow(const TXSession& x) { return XdoTool(x, "getactivewindow"); }
std::string WindowName(const TXSession& x, const std::string& id)
{
    return XdoTool(x, "getwindowname " + id);
}

// Whether the window manager is told the window is a dialog.
bool IsDialog(const TXSession& x, const std::string& id)
{
    FILE* pipe = ::popen(
        ("DISPLAY=" + x.Display() + " timeout 10 xprop -id " + id + " _NET_WM_WINDOW_TYPE 2>/dev/null")
            .c_str(),
        "r");
    if (!pipe) return false;
    char buffer[256] = {};
    std::string out;
    while (std::fgets(buffer, sizeof buffer, pipe)) out += buffer;
    ::pclose(pipe);
    return out.find("_NET_WM_WINDOW_TYPE_DIALOG") != std::string::npos;
}

// The question box of the next respondent: a dialog with the keyboard, not
// one already answered, titled with the main window's caption as every box
// of the program is once the main window exists (so never "About" nor the
// test).  Empty when none came within ms.
std::string WaitForQuestion(const TXSession& x, const std::vector<std::string>& answered, int ms = 20000)
{
    std::string found;
    WaitUntil(
        [&] {
            const std::string id = ActiveWindow(x);
            if (id.empty() || std::find(answered.begin(), answered.end(), id) != answered.end()) return false;
            const std::string name = WindowName(x, id);
            if (name != "NorvaSoft ZIA for Windows - Version 2.72" || !IsDialog(x, id)) return false;
            found = id;
            return true;
        },
        ms, 50);
    return found;
}

// The answer the test gives to item i (1 to 144).
char PatternAnswer(int item) { return item % 3 == 0 ? 'A' : 'B'; }

bool SameImage(const std::string& a, const std::string& b)
{
    const QImage first(QString::fromStdString(a)), second(QString::fromStdString(b));
    return !first.isNull() && first == second;
}

}  // namespace

TEST(AdministerOnX, TheRealProgramGivesTheTestToTheRespondentsAnsweredYes)
{
    if (!HaveCommand("xdotool") || !HaveCommand("xprop") || !HaveCommand("import"))
        ZIA_MISSING_TOOL("xdotool, xprop or import missing");
    TScratchDir scratch("zia-administer-x");
    const std::string settings = scratch / "NorvaSoft for Windows", data = scratch / "data";
    for (const std::string& folder : {settings, data, scratch / "tmp"}) fs::create_directories(folder);
    fs::permissions(scratch / "tmp", fs::perms::owner_all, fs::perm_options::replace);
    std::ofstream(settings + "/NORVAZIA.INI") << "[Directories]\r\nData=" << data << "\r\n";
    // Key order and name order agree, so the first question is for Abbott.
    std::vector<TRespData> people = {Person("Abbott", "Ann", "101"), Person("Zimmer", "Zoe", "102", "M", 41)};
    for (TRespData& r : people) r.SetResponsesText(std::string(ZIA_ITEMS, '*'));
    const std::string file = data + "/GROUP.DAT";
    MakeRespondentFile(file, people);

    TXSession x(1024, 768);
    if (!x.Up()) ZIA_MISSING_TOOL("no X server");
    auto env = x.Environment();
    env["ProgramData"] = scratch.Folder();
    env["TMPDIR"] = scratch / "tmp";
    env["XDG_RUNTIME_DIR"] = scratch / "tmp";
    // The documents folder (where a backup goes when no Import folder is set) is the scratch folder too.
    env["HOME"] = scratch.Folder();
    // No session bus: the screen saver is not this test's business.
    env["DBUS_SESSION_BUS_ADDRESS"] = "unix:path=" + scratch / "no-bus";
    // The topmost messages' watchdog watches a stand-in's name only: it ends
    // no process monitor this test did not start.
    env["ZIA_WATCHED_PROCESSES"] = StandInMonitorName();
    const std::string log = scratch / "log.txt";
    const auto evidence = [&] {
        const std::string shot = scratch / "failure.png";
        return (x.Screenshot(shot) ? "screen: " + shot + "\n" : std::string()) +
               "active: " + WindowName(x, ActiveWindow(x)) + "\n" + ReadWholeFile(log);
    };
    if (std::getenv("ZIA_KEEP_TEST_FILES")) std::cout << "files in " << scratch.Path() << "\n";

    TProgramRun run;  // killed by its destructor when the test fails on the way
    ASSERT_TRUE(run.Start({kProgram, "/DOgroup", "/A", "/XA"}, env, log));

    // "Administer ZIA to Ann Abbott?": Yes.
    std::vector<std::string> answered;
    const std::string first = WaitForQuestion(x, answered);
    ASSERT_FALSE(first.empty()) << "no question for the first respondent\n" << evidence();
    answered.push_back(first);
    ASSERT_TRUE(x.Key("y"));

    // The test window, with the keyboard; its help page first.
    const std::string test = x.WaitForWindow("^" + kTestCaption + "$");
    ASSERT_FALSE(test.empty()) << "no test window\n" << evidence();
    ASSERT_TRUE(WaitUntil([&] { return ActiveWindow(x) == test; }, 10000)) << evidence();
    const std::string helpShot = scratch / "help-page.png", itemShot = scratch / "item-page.png";
    ASSERT_TRUE(x.Screenshot(helpShot));
    // OK on the help page; item 1 answered by its letter.
    ASSERT_EQ(XdoTool(x, std::string("key --delay 15 Return ") + char(std::tolower(PatternAnswer(1)))), "");
    // For looking at: the screen once it no longer shows the help page.
    ASSERT_TRUE(WaitUntil([&] { return x.Screenshot(itemShot) && !SameImage(helpShot, itemShot); }, 10000))
        << evidence();
    // Return on an item moves on as Next does, wherever the focus is.
    ASSERT_EQ(XdoTool(x, "key --delay 15 Return"), "");
    // Items 2 to 144, a few at a time: each an answer's letter, then Return.
    for (int item = 2; item <= ZIA_ITEMS;) {
        std::string keys;
        for (int n = 0; n < 12 && item <= ZIA_ITEMS; ++n, ++item)
            keys += std::string(" ") + char(std::tolower(PatternAnswer(item))) + " Return";
        // An unanswered item would show its message over the test window.
        ASSERT_TRUE(WaitUntil([&] { return ActiveWindow(x) == test; }, 5000)) << evidence();
        ASSERT_EQ(XdoTool(x, "key --delay 15" + keys), "") << evidence();
    }
    // The closing page, with the keyboard on Finished: Return ends the test.
    ASSERT_TRUE(x.Key("Return"));
    ASSERT_TRUE(x.WaitForWindowGone("^" + kTestCaption + "$", 10000)) << "the test did not end\n"
                                                                      << evidence();

    // "Administer ZIA to Zoe Zimmer?": No.
    const std::string second = WaitForQuestion(x, answered);
    ASSERT_FALSE(second.empty()) << "no question for the second respondent\n" << evidence();
    ASSERT_TRUE(x.Key("n"));
    // /XA ends the program once the test has been given.
    int code = -1;
    ASSERT_TRUE(run.Wait(20000, code)) << "the program did not end\n" << evidence();
    EXPECT_EQ(code, 0) << ReadWholeFile(log);

    std::string pattern;
    for (int item = 1; item <= ZIA_ITEMS; ++item) pattern += PatternAnswer(item);
    const std::vector<TRespData> stored = ReadAll(file);
    ASSERT_EQ(LastNames(stored), (std::vector<std::string>{"Abbott", "Zimmer"}));
    EXPECT_EQ(stored[0].ResponsesText(), pattern);
    EXPECT_EQ(stored[0].FirstName(), "Ann");
    EXPECT_EQ(stored[0].IDNumber(), "101");
    EXPECT_EQ(stored[1].ResponsesText(), std::string(ZIA_ITEMS, '*'));
    EXPECT_EQ(stored[1].FirstName(), "Zoe");
    EXPECT_EQ(stored[1].Age, 41);
}

namespace {

// A scratch setting for the real program: the settings folder, the Data and
// Import folders, a respondent file of the people given, and the display.
struct TProgramSetup {
    TScratchDir Scratch{"zia-administer-x"};
    std::string Settings, Data, Import, File;
    std::map<std::string, std::string> Env;
    TProgramSetup(TXSession& x, const std::vector<TRespData>& people)
    {
        Settings = Scratch / "NorvaSoft for Windows";
        Data = Scratch / "data";
        Import = Scratch / "import";
        for (const std::string& folder : {Settings, Data, Import, Scratch / "tmp"})
            fs::create_directories(folder);
        fs::permissions(Scratch / "tmp", fs::perms::owner_all, fs::perm_options::replace);
        std::ofstream(Settings + "/NORVAZIA.INI")
            << "[Directories]\r\nData=" << Data << "\r\nImport=" << Import << "\r\n[Backup]\r\nEnabled=1\r\n";
        File = Data + "/GROUP.DAT";
        MakeRespondentFile(File, people);
        Env = x.Environment();
        Env["ProgramData"] = Scratch.Folder();
        Env["TMPDIR"] = Scratch / "tmp";
        Env["XDG_RUNTIME_DIR"] = Scratch / "tmp";
        Env["HOME"] = Scratch.Folder();
        Env["DBUS_SESSION_BUS_ADDRESS"] = "unix:path=" + Scratch / "no-bus";
    }
    // The backup files (BK...CSV) in the Import folder.
    std::vector<std::string> Backups(const char* extension = ".CSV") const
    {
        std::vector<std::string> found;
        for (const auto& e : fs::directory_iterator(Import))
            if (e.path().filename().string().rfind("BK", 0) == 0 && e.path().extension() == extension)
                found.push_back(e.path().string());
        return found;
    }
};

// The About box a start without /XA shows until someone closes it: closed
// by its key.
bool CloseAbout(const TXSession& x)
{
    const std::string about = x.WaitForWindow("^About$");
    if (about.empty()) return false;
    x.Activate(about);
    return x.Key("Return") && x.WaitForWindowGone("^About$");
}

// The responses a backup file holds: the comma-delimited record after the
// header, its 144 answers as the export writes them.
std::string BackupAnswers(const std::string& file)
{
    TImportCommaDelim in;
    try {
        in.Open(file);
        TRespData r;
        const bool read = in.ReadRecord(r);
        in.Close();
        return read ? r.ResponsesText() : "";
    } catch (const std::exception&) {
        return "";
    }
}

}  // namespace

// The respondent's keys on the real test window: B then Enter keeps B and
// goes on; Backspace and Alt+Left go back; Enter on an answered item never
// changes it; Alt+A and Alt+B choose.  What the file holds afterwards is
// read back.  A screenshot of item 1 with B chosen is kept for looking at.
TEST(AdministerOnX, TheRespondentsKeysOnTheItemPages)
{
    if (!HaveCommand("xdotool") || !HaveCommand("import")) ZIA_MISSING_TOOL("xdotool or import missing");
    TXSession x(1024, 768);
    if (!x.Up()) ZIA_MISSING_TOOL("no X server");
    std::vector<TRespData> people = {Person("Abbott", "Ann", "101")};
    people[0].SetResponsesText(std::string(ZIA_ITEMS, '*'));
    TProgramSetup setup(x, people);
    if (std::getenv("ZIA_KEEP_TEST_FILES")) std::cout << "files in " << setup.Scratch.Path() << "\n";
    const std::string log = setup.Scratch / "log.txt";
    TProgramRun run;
    ASSERT_TRUE(run.Start({kProgram, "/DOgroup", "/A", "/XA"}, setup.Env, log));
    ASSERT_FALSE(WaitForQuestion(x, {}).empty()) << ReadWholeFile(log);
    ASSERT_TRUE(x.Key("y"));
    const std::string test = x.WaitForWindow("^" + kTestCaption + "$");
    ASSERT_FALSE(test.empty()) << ReadWholeFile(log);
    ASSERT_TRUE(WaitUntil([&] { return ActiveWindow(x) == test; }, 10000));
    // Help page OK; item 1: B, and the screen looked at with B chosen.
    ASSERT_EQ(XdoTool(x, "key --delay 40 Return b"), "");
    const std::string shot = setup.Scratch / "item1-b.png";
    ASSERT_TRUE(WaitUntil([&] { return x.Screenshot(shot); }, 5000));
    // Enter: on to item 2, item 1 keeps B.  A, Backspace: back to item 1.
    // Enter, Enter: items 1 and 2 unchanged, on to item 3.  Alt+B, Alt+Left:
    // item 3 B, back to item 2.  Enter, Enter: item 4.  A, Enter; then the
    // test is closed.
    ASSERT_EQ(
        XdoTool(x, "key --delay 40 Return a BackSpace Return Return alt+b alt+Left Return Return a Return"),
        "");
    ASSERT_TRUE(WaitUntil([&] { return ActiveWindow(x) == test; }, 5000)) << "a message came up";
    ASSERT_TRUE(x.Key("alt+F4"));
    ASSERT_TRUE(x.WaitForWindowGone("^" + kTestCaption + "$", 10000)) << ReadWholeFile(log);
    int code = -1;
    ASSERT_TRUE(run.Wait(20000, code)) << "the program did not end\n" << ReadWholeFile(log);
    EXPECT_EQ(code, 0) << ReadWholeFile(log);
    const std::vector<TRespData> stored = ReadAll(setup.File);
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].ResponsesText(), "BABA" + std::string(ZIA_ITEMS - 4, '*'));
}

// The program killed during a test, at item 28: the backup holds all 27
// answers given, and the next start names the backup once, in a notice, and
// tells how to import it.
TEST(AdministerOnX, AKilledTestKeepsEveryAnswerAndIsToldOfAtTheNextStart)
{
    if (!HaveCommand("xdotool") || !HaveCommand("import")) ZIA_MISSING_TOOL("xdotool or import missing");
    TXSession x(1024, 768);
    if (!x.Up()) ZIA_MISSING_TOOL("no X server");
    std::vector<TRespData> people = {Person("Abbott", "Ann", "101")};
    people[0].SetResponsesText(std::string(ZIA_ITEMS, '*'));
    TProgramSetup setup(x, people);
    if (std::getenv("ZIA_KEEP_TEST_FILES")) std::cout << "files in " << setup.Scratch.Path() << "\n";
    const std::string log = setup.Scratch / "log.txt";
    {
        TProgramRun run;
        ASSERT_TRUE(run.Start({kProgram, "/DOgroup", "/A"}, setup.Env, log));
        ASSERT_TRUE(CloseAbout(x)) << ReadWholeFile(log);
        ASSERT_FALSE(WaitForQuestion(x, {}).empty()) << ReadWholeFile(log);
        ASSERT_TRUE(x.Key("y"));
        const std::string test = x.WaitForWindow("^" + kTestCaption + "$");
        ASSERT_FALSE(test.empty()) << ReadWholeFile(log);
        ASSERT_TRUE(WaitUntil([&] { return ActiveWindow(x) == test; }, 10000));
        std::string keys = "key --delay 15 Return";
        std::string given;
        for (int item = 1; item <= 27; ++item) {
            given += PatternAnswer(item);
            keys += std::string(" ") + char(std::tolower(PatternAnswer(item))) + " Return";
        }
        ASSERT_EQ(XdoTool(x, keys), "");
        // Each turn is written as it happens: the 27 answers are in the backup
        // while item 28 is on the screen.
        const std::string expected = given + std::string(ZIA_ITEMS - 27, '*');
        std::string backup;
        EXPECT_TRUE(WaitUntil(
            [&] {
                const auto files = setup.Backups();
                backup = files.size() == 1 ? files[0] : "";
                return !backup.empty() && BackupAnswers(backup) == expected;
            },
            10000))
            << "the backup holds " << (backup.empty() ? "nothing" : BackupAnswers(backup));
        EXPECT_EQ(setup.Backups(".RUN").size(), 1u) << "a test under way leaves its note";
        run.Kill();  // SIGKILL, and waited for
    }
    const std::vector<std::string> backups = setup.Backups();
    ASSERT_EQ(backups.size(), 1u);
    std::string given;
    for (int item = 1; item <= 27; ++item) given += PatternAnswer(item);
    EXPECT_EQ(BackupAnswers(backups[0]), given + std::string(ZIA_ITEMS - 27, '*'));

    // The next start: one notice, over the main window, after the splash.
    const std::string again = setup.Scratch / "again.txt";
    TProgramRun run;
    ASSERT_TRUE(run.Start({kProgram}, setup.Env, again));
    ASSERT_TRUE(CloseAbout(x)) << ReadWholeFile(again);
    const std::string notice = WaitForQuestion(x, {});
    ASSERT_FALSE(notice.empty()) << "no notice\n" << ReadWholeFile(again);
    const std::string shot = setup.Scratch / "notice.png";
    EXPECT_TRUE(x.Screenshot(shot));
    ASSERT_TRUE(x.Key("Return"));
    EXPECT_TRUE(WaitUntil([&] { return setup.Backups(".RUN").empty(); }, 5000)) << "the notice was not shown";
    EXPECT_EQ(setup.Backups().size(), 1u) << "the backup stays";
    run.Stop();

    // Told once: a third start shows no notice.
    TProgramRun third;
    const std::string thirdLog = setup.Scratch / "third.txt";
    ASSERT_TRUE(third.Start({kProgram}, setup.Env, thirdLog));
    ASSERT_TRUE(CloseAbout(x)) << ReadWholeFile(thirdLog);
    EXPECT_TRUE(WaitForQuestion(x, {}, 4000).empty()) << "a second notice";
    third.Stop();
}
