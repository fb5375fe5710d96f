#pragma once
// The administration window: the respondent takes the test on screen, page
// by page as the administration text file gives them (the help page first,
// then the 144 items, then the closing page), and the window hands the 144
// answers back to whoever opened it.  While it runs it keeps the respondent
// inside the test: it takes the focus back, holds the screen saver off, can
// take the keyboard from the desktop, and can ask for the security password
// before it closes.
#include "admin/AdminText.h"
#include "admin/SecuritySettings.h"
#include "admin/WinList.h"
#include "platform/FontDescription.h"

#include <QDialog>
#include <QString>
#include <array>
#include <exception>
#include <functional>
#include <memory>
#include <string>

class QLabel;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QTimer;
class TBackForm;
class TChoiceButton;
class TFocusHandlerScope;
class TIdleHandlerScope;
class TInstructPanel;
class TScreenSaverInhibit;
class TSpeaker;
class TTextPanel;

class TAdminForm : public QDialog {
    Q_OBJECT
public:
    // Called after every Back and Next: the edit dialog's backup writer.
    using TBackupCallback = std::function<void()>;
    static constexpr int MaxItems = 144;
    enum TPageIndex { ItemPage = 0, HelpPage = 1, ClosingPage = 2 };

    // adminFont: the window's font; security: the password and whether it is
    // asked for at the end, and whether the desktop's keys are taken.
    TAdminForm(const TFontSpec& adminFont, const TSecuritySettings& security, QWidget* parent = nullptr);
    ~TAdminForm() override;

    void SetBackupCallback(TBackupCallback callback) { FBackup = std::move(callback); }
    // The answers the respondent starts with: "A", "B" or "*" for each item.
    void SetStartingAnswers(const std::string& answers);
    // Loads the administration text file under the hourglass.  On failure
    // (missing, unreadable, or without a first page) shows the error through
    // the application's error display and returns false.
    bool LoadFile(const std::string& fileName);
    void SetItemCount(int count) { FItemCount = count; }
    // Shows the window modally (the test runs); the result is always Accepted.
    int exec() override;
    std::string GetResponses() const { return std::string(FAnswers.begin(), FAnswers.end()); }
    bool IsRunning() const { return FRunning; }

    // The administration window that exists now, if any.
    static TAdminForm* Current();

    // What the window is at, for whoever watches it.
    int CurrentPage() const { return FCurrentPage; }
    int PreviousPage() const { return FPreviousPage; }
    int CurrentItem() const { return FScreen.CurrentItem; }
    int VisiblePage() const;
    // Whether the desktop's keys are held by the window now.
    bool KeysHeld() const { return FKeysHeld; }
    // The service that holds the screen saver off ("" when none).
    QString ScreenSaverService() const;
    TBackForm* Background() const { return FBack.get(); }

    // Lays the three pages out for the window's client size (also done at
    // every resize and page change).
    void LayoutPages();

    // Reads the test aloud in an espeak-ng voice ("en-us", ...); an empty
    // voice reads nothing.  Without a call, the window reads aloud when the
    // settings ask for it, in the voice of the file it loaded.
    void SetReadAloud(const QString& voice);
    TSpeaker* Speaker() const { return FSpeaker.get(); }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void reject() override;

public:
    // What the file's commands have set: captions, texts, the unanswered
    // message and the item asked.  A page's commands work on a copy, which
    // replaces this only when the whole page succeeded.
    struct TScreenTexts {
        QString Caption = QStringLiteral("Administer");
        std::array<QString, 3> Closing;
        QString ClosingLeft = QStringLiteral("< &Back");
        QString ClosingRight = QStringLiteral("&Finished");
        int ClosingDefault = 0;  // 0 none, 1 left, 2 right
        std::array<QString, 8> Help;
        QString HelpButton = QStringLiteral("OK");
        bool HelpDefault = false;
        QString AnswerA = QStringLiteral("&A");
        QString AnswerB = QStringLiteral("&B");
        QString ActivityA;
        QString ActivityB;
        QString Instruction;
        QString ItemLeft = QStringLiteral("< &Back");
        QString ItemMiddle = QStringLiteral("&Help");
        QString ItemRight = QStringLiteral("&Next >");
        QString NumberText;
        int CurrentItem = 0;
        TAdminMessage Unanswered;
        bool HasUnanswered = false;
        bool ToClosing = false;  // the page leads to the closing page
    };

private:
    void BuildItemPage();
    void BuildHelpPage();
    void BuildClosingPage();
    QPushButton* MakeButton(QWidget* page, const char* name, const QString& caption);

    void Start();
    // Shows page n; false when it failed (the error has been shown and the
    // window is as it was).
    bool ShowPage(int n);
    void ApplyScreen();
    QPushButton* PageDefault() const;
    void ApplyDefault();
    void SetVisiblePage(int index);
    void LayoutItemPage(int w, int h);
    void LayoutHelpPage(int w, int h);
    void LayoutClosingPage(int w, int h);
    void ShowPageError(const std::exception& error);
    void ReportError(std::exception_ptr error);
    void CallBackup();

    void AnswerClick(int number);
    void NextClick();
    void BackClick();
    void HelpClick();
    void RequestClose();
    bool CloseQuery();
    void EndAdministration();

    void CheckActivation();
    void TakeFocusBack();
    void TryKeyGrab();
    void ReleaseKeys();

    QString MessageTitle() const;
    QString MessageButton() const;

    // Reading aloud: what the visible page shows is read once the page has
    // settled; a page change, Help and the close question stop the voice first.
    void StopSpeech();
    void QueueSpeech();
    void SpeakVisiblePage();
    void Speak(const QString& text);

    TEncryptedStringList FList;
    std::string FFileName;
    TSecuritySettings FSecurity;
    TBackupCallback FBackup;
    std::array<char, MaxItems> FAnswers{};
    int FItemCount = MaxItems;
    int FCurrentPage = 1;
    int FPreviousPage = 1;
    TScreenTexts FScreen;
    bool FRunning = false;
    bool FStarted = false;
    bool FLoading = false;
    bool FClosing = false;   // the close question is being asked
    bool FMayClose = false;  // the close question was answered yes
    bool FActivationCheckQueued = false;
    bool FKeysHeld = false;
    int FGrabTries = 0;

    QStackedWidget* FPages = nullptr;
    // Item page
    QLabel* FNumberBox = nullptr;
    TInstructPanel* FInstructPanel = nullptr;
    TChoiceButton* FAnswerA = nullptr;
    TChoiceButton* FAnswerB = nullptr;
    TTextPanel* FActivityA = nullptr;
    TTextPanel* FActivityB = nullptr;
    QWidget* FItemButtons = nullptr;
    QPushButton* FItemLeft = nullptr;
    QPushButton* FItemMiddle = nullptr;
    QPushButton* FItemRight = nullptr;
    // Help page
    QScrollArea* FHelpScroll = nullptr;
    QWidget* FHelpText = nullptr;
    std::array<QLabel*, 8> FHelpLabels{};
    QWidget* FHelpButtons = nullptr;
    QPushButton* FHelpButton = nullptr;
    // Closing page
    std::array<QLabel*, 3> FClosingLabels{};
    QWidget* FClosingButtons = nullptr;
    QPushButton* FClosingLeft = nullptr;
    QPushButton* FClosingRight = nullptr;

    QTimer* FGrabTimer = nullptr;
    std::unique_ptr<TBackForm> FBack;
    std::unique_ptr<TIdleHandlerScope> FIdle;
    std::unique_ptr<TFocusHandlerScope> FNoFocusHandler;
    std::unique_ptr<TScreenSaverInhibit> FScreenSaver;
    std::unique_ptr<TSpeaker> FSpeaker;
    bool FReadAloudSet = false;  // SetReadAloud was called
    bool FSpeechQueued = false;
    QString FSpokenInstruction;  // the instruction last read
};
