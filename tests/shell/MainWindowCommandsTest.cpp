// The main window's menus, tool bar and command states with the real
// children, F1, the error display's edge cases, and reports of the command
// line going into the Output window.
#include "support/QtTestMain.h"
#include "support/ScratchDir.h"
#include "support/ScriptedBoxes.h"
#include "support/RespondentFiles.h"

#include "app/HelpContexts.h"
#include "app/Program.h"
#include "app/Defaults.h"
#include "app/Utilities.h"
#include "database/DBForm.h"
#include "output/DirectOutput.h"
#include "output/window/OutputForm.h"
#include "output/window/RichText.h"
#include "output/window/TextFindDialog.h"
#include "platform/qt/FileDialog.h"
#include "platform/qt/Help.h"
#include "platform/qt/Idle.h"
#include "platform/qt/MessageBox.h"
#include "report_run/ReportRun.h"
#include "report_run/window/ReportTypeForm.h"
#include "shell/MainForm.h"

#include <QAction>
#include <QDialog>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTextDocument>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

#include <filesystem>

namespace {

struct CommandsFixture : ::testing::Test {
    // Scratch folder for this fixture; SetUp points the data, output and import settings here, so
    // the tests read and write files only inside it.
    TScratchDir Dir{"zia-maincmd"};
    TDefaults Settings;
    std::unique_ptr<TMainForm> Main;
    TOutputForm* Output = nullptr;
    TDBForm* DB = nullptr;
    // Each box is answered with its default button.
    TScriptedBoxes Boxes{TScriptedBoxes::DefaultButton};
    // Reference into the scripted boxes' record of the messages shown, so a test can count the
    // boxes and read their text after it triggers a command.
    std::vector<TShownMessage>& Shown = Boxes.Shown;

    // SetUp only wires the settings. The window is built later by Make, so a test can first preset
    // settings such as the recent-file lists and can choose the command-line switches.
    void SetUp() override
    {
        // The global settings pointer is set before any form is constructed, because Make builds
        // TMainForm and TOutputForm from these same settings.
        Program().Settings = &Settings;
        Settings.DataDirectory = Dir.Path();
        Settings.OutputDirectory = Dir.Path();
        Settings.ImportDirectory = Dir.Path();
    }
    // args are the command-line switches, for example {"/XA"}; "/x/zia" is passed to TWinParam
    // alongside them.
    void Make(std::vector<std::string> args = {})
    {
        Main = std::make_unique<TMainForm>(Settings, TWinParam(args, "/x/zia"));
        // By default a person is there to answer. The unattended-run test swaps in a lambda that
        // returns true.
        Main->NobodyToAnswer = [] { return false; };
        Program().MainForm = Main.get();
        // Both children are created with new and handed to AddChild. The fixture keeps only raw
        // pointers and never deletes them itself, so they must not be used after Main.reset() in
        // TearDown.
        Output = new TOutputForm(Settings);
        Program().OutputForm = Output;
        Main->AddChild(Output);
        DB = new TDBForm;
        Program().DBForm = DB;
        Main->AddChild(DB);
        Main->show();
        Main->activateWindow();
        // Blocks until Qt reports the application active. Item visibility, focus and the F1
        // handling tested below depend on a shown, active window.
        WaitFor([&] { return QGuiApplication::applicationState() == Qt::ApplicationActive; });
    }
    // The idle handler is cleared first, so no callback reaches Main while it is being destroyed.
    // Program() is reset last, so the next test finds no global pointing at freed forms.
    void TearDown() override
    {
        SetIdleHandler({});
        Main.reset();
        Program() = TProgram();
    }
    // Finds an action by object name. A missing name records a non-fatal failure that shows the
    // name, and the lookup then returns nullptr.
    QAction* Item(const char* name) const
    {
        auto* item = Main->findChild<QAction*>(QString::fromLatin1(name));
        EXPECT_NE(item, nullptr) << name;
        return item;
    }
    QToolButton* Button(const char* name) const
    {
        auto* button = Main->findChild<QToolButton*>(QString::fromLatin1(name));
        EXPECT_NE(button, nullptr) << name;
        return button;
    }
    // Makes the child's MDI subwindow the active one, then runs one idle pass. In these tests the
    // command states are always checked after a HandleIdle.
    void Activate(QWidget* child)
    {
        Main->findChild<QMdiArea*>("MdiArea")->setActiveSubWindow(
            qobject_cast<QMdiSubWindow*>(child->parentWidget()));
        Main->HandleIdle();
    }
    bool Enabled(const char* name) const { return Item(name)->isEnabled(); }
};

// Checks every named menu item's caption, shortcut, status hint and help context against the
// table, then checks the tool bar's layout.
TEST_F(CommandsFixture, MenuTreeAsTheProgramDescribesIt)
{
    Make();
    struct Row {
        const char* Menu;
        const char* Name;  // nullptr: a separator
        const char* Caption;
        const char* Shortcut;
        const char* Hint;
        // Compared with the action's "HelpContext" property. It is 0 for items that have no
        // context, such as the zoom items.
        int Context;
    };
    const std::vector<Row> table = {
        {"FileMenu", "FileNewItem", "&New", "Ctrl+N", "Create new file", 1110},
        {"FileMenu", "FileOpenItem", "&Open", "Ctrl+O", "Open existing file", 1115},
        {"FileMenu", "FileSaveItem", "&Save", "Ctrl+S", "Save file", 1120},
        {"FileMenu", "FileSaveAsItem", "S&ave as", "", "Save file under a different name", 1125},
        {"FileMenu", nullptr, "", "", "", 0},
        {"FileMenu", "FileRebuildItem", "Re&build", "", "Rebuild respondent database file", 1130},
        {"FileMenu", nullptr, "", "", "", 0},
        {"FileMenu", "FileExportItem", "&Export", "Ctrl+E", "Export respondent data", 1135},
        {"FileMenu", "FileExportGroupItem", "Export &group summary", "",
         "Export the group summary of the selected respondents to a comma-delimited file", 3072},
        {"FileMenu", "FileImportItem", "&Import", "Ctrl+I", "Import respondent data", 1140},
        {"FileMenu", nullptr, "", "", "", 0},
        {"FileMenu", "FilePrintItem", "&Print", "Ctrl+P", "Print contents of Output window", 1155},
        {"FileMenu", nullptr, "", "", "", 0},
        {"FileMenu", "FileExitItem", "E&xit", "Ctrl+Q", "Exit the application", 1160},
        {"FileMenu", nullptr, "", "", "", 0},
        {"FileMenu", "FileName1Item", "", "", "", 1195},
        {"FileMenu", "FileName2Item", "", "", "", 1195},
        {"FileMenu", "FileName3Item", "", "", "", 1195},
        {"EditMenu", "EditCutItem", "&Cut", "Ctrl+X", "Cut selected item", 1210},
        {"EditMenu", "EditCopyItem", "C&opy", "Ctrl+C", "Copy to clipboard", 1220},
        {"EditMenu", "EditPasteItem", "&Paste", "Ctrl+V", "Paste from clipboard", 1230},
        {"EditMenu", "EditSelectAllItem", "Select &All", "Ctrl+A", "Select everything", 1240},
        {"EditMenu", "EditDeselectAllItem", "&Deselect All", "Ctrl+D", "Deselect everything", 1250},
        {"EditMenu", nullptr, "", "", "", 0},
        {"EditMenu", "EditFindItem", "&Find", "Ctrl+F", "Find text in current window", 1260},
        {"EditMenu", "EditReplaceItem", "&Replace", "Ctrl+R", "Replace text in current window", 1270},
        {"EditMenu", nullptr, "", "", "", 0},
        {"EditMenu", "EditCharacterItem", "Format Charac&ter", "Ctrl+T", "Change a character appearance",
         1280},
        {"EditMenu", "EditParagraphItem", "Format Paragrap&h", "Ctrl+H", "Change a paragraph appearance",
         1290},
        {"EditMenu", "EditInsertPageBreakItem", "Insert Page &Break", "Ctrl+B",
         "Insert a page break at the cursor", 1295},
        {"EditMenu", nullptr, "", "", "", 0},
        {"EditMenu", "EditZoomInItem", "Zoom &In", "", "Zoom in on text in output window", 0},
        {"EditMenu", "EditZoomOutItem", "Zoom &Out", "", "Zoom out from text in output window", 0},
        {"WindowMenu", "WindowDatabaseItem", "&Respondent Database", "", "Select Respondent Database window",
         1510},
        {"WindowMenu", "WindowOutputItem", "&Output", "", "Select Output window", 1520},
        {"HelpMenu", "HelpContentsItem", "Contents", "", "Display help table of contents", 1610},
        {"HelpMenu", "HelpTutorialItem", "Tutorial", "", "Run program tutorial", 1620},
        {"HelpMenu", nullptr, "", "", "", 0},
        {"HelpMenu", "HelpAboutItem", "&About", "", "Display program information", 1630},
    };
    // Items other helpers' commands add to these menus are not in this table:
    // compare the rows in order, skipping what the table does not name.
    std::map<std::string, std::vector<QAction*>> menus;
    // Collects each menu's actions in display order, separators included.
    for (const char* name : {"FileMenu", "EditMenu", "WindowMenu", "HelpMenu"}) {
        auto* menu = Main->findChild<QMenu*>(QString::fromLatin1(name));
        ASSERT_NE(menu, nullptr) << name;
        for (QAction* a : menu->actions()) menus[name].push_back(a);
    }
    // at[menu] is a forward-only cursor into that menu's actions. Rows must therefore appear in
    // table order, though other actions may sit between them.
    std::map<std::string, std::size_t> at;
    for (const Row& row : table) {
        auto& actions = menus[row.Menu];
        std::size_t& i = at[row.Menu];
        // For a named row, scan forward to the action with that object name. For example, in New,
        // Open, X, Save the Save row skips X; if Save came before Open, the scan would run off the
        // end and the assertion would fail.
        if (row.Name) {
            while (i < actions.size() && actions[i]->objectName() != QLatin1String(row.Name)) ++i;
            ASSERT_LT(i, actions.size()) << row.Name << " missing or out of order";
            QAction* a = actions[i];
            EXPECT_EQ(a->text().toStdString(), row.Caption) << row.Name;
            EXPECT_EQ(a->shortcut().toString().toStdString(), row.Shortcut) << row.Name;
            EXPECT_EQ(a->statusTip().toStdString(), row.Hint) << row.Name;
            EXPECT_EQ(a->property("HelpContext").toInt(), row.Context) << row.Name;
        } else {
            while (i < actions.size() && !actions[i]->isSeparator()) ++i;
            // A separator row matches the next separator at or after the cursor.
            ASSERT_LT(i, actions.size()) << "separator in " << row.Menu;
        }
        // Step past the matched action, so the menu's next row is searched only after it.
        ++i;
    }
    // No recent file yet: the three items and their separator are hidden.
    EXPECT_FALSE(Item("FileName1Item")->isVisible());
    // The separator above the recent-file items is found by its object name, unlike the separators
    // in the table.
    EXPECT_FALSE(Item("FileSeparator5")->isVisible());
    // The window items are checkable; their ticks show which child is in front, as the next test
    // checks.
    EXPECT_TRUE(Item("WindowDatabaseItem")->isCheckable());
    // The tool bar: fourteen buttons at the lefts given, 25 x 25, 4 from the top.
    const std::vector<std::pair<const char*, int>> buttons = {
        {"NewSpeedButton", 5},     {"OpenSpeedButton", 30},  {"SaveSpeedButton", 55},
        {"PrintSpeedButton", 90},  {"CutSpeedButton", 125},  {"CopySpeedButton", 150},
        {"PasteSpeedButton", 175}, {"FontButton", 210},      {"BoldButton", 245},
        {"ItalicButton", 270},     {"UnderlineButton", 295}, {"ZoomInButton", 330},
        {"ZoomOutButton", 355},    {"ExitSpeedButton", 390}};
    // Buttons are 25 wide and touch within a group, with a 10-pixel gap between groups. For
    // example, Save at 55 ends at 80 and Print starts at 90.
    for (const auto& [name, left] : buttons) {
        QToolButton* b = Button(name);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->geometry(), QRect(left, 4, 25, 25)) << name;
        EXPECT_FALSE(b->toolTip().isEmpty()) << name;
        // Each button must show an icon or some text.
        EXPECT_FALSE(b->icon().isNull() && b->text().isEmpty()) << name << " shows nothing";
    }
    // Bold is a text button "B" drawn in a bold font.
    EXPECT_EQ(Button("BoldButton")->text(), "B");
    EXPECT_TRUE(Button("BoldButton")->font().bold());
}

// The enabled state and the ticks of the commands are recomputed on idle from the active child and
// that child's state.
TEST_F(CommandsFixture, CommandStatesFollowTheActiveChild)
{
    Make();
    // The database window without a file.
    Activate(DB);
    EXPECT_FALSE(Enabled("FileSaveAsItem"));
    EXPECT_FALSE(Enabled("FileImportItem"));
    EXPECT_FALSE(Enabled("FileExportItem"));
    // Rebuild is available even with no database file open.
    EXPECT_TRUE(Enabled("FileRebuildItem"));
    EXPECT_FALSE(Enabled("FileSaveItem"));
    for (const char* outputOnly :
         {"FilePrintItem", "EditReplaceItem", "EditCharacterItem", "EditParagraphItem",
          "EditInsertPageBreakItem", "EditZoomInItem", "EditZoomOutItem"})
        EXPECT_FALSE(Enabled(outputOnly)) << outputOnly;
    // The tool buttons for output-only commands follow their menu items.
    for (const char* outputOnly : {"PrintSpeedButton", "FontButton", "BoldButton", "ZoomInButton"})
        EXPECT_FALSE(Button(outputOnly)->isEnabled()) << outputOnly;
    EXPECT_TRUE(Item("WindowDatabaseItem")->isChecked());
    EXPECT_FALSE(Item("WindowOutputItem")->isChecked());
    // The main window's own HelpContext property follows the active child; the F1 test depends on
    // this value.
    EXPECT_EQ(Main->property("HelpContext").toInt(), HelpContext::RespondentDatabase);

    // With a file and a selection, Save As, Import and Export follow.
    MakeRespondentFile(Dir.Path() + "A.DAT", {Person("Jones"), Person("Smith")});
    // Opening a file enables Save As and Import, but Export needs a selection as well.
    DB->OpenFile(Dir.Path() + "A.DAT");
    Main->HandleIdle();
    EXPECT_TRUE(Enabled("FileSaveAsItem"));
    EXPECT_TRUE(Enabled("FileImportItem"));
    EXPECT_FALSE(Enabled("FileExportItem"));
    EXPECT_FALSE(Enabled("FileExportGroupItem"));
    // Selects both respondents, which enables both export commands on the next idle pass.
    DB->SelectAll();
    Main->HandleIdle();
    EXPECT_TRUE(Enabled("FileExportItem"));
    EXPECT_TRUE(Enabled("FileExportGroupItem"));

    // The Output window: an unchanged document cannot be saved; one typed
    // character later it can.
    Activate(Output);
    EXPECT_TRUE(Item("WindowOutputItem")->isChecked());
    EXPECT_FALSE(Item("WindowDatabaseItem")->isChecked());
    EXPECT_FALSE(Enabled("FileSaveItem"));
    EXPECT_FALSE(Button("SaveSpeedButton")->isEnabled());
    EXPECT_TRUE(Enabled("FileSaveAsItem"));
    EXPECT_TRUE(Enabled("FileImportItem"));
    EXPECT_FALSE(Enabled("FileRebuildItem"));
    EXPECT_FALSE(Enabled("FileExportItem"));
    EXPECT_FALSE(Enabled("FileExportGroupItem"));
    // A real key press sent to the editor, rather than InsertText, marks the report changed.
    // ReportChanged then drives Save and its button.
    Output->Editor().setFocus();
    QKeyEvent key(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
    QApplication::sendEvent(&Output->Editor(), &key);
    Main->HandleIdle();
    EXPECT_TRUE(Output->ReportChanged());
    EXPECT_TRUE(Enabled("FileSaveItem"));
    EXPECT_TRUE(Button("SaveSpeedButton")->isEnabled());
    for (const char* outputOnly :
         {"FilePrintItem", "EditReplaceItem", "EditCharacterItem", "EditInsertPageBreakItem"})
        EXPECT_TRUE(Enabled(outputOnly)) << outputOnly;
}

// Drives the Output window's commands through the menus and the tool bar, checking the document
// and the command states after each one.
TEST_F(CommandsFixture, OutputCommandsActOnTheDocument)
{
    Make();
    Activate(Output);
    Output->InsertText("Some words to style");
    Main->HandleIdle();
    // The text is inserted with nothing selected, so Cut is disabled.
    EXPECT_FALSE(Enabled("EditCutItem"));
    Item("EditSelectAllItem")->trigger();
    Main->HandleIdle();
    EXPECT_TRUE(Output->HasSelection());
    EXPECT_TRUE(Enabled("EditCutItem"));
    EXPECT_TRUE(Enabled("EditCopyItem"));
    EXPECT_TRUE(Button("CopySpeedButton")->isEnabled());

    // Paste follows the clipboard, once it holds text.
    Item("EditCopyItem")->trigger();
    // After Copy the clipboard holds text, and the next idle pass enables Paste.
    Main->HandleIdle();
    EXPECT_TRUE(Enabled("EditPasteItem"));
    EXPECT_TRUE(Button("PasteSpeedButton")->isEnabled());

    // B down while bold is on at the insertion point.
    Button("BoldButton")->click();
    Main->HandleIdle();
    // Bold applies at the insertion point, and the button stays down while the format there is
    // bold; a second click turns both off.
    EXPECT_TRUE(Output->IsBold());
    EXPECT_TRUE(Button("BoldButton")->isChecked());
    Button("BoldButton")->click();
    Main->HandleIdle();
    EXPECT_FALSE(Button("BoldButton")->isChecked());
    Item("EditDeselectAllItem")->trigger();
    Main->HandleIdle();
    EXPECT_FALSE(Output->HasSelection());

    // Zoom in from 140 reaches 150 and stops there; zoom out stops at 50.
    Output->SetZoom(140);
    Main->HandleIdle();
    EXPECT_TRUE(Button("ZoomInButton")->isEnabled());
    // Zoom is clamped: from 140 one click in lands on 150, the maximum, and both zoom-in controls
    // are disabled. From 60 one step out lands on 50, the minimum.
    Button("ZoomInButton")->click();
    Main->HandleIdle();
    EXPECT_EQ(Output->Zoom(), 150);
    EXPECT_FALSE(Button("ZoomInButton")->isEnabled());
    EXPECT_FALSE(Enabled("EditZoomInItem"));
    Output->SetZoom(60);
    Item("EditZoomOutItem")->trigger();
    Main->HandleIdle();
    EXPECT_EQ(Output->Zoom(), 50);
    EXPECT_FALSE(Button("ZoomOutButton")->isEnabled());
    EXPECT_TRUE(Button("ZoomInButton")->isEnabled());

    // The page count is taken before the break, and Repaginate is called explicitly before
    // counting again.
    const int pages = Output->Editor().PageCount();
    Item("EditInsertPageBreakItem")->trigger();
    Output->Repaginate();
    EXPECT_EQ(Output->Editor().PageCount(), pages + 1);
    // Replace opens the Output window's replace dialog. It is closed here so the check further
    // down sees it hidden.
    Item("EditReplaceItem")->trigger();
    ASSERT_NE(Output->ReplaceDialog(), nullptr);
    EXPECT_TRUE(Output->ReplaceDialog()->isVisible());
    Output->ReplaceDialog()->close();

    // A command for the other child does nothing here.
    Item("FileRebuildItem")->trigger();
    // With the database window in front, Replace must not reopen the Output window's dialog.
    Activate(DB);
    Item("EditReplaceItem")->trigger();
    EXPECT_FALSE(Output->ReplaceDialog() && Output->ReplaceDialog()->isVisible());
    // No command here showed a box, including Rebuild triggered while the Output window was in
    // front.
    EXPECT_TRUE(Shown.empty()) << Shown.front().Text.toStdString();
}

// Clicks that change nothing must not leave a tick or a button toggled.
TEST_F(CommandsFixture, AClickThatChangesNothingLeavesTicksAndButtonsAsTheirRulesSay)
{
    Make();
    Activate(DB);
    // The window in front chosen again: its tick stays.
    Item("WindowDatabaseItem")->trigger();
    // Qt's trigger toggles a checkable action, so after idle the tick must be back on the window
    // that is still in front.
    Main->HandleIdle();
    EXPECT_TRUE(Item("WindowDatabaseItem")->isChecked());
    EXPECT_FALSE(Item("WindowOutputItem")->isChecked());
    // Bold pressed with the Output window behind: nothing to make bold, the button stays up.
    Button("BoldButton")->setEnabled(true);
    // The button is forced enabled so the click goes through. With the database window active,
    // idle leaves it up and disabled again.
    Button("BoldButton")->click();
    Main->HandleIdle();
    EXPECT_FALSE(Button("BoldButton")->isChecked());
    EXPECT_FALSE(Button("BoldButton")->isEnabled());
}

// The three recent-file items list the active child's kind of file, leaving out the file it has
// open.
TEST_F(CommandsFixture, RecentFilesAreTheOthersOfTheActiveChildsKind)
{
    for (const char* name : {"A.DAT", "B.DAT", "C.DAT"})
        MakeRespondentFile(Dir.Path() + name, {Person("Jones")});
    const std::string a = Dir.Path() + "A.DAT", b = Dir.Path() + "B.DAT", c = Dir.Path() + "C.DAT",
                      d = Dir.Path() + "R&D.DAT";
    // Four data files, the last with an "&" in its name. There is only one output file; the other
    // entries are empty strings.
    Settings.DataFiles = {a, b, c, d};
    Settings.OutputFiles = {Dir.Path() + "one.rtf", "", "", ""};
    Make();
    // Captions of the three items, with "-" for a hidden one.
    const auto captions = [&] {
        std::vector<std::string> shown;
        for (const char* name : {"FileName1Item", "FileName2Item", "FileName3Item"})
            shown.push_back(Item(name)->isVisible() ? Item(name)->text().toStdString() : "-");
        return shown;
    };
    Activate(DB);
    // With A open, the items show B, C and R&D, which is the list without A.
    DB->OpenFile(a);
    Main->HandleIdle();
    // "&" doubled so the name shows as it is.
    EXPECT_EQ(captions(), (std::vector<std::string>{b, c, Dir.Path() + "R&&D.DAT"}));
    EXPECT_TRUE(Item("FileSeparator5")->isVisible());
    // After B is opened, A takes the first item and B drops out of the list.
    DB->OpenFile(b);
    Main->HandleIdle();
    EXPECT_EQ(captions(), (std::vector<std::string>{a, c, Dir.Path() + "R&&D.DAT"}));

    // The first item opens its file.
    Item("FileName1Item")->trigger();
    // Triggering the first item (A) opens it at once; the file name is checked before any idle
    // pass.
    EXPECT_EQ(DB->FileName(), a);
    Main->HandleIdle();
    // A file deleted since: its name " does not exist." and nothing else.
    std::filesystem::remove(Dir.Path() + "B.DAT");
    // The box record is cleared so only the next trigger's boxes count. After the idle pass, item
    // 1 names B, which is now deleted.
    Shown.clear();
    Item("FileName1Item")->trigger();
    ASSERT_EQ(Shown.size(), 1u);
    EXPECT_NE(Shown[0].Text.toStdString().find(" does not exist."), std::string::npos)
        << Shown[0].Text.toStdString();

    // The Output window lists its own kind; the items left over are hidden.
    Activate(Output);
    // Only one output name is non-empty, so the other two items are hidden.
    EXPECT_EQ(captions(), (std::vector<std::string>{Dir.Path() + "one.rtf", "-", "-"}));
}

// F1 in an open menu asks for the highlighted item's page. Anywhere else it asks for the nearest
// help context above the focused widget.
TEST_F(CommandsFixture, F1OpensTheHighlightedItemOrTheNearestContext)
{
    Make();
    std::vector<std::string> pages;
    // The help viewer is replaced by a recorder. The previous viewer is restored before the
    // assertions, so a failed ASSERT cannot leave the recorder installed.
    const THelpViewer previous = SetHelpViewer([&](const std::string& page) { pages.push_back(page); });
    // Contents has lost F1 to the context help.
    EXPECT_TRUE(Item("HelpContentsItem")->shortcut().isEmpty());

    auto* file = Main->findChild<QMenu*>("FileMenu");
    // Popping up the menu with Rebuild as its active action stands for a highlighted Rebuild, so
    // F1 sent to the menu should request Rebuild's page.
    file->popup(QPoint(0, 0));
    file->setActiveAction(Item("FileRebuildItem"));
    QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    QApplication::sendEvent(file, &f1);
    file->hide();

    // From the database window's list up to the window; from the main window itself.
    Activate(DB);
    DB->setFocus();
    // Focus may land on a widget inside the database window; if nothing has focus, the key goes to
    // the window itself.
    QWidget* focus = QApplication::focusWidget() ? QApplication::focusWidget() : DB;
    QKeyEvent f1b(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    QApplication::sendEvent(focus, &f1b);
    SetHelpViewer(previous);
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[0], HelpPageFor(HelpContext::FileRebuild));
    EXPECT_EQ(pages[1], HelpPageFor(HelpContext::RespondentDatabase));
}

TEST_F(CommandsFixture, ErrorsOfAnUnattendedRun)
{
    // At most 255 characters, never half a character.
    std::string accents;
    // 300 copies of "é", two UTF-8 bytes each, 600 bytes in all.
    for (int i = 0; i < 300; ++i) accents += "é";
    // FormatError turns "code|text" into "Error code: text" and caps the text at 255 characters.
    // Here that is 255 é's, or 510 bytes, not 255 bytes, which would split a character.
    const std::string shown = TMainForm::FormatError("2092|" + accents).Text;
    EXPECT_EQ(shown, "Error 2092: " + accents.substr(0, 255 * 2));

    // Where nobody can answer, the automatic answers stay on; with a person they go.
    Make({"/XA"});
    // Make({"/XA"}) has turned AutoConfirm on, which the next assertion checks.
    Main->NobodyToAnswer = [] { return true; };
    ASSERT_TRUE(Main->Params->AutoConfirm);
    // With nobody to answer, an error leaves AutoConfirm on; once a person can answer, the next
    // error turns it off.
    Main->HandleException("2092|first");
    EXPECT_TRUE(Main->Params->AutoConfirm);
    Main->NobodyToAnswer = [] { return false; };
    Main->HandleException("2092|second");
    EXPECT_FALSE(Main->Params->AutoConfirm);
    // /XA: an error box means exit status 1; a question does not.
    EXPECT_TRUE(Main->ErrorShownUnattended);
    // TearDown then SetUp rebuilds the whole fixture, so the window made with /X starts from fresh
    // parameters.
    TearDown();
    SetUp();
    Make({"/X"});
    // Under /X a question box leaves ErrorShownUnattended unset and an error box sets it.
    ShowMessageBox("t", "Sure?", TMsgKind::Question, QMessageBox::Yes | QMessageBox::No);
    EXPECT_FALSE(Main->ErrorShownUnattended);
    ShowMessageBox("t", "X.DAT does not exist.", TMsgKind::Error, QMessageBox::Ok);
    EXPECT_TRUE(Main->ErrorShownUnattended);
    TearDown();
    SetUp();
    Make();
    // Without switches, an error does not set the flag.
    Main->HandleException("2092|third");
    EXPECT_FALSE(Main->ErrorShownUnattended);
}

TEST_F(CommandsFixture, ReportsGoIntoTheOutputWindowOnePageEach)
{
    // The helper leaves a GROUP.DAT and GROUP.IX pair, and both are renamed to lower case below.
    MakeRespondentFile(Dir.Path() + "GROUP.DAT", {Person("Jones"), Person("Smith"), Person("Brown")});
    // Lower case on disk: the command line's upper-case name still finds it.
    std::filesystem::rename(Dir.Path() + "GROUP.DAT", Dir.Path() + "group.DAT");
    std::filesystem::rename(Dir.Path() + "GROUP.IX", Dir.Path() + "group.IX");
    // The loop below idles until the parameters' OpenDataFile and DataReportRequested have both
    // been cleared.
    Make({"/DO" + Dir.Path() + "group", "/RD"});
    // As the program wires it: the Output window takes reports to the screen.
    TDirectOutput direct(Settings);
    // Reports meant for the screen go through this object to the Output window.
    TDirectReportOutput reports(direct, Output);
    // The database commands get the report output and two callbacks: one reads the Output window's
    // position, the other shows the window at a given position.
    MakeDatabaseCommands(*DB, {.ReportOutput = &reports,
                               .OutputPosition = [this] { return Output->GetPosition(); },
                               .ShowOutputAt = [this](int position) { Main->ShowOutputAt(position); }});
    const auto plain = [this] { return Output->Editor().Document().toPlainText().toStdString(); };
    // The search restarts one character past each hit, so overlapping occurrences are counted too.
    const auto count = [](const std::string& text, const std::string& what) {
        int n = 0;
        for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
        return n;
    };
    Activate(DB);
    // At most 50 idle passes, each with event processing. The assertion after the loop catches a
    // run whose report never finished.
    for (int i = 0; i < 50 && (Main->Params->OpenDataFile || Main->Params->DataReportRequested); ++i) {
        Main->HandleIdle();
        QCoreApplication::processEvents();
    }
    ASSERT_FALSE(Main->Params->DataReportRequested);
    std::string text = plain();
    for (const char* name : {"Jones", "Smith", "Brown"}) EXPECT_EQ(count(text, name), 1) << name;
    // Reports come in file order, Jones before Smith, with at least three pages, one per
    // respondent.
    EXPECT_LT(text.find("Jones"), text.find("Smith"));
    EXPECT_GE(Output->Editor().PageCount(), 3);
    // Step 6: the Output window is in front.
    EXPECT_EQ(Main->findChild<QMdiArea*>("MdiArea")->activeSubWindow()->widget(), Output);

    // The Report button: the next reports are appended, each on a new page,
    // and the window shows the first of them.
    Activate(DB);
    DB->SelectAll();
    const int pagesBefore = Output->Editor().PageCount();
    Output->GoToEnd();
    // GoToEnd and then GetPosition record where the appended reports will begin.
    const int before = Output->GetPosition();
    // The report-type choice is scripted to answer 3, and the previous script is restored after
    // the run.
    const TReportTypeScript previousType = SetReportTypeScript([](int) { return 3; });
    Main->SetAutoConfirm(true);  // Enter answers "Generating report" for each respondent
    // While ReportSelected runs, idle calls reach HandleIdle, which with AutoConfirm on answers a
    // box for each respondent.
    SetIdleHandler([this] { return Main->HandleIdle(); });
    DB->ReportSelected();
    SetIdleHandler({});
    Main->SetAutoConfirm(false);
    SetReportTypeScript(previousType);
    text = plain();
    for (const char* name : {"Jones", "Smith", "Brown"}) EXPECT_EQ(count(text, name), 2) << name;
    EXPECT_GE(Output->Editor().PageCount(), pagesBefore + 3);
    EXPECT_EQ(Main->findChild<QMdiArea*>("MdiArea")->activeSubWindow()->widget(), Output);
    // The window shows the start of the appended reports: its position equals the recorded start,
    // which lies before the second Jones.
    EXPECT_EQ(Output->GetPosition(), before);
    const int secondJones = static_cast<int>(text.find("Jones", text.find("Jones") + 1));
    EXPECT_LT(Output->GetPosition(), secondJones);
}

// A form that Enter does not close is asked again every 100 ms at most.
struct StubbornForm : QDialog {
    // Counts Return presses. The override never passes keys on to QDialog, so Enter never closes
    // this form.
    int Enters = 0;
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() == Qt::Key_Return) ++Enters;
    }
};

TEST_F(CommandsFixture, EnterAtMostEveryHundredMillisecondsToAFormItCannotClose)
{
    Make();
    Main->SetAutoConfirm(true);
    StubbornForm form;
    int idleCalls = 0;
    // Idle calls are counted so the test can detect a busy loop.
    SetIdleHandler([&] {
        ++idleCalls;
        return Main->HandleIdle();
    });
    // A timer closes the form after 450 ms; exec blocks until then.
    QTimer::singleShot(450, &form, [&] { form.done(0); });
    QElapsedTimer clock;
    clock.start();
    form.exec();
    SetIdleHandler({});
    Main->SetAutoConfirm(false);
    const qint64 ms = clock.elapsed();
    EXPECT_GE(form.Enters, 2) << "the form was asked only once in " << ms << " ms";
    // Upper bound of one Enter per 100 ms plus one; 450 ms allows at most 5.
    EXPECT_LE(form.Enters, ms / 100 + 1);
    // No busy loop: idle calls come with events, not back to back.
    EXPECT_LT(idleCalls, 200) << idleCalls << " idle calls in " << ms << " ms";
}

// ResolveNewFileName matches existing folders whatever their case and keeps the file's own name as
// given.
TEST(NewFileNames, FoldersResolvedWhateverTheirCase)
{
    TScratchDir dir("zia-newname");
    // The real folders are Reports/Year; the cases give them in other cases.
    std::filesystem::create_directories(dir / "Reports/Year");
    struct Case {
        std::string Given, Expected;
    };
    const std::vector<Case> cases = {
        {dir.Path() + "REPORTS/YEAR/G.PDF", dir.Path() + "Reports/Year/G.PDF"},
        {dir.Path() + "reports/G", dir.Path() + "Reports/G"},
        {dir.Path() + "NOSUCH/G.PDF", dir.Path() + "NOSUCH/G.PDF"},  // left as given
        {"G.PDF", "G.PDF"},
        {"", ""},
    };
    // A missing folder, a bare name and an empty string all come back unchanged.
    for (const Case& c : cases) EXPECT_EQ(ResolveNewFileName(c.Given), c.Expected) << c.Given;
}

}  // namespace
