#pragma once
// The program settings dialog: the three working folders, the font of the
// program's windows, the security password and whether it is asked for at
// start, and the backup files.  It works on a copy of the settings and on the
// security settings given; nothing takes effect until the caller takes them
// on Yes.
#include "app/Defaults.h"
#include "widgets/SettingsDialog.h"

#include <string>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TSecuritySettings;

class TProgramSetForm : public TSettingsDialog {
    Q_OBJECT
public:
    static constexpr int MaxPasswordLength = 12;
    static constexpr int MaxDaysLength = 8;

    explicit TProgramSetForm(TSecuritySettings& security, QWidget* parent = nullptr);
    ~TProgramSetForm() override;

    void LoadSettings(const TDefaults& settings);
    const TDefaults& TakeSettings();
    // The password and the start box into the security settings; without a
    // password neither check applies.
    void TakeSecurity();

    // What the dialog does whenever the program is idle while it is the
    // active window: the start box follows the password, the days follow the
    // backup box, and Yes (the default button) follows the changed flag.
    void UpdateControls();

protected:
    void IdleUpdate() override { UpdateControls(); }
    void LayoutDialog() override;

private:
    enum class TFolder { Data, Import, Output };
    QPushButton* MakeButton(QWidget* parent, const char* name, const char* hint);
    std::string& FolderSetting(TFolder folder);
    QPushButton* FolderButton(TFolder folder) const;
    void FolderButtonClick(TFolder folder);
    void ShowFolders();
    void ShowFontName();
    void FontButtonClick();
    void PasswordEdited(const QString& text);
    void DaysChanged(const QString& text);

    TSecuritySettings& FSecurity;
    TDefaults FSettings;
    TDefaults FLoaded;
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
};
