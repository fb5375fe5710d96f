/*
 * Runs these tests offscreen inside the program's own application object, with idle and focus
 * dispatch installed before any test starts.
 */
#include "platform/qt/Focus.h"
#include "platform/qt/Idle.h"
#include "shell/ZiaApplication.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    TZiaApplication app(argc, argv);
    InstallIdleDispatch();
    InstallFocusDispatch();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
