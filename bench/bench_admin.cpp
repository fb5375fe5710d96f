// The administration window on Qt's offscreen platform: opening it (create,
// load the shipped ZIAADMIN.USA, the help page shown), a page turn (an answer
// and Next, the next item laid out), and the help page laid out in a
// 60-pixel font at 800 x 600 (made as large as fits when the file loads);
// the backup written at every page turn, alone and within a turn; with the
// test read aloud, from a page turn to espeak-ng having the item's text.
#include <benchmark/benchmark.h>

#include "admin/window/Speaker.h"
#include "admin/window/AdminForm.h"
#include "app/Program.h"
#include "app/Defaults.h"
#include "data/RespData.h"
#include "entry/EditForm.h"
#include "platform/qt/Focus.h"
#include "platform/qt/Idle.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <memory>
#include <vector>

namespace {

const std::string kShipped = std::string(ZIA_PROGRAM_DIR) + "/ZIAADMIN.USA";

TFontSpec AdminFont(int pixels)
{
    TFontSpec font;
    font.Name = "DejaVu Sans";
    font.Height = -pixels;
    return font;
}

void Click(TAdminForm& form, const char* name) { form.findChild<QPushButton*>(name)->click(); }

void BM_OpenAdministration(benchmark::State& state)
{
    for (auto _ : state) {
        TAdminForm form(AdminFont(20), {});
        form.SetStartingAnswers(std::string(144, '*'));
        if (!form.LoadFile(kShipped)) state.SkipWithError("the shipped file did not load");
        form.SetItemCount(144);
        form.show();
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(form.VisiblePage());
        state.PauseTiming();
        form.close();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenAdministration)->Unit(benchmark::kMillisecond)->Iterations(20);

// Each iteration is one walk through the test: 143 page turns, each timed
// alone.  The time shown is the median turn of the walk; the slowest turn of
// every walk is the counter max_turn_ms.
void BM_PageTurn(benchmark::State& state)
{
    double slowest = 0;
    for (auto _ : state) {
        TAdminForm form(AdminFont(20), {});
        form.LoadFile(kShipped);
        form.show();
        Click(form, "HelpButton");
        std::vector<double> turns;
        for (int item = 1; item < 144; ++item) {
            QElapsedTimer timer;
            timer.start();
            Click(form, item % 2 ? "AnswerA" : "AnswerB");
            Click(form, "ItemRightButton");
            QCoreApplication::processEvents();
            turns.push_back(timer.nsecsElapsed() / 1e9);
        }
        if (form.CurrentItem() != 144) state.SkipWithError("the walk did not reach item 144");
        std::sort(turns.begin(), turns.end());
        slowest = std::max(slowest, turns.back());
        state.SetIterationTime(turns[turns.size() / 2]);
        form.close();
    }
    state.counters["max_turn_ms"] = slowest * 1000;
}
BENCHMARK(BM_PageTurn)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

// The backup a page turn writes: the edit dialog's record, with the test's
// answers, as a comma-delimited file beside the backup, renamed over it.
void BM_BackupWrite(benchmark::State& state)
{
    const QTemporaryDir folder;
    TDefaults settings;
    settings.BackupEnabled = true;
    settings.ImportDirectory = folder.path().toStdString();
    TDefaults* const previous = Program().Settings;
    Program().Settings = &settings;
    {
        TEditForm form;
        TRespData person;
        person.SetLastName("Abbott");
        person.SetFirstName("Ann");
        person.SetResponsesText(std::string(72, 'A') + std::string(72, 'B'));
        form.LoadRecord(person);
        if (form.BackupFileName().empty()) state.SkipWithError("no backup file could be made");
        for (auto _ : state) form.WriteBackupNow();
    }
    Program().Settings = previous;
}
BENCHMARK(BM_BackupWrite)->Unit(benchmark::kMicrosecond);

// A page turn with that backup written at the turn, as the edit dialog has
// it written: the median turn of a walk through the test.
void BM_PageTurnWithBackup(benchmark::State& state)
{
    const QTemporaryDir folder;
    TDefaults settings;
    settings.BackupEnabled = true;
    settings.ImportDirectory = folder.path().toStdString();
    TDefaults* const previous = Program().Settings;
    Program().Settings = &settings;
    {
        TEditForm edit;
        TRespData person;
        person.SetLastName("Abbott");
        edit.LoadRecord(person);
        for (auto _ : state) {
            TAdminForm form(AdminFont(20), {});
            form.SetBackupCallback([&edit] { edit.WriteBackupNow(); });
            form.LoadFile(kShipped);
            form.show();
            Click(form, "HelpButton");
            std::vector<double> turns;
            for (int item = 1; item < 144; ++item) {
                QElapsedTimer timer;
                timer.start();
                Click(form, item % 2 ? "AnswerA" : "AnswerB");
                Click(form, "ItemRightButton");
                QCoreApplication::processEvents();
                turns.push_back(timer.nsecsElapsed() / 1e9);
            }
            std::sort(turns.begin(), turns.end());
            state.SetIterationTime(turns[turns.size() / 2]);
            form.close();
        }
    }
    Program().Settings = previous;
}
BENCHMARK(BM_PageTurnWithBackup)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

void BM_HelpPageLargeFont(benchmark::State& state)
{
    TAdminForm form(AdminFont(60), {});
    form.LoadFile(kShipped);
    form.setFixedSize(800, 600);
    form.show();
    for (auto _ : state) {
        form.LayoutPages();
        QCoreApplication::processEvents();
    }
    form.close();
}
BENCHMARK(BM_HelpPageLargeFont)->Unit(benchmark::kMillisecond)->Iterations(50);

// Read aloud by the real espeak-ng (playing where there is a sound device):
// each iteration walks 40 items, timing each from Next pressed to the whole
// item text written into espeak-ng's standard input.  The time shown is the
// median of the walk; the slowest of every walk is the counter max_ms.
void BM_ReadAloudLatency(benchmark::State& state)
{
    if (!TSpeaker::VoiceInstalled(QStringLiteral("en-us"))) {
        state.SkipWithError("espeak-ng with the en-us voice is needed (scripts/install-deps)");
        return;
    }
    double slowest = 0;
    for (auto _ : state) {
        TAdminForm form(AdminFont(20), {});
        form.LoadFile(kShipped);
        form.SetReadAloud(QStringLiteral("en-us"));
        form.show();
        Click(form, "HelpButton");
        QCoreApplication::processEvents();
        std::vector<double> delays;
        for (int item = 1; item <= 40; ++item) {
            bool handedOver = false;
            const auto link =
                QObject::connect(form.Speaker(), &TSpeaker::TextHandedOver, [&] { handedOver = true; });
            Click(form, "AnswerA");
            QElapsedTimer timer;
            timer.start();
            Click(form, "ItemRightButton");
            QEventLoop loop;
            QTimer poll;
            QObject::connect(&poll, &QTimer::timeout, [&] {
                if (handedOver || timer.elapsed() > 2000) loop.quit();
            });
            poll.start(0);
            loop.exec();
            QObject::disconnect(link);
            if (!handedOver) {
                state.SkipWithError("espeak-ng never took the text");
                return;
            }
            delays.push_back(timer.nsecsElapsed() / 1e9);
        }
        std::sort(delays.begin(), delays.end());
        slowest = std::max(slowest, delays.back());
        state.SetIterationTime(delays[delays.size() / 2]);
        form.close();
    }
    state.counters["max_ms"] = slowest * 1000;
}
BENCHMARK(BM_ReadAloudLatency)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    InstallIdleDispatch();
    InstallFocusDispatch();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
