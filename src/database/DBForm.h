#pragma once
// The Respondent Database window: an MDI child that lives for the whole run.
// It owns the program's respondent file store, lists the respondents of the
// open file, keeps the selection every respondent command works on, follows
// the file while other workstations change it, and runs the file commands
// (new, open, save as, rebuild).  The commands on the selected respondents
// and what the program gives them are TDBCommands (DBCommands.h), wired by
// MakeDatabaseCommands.
#include <QSize>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/Destination.h"
#include "commands/BatchCommand.h"
#include "commands/LockPolicy.h"
#include "data/ZIAStore.h"
#include "database/DBCommands.h"

class QCheckBox;
class QTimer;
class QFrame;
class QLabel;
class QListView;
class QPushButton;
class TActionPanel;
class TDBListModel;
class TDefaults;
class TFindDialog;

class TDBForm : public QWidget {
    Q_OBJECT
public:
    explicit TDBForm(QWidget* parent = nullptr);
    ~TDBForm() override;

    bool IsOpen() const { return !FFileName.empty(); }
    const std::string& FileName() const { return FFileName; }
    TZIAStore& Store() { return *FStore; }

    // The smallest size of the window with its frame.
    static constexpr QSize SmallestSize{360, 340};

    // --- file commands (an empty name asks with a dialog) ---
    void NewFile(const std::string& name = {});
    void OpenFile(const std::string& name = {});
    // Asks which file to rebuild and rebuilds it; false when nothing was
    // chosen.  Raises 3513 or 3512 when the rebuild fails.
    bool RebuildFile(std::string& name);
    void SaveFileAs(const std::string& name = {});

    // --- selection, search, sorting ---
    void SelectAll();
    void DeselectAll();
    void ShowFind();
    // One search step of the find dialog: from the row after (down) or
    // before (up) the current one; false, after saying so, when none matches.
    bool FindNext(const QString& text, bool down);
    void SetSorted(bool sorted);
    bool Sorted() const;

    // --- rows ---
    void SaveSelection();
    void RestoreSelection();
    void MarkRow(int row);
    void UnmarkRow(int row);
    void ReloadList();
    void UpdateStatus();
    int RowCount() const;
    int SelectedCount() const;
    int CurrentRow() const;
    bool RowSelected(int row) const;
    QString RowText(int row) const;  // as shown, with the mark when it has one
    std::string RowKey(int row) const;
    // Selects exactly the rows of these keys.
    void SelectKeys(const std::vector<std::string>& keys);

    // The main window's idle update while this window is the active child.
    void IdleUpdate();
    // One look of the list at its file, as its timer makes about once a
    // second while the window is shown and no command or dialog is up: the
    // list is reloaded when another workstation changed the file or a row
    // shown "(in use)" was let go.  True when it reloaded (or closed a file
    // that had gone).
    bool FollowFile();
    static constexpr int FollowInterval = 1000;
    // Shows the file as closed, and says so, once it is no longer there (its
    // folder has gone); true while it is there or no file is open.
    bool CheckFileThere();
    // Says, once a command and its windows have gone, which rows it skipped
    // because another workstation changed or held them, and closes a file
    // whose folder has gone.
    void ShowCommandNotes();
    int HelpContextId() const;

    // --- commands on the selected respondents (TDBCommands) ---
    TDBCommands& Commands() { return *FCommands; }
    // As the buttons and the main window's menus call them.
    void DeleteSelected() { FCommands->DeleteSelected(); }
    void ExportSelected(const std::string& name, bool unattended)
    {
        FCommands->ExportSelected(name, unattended);
    }
    void ImportFile(const std::string& name, bool unattended) { FCommands->ImportFile(name, unattended); }
    // Raises "Invalid report type" for a type outside 1 to 4.
    bool RunReports(int reportType, bool processAll, TDestination destination,
                    const std::string& pdfFileName = {})
    {
        return FCommands->RunReports(reportType, processAll, destination, pdfFileName);
    }
    bool RunGroupSummary(TDestination destination, const std::string& pdfFileName = {})
    {
        return FCommands->RunGroupSummary(destination, pdfFileName);
    }
    void ExportGroupSummary(const std::string& name = {}) { FCommands->ExportGroupSummary(name); }
    void ReportSelected() { FCommands->ReportSelected(); }
    void EditSelected() { FCommands->EditSelected(); }
    void AddRespondent() { FCommands->AddRespondent(); }
    bool Administer() { return FCommands->Administer(); }
    // When set, the number the last report file of earlier runs was given:
    // a run numbers its files on from it and leaves its own last number
    // there, so the runs of one command line never overwrite each other.
    int* ReportNumbering = nullptr;

    // One batch command at a time: while one runs, the window's buttons and
    // commands are disabled, the list is not reloaded under it, and Esc
    // between respondents asks it to stop.  The list is brought up to date
    // when it ends.
    class TCommandScope {
    public:
        explicit TCommandScope(TDBForm& form);
        ~TCommandScope();
        TCommandScope(const TCommandScope&) = delete;
        TCommandScope& operator=(const TCommandScope&) = delete;

    private:
        TDBForm& FForm;
    };
    bool CommandRunning() const { return FCommandRunning; }
    // The window's rows for a batch command (valid while it runs).
    std::unique_ptr<TBatchRows> CommandRows();
    // What a refused lock does to the window's store and its commands.
    const TLockPolicy& LockPolicy() const { return FLockPolicy; }

    // The commands of other windows; each button stays disabled until its command is given.
    std::function<void()> AddCommand;
    std::function<void()> EditCommand;
    std::function<void()> ReportCommand;

    // Shows an error text ("code|message") through the commands'
    // ErrorHandler, or in a plain error box while there is none.
    void ShowError(const std::string& text);
    // The respondent a row shows, without its mark.
    std::string RowName(int row) const;
    // ReloadList after a command, its error shown rather than thrown: what
    // the command did stands either way.
    void ReloadListShowingError();
    void Information(const QString& text);
    void Error(const QString& text, int helpContext = 0);
    // Keeps the windows painting between respondents; true once Esc asked
    // the running command to stop.
    bool BatchStopRequested();
    TDefaults& Settings() const;
    // Work that a lock held elsewhere kept a command from doing is reported
    // (TLockPolicy::ReportsSkipped).
    bool ReportsLeftUndone() const;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class TDBFormRows;
    // This window is the main window's active child (or stands on its own).
    bool IsActiveChild() const;
    void ApplyFontDistances();
    void UpdateControls();
    std::string RespondentFileName(const std::string& name) const;
    std::string DataFileDialog(bool save, const QString& title, const QString& offered = {},
                               const std::string& folder = {});
    bool RebuildChosen(std::string& name, const std::string& offered);
    void CloseFile();
    void SetFileLabel();
    void MarkRowSelected(int row, bool selected);
    void SelectRows(const std::vector<char>& selected);

    // Asked by the store before FStore goes: declared first.
    TLockPolicy FLockPolicy;
    std::unique_ptr<TZIAStore> FStore;
    QTimer* FFollowTimer = nullptr;
    QWidget* FRespPanel = nullptr;
    QLabel* FRespFileLabel = nullptr;
    QListView* FRespListBox = nullptr;
    TDBListModel* FModel = nullptr;
    TActionPanel* FActionPanel = nullptr;
    QPushButton* FAddButton = nullptr;
    QPushButton* FEditButton = nullptr;
    QPushButton* FDeleteButton = nullptr;
    QPushButton* FReportButton = nullptr;
    QFrame* FSortPanel = nullptr;
    QCheckBox* FSortCheckBox = nullptr;
    QLabel* FStatusPanel = nullptr;
    TFindDialog* FFindDialog = nullptr;
    std::string FFileName;
    std::vector<std::string> FSavedKeys;
    std::vector<QString> FSavedTexts;  // the saved rows' names, when known
    std::vector<std::int32_t> FInUse;  // records locked elsewhere at the last reload
    // What the status panel shows: item count, selection count, current row.
    int FShownItems = -1;
    int FShownSelected = -1;
    int FShownCurrent = -1;
    // The selection count, counted again only after the selection changed.
    mutable int FSelectedCount = 0;
    mutable bool FSelectedCountStale = false;
    // Rows a command skipped because another workstation changed their respondent.
    std::vector<std::string> FChangedRows;
    // Errors for rows a lock held elsewhere kept a command from doing, shown when it ends.
    std::vector<std::string> FLeftUndone;
    // What a command that ended has to say about rows it skipped ("code|message",
    // or "|message" for a plain error), shown by ShowCommandNotes.
    std::vector<std::string> FNotes;
    bool FCommandRunning = false;
    bool FStopRequested = false;
    qint64 FLastPaint = 0;
    std::unique_ptr<TDBCommands> FCommands;
};
