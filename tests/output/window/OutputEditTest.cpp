// The Output window as a word processor, offscreen: clipboard and styles,
// find and replace with scripted boxes, the paragraph and font dialogs, and
// printing the on-screen document through Qt's PDF printer (page order,
// copies, Cancel), read back with pdftotext.
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFontComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <regex>
#include <thread>

#include "support/PdfTools.h"
#include "app/Defaults.h"
#include "support/QtTestMain.h"
#include "support/ScratchDir.h"
#include "support/ToolCheck.h"
#include "app/HelpContexts.h"
#include "output/printer/PrinterCanvas.h"
#include "output/printer/PrinterExt.h"
#include "output/rtf/RtfReader.h"
#include "output/window/CharFormatForm.h"
#include "output/window/OutputForm.h"
#include "output/window/PageSetForm.h"
#include "output/window/ParagraphForm.h"
#include "output/window/PrintForm.h"
#include "output/window/RichText.h"
#include "output/window/TextFindDialog.h"
#include "platform/qt/Help.h"
#include "platform/qt/Idle.h"
#include "platform/qt/MessageBox.h"
#include "support/ScriptedBoxes.h"

namespace {

// Acts on the next modal dialog once it shows.
void WhenModal(std::function<void(QWidget*)> act)
{
    // Creates the timer with no parent and polls every 5 ms. The dialog opens inside a blocking
    // call that follows, so this timer is what finds it from within that call's event loop. The
    // timer repeats until a modal widget shows, then stops and deletes itself before acting, so an
    // act that runs its own loop is not entered twice.
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        if (QWidget* w = QApplication::activeModalWidget()) {
            timer->stop();
            timer->deleteLater();
            act(w);
        }
    });
    timer->start(5);
}

// Gives each test an offscreen Output window on Letter paper with one-inch margins and a 12-point
// DejaVu Serif font, with output files going to a scratch folder. Members are destroyed in reverse
// order, so Form goes before Settings and the scratch folder.
struct Fixture : ::testing::Test {
    TScratchDir Scratch{"zia-outedit"};
    TDefaults Settings;
    std::unique_ptr<TOutputForm> Form;
    void SetUp() override
    {
        Settings.LeftMargin = Settings.RightMargin = 1.0f;
        Settings.TopMargin = Settings.BottomMargin = 1.0f;
        Settings.OutputFont.Name = "DejaVu Serif";
        Settings.OutputFont.Size = 12;
        Settings.PaperType = "Letter";
        // Points the output directory into the scratch folder, so any file the window writes lands
        // where the test cleans up.
        Settings.OutputDirectory = Scratch.Folder();
        Form = std::make_unique<TOutputForm>(Settings);
        Form->resize(700, 600);
        Form->PrepareDocument(nullptr);
        Form->SetActive(true);
    }
    TRichText& Ed() { return Form->Editor(); }
    // Reads the document back through its RTF form as plain text, in which each paragraph ends in
    // "\n", so "a\r\nb" typed in reads "a\nb\n".
    std::string Text() { return Ed().ToRtfDocument().PlainText(); }
    // Inserts the text, then puts the insertion point at the very start and clears the changed
    // flag. Every later check of ReportChanged then sees only what the test itself did.
    void Type(const std::string& text)
    {
        Form->InsertText(text);
        Form->GoToStart();
        Form->SetReportChanged(false);
    }
    // The anchor goes at from and the cursor at to, so from may be the larger one; the cursor end
    // is then the insertion point that reads formats.
    void Select(int from, int to)
    {
        Ed().Cursor().setPosition(from);
        Ed().Cursor().setPosition(to, QTextCursor::KeepAnchor);
    }
};

using OutputEdit = Fixture;

// --- clipboard, selection, styles ------------------------------------------------------------

TEST_F(OutputEdit, CopyOffersRtfAndTextAndPasteTakesRtfBeforeText)
{
    Type("plain bold\r\nsecond");
    // Selects positions 6 to 10, "bold" in "plain bold".
    Select(6, 10);
    Form->ToggleBold();
    EXPECT_TRUE(Form->IsBold());
    Form->SetReportChanged(false);
    // Selects only the first paragraph, so the copied RTF holds exactly one paragraph.
    Select(0, 10);
    ASSERT_TRUE(Form->HasSelection());
    Form->Copy();
    // Copy marks the document changed, as the program always did.
    EXPECT_TRUE(Form->ReportChanged());
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_TRUE(data->hasFormat(QStringLiteral("text/rtf")));
    EXPECT_EQ(data->text(), QStringLiteral("plain bold"));
    const TRtfDocument copied = ReadRtf(data->data(QStringLiteral("text/rtf")).toStdString());
    ASSERT_EQ(copied.Paragraphs.size(), 1u);
    EXPECT_EQ(copied.Paragraphs[0].Text(), "plain bold");

    // Pasted at the end: the bold run comes back bold (RTF, not the text).
    Form->GoToEnd();
    Form->Paste();
    const TRtfDocument doc = Ed().ToRtfDocument();
    ASSERT_EQ(doc.Paragraphs.size(), 2u);
    // A one-paragraph RTF pasted at the end joins the last paragraph instead of starting a new
    // one: "second" + "plain bold".
    EXPECT_EQ(doc.Paragraphs[1].Text(), "secondplain bold");
    ASSERT_GE(doc.Paragraphs[1].Runs.size(), 2u);
    EXPECT_TRUE(doc.Paragraphs[1].Runs.back().Format.Bold);
    EXPECT_EQ(doc.Paragraphs[1].Runs.back().Text, "bold");
    // The paste is the user's edit: one undo takes it back.
    Ed().setFocus();
    // Ctrl+Z reaches the editor only when it has focus, which the previous line gives it.
    QTest::keyClick(&Ed(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Text(), "plain bold\nsecond\n");
}

TEST_F(OutputEdit, PasteTakesNoHtmlAndNoPicture)
{
    Type("text");
    struct TCase {
        const char* Name;
        std::function<QMimeData*()> Make;
        bool Pastes;
        std::string After;
    };
    // The cases share one document: the second pastes "plain" in front of "text", and the third
    // expects that "plaintext" to be left as it was.
    const std::vector<TCase> cases = {
        {"a picture only",
         [] {
             auto* d = new QMimeData;
             d->setImageData(QImage(4, 4, QImage::Format_RGB32));
             return d;
         },
         false, "text"},
        {"HTML with its text: the text",
         [] {
             auto* d = new QMimeData;
             d->setHtml(QStringLiteral("<b>html</b>"));
             d->setText(QStringLiteral("plain"));
             return d;
         },
         true, "plaintext"},
        {"HTML only",
         [] {
             auto* d = new QMimeData;
             d->setHtml(QStringLiteral("<b>html</b>"));
             return d;
         },
         false, "plaintext"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // The clipboard takes ownership of each new QMimeData.
        QGuiApplication::clipboard()->setMimeData(c.Make());
        Form->SetReportChanged(false);
        // Only a text format counts as pasteable; HTML and pictures do not, even when they are the
        // only content.
        EXPECT_EQ(Form->ClipboardHasText(), c.Pastes);
        Form->GoToStart();
        Form->Paste();
        EXPECT_EQ(Text(), c.After + "\n");
        // The changed flag goes up only when something was actually pasted.
        EXPECT_EQ(Form->ReportChanged(), c.Pastes);
    }
}

TEST_F(OutputEdit, CutOfEverythingLeavesAFreshUntitledDocument)
{
    Type("all of it");
    Form->SetFileName(Scratch / "named.RTF");
    // With nothing highlighted, Cut leaves both the text and the file name alone.
    Form->Cut();  // nothing highlighted: nothing happens
    EXPECT_EQ(Text(), "all of it\n");
    Form->SelectAll();
    // Cutting the whole document resets the file name to "Untitled" but still marks it changed,
    // and the clipboard gets the cut text.
    Form->Cut();
    EXPECT_TRUE(Form->IsEmpty());
    EXPECT_EQ(Form->FileName(), "Untitled");
    EXPECT_TRUE(Form->ReportChanged());
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("all of it"));
}

TEST_F(OutputEdit, StylesToggleOnTheSelectionAndAreReadAtTheInsertionPoint)
{
    Type("word");
    Select(0, 4);
    Form->ToggleItalic();
    Form->ToggleUnderline();
    // Collapses the selection inside the word, so the Is* queries read the format at the insertion
    // point rather than over a range.
    Ed().SetTerCursorPos(2);
    EXPECT_TRUE(Form->IsItalic());
    EXPECT_TRUE(Form->IsUnderline());
    EXPECT_FALSE(Form->IsBold());
    Select(0, 4);
    Form->ToggleItalic();
    Ed().SetTerCursorPos(2);
    EXPECT_FALSE(Form->IsItalic());
    EXPECT_TRUE(Form->IsUnderline());
}

TEST_F(OutputEdit, ContextMenuRunsTheCommandsWithTheirStates)
{
    Type("menu text");
    QGuiApplication::clipboard()->setText(QStringLiteral("X"));
    // The menu's enabled states are fixed when it is built, so it is rebuilt after the selection
    // changes.
    std::unique_ptr<QMenu> menu(Form->MakeContextMenu(nullptr));
    const auto action = [&](const char* name) {
        return menu->findChild<QAction*>(QString::fromLatin1(name));
    };
    // With no selection, Cut and Copy are disabled; Paste is enabled because the clipboard holds
    // the text "X".
    EXPECT_FALSE(action("CutAction")->isEnabled());
    EXPECT_FALSE(action("CopyAction")->isEnabled());
    EXPECT_TRUE(action("PasteAction")->isEnabled());
    action("PasteAction")->trigger();
    EXPECT_EQ(Text(), "Xmenu text\n");
    // Selects positions 1 to 5, "menu" in "Xmenu text".
    Select(1, 5);
    menu.reset(Form->MakeContextMenu(nullptr));
    ASSERT_TRUE(action("CutAction")->isEnabled());
    action("BoldAction")->trigger();
    // Bold and then Cut act on the same selection, so the clipboard's plain text is just "menu".
    action("CutAction")->trigger();
    EXPECT_EQ(Text(), "X text\n");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("menu"));
}

// --- find and replace ----------------------------------------------------------------------

struct TReplaceCase {
    const char* Name;
    std::string Document, Find, Replace;
    bool MatchCase;
    bool All;  // Replace All, else Replace
    // Given to the scripted boxes in order, one answer for each question box.
    std::vector<QMessageBox::StandardButton> Answers;
    std::string After;
    // The text of every box shown, in order: the questions and then the closing count or "not
    // found".
    std::vector<QString> Boxes;
};

TEST_F(OutputEdit, ReplaceFollowsTheLoopWithItsBoxes)
{
    // The question box wording for the find text "a"; the cases that search "abc" spell out their
    // own.
    const QString ask = QStringLiteral("Replace this occurence of \"a\"?");
    // Traces: "aaa" with YesToAll replaces all three adjacent a's after one question. In "a a" →
    // "aa", the search goes on past the inserted text, giving two replacements. No, Yes, Yes on "a
    // a a" skips the first and replaces the other two.
    const std::vector<TReplaceCase> cases = {
        {"adjacent matches are not skipped",
         "aaa",
         "a",
         "b",
         false,
         true,
         {QMessageBox::YesToAll},
         "bbb",
         {ask, QStringLiteral("3 occurences of \"a\" replaced.")}},
        {"a replacement holding the text does not loop",
         "a a",
         "a",
         "aa",
         false,
         true,
         {QMessageBox::YesToAll},
         "aa aa",
         {ask, QStringLiteral("2 occurences of \"a\" replaced.")}},
        {"a match at the insertion point is found; one Replace asks once",
         "ab ab",
         "a",
         "x",
         false,
         false,
         {QMessageBox::Yes},
         "xb ab",
         {ask}},
        {"No passes over a match, Yes replaces the next",
         "a a a",
         "a",
         "z",
         false,
         true,
         {QMessageBox::No, QMessageBox::Yes, QMessageBox::Yes},
         "a z z",
         {ask, ask, ask, QStringLiteral("2 occurences of \"a\" replaced.")}},
        {"Cancel stops at once", "a a", "a", "z", false, true, {QMessageBox::Cancel}, "a a", {ask}},
        {"case ignored: ABC is found for abc",
         "x ABC",
         "abc",
         "d",
         false,
         true,
         {QMessageBox::YesToAll},
         "x d",
         {QStringLiteral("Replace this occurence of \"abc\"?"),
          QStringLiteral("1 occurence of \"abc\" replaced.")}},
        {"case matched: nothing found",
         "x ABC",
         "abc",
         "d",
         true,
         true,
         {},
         "x ABC",
         {QStringLiteral("\"abc\" not found.")}},
    };
    for (const TReplaceCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Form->SetReportChanged(false);
        // The flag is cleared before NewDocument, so each case starts from an unchanged, empty
        // document.
        Form->NewDocument("");
        Type(c.Document);
        Form->ShowReplace();
        TTextFindDialog* d = Form->ReplaceDialog();
        ASSERT_NE(d, nullptr);
        d->findChild<QLineEdit*>(QStringLiteral("FindEdit"))->setText(QString::fromStdString(c.Find));
        d->findChild<QLineEdit*>(QStringLiteral("ReplaceEdit"))->setText(QString::fromStdString(c.Replace));
        d->findChild<QCheckBox*>(QStringLiteral("MatchCaseBox"))->setChecked(c.MatchCase);
        // While alive, this answers each message box from Answers and records what was shown.
        TScriptedBoxes boxes;
        boxes.Answers = c.Answers;
        d->findChild<QPushButton*>(c.All ? QStringLiteral("ReplaceAllButton")
                                         : QStringLiteral("ReplaceButton"))
            ->click();
        EXPECT_EQ(Text(), c.After + "\n");
        std::vector<QString> shown;
        for (const TShownMessage& m : boxes.Shown) shown.push_back(m.Text);
        EXPECT_EQ(shown, c.Boxes);
        // The buttons are checked only when the first box is the "a" question.
        if (!boxes.Shown.empty() && boxes.Shown[0].Text == ask) {
            EXPECT_EQ(boxes.Shown[0].Buttons,
                      QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel | QMessageBox::YesToAll);
        }
        d->close();
    }
}

TEST_F(OutputEdit, ReplaceAllIsOneUndoStep)
{
    // Three "a" matches, replaced in one Replace All with YesToAll.
    Type("one a two a three a");
    Form->ShowReplace();
    TTextFindDialog* d = Form->ReplaceDialog();
    d->findChild<QLineEdit*>(QStringLiteral("FindEdit"))->setText(QStringLiteral("a"));
    d->findChild<QLineEdit*>(QStringLiteral("ReplaceEdit"))->setText(QStringLiteral("AN"));
    TScriptedBoxes boxes;
    boxes.Answers = {QMessageBox::YesToAll};
    d->findChild<QPushButton*>(QStringLiteral("ReplaceAllButton"))->click();
    EXPECT_EQ(Text(), "one AN two AN three AN\n");
    EXPECT_TRUE(Form->ReportChanged());
    Ed().setFocus();
    // A single Ctrl+Z brings back all three replacements, so Replace All counts as one undo step.
    QTest::keyClick(&Ed(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Text(), "one a two a three a\n");
}

TEST_F(OutputEdit, FindGoesFromMatchToMatchAndSaysWhenThereIsNone)
{
    Type("cat dog cat");
    Form->ShowFind();
    TTextFindDialog* d = Form->FindDialog();
    auto* next = d->findChild<QPushButton*>(QStringLiteral("FindNextButton"));
    auto* edit = d->findChild<QLineEdit*>(QStringLiteral("FindEdit"));
    edit->clear();
    // Find Next is disabled while the find box is empty.
    EXPECT_FALSE(next->isEnabled());
    edit->setText(QStringLiteral("cat"));
    ASSERT_TRUE(next->isEnabled());
    TScriptedBoxes boxes;
    next->click();  // at the insertion point, the very start
    EXPECT_EQ(Form->GetPosition(), 0);
    EXPECT_EQ(Ed().SelectedText(), "cat");
    next->click();
    // In "cat dog cat" the second match starts at position 8.
    EXPECT_EQ(Form->GetPosition(), 8);
    // There is no wrap-around: after the last match, F3 shows an error box instead of going back
    // to the first one.
    Form->FindAgain();  // F3
    ASSERT_EQ(boxes.Shown.size(), 1u);
    EXPECT_EQ(boxes.Shown[0].Text, QStringLiteral("\"cat\" not found."));
    EXPECT_EQ(boxes.Shown[0].Kind, TMsgKind::Error);
    // Opened again over a highlighted word, the dialog takes it.
    Select(4, 7);
    Form->ShowFind();
    EXPECT_EQ(edit->text(), QStringLiteral("dog"));
    d->close();
}

// A match found under the find or replace dialog: the dialog moves off its line.
TEST_F(OutputEdit, TheFindDialogsMoveOffTheMatchTheyFound)
{
    std::string text;
    // Thirty paragraphs, with "needle" only in the twelfth.
    for (int i = 1; i <= 30; ++i) text += "Line " + std::to_string(i) + (i == 12 ? " needle" : "") + "\r\n";
    Type(text);
    Form->show();
    QApplication::processEvents();
    for (const bool replace : {false, true}) {
        SCOPED_TRACE(replace ? "replace" : "find");
        Form->GoToStart();
        if (replace) Form->ShowReplace();
        else Form->ShowFind();
        TTextFindDialog* d = replace ? Form->ReplaceDialog() : Form->FindDialog();
        QApplication::processEvents();
        d->findChild<QLineEdit*>(QStringLiteral("FindEdit"))->setText(QStringLiteral("needle"));
        TScriptedBoxes boxes;
        // Over the line of the twelfth paragraph: where the match will be.
        Form->GoToStart();
        // Eleven NextBlock moves from the start reach the twelfth paragraph.
        for (int i = 0; i < 11; ++i) Ed().Cursor().movePosition(QTextCursor::NextBlock);
        // The rectangle is in viewport coordinates. It is mapped to global below, to compare it
        // with the dialog's frame, which is in screen coordinates.
        const QRect line = Ed().CursorLineInView();
        Form->GoToStart();
        const QPoint at = Ed().viewport()->mapToGlobal(line.topLeft());
        // Keeps the dialog's x and centres it vertically on the line where the match will be.
        d->move(d->frameGeometry().left(), at.y() - d->frameGeometry().height() / 2);
        QApplication::processEvents();
        // A precondition: the dialog must really cover the match line before Find Next is clicked.
        ASSERT_TRUE(d->frameGeometry().intersects(QRect(at, line.size())));
        d->findChild<QPushButton*>(QStringLiteral("FindNextButton"))->click();
        QApplication::processEvents();
        ASSERT_EQ(Ed().SelectedText(), "needle");
        const QRect found = Ed().CursorLineInView();
        EXPECT_FALSE(d->frameGeometry().intersects(
            QRect(Ed().viewport()->mapToGlobal(found.topLeft()), found.size())));
        // Finding a match shows no message box.
        EXPECT_TRUE(boxes.Shown.empty());
        d->close();
    }
}

// --- paragraph and font dialogs --------------------------------------------------------

TEST_F(OutputEdit, ParagraphDialogEnablesYesOnlyForAChange)
{
    // A handler installed before the form opens. The form puts its own in place while it is open
    // and brings this one back when it is destroyed.
    const TIdleHandler before = [] { return true; };
    SetIdleHandler(before);
    auto form = std::make_unique<TParagraphForm>();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Format Paragraph"));
    // Load takes alignment, top, shading, right, the next flag, bottom, first line, left and right
    // indents, in that order; Result hands them back in the same order.
    form->Load(2, true, 30, false, false, true, 0.25f, 0.5f, 0.0f);
    auto* first = form->findChild<QLineEdit*>(QStringLiteral("FirstLineEdit"));
    auto* left = form->findChild<QLineEdit*>(QStringLiteral("LeftIndentEdit"));
    auto* yes = form->findChild<QPushButton*>(QStringLiteral("YesButton"));
    auto* shading = form->findChild<QListWidget*>(QStringLiteral("ShadingList"));
    EXPECT_EQ(first->text(), QStringLiteral("0.25"));
    EXPECT_EQ(left->text(), QStringLiteral("0.5"));
    EXPECT_EQ(shading->currentItem()->text(), QStringLiteral("30 percent"));
    // Runs whichever idle handler is current, here the form's, which works out whether Yes is
    // enabled.
    const auto idle = [] { CurrentIdleHandler()(); };
    idle();
    EXPECT_FALSE(yes->isEnabled());
    // "0.50" equals the loaded 0.5, so it is no change and Yes stays disabled.
    left->setText(QStringLiteral("0.50"));  // the same value
    idle();
    EXPECT_FALSE(yes->isEnabled());
    left->setText(QStringLiteral("0.75"));
    idle();
    EXPECT_TRUE(yes->isEnabled());
    // Going back to the loaded value disables Yes again.
    left->setText(QStringLiteral("0.5"));
    idle();
    EXPECT_FALSE(yes->isEnabled());
    // The first line takes no minus sign; arrow keys step the one-row list.
    first->setFocus();
    first->setCursorPosition(0);
    // With the cursor at 0, the minus sign and the x are refused and the 1 goes in front of
    // "0.25", giving "10.25".
    QTest::keyClicks(first, QStringLiteral("-x1"));
    EXPECT_EQ(first->text(), QStringLiteral("10.25"));
    shading->setFocus();
    // Down moves from row 3 ("30 percent") to row 4, which Result gives back as a shading of 40.
    QTest::keyClick(shading, Qt::Key_Down);
    EXPECT_EQ(shading->currentRow(), 4);
    idle();
    EXPECT_TRUE(yes->isEnabled());
    int align = 0, shade = 0;
    // Started opposite to the loaded values, so the checks show that Result overwrites each one.
    bool top = false, right = true, lb = true, bottom = false;
    float f = 0, l = 0, r = 0;
    form->Result(align, top, shade, right, lb, bottom, f, l, r);
    EXPECT_EQ(align, 2);
    EXPECT_TRUE(top);
    EXPECT_TRUE(bottom);
    EXPECT_FALSE(right);
    EXPECT_EQ(shade, 40);
    EXPECT_FLOAT_EQ(f, 10.25f);
    EXPECT_FLOAT_EQ(l, 0.5f);
    // Text that is no number counts as 0 and shows itself.
    left->setText(QStringLiteral("abc"));
    form->Result(align, top, shade, right, lb, bottom, f, l, r);
    EXPECT_EQ(l, 0.0f);
    EXPECT_TRUE(left->property("invalid").toBool());
    // Shading 35 shows as 30 percent and counts as a change at once.
    form->Load(0, false, 35, false, false, false, 0, 0, 0);
    idle();
    EXPECT_TRUE(yes->isEnabled());
    form.reset();
    // The handler found is back.
    EXPECT_TRUE(CurrentIdleHandler());
    // Clears the handler, so no later test runs this test's lambda.
    SetIdleHandler({});
}

// F1 opens each dialog's own page; Esc leaves it with No, changes or not.
TEST_F(OutputEdit, ParagraphAndPageSetupAnswerF1AndEsc)
{
    std::vector<std::string> opened;
    // Records the help pages asked for instead of opening them. The previous viewer is put back at
    // the end.
    const THelpViewer previous = SetHelpViewer([&](const std::string& page) { opened.push_back(page); });
    TParagraphForm paragraph;
    paragraph.Load(0, false, 0, false, false, false, 0, 0, 0);
    // Makes a change first, so the test shows that Esc answers No even after an edit.
    paragraph.findChild<QCheckBox*>(QStringLiteral("TopBox"))->setChecked(true);
    TPageSetForm pageSetup;
    pageSetup.Load(Settings);
    for (QDialog* form : {static_cast<QDialog*>(&paragraph), static_cast<QDialog*>(&pageSetup)}) {
        SCOPED_TRACE(form->objectName().toStdString());
        form->show();
        form->activateWindow();
        // Waits until the dialog is the active window, so the F1 and Esc key clicks reach it.
        ASSERT_TRUE(WaitFor([form] { return QApplication::activeWindow() == form; }));
        QTest::keyClick(form, Qt::Key_F1);
        QTest::keyClick(form, Qt::Key_Escape);
        EXPECT_FALSE(form->isVisible());
        EXPECT_EQ(form->result(), TYesNoDialog::ModalNo);
    }
    SetHelpViewer(previous);
    // The paragraph dialog comes first, then Page Setup, as the loop shows them.
    EXPECT_EQ(opened, (std::vector<std::string>{HelpPageFor(HelpContext::FormatParagraph),
                                                HelpPageFor(HelpContext::PageSetup)}));
}

TEST_F(OutputEdit, ParagraphFormatAppliesToEveryParagraphTheSelectionTouches)
{
    Type("one\r\ntwo\r\nthree");
    Form->SetParagraph(ALIGN_LEFT, 0, 0.25, 0.5, 0, 0);  // left 0.5, first line -0.25
    Select(5, 1);                                        // "one" and "two", the insertion point in "one"
    bool shown = false;
    WhenModal([&](QWidget* w) {
        shown = true;
        // The First line box shows where the first line starts from the margin: 0.5 − 0.25 = 0.25.
        EXPECT_EQ(w->findChild<QLineEdit*>(QStringLiteral("FirstLineEdit"))->text(), QStringLiteral("0.25"));
        EXPECT_EQ(w->findChild<QLineEdit*>(QStringLiteral("LeftIndentEdit"))->text(), QStringLiteral("0.5"));
        w->findChild<QLineEdit*>(QStringLiteral("LeftIndentEdit"))->setText(QStringLiteral("1"));
        w->findChild<QListWidget*>(QStringLiteral("AlignList"))->setCurrentRow(2);
        w->findChild<QCheckBox*>(QStringLiteral("TopBox"))->setChecked(true);
        CurrentIdleHandler()();
        w->findChild<QPushButton*>(QStringLiteral("YesButton"))->click();
    });
    Form->ParagraphFormat();
    ASSERT_TRUE(shown);
    const TRtfDocument d = Ed().ToRtfDocument();
    ASSERT_EQ(d.Paragraphs.size(), 3u);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(d.Paragraphs[i].Format.LeftIndent, 1440);
        // The first line stays at 0.25 inch (360 twips) from the margin. Against the new 1440-twip
        // left indent, that is an RTF first indent of 360 − 1440 = −1080.
        EXPECT_EQ(d.Paragraphs[i].Format.FirstIndent, 360 - 1440);
        EXPECT_EQ(d.Paragraphs[i].Format.Align, TRtfAlign::Centre);
        EXPECT_EQ(d.Paragraphs[i].Format.Borders, RTF_BORDER_TOP);
    }
    // The third paragraph, outside the selection, keeps its left alignment and gets no border.
    EXPECT_EQ(d.Paragraphs[2].Format.Align, TRtfAlign::Left);
    EXPECT_EQ(d.Paragraphs[2].Format.Borders, 0);

    // Indents that leave no width keep half an inch of text across.
    Select(0, 0);
    // Indents of 9000 twips are more than the 9360 twips (6.5 inches) between one-inch margins on
    // Letter paper.
    Ed().ApplyParagraphFormat(9000, 9000, 0, 0, 0);
    const TTerFields f = Ed().GetTerFields();
    int w = 0, h = 0;
    Ed().TerGetPageOrientEx(w, h);
    // 720 twips is the half inch of text width that must remain.
    EXPECT_GE(w - f.MarginLeft - f.MarginRight - f.LeftIndent - f.RightIndent, 720);
}

TEST_F(OutputEdit, FontDialogIsPreloadedAndSetsTheSelection)
{
    Type("some words");
    Select(0, 4);
    Form->ToggleBold();
    // Collapses the bold selection to an insertion point in "some", which is where the dialog
    // reads its initial values.
    Ed().SetTerCursorPos(2);
    bool shown = false;
    WhenModal([&](QWidget* w) {
        shown = true;
        auto* form = qobject_cast<TCharFormatForm*>(w);
        ASSERT_NE(form, nullptr);
        const TRtfCharFormat now = form->Result();
        EXPECT_TRUE(now.Bold);
        EXPECT_FALSE(now.Italic);
        // 24 half-points is the 12-point output font.
        EXPECT_EQ(now.HalfPoints, 24);
        EXPECT_EQ(now.FontName, "DejaVu Serif");
        w->findChild<QCheckBox*>(QStringLiteral("ItalicBox"))->setChecked(true);
        w->findChild<QComboBox*>(QStringLiteral("SizeBox"))->setEditText(QStringLiteral("16"));
        auto* colours = w->findChild<QComboBox*>(QStringLiteral("ColorBox"));
        colours->setCurrentIndex(colours->findText(QStringLiteral("Red")));
        form->accept();
    });
    // Selects "some" again, since SetTerCursorPos collapsed the selection and the dialog's result
    // applies to the selection.
    Select(0, 4);
    Form->CharacterFormat();
    ASSERT_TRUE(shown);
    const TRtfDocument d = Ed().ToRtfDocument();
    ASSERT_GE(d.Paragraphs[0].Runs.size(), 2u);
    const TRtfCharFormat f = d.Paragraphs[0].Runs[0].Format;
    EXPECT_EQ(d.Paragraphs[0].Runs[0].Text, "some");
    EXPECT_TRUE(f.Bold);
    EXPECT_TRUE(f.Italic);
    // The 16 typed in the size box becomes 32 half-points.
    EXPECT_EQ(f.HalfPoints, 32);
    // Red is expected as 0x0000FF, with the red byte lowest.
    EXPECT_EQ(f.Color, 0x0000FFu);
    // The run after the selection, " words", keeps its italic off.
    EXPECT_FALSE(d.Paragraphs[0].Runs[1].Format.Italic);
}

// --- printing the on-screen document -----------------------------------------------------

struct TPrintCase {
    const char* Name;
    int From, To, Copies;
    bool Collate;
    std::vector<int> Order;
};

// Builds five pages, one paragraph each ("PageAtext" to "PageEtext") separated by page breaks,
// then clears the changed flag so the printing tests can check it.
struct PrintFixture : Fixture {
    void SetUp() override
    {
        Fixture::SetUp();
        for (int page = 1; page <= 5; ++page) {
            // Page 3, for example, gets "PageCtext"; the letter is what PrintedPages reads back.
            Form->WriteText("Page" + std::string(1, char('A' + page - 1)) + "text", 0, STYLE_NONE, true);
            if (page < 5) Form->PageBreak();
        }
        Form->SetReportChanged(false);
    }
    std::unique_ptr<QPrinter> PdfPrinter(const std::string& path)
    {
        auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(QString::fromStdString(path));
        printer->setPageSize(QPageSize(QPageSize::Letter));
        return printer;
    }
    // The page words of each printed page, "PageA" for page 1 and so on.
    std::vector<int> PrintedPages(const std::string& pdf)
    {
        std::vector<int> pages;
        const int count = PdfPageCount(pdf);
        for (int p = 1; p <= count; ++p) {
            const std::string text = RunCommand("pdftotext -f " + std::to_string(p) + " -l " +
                                                std::to_string(p) + " '" + pdf + "' -");
            const auto at = text.find("Page");
            // "PageB" gives 'B' − 'A' + 1 = 2. A page with no "Page", or nothing after it, counts
            // as 0.
            pages.push_back(at == std::string::npos || at + 4 >= text.size() ? 0 : text[at + 4] - 'A' + 1);
        }
        return pages;
    }
};

using OutputPrint = PrintFixture;

TEST_F(OutputPrint, PageLoopOrderCopiesAndTheSamePagesAsOnScreen)
{
    if (!HaveProgram("pdftotext")) GTEST_SKIP() << "pdftotext missing";
    ASSERT_EQ(Ed().PageCount(), 5);
    // Not collated repeats each page once per copy; collated repeats the whole range. A copy count
    // of 0 prints one copy.
    const std::vector<TPrintCase> cases = {
        {"pages 2-3, 2 copies, not collated", 2, 3, 2, false, {2, 2, 3, 3}},
        {"pages 2-3, 2 copies, collated", 2, 3, 2, true, {2, 3, 2, 3}},
        {"pages 1-3, 2 copies, collated", 1, 3, 2, true, {1, 2, 3, 1, 2, 3}},
        {"all pages, copies below 1 count as 1", 1, 5, 0, false, {1, 2, 3, 4, 5}},
    };
    // A report run straight to the printer left the destination at 1: the
    // document still prints.
    Form->SetDestination(1);
    Form->SetDestination(0);
    for (const TPrintCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // The case's index in the vector gives each case its own PDF file.
        const std::string pdf = Scratch / (std::string("print") + std::to_string(&c - cases.data()) + ".pdf");
        auto printer = PdfPrinter(pdf);
        std::vector<int> order;
        // The hook records each page number as it is printed. The previous hook is put back right
        // after, so no later test calls a lambda that refers to this loop's locals.
        const auto previous =
            TPrintForm::SetPageHook([&](TPrintForm&, int page, int) { order.push_back(page); });
        const int printed = Form->PrintPages(*printer, c.From, c.To, c.Copies, c.Collate, false);
        TPrintForm::SetPageHook(previous);
        // The printer is destroyed before its file is read back.
        printer.reset();
        EXPECT_EQ(order, c.Order);
        EXPECT_EQ(printed, int(c.Order.size()));
        EXPECT_EQ(PrintedPages(pdf), c.Order);
    }
    // Printing leaves the changed flag where it was, which was cleared.
    EXPECT_FALSE(Form->ReportChanged());
}

TEST_F(OutputPrint, CancelDuringPageTwoFinishesItAndEndsTheJob)
{
    if (!HaveProgram("pdftotext")) GTEST_SKIP() << "pdftotext missing";
    const std::string pdf = Scratch / "cancel.pdf";
    auto printer = PdfPrinter(pdf);
    // Set to true, so the test can show that cancelling printing does not clear it.
    Form->SetReportChanged(true);
    std::vector<std::string> hints;
    Form->OnHint = [&](const std::string& h) { hints.push_back(h); };
    QString pageLabel;
    // Called once per page while the progress window is visible. Clicking Cancel on page 2 still
    // lets that page finish, and the job ends after it.
    const auto previous = TPrintForm::SetPageHook([&](TPrintForm& form, int page, int) {
        EXPECT_TRUE(form.isVisible());
        pageLabel = form.findChild<QLabel*>(QStringLiteral("PageLabel"))->text();
        if (page == 2) form.findChild<QPushButton*>(QStringLiteral("CancelButton"))->click();
    });
    const int printed = Form->PrintPages(*printer, 1, 5, 1, false, true);
    TPrintForm::SetPageHook(previous);
    printer.reset();
    EXPECT_EQ(printed, 2);
    EXPECT_EQ(pageLabel, QStringLiteral("Printing page 2"));
    EXPECT_EQ(PrintedPages(pdf), (std::vector<int>{1, 2}));
    EXPECT_TRUE(Form->ReportChanged());
    ASSERT_FALSE(hints.empty());
    // The first hint sent during the job is "Printing Report".
    EXPECT_EQ(hints.front(), "Printing Report");
}

TEST_F(OutputPrint, APrinterThatFailsIsReportedAndTheDocumentStays)
{
    const std::string before = Ed().SaveTerBytes();
    // The folder does not exist, so the printer cannot open its output file.
    auto printer = PdfPrinter("/nonexistent-folder/out.pdf");
    TScriptedBoxes boxes;
    // No page counts as printed; one error box is shown and the document bytes stay the same.
    EXPECT_EQ(Form->PrintPages(*printer, 1, 5, 1, false, true), 0);
    ASSERT_EQ(boxes.Shown.size(), 1u);
    EXPECT_EQ(boxes.Shown[0].Kind, TMsgKind::Error);
    EXPECT_TRUE(boxes.Shown[0].Text.startsWith(QStringLiteral("Printing failed")))
        << boxes.Shown[0].Text.toStdString();
    EXPECT_EQ(Ed().SaveTerBytes(), before);
    EXPECT_FALSE(Form->ReportChanged());
}

TEST_F(OutputPrint, PrintDocumentTakesTheDialogsRangeAndCopies)
{
    if (!HaveProgram("pdftotext")) GTEST_SKIP() << "pdftotext missing";
    const std::string pdf = Scratch / "document.pdf";
    Settings.Copies = 2;
    Settings.Collate = true;
    Settings.PaperType = "a4";  // matched as a direct job matches it, not by the long Windows names
    // With Orientation 1, the dialog shows Landscape.
    Settings.Orientation = 1;
    // As confirming Report Settings does: the document takes the new paper.
    Form->PrepareDocument(nullptr);
    bool asked = false;
    // Stands in for the print dialog. Returning true acts as OK, after the script has set the
    // range, file and paper.
    const auto previous = SetPrintDialogScript([&](QPrinter& p) {
        asked = true;
        // The settings reach the dialog.
        EXPECT_EQ(p.copyCount(), 2);
        EXPECT_TRUE(p.collateCopies());
        EXPECT_EQ(p.pageLayout().pageSize().id(), QPageSize::A4);
        EXPECT_EQ(p.pageLayout().orientation(), QPageLayout::Landscape);
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(QString::fromStdString(pdf));
        p.setPrintRange(QPrinter::PageRange);
        p.setFromTo(4, 5);
        // The dialog puts back the printer's own paper, as the desktop's does.
        p.setPageSize(QPageSize(QPageSize::Letter));
        p.setPageOrientation(QPageLayout::Portrait);
        return true;
    });
    Form->PrintDocument();
    SetPrintDialogScript(previous);
    ASSERT_TRUE(asked);
    // Pages 4 to 5 in two collated copies give 4, 5, 4, 5.
    EXPECT_EQ(PrintedPages(pdf), (std::vector<int>{4, 5, 4, 5}));
    // The pages are the document's: A4 turned (842 x 595 points).
    if (HaveProgram("pdfinfo")) {
        const std::string info = RunCommand("pdfinfo '" + pdf + "'");
        EXPECT_NE(info.find("842 x 595"), std::string::npos) << info;
    }
}

// --- the dialogs as a person sees them -------------------------------------------------------

// Every dialog at the screen font and at a large one: nothing cut off, every
// control reachable by Tab.  With ZIA_SHOT_DIR set, each is saved there as a
// picture to look at.
TEST_F(OutputEdit, DialogsShowEverythingAtEveryFontSize)
{
    // The progress window needs a printer to be built; this one writes only to the scratch folder.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(Scratch / "shot.pdf"));
    const QFont normal = QApplication::font();
    for (const double points : {normal.pointSizeF(), 16.0}) {
        QFont font = normal;
        font.setPointSizeF(points);
        // The application font is set before the dialogs are created, so they are built and laid
        // out at that size.
        QApplication::setFont(font);
        std::vector<std::pair<std::string, std::unique_ptr<QWidget>>> dialogs;
        dialogs.emplace_back("find", std::make_unique<TTextFindDialog>(false));
        dialogs.emplace_back("replace", std::make_unique<TTextFindDialog>(true));
        auto chars = std::make_unique<TCharFormatForm>();
        chars->Load(Ed().TerGetEffectiveFont());
        dialogs.emplace_back("font", std::move(chars));
        auto para = std::make_unique<TParagraphForm>();
        para->Load(2, true, 30, false, true, false, 0.25f, 0.5f, 0);
        dialogs.emplace_back("paragraph", std::move(para));
        auto page = std::make_unique<TPageSetForm>();
        page->Load(Settings);
        dialogs.emplace_back("pagesetup", std::move(page));
        auto progress = std::make_unique<TPrintForm>(printer);
        progress->findChild<QLabel*>(QStringLiteral("PageLabel"))->setText(QStringLiteral("Printing page 2"));
        progress->findChild<QLabel*>(QStringLiteral("CopyLabel"))
            ->setText(QStringLiteral("Printing copy 1 of 2"));
        dialogs.emplace_back("progress", std::move(progress));
        for (auto& [name, w] : dialogs) {
            SCOPED_TRACE(name + " at " + std::to_string(points));
            w->show();
            QApplication::processEvents();
            // The dialog is resized to its size hint at the current font before clipping is
            // checked.
            w->adjustSize();
            QApplication::processEvents();
            // Whatever ClippedWidgets returns is joined into the failure message, so a failure
            // shows what was cut off.
            EXPECT_TRUE(ClippedWidgets(w.get()).isEmpty())
                << ClippedWidgets(w.get()).join(u'\n').toStdString();
            if (const char* dir = std::getenv("ZIA_SHOT_DIR"))
                w->grab().save(
                    QString::fromLatin1(dir) +
                    QStringLiteral("/%1-%2.png").arg(QString::fromStdString(name)).arg(int(points)));
            w->hide();
        }
        // Closing the progress window ends its job.
        dialogs.clear();
    }
    // Puts the original application font back for the tests that follow.
    QApplication::setFont(normal);
}

// --- page setup ------------------------------------------------------------------------

TEST(PageSetup, SettingsMatchTheBeginningOfAnEntryElseWhatItContains)
{
    // Traces against this list: "a4" matches the start of " A4" (index 2) before "A4 Extra".
    // "letter" starts no entry, so it falls back to containing, giving "US Letter" (index 1). "11"
    // starts "11x14" (index 0). An empty setting matches nothing (−1).
    const QStringList papers = {QStringLiteral("11x14"), QStringLiteral("US Letter"), QStringLiteral(" A4"),
                                QStringLiteral("A4 Extra"), QStringLiteral("Legal")};
    const std::vector<std::pair<const char*, int>> cases = {
        {"a4", 2}, {"  A4 ", 2}, {"a4 e", 3},     {"letter", 1}, {"Letter, 8 1/2- by 11-inches", -1},
        {"11", 0}, {"", -1},     {"Tabloid", -1}, {"us", 1},
    };
    for (auto [setting, want] : cases)
        EXPECT_EQ(TPageSetForm::MatchEntry(papers, QString::fromLatin1(setting)), want) << setting;
}

// The queues scripts/start-cups sets up: ZIA-PDF (cups-pdf) and ZIA-PCL, a
// held queue whose sample driver lists trays.
struct CupsQueues : Fixture {
    void SetUp() override
    {
        Fixture::SetUp();
        // Skips the test when either queue is absent.
        if (TPrinterExt::FindPrinter("ZIA-PDF").empty() || TPrinterExt::FindPrinter("ZIA-PCL").empty())
            ZIA_MISSING_TOOL("the CUPS queues ZIA-PDF and ZIA-PCL (scripts/start-cups makes them)");
    }
};

TEST_F(CupsQueues, PageSetupShowsTheTraysAndKeepsThePaperAcrossPrinters)
{
    Settings.DefaultPrinter = "ZIA-PCL";
    Settings.PaperType = "a4";
    Settings.PaperBin = "tray 2";
    Settings.Copies = 2;
    Settings.Duplex = 2;
    Settings.Orientation = 1;
    Settings.TopMargin = 1.0f;
    Settings.LeftMargin = 0.75f;
    const auto opened = std::chrono::steady_clock::now();
    TPageSetForm form;
    form.Load(Settings);
    // Loading, which reads the queues' paper and tray lists, must take less than a second.
    EXPECT_LT(std::chrono::steady_clock::now() - opened, std::chrono::seconds(1));
    auto* printer = form.findChild<QComboBox*>(QStringLiteral("PrinterBox"));
    auto* paper = form.findChild<QComboBox*>(QStringLiteral("PaperBox"));
    auto* bin = form.findChild<QComboBox*>(QStringLiteral("BinBox"));
    auto* yes = form.findChild<QPushButton*>(QStringLiteral("YesButton"));
    auto* top = form.findChild<QLineEdit*>(QStringLiteral("TopMarginEdit"));
    EXPECT_EQ(printer->currentText(), QStringLiteral("ZIA-PCL"));
    EXPECT_EQ(paper->currentText(), QStringLiteral("A4"));
    EXPECT_GE(bin->findText(QStringLiteral("Tray 1")), 0);
    // The setting "tray 2" selects the listed "Tray 2" regardless of case.
    EXPECT_EQ(bin->currentText(), QStringLiteral("Tray 2"));
    // Margins show with two decimals, so typing "1.0" at 1113 is the same value and no change.
    EXPECT_EQ(top->text(), QStringLiteral("1.00"));
    EXPECT_EQ(form.findChild<QLineEdit*>(QStringLiteral("LeftMarginEdit"))->text(), QStringLiteral("0.75"));
    form.CheckChanges();
    EXPECT_FALSE(yes->isEnabled());
    top->setText(QStringLiteral("1.0"));
    form.CheckChanges();
    EXPECT_FALSE(yes->isEnabled());
    top->setText(QStringLiteral("1.25"));
    form.CheckChanges();
    EXPECT_TRUE(yes->isEnabled());

    // Another printer: the paper stays; it has no trays.
    printer->setCurrentIndex(printer->findText(QStringLiteral("ZIA-PDF")));
    // setCurrentIndex does not emit activated, which Qt sends only for user choices, so the signal
    // is emitted here to run the form's printer-change handling.
    emit printer->activated(printer->currentIndex());
    EXPECT_TRUE(paper->currentText().startsWith(QStringLiteral("A4"))) << paper->currentText().toStdString();
    const TDefaults& result = form.Result();
    EXPECT_EQ(result.DefaultPrinter, "ZIA-PDF");
    EXPECT_EQ(result.TopMargin, 1.25f);
    EXPECT_EQ(result.Copies, 2);
    EXPECT_EQ(result.Duplex, 2);
    EXPECT_EQ(result.Orientation, 1);
    EXPECT_TRUE(QString::fromStdString(result.PaperType).startsWith(QStringLiteral("A4")));
    // The tray chosen is the slot a direct job asks for.
    EXPECT_EQ(TPrinterExt::BinKeyword("ZIA-PCL", "Tray 2"), "Tray2");
}

TEST_F(CupsQueues, PagesTwoAndThreeOfFiveInTwoCopiesThroughTheQueue)
{
    if (!HaveProgram("pdftotext")) ZIA_MISSING_TOOL("poppler-utils are needed");
    // The current time makes the text unique, so this run's PDF can be told apart from others in
    // the shared cups-pdf folder.
    const std::string stamp = std::to_string(std::chrono::system_clock::now().time_since_epoch().count());
    for (int page = 1; page <= 5; ++page) {
        Form->WriteText("Page" + std::string(1, char('A' + page - 1)) + "text " + stamp, 0, STYLE_NONE, true);
        if (page < 5) Form->PageBreak();
    }
    Settings.DefaultPrinter = "ZIA-PDF";
    const std::string folder = CupsPdfFolder();
    // Both passes use the same stamp; each found file is removed so the second pass cannot pick up
    // the first pass's PDF.
    for (const bool collate : {false, true}) {
        SCOPED_TRACE(collate ? "collated" : "not collated");
        const auto started = std::filesystem::file_time_type::clock::now();
        const auto previous = SetPrintDialogScript([&](QPrinter& p) {
            EXPECT_EQ(p.printerName(), QStringLiteral("ZIA-PDF"));
            p.setPrintRange(QPrinter::PageRange);
            p.setFromTo(2, 3);
            p.setCopyCount(2);
            p.setCollateCopies(collate);
            return true;
        });
        Form->PrintDocument();
        SetPrintDialogScript(previous);
        std::string found;
        // Polls every 200 ms, up to 300 times, which is a minute, for the queue to write its file.
        for (int i = 0; i < 300 && found.empty(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            std::error_code ec;
            // The error_code overload keeps an unreadable folder from throwing; the loop then
            // simply finds nothing.
            for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
                // Skips files that are not PDFs and files written before this pass began.
                if (entry.path().extension() != ".pdf" || entry.last_write_time(ec) < started) continue;
                if (PdfText(entry.path().string()).find(stamp) != std::string::npos)
                    found = entry.path().string();
            }
        }
        ASSERT_FALSE(found.empty()) << "no PDF from the queue in " << folder;
        std::vector<int> pages;
        for (int p = 1; p <= PdfPageCount(found); ++p) {
            const std::string text = RunCommand("pdftotext -f " + std::to_string(p) + " -l " +
                                                std::to_string(p) + " '" + found + "' -");
            const auto at = text.find("Page");
            pages.push_back(at == std::string::npos ? 0 : text[at + 4] - 'A' + 1);
        }
        std::filesystem::remove(found);
        // Not collated gives each page twice in a row; collated repeats the range 2, 3.
        EXPECT_EQ(pages, collate ? (std::vector<int>{2, 3, 2, 3}) : (std::vector<int>{2, 2, 3, 3}));
    }
}

}  // namespace
