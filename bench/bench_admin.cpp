// The administration window on Qt's offscreen platform: opening it (create,
// load the shipped ZIAADMIN.USA, the help page shown), a page turn (an answer
// and Next, the next item laid out), and the help page laid out in a
// 60-pixel font at 800 x 600, where its text must shrink to fit.
#include <benchmark/benchmark.h>

#include "admin/ZIAAdmin.h"
#include "platform/Focus.h"
#include "platform/Idle.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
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
