/*
 * Opens the help page of a context through a replaceable viewer held in a function-local static.
 * The default viewer asks the desktop to open the page as a local file. When that fails, a message
 * box tells the user where the help folder is.
 */
#include "platform/qt/Help.h"

#include "platform/FileSystem.h"
#include "platform/qt/MessageBox.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace {
THelpViewer& Viewer()
{
    static THelpViewer viewer = [](const std::string& page) {
        if (QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(page)))) return;
        // No browser to hand the page to: say where the pages are.
        const QString folder = QString::fromStdString(ProgramFolder() + "help");
        ShowMessageBox(
            ApplicationTitle(),
            QStringLiteral("No web browser could be started to show the help. The help pages are in ") +
                folder + QStringLiteral(": open index.html there with any web browser."),
            TMsgKind::Information, QMessageBox::Ok, QMessageBox::Ok, 0);
    };
    return viewer;
}
}  // namespace

std::string HelpPageFor(int context)
{
    const std::string folder = ProgramFolder() + "help/";
    const std::string page = folder + std::to_string(context) + ".html";
    // Example: context 42 gives help/42.html when that file exists, else help/index.html.
    return QFileInfo::exists(QString::fromStdString(page)) ? page : folder + "index.html";
}

void ShowHelp(int context)
{
    // An empty viewer shows nothing.
    if (Viewer()) Viewer()(HelpPageFor(context));
}

THelpViewer SetHelpViewer(THelpViewer viewer)
{
    THelpViewer previous = std::move(Viewer());
    Viewer() = std::move(viewer);
    return previous;
}
