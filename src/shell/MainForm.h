#pragma once
// The main window: the MDI frame around the Respondent Database window and the
// Output window, with the menu, the tool bar and the status line.  It owns the
// application-wide handlers: idle (the command line's actions), exceptions.
#include "app/SwitchParser.h"
#include "platform/qt/MessageBox.h"

#include <QElapsedTimer>
#include <QIcon>
#include <QMainWindow>
#include <QPointer>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QAction;
class QLabel;
class QMenu;
class QToolButton;
class QMdiArea;
class QMdiSubWindow;
class QStatusBar;
class TAboutBox;
class TDBForm;
class TDefaults;
class TMainMenu;
class TOutputForm;

extern const char* const kMainCaption;    // "NorvaSoft ZIA for Windows - Version 2.72"
extern const char* const kProgramTitle;   // "NorvaSoft ZIA for Windows"
extern const char* const kMainClassName;  // "TMainForm"

class TMainForm : public QMainWindow {
    Q_OBJECT
    // The menus and the tool bar call the commands below.
    friend class TMainMenu;

public:
    TMainForm(TDefaults& settings, const TWinParam& params, QWidget* parent = nullptr);
    ~TMainForm() override;

    // Wraps a long-lived child in an MDI window without a close button.
    QMdiSubWindow* AddChild(QWidget* child);

    void HelpAbout();
    // One idle call: start-up steps, then at most one command-line action.  Returns Done.
    bool HandleIdle();
    // Shows an error that escaped a command: "code|message" as "Error code: message".
    void HandleException(const std::string& text);
    void WindowArrange();
    // The Output window to the front with its insertion point at position
    // (where the first report of a Report-button run begins).
    void ShowOutputAt(int position);
    // Switches the command line's automatic answers (/XA) on or off, and with
    // them the program's unattended mode.
    void SetAutoConfirm(bool on);

    std::unique_ptr<TWinParam> Params;
    // Whether the main window has an action for that pending flag of the
    // command line (every switch that asks for one must).
    bool CarriesOut(bool TWinParam::*pending) const;
    // Set when an error box was shown while the actions of a run started
    // with /X or /XA ran: the program then exits with status 1.
    bool ErrorShownUnattended = false;
    // Whether anybody can answer a box at all; when not, an error keeps the
    // automatic answers of /XA on.  The offscreen platform; tests set it.
    std::function<bool()> NobodyToAnswer;
    bool AutomationGate = true;
    bool ArrangePending = true;
    bool SplashPending = true;

    // The message box text and help context of an error text.
    struct TErrorDisplay {
        std::string Text;
        int HelpContext;
    };
    static TErrorDisplay FormatError(const std::string& text);
    // The line an error or warning of an unattended run gets on the standard error, after "zia: ".
    static QString StandardErrorText(const TShownMessage& message);

signals:
    void Closing();

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    // The respondent database's side of the File and Edit menus.
    void FileNew();
    void FileOpen();
    void FileSave();
    void FileSaveAs();
    void FileRebuild();
    void FileExport();
    // The group summary's numbers of the selected respondents as a comma-delimited file.
    void FileExportGroupSummary();
    void FileImport();
    void FilePrint();
    void FileExit() { close(); }
    // A recent-file item of the File menu: opens that file in the active child.
    void OpenRecentFile(int index);
    void EditCut();
    void EditCopy();
    void EditPaste();
    void EditSelectAll();
    void EditDeselectAll();
    void EditFind();
    void EditReplace();
    void EditCharacter();
    void EditParagraph();
    void EditInsertPageBreakItemClick();
    void BoldButtonClick();
    void ItalicButtonClick();
    void UnderlineButtonClick();
    void ZoomInButtonClick();
    void ZoomOutButtonClick();
    void HelpContents();
    void HelpTutorial();
    // Help: the tutorial's practice file, made from the sample built into the
    // program in the Data folder and opened in the Respondent Database window.
    void HelpSampleFile();
    // Window: that child to the front, then the children arranged.
    void WindowDatabaseItemClick();
    void WindowOutputItemClick();
    // The active form changed: the Output-only commands and the Window menu's tick follow it.
    void HandleFormChange();
    // Options: the administration settings dialog; on Yes with changes, the
    // settings and the security settings (written to their file) take them.
    void OptionsAdministration();
    // Options: the program settings dialog; on Yes with changes, the settings
    // take it, the main window and both children the screen font, and the
    // security settings (written to their file) the password.
    void OptionsProgram();
    // Options: the report settings dialog; on Yes the settings take it and
    // the Output window prepares its document with them, on screen.
    void OptionsReport();

private:
    // The Respondent Database window when it is the active child, else null.
    TDBForm* ActiveDatabase() const;
    // The Output window when it is the active child, else null.
    TOutputForm* ActiveOutput() const;
    // The page for F1 outside menus: the nearest help context up from the focus.
    int FocusHelpContext() const;
    // The screen font for a window about to be shown for the first time.
    void ApplyScreenFont(QWidget* widget);
    // Brings the commands up to date by their rules (MainMenu), and the
    // recent files and the database window's own buttons with them.
    void UpdateCommands();
    void UpdateRecentFiles();
    void BringForward(QWidget* child);
    // The import or export dialog, starting in the import folder; empty when cancelled.
    std::string DataTransferDialog(bool import);
    // The menus and the tool bar, from the one table of commands.
    void CreateMenus();
    void FormClose();
    // What the program does for each action a switch asks for, and the
    // window it needs; the actions run in the order of the table of switches.
    struct TSwitchAction {
        bool TWinParam::*Pending;
        enum class TNeeds { Nothing, Database, Output } Needs;
        // Runs the action; false when it ran none, or the command line stops here.
        std::function<bool()> Run;
    };
    std::vector<TSwitchAction> SwitchActions();
    bool RunNextAction();
    void PostEnterToActiveForm();

    TDefaults& FSettings;
    bool FReportRan = false;      // this idle call ran a report action
    bool FUnattendedRun = false;  // started with /X or /XA
    int FCommandLineReportNumber = 0;  // the last number a command-line report file was given
    bool FClosing = false;        // the close went ahead: the actions are over
    bool FClipboardStale = true;  // the clipboard changed since it was last asked
    bool FClipboardHasText = false;
    QPointer<QWidget> FEnterForm;  // the form the last Enter went to, and when
    QElapsedTimer FEnterTimer;
    bool FEnterWake = false;  // a timer will wake the idle handler for the next Enter
    QMdiArea* FMdiArea;
    QWidget* FSpeedBar;
    QStatusBar* FStatusLine;
    QLabel* FHelpLabel;
    QPointer<TAboutBox> FAboutBox;
    std::unique_ptr<TMainMenu> FMenu;
    std::vector<TSwitchAction> FSwitchActions;
    QAction* FFileNameItems[3] = {};
    QAction* FFileNameSeparator = nullptr;
};
