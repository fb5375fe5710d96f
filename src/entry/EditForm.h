#pragma once
// The respondent edit dialog: one respondent entered or corrected.  The
// demographic fields, the three other ways in (on-screen administration, the
// response editor, the scale score editor) and the answer "Save changes?".
//
// The dialog works on a copy: the fields, and the working responses and
// scale scores.  The caller loads a record, runs the dialog, and on Yes with
// changes saves it back (RunEditDialog does all three).
//
// While it holds changes the dialog keeps a one-record backup file ("BK"
// and six digits, ".CSV", in the import folder), written now and then, so
// that work survives a crash or a discarded edit.
#include "data/RespData.h"
#include "entry/EntryDialog.h"

#include <QString>
#include <memory>
#include <string>

class QBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class TAdminForm;
class TDefaults;
class TFEdit;
class TResponseEditForm;
class TScaleEditForm;

class TEditForm : public TEntryDialog {
    Q_OBJECT
public:
    // Abort ends the dialog with Cancel.
    static constexpr int ModalCancel = 2;

    explicit TEditForm(QWidget* parent = nullptr);
    ~TEditForm() override;

    // Fills the fields and the working state from the record.
    void LoadRecord(const TRespData& record);
    // Writes the fields and the working state into the record.
    void SaveRecord(TRespData& record) const;
    // Any field text, response class (blank a class of its own) or scale
    // score differs from what was loaded.
    bool IsChanged() const override;
    // "Last, First Middle, #ID", leaving out what is empty.
    QString DisplayName() const;

    // Several respondents in a row: Abort shows, and Esc and the close box
    // mean Abort; otherwise they mean No.
    void SetMultiple(bool multiple);
    bool Multiple() const { return FMultiple; }

    // The Administer button's work, also run without showing the dialog:
    // the test on screen, its answers into the working responses, and a
    // backup.  True when the test window was shown.
    bool RunAdministration();
    // Where the administration text files are read from; empty (the
    // program's own case) means the program folder.  Tests point it elsewhere.
    static std::string& AdminTextFolder();
    // The two editors, as their buttons open them; their values come back on Yes.
    void EditResponses();
    void EditScaleScores();

    const TResponses& WorkingResponses() const { return FResponses; }
    const TScaleScores& WorkingScales() const { return FScales; }

    // --- backups ---
    // The backup file of this dialog; empty when there is none.
    const std::string& BackupFileName() const { return FBackupFileName; }
    // One step of the counter all edit dialogs share: writes when it passes
    // 10, and it then starts again.
    void BackupTick();
    // Writes the backup at once (the counter starts again).
    void WriteBackupNow();
    // The counter all edit dialogs share.
    static int& BackupCounter();
    // The temporary file a backup is written to before it replaces the backup.
    static std::string BackupTempName(const std::string& backupName);

    // --- controls ---
    TFEdit* LastNameEdit() const { return FLastNameEdit; }
    TFEdit* FirstNameEdit() const { return FFirstNameEdit; }
    TFEdit* MiddleNameEdit() const { return FMiddleNameEdit; }
    TFEdit* IDNumberEdit() const { return FIDNumberEdit; }
    TFEdit* GenderEdit() const { return FGenderEdit; }
    TFEdit* AgeEdit() const { return FAgeEdit; }
    QLineEdit* LanguageEdit() const { return FLanguageEdit; }
    QPushButton* AdministerButton() const { return FAdministerButton; }
    QPushButton* EditResponsesButton() const { return FEditResponsesButton; }
    QPushButton* EditScaleScoresButton() const { return FEditScaleScoresButton; }
    QPushButton* AbortButton() const { return FAbortButton; }
    // The editor open now, if any.
    TResponseEditForm* ResponseEditor() const { return FResponseEditor; }
    TScaleEditForm* ScaleEditor() const { return FScaleEditor; }

    void done(int result) override;
    void reject() override;

protected:
    bool CloseWithYes() override;
    bool CloseOtherwise() override;
    void changeEvent(QEvent* event) override;

private:
    struct TFocusLink;
    struct TFocusCall;
    class TChecksRunning;
    void FocusChanged(QWidget* now);
    TFEdit* AddField(int row, const char* label, const char* name, const char* hint);
    void ApplyFontDistances();
    const TDefaults& Settings() const;
    // The record a backup holds: the fields, the working state, or what the
    // open sub-dialog holds.
    TRespData BackupRecord() const;
    void BackupFailed(const std::string& reason);
    void ShowBackupNotice();
    // Whether a Yes check's warning was accepted; Cancel puts the focus in field.
    bool Warn(const QString& text, int helpContext, QWidget* field);

    TRespData FRecord;
    TResponses FResponses{};
    TScaleScores FScales{};
    bool FMultiple = false;
    bool FChecksRunning = false;

    std::string FBackupFileName;
    bool FBackupStopped = false;
    QString FBackupNotice;  // waiting until no test is on the screen

    TFEdit* FLastNameEdit = nullptr;
    TFEdit* FFirstNameEdit = nullptr;
    TFEdit* FMiddleNameEdit = nullptr;
    TFEdit* FIDNumberEdit = nullptr;
    TFEdit* FGenderEdit = nullptr;
    TFEdit* FAgeEdit = nullptr;
    QLineEdit* FLanguageEdit = nullptr;
    QWidget* FFieldSheet = nullptr;
    QBoxLayout* FButtonLayout = nullptr;
    QPushButton* FAdministerButton = nullptr;
    QPushButton* FEditResponsesButton = nullptr;
    QPushButton* FEditScaleScoresButton = nullptr;
    QPushButton* FAbortButton = nullptr;

    TResponseEditForm* FResponseEditor = nullptr;
    TScaleEditForm* FScaleEditor = nullptr;
    TAdminForm* FAdminForm = nullptr;

    // This dialog's place in the chain of focus-change handlers.
    std::shared_ptr<TFocusLink> FFocusLink;
};

// The edit dialog over parent for one record: Yes with changes saves into
// the record and gives 6 (Yes); Yes without changes gives 7 (No); No gives
// 7 and Abort 2 (Cancel).  Abort is offered only when multiple.
int RunEditDialog(TRespData& record, bool multiple, QWidget* parent);

// One respondent's test from the database window: an edit dialog that is
// never shown loads the record and runs the administration; only when the
// test window was shown are the answers saved into the record (true).
bool RunAdministerRecord(TRespData& record, QWidget* parent);
