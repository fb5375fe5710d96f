// The main window's commands as a table: each menu, item and speed button
// with its caption, shortcut, hint, help page, handler and rules.  The menu
// builder (MainMenu.cpp) makes the menus and buttons from it.
#include "shell/MainMenu.h"

#include "app/HelpContexts.h"
#include "shell/MainForm.h"

#include <QStyle>

namespace {

using Kind = TCommandKind;
using Face = TButtonFace;
using State = TCommandState;

// A handler that calls one of the main window's commands.
template <void (TMainForm::*Command)()>
void Run(TMainForm& form)
{
    (form.*Command)();
}

// The enabled rules.
bool OutputActive(const State& s) { return s.Output; }
// Enables Save only while the Output window is active and its document changed since it was last
// saved. The Respondent Database window never enables Save through this rule. Each Output rule
// also checks s.Output. Flags left over from the Output window then cannot enable a command while
// the database window is the active child.
bool OutputChanged(const State& s) { return s.Output && s.OutputChanged; }
// Enables Cut and Copy only while the active Output window has text selected. With nothing
// selected, both the menu items and their speed buttons are disabled together, because Update
// applies one rule to both widgets of a row.
bool OutputSelection(const State& s) { return s.Output && s.OutputSelection; }
// Enables Paste, both item and button, only when the Output window is active and the snapshot says
// the clipboard holds text.
bool ClipboardText(const State& s) { return s.Output && s.ClipboardText; }
// Zoom In stays enabled below 150. For example, at 140 it is on, and at 150 it turns off, so 150
// is the highest level this rule lets the menu request.
bool CanZoomIn(const State& s) { return s.Output && s.Zoom < 150; }
// Zoom Out mirrors Zoom In with a floor of 50. At 60 it is enabled, at 50 disabled, so between
// them the two rules keep the zoom within 50 to 150.
bool CanZoomOut(const State& s) { return s.Output && s.Zoom > 50; }
// Enables Rebuild only while the Respondent Database window is active and none of its own commands
// is running. DatabaseSelection and OutputOrOpenFile build on this rule, so a running database
// command also blocks Export, Export group summary and the database side of Save As and Import.
bool DatabaseFree(const State& s) { return s.Database && s.DatabaseFree; }
// Enables Export and Export group summary only with at least one selected row in a free database
// window. Selected at 0 disables both, even when a file is open.
bool DatabaseSelection(const State& s) { return DatabaseFree(s) && s.Selected > 0; }
// Save As and Import: the Output window, or a respondent file open.
bool OutputOrOpenFile(const State& s) { return s.Output || (DatabaseFree(s) && s.DatabaseOpen); }
// The ticks and the buttons held down.
bool DatabaseActive(const State& s) { return s.Database; }
// Ticks the Bold button while the Output window is active and its insertion point is bold. Outside
// the Output window the button shows up, and OutputActive disables it as well. BoldOn, ItalicOn
// and UnderlineOn are the only Checked rules of button-only rows. They make those buttons
// checkable, and a click's own toggle is undone at the next Update.
bool BoldOn(const State& s) { return s.Output && s.Bold; }
// Ticks the Italic button by the same pattern as Bold: down only while the Output window is active
// and the insertion point is italic.
bool ItalicOn(const State& s) { return s.Output && s.Italic; }
// Ticks the Underline button by the same pattern: down only while the Output window is active and
// the insertion point is underlined.
bool UnderlineOn(const State& s) { return s.Output && s.Underline; }

}  // namespace

// Builds the table once, on first call, as a function-local static. Its rows then live until the
// program ends, and TMainMenu keeps pointers and lambda references to them. Row order gives the
// menu order. Rows that set no Kind default to Item. Buttons are placed by Left alone, 25 apart,
// with wider steps between groups: 5, 30, 55, then 90, then 125 to 175, then 210, then 245 to 295,
// then 330, 355 and 390. So Exit, listed in the File menu, lands at the far right. Rows without an
// Enabled rule, such as New, Open, Select All, Find and the Options items, are always enabled. The
// zoom items set no HelpContext, so F1 on them falls back to the Edit menu's page.
const std::vector<TCommand>& TMainMenu::Commands()
{
    namespace H = HelpContext;
    // Each row: a menu, then its items and separators; an item's speed button
    // (and the style buttons that are on the tool bar alone) goes on the bar
    // at its left, whatever the row's place.
    // clang-format off
    static const std::vector<TCommand> commands = {
        {.Kind = Kind::Menu, .Name = "FileMenu", .Caption = "&File", .StatusTip = "File related commands",
         .HelpContext = H::FileMenu},
        {.Name = "FileNewItem", .Caption = "&New", .Shortcut = "Ctrl+N", .StatusTip = "Create new file",
         .HelpContext = H::FileNew, .Handler = Run<&TMainForm::FileNew>,
         .Button = {.Name = "NewSpeedButton", .Left = 5, .Tip = "New",
                    .Theme = "document-new", .Standard = QStyle::SP_FileIcon}},
        {.Name = "FileOpenItem", .Caption = "&Open", .Shortcut = "Ctrl+O", .StatusTip = "Open existing file",
         .HelpContext = H::FileOpen, .Handler = Run<&TMainForm::FileOpen>,
         .Button = {.Name = "OpenSpeedButton", .Left = 30, .Tip = "Open",
                    .Theme = "document-open", .Standard = QStyle::SP_DialogOpenButton}},
        {.Name = "FileSaveItem", .Caption = "&Save", .Shortcut = "Ctrl+S", .StatusTip = "Save file",
         .HelpContext = H::FileSave, .Handler = Run<&TMainForm::FileSave>, .Enabled = OutputChanged,
         .Button = {.Name = "SaveSpeedButton", .Left = 55, .Tip = "Save",
                    .Theme = "document-save", .Standard = QStyle::SP_DialogSaveButton}},
        {.Name = "FileSaveAsItem", .Caption = "S&ave as", .StatusTip = "Save file under a different name",
         .HelpContext = H::FileSaveAs, .Handler = Run<&TMainForm::FileSaveAs>, .Enabled = OutputOrOpenFile},
        {.Kind = Kind::Separator, .Name = "FileSeparator1"},
        {.Name = "FileRebuildItem", .Caption = "Re&build", .StatusTip = "Rebuild respondent database file",
         .HelpContext = H::FileRebuild, .Handler = Run<&TMainForm::FileRebuild>, .Enabled = DatabaseFree},
        {.Kind = Kind::Separator, .Name = "FileSeparator2"},
        {.Name = "FileExportItem", .Caption = "&Export", .Shortcut = "Ctrl+E",
         .StatusTip = "Export respondent data", .HelpContext = H::FileExport,
         .Handler = Run<&TMainForm::FileExport>, .Enabled = DatabaseSelection},
        {.Name = "FileExportGroupItem", .Caption = "Export &group summary",
         .StatusTip = "Export the group summary of the selected respondents to a comma-delimited file",
         .HelpContext = H::GroupSummary, .Handler = Run<&TMainForm::FileExportGroupSummary>,
         .Enabled = DatabaseSelection},
        {.Name = "FileImportItem", .Caption = "&Import", .Shortcut = "Ctrl+I",
         .StatusTip = "Import respondent data", .HelpContext = H::FileImport,
         .Handler = Run<&TMainForm::FileImport>, .Enabled = OutputOrOpenFile},
        {.Kind = Kind::Separator, .Name = "FileSeparator3"},
        {.Name = "FilePrintItem", .Caption = "&Print", .Shortcut = "Ctrl+P",
         .StatusTip = "Print contents of Output window", .HelpContext = H::FilePrint,
         .Handler = Run<&TMainForm::FilePrint>, .Enabled = OutputActive,
         .Button = {.Name = "PrintSpeedButton", .Left = 90, .Tip = "Print",
                    .Theme = "document-print", .Glyph = "P"}},
        {.Kind = Kind::Separator, .Name = "FileSeparator4"},
        // Ctrl+Q as desktops expect.
        {.Name = "FileExitItem", .Caption = "E&xit", .Shortcut = "Ctrl+Q",
         .StatusTip = "Exit the application",
         .HelpContext = H::FileExit, .Handler = Run<&TMainForm::FileExit>,
         .Button = {.Name = "ExitSpeedButton", .Left = 390, .Tip = "Exit",
                    .Theme = "application-exit", .Standard = QStyle::SP_DialogCloseButton}},
        // The recent files: captions set as the active child changes, hidden while empty.
        {.Kind = Kind::Separator, .Name = "FileSeparator5"},
        {.Name = "FileName1Item", .HelpContext = H::RecentFiles,
         .Handler = [](TMainForm& form) { form.OpenRecentFile(0); }},
        {.Name = "FileName2Item", .HelpContext = H::RecentFiles,
         .Handler = [](TMainForm& form) { form.OpenRecentFile(1); }},
        {.Name = "FileName3Item", .HelpContext = H::RecentFiles,
         .Handler = [](TMainForm& form) { form.OpenRecentFile(2); }},

        {.Kind = Kind::Menu, .Name = "EditMenu", .Caption = "&Edit", .StatusTip = "Edit functions",
         .HelpContext = H::EditMenu},
        {.Name = "EditCutItem", .Caption = "&Cut", .Shortcut = "Ctrl+X", .StatusTip = "Cut selected item",
         .HelpContext = H::EditCut, .Handler = Run<&TMainForm::EditCut>, .Enabled = OutputSelection,
         .Button = {.Name = "CutSpeedButton", .Left = 125, .Tip = "Cut", .Theme = "edit-cut",
                    .Glyph = "\u2702"}},
        {.Name = "EditCopyItem", .Caption = "C&opy", .Shortcut = "Ctrl+C", .StatusTip = "Copy to clipboard",
         .HelpContext = H::EditCopy, .Handler = Run<&TMainForm::EditCopy>, .Enabled = OutputSelection,
         .Button = {.Name = "CopySpeedButton", .Left = 150, .Tip = "Copy", .Theme = "edit-copy",
                    .Glyph = "\u2750"}},
        {.Name = "EditPasteItem", .Caption = "&Paste", .Shortcut = "Ctrl+V",
         .StatusTip = "Paste from clipboard",
         .HelpContext = H::EditPaste, .Handler = Run<&TMainForm::EditPaste>, .Enabled = ClipboardText,
         .Button = {.Name = "PasteSpeedButton", .Left = 175, .Tip = "Paste", .Face = Face::Clipboard,
                    .Theme = "edit-paste"}},
        {.Name = "EditSelectAllItem", .Caption = "Select &All", .Shortcut = "Ctrl+A",
         .StatusTip = "Select everything", .HelpContext = H::EditSelectAll,
         .Handler = Run<&TMainForm::EditSelectAll>},
        {.Name = "EditDeselectAllItem", .Caption = "&Deselect All", .Shortcut = "Ctrl+D",
         .StatusTip = "Deselect everything", .HelpContext = H::EditDeselectAll,
         .Handler = Run<&TMainForm::EditDeselectAll>},
        {.Kind = Kind::Separator, .Name = "EditSeparator1"},
        {.Name = "EditFindItem", .Caption = "&Find", .Shortcut = "Ctrl+F",
         .StatusTip = "Find text in current window", .HelpContext = H::EditFind,
         .Handler = Run<&TMainForm::EditFind>},
        {.Name = "EditReplaceItem", .Caption = "&Replace", .Shortcut = "Ctrl+R",
         .StatusTip = "Replace text in current window", .HelpContext = H::EditReplace,
         .Handler = Run<&TMainForm::EditReplace>, .Enabled = OutputActive},
        {.Kind = Kind::Separator, .Name = "EditSeparator2"},
        {.Name = "EditCharacterItem", .Caption = "Format Charac&ter", .Shortcut = "Ctrl+T",
         .StatusTip = "Change a character appearance", .HelpContext = H::FormatCharacter,
         .Handler = Run<&TMainForm::EditCharacter>, .Enabled = OutputActive,
         .Button = {.Name = "FontButton", .Left = 210, .Tip = "Change Font",
                    .Theme = "preferences-desktop-font", .Glyph = "F"}},
        {.Name = "EditParagraphItem", .Caption = "Format Paragrap&h", .Shortcut = "Ctrl+H",
         .StatusTip = "Change a paragraph appearance", .HelpContext = H::FormatParagraph,
         .Handler = Run<&TMainForm::EditParagraph>, .Enabled = OutputActive},
        {.Name = "EditInsertPageBreakItem", .Caption = "Insert Page &Break", .Shortcut = "Ctrl+B",
         .StatusTip = "Insert a page break at the cursor", .HelpContext = H::InsertPageBreak,
         .Handler = Run<&TMainForm::EditInsertPageBreakItemClick>, .Enabled = OutputActive},
        {.Kind = Kind::Separator, .Name = "EditSeparator3"},
        {.Name = "EditZoomInItem", .Caption = "Zoom &In", .StatusTip = "Zoom in on text in output window",
         .Handler = Run<&TMainForm::ZoomInButtonClick>, .Enabled = CanZoomIn,
         .Button = {.Name = "ZoomInButton", .Left = 330, .Tip = "Zoom in", .Theme = "zoom-in", .Glyph = "+"}},
        {.Name = "EditZoomOutItem", .Caption = "Zoom &Out",
         .StatusTip = "Zoom out from text in output window",
         .Handler = Run<&TMainForm::ZoomOutButtonClick>, .Enabled = CanZoomOut,
         .Button = {.Name = "ZoomOutButton", .Left = 355, .Tip = "Zoom out", .Theme = "zoom-out",
                    .Glyph = "\u2212"}},
        // The style buttons, on the tool bar alone: down while the style is on.
        {.Kind = Kind::Button, .Handler = Run<&TMainForm::BoldButtonClick>, .Enabled = OutputActive,
         .Checked = BoldOn,
         .Button = {.Name = "BoldButton", .Left = 245, .Tip = "Bold text", .Face = Face::Bold, .Glyph = "B"}},
        {.Kind = Kind::Button, .Handler = Run<&TMainForm::ItalicButtonClick>, .Enabled = OutputActive,
         .Checked = ItalicOn,
         .Button = {.Name = "ItalicButton", .Left = 270, .Tip = "Italicize text", .Face = Face::Italic,
                    .Glyph = "I"}},
        {.Kind = Kind::Button, .Handler = Run<&TMainForm::UnderlineButtonClick>, .Enabled = OutputActive,
         .Checked = UnderlineOn,
         .Button = {.Name = "UnderlineButton", .Left = 295, .Tip = "Underline text", .Face = Face::Underline,
                    .Glyph = "U"}},

        {.Kind = Kind::Menu, .Name = "OptionsMenu", .Caption = "&Options", .StatusTip = "Configure program",
         .HelpContext = H::OptionsMenu},
        {.Name = "OptionsProgramItem", .Caption = "&Program", .StatusTip = "Edit program settings",
         .HelpContext = H::OptionsProgram, .Handler = Run<&TMainForm::OptionsProgram>},
        {.Name = "OptionsAdministrationItem", .Caption = "&Administration",
         .StatusTip = "Edit administration settings", .HelpContext = H::OptionsAdministration,
         .Handler = Run<&TMainForm::OptionsAdministration>},
        {.Name = "OptionsReportItem", .Caption = "&Report", .StatusTip = "Edit report settings",
         .HelpContext = H::OptionsReport, .Handler = Run<&TMainForm::OptionsReport>},

        {.Kind = Kind::Menu, .Name = "WindowMenu", .Caption = "&Window", .StatusTip = "Select current window",
         .HelpContext = H::WindowMenu},
        {.Name = "WindowDatabaseItem", .Caption = "&Respondent Database",
         .StatusTip = "Select Respondent Database window", .HelpContext = H::WindowDatabase,
         .Handler = Run<&TMainForm::WindowDatabaseItemClick>, .Checked = DatabaseActive},
        {.Name = "WindowOutputItem", .Caption = "&Output", .StatusTip = "Select Output window",
         .HelpContext = H::WindowOutput, .Handler = Run<&TMainForm::WindowOutputItemClick>,
         .Checked = OutputActive},

        // F1 belongs to the focused window's own page, not to the contents.
        {.Kind = Kind::Menu, .Name = "HelpMenu", .Caption = "&Help", .StatusTip = "Help topics",
         .HelpContext = H::HelpMenu},
        {.Name = "HelpContentsItem", .Caption = "Contents", .StatusTip = "Display help table of contents",
         .HelpContext = H::HelpContents, .Handler = Run<&TMainForm::HelpContents>},
        {.Name = "HelpTutorialItem", .Caption = "Tutorial", .StatusTip = "Run program tutorial",
         .HelpContext = H::HelpTutorial, .Handler = Run<&TMainForm::HelpTutorial>},
        {.Name = "HelpSampleItem", .Caption = "Open &Sample Respondent File",
         .StatusTip = "Open the sample respondent file of the tutorial", .HelpContext = H::HelpTutorial,
         .Handler = Run<&TMainForm::HelpSampleFile>},
        {.Kind = Kind::Separator, .Name = "HelpSeparator"},
        {.Name = "HelpAboutItem", .Caption = "&About", .StatusTip = "Display program information",
         .HelpContext = H::HelpAbout, .Handler = Run<&TMainForm::HelpAbout>},
    };
    // clang-format on
    return commands;
}

