#include "EntryTestSupport.h"

#include "entry/FilteredEdit.h"
#include "platform/qt/Beep.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Types one character as a key press with that text, as the keyboard sends it.
void TypeChar(QWidget* w, QChar ch)
{
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(ch));
    QApplication::sendEvent(w, &release);
}

struct Field {
    TFEdit Edit;
    Field(const QString& format, int maxLength = TFEdit::NoMaximumLength, const QString& text = {},
          int caret = -1)
    {
        Edit.setMaxLength(maxLength);
        Edit.SetFormat(format);
        Edit.setText(text);
        Edit.setCursorPosition(caret < 0 ? static_cast<int>(text.size()) : caret);
    }
};

}  // namespace

TEST(FEdit, FormatIsUpperCasedDefaultsToXAndFillsTheMaximumLength)
{
    struct Case {
        int maxLength;
        const char* given;
        const char* format;
    };
    const Case cases[] = {
        {TFEdit::NoMaximumLength, "", "X"},
        {TFEdit::NoMaximumLength, "9", "9"},
        {TFEdit::NoMaximumLength, "ga", "GA"},
        {2, "9", "99"},
        {4, "a9", "A999"},
        {3, "", "XXX"},
        {2, "abc", "ABC"},
        {1, "u", "U"},
    };
    for (const Case& c : cases) {
        TFEdit edit;
        edit.setMaxLength(c.maxLength);
        edit.SetFormat(QString::fromLatin1(c.given));
        EXPECT_EQ(edit.Format(), QString::fromLatin1(c.format)) << c.given << " max " << c.maxLength;
    }
    // Set before the width, the format stays short: only its characters are
    // filtered (the edit dialog's ID number filters its first character only).
    Field id(QStringLiteral("9"));
    id.Edit.setMaxLength(15);
    EXPECT_EQ(id.Edit.Format(), "9");
    for (const QChar ch : QStringLiteral("1x-")) TypeChar(&id.Edit, ch);
    EXPECT_EQ(id.Edit.text(), "1x-");
}

// Format character x key x caret: the text afterwards, or a beep with the text unchanged.
TEST(FEdit, KeyFilterTable)
{
    struct Case {
        const char* format;
        const char* text;  // before the key; the caret at `caret`
        int caret;
        QChar key;
        const char* after;  // nullptr: refused with a beep
    };
    const Case cases[] = {
        // digit d: "0" up to d
        {"5", "", 0, u'5', "5"},
        {"5", "", 0, u'0', "0"},
        {"5", "", 0, u'6', nullptr},
        {"5", "", 0, u'a', nullptr},
        {"0", "", 0, u'0', "0"},
        {"0", "", 0, u'1', nullptr},
        {"9", "", 0, u'9', "9"},
        // A: letters only, as typed
        {"A", "", 0, u'q', "q"},
        {"A", "", 0, u'Q', "Q"},
        {"A", "", 0, u'1', nullptr},
        {"A", "", 0, u'-', nullptr},
        {"A", "", 0, u'\u00e9', nullptr},
        // D and F: file-name characters, upper-cased
        {"D", "", 0, u'a', "A"},
        {"F", "", 0, u'f', "F"},
        {"D", "", 0, u'7', "7"},
        {"D", "", 0, u'~', "~"},
        {"F", "", 0, u'@', "@"},
        {"D", "", 0, u'\\', "\\"},
        {"F", "", 0, u'{', "{"},
        {"D", "", 0, u'*', nullptr},
        {"F", "", 0, u' ', nullptr},
        {"D", "", 0, u'/', nullptr},
        // G: F or M, upper-cased
        {"G", "", 0, u'm', "M"},
        {"G", "", 0, u'F', "F"},
        {"G", "", 0, u'x', nullptr},
        // N: letters, apostrophe, hyphen
        {"N", "", 0, u'x', "x"},
        {"N", "", 0, u'\'', "'"},
        {"N", "", 0, u'-', "-"},
        {"N", "", 0, u'1', nullptr},
        {"N", "", 0, u' ', nullptr},
        // R: digits, + - .
        {"R", "", 0, u'7', "7"},
        {"R", "", 0, u'+', "+"},
        {"R", "", 0, u'-', "-"},
        {"R", "", 0, u'.', "."},
        {"R", "", 0, u'e', nullptr},
        {"R", "", 0, u',', nullptr},
        // T: T or F, upper-cased
        {"T", "", 0, u't', "T"},
        {"T", "", 0, u'f', "F"},
        {"T", "", 0, u'y', nullptr},
        // U: anything, upper-cased; X: anything
        {"U", "", 0, u'q', "Q"},
        {"U", "", 0, u'1', "1"},
        {"U", "", 0, u'\u00e9', "\u00c9"},
        {"X", "", 0, u'q', "q"},
        {"X", "", 0, u'*', "*"},
        // any other format character replaces the key
        {"#", "", 0, u'q', "#"},
        {"/", "", 0, u'7', "/"},
        // the caret decides which format character judges
        {"9A", "1", 1, u'b', "1b"},
        {"9A", "1", 1, u'2', nullptr},
        {"9A", "b", 0, u'2', "2b"},
        {"9A", "", 0, u'b', nullptr},
        {"A9", "x1", 1, u'y', nullptr},
        {"A9", "x1", 1, u'5', "x51"},
        // at or past the end of the format anything passes
        {"9", "1", 1, u'x', "1x"},
        {"99", "12", 2, u'!', "12!"},
    };
    for (const Case& c : cases) {
        Field f(QString::fromLatin1(c.format), TFEdit::NoMaximumLength, QString::fromLatin1(c.text), c.caret);
        const int beeps = BeepCount();
        TypeChar(&f.Edit, c.key);
        const std::string what =
            std::string(c.format) + " '" + QString(c.key).toStdString() + "' at " + std::to_string(c.caret);
        if (c.after) {
            EXPECT_EQ(f.Edit.text(), QString::fromUtf8(c.after)) << what;
            EXPECT_EQ(BeepCount(), beeps) << what;
        } else {
            EXPECT_EQ(f.Edit.text(), QString::fromLatin1(c.text)) << what;
            EXPECT_EQ(BeepCount(), beeps + 1) << what;
        }
    }
}

TEST(FEdit, SelectionIsJudgedAtItsStartAndAFullFieldBeeps)
{
    {
        Field f(QStringLiteral("9A"), TFEdit::NoMaximumLength, QStringLiteral("12"));
        f.Edit.selectAll();
        const int beeps = BeepCount();
        TypeChar(&f.Edit, u'x');  // lands at 0, where only a digit goes
        EXPECT_EQ(f.Edit.text(), "12");
        EXPECT_EQ(BeepCount(), beeps + 1);
        TypeChar(&f.Edit, u'3');
        EXPECT_EQ(f.Edit.text(), "3");
    }
    {
        // Two digits wide: a third digit has no room.
        Field f(QStringLiteral("9"), 2, QStringLiteral("12"));
        EXPECT_EQ(f.Edit.Format(), "99");
        const int beeps = BeepCount();
        TypeChar(&f.Edit, u'3');
        EXPECT_EQ(f.Edit.text(), "12");
        EXPECT_EQ(BeepCount(), beeps + 1);
        // Editing keys are the edit's own and never beep.
        QTest::keyClick(&f.Edit, Qt::Key_Backspace);
        QTest::keyClick(&f.Edit, Qt::Key_Home);
        QTest::keyClick(&f.Edit, Qt::Key_Delete);
        EXPECT_EQ(f.Edit.text(), "");
        EXPECT_EQ(BeepCount(), beeps + 1);
    }
}

// Pasted, dropped and composed text is judged a character at a time where
// each one lands: the refused ones drop out (with one beep), the rest close up.
TEST(FEdit, EveryWayInIsFiltered)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    const QString mixed = QStringLiteral("1a2b3");
    struct Way {
        const char* name;
        std::function<void(TFEdit&)> put;
    };
    const Way ways[] = {
        {"Ctrl+V",
         [&](TFEdit& e) {
             clipboard->setText(mixed);
             QTest::keyClick(&e, Qt::Key_V, Qt::ControlModifier);
         }},
        {"Shift+Insert",
         [&](TFEdit& e) {
             clipboard->setText(mixed);
             QTest::keyClick(&e, Qt::Key_Insert, Qt::ShiftModifier);
         }},
        {"context menu",
         [&](TFEdit& e) {
             clipboard->setText(mixed);
             QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, QPoint(2, 2), e.mapToGlobal(QPoint(2, 2)));
             QApplication::sendEvent(&e, &menuEvent);
             auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
             ASSERT_NE(menu, nullptr);
             EXPECT_EQ(menu->objectName(), "EditContextMenu");
             QAction* paste = menu->findChild<QAction*>("PasteItem");
             ASSERT_NE(paste, nullptr);
             EXPECT_TRUE(paste->isEnabled());
             paste->trigger();
             menu->close();
         }},
        {"drop",
         [&](TFEdit& e) {
             QMimeData data;
             data.setText(mixed);
             const QPoint at(e.width() - 2, e.height() / 2);
             QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
             QApplication::sendEvent(&e, &enter);
             ASSERT_TRUE(enter.isAccepted());
             QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
             QApplication::sendEvent(&e, &drop);
         }},
        {"input method",
         [&](TFEdit& e) {
             QInputMethodEvent commit;
             commit.setCommitString(mixed);
             QApplication::sendEvent(&e, &commit);
         }},
    };
    for (const Way& way : ways) {
        QWidget window;
        window.setObjectName("PasteWindow");
        auto* edit = new TFEdit(&window);
        edit->setMaxLength(4);
        edit->SetFormat(QStringLiteral("9"));
        ASSERT_TRUE(ShowActive(&window));
        edit->setFocus();
        const int beeps = BeepCount();
        way.put(*edit);
        EXPECT_EQ(edit->text(), "123") << way.name;
        EXPECT_EQ(BeepCount(), beeps + 1) << way.name;
    }

    // Where a character lands decides: "x" is refused at 0 but taken at 0
    // once the refused "1" before it has dropped out.
    Field f(QStringLiteral("A9"));
    clipboard->setText(QStringLiteral("1x2"));
    QTest::keyClick(&f.Edit, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(f.Edit.text(), "x2");
    // No room: a paste is cut to what fits, with a beep.
    Field full(QStringLiteral("9"), 2, QStringLiteral("1"));
    clipboard->setText(QStringLiteral("234"));
    const int beeps = BeepCount();
    QTest::keyClick(&full.Edit, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(full.Edit.text(), "12");
    EXPECT_EQ(BeepCount(), beeps + 1);
    // The program's own text is not judged.
    Field own(QStringLiteral("9"), 4);
    own.Edit.setText(QStringLiteral("ab"));
    EXPECT_EQ(own.Edit.text(), "ab");
}
