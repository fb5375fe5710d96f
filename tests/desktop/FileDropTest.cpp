/*
 * Checks that a TFileDropFilter installed on a widget accepts a drag-enter and a drop only when
 * the mime data lists an existing local file, and passes each such file to its callback in list
 * order. Three payloads go through QCoreApplication::sendEvent: a mixed URL list, plain text, and
 * a list naming only a missing file.
 */
#include "support/ScratchDir.h"

#include "shell/FileDrop.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

#include <fstream>

// Only existing local files are taken from a drag, each once, in order;
// a drag without one is left to the window under the cursor.
TEST(FileDrop, DroppedFilesOpenAndOtherDragsPassOn)
{
    TScratchDir dir("zia-drop");
    {
        // The braces close the stream, so the file is on disk before any event is sent.
        std::ofstream(dir / "GROUP.DAT") << "x";
    }
    {
        std::ofstream(dir / "notes.rtf") << "x";
    }
    QStringList opened;
    QWidget window;
    window.setAcceptDrops(true);
    window.installEventFilter(
        new TFileDropFilter([&opened](const QString& file) { opened << file; }, &window));

    const auto url = [&dir](const std::string& name) {
        return QUrl::fromLocalFile(QString::fromStdString(dir / name));
    };
    QMimeData files;
    // The missing file, the folder and the remote URL are each expected to be skipped, so two of
    // the five reach the callback.
    files.setUrls({url("GROUP.DAT"), url("missing.dat"),
                   QUrl::fromLocalFile(QString::fromStdString(dir.Folder())),
                   QUrl(QStringLiteral("https://example.org/a.dat")), url("notes.rtf")});
    QMimeData text;
    text.setText(QStringLiteral("some text"));
    QMimeData nothingThere;
    nothingThere.setUrls({url("missing.dat")});

    struct TCase {
        const QMimeData* Data;
        bool Taken;
        QStringList Opened;
    };
    const QString folder = QString::fromStdString(dir.Folder());
    for (const TCase& c : {TCase{&files, true, {folder + "/GROUP.DAT", folder + "/notes.rtf"}},
                           TCase{&text, false, {}}, TCase{&nothingThere, false, {}}}) {
        opened.clear();
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, c.Data, Qt::LeftButton, Qt::NoModifier);
        // Qt events start accepted, so ignoring first makes isAccepted report only what the filter
        // did.
        enter.ignore();
        QCoreApplication::sendEvent(&window, &enter);
        EXPECT_EQ(enter.isAccepted(), c.Taken);
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, c.Data, Qt::LeftButton, Qt::NoModifier);
        drop.ignore();
        QCoreApplication::sendEvent(&window, &drop);
        EXPECT_EQ(drop.isAccepted(), c.Taken);
        EXPECT_EQ(opened, c.Opened);
    }
}
