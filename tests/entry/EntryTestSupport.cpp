#include "EntryTestSupport.h"

#include "app/ZiaError.h"
#include "support/StandInMonitor.h"
#include "platform/FileSystem.h"
#include "platform/qt/Focus.h"
#include "platform/qt/Idle.h"
#include "platform/qt/MessageBox.h"
#include "platform/qt/Processes.h"

#include <QGuiApplication>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

bool TEntryTestApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const ZiaAbort&) {
    } catch (const std::exception& e) {
        Errors.push_back(e.what());
    }
    return false;
}

TEntryTestApplication& TestApp()
{
    return *static_cast<TEntryTestApplication*>(QCoreApplication::instance());
}

ScriptedMessages::ScriptedMessages()
{
    Previous = SetMessageScript([this](const TShownMessage& m) {
        Shown.push_back(m);
        if (Answers.empty()) return QMessageBox::Ok;
        const auto answer = Answers.front();
        Answers.erase(Answers.begin());
        return answer;
    });
}

ScriptedMessages::~ScriptedMessages() { SetMessageScript(std::move(Previous)); }

QStringList ScriptedMessages::Texts() const
{
    QStringList texts;
    for (const auto& m : Shown) texts << m.Text;
    return texts;
}

CapturedHelp::CapturedHelp(std::initializer_list<int> contexts)
{
    namespace fs = std::filesystem;
    const std::string folder = ProgramFolder() + "help/";
    if (!fs::exists(folder)) MadeFolder = folder;
    fs::create_directories(folder);
    for (int context : contexts) {
        const std::string page = folder + std::to_string(context) + ".html";
        if (fs::exists(page)) continue;
        std::ofstream(page) << "<html><body>" << context << "</body></html>\n";
        Made.push_back(page);
    }
    Previous = SetHelpViewer([this](const std::string& page) { Pages.push_back(page); });
}

CapturedHelp::~CapturedHelp()
{
    SetHelpViewer(std::move(Previous));
    std::error_code ec;
    for (const auto& page : Made) std::filesystem::remove(page, ec);
    if (!MadeFolder.empty()) std::filesystem::remove(MadeFolder, ec);  // only when left empty
}

bool ShowActive(QWidget* window)
{
    window->show();
    window->activateWindow();
    window->raise();
    return WaitFor([window] { return QApplication::activeWindow() == window; });
}

TResponses ResponsesOf(const std::string& text)
{
    TResponses responses;
    responses.fill('*');
    for (std::size_t i = 0; i < text.size() && i < responses.size(); ++i) responses[i] = text[i];
    return responses;
}

std::string TextOf(const TResponses& responses) { return std::string(responses.begin(), responses.end()); }

QFont LargeFont()
{
    QFont font;
    font.setPixelSize(30);
    return font;
}

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    TEntryTestApplication app(argc, argv);
    SetApplicationTitle(QStringLiteral("NorvaSoft ZIA for Windows"));
    // The topmost messages' watchdog ends the process monitors it finds: here
    // it watches a name no process has, so it ends nothing and closes no
    // message, whatever runs beside the tests.
    SetWatchedProcessNames({StandInMonitorName()});
    InstallIdleDispatch();
    InstallFocusDispatch();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
