/*
 * An event filter that accepts a drag only when it carries at least one existing local file. On a
 * drop it calls the open callback once for each such file. Any other event, or a drag with no such
 * file, goes to QObject::eventFilter, so the watched object handles it as usual.
 */
#include "shell/FileDrop.h"

#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

TFileDropFilter::TFileDropFilter(std::function<void(const QString& file)> open, QObject* parent)
    : QObject(parent), FOpen(std::move(open))
{}

QStringList TFileDropFilter::DroppedFiles(const QMimeData* data)
{
    QStringList files;
    if (!data || !data->hasUrls()) return files;
    for (const QUrl& url : data->urls()) {
        if (!url.isLocalFile()) continue;
        const QFileInfo info(url.toLocalFile());
        // Directories, missing paths and non-local URLs are skipped, so a mixed drop still opens
        // the files it holds.
        if (info.isFile()) files << info.absoluteFilePath();
    }
    return files;
}

bool TFileDropFilter::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto* drag = static_cast<QDragMoveEvent*>(event);
        // Accepting DragEnter is what lets DragMove and Drop follow; leaving it unaccepted lets
        // the window under the cursor decide.
        if (DroppedFiles(drag->mimeData()).isEmpty()) break;
        drag->acceptProposedAction();
        return true;
    }
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        const QStringList files = DroppedFiles(drop->mimeData());
        if (files.isEmpty()) break;
        drop->acceptProposedAction();
        // The drop is accepted and consumed even when no callback was given.
        if (FOpen)
            for (const QString& file : files) FOpen(file);
        return true;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
