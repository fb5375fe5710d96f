// A screen-saver service of the test's own on the session bus: it records
// every Inhibit and UnInhibit asked of it, one line each, in the log given,
// and ends with the process that started it.  With "gnome" after the log it
// stands in for GNOME's session manager instead (Inhibit, Uninhibit).
//
//   fake_screen_saver <log> [gnome]
#include <QCoreApplication>
#include <QDBusConnection>
#include <QFile>
#include <QObject>
#include <csignal>
#include <sys/prctl.h>

class TFakeScreenSaver : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")
public:
    explicit TFakeScreenSaver(const QString& log) : FLog(log)
    {
        FLog.open(QIODevice::WriteOnly | QIODevice::Append);
    }

public slots:
    uint Inhibit(const QString& application, const QString& reason)
    {
        // The counter is bumped before use, so the first call writes "Inhibit zia test -> 41" for
        // Inhibit("zia", "test") and returns 41 as the cookie.
        Write(QStringLiteral("Inhibit %1 %2 -> %3").arg(application, reason).arg(++FLast));
        return FLast;
    }
    void UnInhibit(uint cookie) { Write(QStringLiteral("UnInhibit %1").arg(cookie)); }

private:
    void Write(const QString& line)
    {
        FLog.write(line.toUtf8() + '\n');
        // Flushing after each line lets the test read the log while this process is still running.
        FLog.flush();
    }
    QFile FLog;
    // Cookies here count up from 41, and the session manager's from 71.
    uint FLast = 40;
};

class TFakeSessionManager : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.gnome.SessionManager")
public:
    explicit TFakeSessionManager(const QString& log) : FLog(log)
    {
        FLog.open(QIODevice::WriteOnly | QIODevice::Append);
    }

public slots:
    uint Inhibit(const QString& application, uint window, const QString& reason, uint flags)
    {
        Write(QStringLiteral("Inhibit %1 %2 %3 flags %4 -> %5")
                  .arg(application)
                  .arg(window != 0 ? "window" : "nowindow")
                  .arg(reason)
                  .arg(flags)
                  .arg(++FLast));
        return FLast;
    }
    void Uninhibit(uint cookie) { Write(QStringLiteral("Uninhibit %1").arg(cookie)); }

private:
    void Write(const QString& line)
    {
        FLog.write(line.toUtf8() + '\n');
        FLog.flush();
    }
    QFile FLog;
    uint FLast = 70;
};

int main(int argc, char** argv)
{
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    QCoreApplication app(argc, argv);
    // Exit code 2 means the log argument is missing; 3 means D-Bus registration failed.
    if (argc < 2) return 2;
    const QString log = QString::fromLocal8Bit(argv[1]);
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (argc > 2 && QByteArray(argv[2]) == "gnome") {
        TFakeSessionManager manager(log);
        // ExportAllSlots publishes the public slots as methods under the interface named in
        // Q_CLASSINFO; if the bus name is already owned, the process exits with 3.
        if (!bus.registerObject(QStringLiteral("/org/gnome/SessionManager"), &manager,
                                QDBusConnection::ExportAllSlots) ||
            !bus.registerService(QStringLiteral("org.gnome.SessionManager")))
            return 3;
        // Serves calls until it is terminated.
        return app.exec();
    }
    TFakeScreenSaver saver(log);
    if (!bus.registerObject(QStringLiteral("/org/freedesktop/ScreenSaver"), &saver,
                            QDBusConnection::ExportAllSlots) ||
        !bus.registerService(QStringLiteral("org.freedesktop.ScreenSaver")))
        return 3;
    return app.exec();
}

#include "FakeScreenSaver.moc"
