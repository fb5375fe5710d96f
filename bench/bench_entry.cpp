// The response editor on Qt's offscreen platform: opening it (create, set the
// choices and responses, show, until each of the 144 boxes has painted once)
// and switching Errors only (the boxes hidden or shown, the focus moved, the
// window repainted).  The responses are half answered, as a clerk midway
// through an answer sheet has them.
#include <benchmark/benchmark.h>

#include "entry/ResponseEditForm.h"
#include "entry/WinREdit.h"

#include <QApplication>
#include <QCheckBox>
#include <QSet>
#include <memory>

namespace {

const QString kChoices = QStringLiteral(" : |A:A|B:B");

TResponses HalfAnswered()
{
    TResponses responses;
    responses.fill('*');
    for (int i = 0; i < ZIA_ITEMS; i += 2) responses[i] = i % 3 ? 'A' : 'B';
    return responses;
}

// Notes which boxes have painted.
class TPaintWatch : public QObject {
public:
    QSet<QObject*> Painted;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) Painted.insert(watched);
        return false;
    }
};

// Large enough to show every box, whatever the offscreen screen's size.
constexpr QSize kWholeEditor(1000, 620);

void BM_OpenResponseEditor(benchmark::State& state)
{
    const TResponses responses = HalfAnswered();
    for (auto _ : state) {
        auto form = std::make_unique<TResponseEditForm>();
        form->SetChoices(kChoices);
        form->SetResponses(responses);
        TPaintWatch watch;
        for (TResponseEdit* box : form->findChildren<TResponseEdit*>()) box->installEventFilter(&watch);
        form->resize(kWholeEditor);
        form->show();
        for (int i = 0; i < 1000 && watch.Painted.size() < ZIA_ITEMS; ++i) QCoreApplication::processEvents();
        if (watch.Painted.size() < ZIA_ITEMS) state.SkipWithError("not every box painted");
        state.PauseTiming();
        form.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenResponseEditor)->Unit(benchmark::kMillisecond);

void BM_ToggleErrorsOnly(benchmark::State& state)
{
    TResponseEditForm form;
    form.SetChoices(kChoices);
    form.SetResponses(HalfAnswered());
    form.resize(kWholeEditor);
    form.show();
    for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
    for (auto _ : state) {
        form.ErrorsOnlyCheck()->toggle();
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_ToggleErrorsOnly)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
