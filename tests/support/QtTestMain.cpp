// The one main of the GUI test programs: one application object on Qt's
// offscreen platform (unless a display is asked for, for screenshots under
// Xvfb), set up as the program sets up its own: the title of its boxes, idle
// time dispatched when the event queue empties, focus changes reported.
#include "support/QtTestMain.h"

#include "platform/qt/Focus.h"
#include "platform/qt/Idle.h"
#include "platform/qt/MessageBox.h"
#include "support/StandInMonitor.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    const std::unique_ptr<QApplication> app = TestApplicationMaker()(argc, argv);
    SetApplicationTitle(QStringLiteral("NorvaSoft ZIA for Windows"));
    // The topmost messages' watchdog ends the process monitors it finds: here
    // it watches a name no process has, so it ends nothing and closes no
    // message, whatever runs beside the tests.
    SetWatchedProcessNames({StandInMonitorName()});
    InstallIdleDispatch();
    InstallFocusDispatch();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
