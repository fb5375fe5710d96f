// Shows the administration settings dialog as the main window does, for
// looking at it on a real display:
//
//   admin_settings_driver [--font <pixels>] [--password] [--change]
//
// --font gives the dialog that screen font, --password a security password
// (so the end-of-test box is available), --change ticks the keys box so Yes
// is enabled.  The answer is printed when the dialog closes.
#include "admin/SecuritySettings.h"
#include "admin/window/AdminSetForm.h"
#include "platform/qt/Idle.h"

#include <QApplication>
#include <QCheckBox>
#include <QTimer>
#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("zia"));
    InstallIdleDispatch();
    const QStringList args = app.arguments();
    TSecuritySettings security;
    int pixels = 0;
    bool change = false;
    for (qsizetype i = 1; i < args.size(); ++i) {
        if (args[i] == "--font" && i + 1 < args.size()) {
            pixels = args[++i].toInt();
        } else if (args[i] == "--password") {
            security.Password = "SECRET";
        } else if (args[i] == "--change") {
            change = true;
        }
    }
    if (pixels > 0) {
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(pixels);
        QApplication::setFont(font);
    }
    TDefaults settings;
    settings.AdminFont.Name = "DejaVu Sans";
    TAdminSetForm dialog(security);
    dialog.AddLanguage(1, QStringLiteral("English (&U.S.A.)"), false, false);
    dialog.AddLanguage(2, QStringLiteral("English (&International)"), false, false);
    dialog.AddLanguage(3, QStringLiteral("&French (Canada)"), false, true);
    dialog.LoadSettings(settings);
    if (change)
        QTimer::singleShot(0, &dialog, [&dialog] {
            dialog.findChild<QCheckBox*>(QStringLiteral("UseKeyHookCheckBox"))->click();
        });
    const int result = dialog.exec();
    std::printf("result %d\n", result);
    return 0;
}
