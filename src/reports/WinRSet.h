#pragma once
// The report settings dialog: the language reports are written in, the
// report font and the printer and page setup, where reports go (the Output
// window, the printer or a PDF file), and how a respondent with too many
// missing responses is reported.  It works on a copy of the settings, handed
// back on Yes.  The printers are looked for only when the page setup is
// asked for, so the dialog opens at once.
#include "app/WinIni.h"

#include <QDialog>
#include <QFont>
#include <array>
#include <functional>
#include <memory>
#include <optional>

class QButtonGroup;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QVBoxLayout;
class TActionPanel;

class TReportSetForm : public QDialog {
    Q_OBJECT
public:
    static constexpr int ModalYes = 6;
    static constexpr int ModalNo = 7;
    static constexpr int MaxLanguages = 10;
    static constexpr int MaxMissingLimit = 144;  // every item of the test

    explicit TReportSetForm(QWidget* parent = nullptr);
    ~TReportSetForm() override;

    // Shows language button number (1 to 10, standing for the language one
    // less) with caption; with layOut the dialog is laid out now.
    void AddLanguage(int number, const QString& caption, bool layOut);
    void LoadSettings(const TDefaults& settings);
    const TDefaults& TakeSettings();
    bool Changed() const { return FChanged; }

    // Yes enabled and the default button while the changed flag is set; else No is the default.
    void UpdateYesButton();
    void done(int result) override;
    void reject() override;

    // The font dialog; tests put a chooser of their own in its place.  The
    // chooser gives the font confirmed, or nothing when cancelled.
    using TFontChooser = std::function<std::optional<QFont>(const QFont& initial, QWidget* parent)>;
    static TFontChooser SetFontChooser(TFontChooser chooser);
    // The printer and page setup dialog, run on a copy of the settings: the
    // settings it confirms, or nothing when it is left with No.  Tests put
    // one of their own in its place.
    using TPageSetup = std::function<std::optional<TDefaults>(const TDefaults& settings, QWidget* parent)>;
    static TPageSetup SetPageSetup(TPageSetup pageSetup);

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
    TGroup MakeGroup(const char* name, const QString& heading, const QString& hint);
    QRadioButton* MakeRadio(QWidget* parent, const char* name, const QString& caption);
    int LanguageOf(int number) const { return number - 1; }
    int TickedLanguage() const;
    void SetChanged() { FChanged = true; }
    void ShowFontName(int maxLength);
    void FontButtonClick();
    void PageButtonClick();
    void LayoutDialog();

    TDefaults FSettings;
    TDefaults FLoaded;
    bool FChanged = false;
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
    TActionPanel* FAnswerPanel = nullptr;
    QVBoxLayout* FAnswerLayout = nullptr;
    QPushButton* FYesButton = nullptr;
    QPushButton* FNoButton = nullptr;
    std::shared_ptr<TIdleLink> FIdleLink;
};
