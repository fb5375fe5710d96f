/*
 * Implements the shared test helpers. CapturedHelp writes a stub page for each requested help
 * context under the program's help folder and swaps in a viewer that records every page opened. On
 * destruction it restores the earlier viewer and deletes only the files and folder it created. The
 * other helpers show a window until it is active and convert between response arrays and text.
 */
#include "EntryTestSupport.h"

#include "platform/FileSystem.h"

#include <filesystem>
#include <fstream>

CapturedHelp::CapturedHelp(std::initializer_list<int> contexts)
{
    namespace fs = std::filesystem;
    const std::string folder = ProgramFolder() + "help/";
    // Recorded only when this object creates the folder, so the destructor never removes a help
    // folder that was already there.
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
    // Text longer than the array is cut off; positions past the text keep '*'.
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
