#include "common/ScratchDir.h"
#include "common/QtTestMain.h"

#include "admin/WinPass.h"
#include "admin/WinSMsg.h"
#include "shell/AboutBox.h"
#include "app/Program.h"
#include "widgets/WinAct.h"
#include "app/WinIni.h"
#include "shell/ZIAMain.h"
#include "shell/ZiaApplication.h"
#include "app/ZiaError.h"
#include "data/DBForm.h"
#include "output/OutputForm.h"
#include "platform/Idle.h"
#include "platform/MessageBox.h"

#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <filesystem>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Collects every message box instead of showing it, answering with its first button.
struct ScriptedMessages {
    std::vector<TShownMessage> Shown;
    TMessageScript Previous;
    ScriptedMessages()
    {
        Previous = SetMessageScript([this](const TShownMessage& m) {
            Shown.push_back(m);
            return QMessageBox::Ok;
        });
    }
    ~ScriptedMessages() { SetMessageScript(std::move(Previous)); }
};

struct MainWindowFixture : ::testing::Test {
    TDefaults Settings;
    std::unique_ptr<TMainForm> Main;
    TOutputForm* Output = nullptr;
    TDBForm* DB = nullptr;

    void Make(std::vector<std::string> args)
    {
        Main = std::make_unique<TMainForm>(Settings, TWinParam(args, "/x/zia"));
        Program().MainForm = Main.get();
        Output = new TOutputForm;
        Program().OutputForm = Output;
        Main->AddChild(Output);
        DB = new TDBForm;
        Program().DBForm = DB;
        Main->AddChild(DB);
        Main->show();
        Main->activateWindow();
        WaitFor([&] { return QGuiApplication::applicationState() == Qt::ApplicationActive; });
    }
    void TearDown() override
    {
        SetIdleHandler({});
        Main.reset();
        Program() = TProgram();
    }
};

}  // namespace

TEST(MainForm, ErrorTextsAndHelpContexts)
{
    struct Case { const char* text; const char* shown; int help; };
    const Case cases[] = {
        {"2540|Find error: Unable to find record in G.DAT", "Error 2540: Find error: Unable to find record in G.DAT", 500},
        {"2092|x", "Error 2092: x", 2092},
        {"3513|y", "Error 3513: y", 500},  // 513 is above 500
        {"500|z", "Error 500: z", 500},
        {"1501|z", "Error 1501: z", 500},
        {"no code here", "Error : no code here", 0},
        {"abc|text", "Error abc: text", 0},
    };
    for (const auto& c : cases) {
        const auto shown = TMainForm::FormatError(c.text);
        EXPECT_EQ(shown.Text, c.shown) << c.text;
        EXPECT_EQ(shown.HelpContext, c.help) << c.text;
    }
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
    EXPECT_EQ(Main->height(), 480);
    EXPECT_EQ(DB->windowTitle(), "Respondent Database");
    EXPECT_EQ(Output->windowTitle(), "Output");
    EXPECT_EQ(Output->FileName(), "Untitled");
    for (QMdiSubWindow* sub : Main->MdiArea->subWindowList()) {
        EXPECT_FALSE(sub->windowFlags().testFlag(Qt::WindowCloseButtonHint));
        sub->close();  // the user cannot close them
        EXPECT_TRUE(sub->isVisible());
    }
}

TEST_F(MainWindowFixture, ArrangeCascadesByOneTitleBarWithTheActiveChildInFront)
{
    Make({});
    Main->resize(900, 700);
    Main->WindowArrange();
    QMdiSubWindow* active = Main->MdiArea->activeSubWindow();
    ASSERT_NE(active, nullptr);
    EXPECT_EQ(active->widget(), DB);  // the newest child
    QMdiSubWindow* other = nullptr;
    for (auto* sub : Main->MdiArea->subWindowList())
        if (sub != active) other = sub;
    const int d = active->height() - active->widget()->height();
    ASSERT_GT(d, 0);
    EXPECT_EQ(active->pos(), QPoint(d, d));
    EXPECT_EQ(other->pos(), QPoint(0, 0));
    EXPECT_EQ(active->width(), Main->MdiArea->viewport()->width() - 2 * d);
    EXPECT_EQ(other->width(), active->width());
}

TEST_F(MainWindowFixture, IdleHidesTheSplashAndAutoConfirmAnswersTheAboutBox)
{
    Make({"/XA"});
    bool panelSeen = false, panelHidden = false, gateClosed = false;
    SetIdleHandler([&] {
        if (Main->AboutBox) {
            panelSeen = panelSeen || Main->AboutBox->LoadingPanelVisible();
            gateClosed = !Main->AutomationGate;
        }
        const bool done = Main->HandleIdle();
        if (Main->AboutBox && !Main->AboutBox->LoadingPanelVisible()) panelHidden = true;
        return done;
    });
    Main->HelpAbout();  // returns once Enter has answered it
    EXPECT_TRUE(panelSeen);
    EXPECT_TRUE(gateClosed);
    EXPECT_TRUE(panelHidden);
    EXPECT_FALSE(Main->ArrangePending);
    EXPECT_TRUE(Main->AutomationGate);
    // The exit action follows at the next idle moment.
    EXPECT_TRUE(WaitFor([&] { return !Main->isVisible(); }));
    EXPECT_FALSE(Main->Params->AutoConfirm);  // switched off by the close
}

TEST_F(MainWindowFixture, LanguageActionTakesOnlyTheThreeEditions)
{
    struct Case { const char* arg; int language; };
    for (const Case c : {Case{"/L2", 2}, Case{"/L5", 1}, Case{"/Lx", 0}}) {
        Settings.ReportLanguage = 1;
        Make({c.arg});
        Main->HandleIdle();
        EXPECT_EQ(Settings.ReportLanguage, c.language) << c.arg;
        EXPECT_FALSE(Main->Params->LanguageRequested);
        TearDown();
    }
}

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
    EXPECT_EQ(Settings.ScreenWidth, 700);
    EXPECT_EQ(Settings.ScreenHeight, 500);
    fs::remove_all(dir);
}

TEST_F(MainWindowFixture, ErrorsEscapingACommandAreShownAndTheProgramGoesOn)
{
    Make({"/XA"});
    auto* app = static_cast<TZiaApplication*>(QCoreApplication::instance());
    app->ExceptionHandler = [this](const std::string& text) { Main->HandleException(text); };
    ScriptedMessages messages;
    QTimer::singleShot(0, [] { throw ZiaError(2540, "Find error: Unable to find record in A.DAT"); });
    QTimer::singleShot(0, [] { throw ZiaAbort(2537); });
    WaitFor([&] { return !messages.Shown.empty(); });
    QCoreApplication::processEvents();
    ASSERT_EQ(messages.Shown.size(), 1u);  // the silent abort shows nothing
    EXPECT_EQ(messages.Shown[0].Text, "Error 2540: Find error: Unable to find record in A.DAT");
    EXPECT_EQ(messages.Shown[0].HelpContext, 500);
    EXPECT_EQ(messages.Shown[0].Kind, TMsgKind::Error);
    EXPECT_FALSE(Main->Params->AutoConfirm);
    app->ExceptionHandler = nullptr;
}

TEST(Idle, NotDoneAsksForTheNextCallDoneWaitsForAnEvent)
{
    int calls = 0;
    TIdleHandlerScope scope([&] {
        ++calls;
        return calls >= 5;  // four times "not done", then done
    });
    QTimer::singleShot(0, [] {});
    RunFor(150);
    EXPECT_EQ(calls, 5);  // no busy loop once done
    QTimer::singleShot(0, [] {});
    EXPECT_TRUE(WaitFor([&] { return calls == 6; }));
}

TEST(PasswordForm, ThreeWrongEntriesCancelAndLowerCaseIsAccepted)
{
    ScriptedMessages messages;
    {
        TPasswordForm form;
        form.SetPassword("secret");
        QTimer::singleShot(0, [&] {
            for (int i = 0; i < 3 && form.isVisible(); ++i) {
                form.PasswordEdit->setText("WRONG");
                form.OKButton->click();
            }
        });
        EXPECT_EQ(form.exec(), QDialog::Rejected);
        EXPECT_EQ(form.FailedTries(), 3);
        ASSERT_EQ(messages.Shown.size(), 3u);
        EXPECT_EQ(messages.Shown[0].Text, "Invalid password");
        EXPECT_TRUE(form.PasswordEdit->text().isEmpty());
    }
    {
        TPasswordForm form;
        form.SetPassword("Secret");
        QTimer::singleShot(0, [&] {
            form.PasswordEdit->setText("");
            for (QChar c : QStringLiteral("secret")) {
                form.PasswordEdit->insert(c);
                emit form.PasswordEdit->textEdited(form.PasswordEdit->text());
            }
            form.OKButton->click();
        });
        EXPECT_EQ(form.exec(), QDialog::Accepted);
        EXPECT_EQ(form.PasswordEdit->text(), "SECRET");
        EXPECT_EQ(form.PasswordEdit->echoMode(), QLineEdit::Password);
    }
}

TEST(PasswordForm, StartupCheckEndsTheProgramAfterThreeRefusals)
{
    ScriptedMessages messages;
    QTimer poke;
    QObject::connect(&poke, &QTimer::timeout, [] {
        if (auto* form = qobject_cast<TPasswordForm*>(QApplication::activeModalWidget())) {
            form->PasswordEdit->setText("NOPE");
            form->OKButton->click();
        }
    });
    poke.start(5);
    EXPECT_FALSE(StartupPasswordCheck("NorvaSoft ZIA for Windows", "RIGHT"));
    EXPECT_EQ(messages.Shown.size(), 3u);
}

TEST(TopmostMessage, ButtonsLayout)
{
    TSysModMessageForm one;
    one.SetMessage("Please answer the question.");
    one.SetButtons("&Continue");
    one.LayoutForm();
    EXPECT_FALSE(one.SecondButton->isVisible());
    EXPECT_EQ(one.Message->pos(), QPoint(20, 20));

    TSysModMessageForm two;
    two.SetMessage("Stop the test?");
    two.SetButtons("&Yes|&No, go back to the test");
    two.show();
    EXPECT_TRUE(two.SecondButton->isVisible());
    EXPECT_EQ(two.FirstButton->width(), two.SecondButton->width());
    EXPECT_EQ(two.SecondButton->x(), two.FirstButton->x() + two.FirstButton->width() + 20);
    EXPECT_EQ(two.FirstButton->y(), two.Message->geometry().bottom() + 1 + 20);
    // The row is centred.
    const int row = two.SecondButton->geometry().right() + 1 - two.FirstButton->x();
    EXPECT_NEAR(two.FirstButton->x(), (two.width() - row) / 2, 1);
    EXPECT_NE(two.findChild<QLabel*>("Message"), nullptr);
    two.close();
}

TEST(TopmostMessage, EndsTheTaskManagerAndClosesWithCancel)
{
    namespace fs = std::filesystem;
    TScratchDir scratch("zia-tm");
    const fs::path dir = scratch.Folder();
    const fs::path fake = dir / "taskmgr.exe";
    fs::copy_file("/bin/sleep", fake);
    const pid_t child = ::fork();
    if (child == 0) {
        ::execl(fake.c_str(), "taskmgr.exe", "30", nullptr);
        ::_exit(127);
    }
    ASSERT_GT(child, 0);
    RunFor(100);  // let it start
    const int result = ShowTopmostMessage("Error", "Please finish the test first.", "&Continue", QFont());
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(result, QDialog::Rejected);
    fs::remove_all(dir);
}

TEST(ActionPanel, LaysOutHeadingBevelAndShape)
{
    TActionPanel panel;
    panel.resize(150, 300);
    panel.SetHeading("Process?");
    EXPECT_EQ(panel.Heading(), "Process?");
    EXPECT_EQ(panel.HeadingLabel->geometry().topLeft(), QPoint(10, 10));
    EXPECT_EQ(panel.HeadingLabel->width(), 130);
    const QRect bevel = panel.InnerBevel->geometry();
    EXPECT_EQ(bevel.left(), 10);
    EXPECT_EQ(bevel.top(), panel.HeadingLabel->geometry().bottom() + 1 + 10);
    EXPECT_EQ(bevel.bottom() + 1, 300 - 10);
    EXPECT_EQ(panel.InnerShape->geometry(), QRect(1, 1, bevel.width() - 2, bevel.height() - 2));
    EXPECT_EQ(TActionPanel().Heading(), "Action");
}

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    TZiaApplication app(argc, argv);
    InstallIdleDispatch();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
