#include "platform/Help.h"

#include "platform/FileSystem.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace {
THelpViewer& Viewer()
{
    static THelpViewer viewer = [](const std::string& page) {
        QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(page)));
    };
    return viewer;
}
}  // namespace

std::string HelpPageFor(int context)
{
    const std::string folder = ProgramFolder() + "help/";
    const std::string page = folder + std::to_string(context) + ".html";
    return QFileInfo::exists(QString::fromStdString(page)) ? page : folder + "index.html";
}

void ShowHelp(int context)
{
    if (Viewer()) Viewer()(HelpPageFor(context));
}

THelpViewer SetHelpViewer(THelpViewer viewer)
{
    THelpViewer previous = std::move(Viewer());
    Viewer() = std::move(viewer);
    return previous;
}
