#include "admin/window/UnfinishedTest.h"

#include "app/Utilities.h"
#include "platform/qt/MessageBox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#include <QTextStream>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <unistd.h>

namespace {
QString Host() { return QSysInfo::machineHostName(); }

bool ProcessAlive(qint64 pid)
{
    // This process has given no test yet: a note under its number is an earlier run's.
    if (pid <= 0 || pid == ::getpid()) return false;
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

struct TNote {
    QString Host, Respondent;
    qint64 Pid = 0;
};

bool ReadNote(const QString& path, TNote& note)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return false;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    if (lines.size() < 3) return false;
    note.Host = lines[0];
    note.Pid = lines[1].toLongLong();
    note.Respondent = lines[2];
    return true;
}
}  // namespace

namespace UnfinishedTest {

std::string NoteName(const std::string& backupFile) { return ChangeFileExt(backupFile, ".RUN"); }

bool Begin(const std::string& backupFile, const QString& respondent)
{
    if (backupFile.empty()) return false;
    QFile file(QString::fromStdString(NoteName(backupFile)));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) return false;
    QString oneLine = respondent;
    oneLine.replace(QLatin1Char('\n'), QLatin1Char(' '));
    const QByteArray text = (Host() + QLatin1Char('\n') + QString::number(::getpid()) + QLatin1Char('\n') +
                             oneLine + QLatin1Char('\n'))
                                .toUtf8();
    return file.write(text) == text.size() && file.flush();
}

void End(const std::string& backupFile)
{
    if (!backupFile.empty()) QFile::remove(QString::fromStdString(NoteName(backupFile)));
}

QString Notice(const std::string& folder, std::string* noteFile)
{
    // Without a folder of their own, backups are made in the current one.
    const QDir dir(QString::fromStdString(folder.empty() ? std::string(".") : folder));
    // Name filters ignore case here.
    const QStringList notes = dir.entryList({QStringLiteral("BK*.RUN")}, QDir::Files, QDir::Name);
    QString notice;
    for (const QString& name : notes) {
        const QString path = dir.absoluteFilePath(name);
        TNote note;
        // Another workstation's test, or one still running here, is not ours to report.
        if (!ReadNote(path, note) || note.Host != Host() || ProcessAlive(note.Pid)) continue;
        const QString backup = dir.absoluteFilePath(name.chopped(4) + QStringLiteral(".CSV"));
        // A test that ended before its first page turn left no answers.
        if (!FileExists(backup.toStdString()) || QFileInfo(backup).size() == 0) {
            QFile::remove(path);
            continue;
        }
        // The first one is told of; the others' stale notes are still cleared.
        if (!notice.isEmpty()) continue;
        if (noteFile) *noteFile = path.toStdString();
        const QString who =
            note.Respondent.trimmed().isEmpty() ? QStringLiteral("a respondent") : note.Respondent;
        notice = QStringLiteral("A test was not finished: the program ended while %1 was taking it.\n\n"
                                "The answers given up to the last Back or Next are in the backup file\n%2\n\n"
                                "To keep them, open the respondent file and choose File, Import with this "
                                "file (comma-delimited): the respondent is added with these answers. An "
                                "earlier record of the same respondent can then be deleted.")
                     .arg(who, QDir::toNativeSeparators(backup));
    }
    return notice;
}

void ShowNotice(const std::string& folder, const QString& caption)
{
    std::string note;
    const QString text = Notice(folder, &note);
    if (text.isEmpty()) return;
    // Told once: the note goes, the backup stays.
    QFile::remove(QString::fromStdString(note));
    ShowMessageBox(caption, text, TMsgKind::Information, QMessageBox::Ok);
}

}  // namespace UnfinishedTest
