// The administration window offscreen: its real buttons clicked and keys
// pressed, its topmost messages and password prompts answered as a person
// would, on small scrambled fixtures and on the shipped file.
#include "AdminTestSupport.h"
#include "CutTexts.h"

#include "admin/window/AdminFontDialog.h"
#include "admin/window/SysModMessageForm.h"
#include "platform/qt/Fonts.h"

#include "admin/window/AdminControls.h"
#include "admin/window/BackForm.h"
#include "app/ZiaError.h"
#include "support/ScratchDir.h"
#include "platform/qt/Focus.h"
#include "platform/qt/Idle.h"

#include <QCursor>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>

namespace {

class AdminForm : public ::testing::Test {
protected:
    TScratchDir Scratch{"zia-admin"};
    TTopmostAnswers Topmost;
    TScriptedBoxes Boxes;

    void SetUp() override
    {
        TestApp().Errors.clear();
        AdminApp().WhileRunning.clear();
    }
    std::string Write(const std::vector<std::string>& lines) { return WriteAdminFile(Scratch.Path(), lines); }
    // Answers the items from the current one on with letter, pressing Next, count times.
    static void AnswerAndNext(TTestWindow& w, int count, char letter = 'A')
    {
        for (int i = 0; i < count; ++i) {
            w.Answer(letter);
            w.Click("ItemRightButton");
        }
    }
};

std::vector<std::string> Plus(std::vector<std::string> lines, const std::vector<std::string>& more)
{
    lines.insert(lines.end(), more.begin(), more.end());
    return lines;
}

const char* kContact = "Please contact test administrator. ";

TEST_F(AdminForm, HelpFirstThenItemsAnsweredAndUnanswered)
{
    TTestWindow w(Write(SmallTest(3)), {}, "*B" + std::string(142, '*'));
    ASSERT_TRUE(w.Open());
    EXPECT_TRUE(w.Form.IsRunning());
    EXPECT_EQ(w.Form.windowTitle(), "Small Test");
    EXPECT_EQ(w.Form.VisiblePage(), TAdminForm::HelpPage);
    EXPECT_EQ(w.Text("HelpParagraph8"), "Help paragraph 8.");
    EXPECT_TRUE(w.Form.Background()->isVisible());

    w.Click("HelpButton");
    EXPECT_EQ(w.Form.VisiblePage(), TAdminForm::ItemPage);
    EXPECT_EQ(w.Text("NumberBox"), "1");
    EXPECT_EQ(w.Text("ActivityA"), "Activity A of item 1");
    EXPECT_EQ(w.Text("InstructPanel"), "Choose one.");
    EXPECT_FALSE(w.Button("ItemLeftButton")->isVisibleTo(&w.Form)) << "an empty caption hides Back";

    // Next without an answer: the unanswered message, and the item stays.
    w.Click("ItemRightButton");
    ASSERT_EQ(Topmost.Messages.size(), 1u);
    EXPECT_EQ(Topmost.Messages[0].Title, "Small Test");
    EXPECT_EQ(Topmost.Messages[0].Text, "Please choose A or B.");
    EXPECT_EQ(Topmost.Messages[0].Button, "OK");
    EXPECT_EQ(w.Form.CurrentItem(), 1);
    EXPECT_EQ(w.Backups.size(), 1u) << "Next calls the backup either way";

    // A twice leaves the item unanswered; B after A turns A off.
    auto* a = static_cast<TChoiceButton*>(w.Button("AnswerA"));
    auto* b = static_cast<TChoiceButton*>(w.Button("AnswerB"));
    w.Answer('A');
    EXPECT_TRUE(a->Value());
    w.Answer('A');
    EXPECT_FALSE(a->Value());
    EXPECT_EQ(w.Form.GetResponses()[0], '*');
    w.Answer('A');
    w.Answer('B');
    EXPECT_FALSE(a->Value());
    EXPECT_TRUE(b->Value());
    EXPECT_TRUE(b->PictureName().startsWith("ON"));
    EXPECT_TRUE(a->PictureName().startsWith("OFF"));
    EXPECT_EQ(w.Form.GetResponses()[0], 'B');

    // Item 2 shows the answer it started with, and Back from there.
    w.Click("ItemRightButton");
    EXPECT_EQ(w.Text("NumberBox"), "2");
    EXPECT_TRUE(b->Value()) << "re-administering shows the earlier answer";
    EXPECT_TRUE(w.Button("ItemLeftButton")->isVisibleTo(&w.Form));
    w.Click("ItemLeftButton");
    EXPECT_EQ(w.Form.CurrentItem(), 1);
    EXPECT_TRUE(b->Value());
    EXPECT_EQ(w.Backups.size(), 3u);
    EXPECT_EQ(w.Backups.back().substr(0, 3), "BB*");
    // Help and back to the same item.
    w.Click("ItemMiddleButton");
    EXPECT_EQ(w.Form.VisiblePage(), TAdminForm::HelpPage);
    w.Click("HelpButton");
    EXPECT_EQ(w.Form.CurrentItem(), 1);
}

TEST_F(AdminForm, ShippedFileToTheClosingPageAndBack)
{
    const std::string file = Write(ShippedLines());
    TTestWindow w(file);
    ASSERT_TRUE(w.Open());
    w.Click("HelpButton");
    AnswerAndNext(w, 143, 'B');
    EXPECT_EQ(w.Text("NumberBox"), "144");
    w.Answer('A');
    w.Click("ItemRightButton");
    // Page 145 is missing after the last item: the closing page.
    EXPECT_EQ(w.Form.VisiblePage(), TAdminForm::ClosingPage);
    EXPECT_EQ(w.Form.CurrentPage(), 145);
    EXPECT_TRUE(Topmost.Messages.empty());
    EXPECT_EQ(w.Text("ClosingParagraph1"), "You have finished all 144 pages. Thank you!");
    EXPECT_TRUE(w.Button("ClosingRightButton")->isDefault());
    w.Click("ClosingLeftButton");
    EXPECT_EQ(w.Form.VisiblePage(), TAdminForm::ItemPage);
    EXPECT_EQ(w.Text("NumberBox"), "144");
    w.Click("ItemRightButton");
    w.Click("ClosingRightButton");
    EXPECT_FALSE(w.Form.isVisible());
    EXPECT_FALSE(w.Form.IsRunning());
    EXPECT_FALSE(w.Form.Background()->isVisible());
    EXPECT_EQ(w.Form.GetResponses(), std::string(143, 'B') + "A");
    EXPECT_EQ(w.Backups.size(), 146u);
}

TEST_F(AdminForm, FileEndingAfterItem100)
{
    std::vector<std::string> lines = ShippedLines();
    lines.erase(std::find(lines.begin(), lines.end(), "@#101"), lines.end());
    TTestWindow w(Write(lines));
    ASSERT_TRUE(w.Open());
    w.Click("HelpButton");
    AnswerAndNext(w, 99);
    ASSERT_EQ(w.Text("NumberBox"), "100");
    const QString activity = w.Text("ActivityA");
    w.Answer('B');
    w.Click("ItemRightButton");
    ASSERT_EQ(Topmost.Messages.size(), 1u);
    EXPECT_EQ(Topmost.Messages[0].Text, QString(kContact) + "Unexpected end of administration.");
    EXPECT_EQ(Topmost.Messages[0].Title, "Zelvenor Interest Assessment");
    EXPECT_EQ(Topmost.Messages[0].Button, "OK");
    // Next stays on item 100 as it was.
    EXPECT_EQ(w.Form.CurrentPage(), 100);
    EXPECT_EQ(w.Text("NumberBox"), "100");
    EXPECT_EQ(w.Text("ActivityA"), activity);
    EXPECT_TRUE(w.Form.IsRunning());
    // Back after the failed Next goes to the item before, and the test goes on.
    w.Click("ItemLeftButton");
    EXPECT_EQ(w.Text("NumberBox"), "99");
    EXPECT_TRUE(w.Form.IsRunning());
    EXPECT_EQ(w.Form.GetResponses().substr(98, 3), "AB*");
}

// A page whose item number is not one leaves the window on the page before,
// texts and all.
TEST_F(AdminForm, ItemNumbersThatAreNotNumbers)
{
    for (const std::string bad : {"x", "0", "-3", "1 2", ""}) {
        SCOPED_TRACE("@IN" + bad);
        Topmost.Messages.clear();
        TTestWindow w(
            Write(Plus(SmallTest(1), {"@#2", "@IAChanged text", "@CChanged caption", "@IN" + bad})));
        ASSERT_TRUE(w.Open());
        w.Click("HelpButton");
        w.Answer('A');
        w.Click("ItemRightButton");
        ASSERT_EQ(Topmost.Messages.size(), 1u);
        EXPECT_EQ(Topmost.Messages[0].Text,
                  QString(kContact) + QString::fromStdString("'" + bad + "' is not a valid item number."));
        EXPECT_EQ(Topmost.Messages[0].Title, "Small Test");
        EXPECT_EQ(w.Form.CurrentPage(), 1);
        EXPECT_EQ(w.Text("ActivityA"), "Activity A of item 1");
        EXPECT_EQ(w.Form.windowTitle(), "Small Test");
        EXPECT_TRUE(w.Form.IsRunning());
        w.Form.close();
    }
}

TEST_F(AdminForm, BackOnTheFirstPageEndsTheTestAfterTheMessage)
{
    std::vector<std::string> lines = SmallTest(2);
    lines.insert(lines.begin() + 1, "@IL< &Back");
    {
        TTestWindow w(Write(lines));
        ASSERT_TRUE(w.Open());
        w.Click("HelpButton");
        w.Answer('A');
        w.Click("ItemLeftButton");
        ASSERT_EQ(Topmost.Messages.size(), 1u);
        EXPECT_EQ(Topmost.Messages[0].Text, QString(kContact) + "Unexpected end of administration.");
        EXPECT_FALSE(w.Form.IsRunning());
        EXPECT_FALSE(w.Form.isVisible());
        EXPECT_EQ(w.Form.GetResponses()[0], 'A');
        EXPECT_EQ(w.Backups.size(), 1u);
    }
    // With the password asked for, Cancel keeps the test running.
    TSecuritySettings security;
    security.Password = "SECRET";
    security.CheckAtAdminEnd = true;
    TTestWindow w(Write(lines), security);
    ASSERT_TRUE(w.Open());
    w.Click("HelpButton");
    w.Click("ItemLeftButton");
    EXPECT_EQ(Topmost.Prompts, 1);
    EXPECT_TRUE(w.Form.IsRunning());
    EXPECT_TRUE(w.Form.isVisible());
}

// Every way of closing, with and without the password: only a closed window
// stops the test, and the answers given so far come back either way.
TEST_F(AdminForm, WaysOfClosing)
{
    const std::string file = Write(Plus(SmallTest(1), {"@#2", "@IN145"}));
    struct Case {
        const char* Way;
        bool Password;
        std::vector<QString> Entries;
        bool Closes;
    };
    const Case cases[] = {
        {"close box", false, {}, true},
        {"Alt+F4", false, {}, true},
        {"Finished", false, {}, true},
        {"Esc", false, {}, false},
        {"close box", true, {}, false},                       // Cancel
        {"close box", true, {"wrong", "no", "nope"}, false},  // three wrong entries
        {"close box", true, {"wrong", "secret"}, true},       // typed in lower case
        {"Finished", true, {"SECRET"}, true},
        {"Alt+F4", true, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Way) + (c.Password ? " with password" : ""));
        TSecuritySettings security;
        security.Password = "SECRET";
        security.CheckAtAdminEnd = c.Password;
        Topmost.Prompts = 0;
        Topmost.PromptCaptions.clear();
        Topmost.PromptTexts.clear();
        Topmost.Passwords.assign(c.Entries.begin(), c.Entries.end());
        TTestWindow w(file, security);
        ASSERT_TRUE(w.Open());
        w.Click("HelpButton");
        w.Answer('B');
        const std::string way = c.Way;
        if (way == "close box") {
            w.Form.close();
        } else if (way == "Alt+F4") {
            QTest::keyClick(&w.Form, Qt::Key_F4, Qt::AltModifier);
        } else if (way == "Esc") {
            QTest::keyClick(&w.Form, Qt::Key_Escape);
        } else {
            w.Click("ItemRightButton");
            ASSERT_EQ(w.Form.VisiblePage(), TAdminForm::ClosingPage);
            w.Click("ClosingRightButton");
        }
        EXPECT_EQ(!w.Form.isVisible(), c.Closes);
        EXPECT_EQ(w.Form.IsRunning(), !c.Closes);
        EXPECT_EQ(Topmost.Prompts, c.Password ? 1 : 0);
        if (c.Password) {
            EXPECT_EQ(Topmost.PromptCaptions.value(0), "NorvaSoft ZIA for Windows");
            EXPECT_EQ(Topmost.PromptTexts.value(0), "Enter security password ... ");
        }
        EXPECT_EQ(w.Form.GetResponses()[0], 'B');
        EXPECT_TRUE(Topmost.Passwords.empty()) << "every entry was typed";
    }
}

TEST_F(AdminForm, FilesThatDoNotLoad)
{
    namespace fs = std::filesystem;
    const std::string good = Write(SmallTest(2));
    const std::string renamed = Scratch / "ZIAADMIN.CDN";
    fs::copy_file(good, renamed);
    const std::string missing = Scratch.Path() + "missing/ZIAADMIN.USA";
    const std::string empty = WriteAdminFile(Scratch.Path(), {}, "EMPTY.USA");
    const std::string noFirst = WriteAdminFile(Scratch.Path(), {"@#2", "@IN2"}, "NOFIRST.USA");
    for (const std::string& file : {missing, empty, renamed, noFirst}) {
        SCOPED_TRACE(file);
        TestApp().Errors.clear();
        TAdminForm form(TestAdminFont(), {});
        EXPECT_FALSE(form.LoadFile(file));
        ASSERT_EQ(TestApp().Errors.size(), 1u);
        EXPECT_EQ(TestApp().Errors[0], "Unable to read from " + file);
        EXPECT_FALSE(AdminApp().WhileRunning[0]);
        EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "the hourglass stays";
        EXPECT_FALSE(form.Background()->isVisible());
        EXPECT_FALSE(form.IsRunning());
    }
    TAdminForm form(TestAdminFont(), {});
    EXPECT_TRUE(form.LoadFile(good));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// The file loads with events running: the window takes clicks and a close
// request meanwhile without acting on a half-read file, and the hourglass
// shows only while it loads.
TEST_F(AdminForm, EventsWhileTheFileLoads)
{
    const std::string file = Write(ShippedLines());
    TAdminForm form(TestAdminFont(), {});
    bool ran = false;
    Qt::CursorShape during = Qt::ArrowCursor;
    QTimer::singleShot(0, &form, [&] {
        ran = true;
        during = QApplication::overrideCursor() ? QApplication::overrideCursor()->shape() : Qt::ArrowCursor;
        for (const char* name : {"HelpButton", "AnswerA", "ItemRightButton"})
            form.findChild<QPushButton*>(name)->click();
        form.close();
    });
    ASSERT_TRUE(form.LoadFile(file));
    EXPECT_TRUE(ran) << "no events ran while the file loaded";
    EXPECT_EQ(during, Qt::WaitCursor);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(form.GetResponses(), std::string(144, '*'));
    EXPECT_EQ(form.CurrentPage(), 1);
    // The close request before the test began does not stop it from running.
    form.show();
    EXPECT_TRUE(form.IsRunning());
    form.findChild<QPushButton*>("HelpButton")->click();
    EXPECT_EQ(form.CurrentItem(), 1);
    form.close();
    EXPECT_FALSE(form.IsRunning());
}

// While the window exists the edit dialog's focus-count backups pause and
// idle time only puts the cursor back; both handlers return afterwards.
TEST_F(AdminForm, HandlersWhileTheWindowExists)
{
    int focusCalls = 0, idleCalls = 0;
    TFocusHandlerScope focus([&](QWidget*, QWidget*) { ++focusCalls; });
    TIdleHandlerScope idle([&] {
        ++idleCalls;
        return true;
    });
    {
        TTestWindow w(Write(SmallTest(2)));
        ASSERT_TRUE(w.Open());
        EXPECT_FALSE(CurrentFocusHandler());
        QApplication::setOverrideCursor(Qt::WaitCursor);
        EXPECT_TRUE(WaitFor([] { return QApplication::overrideCursor() == nullptr; }));
        focusCalls = idleCalls = 0;
        w.Click("HelpButton");
        w.Button("AnswerB")->setFocus();
        RunFor(50);
        EXPECT_EQ(focusCalls, 0);
        EXPECT_EQ(idleCalls, 0);
    }
    ASSERT_TRUE(CurrentFocusHandler());
    QWidget other;
    other.show();
    other.activateWindow();
    RunFor(50);
    EXPECT_GT(idleCalls, 0);
}

TEST_F(AdminForm, MessageBeforeTheFileGivesOne)
{
    TTestWindow w(Write(SmallTest(2, false)));
    ASSERT_TRUE(w.Open());
    w.Click("HelpButton");
    w.Click("ItemRightButton");
    ASSERT_EQ(Topmost.Messages.size(), 1u);
    EXPECT_EQ(Topmost.Messages[0].Title, "Small Test") << "the caption stands in for the title";
    EXPECT_EQ(Topmost.Messages[0].Button, "&Continue") << "never a blank button";
}

TEST_F(AdminForm, BackupThatFailsIsShownAndTheTestGoesOn)
{
    TTestWindow w(Write(SmallTest(3)));
    w.Form.SetBackupCallback([] { throw ZiaError(2543, "Save Error: /nowhere/BK000001.CSV"); });
    ASSERT_TRUE(w.Open());
    w.Click("HelpButton");
    w.Answer('A');
    w.Click("ItemRightButton");
    ASSERT_EQ(TestApp().Errors.size(), 1u);
    EXPECT_EQ(TestApp().Errors[0], "2543|Save Error: /nowhere/BK000001.CSV");
    EXPECT_TRUE(AdminApp().WhileRunning[0]) << "shown while the test runs, so in front";
    EXPECT_EQ(w.Text("NumberBox"), "2");
    EXPECT_TRUE(w.Form.IsRunning());
}

// The pages by the window's client size: where the texts fit their share,
// the shares of the window; where they do not, each part takes what its text
// needs, and nothing is below a pixel.
TEST_F(AdminForm, LayoutAtEverySize)
{
    TTestWindow w(Write(SmallTest(2)));
    auto at = [&](const char* name) { return w.Form.findChild<QWidget*>(name)->geometry(); };
    w.Form.setFixedSize(800, 600);
    w.Form.LayoutPages();
    EXPECT_EQ(at("NumberBox"), QRect(0, 0, 66, 150));
    EXPECT_EQ(at("InstructPanel"), QRect(66, 0, 734, 150));
    EXPECT_EQ(at("AnswerA"), QRect(20, 222, 160, 105));
    EXPECT_EQ(at("AnswerB"), QRect(20, 347, 160, 105));
    EXPECT_EQ(at("ActivityA"), QRect(190, 222, 600, 105));
    EXPECT_EQ(at("ActivityB"), QRect(190, 347, 600, 105));
    EXPECT_EQ(at("ItemLeftButton"), QRect(5, 5, 200, 65));
    EXPECT_EQ(at("ItemMiddleButton"), QRect(300, 5, 200, 65));
    EXPECT_EQ(at("ItemRightButton"), QRect(595, 5, 200, 65));
    EXPECT_EQ(at("HelpButton"), QRect(300, 5, 200, 65));
    EXPECT_EQ(at("ClosingLeftButton"), QRect(5, 5, 200, 65));
    EXPECT_EQ(at("ClosingRightButton"), QRect(595, 5, 200, 65));
    EXPECT_TRUE(static_cast<TChoiceButton*>(w.Button("AnswerA"))->PictureName().endsWith("40"));

    // A small window: the number, the captions and the instruction keep the
    // room they need; the answer rows share what is left.
    w.Form.setFixedSize(300, 260);
    w.Form.LayoutPages();
    const QFontMetrics fm(w.Form.font());
    EXPECT_GE(at("NumberBox").width(), fm.horizontalAdvance("144"));
    for (const char* name :
         {"ItemMiddleButton", "ItemRightButton", "HelpButton", "ClosingLeftButton", "ClosingRightButton"}) {
        EXPECT_GE(at(name).width(), w.Button(name)->sizeHint().width()) << name;
        EXPECT_GE(at(name).height(), w.Button(name)->sizeHint().height()) << name;
        EXPECT_LE(w.Button(name)->mapTo(&w.Form, QPoint(at(name).width(), 0)).x(), 300) << name;
    }
    EXPECT_LT(at("ItemLeftButton").right(), at("ItemMiddleButton").left());
    EXPECT_LT(at("ItemMiddleButton").right(), at("ItemRightButton").left());
    EXPECT_LE(at("AnswerA").bottom(), at("AnswerB").top());
    EXPECT_LE(at("AnswerB").bottom() + 1, at("ItemButtonPanel").top());

    // Too small for anything: nothing below a pixel.
    w.Form.setFixedSize(100, 80);
    w.Form.LayoutPages();
    for (QWidget* child : w.Form.findChildren<QWidget*>())
        EXPECT_TRUE(child->width() >= 1 && child->height() >= 1) << child->objectName().toStdString();
}

// The help text keeps the window's font: it is never made smaller to fit.
// A font too large for the window is made as large as fits when the file
// loads; a help text too long for any size scrolls.
TEST_F(AdminForm, HelpTextKeepsTheFontOrScrolls)
{
    TAdminForm big(TestAdminFont(90), {});
    big.setFixedSize(800, 600);
    big.LoadFile(Write(ShippedLines()));
    big.show();
    const int pixels = QFontInfo(big.font()).pixelSize();
    EXPECT_LT(pixels, 90) << "90 pixels do not fit 800 x 600";
    EXPECT_GE(pixels, 20);
    auto* last = big.findChild<QLabel*>("HelpParagraph8");
    EXPECT_EQ(QFontInfo(last->font()).pixelSize(), pixels) << "the help page is not shrunk";
    // At that size the eight paragraphs take more than one screen: each part
    // whole, every paragraph on one of them, Next on each but the last, OK
    // there, and the item after it.  Help from the item starts at part one.
    auto* button = big.findChild<QPushButton*>("HelpButton");
    for (int round = 0; round < 2; ++round) {
        QStringList captions, shown;
        for (int part = 0; part < 9 && big.VisiblePage() == TAdminForm::HelpPage; ++part) {
            EXPECT_EQ(CutTexts(&big), QStringList()) << "part " << part + 1;
            for (const QLabel* label : big.findChildren<QLabel*>(QRegularExpression("^HelpParagraph")))
                if (label->isVisibleTo(&big)) shown << label->objectName();
            captions << button->text();
            button->click();
        }
        EXPECT_EQ(big.VisiblePage(), TAdminForm::ItemPage);
        ASSERT_GT(captions.size(), 1);
        EXPECT_EQ(captions.back(), "OK");
        captions.removeLast();
        EXPECT_EQ(captions, QStringList(captions.size(), "&Next >"));
        shown.sort();
        EXPECT_EQ(shown,
                  QStringList({"HelpParagraph1", "HelpParagraph2", "HelpParagraph3", "HelpParagraph4",
                               "HelpParagraph5", "HelpParagraph6", "HelpParagraph7", "HelpParagraph8"}));
        big.findChild<QPushButton*>("ItemMiddleButton")->click();
    }
    big.close();

    std::vector<std::string> wordy = SmallTest(1);
    for (auto& line : wordy)
        if (line.rfind("@H", 0) == 0 && line[2] >= '1' && line[2] <= '8')
            for (int i = 0; i < 200; ++i) line += " More words for the help page to hold.";
    TAdminForm crowded(TestAdminFont(20), {});
    crowded.setFixedSize(400, 300);
    crowded.LoadFile(Write(wordy));
    crowded.show();
    auto* paragraph = crowded.findChild<QLabel*>("HelpParagraph8");
    EXPECT_EQ(QFontInfo(paragraph->font()).pixelSize(), 20);
    auto* scroll = crowded.findChild<QScrollArea*>("HelpScroll");
    EXPECT_GT(scroll->widget()->height(), scroll->viewport()->height());
    EXPECT_GT(scroll->verticalScrollBar()->maximum(), 0) << "the paragraphs scroll";
    crowded.close();
}

// The largest size offered for a screen shows every page of every edition
// whole in a window of 9/10 of that screen: the help page, each of the 144
// items and the closing page.
TEST_F(AdminForm, LargestOfferedSizeShowsEveryPageWhole)
{
    std::map<std::string, int> largest800;
    for (const QSize screen : {QSize(800, 600), QSize(1024, 768)})
        for (const char* edition : {"ZIAADMIN.USA", "ZIAADMIN.CDN", "ZIAADMIN.FRE"}) {
            const std::string file = std::string(ZIA_PROGRAM_DIR) + "/" + edition;
            SCOPED_TRACE(std::string(edition) + " " + std::to_string(screen.width()));
            TEncryptedStringList list;
            list.LoadFromFile(file);
            const QList<int> sizes = TAdminForm::FittingPointSizes(list.Lines(), QFont("DejaVu Sans"), screen,
                                                                   TAdminFontDialog::CandidateSizes());
            ASSERT_FALSE(sizes.isEmpty());
            const int points = sizes.back();
            // Large: the longest caption or activity sets the limit, far above
            // the program's usual test font (16 pixels at 800 x 600), and a
            // larger screen offers more.
            EXPECT_GE(points, 24);
            if (screen.width() == 800) largest800[edition] = points;
            else EXPECT_GT(points, largest800[edition]);
            QFont font("DejaVu Sans");
            font.setPointSize(points);
            TAdminForm form(ScreenFontSpec(font), {});
            form.setFixedSize(screen.width() * 9 / 10, screen.height() * 9 / 10);
            form.SetStartingAnswers(std::string(144, '*'));
            ASSERT_TRUE(form.LoadFile(file));
            form.SetItemCount(144);
            EXPECT_EQ(QFontInfo(form.font()).pixelSize(), QFontInfo(font).pixelSize()) << "kept as chosen";
            form.show();
            ASSERT_TRUE(WaitFor([&] { return form.isVisible(); }));
            // The help page, in as many parts as it needs at this size, each whole.
            auto* helpButton = form.findChild<QPushButton*>("HelpButton");
            for (int part = 1; form.VisiblePage() == TAdminForm::HelpPage && part < 9; ++part) {
                EXPECT_EQ(CutTexts(&form), QStringList()) << "help page, part " << part;
                helpButton->click();
            }
            ASSERT_EQ(form.VisiblePage(), TAdminForm::ItemPage);
            for (int item = 1; item <= 144; ++item) {
                const QStringList cut = CutTexts(&form);
                ASSERT_EQ(cut, QStringList()) << "item " << item;
                form.findChild<QPushButton*>("AnswerA")->click();
                form.findChild<QPushButton*>("ItemRightButton")->click();
            }
            ASSERT_EQ(form.VisiblePage(), TAdminForm::ClosingPage);
            EXPECT_EQ(CutTexts(&form), QStringList()) << "closing page";
            // The next size up is cut somewhere: the list stops where it must.
            const qsizetype next = TAdminFontDialog::CandidateSizes().indexOf(points) + 1;
            if (next < TAdminFontDialog::CandidateSizes().size()) {
                QFont larger("DejaVu Sans");
                larger.setPointSize(TAdminFontDialog::CandidateSizes()[next]);
                QString where;
                EXPECT_FALSE(TAdminForm::FitsWhole(list.Lines(), larger, screen, &where));
                EXPECT_FALSE(where.isEmpty());
            }
            form.close();
        }
}

// The message shown over the test in a large font wraps within the screen
// instead of running off it.
TEST_F(AdminForm, TopmostMessageInALargeFontStaysOnTheScreen)
{
    TSysModMessageForm message;
    QFont font("DejaVu Sans");
    font.setPixelSize(48);
    message.setFont(font);
    message.SetMessage("Please choose A or B before you go on.");
    message.SetButtons("OK");
    message.show();
    const QRect screen = message.screen()->availableGeometry();
    EXPECT_LE(message.width(), screen.width());
    EXPECT_LE(message.height(), screen.height());
    EXPECT_EQ(CutTexts(&message), QStringList());
    message.close();
}

TEST_F(AdminForm, ChoicePicturesByHeight)
{
    TChoiceButton button;
    const std::pair<int, const char*> heights[] = {{10, "10"}, {24, "10"}, {25, "20"},
                                                   {44, "20"}, {45, "40"}, {120, "40"}};
    for (bool on : {false, true}) {
        button.SetValue(on);
        for (const auto& [height, size] : heights) {
            button.resize(80, height);
            button.LoadPicture();  // as the window does when it lays itself out
            EXPECT_EQ(button.PictureName(), QString(on ? "ON" : "OFF") + size) << height;
            EXPECT_FALSE(button.icon().pixmap(button.iconSize()).isNull());
        }
    }
}

// The answers take their letter with or without Alt; on an item Enter goes
// on exactly as Next does and never touches an answer; Backspace and
// Alt+Left go back; neither Esc nor F1 leads out.  The answers never hold
// the focus, so nothing but their pictures looks like a choice.
TEST_F(AdminForm, Keys)
{
    TTestWindow w(Write(SmallTest(3)));
    w.Form.SetItemCount(3);
    ASSERT_TRUE(w.Open());
    auto key = [&](Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
        QTest::keyClick(w.Form.focusWidget() ? w.Form.focusWidget() : static_cast<QWidget*>(&w.Form), k, m);
    };
    auto* a = static_cast<TChoiceButton*>(w.Button("AnswerA"));
    auto* b = static_cast<TChoiceButton*>(w.Button("AnswerB"));
    key(Qt::Key_Return);
    ASSERT_EQ(w.Form.VisiblePage(), TAdminForm::ItemPage) << "OK is the help page's default";
    EXPECT_EQ(w.Form.focusWidget(), w.Button("ItemRightButton"));

    // B, then Enter: item 1 keeps B and item 2 shows.
    key(Qt::Key_B);
    key(Qt::Key_Return);
    EXPECT_EQ(w.Form.CurrentItem(), 2);
    EXPECT_EQ(w.Form.GetResponses().substr(0, 2), "B*");
    // Enter on an unanswered item does what Next does: the message, and it stays.
    key(Qt::Key_Return);
    EXPECT_EQ(Topmost.Messages.size(), 1u);
    EXPECT_EQ(w.Form.CurrentItem(), 2);
    // The test window takes the keyboard back once the message is answered.
    ASSERT_TRUE(WaitFor([&] { return QApplication::activeWindow() == &w.Form; }, 2000));
    // Backspace goes back; item 1 still shows B.
    key(Qt::Key_Backspace);
    EXPECT_EQ(w.Form.CurrentItem(), 1);
    EXPECT_TRUE(b->Value());
    // Enter on an answered item goes on and never clears or changes it, A or B.
    key(Qt::Key_Return);
    EXPECT_EQ(w.Form.CurrentItem(), 2);
    key(Qt::Key_A, Qt::AltModifier);
    key(Qt::Key_Left, Qt::AltModifier);
    EXPECT_EQ(w.Form.CurrentItem(), 1);
    key(Qt::Key_A);
    key(Qt::Key_Return);
    key(Qt::Key_Backspace);
    EXPECT_TRUE(a->Value());
    key(Qt::Key_Return);
    EXPECT_EQ(w.Form.GetResponses().substr(0, 3), "AA*");
    EXPECT_EQ(w.Form.CurrentItem(), 2);
    // A mnemonic presses its button at once: a letter typed right after
    // Alt+N answers the next item, not the one that was shown.
    key(Qt::Key_B, Qt::AltModifier);
    key(Qt::Key_N, Qt::AltModifier);
    key(Qt::Key_A);
    EXPECT_EQ(w.Text("NumberBox"), "3");
    EXPECT_EQ(w.Form.GetResponses().substr(0, 3), "ABA");
    // Alt+B belongs to answer B here, so Back shows no B of its own.
    EXPECT_EQ(w.Button("ItemLeftButton")->text(), "< Back");
    // After the last item, Backspace on the closing page goes back to it too.
    key(Qt::Key_Return);
    ASSERT_EQ(w.Form.VisiblePage(), TAdminForm::ClosingPage);
    key(Qt::Key_Backspace);
    EXPECT_EQ(w.Form.VisiblePage(), TAdminForm::ItemPage);
    EXPECT_EQ(w.Form.CurrentItem(), 3);
    // On item 1, where the file hides Back, Backspace does nothing.
    key(Qt::Key_Backspace);
    key(Qt::Key_Backspace);
    EXPECT_EQ(w.Form.CurrentItem(), 1);
    key(Qt::Key_Backspace);
    EXPECT_EQ(w.Form.CurrentItem(), 1);
    EXPECT_TRUE(w.Form.isVisible());

    for (Qt::Key k : {Qt::Key_Escape, Qt::Key_F1}) key(k);
    EXPECT_TRUE(w.Form.isVisible());
    EXPECT_EQ(w.Form.VisiblePage(), TAdminForm::ItemPage);
    // Clicked, the answers take no focus; Tab goes round the buttons only.
    QTest::mouseClick(b, Qt::LeftButton);
    QTest::mouseClick(a, Qt::LeftButton);
    EXPECT_NE(w.Form.focusWidget(), a);
    EXPECT_NE(w.Form.focusWidget(), b);
    key(Qt::Key_Return);  // item 2, where Back shows
    w.Button("ItemLeftButton")->setFocus();
    QStringList order;
    for (int i = 0; i < 3; ++i) {
        key(Qt::Key_Tab);
        order << w.Form.focusWidget()->objectName();
    }
    EXPECT_EQ(order, QStringList({"ItemMiddleButton", "ItemRightButton", "ItemLeftButton"}));
    EXPECT_EQ(w.Form.GetResponses().substr(0, 3), "ABA");
}

// Backspace and Alt+Left go back in every edition, whatever the Back
// button's caption; Enter goes on in every edition.
TEST_F(AdminForm, BackByKeyInEveryEdition)
{
    for (const char* edition : {"ZIAADMIN.USA", "ZIAADMIN.CDN", "ZIAADMIN.FRE"}) {
        SCOPED_TRACE(edition);
        TTestWindow w(std::string(ZIA_PROGRAM_DIR) + "/" + edition);
        ASSERT_TRUE(w.Open());
        // Enter through the help page, in as many parts as it takes.
        for (int part = 0; part < 9 && w.Form.VisiblePage() == TAdminForm::HelpPage; ++part)
            QTest::keyClick(&w.Form, Qt::Key_Return);
        for (Qt::Key letter : {Qt::Key_A, Qt::Key_B, Qt::Key_A}) {
            QTest::keyClick(w.Form.focusWidget(), letter);
            QTest::keyClick(w.Form.focusWidget(), Qt::Key_Return);
        }
        EXPECT_EQ(w.Form.CurrentItem(), 4);
        QTest::keyClick(w.Form.focusWidget(), Qt::Key_Backspace);
        EXPECT_EQ(w.Form.CurrentItem(), 3);
        QTest::keyClick(w.Form.focusWidget(), Qt::Key_Left, Qt::AltModifier);
        EXPECT_EQ(w.Form.CurrentItem(), 2);
        EXPECT_EQ(w.Form.GetResponses().substr(0, 4), "ABA*");
        EXPECT_TRUE(Topmost.Messages.empty());
    }
}

TEST_F(AdminForm, ActivationComesBack)
{
    TTestWindow w(Write(SmallTest(2)));
    ASSERT_TRUE(w.Open());
    QWidget other;
    other.setObjectName("OtherWindow");
    other.show();
    other.activateWindow();
    EXPECT_TRUE(WaitFor([&] { return QApplication::activeWindow() == &w.Form; }, 500));
    // A dialog opened over the test keeps the front: the unanswered message
    // was answered by a person, not closed by the window.
    w.Click("HelpButton");
    w.Click("ItemRightButton");
    EXPECT_EQ(Topmost.Messages.size(), 1u);
    w.Form.close();
    other.activateWindow();
    EXPECT_TRUE(WaitFor([&] { return QApplication::activeWindow() == &other; }, 500))
        << "a closed test no longer takes the focus";
}

TEST_F(AdminForm, KeysThatCannotBeHeldWarnOnce)
{
    TSecuritySettings security;
    security.DisableWindowsKeys = true;
    TTestWindow w(Write(SmallTest(2)), security);
    ASSERT_TRUE(w.Open());
    ASSERT_TRUE(WaitFor([&] { return !Boxes.Shown.empty(); }, 3000));
    RunFor(300);
    ASSERT_EQ(Boxes.Shown.size(), 1u);
    EXPECT_EQ(Boxes.Shown[0].Kind, TMsgKind::Warning);
    EXPECT_FALSE(w.Form.KeysHeld()) << "offscreen there is no keyboard to hold";
    EXPECT_TRUE(w.Form.IsRunning());
}

}  // namespace
