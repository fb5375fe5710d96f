#pragma once
// What the administration window's tests share: the application object that
// notes whether a test ran when an error escaped, the topmost messages and
// password prompts answered as a person would, and fixture files scrambled
// under the name they are loaded with.  The ordinary message boxes are
// answered by TScriptedBoxes (OK to each) of the test-support library.
#include "support/QtTestMain.h"
#include "support/ScriptedBoxes.h"

#include "admin/window/AdminForm.h"
#include "platform/qt/MessageBox.h"

#include <deque>
#include <string>
#include <vector>

class TSysModMessageForm;

// The test programs' application object, noting besides each error that
// escaped whether a test was running at the time (the program then shows it
// in front).
class TAdminTestApplication : public TTestApplication {
public:
    TAdminTestApplication(int& argc, char** argv);
    std::vector<bool> WhileRunning;
};
TAdminTestApplication& AdminApp();

// Answers the topmost messages and password prompts that come up, as a
// person at the keyboard: each message is recorded and its first button
// pressed; each prompt gets the next entry of Passwords typed and OK
// pressed, or Cancel when there are none left.
struct TTopmostAnswers {
    struct TMessage {
        QString Title, Text, Button;
    };
    std::vector<TMessage> Messages;
    std::deque<QString> Passwords;
    int Prompts = 0;
    QStringList PromptCaptions, PromptTexts;
    TTopmostAnswers();
    ~TTopmostAnswers();
    QStringList Texts() const;

private:
    void Poll();
    void Record(TSysModMessageForm* message);
    QTimer* FTimer;
    QObject* FWatch;
};

// An administration text written, scrambled, as ZIAADMIN.USA in folder.
std::string WriteAdminFile(const std::string& folder, const std::vector<std::string>& lines,
                           const std::string& name = "ZIAADMIN.USA");
// The lines of the shipped file of the United States edition.
std::vector<std::string> ShippedLines();
// The first pages of a small test: captions, help, closing texts, and items
// 1 to items, each on its page.
std::vector<std::string> SmallTest(int items, bool withMessage = true);

// A window as the edit dialog makes it, loaded with the file.
struct TTestWindow {
    TAdminForm Form;
    std::vector<std::string> Backups;  // the answers at each backup
    TTestWindow(const std::string& file, const TSecuritySettings& security = {},
                const std::string& starting = std::string(144, '*'));
    QPushButton* Button(const char* name) const;
    void Click(const char* name) const;
    void Answer(char letter) const { Click(letter == 'A' ? "AnswerA" : "AnswerB"); }
    QString Text(const char* name) const;  // a label's or panel's text
    // Shows it and waits until it is the active window.
    bool Open();
};

TFontSpec TestAdminFont(int pixels = 20);
