// The real program gives the test on a display of its own: /DO opens a
// respondent file, /A asks for every respondent whether to give the test, and
// the test window is answered by its keys, all 144 items, as a respondent
// would; /XA ends the program once the test has been given.  What the file
// holds afterwards is read back.  A screenshot of an item page at 1024 x 768
// stays in the scratch folder with ZIA_KEEP_TEST_FILES set.
#include "common/ProgramRun.h"
#include "common/ScratchDir.h"
#include "common/StandInMonitor.h"
#include "common/ToolCheck.h"
#include "common/XSession.h"
#include "data_gui/DBTestSupport.h"

#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>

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
    // The keyboard to Next (after A, B and Help; Back is hidden on item 1),
    // where it stays from item to item: Return there moves on at once.  Next
    // by its letter would not do for keys typed ahead: Qt clicks a button
    // reached by its letter a tenth of a second later, and a letter typed
    // meanwhile would answer the item still shown.
    ASSERT_EQ(XdoTool(x, "key --delay 15 Tab Tab Tab Return"), "");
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
