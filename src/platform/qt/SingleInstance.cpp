#include "platform/qt/SingleInstance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Where this user's sockets go: $XDG_RUNTIME_DIR, else a folder of the
// user's own in /tmp (made when missing, trusted only when it is a folder
// that belongs to the user and to nobody else).
QString RuntimeFolder()
{
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty()) return QString::fromLocal8Bit(runtime);
    const std::string folder = "/tmp/norvasoft-" + std::to_string(::getuid());
    ::mkdir(folder.c_str(), 0700);
    struct stat st;
    if (::lstat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid() &&
        (st.st_mode & 077) == 0)
        return QString::fromStdString(folder);
    return QDir::tempPath();
}

// One spelling for one folder: the real path where it exists, else the
// cleaned absolute path.
QString FolderIdentity(const QString& folder)
{
    const QFileInfo info(folder);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

}  // namespace

TSingleInstance::TSingleInstance(const QString& className, const QString& caption,
                                 const QString& settingsFolder, QObject* parent)
    : QObject(parent)
{
    const QString window = className.isEmpty() ? caption : className + QLatin1Char('\n') + caption;
    const QByteArray key = (window + QLatin1Char('\n') + FolderIdentity(settingsFolder)).toUtf8();
    const QString hash =
        QString::fromLatin1(QCryptographicHash::hash(key, QCryptographicHash::Sha1).toHex().left(16));
    FName = RuntimeFolder() + QStringLiteral("/norvasoft-%1-%2").arg(::getuid()).arg(hash);
}

bool TSingleInstance::FindRunningInstance(const QStringList& files)
{
    // Ask first: listening would quietly replace a live copy's socket.
    {
        QLocalSocket socket;
        socket.connectToServer(FName);
        if (socket.waitForConnected(2000)) {
            // One request a line: "raise", then "open" and a file's name for
            // each file, then "end", after which the first copy hangs up.
            QByteArray request = "raise\n";
            for (const QString& file : files) {
                if (file.contains(QLatin1Char('\n'))) continue;  // no such name reaches a line
                request += "open\t" + file.toUtf8() + "\n";
            }
            request += "end\n";
            socket.write(request);
            socket.waitForBytesWritten(2000);
            socket.waitForDisconnected(2000);
            return true;
        }
    }
    // Nobody answers: any socket there was left by a copy that crashed.
    QLocalServer::removeServer(FName);
    FServer = new QLocalServer(this);
    FServer->setSocketOptions(QLocalServer::UserAccessOption);
    if (!FServer->listen(FName)) return false;  // without the socket this copy still runs
    connect(FServer, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* peer = FServer->nextPendingConnection()) {
            connect(peer, &QLocalSocket::readyRead, peer, [this, peer] {
                while (peer->canReadLine()) {
                    const QByteArray line = peer->readLine().chopped(1);
                    if (line == "raise") {
                        if (OnRaise) OnRaise();
                    } else if (line.startsWith("open\t")) {
                        if (OnOpenFile) OnOpenFile(QString::fromUtf8(line.mid(5)));
                    } else {
                        peer->disconnectFromServer();
                        return;
                    }
                }
                // A request longer than any file name is not ours.
                if (peer->bytesAvailable() > 65536) peer->disconnectFromServer();
            });
            connect(peer, &QLocalSocket::disconnected, peer, &QObject::deleteLater);
        }
    });
    return false;
}
