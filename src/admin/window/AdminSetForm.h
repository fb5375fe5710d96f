#pragma once
// The administration settings dialog: the language of the test (which also
// chooses its text file), the font of the test window, whether the password
// is asked for when a test ends, whether the desktop's keys are taken during
// a test, and whether the test is read aloud.  It works on a copy of the
// settings; nothing takes effect until the caller takes them on Yes.
#include "app/Defaults.h"
#include "widgets/SettingsDialog.h"

#include <array>
#include <memory>
#include <string>

class QButtonGroup;
class QCheckBox;
class QPushButton;
class QRadioButton;
class TSecuritySettings;
class TSpeaker;

class TAdminSetForm : public TSettingsDialog {
    Q_OBJECT
public:
    static constexpr int MaxLanguages = 10;

    // textFolder: where the administration text files lie (the program's
    // folder); a language whose file is not there cannot be chosen.
    explicit TAdminSetForm(TSecuritySettings& security, QWidget* parent = nullptr,
                           const std::string& textFolder = std::string());
    ~TAdminSetForm() override;

    // Shows language button number (1 to 10) with caption; with layOut the
    // dialog is laid out now, the images group shown only when showImages.
    void AddLanguage(int number, const QString& caption, bool showImages, bool layOut);
    void LoadSettings(const TDefaults& settings);
    const TDefaults& TakeSettings();
    void TakeSecurity();

    // The hint of the read-aloud box when espeak-ng or its voice is missing.
    static const char* const NoVoiceHint;

protected:
    void Closing() override;
    void LayoutDialog() override;

private:
    int LanguageOf(int number) const { return number - 1; }
    // The language the ticked buttons give, as TakeSettings reads them.
    int TickedLanguage() const;
    void LanguageToggled(int number, bool on);
    void FontButtonClick();
    void ShowFontName();
    void UpdateVoiceBox();
    void TestVoiceClick();

    TSecuritySettings& FSecurity;
    std::string FTextFolder;
    TDefaults FSettings;
    TDefaults FLoaded;
    bool FLoading = false;
    bool FImagesShown = false;
    // Whether espeak-ng speaks each language's voice (asked once, at creation).
    bool FEnglishVoice = false;
    bool FFrenchVoice = false;

    TGroup FLanguageGroup, FFontGroup, FImagesGroup, FSecurityGroup, FReadAloudGroup;
    std::array<QRadioButton*, MaxLanguages> FLanguageButtons{};
    QButtonGroup* FLanguages = nullptr;
    QPushButton* FFontButton = nullptr;
    QCheckBox* FShowImagesCheckBox = nullptr;
    QCheckBox* FAdminCheckBox = nullptr;
    QCheckBox* FUseKeyHookCheckBox = nullptr;
    QCheckBox* FReadAloudCheckBox = nullptr;
    QPushButton* FTestVoiceButton = nullptr;
    std::unique_ptr<TSpeaker> FSpeaker;
};
