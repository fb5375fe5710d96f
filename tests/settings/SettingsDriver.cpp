// Shows the program or the report settings dialog as the main window does,
// for looking at it on a real display:
//
//   settings_driver program|report [--font <pixels>] [--change]
//
// --font gives the dialogs that screen font, --change makes a change so Yes
// is enabled.  The answer is printed when the dialog closes.
#include "admin/SecuritySettings.h"
#include "platform/qt/Idle.h"
#include "settings/ReportSetForm.h"
#include "settings/ProgramSetForm.h"

#include <QApplication>
#include <QCheckBox>
#include <QRadioButton>
#include <QTimer>
#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("zia"));
    InstallIdleDispatch();
    const QStringList args = app.arguments();
    const bool report = args.value(1) == QLatin1String("report");
    int pixels = 0;
    bool change = false;
    for (qsizetype i = 2; i < args.size(); ++i) {
        if (args[i] == "--font" && i + 1 < args.size()) {
            pixels = args[++i].toInt();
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
    settings.ScreenFont.Name = "DejaVu Sans";
    settings.OutputFont.Name = "DejaVu Serif";
    settings.DataDirectory = "/home/counsellor/Documents/ZIA/Respondent files/Spring term";
    settings.ImportDirectory = "/home/counsellor/Downloads";
    settings.OutputDirectory = "/home/counsellor/Documents/ZIA/Reports & summaries";
    int result = 0;
    if (report) {
        TReportSetForm dialog;
        dialog.AddLanguage(1, QStringLiteral("English (&U.S.A.)"), false);
        dialog.AddLanguage(2, QStringLiteral("English (&Canada)"), false);
        dialog.AddLanguage(3, QStringLiteral("&French (Canada)"), true);
        dialog.LoadSettings(settings);
        if (change)
            QTimer::singleShot(0, &dialog, [&dialog] {
                dialog.findChild<QRadioButton*>(QStringLiteral("SendPDFRadioButton"))->click();
            });
        result = dialog.exec();
    } else {
        TSecuritySettings security{"SECRET", true, false, false};
        TProgramSetForm dialog(security);
        dialog.LoadSettings(settings);
        if (change)
            QTimer::singleShot(0, &dialog, [&dialog] {
                dialog.findChild<QCheckBox*>(QStringLiteral("BackupCheckBox"))->click();
            });
        result = dialog.exec();
    }
    std::printf("result %d\n", result);
    return 0;
}
