/*
 * Tests for the Qt platform layer: file dialogs, focus tracking, the beep counter, font conversion
 * and question boxes. The file dialog and message boxes are driven through script hooks that stand
 * in for the user. ScriptedFiles and ScriptedMessages install a script when constructed and put
 * the previous one back when destroyed, so each must live across the calls it answers.
 * UnattendedRun switches unattended mode on for a scope, and the tests check that no script is
 * then consulted. The real-dialog test instead polls the active modal widget from a timer, and
 * fills in and accepts the offscreen QFileDialog.
 */
#include "support/QtTestMain.h"
#include "support/ScratchDir.h"

#include "platform/qt/Beep.h"
#include "platform/qt/FileDialog.h"
#include "platform/qt/Focus.h"
#include "platform/qt/Fonts.h"
#include "platform/qt/Idle.h"
#include "platform/qt/MessageBox.h"
#include "platform/qt/QuestionBox.h"
#include "platform/qt/Unattended.h"

#include <QComboBox>
#include <QFileDialog>
#include <QFontMetrics>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <optional>

namespace {

// Replaces the person at the file dialog for one test.
struct ScriptedFiles {
    std::vector<TFileDialogRequest> Asked;
    std::vector<TFileDialogAnswer> Answers;  // given in turn; cancel when used up
    TFileDialogScript Previous;
    ScriptedFiles()
    {
        Previous = SetFileDialogScript([this](const TFileDialogRequest& r) {
            Asked.push_back(r);
            // Answers are used by position. A request past the end of the list gets a
            // default-constructed answer, which ShowFileDialog treats as a cancel and returns an
            // empty name, as the final case of the second test shows.
            if (Asked.size() > Answers.size()) return TFileDialogAnswer{};
            return Answers[Asked.size() - 1];
        });
    }
    // Moving the saved script back on destruction lets instances made one after another, or
    // nested, unwind in reverse order.
    ~ScriptedFiles() { SetFileDialogScript(std::move(Previous)); }
};

// Replaces the person at the message boxes, answering in turn.
struct ScriptedMessages {
    std::vector<TShownMessage> Shown;
    std::vector<QMessageBox::StandardButton> Answers;
    TMessageScript Previous;
    ScriptedMessages()
    {
        Previous = SetMessageScript([this](const TShownMessage& m) {
            Shown.push_back(m);
            // Each message takes the answer at its own position; once the list runs out, every
            // further box is answered Cancel.
            return Shown.size() <= Answers.size() ? Answers[Shown.size() - 1] : QMessageBox::Cancel;
        });
    }
    ~ScriptedMessages() { SetMessageScript(std::move(Previous)); }
};

struct UnattendedRun {
    UnattendedRun() { SetUnattended(true); }
    // Turns unattended mode off at the end of the scope rather than restoring whatever state came
    // before.
    ~UnattendedRun() { SetUnattended(false); }
};

// The temporary stream is closed at the end of the statement, so the file exists on disk before
// the next line runs; the default text only makes it non-empty.
void Touch(const std::string& name, const std::string& text = "x") { std::ofstream(name) << text; }

std::string ReadAll(const std::string& name)
{
    std::ifstream in(name);
    // Reading through istreambuf_iterator keeps every character, whitespace included, so the
    // comparisons are exact.
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Descriptions and patterns alternate between bars, so four pairs give four filters.
const QString kExportFilters =
    QStringLiteral("Comma Delimited (*.CSV)|*.CSV|Tab Delimited (*.TAB)|*.TAB|Fixed-Format ASCII "
                   "(*.TXT)|*.TXT|All Files (*.*)|*.*");

TFileDialogRequest ExportRequest(const TScratchDir& dir)
{
    TFileDialogRequest r;
    r.Kind = TFileDialogKind::Save;
    r.Title = QStringLiteral("Export Data");
    r.Folder = QString::fromStdString(dir.Folder());
    r.Filters = FileFilters(kExportFilters);
    // DefaultSuffix applies only when the chosen filter names no single extension, as the "out"
    // case with filter 3 ("All Files") shows by giving out.DB.
    r.DefaultSuffix = QStringLiteral("DB");
    return r;
}

// Returns the full path, because ShowFileDialog returns full paths.
QString In(const TScratchDir& dir, const char* name) { return QString::fromStdString(dir / name); }

}  // namespace

TEST(FileDialog, FilterListsReadAsTheProgramWritesThem)
{
    const QList<TFileFilter> f = FileFilters(kExportFilters);
    ASSERT_EQ(f.size(), 4);
    EXPECT_EQ(f[1].Description, "Tab Delimited (*.TAB)");
    EXPECT_EQ(f[1].Patterns, QStringList{"*.TAB"});
    EXPECT_EQ(f[3].Patterns, QStringList{"*.*"});
    // Several patterns for one description are separated by semicolons.
    EXPECT_EQ(FileFilters("Pictures|*.BMP;*.PNG")[0].Patterns, (QStringList{"*.BMP", "*.PNG"}));
}

TEST(FileDialog, ScriptSeesTheRequestAndTheNameTakesTheChosenFiltersExtension)
{
    TScratchDir dir("zia-fd");
    struct Case {
        const char* typed;
        int filter;  // -1: the one the dialog opened with (CSV)
        const char* expected;
    };
    // A bare name takes the chosen filter's extension. A name that already has an extension keeps
    // it, even when it differs from the filter, as out.txt does under TAB.
    const Case cases[] = {
        {"out", -1, "out.CSV"}, {"out", 1, "out.TAB"},     {"out", 2, "out.TXT"},
        {"out", 3, "out.DB"},   {"out.txt", 1, "out.txt"}, {"my.report", 0, "my.report"},
    };
    for (const Case& c : cases) {
        ScriptedFiles files;
        files.Answers = {{In(dir, c.typed), c.filter}};
        // The streamed text labels a failing case with its typed name and filter.
        EXPECT_EQ(ShowFileDialog(ExportRequest(dir)), In(dir, c.expected)) << c.typed << " " << c.filter;
        ASSERT_EQ(files.Asked.size(), 1u);
        EXPECT_EQ(files.Asked[0].Title, "Export Data");
        EXPECT_EQ(files.Asked[0].Folder, QString::fromStdString(dir.Folder()));
        EXPECT_EQ(files.Asked[0].Kind, TFileDialogKind::Save);
    }
    // A filter that names no single extension and no default: the name as typed.
    ScriptedFiles files;
    files.Answers = {{In(dir, "plain"), 0}};
    TFileDialogRequest r;
    r.Kind = TFileDialogKind::Save;
    r.Filters = FileFilters("All Files (*.*)|*.*");
    EXPECT_EQ(ShowFileDialog(r), In(dir, "plain"));
    // Cancelled.
    ScriptedFiles none;
    // The script has no answers, so the first request counts as cancelled.
    EXPECT_TRUE(ShowFileDialog(ExportRequest(dir)).isEmpty());
    EXPECT_EQ(none.Asked.size(), 1u);
}

TEST(FileDialog, SavingOverAFileAsksFirstAndNoAsksForAnotherName)
{
    TScratchDir dir("zia-fd");
    Touch(dir / "taken.CSV");
    {
        ScriptedFiles files;
        // An answer given with the path alone gets the filter the dialog opened with, CSV, so
        // "taken" becomes taken.CSV before the overwrite check.
        files.Answers = {{In(dir, "taken")}, {In(dir, "fresh")}};
        ScriptedMessages messages;
        messages.Answers = {QMessageBox::No};
        EXPECT_EQ(ShowFileDialog(ExportRequest(dir)), In(dir, "fresh.CSV"));
        EXPECT_EQ(files.Asked.size(), 2u);  // shown again after No
        ASSERT_EQ(messages.Shown.size(), 1u);
        // The warning names the file after its extension is added, not the name as typed.
        EXPECT_EQ(messages.Shown[0].Text, "taken.CSV already exists.\nDo you want to replace it?");
        EXPECT_EQ(messages.Shown[0].Kind, TMsgKind::Warning);
        EXPECT_EQ(messages.Shown[0].Buttons, QMessageBox::Yes | QMessageBox::No);
    }
    {
        ScriptedFiles files;
        files.Answers = {{In(dir, "taken")}};
        ScriptedMessages messages;
        messages.Answers = {QMessageBox::Yes};
        EXPECT_EQ(ShowFileDialog(ExportRequest(dir)), In(dir, "taken.CSV"));
    }
    {
        // Without the prompt, and for open dialogs, nothing is asked.
        ScriptedFiles files;
        // Both calls below draw from one answer list in order: the save takes the first answer and
        // the open takes the second.
        files.Answers = {{In(dir, "taken")}, {In(dir, "taken.CSV")}};
        ScriptedMessages messages;
        TFileDialogRequest save = ExportRequest(dir);
        save.OverwritePrompt = false;
        EXPECT_EQ(ShowFileDialog(save), In(dir, "taken.CSV"));
        TFileDialogRequest open = ExportRequest(dir);
        open.Kind = TFileDialogKind::Open;
        EXPECT_EQ(ShowFileDialog(open), In(dir, "taken.CSV"));
        EXPECT_TRUE(messages.Shown.empty());
    }
}

TEST(FileDialog, UnattendedNothingWaitsAndNothingIsOverwritten)
{
    TScratchDir dir("zia-fd");
    ScriptedFiles files;  // must never be asked
    ScriptedMessages messages;
    UnattendedRun unattended;

    TFileDialogRequest open;
    open.Kind = TFileDialogKind::Open;
    open.Folder = QString::fromStdString(dir.Folder());
    open.FileName = QStringLiteral("GROUP.DAT");
    Touch(dir / "GROUP.DAT");
    // Open and folder dialogs return nothing unattended, even though the offered file exists.
    EXPECT_TRUE(ShowFileDialog(open).isEmpty());
    TFileDialogRequest folder = open;
    folder.Kind = TFileDialogKind::Folder;
    EXPECT_TRUE(ShowFileDialog(folder).isEmpty());

    TFileDialogRequest save;
    save.Kind = TFileDialogKind::Save;
    save.Folder = QString::fromStdString(dir.Folder());
    save.FileName = QStringLiteral("GROUP");
    save.Filters = FileFilters("PDF Files|*.pdf");
    // Each save takes the first free name; the files before it keep their text.
    const char* expected[] = {"GROUP.pdf", "GROUP_2.pdf", "GROUP_3.pdf", "GROUP_4.pdf"};
    for (const char* name : expected) {
        const QString chosen = ShowFileDialog(save);
        EXPECT_EQ(chosen, In(dir, name));
        Touch(chosen.toStdString(), name);
    }
    for (const char* name : expected) EXPECT_EQ(ReadAll(dir / name), name);

    // A name of its own folder; a name with a dot keeps it; the gap is filled first.
    TScratchDir other("zia-fd");
    // A full path in FileName places the result in that folder, not in save.Folder. The suffix
    // goes before the last dot, and _2 is chosen because it is free even though _3 exists.
    save.FileName = QString::fromStdString(other / "report.v1.pdf");
    Touch(other / "report.v1.pdf");
    Touch(other / "report.v1_3.pdf");
    EXPECT_EQ(ShowFileDialog(save), In(other, "report.v1_2.pdf"));

    // No name offered, or only a wildcard: nothing to save to.
    save.FileName.clear();
    EXPECT_TRUE(ShowFileDialog(save).isEmpty());
    save.FileName = QStringLiteral("*.pdf");
    EXPECT_TRUE(ShowFileDialog(save).isEmpty());

    EXPECT_TRUE(files.Asked.empty());
    EXPECT_TRUE(messages.Shown.empty());
}

// The real dialog, offscreen: title, first folder, filters that take both
// letter cases, only existing files for open, the extension of the filter
// chosen for save.
TEST(FileDialog, TheRealDialogListsBothCasesAndFollowsTheChosenFilter)
{
    TScratchDir dir("zia-fd");
    for (const char* name : {"a.dat", "B.DAT", "c.Dat", "d.txt"}) Touch(dir / name);
    TFileDialogRequest open;
    open.Kind = TFileDialogKind::Open;
    open.Title = QStringLiteral("Open existing respondent database");
    open.Folder = QString::fromStdString(dir.Folder());
    open.FileName = QStringLiteral("*.DAT");
    open.Filters = FileFilters("Database Files|*.DAT");
    open.DefaultSuffix = QStringLiteral("DAT");

    QStringList listed;
    QString title, folder, patterns;
    QTimer poke;
    QObject::connect(&poke, &QTimer::timeout, [&] {
        // The timer fires every 20 ms. It acts only when a QFileDialog named "FileDialog" is the
        // active modal widget, and does nothing on any other tick.
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog || dialog->objectName() != "FileDialog") return;
        auto* view = dialog->findChild<QListView*>("listView");
        if (!view) return;
        QStringList names;
        for (int r = 0; r < view->model()->rowCount(view->rootIndex()); ++r)
            names << view->model()->index(r, 0, view->rootIndex()).data().toString();
        // The model fills in asynchronously. d.txt is filtered out, so three rows means the folder
        // has been read.
        if (names.size() < 3) return;  // still reading the folder
        // QString sorts by character code, so upper case comes first: "B.DAT" < "a.dat" < "c.Dat".
        names.sort();
        listed = names;
        title = dialog->windowTitle();
        folder = dialog->directory().absolutePath();
        patterns = dialog->nameFilters().value(0);
        // Typed into the name box, and Open.
        dialog->findChild<QLineEdit*>("fileNameEdit")->setText(QStringLiteral("B.DAT"));
        // Calling the accept slot by name ends the dialog's modal loop, so the ShowFileDialog call
        // below returns.
        QMetaObject::invokeMethod(dialog, "accept");
    });
    poke.start(20);
    EXPECT_EQ(ShowFileDialog(open), In(dir, "B.DAT"));
    EXPECT_EQ(listed, (QStringList{"B.DAT", "a.dat", "c.Dat"}));
    EXPECT_EQ(title, "Open existing respondent database");
    EXPECT_EQ(folder, QString::fromStdString(dir.Folder()));
    // Desktop dialogs match patterns by case: both are handed over.
    EXPECT_TRUE(patterns.contains("*.DAT") && patterns.contains("*.dat")) << patterns.toStdString();

    // Save: the user picks the second filter and types a bare name.
    TFileDialogRequest save = ExportRequest(dir);
    // Removes every handler on the timer, so the open-dialog handler does not also act on the save
    // dialog.
    QObject::disconnect(&poke, nullptr, nullptr, nullptr);
    QObject::connect(&poke, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog || dialog->objectName() != "FileDialog") return;
        auto* combo = dialog->findChild<QComboBox*>("fileTypeCombo");
        // Items 0 and 3 hold the first and last descriptions. The check shows they appear exactly
        // as written, with no second pattern list added.
        if (combo) listed = QStringList{combo->itemText(0), combo->itemText(3)};
        // Picks TAB, the second filter, before typing the bare name, so the suffix follows the
        // filter chosen in the dialog and not the one it opened with.
        dialog->selectNameFilter(dialog->nameFilters().value(1));
        dialog->findChild<QLineEdit*>("fileNameEdit")->setText(QStringLiteral("out"));
        QMetaObject::invokeMethod(dialog, "accept");
    });
    EXPECT_EQ(ShowFileDialog(save), In(dir, "out.TAB"));
    // The user sees the descriptions as written.
    EXPECT_EQ(listed, (QStringList{"Comma Delimited (*.CSV)", "All Files (*.*)"}));
}

TEST(Focus, HandlerSeesEveryMoveAndScopesRestoreThePrevious)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* first = new QLineEdit(&window);
    auto* second = new QLineEdit(&window);
    layout->addWidget(first);
    layout->addWidget(second);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(WaitFor([&] { return window.isActiveWindow(); }));
    first->setFocus();
    ASSERT_TRUE(WaitFor([&] { return first->hasFocus(); }));

    using TMove = std::pair<QWidget*, QWidget*>;
    std::vector<TMove> outer, inner;
    // SetFocusHandler returns the handler it replaces. An empty one here shows that none was
    // installed before this test.
    const TFocusHandler before = SetFocusHandler([&](QWidget* o, QWidget* n) { outer.emplace_back(o, n); });
    EXPECT_FALSE(before);
    second->setFocus();
    // WaitFor keeps events flowing until the condition holds, because focus changes arrive through
    // the event loop.
    ASSERT_TRUE(WaitFor([&] { return !outer.empty(); }));
    EXPECT_EQ(outer.back(), TMove(first, second));
    {
        TFocusHandlerScope scope([&](QWidget* o, QWidget* n) { inner.emplace_back(o, n); });
        first->setFocus();
        ASSERT_TRUE(WaitFor([&] { return !inner.empty(); }));
        EXPECT_EQ(inner.back(), TMove(second, first));
    }
    const std::size_t seenOuter = outer.size();
    second->setFocus();
    ASSERT_TRUE(WaitFor([&] { return outer.size() > seenOuter; }));
    EXPECT_EQ(inner.size(), 1u);  // the scope's handler is gone again
    EXPECT_TRUE(CurrentFocusHandler());
    SetFocusHandler({});
    first->setFocus();
    // With the handler cleared, this move must not be recorded. RunFor gives the event loop time
    // to deliver it, so the count check below is meaningful.
    RunFor(30);
    EXPECT_EQ(outer.size(), seenOuter + 1);
}

TEST(Beep, EveryBeepIsCounted)
{
    // The count is read first, because earlier tests may also have beeped.
    const int before = BeepCount();
    Beep();
    Beep();
    EXPECT_EQ(BeepCount(), before + 2);
}

TEST(Fonts, SpecsAndFontsConvertBothWays)
{
    TFontSpec screen;
    screen.Name = "DejaVu Serif";
    screen.Bold = true;
    screen.Italic = true;
    screen.Height = -15;  // character height
    screen.Color = 255;   // red
    const QFont font = MakeScreenFont(screen);
    EXPECT_EQ(font.family(), "DejaVu Serif");
    EXPECT_EQ(font.pixelSize(), 15);
    EXPECT_TRUE(font.bold());
    EXPECT_TRUE(font.italic());
    // The round trip must return the same spec, colour included, so negative height, bold and
    // italic all survive the conversion.
    EXPECT_EQ(ScreenFontSpec(font, FontColor(screen)), screen);

    // A positive height is the cell: the line the font needs is that high.
    for (int cell : {13, 20, 31}) {
        TFontSpec described;
        described.Name = "DejaVu Sans";
        described.Height = cell;
        const QFont f = MakeScreenFont(described);
        // A positive height is treated as the cell: the font gets the largest pixel size whose
        // line height still fits it. One pixel more must exceed the cell.
        EXPECT_LE(QFontMetrics(f).height(), cell) << cell;
        QFont larger = f;
        larger.setPixelSize(f.pixelSize() + 1);
        EXPECT_GT(QFontMetrics(larger).height(), cell) << cell;
        // Converting back always gives the negative character height, not the cell that was asked
        // for.
        EXPECT_EQ(ScreenFontSpec(f).Height, -f.pixelSize());
    }

    TFontSpec output;
    output.Name = "Times New Roman";
    output.Size = 11;
    output.Color = 0xCCFFFF;  // blue 204, green 255, red 255
    const QFont out = MakeOutputFont(output);
    EXPECT_EQ(out.pointSize(), 11);
    EXPECT_EQ(FontColor(output), QColor(255, 255, 204));
    // The round trip keeps the name, the point size and the colour stored as 0xBBGGRR.
    EXPECT_EQ(OutputFontSpec(out, FontColor(output)), output);
    output.Size = 0;  // no size: the output font's own 11 points
    EXPECT_EQ(MakeOutputFont(output).pointSize(), 11);

    // A desktop colour is the toolkit's own.
    TFontSpec desktop;
    desktop.Color = -2147483640;
    // This negative value gives an invalid QColor, so the widget keeps its own colour.
    EXPECT_FALSE(FontColor(desktop).isValid());
}

TEST(Fonts, DistancesGrowWithALargerFontOnly)
{
    QFont small;
    small.setPixelSize(12);
    // At 12 pixels a distance comes back unchanged.
    EXPECT_EQ(FontScaled(small, 10), 10);
    QFont large;
    large.setPixelSize(30);
    const int line = QFontMetrics(large).height();
    // For a larger font the distance is scaled by line height over 18 and rounded up. For example,
    // a 36-pixel line gives (360 + 9) / 18 = 20.
    EXPECT_EQ(FontScaled(large, 10), (10 * line + 9) / 18);
    // More than 225 means the scaled value grew beyond one and a half times, which requires a line
    // height over 27 pixels.
    EXPECT_GT(FontScaled(large, 150), 150 * 3 / 2);
}

TEST(QuestionBox, ButtonsDefaultHelpAndTheUnattendedAnswer)
{
    struct Case {
        bool allowCancel;
        TAnswer def;
        QMessageBox::StandardButton pressed;
        TAnswer expected;
        QMessageBox::StandardButton shownDefault;
    };
    // The fields are allowCancel, the default answer, the button the script presses, the expected
    // answer, and the default button the box should show.
    const Case cases[] = {
        {true, TAnswer::Yes, QMessageBox::Yes, TAnswer::Yes, QMessageBox::Yes},
        {true, TAnswer::No, QMessageBox::No, TAnswer::No, QMessageBox::No},
        {true, TAnswer::Yes, QMessageBox::Cancel, TAnswer::Cancel, QMessageBox::Yes},
        {false, TAnswer::Yes, QMessageBox::No, TAnswer::No, QMessageBox::Yes},
        // Escape on a box without Cancel is No.
        {false, TAnswer::Yes, QMessageBox::Cancel, TAnswer::No, QMessageBox::Yes},
    };
    for (const Case& c : cases) {
        std::optional<TShownMessage> shown;
        QMessageBox::StandardButton shownDefault = QMessageBox::NoButton;
        const TMessageScript previous = SetMessageScript([&](const TShownMessage& m) {
            shown = m;
            shownDefault = m.DefaultButton;
            return c.pressed;
        });
        const TAnswer a =
            AskQuestion({"ABC.DAT is locked by another workstation. Try again?", 2092, c.allowCancel, c.def});
        // The script is restored before the checks, because a failing ASSERT_TRUE returns from the
        // test and would otherwise leave the lambda, which refers to locals, installed.
        SetMessageScript(previous);
        EXPECT_EQ(a, c.expected);
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown->Text, "ABC.DAT is locked by another workstation. Try again?");
        EXPECT_EQ(shown->Kind, TMsgKind::Error);
        EXPECT_EQ(shown->HelpContext, 2092);
        QMessageBox::StandardButtons buttons = QMessageBox::Yes | QMessageBox::No | QMessageBox::Help;
        if (c.allowCancel) buttons |= QMessageBox::Cancel;
        // Yes, No and Help are always shown; Cancel is added only when it is allowed.
        EXPECT_EQ(shown->Buttons, buttons);
        EXPECT_EQ(shownDefault, c.shownDefault);
    }

    // Unattended: nobody is asked; the default button answers.
    ScriptedMessages messages;
    UnattendedRun unattended;
    EXPECT_EQ(AskQuestion({"Erase scale scores?", 3052, true, TAnswer::Yes}), TAnswer::Yes);
    EXPECT_EQ(AskQuestion({"Erase responses?", 3053, true, TAnswer::No}), TAnswer::No);
    // A Cancel default on a box without Cancel answers Yes unattended.
    EXPECT_EQ(AskQuestion({"Try again?", 2093, false, TAnswer::Cancel}), TAnswer::Yes);
    EXPECT_TRUE(messages.Shown.empty());
}
