// The Output window on Qt's offscreen platform: the Extended report of a
// sample respondent written on screen with painting suspended, into an empty
// document and into one that already holds 100 such reports; that document
// saved as RTF and opened again; at page 500, one repaint while scrolling and
// one typed character.  Printing 100 pages of that document to Qt's PDF
// printer (first page, per page, Cancel), Find Next across it, and Replace
// All of 1,000 occurrences.
#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QScrollBar>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "app/Defaults.h"
#include "data/RespData.h"
#include "output/window/OutputForm.h"
#include "output/window/RichText.h"
#include "output/window/TextFindDialog.h"
#include "output/window/PrintForm.h"
#include "platform/qt/FileDialog.h"
#include "platform/qt/MessageBox.h"
#include "report_run/ReportChoice.h"
#include "scoring/ZIAScoreResp.h"

namespace {

// One scored sample respondent plus the settings used by every form here, built once through
// Sample(). Scorer holds a pointer to Record, so the object must not move, and the static in
// Sample() ensures that.
struct TSample {
    TRespData Record;
    TZIAScoreResp Scorer;
    TDefaults Settings;
    TSample()
    {
        Record.SetLastName("Lindqvist");
        Record.SetFirstName("Mara");
        Record.SetIDNumber("20417");
        Record.SetGender("F");
        Record.Age = 17;
        std::string responses;
        const std::string cycle = "ABBABAABBBAABAAB";
        // 144 responses repeating the 16-letter cycle nine times. Response i is cycle[i % 16], so
        // response 17 is 'B'.
        for (int i = 0; i < 144; ++i) responses += cycle[i % cycle.size()];
        Record.SetResponsesText(responses);
        Scorer.SetRespData(&Record);
        // Scored once here, so WriteReport times writing the report and not scoring.
        Scorer.Score();
        Settings.LeftMargin = Settings.RightMargin = 0.75f;
        Settings.TopMargin = Settings.BottomMargin = 0.5f;
        Settings.OutputFont.Name = "Times New Roman";
        Settings.OutputFont.Size = 11;
        Settings.PaperType = "Letter";
        Settings.OutputDirectory = std::filesystem::temp_directory_path().string();
    }
};

TSample& Sample()
{
    static TSample sample;
    return sample;
}

// One Extended report on screen, the way the report run writes it.
void WriteReport(TOutputForm& form)
{
    TSample& s = Sample();
    // A fresh Extended handler is made for each report and tied to the form and the shared sample.
    auto handler = CreateReportHandler(ReportTypeExtended, ReportLanguageUS);
    handler->SetOutput(&form);
    handler->Prepare(&s.Record, &s.Scorer, &s.Settings);
    handler->SetDestination(TDestination::Screen);
    // The document is prepared with this handler before GoToEnd, so in Big each new report follows
    // the ones already there.
    form.PrepareDocument(handler.get());
    form.GoToEnd();
    form.SuspendPaint();
    // Step returns true when the report is finished. The cap of 200 steps ends the loop even if
    // that never happens.
    for (int steps = 0; steps < 200 && !handler->Step(); ++steps) {}
    form.ResumePaint();
}

std::unique_ptr<TOutputForm> NewForm()
{
    // Every form shares Sample().Settings, so all of them lay out with the same margins, font and
    // paper.
    auto form = std::make_unique<TOutputForm>(Sample().Settings);
    form->resize(900, 700);
    // With BENCH_HIDDEN set, the form is never shown or made active, which times the same work
    // without a visible window.
    if (!std::getenv("BENCH_HIDDEN")) {
        form->show();
        form->SetActive(true);
    }
    // Lets the show and resize events run before anything is timed.
    QApplication::processEvents();
    return form;
}

// A window holding 100 reports, made once and gone before the application.
std::unique_ptr<TOutputForm> GBig;
// Built on first use by whichever benchmark needs it first, then shared. Benchmarks that write
// into it change what later ones see.
TOutputForm& Big()
{
    if (!GBig) {
        GBig = NewForm();
        for (int i = 0; i < 100; ++i) WriteReport(*GBig);
    }
    return *GBig;
}

void BM_ReportIntoEmptyDocument(benchmark::State& state)
{
    auto form = NewForm();
    for (auto _ : state) {
        state.PauseTiming();
        // Timing is paused here, so resetting the buffer is not measured, only the report.
        form->Editor().SetTerBuffer();
        state.ResumeTiming();
        WriteReport(*form);
    }
    state.counters["pages"] = form->Editor().PageCount();
}
BENCHMARK(BM_ReportIntoEmptyDocument)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_ReportInto100Reports(benchmark::State& state)
{
    TOutputForm& form = Big();
    // Read before the loop. Each iteration adds one report to Big, so 3 iterations times 3
    // repetitions leave it with 109 reports, and the count grows between repetitions.
    state.counters["pages before"] = form.Editor().PageCount();
    for (auto _ : state) WriteReport(form);
}
BENCHMARK(BM_ReportInto100Reports)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

std::string BigFile()
{
    // The process id in the name keeps concurrent runs from sharing a file. The PDF benchmarks use
    // this name with ".pdf" appended.
    return (std::filesystem::temp_directory_path() /
            ("zia-bench-output-" + std::to_string(::getpid()) + ".RTF"))
        .string();
}

void BM_Save100Reports(benchmark::State& state)
{
    TOutputForm& form = Big();
    const std::string name = BigFile();
    for (auto _ : state) {
        // The file name and changed flag are set before every save, so each iteration starts from
        // the same state.
        form.SetFileName(name);
        form.SetReportChanged(true);
        if (!form.SaveDocument(false, false, false)) state.SkipWithError("save failed");
    }
    state.counters["bytes"] = double(std::filesystem::file_size(name));
}
BENCHMARK(BM_Save100Reports)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

// Reads the file that BM_Save100Reports wrote, so it relies on that benchmark having run earlier
// in this process.
void BM_Open100Reports(benchmark::State& state)
{
    auto form = NewForm();
    const std::string name = BigFile();
    for (auto _ : state) {
        // Cleared so that opening does not meet a pending change in the form's current document.
        form->SetReportChanged(false);
        form->OpenDocument(name);
        // Laid out to the end, as the page count needs.
        benchmark::DoNotOptimize(form->Editor().PageCount());
    }
    state.counters["pages"] = form->Editor().PageCount();
}
BENCHMARK(BM_Open100Reports)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

void BM_RepaintAtPage500(benchmark::State& state)
{
    TOutputForm& form = Big();
    TRichText& editor = form.Editor();
    QScrollBar* bar = editor.verticalScrollBar();
    // Index 499 is page 500, counting from 0.
    const int top = editor.PageTopInView(499);
    int step = 0;
    for (auto _ : state) {
        // Alternates between top and top + 40 (step 0 is top, step 1 is top + 40, step 2 is top
        // again), so each repaint follows a real scroll. repaint() paints at once instead of
        // queueing.
        bar->setValue(top + (step++ % 2) * 40);
        editor.viewport()->repaint();
    }
}
BENCHMARK(BM_RepaintAtPage500)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

void BM_TypeAtPage500(benchmark::State& state)
{
    TOutputForm& form = Big();
    TRichText& editor = form.Editor();
    // Focus on the editor, so the key event is handled as typing.
    editor.setFocus();
    // The point is x 2000, y 499 × 15840 + 3000 = 7,907,160 in layout coordinates. FuzzyHit
    // returns the nearest position even when the point is not on text.
    const int pos =
        editor.Document().documentLayout()->hitTest(QPointF(2000, 499.0 * 15840 + 3000), Qt::FuzzyHit);
    editor.SetTerCursorPos(pos);
    for (auto _ : state) {
        QKeyEvent key(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
        QApplication::sendEvent(&editor, &key);
        // BENCH_NOPAINT leaves out the repaint, so only the edit is timed.
        if (!std::getenv("BENCH_NOPAINT")) editor.viewport()->repaint();
    }
    // Each iteration inserts one 'x' into Big, so this count reflects all the typing done so far.
    state.counters["pages"] = editor.PageCount();
}
BENCHMARK(BM_TypeAtPage500)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

std::unique_ptr<QPrinter> PdfPrinter()
{
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(QString::fromStdString(BigFile() + ".pdf"));
    return printer;
}

// Takes its argument by copy so it can sort. An even count returns the upper middle value, so {1,
// 2, 3, 4} gives 3; an empty vector gives 0.
double Median(std::vector<double> values)
{
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// 100 pages of the 600-page document: from the call to the first page done,
// and each page after it.
void BM_Print100Pages(benchmark::State& state)
{
    TOutputForm& form = Big();
    std::vector<double> firsts, pages;
    for (auto _ : state) {
        auto printer = PdfPrinter();
        QElapsedTimer clock;
        clock.start();
        qint64 last = 0;
        // Called for each printed page. Page 1 records the time since the print began, and each
        // later page records the time since the previous call. It captures clock and last by
        // reference.
        const auto previous = TPrintForm::SetPageHook([&](TPrintForm&, int page, int) {
            const qint64 now = clock.nsecsElapsed();
            if (page == 1) firsts.push_back(now / 1e6);
            else pages.push_back((now - last) / 1e6);
            last = now;
        });
        form.PrintPages(*printer, 1, 100, 1, false, true);
        // Puts back the earlier hook, so this lambda is never called after its captured locals are
        // gone.
        TPrintForm::SetPageHook(previous);
    }
    state.counters["first page ms"] = Median(firsts);
    state.counters["median page ms"] = Median(pages);
    std::error_code ec;
    std::filesystem::remove(BigFile() + ".pdf", ec);
}
BENCHMARK(BM_Print100Pages)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

// Cancel pressed while page 3 prints: the time until the print returns.
void BM_PrintCancel(benchmark::State& state)
{
    TOutputForm& form = Big();
    std::vector<double> answers;
    for (auto _ : state) {
        auto printer = PdfPrinter();
        QElapsedTimer clock;
        // The clock starts only when page 3 begins, just before Cancel is clicked, so the time
        // runs from the click to PrintPages returning.
        const auto previous = TPrintForm::SetPageHook([&](TPrintForm& f, int page, int) {
            if (page != 3) return;
            clock.start();
            f.findChild<QPushButton*>(QStringLiteral("CancelButton"))->click();
        });
        form.PrintPages(*printer, 1, 100, 1, false, true);
        answers.push_back(clock.nsecsElapsed() / 1e6);
        TPrintForm::SetPageHook(previous);
    }
    state.counters["cancel answered ms"] = Median(answers);
}
BENCHMARK(BM_PrintCancel)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

// A text that is nowhere: the search goes through all 600 pages.
void BM_FindNextAcross600Pages(benchmark::State& state)
{
    TOutputForm& form = Big();
    TRichText& editor = form.Editor();
    for (auto _ : state) {
        // The cursor goes back to the start every iteration, so each search runs from the top of
        // the document.
        editor.SetTerCursorPos(0);
        benchmark::DoNotOptimize(editor.TerSearchReplace("no such words here", "", TER_SEARCH, 0));
    }
    state.counters["pages"] = editor.PageCount();
}
BENCHMARK(BM_FindNextAcross600Pages)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

// Replace All of 1,000 occurrences, answered All at the first question.
void BM_ReplaceAll1000(benchmark::State& state)
{
    auto form = NewForm();
    // Any question that offers Yes to All is answered with it, and anything else with Ok. The
    // script in force before is kept and restored after the loop.
    const auto previous = SetMessageScript([](const TShownMessage& m) {
        return m.Buttons.testFlag(QMessageBox::YesToAll) ? QMessageBox::YesToAll : QMessageBox::Ok;
    });
    // The dialog is opened once, outside the loop, and its find and replace fields are filled
    // through their object names.
    form->ShowReplace();
    TTextFindDialog* dialog = form->ReplaceDialog();
    dialog->findChild<QLineEdit*>(QStringLiteral("FindEdit"))->setText(QStringLiteral("target"));
    dialog->findChild<QLineEdit*>(QStringLiteral("ReplaceEdit"))->setText(QStringLiteral("replacement"));
    for (auto _ : state) {
        state.PauseTiming();
        form->SetReportChanged(false);
        // Untimed set-up: the buffer is reset, then 1,000 lines each holding "target" once are
        // inserted, so every run replaces exactly 1,000 occurrences starting from the top.
        form->Editor().SetTerBuffer();
        std::string text;
        for (int i = 0; i < 1000; ++i)
            text += "Line " + std::to_string(i) + " holds the target word once.\r\n";
        form->InsertText(text);
        form->GoToStart();
        state.ResumeTiming();
        // Only the Replace All click is timed.
        dialog->findChild<QPushButton*>(QStringLiteral("ReplaceAllButton"))->click();
    }
    SetMessageScript(previous);
    dialog->hide();
}
BENCHMARK(BM_ReplaceAll1000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Nothing waits for a person.
    SetMessageScript([](const TShownMessage&) { return QMessageBox::No; });
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    // Big is destroyed here, while QApplication still exists.
    GBig.reset();
    // BENCH_KEEP_RTF keeps the saved document, to time another program on it.
    std::error_code ec;
    // The removal uses the error_code overload, so a missing file, as when no save ran, does not
    // throw.
    if (std::getenv("BENCH_KEEP_RTF")) std::printf("kept %s\n", BigFile().c_str());
    else std::filesystem::remove(BigFile(), ec);
    return 0;
}
