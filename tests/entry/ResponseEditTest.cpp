/*
 * Tests the response editor dialog and its boxes. It covers choice strings, how a box turns keys,
 * clicks and values into answers, and the movement keys across the columns of boxes. It also
 * covers the Errors only filter, the Yes and No button rules that idle time keeps up to date, and
 * the prompts on closing. The last tests check colours, help, layout and a large font.
 * EditorFixture gives each test a freshly shown, active form. TScriptedBoxes records each message
 * box and answers it from the queue the test sets, so prompts never block.
 */
#include "EntryTestSupport.h"

#include "app/HelpContexts.h"
#include "entry/AnswerPanel.h"
#include "entry/ResponseEditForm.h"
#include "entry/ResponseEdit.h"
#include "platform/qt/Idle.h"

#include <QCheckBox>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Three choices split by '|', each written as code:display: blank, A and B, which are box values 1
// to 3. Value 0 means no answer and comes back as '*'.
const QString kChoices = QStringLiteral(" : |A:A|B:B");

// The editor as the edit dialog opens it, shown and active.
struct EditorFixture : ::testing::Test {
    // Owned by the fixture, so each call to Open destroys any form a previous call made before
    // building the next.
    std::unique_ptr<TResponseEditForm> Form;

    void Open(const std::string& responses = "")
    {
        Form = std::make_unique<TResponseEditForm>();
        Form->setWindowTitle(QStringLiteral("Edit responses: Okafor, Ada"));
        Form->SetChoices(kChoices);
        Form->SetResponses(ResponsesOf(responses));
        Form->SetLanguage(0);
        // An ASSERT in a helper only leaves the helper. The calling test goes on, so each later
        // check reports its own failure.
        ASSERT_TRUE(ShowActive(Form.get()));
    }
    TResponseEdit* Box(int item) const { return Form->Box(item); }
    QPushButton* Yes() const { return Form->YesButton(); }
    QPushButton* No() const { return Form->NoButton(); }
    // Focus on a box, as a click or Tab would put it.
    void Focus(int item) const
    {
        // TabFocusReason stands in for keyboard focus. The assertion fails if the window is not
        // active, because then the focus cannot move.
        Box(item)->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(Box(item)->hasFocus());
    }
    void Press(int item, Qt::Key key) const { QTest::keyClick(Box(item), key); }
    // Gives 0 when no box has the focus, so an expected item number fails cleanly instead of
    // dereferencing null.
    int Current() const { return Form->CurrentBox() ? Form->CurrentBox()->Item() : 0; }
    void Click(int item) const
    {
        // Clicks three quarters of the way across, in the right half where the caption is drawn,
        // and 5 pixels down.
        QTest::mouseClick(Box(item), Qt::LeftButton, {}, QPoint(Box(item)->width() * 3 / 4, 5));
    }
    // Lets idle time pass, so the Yes rule runs.
    bool YesSettlesTo(bool enabled) const
    {
        return WaitFor([&] {
            // All three must hold at once: Yes is enabled and default exactly when there are
            // changes, and No is default otherwise.
            return Yes()->isEnabled() == enabled && Yes()->isDefault() == enabled &&
                   No()->isDefault() == !enabled;
        });
    }
    // isHidden reports only an explicit hide by the Errors only filter, not whether the box is
    // scrolled into view.
    std::vector<int> Shown() const
    {
        std::vector<int> shown;
        for (int item = 1; item <= ZIA_ITEMS; ++item)
            if (!Box(item)->isHidden()) shown.push_back(item);
        return shown;
    }
    void TearDown() override { Form.reset(); }
};

// The darkest pixel (by its grey value) in a rectangle of an image.
int Darkest(const QImage& image, const QRect& rect)
{
    // Starts at the brightest grey value, so an empty rectangle yields 255.
    int darkest = 255;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            darkest = std::min(darkest, qGray(image.pixel(x, y)));
    return darkest;
}

bool HasWhite(const QImage& image, const QRect& rect)
{
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // A threshold of 220 on each channel still counts smoothed edge pixels of a white
            // caption as white.
            if (c.red() > 220 && c.green() > 220 && c.blue() > 220) return true;
        }
    return false;
}

// What a person would see cut off; the sheet of boxes is meant to reach
// past the scroll box's view.
QStringList Clipped(const QWidget* window)
{
    QStringList clipped = ClippedWidgets(window);
    // ClippedWidgets lines start with the widget's name, so the sheet's own entry is dropped by
    // its prefix.
    clipped.removeIf([](const QString& line) { return line.startsWith(QLatin1String("ResponseSheet ")); });
    return clipped;
}

std::string Answers(const std::string& pattern, int count)
{
    std::string text;
    while (static_cast<int>(text.size()) < count) text += pattern;
    return text.substr(0, count);
}

}  // namespace

TEST(ResponseChoice, ItemsCodesAndDisplays)
{
    struct Case {
        const char* text;
        int count;
        int i;
        const char* item;
        QChar code;
        const char* display;
    };
    // Items are numbered from 1. An index of 0 or past the count gives empty text and a blank
    // code. An empty item between two '|' still counts as a choice. An item with no colon uses its
    // first character as the code and shows nothing.
    const Case cases[] = {
        {" : |A:A|B:B", 3, 1, " : ", u' ', " "},
        {" : |A:A|B:B", 3, 2, "A:A", u'A', "A"},
        {" : |A:A|B:B", 3, 3, "B:B", u'B', "B"},
        {" : |A:A|B:B", 3, 4, "", u' ', ""},
        {" : |A:A|B:B", 3, 0, "", u' ', ""},
        {"", 0, 1, "", u' ', ""},
        {"x", 1, 1, "x", u'x', ""},
        {"A:Alpha||B:Beta", 3, 2, "", u' ', ""},
        {"A:Alpha||B:Beta", 3, 1, "A:Alpha", u'A', "Alpha"},
    };
    for (const Case& c : cases) {
        const TResponseChoice choices(QString::fromLatin1(c.text));
        EXPECT_EQ(choices.ChoiceCount(), c.count) << c.text;
        EXPECT_EQ(choices.ChoiceText(c.i), QString::fromLatin1(c.item)) << c.text << " " << c.i;
        EXPECT_EQ(choices.ChoiceCode(c.i), c.code) << c.text << " " << c.i;
        EXPECT_EQ(choices.ChoiceDisplay(c.i), QString::fromLatin1(c.display)) << c.text << " " << c.i;
    }
}

TEST(ResponseEdit, ValueWrapsCaptionAndAccessibleName)
{
    TResponseEdit box;
    box.SetChoices(kChoices);
    box.SetItem(12);
    EXPECT_EQ(box.Display(), 12);
    EXPECT_EQ(box.accessibleName(), "Item 12: no answer");
    // Values run from 0 (no answer) to the choice count. Above the count wraps to 1, and below 0
    // stays at 0.
    box.SetValue(2);
    EXPECT_EQ(box.Caption(), "A");
    EXPECT_EQ(box.accessibleName(), "Item 12: A");
    box.SetValue(4);  // past the last choice: back to the first
    EXPECT_EQ(box.Value(), 1);
    EXPECT_EQ(box.Caption(), " ");
    EXPECT_EQ(box.accessibleName(), "Item 12: blank");
    box.SetValue(0);
    EXPECT_EQ(box.Caption(), "");
    EXPECT_EQ(box.Code(), u'*');
    box.SetValue(-3);
    EXPECT_EQ(box.Value(), 0);
}

TEST_F(EditorFixture, FreshRecordIsAllRedAndKeysAnswer)
{
    Open();
    for (int item = 1; item <= ZIA_ITEMS; ++item) ASSERT_EQ(Box(item)->Value(), 0) << item;
    Focus(1);
    QTest::keyClick(Box(1), Qt::Key_A);  // "a": upper-cased, choice 2
    EXPECT_EQ(Box(1)->Value(), 2);
    EXPECT_EQ(Box(1)->Caption(), "A");
    EXPECT_TRUE(Box(1)->Modified());
    EXPECT_EQ(Current(), 1);  // the focus stays
    // A box holds 144 items here, so the one answer is followed by 143 stars.
    EXPECT_EQ(TextOf(Form->GetResponses()), "A" + std::string(143, '*'));

    struct Case {
        QChar key;
        int value;
        bool modified;
    };
    // On a fresh box: the key of the choice it already has changes nothing.
    const Case keys[] = {
        {u'b', 3, true}, {u'B', 3, true}, {u' ', 1, true}, {u'x', 0, false}, {u'1', 0, false}};
    for (const Case& c : keys) {
        TResponseEdit* box = Box(2);
        // Each key is judged on a fresh, unmodified box, so the results of earlier keys do not
        // carry over.
        box->SetValue(0);
        box->SetModified(false);
        Focus(2);
        // A raw event with text and key code 0 is matched by its text alone. It also lets the test
        // read isAccepted afterwards, which QTest::keyClick does not expose.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c.key));
        QApplication::sendEvent(box, &press);
        EXPECT_EQ(box->Value(), c.value) << QString(c.key).toStdString();
        EXPECT_EQ(box->Modified(), c.modified) << QString(c.key).toStdString();
        EXPECT_EQ(press.isAccepted(), c.value != 0) << "an unmatched key goes on to the dialog";
    }
    Box(3)->SetValue(2);
    Box(3)->SetModified(false);
    Focus(3);
    QTest::keyClick(Box(3), Qt::Key_A);
    // Choosing the value a box already has does not mark it modified.
    EXPECT_FALSE(Box(3)->Modified());
}

TEST_F(EditorFixture, ClicksTakeTheFocusFirstThenCycleWithoutReachingZero)
{
    Open();
    Focus(1);
    QSignalSpy clicked(Box(5), &TResponseEdit::Clicked);
    Click(5);
    EXPECT_EQ(Current(), 5);
    // The first click on an unfocused box only moves the focus and does not emit Clicked.
    EXPECT_EQ(Box(5)->Value(), 0);  // the first click only takes the focus
    EXPECT_EQ(clicked.count(), 0);
    std::vector<int> seen;
    for (int i = 0; i < 4; ++i) {
        Click(5);
        seen.push_back(Box(5)->Value());
    }
    // Later clicks cycle through the choices 1, 2, 3 and wrap to 1, never returning to 0.
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 1}));  // blank, A, B, blank
    EXPECT_EQ(clicked.count(), 4);
    EXPECT_TRUE(Box(5)->Modified());
}

TEST_F(EditorFixture, ResponsesInAndOut)
{
    // 'x' is no code, and neither is lower-case 'a', so items 5 and 6 load as unanswered.
    Open("AB *xa");
    EXPECT_EQ(Box(1)->Value(), 2);
    EXPECT_EQ(Box(2)->Value(), 3);
    EXPECT_EQ(Box(3)->Value(), 1);  // a blank is a choice: green, empty caption
    EXPECT_EQ(Box(3)->Caption(), " ");
    for (int item : {4, 5, 6}) EXPECT_EQ(Box(item)->Value(), 0) << item;
    // Invalid marks come back as "*"; lower case is not a code.
    EXPECT_EQ(TextOf(Form->GetResponses()), "AB " + std::string(141, '*'));

    Form->setWindowTitle(QStringLiteral("Edit responses: Okafor, Ada"));
    // SetLanguage appends to the current title, so the title is reset before each call. Language 2
    // appends French and language 1 appends English.
    Form->SetLanguage(2);
    EXPECT_EQ(Form->windowTitle(), "Edit responses: Okafor, Ada- French");
    Form->setWindowTitle(QStringLiteral("Edit responses: Okafor, Ada"));
    Form->SetLanguage(1);
    EXPECT_EQ(Form->windowTitle(), "Edit responses: Okafor, Ada- English");

    // Setting the same choices again leaves every box as it is.
    Box(7)->SetValue(3);
    // Setting identical choices again keeps every value that has been set.
    Form->SetChoices(kChoices);
    EXPECT_EQ(Box(7)->Value(), 3);
    EXPECT_EQ(Box(7)->Choices(), kChoices);
}

TEST_F(EditorFixture, YesFollowsChangesThroughIdleTime)
{
    Open("A");
    EXPECT_FALSE(Yes()->isEnabled());
    EXPECT_TRUE(No()->isDefault());
    Focus(1);
    QTest::keyClick(Box(1), Qt::Key_B);
    EXPECT_TRUE(YesSettlesTo(true));
    QTest::keyClick(Box(1), Qt::Key_A);  // back to what was loaded
    // Yes tracks whether the responses differ from what was loaded, not the modified flag, so
    // undoing the change turns it off again.
    EXPECT_TRUE(YesSettlesTo(false));
}

TEST(ResponseEditIdle, ChainsToThePreviousHandlerAndRestoresIt)
{
    int previousCalls = 0;
    // SetIdleHandler returns the handler it replaces. Here it installs a counter that the form's
    // handler must keep calling while it is installed.
    const TIdleHandler before = SetIdleHandler([&] {
        ++previousCalls;
        return true;
    });
    {
        TResponseEditForm form;
        form.SetChoices(kChoices);
        form.SetResponses(ResponsesOf(""));
        ASSERT_TRUE(ShowActive(&form));
        // The count is cleared after showing, so only calls made while the form's handler is
        // installed are counted.
        previousCalls = 0;
        EXPECT_TRUE(WaitFor([&] { return previousCalls > 0; }));
    }
    // The form's handler is gone: the one before it is back in place.
    previousCalls = 0;
    const TIdleHandler current = CurrentIdleHandler();
    ASSERT_TRUE(current);
    // Calls the current handler directly. Exactly one counted call shows it is the earlier
    // handler, not a wrapper left behind by the form.
    current();
    EXPECT_EQ(previousCalls, 1);

    // Two editors that go in the order they came: the handler before both
    // is still called, and nothing calls into the editors that are gone.
    auto first = std::make_unique<TResponseEditForm>();
    auto second = std::make_unique<TResponseEditForm>();
    // Destroyed in the order they were created, not the reverse. The chain must still reach the
    // handler installed before both forms.
    first.reset();
    previousCalls = 0;
    EXPECT_TRUE(WaitFor([&] { return previousCalls > 0; }));
    second.reset();
    previousCalls = 0;
    EXPECT_TRUE(WaitFor([&] { return previousCalls > 0; }));
    // Puts back the handler that was installed before this test.
    SetIdleHandler(before);
}

TEST(ResponseEditIdle, RuleAppliesWhenShownSoAnEarlyEnterMeetsNo)
{
    TScriptedBoxes messages;
    {
        TResponseEditForm form;
        form.SetChoices(kChoices);
        form.SetResponses(ResponsesOf(""));
        // Changed before any idle call: show must apply the Yes rule at once, not wait for idle
        // time.
        form.Box(1)->SetValue(2);  // a change before the first idle call
        form.show();
        EXPECT_TRUE(form.YesButton()->isEnabled());
        EXPECT_TRUE(form.YesButton()->isDefault());
    }
    TResponseEditForm form;
    form.SetChoices(kChoices);
    form.SetResponses(ResponsesOf(std::string(ZIA_ITEMS, 'A')));
    form.show();
    // Return is pressed right after showing, with nothing changed, so No is the default. The
    // dialog closes as No without any prompt.
    QTest::keyClick(form.Box(1), Qt::Key_Return);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.result(), TResponseEditForm::ModalNo);
    EXPECT_TRUE(messages.Shown.empty());
}

TEST_F(EditorFixture, PageHomeEndAndArrowKeys)
{
    Open();
    struct Case {
        int from;
        Qt::Key key;
        int to;
    };
    // There are 20 boxes to a column, so 144 items fill 8 columns and the last one holds 141 to
    // 144. Page keys go to the ends of the current column. Left and Right jump 20 items but stay
    // put when that item does not exist, as with 125. Up and Down move one item and cross into the
    // next column, as from 20 to 21.
    const Case cases[] = {
        {7, Qt::Key_PageDown, 20}, {20, Qt::Key_PageDown, 20}, {142, Qt::Key_PageDown, 144},
        {7, Qt::Key_PageUp, 1},    {1, Qt::Key_PageUp, 1},     {35, Qt::Key_PageUp, 21},
        {60, Qt::Key_Home, 1},     {60, Qt::Key_End, 144},     {5, Qt::Key_Down, 6},
        {5, Qt::Key_Up, 4},        {1, Qt::Key_Up, 1},         {144, Qt::Key_Down, 144},
        {5, Qt::Key_Right, 25},    {25, Qt::Key_Left, 5},      {5, Qt::Key_Left, 5},
        {124, Qt::Key_Right, 144}, {125, Qt::Key_Right, 125},  {20, Qt::Key_Down, 21},
    };
    for (const Case& c : cases) {
        Focus(c.from);
        Press(c.from, c.key);
        EXPECT_EQ(Current(), c.to) << c.from << " key " << c.key;
    }
    // Home and End also from the buttons; the focused box is in sight.
    No()->setFocus();
    // End still works while a button has the focus. The box it reaches is scrolled into the
    // viewport.
    QTest::keyClick(No(), Qt::Key_End);
    EXPECT_EQ(Current(), 144);
    const QWidget* viewport = Form->findChild<QScrollArea*>("ResponseScrollBox")->viewport();
    const QRect seen(Box(144)->mapTo(viewport, QPoint(0, 0)), Box(144)->size());
    EXPECT_TRUE(viewport->rect().contains(seen));

    // Tab: the items in order, then Yes (when enabled), No and Errors only, and round again.
    Focus(143);
    QTest::keyClick(Box(143), Qt::Key_Tab);
    EXPECT_EQ(Current(), 144);
    QTest::keyClick(Box(144), Qt::Key_A);
    // Applies the Yes rule directly rather than waiting for idle time, so Yes is enabled and in
    // the Tab order for the next key.
    Form->UpdateYesButton();
    QTest::keyClick(Box(144), Qt::Key_Tab);
    EXPECT_TRUE(Yes()->hasFocus());
    QTest::keyClick(Yes(), Qt::Key_Tab);
    EXPECT_TRUE(No()->hasFocus());
    QTest::keyClick(No(), Qt::Key_Tab);
    EXPECT_TRUE(Form->ErrorsOnlyCheck()->hasFocus());
    QTest::keyClick(Form->ErrorsOnlyCheck(), Qt::Key_Tab);
    EXPECT_EQ(Current(), 1);
}

TEST_F(EditorFixture, ErrorsOnlyHidesAnsweredBoxesInPlace)
{
    // Items 11 to 14 and 141 unanswered, 3 invalid, the rest answered.
    std::string responses = Answers("AB", ZIA_ITEMS);
    // Items are numbered from 1, so an item's response sits at index item - 1.
    for (int item : {11, 12, 13, 14, 141}) responses[item - 1] = '*';
    responses[3 - 1] = 'x';
    Open(responses);
    const QRect place = Box(12)->geometry();
    Focus(40);
    Form->ErrorsOnlyCheck()->setChecked(true);
    // Only unanswered boxes stay shown, meaning '*' items and invalid marks such as item 3. Hidden
    // boxes keep their places, so nothing moves up.
    EXPECT_EQ(Shown(), (std::vector<int>{3, 11, 12, 13, 14, 141}));
    EXPECT_EQ(Box(12)->geometry(), place);
    // The focus was on an answered box that is now hidden, so it moves to the lowest shown box.
    EXPECT_EQ(Current(), 3);  // the lowest shown box

    // Moves pass over hidden boxes; Page keys stop at the column's shown ends.
    struct Case {
        int from;
        Qt::Key key;
        int to;
    };
    // Up and Down step over hidden boxes, even into another column, as from 14 to 141. Left and
    // Right look only at the same row of the next column, so a hidden neighbour means no move.
    const Case cases[] = {
        {12, Qt::Key_PageDown, 14}, {14, Qt::Key_PageDown, 14},   {12, Qt::Key_PageUp, 3},
        {3, Qt::Key_PageUp, 3},     {141, Qt::Key_PageDown, 141}, {141, Qt::Key_PageUp, 141},
        {3, Qt::Key_Down, 11},      {11, Qt::Key_Up, 3},          {14, Qt::Key_Down, 141},
        {12, Qt::Key_Right, 12},    {141, Qt::Key_Left, 141},     {12, Qt::Key_End, 141},
        {141, Qt::Key_Home, 3},
    };
    for (const Case& c : cases) {
        Focus(c.from);
        Press(c.from, c.key);
        EXPECT_EQ(Current(), c.to) << c.from << " key " << c.key;
    }

    // Answering a shown box does not hide it until the box is ticked again.
    Focus(11);
    QTest::keyClick(Box(11), Qt::Key_A);
    // The filter runs only when the check box changes, so a box answered while shown stays
    // visible.
    EXPECT_FALSE(Box(11)->isHidden());
    // A click on the small panel (beside the check box) flips it.
    QWidget* panel = Form->findChild<QWidget*>("ErrorsOnlyPanel");
    ASSERT_NE(panel, nullptr);
    QTest::mouseClick(panel, Qt::LeftButton, {}, QPoint(panel->width() - 2, panel->height() / 2));
    EXPECT_FALSE(Form->ErrorsOnlyCheck()->isChecked());
    EXPECT_EQ(Shown().size(), std::size_t(ZIA_ITEMS));
    // Unticking shows every box again and puts the focus on item 1.
    EXPECT_EQ(Current(), 1);
    QTest::mouseClick(panel, Qt::LeftButton, {}, QPoint(panel->width() - 2, panel->height() / 2));
    // Ticking again filters afresh, so item 11, answered above, is now hidden.
    EXPECT_EQ(Shown(), (std::vector<int>{3, 12, 13, 14, 141}));
    // Alt+E works the check box as well (a button's Alt key presses it visibly, a moment later).
    QTest::keyClick(Form.get(), Qt::Key_E, Qt::AltModifier);
    // A mnemonic on a button animates the click and toggles it only later, hence the wait.
    EXPECT_TRUE(WaitFor([&] { return !Form->ErrorsOnlyCheck()->isChecked(); }));
    EXPECT_EQ(Shown().size(), std::size_t(ZIA_ITEMS));
}

TEST_F(EditorFixture, ErrorsOnlyWithNothingToShowSaysSoAndFocusesAnAnswer)
{
    TScriptedBoxes messages;
    Open(Answers("AB", ZIA_ITEMS));
    Form->ErrorsOnlyCheck()->setChecked(true);
    EXPECT_TRUE(Shown().empty());
    ASSERT_EQ(messages.Shown.size(), 1u);
    EXPECT_EQ(messages.Shown[0].Text, "No errors detected");
    EXPECT_EQ(messages.Shown[0].Kind, TMsgKind::Information);
    EXPECT_EQ(messages.Shown[0].Buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    // With nothing to show, the focus goes to the default button. That is No, because nothing has
    // changed.
    EXPECT_TRUE(No()->hasFocus());  // nothing changed: Yes is off

    Form->ErrorsOnlyCheck()->setChecked(false);
    Focus(1);
    QTest::keyClick(Box(1), Qt::Key_B);
    Form->ErrorsOnlyCheck()->setChecked(true);
    // After a change, Yes is the default, and it gets the focus instead.
    EXPECT_TRUE(Yes()->hasFocus());
    // Nothing shown: Page and arrow keys from the buttons do nothing.
    QTest::keyClick(Yes(), Qt::Key_Home);
    EXPECT_TRUE(Yes()->hasFocus());
}

TEST_F(EditorFixture, YesWithUnansweredItemsAsksFirst)
{
    // Item 3 is unanswered and item 9 has an invalid mark.
    std::string responses = Answers("BA", ZIA_ITEMS);
    responses[3 - 1] = '*';
    responses[9 - 1] = 'q';
    Open(responses);
    TScriptedBoxes messages;
    messages.Answers = {QMessageBox::Cancel};
    // The invalid mark already differs from what GetResponses gives back.
    Form->UpdateYesButton();
    // The invalid 'q' already comes back from GetResponses as '*', so the responses differ from
    // those loaded and Yes is on without any edit.
    ASSERT_TRUE(Yes()->isEnabled());
    Yes()->click();
    ASSERT_EQ(messages.Shown.size(), 1u);
    EXPECT_EQ(messages.Shown[0].Text, "Not all responses are valid.");
    EXPECT_EQ(messages.Shown[0].Kind, TMsgKind::Warning);
    EXPECT_EQ(messages.Shown[0].Buttons, QMessageBox::Ok | QMessageBox::Cancel);
    // Cancel: still open, only the two red boxes shown, the focus on the first.
    EXPECT_TRUE(Form->isVisible());
    EXPECT_TRUE(Form->ErrorsOnlyCheck()->isChecked());
    // Cancel ticks Errors only and focuses the first unanswered box, so the user lands on what is
    // missing.
    EXPECT_EQ(Shown(), (std::vector<int>{3, 9}));
    EXPECT_EQ(Current(), 3);

    // Again with Errors only already ticked: Cancel applies it again.
    Box(3)->SetValue(2);
    Focus(3);
    messages.Answers = {QMessageBox::Cancel};
    Yes()->click();
    // The filter is applied again even though the box was already ticked, so item 3, now answered,
    // drops out.
    EXPECT_EQ(Shown(), (std::vector<int>{9}));

    // OK closes with Yes; the unanswered item comes back as "*".
    messages.Answers = {QMessageBox::Ok};
    Yes()->click();
    EXPECT_FALSE(Form->isVisible());
    EXPECT_EQ(Form->result(), TResponseEditForm::ModalYes);
    std::string expected = Answers("BA", ZIA_ITEMS);
    // Item 3 was given value 2 above, which is code 'A'.
    expected[3 - 1] = 'A';
    expected[9 - 1] = '*';
    EXPECT_EQ(TextOf(Form->GetResponses()), expected);
}

TEST_F(EditorFixture, NoEscAndTheCloseBoxAskBeforeLosingChanges)
{
    struct Way {
        const char* name;
        std::function<void(EditorFixture&)> close;
    };
    const Way ways[] = {
        {"No", [](EditorFixture& f) { f.No()->click(); }},
        {"Esc", [](EditorFixture& f) { QTest::keyClick(f.Box(1), Qt::Key_Escape); }},
        {"close box", [](EditorFixture& f) { f.Form->close(); }},
    };
    for (const Way& way : ways) {
        // Each Open replaces the form. The message script is new for each way, so the counts below
        // cover only that way.
        Open("A");
        TScriptedBoxes messages;
        // Unchanged: closes at once.
        way.close(*this);
        EXPECT_FALSE(Form->isVisible()) << way.name;
        EXPECT_TRUE(messages.Shown.empty()) << way.name;
        EXPECT_EQ(Form->result(), TResponseEditForm::ModalNo) << way.name;

        Open("A");
        Focus(1);
        QTest::keyClick(Box(1), Qt::Key_B);
        // The first close is cancelled and leaves the dialog open. The second is confirmed and
        // closes it as No.
        messages.Answers = {QMessageBox::Cancel, QMessageBox::Ok};
        way.close(*this);
        EXPECT_TRUE(Form->isVisible()) << way.name;
        way.close(*this);
        EXPECT_FALSE(Form->isVisible()) << way.name;
        EXPECT_EQ(Form->result(), TResponseEditForm::ModalNo) << way.name;
        ASSERT_EQ(messages.Shown.size(), 2u) << way.name;
        EXPECT_EQ(messages.Shown[0].Text, "Changes will not be saved.") << way.name;
        EXPECT_EQ(messages.Shown[0].Kind, TMsgKind::Warning) << way.name;
        EXPECT_EQ(messages.Shown[0].Buttons, QMessageBox::Ok | QMessageBox::Cancel) << way.name;
    }
}

TEST_F(EditorFixture, EnterOnABoxAnswersWithTheDefaultButton)
{
    Open(Answers("AB", ZIA_ITEMS));
    Focus(10);
    // Space picks the blank choice, which changes item 10 from its loaded 'B'.
    QTest::keyClick(Box(10), Qt::Key_Space);
    ASSERT_TRUE(YesSettlesTo(true));
    // Return in a box presses the default button, which is Yes once the change has settled.
    QTest::keyClick(Box(10), Qt::Key_Return);
    EXPECT_FALSE(Form->isVisible());
    EXPECT_EQ(Form->result(), TResponseEditForm::ModalYes);
    EXPECT_EQ(Form->GetResponses()[10 - 1], ' ');
}

TEST_F(EditorFixture, BoxColoursInEachState)
{
    Open("A");
    struct Case {
        const char* name;
        int item;
        bool focused;
        bool enabled;
        QColor frame;
        QColor fill;
    };
    const QColor green = TResponseEdit::AnsweredColor();
    const QColor red = TResponseEdit::UnansweredColor();
    const QColor grey = TResponseEdit::DisabledColor();
    const Case cases[] = {
        {"answered", 1, false, true, green, green},
        {"unanswered", 2, false, true, red, red},
        {"focused, answered", 1, true, true, Qt::black, green},
        {"focused, unanswered", 2, true, true, Qt::black, red},
        {"disabled", 1, false, false, grey, grey},
    };
    for (const Case& c : cases) {
        TResponseEdit* box = Box(c.item);
        box->setEnabled(c.enabled);
        // When a box should not have the focus, it goes to another box, 3 or 1, so the box under
        // test is drawn without it.
        if (c.focused) {
            Focus(c.item);
        } else {
            Focus(c.item == 1 ? 3 : 1);
        }
        const QImage image = box->grab().toImage();
        const int half = image.width() / 2;
        const int h = image.height();
        // The right half is the coloured box. Its frame is probed one pixel inside the top edge
        // and near the bottom-right corner, and its fill 5 pixels in.
        EXPECT_EQ(image.pixelColor(half + 1, 1), c.frame) << c.name;
        EXPECT_EQ(image.pixelColor(image.width() - 2, h - 2), c.frame) << c.name;
        EXPECT_EQ(image.pixelColor(half + 5, 5), c.fill) << c.name;
        // The left half, which holds the item number, stays white whatever the state.
        EXPECT_EQ(image.pixelColor(1, 1), QColor(Qt::white)) << c.name;
        // The number: black with the focus, grey without.
        const int darkest = Darkest(image, QRect(0, 0, half, h));
        if (c.focused) {
            EXPECT_LT(darkest, 60) << c.name;
        } else {
            EXPECT_GE(darkest, 100) << c.name;
            EXPECT_LT(darkest, 200) << c.name;
        }
        // The caption "A": white on the box, black when it has the focus.
        if (c.item == 1 && c.enabled) {
            // Inset 4 pixels from the box's edges, so only the caption is measured, never the
            // frame.
            const QRect inside(half + 4, 4, image.width() - half - 8, h - 8);
            EXPECT_EQ(HasWhite(image, inside), !c.focused) << c.name;
            if (c.focused) {
                EXPECT_LT(Darkest(image, inside), 60) << c.name;
            }
        }
        // Re-enabled so the next case starts from an enabled box.
        box->setEnabled(true);
    }
}

TEST_F(EditorFixture, HelpSizesAndALargeFont)
{
    Open();
    // Writes a page of its own for this context, so a wrong context opens a different page instead
    // of falling back to the contents.
    CapturedHelp help({HelpContext::ResponseEditor});
    QTest::keyClick(Box(1), Qt::Key_F1);
    ASSERT_EQ(help.Pages.size(), 1u);
    EXPECT_EQ(help.Pages[0], HelpPageFor(HelpContext::ResponseEditor));
    // Pins the file name on its own as well, so the test does not rely only on HelpPageFor.
    EXPECT_NE(help.Pages[0].find("3041.html"), std::string::npos);

    // Open used language 0, which gives the English suffix, as language 1 does.
    EXPECT_EQ(Form->windowTitle(), "Edit responses: Okafor, Ada- English");
    EXPECT_TRUE(Form->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_GE(Form->minimumWidth(), TResponseEditForm::SmallestSide);
    EXPECT_GE(Form->minimumHeight(), TResponseEditForm::SmallestSide);
    // The boxes are 80 by 20 on a grid 85 wide and 25 tall. Item 144 is the fourth row of the
    // eighth column, at 85*8-80 = 600 and 25*4-20 = 80.
    EXPECT_EQ(Box(1)->geometry(), QRect(5, 5, 80, 20));
    EXPECT_EQ(Box(144)->geometry(), QRect(85 * 8 - 80, 25 * 4 - 20, 80, 20));
    EXPECT_EQ(Box(20)->geometry().topLeft(), QPoint(5, 25 * 20 - 20));
    EXPECT_EQ(Yes()->toolTip(), "Exit, keeping changes");
    EXPECT_EQ(No()->toolTip(), "Exit without keeping changes");
    EXPECT_EQ(Form->findChild<QWidget*>("ErrorsOnlyPanel")->toolTip(), "Select only improper responses");
    EXPECT_EQ(Form->AnswerPanel()->Heading(), "Keep changes?");
    EXPECT_TRUE(Clipped(Form.get()).isEmpty()) << Clipped(Form.get()).join("\n").toStdString();
    Form->resize(Form->minimumSize());
    // The layout settles after the resize is processed, so clipping is polled rather than checked
    // at once.
    EXPECT_TRUE(WaitFor([&] { return Clipped(Form.get()).isEmpty(); }))
        << Clipped(Form.get()).join("\n").toStdString();

    Form->setFont(LargeFont());
    Form->resize(Form->minimumSize());
    EXPECT_TRUE(WaitFor([&] { return Clipped(Form.get()).isEmpty(); }))
        << Clipped(Form.get()).join("\n").toStdString();
    // The boxes grow with the font, in their places' proportions.
    EXPECT_GT(Box(1)->height(), 30);
    // The gaps between rows and between columns must still exceed the box's size, so the enlarged
    // boxes do not overlap.
    EXPECT_GT(Box(2)->y() - Box(1)->y(), Box(1)->height());
    EXPECT_GT(Box(21)->x() - Box(1)->x(), Box(1)->width());

    // Every widget of the dialog has a name.
    QStringList unnamed;
    // Unnamed widgets are listed by class name. The clipping report identifies each widget by its
    // name.
    for (const QWidget* w : Form->findChildren<QWidget*>())
        if (w->objectName().isEmpty()) unnamed << w->metaObject()->className();
    EXPECT_TRUE(unnamed.isEmpty()) << unnamed.join(", ").toStdString();
}
