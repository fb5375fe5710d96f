/*
 * Exercises the main window and the small forms around it: error text formatting, window size and
 * cascade, command-line actions carried out at idle time, what closing does, the idle handler's
 * contract, the password and topmost message dialogs, and layout under a large font.
 * MainWindowFixture builds a shown main window with Output and Database children and points the
 * global Program() at all three; TearDown undoes this so each test starts from a fresh TProgram.
 * Message boxes are captured by TScriptedBoxes, so nothing waits for a person. Layout checks
 * compare fixed pixel margins and ask ClippedWidgets for anything cut off.
 */
#include "support/QtTestMain.h"
#include "support/ScratchDir.h"
#include "support/ScriptedBoxes.h"
#include "support/StandInMonitor.h"

#include "admin/window/PasswordForm.h"
#include "admin/window/SysModMessageForm.h"
#include "app/Program.h"
#include "app/Defaults.h"
#include "app/SwitchTable.h"
#include "app/ZiaError.h"
#include "database/DBForm.h"
#include "output/window/OutputForm.h"
#include "platform/qt/Focus.h"
#include "platform/qt/Fonts.h"
#include "platform/qt/Help.h"
#include "platform/qt/Idle.h"
#include "platform/qt/MessageBox.h"
#include "platform/qt/Unattended.h"
#include "shell/AboutBox.h"
#include "shell/MainForm.h"
#include "shell/ZiaApplication.h"
#include "widgets/ActionPanel.h"

#include <QAction>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Tests set Settings before calling Make, because the window is built from it, and read it
// afterwards, because the window writes values such as its size and the report language back into
// this same object.
struct MainWindowFixture : ::testing::Test {
    TDefaults Settings;
    std::unique_ptr<TMainForm> Main;
    // Raw pointers made in Make and handed to the main window with AddChild; they are never
    // deleted here, and the tests only read through them.
    TOutputForm* Output = nullptr;
    TDBForm* DB = nullptr;

    void Make(std::vector<std::string> args)
    {
        // args are the switches the window acts on, for example {"/XA"} for automatic answers or
        // {"/L2"} for a language.
        Main = std::make_unique<TMainForm>(Settings, TWinParam(args, "/x/zia"));
        // A person could answer, as on a desktop; tests of the offscreen case say so.
        Main->NobodyToAnswer = [] { return false; };
        // The global Program() is pointed at each window as it is made, which is why TearDown must
        // replace it once the windows are gone.
        Program().MainForm = Main.get();
        Output = new TOutputForm;
        Program().OutputForm = Output;
        Main->AddChild(Output);
        DB = new TDBForm;
        Program().DBForm = DB;
        Main->AddChild(DB);
        Main->show();
        Main->activateWindow();
        // Waits until the application reports itself active, as it would for a person at a
        // desktop.
        WaitFor([&] { return QGuiApplication::applicationState() == Qt::ApplicationActive; });
    }
    // Found by its object name; the tests read the child frames' positions and the active child
    // through it.
    QMdiArea* Area() const { return Main->findChild<QMdiArea*>("MdiArea"); }
    void TearDown() override
    {
        // Order matters: the idle handler is cleared first so no idle call reaches a window being
        // destroyed, then the main window goes, and only then is Program() replaced. Some tests
        // call TearDown themselves before a second Make; the repeat at the end resets an already
        // empty pointer, which does nothing.
        SetIdleHandler({});
        Main.reset();
        Program() = TProgram();
    }
};

// A font twice the usual size, as a user with poor sight would choose.
QFont LargeFont()
{
    // Only the pixel size is set, so the family stays the default; PasswordForm's test expects
    // QFontInfo to report the same 30 pixels back.
    QFont font;
    font.setPixelSize(30);
    return font;
}

template <typename T>
T* Named(const QObject* parent, const char* name)
{
    // A missing child is a non-fatal EXPECT failure that names it, and the null is still returned.
    T* child = parent->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(child, nullptr) << name;
    return child;
}

}  // namespace

// FormatError turns "code|text" into "Error <code>: <text>"; text without a bar becomes "Error:
// <text>" unless, as the cases expect, it already starts with "Error", and a code that is not a
// number keeps its letters but gets help context 0. Of the numeric codes, 2092 keeps its own
// number as help context while 2540, 3513, 500 and 1501 all expect 500, which fits the remark on
// 3513 about its part below a thousand.
TEST(MainForm, ErrorTextsAndHelpContexts)
{
    struct Case {
        const char* text;
        const char* shown;
        int help;
    };
    const Case cases[] = {
        {"2540|Find error: Unable to find record in G.DAT",
         "Error 2540: Find error: Unable to find record in G.DAT", 500},
        {"2092|x", "Error 2092: x", 2092},
        {"3513|y", "Error 3513: y", 500},  // 513 is above 500
        {"500|z", "Error 500: z", 500},
        {"1501|z", "Error 1501: z", 500},
        {"no code here", "Error: no code here", 0},
        {"Error (File too large) writing G_1.PDF", "Error (File too large) writing G_1.PDF", 0},
        {"abc|text", "Error abc: text", 0},
    };
    for (const auto& c : cases) {
        const auto shown = TMainForm::FormatError(c.text);
        EXPECT_EQ(shown.Text, c.shown) << c.text;
        EXPECT_EQ(shown.HelpContext, c.help) << c.text;
    }
    // The expected length is the 9 characters of "Error 1: " plus 255, so only the text part is
    // cut, to 255 characters.
    const auto cut = TMainForm::FormatError("1|" + std::string(400, 'm'));
    EXPECT_EQ(cut.Text.size(), std::string("Error 1: ").size() + 255);
}

TEST_F(MainWindowFixture, CaptionSizeAndChildren)
{
    Settings.ScreenWidth = 100000;  // larger than any screen: cut to it
    Settings.ScreenHeight = 300;    // below the smallest size: raised to it
    Make({});
    EXPECT_EQ(Main->windowTitle(), "NorvaSoft ZIA for Windows - Version 2.72");
    EXPECT_LE(Main->width(), QGuiApplication::primaryScreen()->availableGeometry().width());
    // A height of 300 is raised to 480, the least the window allows, while the width only has to
    // fit the screen's available area.
    EXPECT_EQ(Main->height(), 480);
    EXPECT_EQ(DB->windowTitle(), "Respondent Database");
    // Shown, the Output window has prepared its document, which names it.
    EXPECT_EQ(Output->windowTitle(), "Output - Untitled");
    EXPECT_EQ(Output->FileName(), "Untitled");
    // No frame has a close button, and close() is refused, so both children stay visible.
    for (QMdiSubWindow* sub : Area()->subWindowList()) {
        EXPECT_FALSE(sub->windowFlags().testFlag(Qt::WindowCloseButtonHint));
        sub->close();  // the user cannot close them
        EXPECT_TRUE(sub->isVisible());
    }
}

// WindowArrange cascades the two children: the older one at the origin, the active and newest one
// offset by d in both directions, both with the same width.
TEST_F(MainWindowFixture, ArrangeCascadesByOneTitleBarWithTheActiveChildInFront)
{
    Make({});
    Main->resize(900, 700);
    Main->WindowArrange();
    QMdiSubWindow* active = Area()->activeSubWindow();
    ASSERT_NE(active, nullptr);
    EXPECT_EQ(active->widget(), DB);  // the newest child
    QMdiSubWindow* other = nullptr;
    for (auto* sub : Area()->subWindowList())
        if (sub != active) other = sub;
    // d is the frame's height less its widget's, that is, the title bar and frame border; for
    // example a 330-pixel frame around a 300-pixel widget gives d = 30 and puts the active child
    // at (30, 30).
    const int d = active->height() - active->widget()->height();
    ASSERT_GT(d, 0);
    EXPECT_EQ(active->pos(), QPoint(d, d));
    EXPECT_EQ(other->pos(), QPoint(0, 0));
    // For example, with an 880-pixel viewport and d = 30 both children are 820 wide.
    EXPECT_EQ(active->width(), Area()->viewport()->width() - 2 * d);
    EXPECT_EQ(other->width(), active->width());
}

// With /XA the About box answers itself; around each HandleIdle call the handler records whether
// the loading panel was seen and later hidden, and whether AutomationGate was closed while the box
// was up.
TEST_F(MainWindowFixture, IdleHidesTheSplashAndAutoConfirmAnswersTheAboutBox)
{
    Make({"/XA"});
    bool panelSeen = false, panelHidden = false, gateClosed = false;
    SetIdleHandler([&] {
        auto* about = Main->findChild<TAboutBox*>("AboutBox");
        if (about) {
            panelSeen = panelSeen || about->LoadingPanelVisible();
            gateClosed = !Main->AutomationGate;
        }
        // The handler's result is passed straight through, so "not done" still brings the next
        // idle call.
        const bool done = Main->HandleIdle();
        if (about && !about->LoadingPanelVisible()) panelHidden = true;
        return done;
    });
    Main->HelpAbout();  // returns once Enter has answered it
    EXPECT_TRUE(panelSeen);
    EXPECT_TRUE(gateClosed);
    EXPECT_TRUE(panelHidden);
    // Once the box is gone, no arrange is left pending and the gate is open again.
    EXPECT_FALSE(Main->ArrangePending);
    EXPECT_TRUE(Main->AutomationGate);
    // The exit action follows at the next idle moment.
    EXPECT_TRUE(WaitFor([&] { return !Main->isVisible(); }));
    EXPECT_FALSE(Main->Params->AutoConfirm);  // switched off by the close
}

// Only the languages 1 to 3 are taken: /L2 sets 2, /L5 leaves 1, which is also the value set
// beforehand, and /Lx yields 0.
TEST_F(MainWindowFixture, LanguageActionTakesOnlyTheThreeEditions)
{
    struct Case {
        const char* arg;
        int language;
    };
    for (const Case c : {Case{"/L2", 2}, Case{"/L5", 1}, Case{"/Lx", 0}}) {
        // Reset on each pass, because the window writes the language into this shared Settings.
        Settings.ReportLanguage = 1;
        Make({c.arg});
        // One idle call carries out the single pending language action and clears its request
        // flag.
        Main->HandleIdle();
        EXPECT_EQ(Settings.ReportLanguage, c.language) << c.arg;
        EXPECT_FALSE(Main->Params->LanguageRequested);
        TearDown();
    }
}

TEST_F(MainWindowFixture, ActionsRunOneAnIdleCallInTheOrderOfTheSwitchTable)
{
    // Given back to front: the output document first, the language next, exit last.
    TScratchDir scratch("zia-order");
    Settings.ReportLanguage = 0;
    Make({"/X", "/L2", "/ON" + scratch.Path() + "notes"});
    // Every switch with a pending action must be one the main window carries out; otherwise a
    // switch could be accepted and never run.
    for (const TSwitch& item : SwitchTable()) {
        if (!item.Pending) continue;
        EXPECT_TRUE(Main->CarriesOut(item.Pending)) << "no action for /" << item.Letters;
    }
    // First idle call: only the output document action runs, giving a file name that contains
    // "notes", while the language request is still pending.
    Main->HandleIdle();
    EXPECT_FALSE(Main->Params->NewOutputFile);
    EXPECT_TRUE(Main->Params->LanguageRequested);
    EXPECT_NE(Output->FileName().find("notes"), std::string::npos) << Output->FileName();
    // Second call: the language is applied and the window stays shown.
    Main->HandleIdle();
    EXPECT_FALSE(Main->Params->LanguageRequested);
    EXPECT_EQ(Settings.ReportLanguage, 2);
    EXPECT_TRUE(Main->isVisible());
    // Third call: the exit closes the window and clears its request.
    Main->HandleIdle();
    EXPECT_FALSE(Main->Params->ExitRequested);
    EXPECT_FALSE(Main->isVisible());
}

// Backups past BackupDays go when the window closes: the BK and DL files, 20 days old against a
// limit of 10, are deleted, while the XX file has a name the clean-up leaves alone.
TEST_F(MainWindowFixture, ClosingDeletesOldBackupsAndRemembersTheSize)
{
    namespace fs = std::filesystem;
    TScratchDir scratch("zia-close");
    const fs::path dir = scratch.Folder();
    for (const char* name : {"BK000001.CSV", "DL000001.CSV", "XX000001.CSV"}) {
        std::ofstream((dir / name).string()) << "x";
        fs::last_write_time(dir / name, fs::file_time_type::clock::now() - std::chrono::hours(24 * 20));
    }
    Settings.ImportDirectory = dir.string();
    Settings.BackupDays = 10;
    Make({});
    Main->resize(700, 500);
    Main->close();
    EXPECT_FALSE(fs::exists(dir / "BK000001.CSV"));
    EXPECT_FALSE(fs::exists(dir / "DL000001.CSV"));
    EXPECT_TRUE(fs::exists(dir / "XX000001.CSV"));
    // The size at close is written back into Settings, the object the window was made from.
    EXPECT_EQ(Settings.ScreenWidth, 700);
    EXPECT_EQ(Settings.ScreenHeight, 500);
    fs::remove_all(dir);
}

// Errors thrown from queued events reach TZiaApplication, whose ExceptionHandler is routed to the
// main window here; a ZiaError is shown as a formatted error box, while a ZiaAbort shows nothing.
TEST_F(MainWindowFixture, ErrorsEscapingACommandAreShownAndTheProgramGoesOn)
{
    Make({"/XA"});
    auto* app = static_cast<TZiaApplication*>(QCoreApplication::instance());
    // Cleared again at the end of the test, so no later exception is handed to a window that has
    // been destroyed.
    app->ExceptionHandler = [this](const std::string& text) { Main->HandleException(text); };
    TScriptedBoxes messages;
    QTimer::singleShot(0, [] { throw ZiaError(2540, "Find error: Unable to find record in A.DAT"); });
    QTimer::singleShot(0, [] { throw ZiaAbort(2537); });
    // The wait ends at the first box; processEvents then lets the queued abort run too, so a count
    // of one shows that the abort added no box.
    WaitFor([&] { return !messages.Shown.empty(); });
    QCoreApplication::processEvents();
    ASSERT_EQ(messages.Shown.size(), 1u);  // the silent abort shows nothing
    EXPECT_EQ(messages.Shown[0].Text, "Error 2540: Find error: Unable to find record in A.DAT");
    EXPECT_EQ(messages.Shown[0].HelpContext, 500);
    EXPECT_EQ(messages.Shown[0].Kind, TMsgKind::Error);
    // Showing an error also switches off the /XA automatic answers.
    EXPECT_FALSE(Main->Params->AutoConfirm);
    app->ExceptionHandler = nullptr;
}

// Checks the idle contract: a handler that answers "not done" is called again without any further
// event, and one that answers "done" is not called until something else happens.
TEST(Idle, NotDoneAsksForTheNextCallDoneWaitsForAnEvent)
{
    int calls = 0;
    QEventLoop loop;
    TIdleHandlerScope scope([&] {
        if (++calls == 5) loop.quit();
        return calls >= 5;  // four times "not done", then done
    });
    // "Not done" brings the next call by itself: after one event the loop
    // reaches the fifth call with nothing else happening (the time limit is
    // only there for a failure).
    bool timedOut = false;
    QTimer::singleShot(10000, &loop, [&] {
        timedOut = true;
        loop.quit();
    });
    // One empty timer event is enough to start the chain of idle calls.
    QTimer::singleShot(0, [] {});
    loop.exec();
    EXPECT_FALSE(timedOut) << "the calls stopped after " << calls;
    EXPECT_EQ(calls, 5);
    // Done: the calls stop until something happens.  A busy loop would make
    // thousands in this time; a few events of the platform may come.
    RunFor(200);
    // A margin of 20 calls leaves room for platform events during the 200 ms while still catching
    // a handler that keeps running after it is done.
    EXPECT_LT(calls, 5 + 20) << "the handler is called again and again after it is done";
    // An event brings the next call.
    const int before = calls;
    QTimer::singleShot(0, [] {});
    EXPECT_TRUE(WaitFor([&] { return calls > before; }));
}

// Three wrong entries reject the dialog, each showing "Invalid password" and leaving the edit
// empty; then a password typed in lower case shows as capitals and is accepted against "Secret".
TEST(PasswordForm, ThreeWrongEntriesCancelAndLowerCaseIsAccepted)
{
    TScriptedBoxes messages;
    {
        TPasswordForm form;
        form.SetPassword("secret");
        // Queued so the clicks run inside exec(); the loop stops as soon as the form hides, so no
        // click reaches a closed form.
        QTimer::singleShot(0, [&] {
            for (int i = 0; i < 3 && form.isVisible(); ++i) {
                Named<QLineEdit>(&form, "PasswordEdit")->setText("WRONG");
                Named<QPushButton>(&form, "OKButton")->click();
            }
        });
        EXPECT_EQ(form.exec(), QDialog::Rejected);
        EXPECT_EQ(form.FailedTries(), 3);
        ASSERT_EQ(messages.Shown.size(), 3u);
        EXPECT_EQ(messages.Shown[0].Text, "Invalid password");
        EXPECT_TRUE(Named<QLineEdit>(&form, "PasswordEdit")->text().isEmpty());
    }
    {
        TPasswordForm form;
        form.SetPassword("Secret");
        auto* edit = Named<QLineEdit>(&form, "PasswordEdit");
        QTimer::singleShot(0, [&] {
            edit->setText("");
            // textEdited is emitted by hand after each inserted character, so the form's handling
            // of user edits runs as if the keys had been typed.
            for (QChar c : QStringLiteral("secret")) {
                edit->insert(c);
                emit edit->textEdited(edit->text());
            }
            Named<QPushButton>(&form, "OKButton")->click();
        });
        EXPECT_EQ(form.exec(), QDialog::Accepted);
        EXPECT_EQ(edit->text(), "SECRET");
        EXPECT_EQ(edit->echoMode(), QLineEdit::Password);
    }
}

// A 5 ms timer keeps typing a wrong entry into whichever password form is modal; after three
// refusals, one error box each, the check returns false.
TEST(PasswordForm, StartupCheckEndsTheProgramAfterThreeRefusals)
{
    TScriptedBoxes messages;
    QTimer poke;
    QObject::connect(&poke, &QTimer::timeout, [] {
        if (auto* form = qobject_cast<TPasswordForm*>(QApplication::activeModalWidget())) {
            form->findChild<QLineEdit*>("PasswordEdit")->setText("NOPE");
            form->findChild<QPushButton*>("OKButton")->click();
        }
    });
    poke.start(5);
    EXPECT_FALSE(StartupPasswordCheck("NorvaSoft ZIA for Windows", "RIGHT"));
    EXPECT_EQ(messages.Shown.size(), 3u);
}

// With one button the second stays hidden and the message sits 20 pixels from the top left; with
// two, the buttons share one width, stand 20 apart and form a centred row 20 below the message.
TEST(TopmostMessage, ButtonsLayout)
{
    TSysModMessageForm one;
    one.SetMessage("Please answer the question.");
    one.SetButtons("&Continue");
    one.LayoutForm();
    EXPECT_FALSE(Named<QPushButton>(&one, "SecondButton")->isVisibleTo(&one));
    EXPECT_EQ(Named<QLabel>(&one, "Message")->pos(), QPoint(20, 20));

    TSysModMessageForm two;
    two.SetMessage("Stop the test?");
    two.SetButtons("&Yes|&No, go back to the test");
    two.show();
    auto* first = Named<QPushButton>(&two, "FirstButton");
    auto* second = Named<QPushButton>(&two, "SecondButton");
    auto* message = Named<QLabel>(&two, "Message");
    EXPECT_TRUE(second->isVisible());
    EXPECT_EQ(first->width(), second->width());
    EXPECT_EQ(second->x(), first->x() + first->width() + 20);
    // bottom() + 1 because QRect::bottom() is the last pixel row of the rectangle, not the row
    // after it.
    EXPECT_EQ(first->y(), message->geometry().bottom() + 1 + 20);
    // The row is centred.
    const int row = second->geometry().right() + 1 - first->x();
    // One pixel is allowed because halving an odd leftover width rounds.
    EXPECT_NEAR(first->x(), (two.width() - row) / 2, 1);
    EXPECT_TRUE(ClippedWidgets(&two).isEmpty()) << ClippedWidgets(&two).join("; ").toStdString();
    // Alt+Tab is swallowed by an item of its own.
    auto* altTab = Named<QAction>(&two, "AltTabItem");
    EXPECT_EQ(altTab->shortcut(), QKeySequence(Qt::ALT | Qt::Key_Tab));
    two.close();
}

TEST(TopmostMessage, EndsTheTaskManagerAndClosesWithCancel)
{
    namespace fs = std::filesystem;
    // A stand-in for the task manager: a program under a name no real one
    // has, watched in place of the usual names, so that the watchdog ends
    // nothing the test did not start.  Its file name in capitals: the
    // watchdog compares names in lower case.
    const std::string name = StandInMonitorName();
    const TWatchedNamesScope watched({name});
    TScratchDir scratch("zia-tm");
    const fs::path fake = fs::path(scratch.Folder()) / QString::fromStdString(name).toUpper().toStdString();
    fs::copy_file("/bin/sleep", fake);
    // The parent's pid is taken before fork so the child can tell whether it was orphaned before
    // its death signal was set; in that case, or if exec fails, it exits at once.
    const pid_t parent = ::getpid();
    const pid_t child = ::fork();
    if (child == 0) {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL, 0, 0, 0);
        if (::getppid() != parent) ::_exit(126);
        ::execl(fake.c_str(), fake.c_str(), "30", nullptr);
        ::_exit(127);
    }
    ASSERT_GT(child, 0);
    // Waits until the child's process name is the capitalised copy, meaning exec has happened,
    // before the message is shown.
    ASSERT_TRUE(WaitFor([&] { return ProcessName(child) == fake.filename().string(); }))
        << "the stand-in did not start";
    // A last resort, should the watchdog never end it: the message is answered.
    QTimer lastResort;
    lastResort.setSingleShot(true);
    QObject::connect(&lastResort, &QTimer::timeout, [] {
        if (auto* message = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            message->done(QDialog::Accepted);
    });
    lastResort.start(10000);
    // Blocks while the message is up; the test expects it to end with Rejected once the watched
    // program has been killed.
    const int result = ShowTopmostMessage("Error", "Please finish the test first.", "&Continue", QFont());
    lastResort.stop();
    int status = 0;
    bool ended = false;
    // The assignment keeps ended true once waitpid has reaped the child, because a later call for
    // the same pid would no longer report it.
    WaitFor([&] { return ended = ended || ::waitpid(child, &status, WNOHANG) == child; });
    if (!ended) EndChild(child);
    // WIFSIGNALED requires death by a signal, so a child that simply ran its 30-second sleep to
    // the end fails the test.
    EXPECT_TRUE(ended && WIFSIGNALED(status)) << "the watchdog did not end the stand-in";
    EXPECT_EQ(result, QDialog::Rejected);
}

// At 150 by 300 the panel keeps 10-pixel margins: the heading at (10, 10) and 130 wide (150 - 2 *
// 10), the bevel from 10 below the heading to 10 above the bottom, and the inner shape one pixel
// inside the bevel.
TEST(ActionPanel, LaysOutHeadingBevelAndShape)
{
    TActionPanel panel;
    panel.resize(150, 300);
    panel.SetHeading("Process?");
    EXPECT_EQ(panel.Heading(), "Process?");
    auto* heading = Named<QLabel>(&panel, "HeadingLabel");
    EXPECT_EQ(heading->geometry().topLeft(), QPoint(10, 10));
    EXPECT_EQ(heading->width(), 130);
    const QRect bevel = Named<QFrame>(&panel, "InnerBevel")->geometry();
    EXPECT_EQ(bevel.left(), 10);
    EXPECT_EQ(bevel.top(), heading->geometry().bottom() + 1 + 10);
    EXPECT_EQ(bevel.bottom() + 1, 300 - 10);
    EXPECT_EQ(Named<QFrame>(&panel, "InnerShape")->geometry(),
              QRect(1, 1, bevel.width() - 2, bevel.height() - 2));
    // A new panel's heading is "Action" until SetHeading changes it.
    EXPECT_EQ(TActionPanel().Heading(), "Action");

    // A large font: the margins grow, and the panel asks for the width its heading needs.
    TActionPanel large;
    large.setFont(LargeFont());
    large.SetHeading("Save changes?");
    // Sized to its own width hint, so the clip check shows that the hint is wide enough for the
    // heading at 30 pixels.
    large.resize(large.sizeHint().width(), 300);
    large.show();
    EXPECT_GT(Named<QLabel>(&large, "HeadingLabel")->x(), 10);
    EXPECT_TRUE(ClippedWidgets(&large).isEmpty()) << ClippedWidgets(&large).join("; ").toStdString();
}

// What a window reports as cut off, for failure messages.
std::string Clipped(const QWidget* window) { return ClippedWidgets(window).join("; ").toStdString(); }

TEST_F(MainWindowFixture, MenuCommandsAreNamedAndFiredByName)
{
    Make({});
    // Every menu and command has a name, so tests and scripts find it.
    QStringList unnamed;
    // Checks only the menu bar's menus and the items one level down.
    for (QAction* menu : Main->menuBar()->actions()) {
        if (menu->objectName().isEmpty()) unnamed << menu->text();
        if (menu->menu())
            for (QAction* item : menu->menu()->actions())
                if (item->objectName().isEmpty()) unnamed << item->text();
    }
    EXPECT_TRUE(unnamed.isEmpty()) << unnamed.join(", ").toStdString();

    // Help, Contents and the status line's label open the contents.
    std::vector<std::string> pages;
    // The help viewer is swapped for a recorder and the previous one restored afterwards, so no
    // real help opens.
    const THelpViewer viewer = SetHelpViewer([&](const std::string& page) { pages.push_back(page); });
    Named<QAction>(Main.get(), "HelpContentsItem")->trigger();
    // A button release on the status line's help label opens the contents, so both routes record
    // the page for context 0.
    QMouseEvent click(QEvent::MouseButtonRelease, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
    QApplication::sendEvent(Named<QLabel>(Main.get(), "HelpLabel"), &click);
    SetHelpViewer(viewer);
    EXPECT_EQ(pages, std::vector<std::string>(2, HelpPageFor(0)));

    Named<QAction>(Main.get(), "WindowOutputItem")->trigger();
    EXPECT_EQ(Area()->activeSubWindow(), Named<QMdiSubWindow>(Main.get(), "OutputFormFrame"));
    Named<QAction>(Main.get(), "WindowDatabaseItem")->trigger();
    EXPECT_EQ(Area()->activeSubWindow(), Named<QMdiSubWindow>(Main.get(), "DBFormFrame"));

    // Help, About opens the box; its OK button, found by name, closes it.
    bool aboutSeen = false;
    // Queued before trigger() so it runs inside the About box's modal loop and clicks OK;
    // afterwards the box must no longer be found as a child.
    QTimer::singleShot(0, [&] {
        if (auto* box = Main->findChild<TAboutBox*>("AboutBox")) {
            aboutSeen = box->isVisible();
            box->findChild<QPushButton*>("OKButton")->click();
        }
    });
    Named<QAction>(Main.get(), "HelpAboutItem")->trigger();
    EXPECT_TRUE(aboutSeen);
    EXPECT_EQ(Main->findChild<TAboutBox*>("AboutBox"), nullptr);

    Named<QAction>(Main.get(), "FileExitItem")->trigger();
    EXPECT_FALSE(Main->isVisible());
}

// Unattended() follows the automatic answers: on with /XA, off after an error or a close, back on
// with SetAutoConfirm(true), and off once the window is destroyed even while they were on.
TEST_F(MainWindowFixture, UnattendedLastsAsLongAsTheAutomaticAnswers)
{
    Make({"/XA"});
    EXPECT_TRUE(Unattended());
    TScriptedBoxes messages;
    Main->HandleException("2092|x");  // an error switches the answers off
    EXPECT_FALSE(Unattended());
    Main->SetAutoConfirm(true);
    EXPECT_TRUE(Unattended());
    Main->close();  // so does closing
    EXPECT_FALSE(Unattended());
    Main->SetAutoConfirm(true);
    Main.reset();
    EXPECT_FALSE(Unattended());
    // A new window without /XA starts attended, so nothing carries over in the global state.
    TearDown();
    Make({});
    EXPECT_FALSE(Unattended());
}

// At the smallest size, 640 by 480, the arranged database frame must be at least 360 by 340, and
// neither child may clip a widget or fall below its minimum size hint; the same holds after the
// database form gets a 30-pixel font.
TEST_F(MainWindowFixture, AtTheSmallestSizeAndWithALargeFontTheDatabaseWindowShowsEverything)
{
    Make({});
    Main->resize(640, 480);
    Main->WindowArrange();
    // Lets pending layout and resize events settle before sizes are read.
    QCoreApplication::processEvents();
    auto* frame = Named<QMdiSubWindow>(Main.get(), "DBFormFrame");
    EXPECT_GE(frame->width(), 360);
    EXPECT_GE(frame->height(), 340);
    for (QWidget* child : {static_cast<QWidget*>(DB), static_cast<QWidget*>(Output)}) {
        EXPECT_TRUE(ClippedWidgets(child).isEmpty()) << Clipped(child);
        EXPECT_TRUE(child->width() >= child->minimumSizeHint().width() &&
                    child->height() >= child->minimumSizeHint().height())
            << child->objectName().toStdString();
    }
    DB->setFont(LargeFont());
    Main->WindowArrange();
    QCoreApplication::processEvents();
    EXPECT_TRUE(ClippedWidgets(DB).isEmpty()) << Clipped(DB);
    EXPECT_GE(DB->height(), DB->minimumSizeHint().height());
    EXPECT_GE(DB->width(), DB->minimumSizeHint().width());
}

// At 600 by 400 the action panel is 150 wide at the right with 10-pixel margins, the response
// panel fills the rest less 20, and the label and list inside it keep 10-pixel margins.
TEST(DBForm, KeepsTheGivenDistancesAndALargeFontClipsNothing)
{
    TDBForm form;
    form.resize(600, 400);
    form.show();
    QCoreApplication::processEvents();
    auto* panel = Named<TActionPanel>(&form, "ActionPanel");
    auto* resp = Named<QFrame>(&form, "RespPanel");
    auto* status = Named<QLabel>(&form, "StatusPanel");
    auto* label = Named<QLabel>(&form, "RespFileLabel");
    auto* list = Named<QListView>(&form, "RespListBox");
    EXPECT_EQ(panel->geometry(), QRect(600 - 10 - 150, 10, 150, 400 - 20));
    // Height 400 - status - 25 is 10 above, 5 between the panel and the status line, and 10 below;
    // a 20-pixel status line gives a 355-pixel panel and a status line from y 370 to 390.
    EXPECT_EQ(resp->geometry(), QRect(10, 10, panel->x() - 20, 400 - status->height() - 25));
    EXPECT_EQ(status->geometry(), QRect(10, resp->height() + 15, resp->width(), status->height()));
    EXPECT_EQ(label->geometry().topLeft(), QPoint(10, 10));
    EXPECT_EQ(label->width(), resp->width() - 20);
    const int listTop = label->geometry().bottom() + 1 + 10;
    // The list stops 10 pixels short of the panel's bottom edge.
    EXPECT_EQ(list->geometry(), QRect(10, listTop, resp->width() - 20, resp->height() - 10 - listTop));
    EXPECT_EQ(status->text(), "Record 0 of 0, 0 selected");
    EXPECT_TRUE(ClippedWidgets(&form).isEmpty()) << Clipped(&form);

    form.setFont(LargeFont());
    // Grown to its minimum size hint at the large font but never below 600 by 400, so nothing is
    // clipped only if that hint covers every widget.
    form.resize(form.minimumSizeHint().expandedTo(QSize(600, 400)));
    QCoreApplication::processEvents();
    EXPECT_TRUE(ClippedWidgets(&form).isEmpty()) << Clipped(&form);
    // The panel width and the outer margin grow with the font rather than staying fixed.
    EXPECT_GT(panel->width(), 150);
    EXPECT_GT(resp->x(), 10);
}

// The layout is worked out from the font: the prompt at x 10, the edit 10 to its right, and the
// form as wide as the wider of the edit row plus 10 and the two buttons plus 30; for example an
// edit ending at 290 and two 75-pixel buttons give max(300, 180) = 300. OK ends 5 left of the
// centre and Cancel starts 5 right of it.
TEST(PasswordForm, LaysOutFromItsFont)
{
    TPasswordForm form;
    form.SetPrompt("Enter security password ...");
    auto* label = Named<QLabel>(&form, "PromptLabel");
    auto* edit = Named<QLineEdit>(&form, "PasswordEdit");
    auto* ok = Named<QPushButton>(&form, "OKButton");
    auto* cancel = Named<QPushButton>(&form, "CancelButton");
    EXPECT_EQ(label->x(), 10);
    EXPECT_EQ(edit->x(), label->geometry().right() + 1 + 10);
    EXPECT_EQ(form.width(), std::max(edit->geometry().right() + 1 + 10, ok->width() + cancel->width() + 30));
    EXPECT_EQ(ok->geometry().right() + 1, form.width() / 2 - 5);
    EXPECT_EQ(cancel->x(), form.width() / 2 + 5);
    EXPECT_TRUE(ClippedWidgets(&form).isEmpty()) << Clipped(&form);
    // A longer prompt widens the box.
    const int before = form.width();
    form.SetPrompt("Enter the security password to end the administration ...");
    EXPECT_GT(form.width(), before);
    EXPECT_TRUE(ClippedWidgets(&form).isEmpty()) << Clipped(&form);

    form.setFont(LargeFont());
    EXPECT_GT(label->x(), 10);
    EXPECT_TRUE(ClippedWidgets(&form).isEmpty()) << Clipped(&form);
    EXPECT_EQ(QFontInfo(edit->font()).pixelSize(), 30);  // the edit follows the form's font
    EXPECT_GE(edit->height(), QFontMetrics(edit->font()).height());
    // A star for each character typed.
    EXPECT_EQ(edit->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, edit), '*');
}

TEST(TopmostMessage, ALargeFontClipsNothing)
{
    TSysModMessageForm form;
    form.setFont(LargeFont());
    form.SetMessage(
        "The administration is not finished. Please answer the remaining questions before you leave.");
    form.SetButtons("&Continue|&Stop");
    form.LayoutForm();
    EXPECT_TRUE(ClippedWidgets(&form).isEmpty()) << Clipped(&form);
    // The message's left margin is whatever FontScaled makes of 20 at the large font, not a fixed
    // 20.
    EXPECT_EQ(Named<QLabel>(&form, "Message")->x(), FontScaled(LargeFont(), 20));
}

TEST(AboutBox, LoadingPanelCoversTheBoxAndALargeFontClipsNothing)
{
    // Each pass builds a fresh box, once with the default font and once at 30 pixels; the loading
    // panel must cover the whole box while it shows, and nothing may be clipped either before or
    // after it is hidden.
    for (const bool large : {false, true}) {
        TAboutBox box;
        if (large) box.setFont(LargeFont());
        box.show();
        QCoreApplication::processEvents();
        EXPECT_TRUE(box.LoadingPanelVisible());
        EXPECT_EQ(Named<QLabel>(&box, "LoadingPanel")->geometry(), box.rect());
        EXPECT_TRUE(ClippedWidgets(&box).isEmpty()) << Clipped(&box);
        box.HideLoadingPanel();
        EXPECT_FALSE(box.LoadingPanelVisible());
        EXPECT_TRUE(ClippedWidgets(&box).isEmpty()) << Clipped(&box);
        // The lines wrap rather than leave the screen.
        EXPECT_LE(box.frameGeometry().width(), box.screen()->availableGeometry().width());
    }
}
