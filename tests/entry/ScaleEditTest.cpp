/*
 * Exercises the scale score editor dialog through its widgets, as a person would use it: digit
 * filtering with beeps, the Yes button following real changes, the range check on Yes, the
 * confirmation on other ways of closing, keyboard access, help and layout under a large font. Most
 * tests go through a fixture whose Open builds a fresh dialog set up like the edit dialog's, shows
 * it active and then clears the recorded application errors, so each case sees only the errors it
 * causes. A last test checks that both entry dialogs open centred over their parent.
 */
#include "EntryTestSupport.h"

#include "app/HelpContexts.h"
#include "entry/AnswerPanel.h"
#include "entry/ResponseEditForm.h"
#include "entry/ScaleEditForm.h"
#include "entry/FilteredEdit.h"
#include "platform/qt/Beep.h"
#include "scoring/ZIAScoreKey.h"

#include <QClipboard>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The editor as the edit dialog opens it: two digits, format "9", range 0 to 24.
struct ScaleFixture : ::testing::Test {
    // Replaced on each Open, so a loop of cases gets a new dialog every pass; TearDown destroys it
    // before the fixture goes.
    std::unique_ptr<TScaleEditForm> Form;

    // Recorded errors are cleared only after the dialog is shown, so nothing reported while
    // opening counts against a test.
    void Open(const TScaleScores& scores = {})
    {
        Form = std::make_unique<TScaleEditForm>();
        Form->setWindowTitle(QStringLiteral("Edit scale scores: Tremblay, Luc"));
        Form->SetHeading(QStringLiteral("Keep changes?"));
        Form->SetFieldWidth(QStringLiteral("#0"));
        Form->SetFieldFormat(QStringLiteral("9"));
        Form->SetRange(0, 24);
        Form->SetScores(scores);
        ASSERT_TRUE(ShowActive(Form.get()));
        TestApp().Errors.clear();
    }
    // Scales are numbered from 1, so Field(1) holds GetScores()[0].
    TFEdit* Field(int scale) const { return Form->Field(scale); }
    // Replaces a field's text by typing, as a person would.
    void Type(int scale, const QString& text) const
    {
        // Selecting all and deleting before typing sends every new key through the field's own
        // filter; an empty text leaves the field blank.
        Field(scale)->setFocus(Qt::TabFocusReason);
        Field(scale)->selectAll();
        QTest::keyClick(Field(scale), Qt::Key_Delete);
        QTest::keyClicks(Field(scale), text);
    }
    void TearDown() override { Form.reset(); }
};

}  // namespace

// A bare form, without the fixture's settings, shows the defaults: each field takes four
// characters in format "9999", and object names pad the scale to two digits, so scale 3 is
// "Scale03FEdit".
TEST(ScaleEdit, DefaultsNamesAndFrame)
{
    TScaleEditForm form;
    EXPECT_EQ(form.windowTitle(), "Edit scale scores");
    EXPECT_EQ(form.HelpContext(), HelpContext::ScaleScoreEditor);
    for (int scale = 1; scale <= ZIA_SCALES; ++scale) {
        TFEdit* field = form.Field(scale);
        EXPECT_EQ(field->objectName(), QStringLiteral("Scale%1FEdit").arg(scale, 2, 10, QLatin1Char('0')));
        EXPECT_EQ(field->maxLength(), 4) << scale;  // "#.00"
        EXPECT_EQ(field->Format(), "9999") << scale;
        QString name = form.Label(scale)->text();
        // Label texts carry an '&' mnemonic marker, which is dropped before comparing with the
        // scale name.
        name.remove(QLatin1Char('&'));
        EXPECT_EQ(name, QString::fromUtf8(ScaleNames[scale - 1]));
        EXPECT_EQ(form.Label(scale)->buddy(), field);
    }
    // No range: any value closes with Yes.
    form.SetScores({});
    // setText skips the key filter; the value reads back unchanged because no range has been set.
    form.Field(3)->setText(QStringLiteral("99"));
    EXPECT_EQ(form.GetScores()[2], 99);
    form.show();
    form.UpdateYesButton();
    form.YesButton()->click();
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.result(), TScaleEditForm::ModalYes);

    // A fixed frame with the close box alone.
    EXPECT_FALSE(form.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_FALSE(form.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_TRUE(form.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    EXPECT_EQ(form.layout()->sizeConstraint(), QLayout::SetFixedSize);
    EXPECT_EQ(form.YesButton()->toolTip(), "Exit, keeping changes");
    EXPECT_EQ(form.NoButton()->toolTip(), "Exit without keeping changes");
}

// The fixture's two-digit setup gives format "99"; typing "1x2-3" keeps "12" and beeps for 'x',
// '-' and the '3' that would make a third digit.
TEST_F(ScaleFixture, TwoDigitsOnlyAndEmptyIsZero)
{
    TScaleScores scores{};
    scores[0] = 7;
    Open(scores);
    EXPECT_EQ(Field(1)->text(), "7");
    EXPECT_EQ(Field(1)->Format(), "99");
    // Beeps are counted from this baseline, since opening may already have beeped.
    const int beeps = BeepCount();
    Type(2, QStringLiteral("1x2-3"));
    EXPECT_EQ(Field(2)->text(), "12");
    EXPECT_EQ(BeepCount(), beeps + 3);  // x, -, and the third digit
    // A cleared field reads back as 0, not as an error.
    Type(1, QString());
    EXPECT_EQ(Form->GetScores()[0], 0);
    EXPECT_EQ(Form->GetScores()[1], 12);
}

TEST_F(ScaleFixture, YesFollowsChangesAndRestoringTheValueDisablesItAgain)
{
    TScaleScores scores{};
    scores[4] = 15;
    Open(scores);
    // On open nothing has changed, so Yes is off and No is the default button.
    EXPECT_FALSE(Form->YesButton()->isEnabled());
    EXPECT_TRUE(Form->NoButton()->isDefault());
    Type(5, QStringLiteral("16"));
    // WaitFor gives the event loop time, as the Yes state may be updated after the key events
    // return.
    EXPECT_TRUE(WaitFor([&] { return Form->YesButton()->isEnabled() && Form->YesButton()->isDefault(); }));
    Type(5, QStringLiteral("15"));
    EXPECT_TRUE(WaitFor([&] { return !Form->YesButton()->isEnabled() && Form->NoButton()->isDefault(); }));
    // An empty field where 0 was loaded is no change either.
    Type(1, QString());
    // Lets any pending update run, so the check shows Yes stayed off rather than not yet having
    // changed.
    RunFor(50);
    EXPECT_FALSE(Form->IsChanged());
    EXPECT_FALSE(Form->YesButton()->isEnabled());
}

// A value out of range, in any scale, keeps the dialog open with the range
// error on the application's error display, and the focus on that field.
TEST_F(ScaleFixture, OutOfRangeIsAnErrorOnTheFirstSuchField)
{
    // typed lists (scale, text) pairs in typing order; focused is the scale whose field must hold
    // the focus afterwards.
    struct Case {
        std::vector<std::pair<int, QString>> typed;
        int focused;
    };
    const Case cases[] = {
        {{{12, "25"}}, 12},
        {{{1, "99"}}, 1},
        {{{9, "99"}, {4, "30"}}, 4},
        {{{7, "25"}, {8, "24"}}, 7},
    };
    for (const Case& c : cases) {
        Open();
        for (const auto& [scale, text] : c.typed) Type(scale, text);
        // Saved so the check can show that the wrong value is left in place for correction.
        const QString before = Field(c.focused)->text();
        Form->UpdateYesButton();
        // Return is sent from field 1 even when another field is wrong, to show the focus moves to
        // the bad field.
        Field(1)->setFocus(Qt::TabFocusReason);
        QTest::keyClick(Field(1), Qt::Key_Return);  // Yes is the default button
        ASSERT_EQ(TestApp().Errors.size(), 1u);
        EXPECT_EQ(TestApp().Errors[0], "3541|Value must fall between 0 and 24");
        EXPECT_TRUE(Form->isVisible());
        EXPECT_TRUE(Field(c.focused)->hasFocus()) << c.focused;
        EXPECT_EQ(Field(c.focused)->text(), before);  // nothing typed is lost
    }
    // The code is the help context of the range error's page.
    EXPECT_EQ(HelpContext::ScaleScoreOutOfRange, 3541);

    // Other ranges give their own numbers; values inside close with Yes.
    Open();
    // A new range on an open dialog is used by the next check and by its message.
    Form->SetRange(5, 10);
    Type(1, QStringLiteral("11"));
    Form->UpdateYesButton();
    QTest::mouseClick(Form->YesButton(), Qt::LeftButton);
    ASSERT_EQ(TestApp().Errors.size(), 1u);
    EXPECT_EQ(TestApp().Errors[0], "3541|Value must fall between 5 and 10");
    // Every field needs a value, since a blank field reads as 0, which is below 5.
    for (int scale = 1; scale <= ZIA_SCALES; ++scale) Type(scale, QStringLiteral("5"));
    Type(12, QStringLiteral("10"));
    QTest::mouseClick(Form->YesButton(), Qt::LeftButton);
    EXPECT_FALSE(Form->isVisible());
    EXPECT_EQ(Form->result(), TScaleEditForm::ModalYes);
    EXPECT_EQ(Form->GetScores()[11], 10);
}

// Pasted "2x5" keeps only its digits, "25"; that is above 24, so Yes reports the range error and
// the focus stays in field 6.
TEST_F(ScaleFixture, PastedTextIsFilteredNotTurnedIntoZero)
{
    Open();
    QGuiApplication::clipboard()->setText(QStringLiteral("2x5"));
    Field(6)->setFocus(Qt::TabFocusReason);
    QTest::keyClick(Field(6), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Field(6)->text(), "25");
    EXPECT_EQ(Form->GetScores()[5], 25);
    Form->UpdateYesButton();
    QTest::mouseClick(Form->YesButton(), Qt::LeftButton);
    ASSERT_EQ(TestApp().Errors.size(), 1u);
    EXPECT_TRUE(Field(6)->hasFocus());
}

TEST_F(ScaleFixture, OtherClosesAskBeforeLosingChanges)
{
    struct Way {
        const char* name;
        // Each way is used twice on one dialog, so it must work again after a cancelled warning.
        std::function<void(TScaleEditForm&)> close;
    };
    const Way ways[] = {
        {"No", [](TScaleEditForm& f) { f.NoButton()->click(); }},
        {"Esc", [](TScaleEditForm& f) { QTest::keyClick(f.Field(2), Qt::Key_Escape); }},
        {"close box", [](TScaleEditForm& f) { f.close(); }},
    };
    for (const Way& way : ways) {
        // Declared inside the loop so each way starts with no recorded or scripted boxes.
        TScriptedBoxes messages;
        Open();
        way.close(*Form);
        // An unchanged dialog closes at once with no warning.
        EXPECT_FALSE(Form->isVisible()) << way.name;
        EXPECT_TRUE(messages.Shown.empty()) << way.name;

        Open();
        Type(2, QStringLiteral("3"));
        // Answers are used in order: Cancel keeps the dialog open, then Ok lets it close as No.
        messages.Answers = {QMessageBox::Cancel, QMessageBox::Ok};
        way.close(*Form);
        EXPECT_TRUE(Form->isVisible()) << way.name;
        way.close(*Form);
        EXPECT_FALSE(Form->isVisible()) << way.name;
        EXPECT_EQ(Form->result(), TScaleEditForm::ModalNo) << way.name;
        ASSERT_EQ(messages.Shown.size(), 2u) << way.name;
        EXPECT_EQ(messages.Shown[0].Text, "Your changes will not be saved") << way.name;
        EXPECT_EQ(messages.Shown[0].Kind, TMsgKind::Warning) << way.name;
        EXPECT_EQ(messages.Shown[0].Buttons, QMessageBox::Ok | QMessageBox::Cancel) << way.name;
    }
}

TEST_F(ScaleFixture, KeysHelpAndALargeFont)
{
    Open();
    // Alt and a scale's letter reach its field; Tab runs through the fields, Yes and No.
    QTest::keyClick(Form.get(), Qt::Key_M, Qt::AltModifier);
    EXPECT_TRUE(Field(12)->hasFocus());
    QTest::keyClick(Form.get(), Qt::Key_A, Qt::AltModifier);
    EXPECT_TRUE(Field(1)->hasFocus());
    QSet<QChar> letters;
    for (int scale = 1; scale <= ZIA_SCALES; ++scale) {
        const QString text = Form->Label(scale)->text();
        const auto at = text.indexOf(QLatin1Char('&'));
        ASSERT_GE(at, 0) << scale;
        // Letters are case folded, so 'a' and 'A' count as the same mnemonic.
        letters.insert(text.at(at + 1).toUpper());
    }
    EXPECT_EQ(letters.size(), ZIA_SCALES);
    EXPECT_FALSE(letters.contains(u'Y'));
    EXPECT_FALSE(letters.contains(u'N'));
    Type(11, QStringLiteral("4"));
    // Yes must be enabled to take focus; Qt leaves disabled widgets out of the Tab chain.
    Form->UpdateYesButton();
    QTest::keyClick(Field(11), Qt::Key_Tab);
    EXPECT_TRUE(Field(12)->hasFocus());
    QTest::keyClick(Field(12), Qt::Key_Tab);
    EXPECT_TRUE(Form->YesButton()->hasFocus());
    QTest::keyClick(Form->YesButton(), Qt::Key_Tab);
    EXPECT_TRUE(Form->NoButton()->hasFocus());

    // Records help requests; F1 in a field opens the editor's own page, not a page for the field.
    CapturedHelp help({HelpContext::ScaleScoreEditor});
    QTest::keyClick(Field(3), Qt::Key_F1);
    ASSERT_EQ(help.Pages.size(), 1u);
    EXPECT_NE(help.Pages[0].find("3081.html"), std::string::npos);

    // What a person would see cut off; the rows may reach past the scroll
    // box's view when the screen is too low for all twelve.
    const auto clipped = [&] {
        QStringList lines = ClippedWidgets(Form.get());
        // Rows inside the scroll box may reach past its view on a low screen, so lines starting
        // "ScaleSheet " are not counted as clipped.
        lines.removeIf([](const QString& line) { return line.startsWith(QLatin1String("ScaleSheet ")); });
        return lines;
    };
    // At the normal font nothing at all, scroll box rows included, may be clipped.
    EXPECT_TRUE(ClippedWidgets(Form.get()).isEmpty()) << ClippedWidgets(Form.get()).join("\n").toStdString();
    const int normalWidth = Form->width();
    Form->setFont(LargeFont());
    // The fixed-size layout must grow the dialog for the larger font; WaitFor allows for the
    // relayout arriving later.
    EXPECT_TRUE(WaitFor([&] { return clipped().isEmpty() && Form->width() > normalWidth; }))
        << clipped().join("\n").toStdString();
    EXPECT_LE(Form->frameGeometry().height(), Form->screen()->availableGeometry().height());
    // Two digits still show whole in the field.
    Type(1, QStringLiteral("24"));
    // Requires the field to be at least 8 pixels wider than the text "24" in its own font.
    EXPECT_GE(Field(1)->width(), Field(1)->fontMetrics().horizontalAdvance(QStringLiteral("24")) + 8);

    // Every child widget, layout helpers included, must carry an object name; the class names of
    // those without one are listed.
    QStringList unnamed;
    for (const QWidget* w : Form->findChildren<QWidget*>())
        if (w->objectName().isEmpty()) unnamed << w->metaObject()->className();
    EXPECT_TRUE(unnamed.isEmpty()) << unnamed.join(", ").toStdString();
}

// Both entry dialogs must open with their frame centre within 2 pixels of the parent's, in each
// direction.
TEST(EntryDialogs, OpenCentredOverTheirParent)
{
    QWidget parent;
    parent.setObjectName("ParentWindow");
    parent.setGeometry(40, 30, 700, 520);
    ASSERT_TRUE(ShowActive(&parent));
    const std::vector<std::function<std::unique_ptr<QDialog>()>> makers = {
        [&] { return std::make_unique<TScaleEditForm>(&parent); },
        [&] {
            auto form = std::make_unique<TResponseEditForm>(&parent);
            // Given a size before showing, so centring is checked on a dialog of known size.
            form->resize(400, 350);
            return std::unique_ptr<QDialog>(std::move(form));
        },
    };
    for (const auto& make : makers) {
        const auto dialog = make();
        ASSERT_TRUE(ShowActive(dialog.get()));
        // Compares frame centres, so window decorations are counted on both sides.
        const QPoint off = dialog->frameGeometry().center() - parent.frameGeometry().center();
        EXPECT_LE(std::abs(off.x()), 2) << dialog->objectName().toStdString();
        EXPECT_LE(std::abs(off.y()), 2) << dialog->objectName().toStdString();
    }
}
