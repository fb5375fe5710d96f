#pragma once
// The report settings dialog: the language reports are written in, the
// report font and the printer and page setup, where reports go (the Output
// window, the printer or a PDF file), and how a respondent with too many
// missing responses is reported.  It works on a copy of the settings, handed
// back on Yes.  The printers are looked for only when the page setup is
// asked for, so the dialog opens at once.
#include "app/Defaults.h"
#include "widgets/SettingsDialog.h"

#include <array>
#include <functional>
#include <optional>

class QButtonGroup;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class TReportSetForm : public TSettingsDialog {
    Q_OBJECT
public:
    static constexpr int MaxLanguages = 10;
    static constexpr int MaxMissingLimit = 144;  // every item of the test

    explicit TReportSetForm(QWidget* parent = nullptr);
    ~TReportSetForm() override;

    // Shows language button number (1 to 10, standing for the language one
    // less) with caption; with layOut the dialog is laid out now.
    void AddLanguage(int number, const QString& caption, bool layOut);
    void LoadSettings(const TDefaults& settings);
    const TDefaults& TakeSettings();

    // The printer and page setup dialog, run on a copy of the settings: the
    // settings it confirms, or nothing when it is left with No.  Tests put
    // one of their own in its place.
    using TPageSetup = std::function<std::optional<TDefaults>(const TDefaults& settings, QWidget* parent)>;
    static TPageSetup SetPageSetup(TPageSetup pageSetup);

protected:
    void LayoutDialog() override;

private:
    QRadioButton* MakeRadio(QWidget* parent, const char* name, const QString& caption);
    int LanguageOf(int number) const { return number - 1; }
    int TickedLanguage() const;
    void ShowFontName(int maxLength);
    void FontButtonClick();
    void PageButtonClick();

    TDefaults FSettings;
    TDefaults FLoaded;
    bool FLoading = false;

    TGroup FLanguageGroup, FAppearanceGroup, FDestinationGroup, FMissingGroup;
    std::array<QRadioButton*, MaxLanguages> FLanguageButtons{};
    QButtonGroup* FLanguages = nullptr;
    QPushButton* FReportFontButton = nullptr;
    QPushButton* FPageButton = nullptr;
    QButtonGroup* FDestinations = nullptr;
    QRadioButton* FSendOutputRadioButton = nullptr;
    QRadioButton* FSendPrinterRadioButton = nullptr;
    QRadioButton* FSendPDFRadioButton = nullptr;
    QButtonGroup* FWarnings = nullptr;
    QRadioButton* FWarnReport = nullptr;
    QRadioButton* FWarnScreen = nullptr;
    QLabel* FMaxMissingLabel = nullptr;
    QLineEdit* FMaxMissingItemsEdit = nullptr;
};
