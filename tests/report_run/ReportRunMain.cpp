// The report run's tests share one application object on Qt's offscreen platform.
#include <gtest/gtest.h>

#include <QApplication>

#include "platform/qt/Idle.h"
#include "platform/qt/MessageBox.h"

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    SetApplicationTitle(QStringLiteral("NorvaSoft ZIA for Windows"));
    InstallIdleDispatch();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
