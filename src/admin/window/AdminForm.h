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
#include "admin/EncryptedStringList.h"
#include "platform/FontDescription.h"

#include <QDialog>
#include <QFont>
#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>
#include <array>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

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
    // The backup file the callback writes, and whose test it is: while the
    // test runs a note beside the backup says so, and the next start tells
    // of a test that never ended.
    void SetBackupFile(const std::string& fileName, const QString& respondent);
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
    // every resize and page change).  Every text is shown whole: a row, a
    // button or the number box takes the room its text needs in the window's
    // font, beyond its share of the window where it must.
    void LayoutPages();

    // The texts of the pages as laid out now that do not show whole (cut,
    // or the help paragraphs needing a scroll bar), by the control that shows them.
    QStringList ClippedTexts() const;
    // Whether every page of an administration text file (the help page, each
    // item and the closing page) shows whole in the font on a screen of the
    // size given (the window being 9/10 of it); the first text that does not
    // goes into clipped.
    static bool FitsWhole(const std::vector<std::string>& lines, const QFont& font, QSize screen,
                          QString* clipped = nullptr);
    // The point sizes among candidates (ascending) at which the file fits.
    static QList<int> FittingPointSizes(const std::vector<std::string>& lines, const QFont& font,
                                        QSize screen, const QList<int>& candidates);
    // The same for a window of the client size given.
    static bool FitsClient(const std::vector<std::string>& lines, const QFont& font, QSize client,
                           QString* clipped = nullptr);
    // The largest character height in pixels, up to the font's own, at which
    // the file fits a window of the client size given (never below 8); 0
    // when it fits at no size.
    static int LargestFittingPixels(const std::vector<std::string>& lines, const QFont& font, QSize client);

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
    struct TProbe {};
    TAdminForm(const QFont& font, QSize client, TProbe);
    // Walks every page of the file in the window's font; the first text that
    // does not show whole, or empty.
    QString FirstClipped(const std::vector<std::string>& lines);
    void BuildPages();
    void CollectActivities();
    void BuildItemPage();
    void BuildHelpPage();
    void BuildClosingPage();
    QPushButton* MakeButton(QWidget* page, const char* name, const QString& caption);

    void Start();
    // Shows page n; false when it failed (the error has been shown and the
    // window is as it was).
    bool ShowPage(int n);
    // What page n's commands make of next (a copy of the texts now); throws
    // for a page that cannot be shown.
    void ReadPage(int n, TScreenTexts& next) const;
    void ApplyScreen();
    QPushButton* PageDefault() const;
    void ApplyDefault();
    void SetVisiblePage(int index);
    void LayoutItemPage(int w, int h);
    void LayoutHelpPage(int w, int h, bool again = true);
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

    bool FProbe = false;  // only laid out, for measuring
    TEncryptedStringList FList;
    // The activities of the whole file, and the height the tallest needs
    // at the width and font it was measured for: the answer rows keep one
    // height from item to item.
    QStringList FAllActivities;
    // The help page's paragraphs on as many screens as they need: how many,
    // and the one shown.
    int FHelpParts = 1;
    int FHelpPart = 0;
    QString FActivityNeedKey;
    int FActivityNeed = 0;
    std::string FFileName;
    TSecuritySettings FSecurity;
    TBackupCallback FBackup;
    std::string FBackupFile;
    QString FRespondent;
    bool FNoteWritten = false;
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
    bool FGrabWarned = false;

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
