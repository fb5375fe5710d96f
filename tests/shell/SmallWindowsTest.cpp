// The small windows' details: the About box of the Help menu, the topmost
// message's watchdog and layout, the password prompt, the action panel's
// frame, and the name of the single-copy socket.
#include "support/QtTestMain.h"
#include "support/ScratchDir.h"
#include "support/StandInMonitor.h"

#include "admin/window/PasswordForm.h"
#include "admin/window/SysModMessageForm.h"
#include "app/Defaults.h"
#include "platform/qt/Fonts.h"
#include "platform/qt/Idle.h"
#include "platform/qt/MessageBox.h"
#include "platform/qt/Processes.h"
#include "platform/qt/SingleInstance.h"
#include "shell/AboutBox.h"
#include "shell/MainForm.h"
#include "widgets/ActionPanel.h"

#include <QAction>
#include <QFontMetrics>
#include <QMessageBox>
#include <QTimer>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Whether the About box's loading panel was up when the box was first shown.
class TAboutShowWatch : public QObject {
public:
    std::vector<bool> PanelAtShow;
    TAboutShowWatch() { qApp->installEventFilter(this); }
    ~TAboutShowWatch() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show)
            if (auto* box = qobject_cast<TAboutBox*>(watched))
                PanelAtShow.push_back(box->LoadingPanelVisible());
        return false;
    }
};

}  // namespace

TEST(AboutBox, TheLoadingPanelBelongsToStartUpOnly)
{
    TDefaults settings;
    TMainForm main(settings, TWinParam({}, "/x/zia"));
    main.show();
    SetIdleHandler([&main] { return main.HandleIdle(); });
    TAboutShowWatch watch;
    // At start-up the box is the splash: the panel is up until the first idle moment.
    bool hidden = false;
    QTimer close;
    QObject::connect(&close, &QTimer::timeout, [&] {
        auto* box = main.findChild<TAboutBox*>("AboutBox");
        if (box && box->isVisible() && !box->LoadingPanelVisible()) {
            hidden = true;
            box->accept();
        }
    });
    close.start(20);
    main.HelpAbout();
    EXPECT_TRUE(hidden);
    // Help, About, later: no panel, neither at first sight nor after idle moments.
    bool panelSeen = false;
    int looks = 0;
    QObject::disconnect(&close, nullptr, nullptr, nullptr);
    QObject::connect(&close, &QTimer::timeout, [&] {
        auto* box = main.findChild<TAboutBox*>("AboutBox");
        if (!box || !box->isVisible()) return;
        panelSeen = panelSeen || box->LoadingPanelVisible();
        if (++looks == 10) box->accept();
    });
    main.findChild<QAction*>("HelpAboutItem")->trigger();
    EXPECT_EQ(looks, 10);
    EXPECT_FALSE(panelSeen);
    ASSERT_EQ(watch.PanelAtShow.size(), 2u);
    EXPECT_TRUE(watch.PanelAtShow[0]);
    EXPECT_FALSE(watch.PanelAtShow[1]);
    SetIdleHandler({});
}

TEST(TopmostMessage, AMonitorItMayNotEndGivesOneErrorBoxAtATime)
{
    const std::string name = StandInMonitorName();
    const TWatchedNamesScope watched({name});
    const pid_t monitor = StartNamedProcess(name);
    ASSERT_GT(monitor, 0);
    // Ending it fails, as for a monitor of another user without the right to end it.
    const TEndProcess previousEnd = SetEndProcess([](pid_t) { return false; });
    int depth = 0, deepest = 0, boxes = 0;
    QString text;
    TSysModMessageForm* form = nullptr;
    const TMessageScript previousScript = SetMessageScript([&](const TShownMessage& m) {
        ++boxes;
        text = m.Text;
        deepest = std::max(deepest, ++depth);
        // The box's modal loop, with its idle moments, a while; nested no
        // deeper than a few, so a failure does not run away.
        if (depth < 4) RunFor(300);
        --depth;
        if (form)
            QTimer::singleShot(0, form, [form] { form->findChild<QPushButton*>("FirstButton")->click(); });
        return QMessageBox::Ok;
    });
    TSysModMessageForm message;
    form = &message;
    message.SetMessage("Please finish the test first.");
    message.SetButtons("&Continue");
    QTimer::singleShot(3000, &message, [&message] { message.done(QDialog::Accepted); });  // a last resort
    const int result = message.exec();
    SetMessageScript(previousScript);
    SetEndProcess(previousEnd);
    EXPECT_GE(boxes, 1);
    EXPECT_EQ(deepest, 1) << "the watchdog opened a box inside its own box";
    EXPECT_EQ(text, "3502|Error processing request");
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_TRUE(ChildRunning(monitor));
    EndChild(monitor);
}

TEST(TopmostMessage, OnlyProcessesOfThisUserAreLookedAt)
{
    if (::getuid() != 0) GTEST_SKIP() << "making a process of another user needs root";
    const std::string name = StandInMonitorName();
    const TWatchedNamesScope watched({name});
    const pid_t others = StartNamedProcess(name, 65534);
    const pid_t ours = StartNamedProcess(name);
    ASSERT_GT(others, 0) << "the other user's monitor did not start";
    ASSERT_GT(ours, 0) << "our monitor did not start";
    const TProcessSweep sweep = EndWatchedProcesses();
    EXPECT_EQ(sweep.Found, 1);
    EXPECT_EQ(sweep.Ended, 1);
    EXPECT_TRUE(ChildRunning(others)) << "a process of another user was ended";
    EXPECT_TRUE(WaitFor([&] { return !ChildRunning(ours); }));
    EndChild(others);
    EndChild(ours);
}

// What a desktop of the same user runs beside the tests (a real monitor's
// name), and another test run's stand-in: a sweep given this test's
// stand-in ends that one and leaves both others running, although the
// usual sweep would take the first.
TEST(TopmostMessage, ASweepGivenTheTestsMonitorLeavesTheUsersOwnMonitorsRunning)
{
    const pid_t desktops = StartNamedProcess("lxtask");
    const pid_t otherRuns = StartNamedProcess(StandInMonitorName());
    ASSERT_GT(desktops, 0);
    ASSERT_GT(otherRuns, 0);

    // The usual names find the desktop's monitor (looked at only: nothing is ended).
    std::vector<pid_t> asked;
    TEndProcess previousEnd = SetEndProcess([&](pid_t pid) {
        asked.push_back(pid);
        return false;
    });
    {
        const TWatchedNamesScope usual({});
        const std::vector<std::string> names = WatchedProcessNames();
        EXPECT_NE(std::find(names.begin(), names.end(), "lxtask"), names.end());
        EndWatchedProcesses();
    }
    SetEndProcess(previousEnd);
    EXPECT_NE(std::find(asked.begin(), asked.end(), desktops), asked.end())
        << "the usual sweep does not see a monitor of this user";
    EXPECT_EQ(std::find(asked.begin(), asked.end(), otherRuns), asked.end());

    // This test's sweep, which really ends what it finds: only its own stand-in goes.
    const std::string name = StandInMonitorName();
    const TWatchedNamesScope watched({name});
    const pid_t ours = StartNamedProcess(name);
    ASSERT_GT(ours, 0);
    const TProcessSweep sweep = EndWatchedProcesses();
    EXPECT_EQ(sweep.Found, 1);
    EXPECT_EQ(sweep.Ended, 1);
    EXPECT_TRUE(WaitFor([&] { return !ChildRunning(ours); })) << "the test's own monitor was not ended";
    EXPECT_TRUE(ChildRunning(desktops)) << "a monitor the test did not give the sweep was ended";
    EXPECT_TRUE(ChildRunning(otherRuns)) << "another run's monitor was ended";
    EXPECT_EQ(ProcessName(desktops), "lxtask");
    EndChild(desktops);
    EndChild(otherRuns);
    EndChild(ours);
}

TEST(TopmostMessage, TheMessageIsAsWideAsTheClientAreaLessTheMargins)
{
    const struct {
        const char* what;
        const char* message;
        const char* buttons;
        bool large;
    } cases[] = {
        {"a short message, wide buttons", "Stop?",
         "&Yes, stop the administration now|&No, go back to the test", false},
        {"a long message", "The administration is not finished. Please answer the remaining questions first.",
         "&Continue", false},
        {"one short button", "Invalid password", "&Continue", false},
        {"a large font", "Stop?", "&Yes, stop the administration now|&No", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TSysModMessageForm form;
        if (c.large) {
            QFont font;
            font.setPixelSize(30);
            form.setFont(font);
        }
        form.SetMessage(c.message);
        form.SetButtons(c.buttons);
        form.LayoutForm();
        auto* label = form.findChild<QLabel*>("Message");
        const int margin = FontScaled(&form, 20);
        EXPECT_EQ(label->pos(), QPoint(margin, margin));
        EXPECT_EQ(label->width(), form.width() - 2 * margin);
        EXPECT_GE(label->height(), label->heightForWidth(label->width()));
        EXPECT_TRUE(ClippedWidgets(&form).isEmpty()) << ClippedWidgets(&form).join("; ").toStdString();
    }
}

TEST(PasswordForm, StarsAndNoMinimiseOrMaximiseButton)
{
    for (const bool topmost : {false, true}) {
        SCOPED_TRACE(topmost ? "topmost" : "not topmost");
        TPasswordForm form;
        form.SetTopmost(topmost);
        form.SetPrompt("Enter security password ...");
        const Qt::WindowFlags flags = form.windowFlags();
        EXPECT_TRUE(flags.testFlag(Qt::CustomizeWindowHint));
        EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
        EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
        EXPECT_FALSE(flags.testFlag(Qt::WindowSystemMenuHint));
        EXPECT_FALSE(flags.testFlag(Qt::WindowCloseButtonHint));
        auto* edit = form.findChild<QLineEdit*>("PasswordEdit");
        edit->setText("SECRET");
        EXPECT_EQ(edit->displayText(), "******");
        // A change of font (the screen font of the settings) keeps the stars.
        QFont font;
        font.setPixelSize(24);
        form.setFont(font);
        EXPECT_EQ(edit->displayText(), "******");
    }
}

TEST(ActionPanel, RaisedOutsideAndLoweredInside)
{
    TActionPanel panel;
    panel.resize(150, 200);
    const QImage image = panel.grab().toImage();
    const QPalette& p = panel.palette();
    const int y = 100, x = 75;
    // The raised edge: light at the top and left, dark at the bottom and right.
    EXPECT_EQ(image.pixel(0, y), p.color(QPalette::Light).rgb());
    EXPECT_EQ(image.pixel(x, 0), p.color(QPalette::Light).rgb());
    EXPECT_EQ(image.pixel(149, y), p.color(QPalette::Dark).rgb());
    EXPECT_EQ(image.pixel(x, 199), p.color(QPalette::Dark).rgb());
    // The lowered edge one pixel in: dark at the top and left, light at the bottom and right.
    EXPECT_EQ(image.pixel(1, y), p.color(QPalette::Dark).rgb());
    EXPECT_EQ(image.pixel(x, 1), p.color(QPalette::Dark).rgb());
    EXPECT_EQ(image.pixel(148, y), p.color(QPalette::Light).rgb());
    EXPECT_EQ(image.pixel(x, 198), p.color(QPalette::Light).rgb());
    // Inside the edges, the panel's own colour.
    EXPECT_EQ(image.pixel(4, y), p.color(QPalette::Window).rgb());
}

TEST(SingleInstance, OneSocketPerSettingsFolderInTheRuntimeFolder)
{
    TScratchDir scratch("zia-socket");
    const QByteArray savedRuntime = qgetenv("XDG_RUNTIME_DIR");
    const QByteArray savedTmp = qgetenv("TMPDIR");
    const auto name = [](const std::string& folder) {
        return TSingleInstance("TMainForm", "NorvaSoft ZIA for Windows - Version 2.72",
                               QString::fromStdString(folder))
            .ServerName();
    };
    qputenv("XDG_RUNTIME_DIR", QByteArray::fromStdString(scratch.Folder()));
    qputenv("TMPDIR", QByteArray::fromStdString(scratch / "one"));
    const QString first = name("/home/a/.config/NorvaSoft for Windows");
    EXPECT_TRUE(first.startsWith(QString::fromStdString(scratch.Path()))) << first.toStdString();
    // Another temporary folder changes nothing; another settings folder is another copy.
    qputenv("TMPDIR", QByteArray::fromStdString(scratch / "two"));
    EXPECT_EQ(name("/home/a/.config/NorvaSoft for Windows"), first);
    EXPECT_EQ(name("/home/a/.config/./NorvaSoft for Windows"), first);
    EXPECT_NE(name("/home/b/.config/NorvaSoft for Windows"), first);
    // A caption of another version is another program.
    EXPECT_NE(TSingleInstance("TMainForm", "NorvaSoft ZIA for Windows - Version 2.73",
                              "/home/a/.config/NorvaSoft for Windows")
                  .ServerName(),
              first);
    // Without a runtime folder: a folder of the user's own under /tmp, whatever TMPDIR says.
    qunsetenv("XDG_RUNTIME_DIR");
    const QString fallback = name("/home/a/.config/NorvaSoft for Windows");
    EXPECT_TRUE(fallback.startsWith(QStringLiteral("/tmp/norvasoft-%1/").arg(::getuid())))
        << fallback.toStdString();
    qputenv("TMPDIR", QByteArray::fromStdString(scratch / "one"));
    EXPECT_EQ(name("/home/a/.config/NorvaSoft for Windows"), fallback);

    if (savedRuntime.isNull()) qunsetenv("XDG_RUNTIME_DIR");
    else qputenv("XDG_RUNTIME_DIR", savedRuntime);
    if (savedTmp.isNull()) qunsetenv("TMPDIR");
    else qputenv("TMPDIR", savedTmp);
}

// A message box is as wide as its caption needs, so the window manager does
// not cut the title short; a short text alone would make it narrow.
TEST(MessageBox, WideEnoughForItsCaption)
{
    const QString caption = QStringLiteral("NorvaSoft ZIA for Windows - Version 2.72 - Respondent Database");
    int width = 0;
    QTimer::singleShot(0, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            width = box->width();
            box->accept();
        }
    });
    ShowMessageBox(caption, QStringLiteral("Done."), TMsgKind::Information, QMessageBox::Ok);
    EXPECT_GE(width, QFontMetrics(QApplication::font()).horizontalAdvance(caption) + 100);
}
