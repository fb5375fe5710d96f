#pragma once
// The Respondent Database window: an MDI child that lives for the whole run.
// It owns the program's respondent file store, lists the respondents of the
// open file, keeps the selection every respondent command works on, and runs
// the file commands (new, open, save as, rebuild) and the batch commands
// (delete, export, import) over the selected rows.
#include <QSize>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/Destination.h"
#include "commands/BatchCommand.h"
#include "data/ZIAStore.h"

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
class TGroupSummaryRun;
class TReportOutput;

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

    // --- commands on the selected respondents ---
    void DeleteSelected();
    void ExportSelected(const std::string& name, bool unattended);
    void ImportFile(const std::string& name, bool unattended);
    // Reports for the selected respondents, each shown in "Generating
    // report" first (processAll: without waiting for a button).  pdfFileName
    // is the PDF name a command-line run was given; empty, the name is asked
    // for once when the first report goes to a PDF file.  True when the
    // destination chosen last is the Output window.  Type 4 is the group
    // summary (RunGroupSummary).  Raises "Invalid report type" for a type
    // outside 1 to 4.
    bool RunReports(int reportType, bool processAll, TDestination destination,
                    const std::string& pdfFileName = {});
    // When set, the number the last report file of earlier runs was given:
    // a run numbers its files on from it and leaves its own last number
    // there, so the runs of one command line never overwrite each other.
    int* ReportNumbering = nullptr;
    // One group summary of the selected respondents, to the destination:
    // nobody is asked about each one; the progress dialog shows the reading,
    // then the writing, and Abort stops both.  To a PDF file without a name,
    // the name is asked for once first.  True when the destination is the
    // Output window.
    bool RunGroupSummary(TDestination destination, const std::string& pdfFileName = {});
    // "Export group summary": the same numbers as a comma-delimited file;
    // an empty name asks for it (in the output folder).
    void ExportGroupSummary(const std::string& name = {});
    // The Report button: the report type, then the run to the default destination.
    void ReportSelected();
    // Where reports are written (the program's Output window); without it no run starts.
    TReportOutput* ReportOutput = nullptr;
    // The Output window's insertion point before a Report-button run, and
    // bringing it to the front at that point afterwards.
    std::function<int()> OutputPosition;
    std::function<void(int position)> ShowOutputAt;
    // A text for the main window's status line.
    std::function<void(const std::string& text)> StatusHint;
    // Edit: each selected row from the top in the edit dialog, until Abort;
    // "%d respondent%s edited." when any was changed.
    void EditSelected();
    // Add: a new respondent through the edit dialog, stored and selected.
    void AddRespondent();
    // The edit dialog for one record, over the main window: 6 (Yes) when
    // the record was changed and saved into it, 7 (No), or 2 (Cancel) for
    // Abort, which is offered only when multiple.
    int EditDialog(TRespData& record, bool multiple);
    // The dialog itself lives with data entry, above this window: the
    // program gives it here.
    using TEditDialogFunc = std::function<int(TRespData& record, bool multiple, QWidget* parent)>;
    TEditDialogFunc EditDialogHandler;
    // Administer: for each selected row from the top, "Administer ZIA to "
    // and the name, "?" (Yes, No, Cancel; Cancel and Esc stop the command);
    // on Yes the test on screen, and its answers written only when the test
    // window was shown.  True when at least one respondent took the test.
    bool Administer();
    // One respondent's test, run by data entry above this window: true, with
    // the answers saved into the record, when the test window was shown;
    // false when it could not start (the error has been shown).
    using TAdministerFunc = std::function<bool(TRespData& record, QWidget* parent)>;
    TAdministerFunc AdministerHandler;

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
    // The per-respondent question of a command with these texts.
    TConfirmFunc ConfirmFor(const QString& caption, const QString& heading, bool allAndAbort);

    // The commands of other windows; each button stays disabled until its command is given.
    std::function<void()> AddCommand;
    std::function<void()> EditCommand;
    std::function<void()> ReportCommand;
    // Shows an error text ("code|message"); the main window gives its
    // exception handler, and until then a plain error box shows it.
    std::function<void(const std::string& text)> ErrorHandler;

    void ShowError(const std::string& text);
    // What an import left out: the lines after an empty line, names with
    // characters the file cannot hold.
    void ShowImportNotes(const TImport& importer, const std::string& file, bool readToTheEnd);

    // A run from the command line that ends by itself (/X, /XA): work that a
    // lock held by another workstation kept from being done is reported as
    // an error, so that the run ends with status 1.  Unattended runs always
    // report it; with a person at the screen, No to "Try again?" ends quietly.
    bool CommandLineRun = false;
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
    // ReloadList after a command, its error shown rather than thrown: what
    // the command did stands either way.
    void ReloadListShowingError();
    // "3 respondents deleted." and the like.
    static QString RespondentCountText(int count, const char* done);
    TDefaults& Settings() const;
    std::string RespondentFileName(const std::string& name) const;
    std::string DataFileDialog(bool save, const QString& title, const QString& offered = {},
                               const std::string& folder = {});
    bool RebuildChosen(std::string& name, const std::string& offered);
    void CloseFile();
    void SetFileLabel();
    void MarkRowSelected(int row, bool selected);
    void SelectRows(const std::vector<char>& selected);
    void Information(const QString& text);
    void Error(const QString& text, int helpContext = 0);
    bool BatchStopRequested();
    // A respondent that could not be stored, written at once as a backup
    // file (comma-delimited, "BK" and six digits) in the import folder, or
    // the home folder when that cannot take it; its name, or empty.
    std::string KeepUnsaved(const TRespData& record);
    // A store error's message followed by the sentence that says where the respondent was kept.
    static std::string KeptText(const std::string& message, const std::string& backup);
    // Update, and on failure the respondent kept as a backup and named in the error.
    void UpdateKeeping(const TRespData& record, std::int32_t ref);
    // The walk of a group summary with its progress dialog, then finish
    // (the writing) unless it was stopped; an error is shown after the
    // dialog has gone.  True when finish ran and succeeded.
    bool RunGroup(TGroupSummaryRun& run, const QString& caption, const std::function<bool()>& finish);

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
};
