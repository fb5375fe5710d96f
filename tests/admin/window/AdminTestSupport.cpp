/*
 * Supports the administration window tests. The application object records, for each escaped
 * error, whether the current form was running. TTopmostAnswers answers message forms and password
 * prompts: an application-wide Show filter catches messages as they appear, and a 5 ms timer polls
 * visible top-level windows. Each message is recorded and answered at most once. Helpers write
 * scrambled fixture files and build small test texts. TTestWindow wraps a loaded form and keeps
 * the responses seen at each backup.
 */
#include "AdminTestSupport.h"

#include "admin/window/AdminControls.h"
#include "admin/EncryptedStringList.h"
#include "admin/window/PasswordForm.h"
#include "admin/window/SysModMessageForm.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TAdminTestApplication::TAdminTestApplication(int& argc, char** argv) : TTestApplication(argc, argv)
{
    // One entry is added per error, and it is false when no form is current.
    OnError = [this](const std::string&) {
        const TAdminForm* test = TAdminForm::Current();
        WhileRunning.push_back(test && test->IsRunning());
    };
}

TAdminTestApplication& AdminApp()
{
    return *static_cast<TAdminTestApplication*>(QCoreApplication::instance());
}

namespace {
// The desktop's own session bus (and its screen saver) stays out of these tests.
const bool kAdminApplication = SetTestApplicationMaker([](int& argc, char** argv) {
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/zia-test-bus");
    return std::unique_ptr<QApplication>(std::make_unique<TAdminTestApplication>(argc, argv));
});

// Calls back when a window is shown.
class TShowWatch : public QObject {
public:
    explicit TShowWatch(std::function<void(QObject*)> shown) : FShown(std::move(shown)) {}
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show) FShown(watched);
        return false;
    }

private:
    std::function<void(QObject*)> FShown;
};
}  // namespace

// The timer has no parent, so the destructor deletes it.
TTopmostAnswers::TTopmostAnswers() : FTimer(new QTimer)
{
    // A message is read as it comes up: its watchdog may close it at the first idle moment.
    FWatch = new TShowWatch([this](QObject* shown) {
        // Record marks the message, so the filter and Poll never answer the same one twice.
        if (auto* message = qobject_cast<TSysModMessageForm*>(shown)) Record(message);
    });
    qApp->installEventFilter(FWatch);
    QObject::connect(FTimer, &QTimer::timeout, [this] { Poll(); });
    FTimer->start(5);
}

TTopmostAnswers::~TTopmostAnswers()
{
    // The filter is removed before deletion so the application keeps no pointer to a deleted
    // object.
    qApp->removeEventFilter(FWatch);
    delete FWatch;
    delete FTimer;
}

void TTopmostAnswers::Record(TSysModMessageForm* message)
{
    if (message->property("answered").toBool()) return;
    message->setProperty("answered", true);
    auto* first = message->findChild<QPushButton*>("FirstButton");
    Messages.push_back(
        {message->windowTitle(), message->findChild<QLabel*>("Message")->text(), first->text()});
    // The click waits until the event loop runs again, after the Show event now in progress has
    // been handled.
    QTimer::singleShot(0, first, [first] { first->click(); });
}

void TTopmostAnswers::Poll()
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (!w->isVisible()) continue;
        if (auto* message = qobject_cast<TSysModMessageForm*>(w)) {
            Record(message);
        } else if (auto* prompt = qobject_cast<TPasswordForm*>(w)) {
            // A wrong entry opens a message over the prompt: wait for it to go.
            if (QApplication::activeModalWidget() != prompt || prompt->property("typing").toBool()) continue;
            // Each prompt window is counted once, even if it asks again after a wrong entry.
            if (!prompt->property("seen").toBool()) {
                prompt->setProperty("seen", true);
                ++Prompts;
                PromptCaptions << prompt->windowTitle();
                PromptTexts << prompt->findChild<QLabel*>("PromptLabel")->text();
            }
            // With no entries left, the prompt is cancelled and nothing is typed.
            if (Passwords.empty()) {
                prompt->findChild<QPushButton*>("CancelButton")->click();
                continue;
            }
            // While this is true, later polls skip the prompt, so each pending OK gets exactly one
            // entry.
            prompt->setProperty("typing", true);
            const QString entry = Passwords.front();
            Passwords.pop_front();
            QTimer::singleShot(0, prompt, [prompt, entry] {
                // The entry is typed upper-cased, so "secret" arrives as "SECRET".
                prompt->findChild<QLineEdit*>("PasswordEdit")->setText(entry.toUpper());
                prompt->setProperty("typing", false);
                prompt->findChild<QPushButton*>("OKButton")->click();
            });
        }
    }
}

QStringList TTopmostAnswers::Texts() const
{
    QStringList texts;
    // Only the texts are returned, in the order they were recorded.
    for (const auto& m : Messages) texts << m.Text;
    return texts;
}

std::string WriteAdminFile(const std::string& folder, const std::vector<std::string>& lines,
                           const std::string& name)
{
    // The folder is joined directly to the name, so it must end with a separator.
    const std::string path = folder + name;
    TEncryptedStringList(lines).SaveToFile(path);
    return path;
}

std::vector<std::string> ShippedLines()
{
    TEncryptedStringList list;
    list.LoadFromFile(std::string(ZIA_PROGRAM_DIR) + "/ZIAADMIN.USA");
    return list.Lines();
}

std::vector<std::string> SmallTest(int items, bool withMessage)
{
    // SmallTest(2, false) gives 30 lines: 8 header lines, 8 help lines, 6 closing lines, 3 for
    // item 1, and 5 for item 2 ("@#2", "@IL< &Back" and its three lines).
    std::vector<std::string> lines{"@#1",   "@CSmall Test", "@IIChoose one.", "@I1&A",
                                   "@I2&B", "@IL",          "@IM&Help",       "@IR&Next >"};
    if (withMessage) lines.push_back("@IESmall Test|Please choose A or B.|OK");
    for (int i = 1; i <= 8; ++i)
        lines.push_back("@H" + std::to_string(i) + "Help paragraph " + std::to_string(i) + ".");
    lines.insert(lines.end(), {"@HMOK", "@D1All done.", "@D2Back to look again.", "@D3Finished to end.",
                               "@DL< &Back", "@DR&Finished"});
    for (int i = 1; i <= items; ++i) {
        // Item 1 uses the "@#1" already at the top.
        if (i > 1) lines.push_back("@#" + std::to_string(i));
        // Only item 2's page adds this back button.
        if (i == 2) lines.push_back("@IL< &Back");
        lines.push_back("@IN" + std::to_string(i));
        lines.push_back("@IAActivity A of item " + std::to_string(i));
        lines.push_back("@IBActivity B of item " + std::to_string(i));
    }
    return lines;
}

TFontSpec TestAdminFont(int pixels)
{
    TFontSpec font;
    font.Name = "DejaVu Sans";
    // The pixel size is stored negated, so 20 becomes -20.
    font.Height = -pixels;
    return font;
}

TTestWindow::TTestWindow(const std::string& file, const TSecuritySettings& security,
                         const std::string& starting)
    : Form(TestAdminFont(), security)
{
    // Each backup appends a snapshot of the form's responses at that moment.
    Form.SetBackupCallback([this] { Backups.push_back(Form.GetResponses()); });
    // The starting answers are set before the file loads. The 144 items match the 144 '*' of the
    // default starting string.
    Form.SetStartingAnswers(starting);
    Form.LoadFile(file);
    Form.SetItemCount(144);
}

QPushButton* TTestWindow::Button(const char* name) const { return Form.findChild<QPushButton*>(name); }

void TTestWindow::Click(const char* name) const
{
    QPushButton* button = Button(name);
    // A missing button throws with its name instead of dereferencing null.
    if (!button) throw std::runtime_error(std::string("no button ") + name);
    button->click();
}

QString TTestWindow::Text(const char* name) const
{
    QWidget* w = Form.findChild<QWidget*>(name);
    // A panel is tried first, then a label. Otherwise the result is the placeholder "<no name>".
    if (auto* panel = qobject_cast<TTextPanel*>(w)) return panel->Text();
    if (auto* label = qobject_cast<QLabel*>(w)) return label->text();
    return QStringLiteral("<no %1>").arg(name);
}

bool TTestWindow::Open()
{
    Form.show();
    Form.activateWindow();
    // This returns whatever WaitFor reports about the form becoming the active window.
    return WaitFor([this] { return QApplication::activeWindow() == &Form; });
}
