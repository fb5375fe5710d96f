#include "platform/qt/FileDialog.h"

#include "platform/qt/MessageBox.h"
#include "platform/qt/Unattended.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QScreen>
#include <QTreeView>
#include <algorithm>

namespace {

TFileDialogScript& Script()
{
    static TFileDialogScript script;
    return script;
}

bool HasWildcard(const QString& name)
{
    return name.contains(QLatin1Char('*')) || name.contains(QLatin1Char('?'));
}

// The patterns as the dialogs take them: each in its own letters and in
// upper and lower case ("*.DAT" lists a.dat and A.DAT in every dialog; Qt's
// own dialog ignores case altogether).  "*.*" means every file, as it
// always has for the program's users.
QStringList AnyCasePatterns(const QStringList& patterns)
{
    QStringList out;
    for (const QString& p : patterns) {
        if (p == QLatin1String("*.*")) {
            out << QStringLiteral("*");
        } else {
            out << p << p.toUpper() << p.toLower();
        }
    }
    out.removeDuplicates();
    if (out.isEmpty()) out << QStringLiteral("*");
    return out;
}

// The filter as Qt takes it: the description, then the patterns in
// parentheses (hidden from the user, who sees the description alone).
QString QtNameFilter(const TFileFilter& filter)
{
    return filter.Description + QStringLiteral(" (") +
           AnyCasePatterns(filter.Patterns).join(QLatin1Char(' ')) + QLatin1Char(')');
}

// The extension a name typed without one gets: that of the chosen filter
// when it names a single one, else the request's default.
QString SuffixFor(const TFileDialogRequest& request, int filterIndex)
{
    if (filterIndex >= 0 && filterIndex < request.Filters.size()) {
        const QStringList& patterns = request.Filters[filterIndex].Patterns;
        if (!patterns.isEmpty() && patterns.first().startsWith(QLatin1String("*."))) {
            const QString ext = patterns.first().mid(2);
            if (!ext.isEmpty() && !HasWildcard(ext)) return ext;
        }
    }
    QString suffix = request.DefaultSuffix;
    while (suffix.startsWith(QLatin1Char('.'))) suffix.remove(0, 1);
    return suffix;
}

QString WithSuffix(const QString& name, const QString& suffix)
{
    if (suffix.isEmpty() || QFileInfo(name).fileName().contains(QLatin1Char('.'))) return name;
    return name + QLatin1Char('.') + suffix;
}

bool Exists(const QString& name) { return QFileInfo(name).exists() || QFileInfo(name).isSymLink(); }

// name itself when free, else name_2.ext, name_3.ext ...; empty when none is.
QString FreeFileName(const QString& name)
{
    if (!Exists(name)) return name;
    const QFileInfo info(name);
    const QString file = info.fileName();
    const qsizetype dot = file.lastIndexOf(QLatin1Char('.'));
    const QString stem = dot > 0 ? file.left(dot) : file;
    const QString ext = dot > 0 ? file.mid(dot) : QString();
    for (int n = 2; n < 100000; ++n) {
        const QString candidate = info.dir().filePath(stem + QLatin1Char('_') + QString::number(n) + ext);
        if (!Exists(candidate)) return candidate;
    }
    return {};
}

QString UnattendedChoice(const TFileDialogRequest& request)
{
    if (request.Kind != TFileDialogKind::Save) return {};
    if (request.FileName.isEmpty() || HasWildcard(request.FileName)) return {};
    QString name = request.FileName;
    if (QFileInfo(name).isRelative() && !request.Folder.isEmpty()) name = QDir(request.Folder).filePath(name);
    name = QFileInfo(WithSuffix(name, SuffixFor(request, request.FilterIndex))).absoluteFilePath();
    return FreeFileName(name);
}

// A chosen name becomes the answer: the extension rule, then, for a save
// over an existing file, the question.  Empty: ask again.
QString Finish(const TFileDialogRequest& request, const QString& chosen, int filterIndex)
{
    if (request.Kind != TFileDialogKind::Save) return chosen;
    const QString name = WithSuffix(chosen, SuffixFor(request, filterIndex));
    if (request.OverwritePrompt && Exists(name)) {
        const QString text =
            QFileInfo(name).fileName() + QStringLiteral(" already exists.\nDo you want to replace it?");
        if (ShowMessageBox(request.Title, text, TMsgKind::Warning, QMessageBox::Yes | QMessageBox::No,
                           QMessageBox::No) != QMessageBox::Yes)
            return {};
    }
    return name;
}

QString Scripted(const TFileDialogRequest& request)
{
    // The script may replace itself while it answers.
    const TFileDialogScript script = Script();
    for (;;) {
        const TFileDialogAnswer answer = script(request);
        if (answer.FileName.isEmpty()) return {};
        const int filter = answer.FilterIndex >= 0 ? answer.FilterIndex : request.FilterIndex;
        const QString name = Finish(request, answer.FileName, filter);
        if (!name.isEmpty()) return name;
    }
}

QString Shown(const TFileDialogRequest& request)
{
    QFileDialog dialog(QApplication::activeWindow(), request.Title, request.Folder);
    dialog.setObjectName(QStringLiteral("FileDialog"));
    // The overwrite question is ours, after the extension rule has made the final name.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    switch (request.Kind) {
    case TFileDialogKind::Open:
        // A name typed without its extension is not refused by the dialog:
        // the filter's extension is added below before the file must exist.
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::AnyFile);
        break;
    case TFileDialogKind::Save:
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        break;
    case TFileDialogKind::Folder:
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly);
        break;
    }
    QStringList filters;
    if (request.Kind != TFileDialogKind::Folder) {
        for (const TFileFilter& f : request.Filters) filters << QtNameFilter(f);
        if (!filters.isEmpty()) {
            dialog.setNameFilters(filters);
            dialog.selectNameFilter(filters.value(request.FilterIndex, filters.first()));
        }
    }
    // The extension follows the filter chosen when the dialog closes; it is
    // added here, not by the dialog, so that desktop dialogs do the same.
    const auto filterIndex = [&] {
        // Qt answers with the filter as given, or with the description alone
        // when it hides the patterns.
        const QString selected = dialog.selectedNameFilter();
        qsizetype at = filters.indexOf(selected);
        for (qsizetype i = 0; at < 0 && i < request.Filters.size(); ++i)
            if (request.Filters[i].Description == selected.trimmed()) at = i;
        return at >= 0 ? int(at) : request.FilterIndex;
    };
    if (!request.FileName.isEmpty() && !HasWildcard(request.FileName)) dialog.selectFile(request.FileName);
    // Room for the names and the folders on a small screen too.
    if (const QScreen* screen = dialog.screen()) {
        const QSize room = screen->availableGeometry().size();
        dialog.resize(QSize(std::max(dialog.sizeHint().width(), room.width() * 3 / 4),
                            std::max(dialog.sizeHint().height(), room.height() * 3 / 4))
                          .boundedTo(room));
    }
    // The size, kind and date of each file whole; the name takes the rest.
    if (auto* tree = dialog.findChild<QTreeView*>()) {
        QHeaderView* header = tree->header();
        header->setStretchLastSection(false);
        header->setSectionResizeMode(0, QHeaderView::Stretch);
        for (int column = 1; column < header->count(); ++column)
            header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    }
    for (;;) {
        if (dialog.exec() != QDialog::Accepted) return {};
        const QString chosen = dialog.selectedFiles().value(0);
        if (chosen.isEmpty()) return {};
        if (request.Kind == TFileDialogKind::Open && !Exists(chosen)) {
            const QString suffix = SuffixFor(request, filterIndex());
            QString found;
            for (const QString& ext : {suffix.toUpper(), suffix.toLower()})
                if (found.isEmpty() && Exists(WithSuffix(chosen, ext))) found = WithSuffix(chosen, ext);
            if (!found.isEmpty()) return found;
            ShowMessageBox(request.Title,
                           QFileInfo(chosen).fileName() +
                               QStringLiteral("\nFile not found.\nCheck the file name and try again."),
                           TMsgKind::Warning, QMessageBox::Ok);
            dialog.selectFile(chosen);
            continue;
        }
        const QString name = Finish(request, chosen, filterIndex());
        if (!name.isEmpty()) return name;
        dialog.selectFile(chosen);
    }
}

}  // namespace

QList<TFileFilter> FileFilters(const QString& list)
{
    QList<TFileFilter> filters;
    const QStringList parts = list.split(QLatin1Char('|'));
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
        filters.append({parts[i], parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts)});
    return filters;
}

QString ShowFileDialog(const TFileDialogRequest& request)
{
    if (Unattended()) return UnattendedChoice(request);
    if (Script()) return Scripted(request);
    return Shown(request);
}

TFileDialogScript SetFileDialogScript(TFileDialogScript script)
{
    TFileDialogScript previous = std::move(Script());
    Script() = std::move(script);
    return previous;
}
