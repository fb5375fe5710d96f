// Opens the administration window on a real display, as the edit dialog
// will, and reports what happens on its standard output, one line each:
// "window" once shown, "keys 1" once the keyboard is held, "saver <service>",
// "active <window>" whenever activation moves, and "responses <144 answers>"
// when the window has closed.
//
// With "--font largest" the font is DejaVu Sans in the largest size offered
// for this screen ("font <points>"); once the page asked for shows, "cut"
// lists what shows cut on it (nothing: "cut -").
//
//   admin_driver <file> [--password <p>] [--keys] [--wait-saver] [--font <pixels>|largest]
//                [--answers <text>] [--page help|item|closing] [--close-after <ms>]
#include "CutTexts.h"

#include "admin/window/AdminFontDialog.h"
#include "admin/window/BackForm.h"
#include "admin/EncryptedStringList.h"
#include "admin/window/AdminForm.h"
#include "platform/qt/Focus.h"
#include "platform/qt/Fonts.h"
#include "platform/qt/Idle.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QElapsedTimer>
#include <QPushButton>
#include <QScreen>
#include <QThread>
#include <QTimer>
#include <cstdio>
#include <string>

namespace {
void Report(const QString& line)
{
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
}

// The fake screen saver of the test starts beside this program: wait for it.
void WaitForScreenSaver()
{
    QElapsedTimer waited;
    waited.start();
    const QDBusConnection bus = QDBusConnection::sessionBus();
    while (bus.isConnected() && waited.elapsed() < 10000) {
        for (const char* name : {"org.freedesktop.ScreenSaver", "org.gnome.SessionManager"})
            if (bus.interface()->isServiceRegistered(QString::fromLatin1(name)).value()) return;
        QThread::msleep(20);
    }
}
}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("zia"));
    InstallIdleDispatch();
    InstallFocusDispatch();
    const QStringList args = app.arguments();
    if (args.size() < 2) return 2;
    TSecuritySettings security;
    TFontSpec font;
    font.Name = "DejaVu Sans";
    font.Height = -20;
    std::string answers(144, '*');
    QString page = QStringLiteral("help");
    int closeAfter = -1;
    for (qsizetype i = 2; i < args.size(); ++i) {
        const QString& a = args[i];
        const QString value = i + 1 < args.size() ? args[i + 1] : QString();
        if (a == "--password") {
            security.Password = value.toUpper().toStdString();
            security.CheckAtAdminEnd = true;
            ++i;
        } else if (a == "--keys") {
            security.DisableWindowsKeys = true;
        } else if (a == "--wait-saver") {
            WaitForScreenSaver();
        } else if (a == "--font" && value == "largest") {
            TEncryptedStringList list;
            list.LoadFromFile(args[1].toStdString());
            const QList<int> sizes = TAdminForm::FittingPointSizes(
                list.Lines(), QFont(QStringLiteral("DejaVu Sans")), QGuiApplication::primaryScreen()->size(),
                TAdminFontDialog::CandidateSizes());
            QFont largest(QStringLiteral("DejaVu Sans"));
            largest.setPointSize(sizes.isEmpty() ? 8 : sizes.back());
            font = ScreenFontSpec(largest);
            Report(QStringLiteral("font %1").arg(largest.pointSize()));
            ++i;
        } else if (a == "--font") {
            font.Height = -value.toInt();
            ++i;
        } else if (a == "--answers") {
            answers = value.toStdString();
            ++i;
        } else if (a == "--close-after") {
            closeAfter = value.toInt();
            ++i;
        } else if (a == "--page") {
            page = value;
            ++i;
        }
    }
    TAdminForm form(font, security);
    form.SetStartingAnswers(answers);
    if (!form.LoadFile(args[1].toStdString())) {
        Report(QStringLiteral("not loaded"));
        return 3;
    }
    form.SetItemCount(144);

    QTimer watch;
    bool shown = false, keys = false;
    QString active = QStringLiteral("-");
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (!shown && form.isVisible()) {
            shown = true;
            // The page asked for: the item page, or the closing page after
            // Next on every item (the answers given on the command line).
            auto click = [&](const char* name) { form.findChild<QPushButton*>(name)->click(); };
            // A help page in parts: each part's button, up to the item.
            if (page != "help")
                while (form.VisiblePage() == TAdminForm::HelpPage) click("HelpButton");
            if (page == "closing")
                while (form.VisiblePage() != TAdminForm::ClosingPage && form.CurrentPage() <= 145)
                    click("ItemRightButton");
            const QStringList cut = CutTexts(&form);
            Report(QStringLiteral("cut %1").arg(cut.isEmpty() ? QStringLiteral("-")
                                                              : cut.join(QStringLiteral(" | "))));
            Report(QStringLiteral("saver %1").arg(form.ScreenSaverService()));
            Report(QStringLiteral("window"));
        }
        if (form.KeysHeld() != keys) {
            keys = form.KeysHeld();
            Report(QStringLiteral("keys %1").arg(keys ? 1 : 0));
        }
        QWidget* now = QApplication::activeWindow();
        const QString name = now ? now->objectName() : QStringLiteral("-");
        if (name != active) {
            active = name;
            Report(QStringLiteral("active %1").arg(name));
        }
    });
    watch.start(20);
    if (closeAfter >= 0) QTimer::singleShot(closeAfter, &form, [&form] { form.close(); });
    form.exec();
    Report(QStringLiteral("responses %1").arg(QString::fromStdString(form.GetResponses())));
    return 0;
}
