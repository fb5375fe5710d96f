// The main window and the program as a whole, on Qt's offscreen platform:
//   IdleDatabase    one idle call with the Respondent Database window active,
//                   99,999 respondents all selected
//   IdleOutput      one idle call with the Output window active, a 300-page document
//   StartToExit     `zia /XA`, from start to exit
//   PdfRun          `zia /DO<1,000 respondents> /RB /F<name> /XA`, one PDF per respondent
#include <benchmark/benchmark.h>

#include "BenchSupport.h"
#include "app/Program.h"
#include "app/Defaults.h"
#include "database/DBForm.h"
#include "data/ZIAStore.h"
#include "output/window/OutputForm.h"
#include "platform/qt/MessageBox.h"
#include "shell/MainForm.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// The parent's environment, from which RunProgram copies every variable except the four it sets
// itself.
extern char** environ;
namespace fs = std::filesystem;

namespace {

// Builds a deterministic respondent from i. For i = 5 that is "Smith5", "Ann5", ID "100005",
// gender "M" and age 21, and the responses start "AB" because (0+5)%3 = 2 and (1+5)%3 = 0.
TRespData Sample(int i)
{
    TRespData r;
    r.SetLastName("Smith" + std::to_string(i % 977));
    r.SetFirstName("Ann" + std::to_string(i % 131));
    r.SetIDNumber(std::to_string(100000 + i));
    r.SetGender(i % 2 ? "M" : "F");
    r.Age = static_cast<std::int16_t>(16 + i % 50);
    std::string responses;
    for (int k = 0; k < ZIA_ITEMS; ++k) responses += (k + i) % 3 ? 'A' : 'B';
    r.SetResponsesText(responses);
    return r;
}

// Fixture shared by both idle benchmarks and built once through World(). It holds a main window
// with an Output child and a database child, each registered in Program() so that code reached
// from HandleIdle finds them.
struct TWorld {
    std::string Folder;
    TDefaults Settings;
    std::unique_ptr<TMainForm> Main;
    TOutputForm* Output = nullptr;
    TDBForm* DB = nullptr;

    TWorld()
    {
        Folder = MakeBenchFolder("main");
        Settings.DataDirectory = Folder;
        Settings.OutputDirectory = Folder;
        // Program() points at Settings before any form exists, so Settings must outlive the forms.
        // Declaring it before Main keeps that true on destruction.
        Program().Settings = &Settings;
        // Every message box is answered Ok at once, so no step waits for input.
        SetMessageScript([](const TShownMessage&) { return QMessageBox::Ok; });
        MakeBenchFile(Folder + "FULL.DAT", 99999, Sample);
        Main = std::make_unique<TMainForm>(Settings, TWinParam({}, "/x/zia"));
        Program().MainForm = Main.get();
        Output = new TOutputForm(Settings);
        Program().OutputForm = Output;
        Main->AddChild(Output);
        DB = new TDBForm;
        Program().DBForm = DB;
        Main->AddChild(DB);
        Main->show();
        Main->activateWindow();
        // Gives the offscreen platform up to 100 event passes to report the window active, and
        // stops early once it does.
        for (int i = 0; i < 100 && QGuiApplication::applicationState() != Qt::ApplicationActive; ++i)
            QCoreApplication::processEvents();
        // The file is opened before SelectAll, so all 99,999 rows written above get selected.
        DB->OpenFile(Folder + "FULL.DAT");
        DB->SelectAll();
        // A document of 300 pages.
        Output->PrepareDocument(nullptr);
        for (int page = 0; page < 300; ++page) {
            for (int line = 0; line < 40; ++line)
                Output->WriteText("Line " + std::to_string(line) + " of page " + std::to_string(page), 11, 0,
                                  true);
            // A break after each page except the last gives 300 pages, not 301 with a trailing
            // empty one.
            if (page < 299) Output->PageBreak();
        }
        Output->Repaginate();
    }
    ~TWorld()
    {
        // The main window goes first, while Program() still holds its forms, and only then is
        // Program() reset.
        Main.reset();
        Program() = TProgram();
        std::error_code ec;
        // The error_code overload keeps a failed removal from throwing inside a destructor.
        fs::remove_all(Folder, ec);
    }
    // Finds the MDI area by object name and activates the subwindow that wraps child.
    // processEvents lets the activation settle before timing starts.
    void Activate(QWidget* child)
    {
        Main->findChild<QMdiArea*>("MdiArea")->setActiveSubWindow(
            qobject_cast<QMdiSubWindow*>(child->parentWidget()));
        QCoreApplication::processEvents();
    }
};

TWorld& World()
{
    // A function-local static, so the 99,999-respondent file and the 300-page document are made
    // once, on the first call, and reused by both benchmarks.
    static TWorld world;
    return world;
}

void IdleDatabase(benchmark::State& state)
{
    TWorld& w = World();
    w.Activate(w.DB);
    for (auto _ : state) benchmark::DoNotOptimize(w.Main->HandleIdle());
    state.counters["selected"] = w.DB->SelectedCount();
    // Inactive, the idle call would stop before the command states.
    state.counters["active"] = QGuiApplication::applicationState() == Qt::ApplicationActive;
}
BENCHMARK(IdleDatabase)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void IdleOutput(benchmark::State& state)
{
    TWorld& w = World();
    w.Activate(w.Output);
    for (auto _ : state) benchmark::DoNotOptimize(w.Main->HandleIdle());
}
BENCHMARK(IdleOutput)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// Runs the program with these switches in a folder of its own; seconds taken.
double RunProgram(const std::string& folder, const std::vector<std::string>& switches)
{
    // argv points into the strings of args, so args must stay alive and unchanged until
    // posix_spawn returns.
    std::vector<std::string> args = {std::string(ZIA_PROGRAM_DIR) + "/zia"};
    args.insert(args.end(), switches.begin(), switches.end());
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> env = {"ProgramData=" + folder, "TMPDIR=" + folder + "tmp",
                                    "XDG_RUNTIME_DIR=" + folder + "tmp", "QT_QPA_PLATFORM=offscreen"};
    // The four variables set above are skipped here, so each appears once with the bench's value.
    // An entry without '=' uses its whole text as the key.
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        const std::string key = entry.substr(0, entry.find('='));
        if (key != "ProgramData" && key != "TMPDIR" && key != "XDG_RUNTIME_DIR" && key != "QT_QPA_PLATFORM")
            env.push_back(entry);
    }
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's stdout and stderr go to /dev/null, so its output does not mix with the benchmark
    // report.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    // The clock runs from just before the spawn until waitpid returns, covering start-up, the work
    // and the exit.
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) return -1;
    int status = 0;
    ::waitpid(pid, &status, 0);
    posix_spawn_file_actions_destroy(&actions);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

std::string RunFolder()
{
    // mkdtemp rewrites the X's in place, so the pattern must be a writable array.
    char pattern[] = "/tmp/zia-bench-run-XXXXXX";
    const std::string folder = std::string(::mkdtemp(pattern)) + "/";
    fs::create_directories(folder + "tmp");
    // Qt expects its runtime directory to belong to the user with mode 0700, so tmp gets owner_all
    // and nothing else.
    fs::permissions(folder + "tmp", fs::perms::owner_all, fs::perm_options::replace);
    fs::create_directories(folder + "NorvaSoft for Windows");
    fs::create_directories(folder + "out");
    // A settings file with CRLF lines. For a folder "/tmp/zia-bench-run-abc123/", Data is that
    // folder and Output is its "out" subfolder, where PdfRun counts the files.
    std::ofstream(folder + "NorvaSoft for Windows/NORVAZIA.INI")
        << "[Directories]\r\nData=" << folder << "\r\nOutput=" << folder << "out\r\n";
    return folder;
}

void StartToExit(benchmark::State& state)
{
    const std::string folder = RunFolder();
    // Each iteration is one full program run, timed by RunProgram and reported as manual time. All
    // runs share one folder.
    for (auto _ : state) state.SetIterationTime(RunProgram(folder, {"/XA"}));
    std::error_code ec;
    fs::remove_all(folder, ec);
}
BENCHMARK(StartToExit)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

void PdfRun(benchmark::State& state)
{
    const std::string folder = RunFolder();
    MakeBenchFile(folder + "GROUP.DAT", 1000, Sample);
    for (auto _ : state) {
        // out is emptied before every run, so the count after the loop covers only the last run.
        for (const auto& e : fs::directory_iterator(folder + "out")) fs::remove(e.path());
        state.SetIterationTime(RunProgram(folder, {"/DOgroup", "/RB", "/Fgroup", "/XA"}));
    }
    int pdfs = 0;
    // Only names ending exactly in ".PDF" count, since the comparison is case-sensitive.
    for (const auto& e : fs::directory_iterator(folder + "out")) pdfs += e.path().extension() == ".PDF";
    state.counters["pdfs"] = pdfs;
    std::error_code ec;
    fs::remove_all(folder, ec);
}
BENCHMARK(PdfRun)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

}  // namespace

int main(int argc, char** argv)
{
    // Set before QApplication exists, because the platform plugin is chosen when QApplication is
    // constructed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
