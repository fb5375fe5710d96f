// The main window's error handler while a test runs: the error comes up in
// front, as a topmost message, where an ordinary box could hide behind the
// test window; before and after the test, the ordinary box.
#include "AdminTestSupport.h"

#include "app/Defaults.h"
#include "app/SwitchParser.h"
#include "support/ScratchDir.h"
#include "shell/MainForm.h"

#include <gtest/gtest.h>

TEST(AdminMainWindow, ErrorsDuringATestComeUpInFront)
{
    TScratchDir scratch("zia-admin-main");
    TTopmostAnswers topmost;
    TScriptedBoxes boxes;
    TDefaults settings;
    TMainForm main(settings, TWinParam({}, "/x/zia"));
    {
        TTestWindow w(WriteAdminFile(scratch.Path(), SmallTest(2)));
        main.HandleException("2543|Save Error: /backup/BK000001.CSV");
        ASSERT_EQ(boxes.Shown.size(), 1u) << "no test runs yet: the ordinary box";
        EXPECT_TRUE(topmost.Messages.empty());

        ASSERT_TRUE(w.Open());
        main.HandleException("2543|Save Error: /backup/BK000001.CSV");
        EXPECT_EQ(boxes.Shown.size(), 1u);
        ASSERT_EQ(topmost.Messages.size(), 1u);
        EXPECT_EQ(topmost.Messages[0].Title, "Error");
        EXPECT_EQ(topmost.Messages[0].Text, "2543|Save Error: /backup/BK000001.CSV");
        EXPECT_EQ(topmost.Messages[0].Button, "Ok");
        w.Form.close();
        ASSERT_FALSE(w.Form.IsRunning());
        main.HandleException("2543|Save Error: /backup/BK000001.CSV");
        EXPECT_EQ(boxes.Shown.size(), 2u) << "the test has ended: the ordinary box again";
    }
    EXPECT_EQ(topmost.Messages.size(), 1u);
}
