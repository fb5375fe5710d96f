#include "platform/SingleInstance.h"

#include <QCryptographicHash>
#include <QLocalServer>
#include <QLocalSocket>
#include <unistd.h>

TSingleInstance::TSingleInstance(const QString& className, const QString& caption, QObject* parent)
    : QObject(parent)
{
    const QByteArray key = (className.isEmpty() ? caption : className + QLatin1Char('\n') + caption).toUtf8();
    const QString hash =
        QString::fromLatin1(QCryptographicHash::hash(key, QCryptographicHash::Sha1).toHex().left(16));
    FName = QStringLiteral("norvasoft-%1-%2").arg(::getuid()).arg(hash);
}

bool TSingleInstance::FindRunningInstance()
{
    // Ask first: listening would quietly replace a live copy's socket.
    {
        QLocalSocket socket;
        socket.connectToServer(FName);
        if (socket.waitForConnected(2000)) {
            socket.write("raise\n");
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
                if (peer->readAll().startsWith("raise") && OnRaise) OnRaise();
                peer->disconnectFromServer();
            });
            connect(peer, &QLocalSocket::disconnected, peer, &QObject::deleteLater);
        }
    });
    return false;
}
