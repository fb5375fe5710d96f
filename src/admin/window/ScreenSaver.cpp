#include "admin/window/ScreenSaver.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>

namespace {
const QString kFreedesktop = QStringLiteral("org.freedesktop.ScreenSaver");
const QString kGnome = QStringLiteral("org.gnome.SessionManager");
// A desktop that does not answer within this time is taken to have no screen saver to hold.
constexpr int kTimeoutMs = 2000;
constexpr unsigned kGnomeInhibitIdle = 8;

bool Served(const QDBusConnection& bus, const QString& service)
{
    const QDBusConnectionInterface* names = bus.interface();
    return names && names->isServiceRegistered(service).value();
}

// A call answered within the time limit; no introspection first, which a small
// service need not offer.
QDBusMessage Call(QDBusConnection& bus, const QString& service, const QString& path, const QString& method,
                  const QList<QVariant>& arguments)
{
    QDBusMessage call = QDBusMessage::createMethodCall(service, path, service, method);
    call.setArguments(arguments);
    return bus.call(call, QDBus::Block, kTimeoutMs);
}

bool Cookie(const QDBusMessage& reply, unsigned& cookie)
{
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return false;
    bool ok = false;
    cookie = reply.arguments().first().toUInt(&ok);
    return ok;
}

const QString kFreedesktopPath = QStringLiteral("/org/freedesktop/ScreenSaver");
const QString kGnomePath = QStringLiteral("/org/gnome/SessionManager");

QString ApplicationName()
{
    const QString name = QCoreApplication::applicationName();
    return name.isEmpty() ? QStringLiteral("zia") : name;
}
}  // namespace

TScreenSaverInhibit::TScreenSaverInhibit(const QString& reason, unsigned windowId)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return;
    if (Served(bus, kFreedesktop) && Cookie(Call(bus, kFreedesktop, kFreedesktopPath,
                                                 QStringLiteral("Inhibit"), {ApplicationName(), reason}),
                                            FCookie)) {
        FService = kFreedesktop;
        return;
    }
    if (Served(bus, kGnome) && Cookie(Call(bus, kGnome, kGnomePath, QStringLiteral("Inhibit"),
                                           {ApplicationName(), windowId, reason, kGnomeInhibitIdle}),
                                      FCookie))
        FService = kGnome;
}

TScreenSaverInhibit::~TScreenSaverInhibit()
{
    if (FService.isEmpty()) return;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return;
    if (FService == kFreedesktop) {
        Call(bus, kFreedesktop, kFreedesktopPath, QStringLiteral("UnInhibit"), {FCookie});
    } else {
        Call(bus, kGnome, kGnomePath, QStringLiteral("Uninhibit"), {FCookie});
    }
}
