#pragma once
// The main window: the MDI frame around the Respondent Database window and the
// Output window, with the menu, the tool bar and the status line.  It owns the
// application-wide handlers: idle (the command line's actions), exceptions.
#include "app/WinParam.h"

#include <QMainWindow>
#include <QPointer>
#include <memory>
#include <string>

class QAction;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QStatusBar;
class TAboutBox;
class TDBForm;
class TDefaults;

extern const char* const kMainCaption;    // "NorvaSoft ZIA for Windows - Version 2.72"
extern const char* const kProgramTitle;   // "NorvaSoft ZIA for Windows"
extern const char* const kMainClassName;  // "TMainForm"

class TMainForm : public QMainWindow {
    Q_OBJECT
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
    // Switches the command line's automatic answers (/XA) on or off, and with
    // them the program's unattended mode.
    void SetAutoConfirm(bool on);

    std::unique_ptr<TWinParam> Params;
    bool AutomationGate = true;
    bool ArrangePending = true;
    bool SplashPending = true;

    // The message box text and help context of an error text.
    struct TErrorDisplay {
        std::string Text;
        int HelpContext;
    };
    static TErrorDisplay FormatError(const std::string& text);

signals:
    void Closing();

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    // The respondent database's side of the File and Edit menus.
    void FileNew();
    void FileOpen();
    void FileSaveAs();
    void FileRebuild();
    void FileExport();
    void FileImport();
    void EditSelectAll();
    void EditDeselectAll();
    void EditFind();
    // Options: the administration settings dialog; on Yes with changes, the
    // settings and the security settings (written to their file) take them.
    void OptionsAdministration();

private:
    // The Respondent Database window when it is the active child, else null.
    TDBForm* ActiveDatabase() const;
    // The import or export dialog, starting in the import folder; empty when cancelled.
    std::string DataTransferDialog(bool import);
    void UpdateDatabaseCommands();
    void CreateMenus();
    void FormClose();
    bool RunNextAction();
    void PostEnterToActiveForm();

    TDefaults& FSettings;
    QMdiArea* FMdiArea;
    QWidget* FSpeedBar;
    QStatusBar* FStatusLine;
    QLabel* FHelpLabel;
    QPointer<TAboutBox> FAboutBox;
    QAction* FFileSaveAsItem = nullptr;
    QAction* FFileRebuildItem = nullptr;
    QAction* FFileExportItem = nullptr;
    QAction* FFileImportItem = nullptr;
};
