#include "shell/Startup.h"

#include "admin/SecuritySettings.h"
#include "admin/window/UnfinishedTest.h"
#include "admin/window/PasswordForm.h"
#include "app/FormatSettings.h"
#include "app/HelpContexts.h"
#include "app/Program.h"
#include "app/Defaults.h"
#include "app/SwitchParser.h"
#include "app/SwitchTable.h"
#include "app/Utilities.h"
#include "app/ZiaError.h"
#include "database/DBCommands.h"
#include "database/DBForm.h"
#include "entry/EditForm.h"
#include "output/DirectOutput.h"
#include "output/window/OutputForm.h"
#include "output/printer/PrinterCanvas.h"
#include "platform/FileSystem.h"
#include "platform/qt/Focus.h"
#include "platform/qt/Fonts.h"
#include "platform/qt/Idle.h"
#include "platform/Locale.h"
#include "platform/qt/MessageBox.h"
#include "platform/qt/PostKey.h"
#include "platform/qt/SingleInstance.h"
#include "report_run/ReportRun.h"
#include "shell/FileDrop.h"
#include "shell/MainForm.h"
#include "shell/ZiaApplication.h"

#include <QFileInfo>
#include <QFontMetrics>
#include <QIcon>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QStatusBar>
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <sys/stat.h>

namespace {

// The user's decimal separator and month names, once, for the core.
void ApplyUserLocale()
{
    const TUserLocale locale = ReadUserLocale();
    TFormatSettings f;
    f.DecimalSeparator = locale.DecimalSeparator;
    for (std::size_t i = 0; i < f.LongMonthNames.size(); ++i)
        if (!locale.LongMonthNames[i].empty()) f.LongMonthNames[i] = locale.LongMonthNames[i];
    SetFormatSettings(f);
}

void ReadScreen()
{
    TScreenMetrics m = ScreenMetrics();
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        m.Width = screen->geometry().width();
        m.Height = screen->geometry().height();
    }
    // Heights as the settings give them: the fitted administration font height is a cell height.
    m.TextWidth = [](const TFontSpec& described, int height, const std::string& text) {
        TFontSpec sized = described;
        sized.Height = height;
        return QFontMetrics(MakeScreenFont(sized)).horizontalAdvance(QString::fromStdString(text));
    };
    SetScreenMetrics(m);
}

void SaveSettings(const TDefaults& settings)
{
    const std::string path = SettingsPath();
    try {
        settings.Save(path);
    } catch (const ZiaError& e) {
        ShowMessageBox(QString::fromLatin1(kMainCaption),
                       QString::fromStdString(TMainForm::FormatError(e.what()).Text), TMsgKind::Error,
                       QMessageBox::Cancel, QMessageBox::Cancel, HelpContext::SettingsSaveError);
    }
}

// Qt's own warnings (platform plugins, fonts, XDG_RUNTIME_DIR) mean nothing
// to a person reading the program's standard error; ZIA_DEBUG lets them through.
QtMessageHandler& QtDefaultHandler()
{
    static QtMessageHandler handler = nullptr;
    return handler;
}

bool DebugOutputWanted()
{
    const char* debug = std::getenv("ZIA_DEBUG");
    return debug && *debug && std::strcmp(debug, "0") != 0;
}

void QtMessages(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (DebugOutputWanted()) {
        if (QtDefaultHandler()) QtDefaultHandler()(type, context, text);
        else std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, text)));
        if (type == QtFatalMsg) std::abort();
        return;
    }
    // A fatal one ends the program: it is said in one line, and the program
    // ends as a failed run does.
    if (type == QtFatalMsg) {
        if (text.contains(QLatin1String("platform plugin"))) {
            const char* display = std::getenv("DISPLAY");
            std::fprintf(stderr, "zia: cannot open the display %s; an unattended run with /XA needs none\n",
                         display && *display ? display : "");
        } else {
            std::fprintf(stderr, "zia: %s\n", qPrintable(text.simplified()));
        }
        std::_Exit(1);
    }
}

bool Given(const char* name)
{
    const char* value = std::getenv(name);
    return value && *value;
}

// An unattended run (/X, /XA) needs no person and so no screen.
bool UnattendedSwitch(const std::string& arg)
{
    return arg.size() >= 2 && arg[0] == '/' && (arg[1] == 'X' || arg[1] == 'x');
}

// Where no display is to be had and no platform was chosen, an unattended
// run takes Qt's offscreen platform by itself; any other start cannot show
// its window.  False when the program cannot start.
bool ChooseDisplay(int argc, char** argv, const std::vector<std::string>& arguments)
{
    if (Given("QT_QPA_PLATFORM") || Given("DISPLAY") || Given("WAYLAND_DISPLAY")) return true;
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "-platform") == 0 || std::strncmp(argv[i], "-platform=", 10) == 0)
            return true;
    if (std::any_of(arguments.begin(), arguments.end(), UnattendedSwitch)) {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        return true;
    }
    std::fprintf(stderr, "zia: no display to show the program on (DISPLAY is not set); an unattended run "
                         "with /XA needs none\n");
    return false;
}

std::vector<std::string> Arguments(int argc, char** argv)
{
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    return args;
}

}  // namespace

int RunProgram(int argc, char** argv)
{
    const std::string programPath = argc > 0 ? argv[0] : "zia";
    // A file grown past the size limit (ulimit -f) is a write that fails, as
    // on a full disk, not a signal that ends the program without a word.
    std::signal(SIGXFSZ, SIG_IGN);
    QtDefaultHandler() = qInstallMessageHandler(QtMessages);
    // The usual questions of a command-line user, answered without a window.
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--version") {
            std::printf("%s\n", kMainCaption);
            return 0;
        }
        if (arg == "--help" || arg == "-h") {
            std::printf("%s", UsageText().c_str());
            return 0;
        }
    }
    // The switches as given: the application object takes its own options
    // (-style, -platform ...) out of argv, and may take a switch after one
    // of them for its value.
    const std::vector<std::string> switches = Arguments(argc, argv);
    if (!ChooseDisplay(argc, argv, switches)) return 1;
    TZiaApplication app(argc, argv);
    // The switches as the application object left them: its own options
    // (-platform, -style ...) are taken out of argv.
    const std::vector<std::string> arguments = Arguments(argc, argv);
    app.setApplicationName(QString::fromLatin1(kProgramTitle));
    // The desktop matches the program's windows to its installed entry by this id.
    app.setDesktopFileName(QStringLiteral("com.norvasoft.zia"));
    app.setQuitOnLastWindowClosed(false);

    // 1. One copy only: a later one brings the first forward and ends.  Copies
    // that would share a settings file are one copy, whatever their
    // temporary folder.
    TSingleInstance instance(QString::fromLatin1(kMainClassName), QString::fromLatin1(kMainCaption),
                             QString::fromStdString(SettingsFolder()));
    // Files named without a switch (the desktop's "open with") open in the
    // running copy, by their full names.
    QStringList namedFiles;
    for (const std::string& arg : arguments)
        if (TWinParam::IsFileArgument(arg))
            namedFiles << QFileInfo(QString::fromStdString(ResolveFileName(arg))).absoluteFilePath();
    if (instance.FindRunningInstance(namedFiles)) return 0;

    // 2. The program stays in the folder it was started in: a relative name
    // on its command line is found from there.  Its own files are found
    // beside the executable by their full names.
    // The program's own icon lies beside it, as the installed one does.
    app.setWindowIcon(QIcon(QString::fromStdString(ProgramFolder() + "com.norvasoft.zia.svg")));
    ApplyUserLocale();
    ReadScreen();

    // 3. Settings with the program's own defaults, then the file over them.
    TDefaults settings;
    settings.SetMaxMissingItems(7);
    settings.LeftMargin = settings.RightMargin = 0.75f;
    settings.TopMargin = settings.BottomMargin = 0.5f;
    TSecuritySettings security;
    Program().Settings = &settings;
    Program().Security = &security;

    // Nothing else on this system makes the settings folder; without it every
    // exit would lose the settings.
    ::mkdir(CommonDataFolder().c_str(), 0755);
    ::mkdir(SettingsFolder().c_str(), 0755);
    settings.Load(SettingsPath());

    // 5. The security check.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    security.Load(TSecuritySettings::DefaultPath());
    if (security.CheckAtStart &&
        !StartupPasswordCheck(QString::fromLatin1(kProgramTitle), QString::fromStdString(security.Password)))
        return 0;

    // 6. The application object.
    app.setApplicationDisplayName(QString());
    SetApplicationTitle(QString::fromLatin1(kProgramTitle));
    InstallIdleDispatch();
    InstallFocusDispatch();

    // 7. The windows: main window, Output window, Respondent Database window.
    TWinParam params(switches, programPath);
    // What the application object took for its own options (-style and its
    // value ...) is no stranger to be named.
    std::erase_if(params.Ignored, [&arguments](const std::string& arg) {
        return std::find(arguments.begin(), arguments.end(), arg) == arguments.end();
    });
    // On the offscreen platform nobody can answer a question: /X alone
    // would wait for ever at the About box, so it answers as /XA does.
    if (params.ExitRequested && QGuiApplication::platformName() == QLatin1String("offscreen"))
        params.AutoConfirm = true;
    auto main = std::make_unique<TMainForm>(settings, params);
    Program().MainForm = main.get();
    SetApplicationTitle(QString::fromLatin1(kMainCaption));
    instance.OnRaise = [&main] {
        main->showNormal();
        main->raise();
        main->activateWindow();
    };
    auto* output = new TOutputForm;
    Program().OutputForm = output;
    output->OnError = [&main](const std::string& text) { main->HandleException(text); };
    output->OnHint = [&main](const std::string& hint) {
        main->statusBar()->showMessage(QString::fromStdString(hint));
    };
    main->AddChild(output);
    auto* db = new TDBForm;
    Program().DBForm = db;
    // Reports to the printer and to PDF files are laid out by a direct back
    // end of their own, one print job per respondent.
    TDirectOutput reportDirect(settings);
    reportDirect.SetPrinterCanvasFactory(
        []() -> std::unique_ptr<TPageCanvas> { return std::make_unique<TPrinterCanvas>(); });
    // Reports to the screen go into the Output window, each on a new page.
    TDirectReportOutput reportOutput(reportDirect, output);
    TDBCommandPorts ports;
    ports.ErrorHandler = [&main](const std::string& text) { main->HandleException(text); };
    ports.CommandLineRun = params.ExitRequested;
    ports.ReportOutput = &reportOutput;
    // After a Report-button run to the screen the Output window comes to
    // the front where the first report begins.
    ports.OutputPosition = [output] { return output->GetPosition(); };
    ports.ShowOutputAt = [&main](int position) { main->ShowOutputAt(position); };
    ports.StatusHint = [&main](const std::string& text) {
        main->statusBar()->showMessage(QString::fromStdString(text));
    };
    ports.EditDialogHandler = RunEditDialog;
    ports.AdministerHandler = RunAdministerRecord;
    MakeDatabaseCommands(*db, std::move(ports));
    main->AddChild(db);
    main->show();

    // Files a later copy hands over open once no dialog is up, one an idle
    // call, in the window of their kind.
    std::deque<std::string> handedOver;
    instance.OnOpenFile = [&handedOver](const QString& file) { handedOver.push_back(file.toStdString()); };
    // Files dropped on the main window open the same way.
    main->setAcceptDrops(true);
    main->installEventFilter(new TFileDropFilter(instance.OnOpenFile, main.get()));
    SetIdleHandler([&main, &handedOver, output, db] {
        if (!handedOver.empty() && !QApplication::activeModalWidget()) {
            const std::string file = handedOver.front();
            handedOver.pop_front();
            QWidget* child = TWinParam::IsDocumentName(file) ? static_cast<QWidget*>(output) : db;
            if (auto* sub = qobject_cast<QMdiSubWindow*>(child->parentWidget()))
                sub->mdiArea()->setActiveSubWindow(sub);
            if (child == output) output->OpenDocument(file);
            else db->OpenFile(file);
            main->WindowArrange();
        }
        // More to open: come back at once, unless a dialog holds them back
        // (its closing is the event that brings the next call).
        return main->HandleIdle() && (handedOver.empty() || QApplication::activeModalWidget());
    });
    app.ExceptionHandler = [&main](const std::string& text) { main->HandleException(text); };
    QObject::connect(main.get(), &TMainForm::Closing, &app, [&app] {
        app.ExceptionHandler = nullptr;
        QCoreApplication::quit();
    });

    // 8. The About box as splash; 9. the message loop.
    main->HelpAbout();
    // A test the last run left unfinished: its backup named, once, with how
    // to import it, before any command-line action (a test among them)
    // starts.  Nobody reads it in an unattended run.
    if (!params.AutoConfirm && main->isVisible()) {
        const bool gate = main->AutomationGate;
        main->AutomationGate = false;
        UnfinishedTest::ShowNotice(settings.ImportDirectory, QString::fromLatin1(kMainCaption));
        main->AutomationGate = gate;
    }
    if (main->isVisible()) app.exec();

    // After the loop: remember the open files, save the settings.
    SetIdleHandler({});
    app.ExceptionHandler = nullptr;
    if (db->IsOpen()) settings.AddDataFile(db->FileName());
    if (output->FileName() != "Untitled") settings.AddOutputFile(output->FileName());
    {
        // A run started with /XA has nobody at the keyboard: a save error is
        // answered for them rather than left waiting for ever.
        TIdleHandlerScope answer(params.AutoConfirm ? TIdleHandler([] {
            if (QWidget* box = QApplication::activeModalWidget()) PostEnterKey(box);
            return true;
        })
                                                    : TIdleHandler());
        SaveSettings(settings);
    }
    while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
    // A script can tell a failed unattended run: an error shown while the
    // actions of /X or /XA ran ends the program with status 1.
    const int status = main->ErrorShownUnattended ? 1 : 0;
    Program() = TProgram();
    return status;
}
