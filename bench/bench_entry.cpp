// The response editor on Qt's offscreen platform: opening it (create, set the
// choices and responses, show, until each of the 144 boxes has painted once)
// and switching Errors only (the boxes hidden or shown, the focus moved, the
// window repainted).  The responses are half answered, as a clerk midway
// through an answer sheet has them.
//
// The respondent edit dialog: opening it (create, load the record, show,
// until the dialog has painted once), and one backup write (score, write
// the comma-delimited file, rename it over the backup), which runs while
// the clerk types.
#include <benchmark/benchmark.h>

#include "app/Program.h"
#include "app/Defaults.h"
#include "entry/EditForm.h"
#include "entry/ResponseEditForm.h"
#include "entry/FilteredEdit.h"
#include "entry/ResponseEdit.h"

#include <QApplication>
#include <QCheckBox>
#include <QSet>
#include <cstdlib>
#include <filesystem>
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

TRespData Respondent()
{
    TRespData record;
    record.SetLastName("Tremblay");
    record.SetFirstName("Luc");
    record.SetIDNumber("123456");
    record.SetGender("M");
    record.Age = 35;
    record.Responses = HalfAnswered();
    return record;
}

void BM_OpenEditDialog(benchmark::State& state)
{
    const TRespData record = Respondent();
    for (auto _ : state) {
        auto form = std::make_unique<TEditForm>();
        form->LoadRecord(record);
        TPaintWatch watch;
        form->installEventFilter(&watch);
        form->show();
        for (int i = 0; i < 1000 && watch.Painted.empty(); ++i) QCoreApplication::processEvents();
        if (watch.Painted.empty()) state.SkipWithError("the dialog did not paint");
        state.PauseTiming();
        form.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenEditDialog)->Unit(benchmark::kMillisecond);

void BM_WriteBackup(benchmark::State& state)
{
    char folder[] = "/tmp/zia-bench-backup-XXXXXX";
    if (!::mkdtemp(folder)) {
        state.SkipWithError("no scratch folder");
        return;
    }
    TDefaults settings;
    settings.BackupEnabled = true;
    settings.ImportDirectory = folder;
    TDefaults* previous = Program().Settings;
    Program().Settings = &settings;
    {
        TEditForm form;
        form.LoadRecord(Respondent());
        form.FirstNameEdit()->setText(QStringLiteral("Marc"));
        if (form.BackupFileName().empty()) state.SkipWithError("no backup name");
        for (auto _ : state) form.WriteBackupNow();
    }
    Program().Settings = previous;
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_WriteBackup)->Unit(benchmark::kMillisecond);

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
