#pragma once
// The program settings dialog: the three working folders, the font of the
// program's windows, the security password and whether it is asked for at
// start, and the backup files.  It works on a copy of the settings and on the
// security settings given; nothing takes effect until the caller takes them
// on Yes.
#include "app/WinIni.h"

#include <QDialog>
#include <QFont>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
class TActionPanel;
class TSecuritySettings;

class TProgramSetForm : public QDialog {
    Q_OBJECT
public:
    static constexpr int ModalYes = 6;
    static constexpr int ModalNo = 7;
    static constexpr int MaxPasswordLength = 12;
    static constexpr int MaxDaysLength = 8;

    explicit TProgramSetForm(TSecuritySettings& security, QWidget* parent = nullptr);
    ~TProgramSetForm() override;

    void LoadSettings(const TDefaults& settings);
    const TDefaults& TakeSettings();
    // The password and the start box into the security settings; without a
    // password neither check applies.
    void TakeSecurity();
    bool Changed() const { return FChanged; }

    // What the dialog does whenever the program is idle while it is the
    // active window: the start box follows the password, the days follow the
    // backup box, and Yes (the default button) follows the changed flag.
    void UpdateControls();
    void done(int result) override;
    void reject() override;

    // The font dialog; tests put a chooser of their own in its place.  The
    // chooser gives the font confirmed, or nothing when cancelled.
    using TFontChooser = std::function<std::optional<QFont>(const QFont& initial, QWidget* parent)>;
    static TFontChooser SetFontChooser(TFontChooser chooser);

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    struct TIdleLink;
    struct TIdleCall;
    struct TGroup {
        QLabel* Heading = nullptr;
        QFrame* Panel = nullptr;
    };
    enum class TFolder { Data, Import, Output };
    TGroup MakeGroup(const char* name, const QString& heading);
    QPushButton* MakeButton(QWidget* parent, const char* name, const char* hint);
    std::string& FolderSetting(TFolder folder);
    QPushButton* FolderButton(TFolder folder) const;
    void FolderButtonClick(TFolder folder);
    void ShowFolders();
    void ShowFontName();
    void FontButtonClick();
    void PasswordEdited(const QString& text);
    void DaysChanged(const QString& text);
    void SetChanged() { FChanged = true; }
    void LayoutDialog();

    TSecuritySettings& FSecurity;
    TDefaults FSettings;
    TDefaults FLoaded;
    bool FChanged = false;
    bool FLoading = false;

    TGroup FDirectoryGroup, FFontGroup, FSecurityGroup, FBackupGroup;
    QPushButton* FDataDirButton = nullptr;
    QPushButton* FImportDirButton = nullptr;
    QPushButton* FOutputDirButton = nullptr;
    QPushButton* FScreenFontButton = nullptr;
    QLabel* FPasswordLabel = nullptr;
    QLineEdit* FPasswordEdit = nullptr;
    QCheckBox* FStartCheckBox = nullptr;
    QCheckBox* FBackupCheckBox = nullptr;
    QLabel* FBackupLabel = nullptr;
    QLineEdit* FBackupEdit = nullptr;
    TActionPanel* FAnswerPanel = nullptr;
    QVBoxLayout* FAnswerLayout = nullptr;
    QPushButton* FYesButton = nullptr;
    QPushButton* FNoButton = nullptr;
    std::shared_ptr<TIdleLink> FIdleLink;
};
