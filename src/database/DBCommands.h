#pragma once
// The commands of the Respondent Database window on its selected
// respondents (delete, export, import, edit, add, administer, reports, the
// group summary), and what the program around the window gives them.  The
// window (TDBForm) keeps the list, the selection, the status and the list
// following its file; the commands walk its rows through the plain commands
// of src/commands, with the window's questions, dialogs and progress.
//
// One builder wires them: MakeDatabaseCommands gives the commands their
// ports and the window's Add, Edit and Report buttons their commands.  The
// program calls it at start-up with the main window's handlers, the tests
// with their own.
#include <QString>
#include <cstdint>
#include <functional>
#include <string>

#include "app/Destination.h"
#include "commands/BatchCommand.h"

class QWidget;
class TDBForm;
class TGroupSummaryRun;
class TImport;
class TReportOutput;

// What the program gives the window's commands.  A port left unset leaves
// its command without it, as said at each; every port has an initializer,
// so a caller names only the ones it gives ({.ReportOutput = &output}).
struct TDBCommandPorts {
    // Shows an error text ("code|message"); the main window gives its
    // exception handler, and without one a plain error box shows it.
    std::function<void(const std::string& text)> ErrorHandler{};
    // Where reports are written (the program's Output window); without it
    // no run starts and the Report button stays disabled.
    TReportOutput* ReportOutput = nullptr;
    // The Output window's insertion point before a Report-button run, and
    // bringing it to the front at that point afterwards.
    std::function<int()> OutputPosition{};
    std::function<void(int position)> ShowOutputAt{};
    // A text for the main window's status line.
    std::function<void(const std::string& text)> StatusHint{};
    // The edit dialog for one record, over the given window: 6 (Yes) when
    // the record was changed and saved into it, 7 (No), or 2 (Cancel) for
    // Abort, which is offered only when multiple.  It lives with data entry,
    // above this window; without it Add and Edit stay disabled.
    using TEditDialogFunc = std::function<int(TRespData& record, bool multiple, QWidget* parent)>;
    TEditDialogFunc EditDialogHandler{};
    // One respondent's test, run by data entry above this window: true, with
    // the answers saved into the record, when the test window was shown;
    // false when it could not start (the error has been shown).  Without it
    // Administer does nothing.
    using TAdministerFunc = std::function<bool(TRespData& record, QWidget* parent)>;
    TAdministerFunc AdministerHandler{};
    // A run from the command line that ends by itself (/X, /XA): work that a
    // lock held by another workstation kept from being done is reported as
    // an error, so that the run ends with status 1 (TLockPolicy).
    bool CommandLineRun = false;
};

class TDBCommands : public TDBCommandPorts {
public:
    explicit TDBCommands(TDBForm& form) : FForm(form) {}
    TDBCommands(const TDBCommands&) = delete;
    TDBCommands& operator=(const TDBCommands&) = delete;

    void DeleteSelected();
    void ExportSelected(const std::string& name, bool unattended);
    void ImportFile(const std::string& name, bool unattended);
    // What an import left out: the lines after an empty line, names with
    // characters the file cannot hold.
    void ShowImportNotes(const TImport& importer, const std::string& file, bool readToTheEnd);
    // Reports for the selected respondents, each shown in "Generating
    // report" first (processAll: without waiting for a button).  pdfFileName
    // is the PDF name a command-line run was given; empty, the name is asked
    // for once when the first report goes to a PDF file.  True when the
    // destination chosen last is the Output window.  Type 4 is the group
    // summary (RunGroupSummary).
    bool RunReports(int reportType, bool processAll, TDestination destination,
                    const std::string& pdfFileName = {});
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
    // Edit: each selected row from the top in the edit dialog, until Abort;
    // "%d respondent%s edited." when any was changed.
    void EditSelected();
    // Add: a new respondent through the edit dialog, stored and selected.
    void AddRespondent();
    // The edit dialog for one record, over the main window (EditDialogHandler;
    // 7, No, without one).
    int EditDialog(TRespData& record, bool multiple);
    // Administer: for each selected row from the top, "Administer ZIA to "
    // and the name, "?" (Yes, No, Cancel; Cancel and Esc stop the command);
    // on Yes the test on screen, and its answers written only when the test
    // window was shown.  True when at least one respondent took the test.
    bool Administer();

private:
    // The per-respondent question of a command with these texts.
    TConfirmFunc ConfirmFor(const QString& caption, const QString& heading, bool allAndAbort);
    // A respondent that could not be stored, written at once as a backup
    // file in the import folder, or the home folder when that cannot take
    // it; its name, or empty.
    std::string KeepUnsaved(const TRespData& record) const;
    // Update, and on failure the respondent kept as a backup and named in the error.
    void UpdateKeeping(const TRespData& record, std::int32_t ref);
    // The walk of a group summary with its progress dialog, then finish
    // (the writing) unless it was stopped; an error is shown after the
    // dialog has gone.  True when finish ran and succeeded.
    bool RunGroup(TGroupSummaryRun& run, const QString& caption, const std::function<bool()>& finish);
    // "3 respondents deleted." and the like.
    static QString RespondentCountText(int count, const char* done);

    TDBForm& FForm;
};

// Gives the window's commands these ports, and the window's Add, Edit and
// Report buttons the commands that have what they need (the others stay
// disabled).  The window's commands, as now wired.
TDBCommands& MakeDatabaseCommands(TDBForm& form, TDBCommandPorts ports);
