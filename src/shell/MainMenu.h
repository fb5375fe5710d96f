#pragma once
// The main window's commands in one table: each row a menu, a separator or a
// command with its caption, shortcut, status tip, help context, handler and
// enabled rule, and the speed button that repeats it on the tool bar.  The
// menu tree and the tool bar are built from the table, and its rules are what
// brings the commands up to date.
#include <QStyle>
#include <optional>
#include <vector>

class QAction;
class QMenuBar;
class QToolButton;
class QWidget;
class TMainForm;

// What the enabled rules look at, taken once each time the commands are
// brought up to date.
struct TCommandState {
    bool Output = false;           // the Output window is the active child
    bool OutputChanged = false;    // its document changed since it was saved
    bool OutputSelection = false;  // it has text selected
    bool ClipboardText = false;    // the clipboard holds text to paste
    int Zoom = 100;
    bool Bold = false;  // the styles at its insertion point
    bool Italic = false;
    bool Underline = false;
    bool Database = false;      // the Respondent Database window is the active child
    bool DatabaseFree = false;  // no command of its own is running
    bool DatabaseOpen = false;  // it has a file open
    int Selected = 0;           // its selected rows

    bool operator==(const TCommandState&) const = default;
};

enum class TCommandKind {
    Menu,       // a menu of the menu bar; the rows after it are its items
    Item,       // a command in the menu, with or without a speed button
    Separator,  // a line between the menu's items
    Button,     // a command on the tool bar alone
};

// What a speed button shows.
enum class TButtonFace {
    Image,      // the desktop theme's image, else the style's, else a character drawn
    Clipboard,  // the theme's image, else a clipboard drawn (no usual font has one)
    Bold,       // its caption in the style it switches; it stays down while the style is on
    Italic,
    Underline,
};

struct TSpeedButtonLook {
    const char* Name = nullptr;  // the button's objectName; null: the command has none
    int Left = 0;                // 25 x 25, 4 from the top of the bar
    const char* Tip = "";
    TButtonFace Face = TButtonFace::Image;
    const char* Theme = "";                                   // the image's name in the desktop theme
    QStyle::StandardPixmap Standard = QStyle::SP_CustomBase;  // the style's image, where the theme has none
    const char* Glyph = "";  // else this character drawn; a text button's caption
};

struct TCommand {
    TCommandKind Kind = TCommandKind::Item;
    const char* Name = nullptr;  // objectName of the menu ("FileMenu"), item or separator
    const char* Caption = "";
    const char* Shortcut = "";        // as "Ctrl+N"; empty: none
    const char* StatusTip = nullptr;  // the long hint on the status line
    int HelpContext = 0;              // the page F1 opens on the item; 0: the menu's
    void (*Handler)(TMainForm&) = nullptr;
    bool (*Enabled)(const TCommandState&) = nullptr;  // null: always enabled
    bool (*Checked)(const TCommandState&) = nullptr;  // null: not a toggle; else when it is ticked or down
    TSpeedButtonLook Button = {};
};

class TMainMenu {
public:
    // Every menu, item and speed button of the main window, in menu order (MainMenuTable.cpp).
    static const std::vector<TCommand>& Commands();

    // Builds the menus into the window's menu bar and the speed buttons onto its tool bar;
    // window is the main window itself, which the commands run in.
    TMainMenu(TMainForm& form, QWidget* window, QMenuBar* menuBar, QWidget* speedBar);

    // Enables, ticks and holds down each command by its rules.
    void Update(const TCommandState& state);
    // The menu item, menu or separator of that objectName; null when there is none.
    QAction* Action(const char* name) const;

private:
    // Runs a command for a menu item or a button.
    void Fire(TMainForm& form, const TCommand& command);

    struct TBuilt {
        const TCommand* Command;
        QAction* Item;
        QToolButton* Button;
    };
    std::vector<TBuilt> FBuilt;
    // What the commands were last brought up to date for.
    std::optional<TCommandState> FApplied;
};
