// The print job around the layout engine: set-up from the settings, bins,
// duplex, the step loop, file names, and what a failed job leaves behind.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "OutputTestSupport.h"
#include "support/PdfTools.h"
#include "app/ZiaError.h"
#include "output/pdf/PdfCanvas.h"

namespace {

// A canvas that only records what the job asks of it.  Every glyph is a
// tenth of the size wide (1.1 points at 11 points).
class TRecordingCanvas : public TPageCanvas {
public:
    // Each request from the job in call order, such as "printer X", "paper X", "bin X for page N",
    // "text ...", "line", "rect", "start job" and "end job"; Logged looks entries up by exact
    // match.
    std::vector<std::string> Log;
    // SelectPaper matches these without regard to case and by substring, so "a4" picks "A4" and
    // "LEGAL" picks "Legal".
    std::vector<std::string> Papers = {"Letter", "Legal", "A4"};
    std::vector<std::string> Printers = {"Office Laser", "Front Desk Inkjet"};
    // These placeholders stay until a selection succeeds, so a test can tell a skipped or failed
    // selection from one that was made.
    std::string Paper = "(none)", Printer = "(default)";

    double PageWidth() const override { return 8.5; }
    double PageHeight() const override { return 11; }
    // The width is Font.Size / 10 / 72 inches. At 11 points that is 1.1 points, or about 0.0153
    // inch. Characters below 32 have no width, so tabs and line breaks add none.
    double CharWidth(unsigned char c) override { return c < 32 ? 0 : Font.Size / 10 / 72; }
    // Every request is logged, including one that fails. The match is exact, and the comma
    // expression stores the name before returning true.
    bool SelectPrinter(const std::string& name) override
    {
        Log.push_back("printer " + name);
        for (const auto& p : Printers)
            if (p == name) return Printer = p, true;
        return false;
    }
    // Both sides are upper-cased, and the first entry that contains the request wins, so the order
    // of Papers matters: "L" would pick "Letter" before "Legal".
    bool SelectPaper(const std::string& name) override
    {
        Log.push_back("paper " + name);
        for (const auto& p : Papers)
            if (UpperCase(p).find(UpperCase(name)) != std::string::npos) return Paper = p, true;
        return false;
    }
    // Only code 1 becomes "Letter"; any other code leaves "?".
    void SetPaperCode(int code) override
    {
        Log.push_back("paper code " + std::to_string(code));
        Paper = code == 1 ? "Letter" : "?";
    }
    // Outside a running job the entry says page 1. The result comes from the base class, so this
    // only adds the log entry.
    bool SelectBin(const std::string& name) override
    {
        Log.push_back("bin " + name + " for page " + std::to_string(JobRunning() ? PageNumber() : 1));
        return TPageCanvas::SelectBin(name);
    }
    // The page number current at each StartPage, in order.
    std::vector<int> PagesStarted;

protected:
    // Fixed metrics, so line heights in these tests do not depend on any real font.
    void LineMetrics(int& ascent, int& descent) override { ascent = 800, descent = 200; }
    void DrawText(double, double, std::string_view text) override
    {
        Log.push_back("text " + std::string(text));
    }
    void DrawLine(double, double, double, double) override { Log.push_back("line"); }
    void DrawRect(double, double, double, double) override { Log.push_back("rect"); }
    void StartJob() override { Log.push_back("start job"); }
    // Pages go here rather than into Log, so Log holds only requests and drawing.
    void StartPage() override { PagesStarted.push_back(PageNumber()); }
    void FinishPage() override {}
    void FinishJob() override { Log.push_back("end job"); }
    void CancelJob() override { Log.push_back("cancel job"); }

private:
    // Each char is cast to unsigned char before toupper, because a negative char value is
    // undefined for it.
    static std::string UpperCase(std::string s)
    {
        for (char& c : s) c = char(std::toupper((unsigned char)c));
        return s;
    }
};

// Whole-entry match, not a prefix: "printer " matches only a SelectPrinter call made with an empty
// name.
bool Logged(const TRecordingCanvas& c, const std::string& entry)
{
    return std::find(c.Log.begin(), c.Log.end(), entry) != c.Log.end();
}

// Settings is declared before Out, so it is built first and is ready when Out is constructed from
// it; SecondBinKeepsTheFirstBinEverSet changes job.Settings between runs and expects Out to see
// the change.
struct TJob {
    explicit TJob(const TDefaults& s) : Settings(s), Out(Settings) { Handler.Writer = &Out; }
    // Sets the body, then the destination, prepares the document with the handler, and runs the
    // job on the recording canvas. The tests without TJob follow the same order.
    void Run(TDestination destination, const std::function<void(TOutputWriter&)>& body = {})
    {
        Handler.Body = body;
        Out.SetDestination(destination);
        Out.PrepareDocument(&Handler);
        Out.RunPrintJob(Canvas);
    }
    TDefaults Settings;
    TDirectOutput Out;
    TScriptHandler Handler;
    TRecordingCanvas Canvas;
};

}  // namespace

// Every printer setting is given a value other than the default. The PDF job must still use one
// copy, no collation, simplex, portrait, Letter and the default printer, and make no bin request.
TEST(PrintJob, PdfIgnoresThePrinterSettings)
{
    TDefaults s = ProgramSettings();
    s.Copies = 3;
    s.Duplex = 2;
    s.Orientation = 1;
    s.PaperType = "Legal";
    s.Collate = true;
    s.DefaultPrinter = "Office Laser";
    s.PaperBin = "UPPER";
    TJob job(s);
    std::string hint;
    job.Out.OnHint = [&](const std::string& h) { hint = h; };
    job.Run(TDestination::PDF);
    EXPECT_EQ(hint, "Printing Report");
    EXPECT_EQ(job.Canvas.JobTitle, "NorvaSoft for Windows");
    EXPECT_EQ(job.Canvas.Copies, 1);
    EXPECT_FALSE(job.Canvas.Collate);
    EXPECT_EQ(job.Canvas.Duplex, TDuplexMode::Simplex);
    EXPECT_FALSE(job.Canvas.Landscape);
    EXPECT_EQ(job.Canvas.Paper, "Letter");
    EXPECT_EQ(job.Canvas.Printer, "(default)");
    // rfind with position 0 tests for a prefix: npos means the entry does not start with "bin".
    for (const auto& entry : job.Canvas.Log) EXPECT_EQ(entry.rfind("bin", 0), std::string::npos) << entry;
}

TEST(PrintJob, PrinterJobIsSetUpFromTheSettings)
{
    // Duplex 1 means simplex, 2 long edge and 3 short edge. A printer or paper that the canvas
    // lacks, such as "Tabloid", leaves its placeholder or "Letter".
    struct Case {
        std::string Printer, Paper;
        int Duplex, Orientation;
        std::string ChosenPrinter, ChosenPaper;
        TDuplexMode Mode;
    };
    const Case cases[] = {
        {"Office Laser", "a4", 2, 1, "Office Laser", "A4", TDuplexMode::LongEdge},
        {"No Such Printer", "Tabloid", 3, 0, "(default)", "Letter", TDuplexMode::ShortEdge},
        {"", "", 1, 0, "(default)", "Letter", TDuplexMode::Simplex},
        {"Office Laser", "LEGAL", 7, 0, "Office Laser", "Legal",
         TDuplexMode::Simplex},  // 7 leaves the job as it was
    };
    for (const Case& c : cases) {
        TDefaults s = ProgramSettings();
        s.DefaultPrinter = c.Printer;
        s.PaperType = c.Paper;
        s.Duplex = c.Duplex;
        s.Orientation = c.Orientation;
        s.Copies = 2;
        s.Collate = false;
        TJob job(s);
        job.Run(TDestination::Printer);
        EXPECT_EQ(job.Canvas.Printer, c.ChosenPrinter) << c.Printer;
        EXPECT_EQ(job.Canvas.Paper, c.ChosenPaper) << c.Paper;
        EXPECT_EQ(job.Canvas.Duplex, c.Mode) << c.Duplex;
        EXPECT_EQ(job.Canvas.Landscape, c.Orientation > 0);
        EXPECT_EQ(job.Canvas.Copies, 2);
        EXPECT_FALSE(job.Canvas.Collate);
        EXPECT_EQ(job.Canvas.JobTitle, "NorvaSoft for Windows");
        // Only the third case has an empty printer name. In it, this shows that SelectPrinter is
        // not called at all.
        EXPECT_EQ(Logged(job.Canvas, "printer "), false) << "an empty name keeps the default printer";
    }
}

// After a run with "Upper" and one with "Lower", Bin() reports "Lower" and Bin2() still reports
// "Upper", so page 2 is fed from the first bin ever set.
TEST(PrintJob, SecondBinKeepsTheFirstBinEverSet)
{
    TDefaults s = ProgramSettings();
    s.PaperBin = "Upper";
    TJob job(s);
    const auto twoPages = [](TOutputWriter& w) {
        w.WriteText("one", 0, 0, true);
        w.PageBreak();
        w.WriteText("two", 0, 0, true);
    };
    job.Run(TDestination::Printer, twoPages);
    EXPECT_TRUE(Logged(job.Canvas, "bin Upper for page 1"));
    EXPECT_TRUE(Logged(job.Canvas, "bin Upper for page 2"));

    job.Settings.PaperBin = "Lower";
    // Cleared so that the checks on the second run cannot match entries left by the first.
    job.Canvas.Log.clear();
    job.Run(TDestination::Printer, twoPages);
    EXPECT_EQ(job.Out.Bin(), "Lower");
    EXPECT_EQ(job.Out.Bin2(), "Upper");
    EXPECT_TRUE(Logged(job.Canvas, "bin Lower for page 1"));
    EXPECT_TRUE(Logged(job.Canvas, "bin Upper for page 2"));
}

// The page number after the body shows whether the break began a page: duplex 1 stays on page 1,
// while 2 and 3 move to page 2.
TEST(PrintJob, DuplexPageBreakOnlyOnTwoSidedJobs)
{
    for (int duplex : {1, 2, 3}) {
        TDefaults s = ProgramSettings();
        s.Duplex = duplex;
        TJob job(s);
        job.Run(TDestination::Printer, [](TOutputWriter& w) {
            w.WriteText("front", 0, 0, true);
            w.DuplexPageBreak();
        });
        EXPECT_EQ(job.Canvas.PageNumber(), duplex == 1 ? 1 : 2) << duplex;
    }
}

TEST(PrintJob, StepsRunWithProgressUntilTheReportIsComplete)
{
    // Step returns true once the report is complete. Here that happens on the third call, when
    // Calls holds six entries.
    class TCountingHandler : public TOutputHandler {
    public:
        std::vector<std::string> Calls;
        TOutputWriter* Writer = nullptr;
        void ShowProgress() override { Calls.push_back("progress"); }
        bool Step() override
        {
            Calls.push_back("step");
            // Calls.size() / 2 numbers the steps: the first call has 2 entries and writes "step
            // 1", and the third has 6 and writes "step 3".
            Writer->WriteText("step " + std::to_string(Calls.size() / 2), 0, 0, true);
            return Calls.size() == 6;
        }
    };
    TDefaults s = ProgramSettings();
    TDirectOutput out(s);
    TCountingHandler handler;
    handler.Writer = &out;
    TRecordingCanvas canvas;
    out.SetDestination(TDestination::Printer);
    out.PrepareDocument(&handler);
    out.RunPrintJob(canvas);
    // Progress comes before every step and never after the last one.
    EXPECT_EQ(handler.Calls,
              (std::vector<std::string>{"progress", "step", "progress", "step", "progress", "step"}));
    EXPECT_TRUE(Logged(canvas, "text step 3"));
    EXPECT_EQ(canvas.Log.back(), "end job");
    EXPECT_EQ(out.JobCanvas, nullptr) << "no canvas outside a job";
    out.WriteText("outside a job", 0, 0, true);  // does nothing, does not crash
}

TEST(PrintJob, FileNameRules)
{
    TDefaults s = ProgramSettings();
    TDirectOutput out(s);
    out.SetDestination(TDestination::PDF);
    out.SetPDFFileName("/reports/a.pdf");
    EXPECT_EQ(out.OutputFileName(), "/reports/a.pdf");
    out.SetPDFFileName("");
    EXPECT_EQ(out.OutputFileName(), "/reports/a.pdf") << "an empty name keeps the previous one";
    // The Screen destination changes neither the job destination nor the file name.
    out.SetDestination(TDestination::Screen);
    EXPECT_EQ(out.JobDestination(), TDestination::PDF) << "the Output window leaves the job as it was";
    EXPECT_EQ(out.OutputFileName(), "/reports/a.pdf");
    // Switching to Printer clears the output name. A PDF name set while printing still takes
    // effect when the destination goes back to PDF.
    out.SetDestination(TDestination::Printer);
    EXPECT_EQ(out.JobDestination(), TDestination::Printer);
    EXPECT_EQ(out.OutputFileName(), "");
    out.SetPDFFileName("/reports/b.pdf");
    out.SetDestination(TDestination::PDF);
    EXPECT_EQ(out.OutputFileName(), "/reports/b.pdf");
}

// RunPrintJob without a canvas needs a printer canvas factory for Printer and a file name for PDF.
// Without them it throws ZiaIOError.
TEST(PrintJob, PrinterWithoutCanvasAndPdfWithoutNameAreErrors)
{
    TDefaults s = ProgramSettings();
    TDirectOutput out(s);
    out.SetDestination(TDestination::Printer);
    EXPECT_THROW(out.RunPrintJob(), ZiaIOError);
    out.SetDestination(TDestination::PDF);
    EXPECT_THROW(out.RunPrintJob(), ZiaIOError);
    out.SetDestination(TDestination::Printer);
    out.SetPrinterCanvasFactory([] { return std::make_unique<TRecordingCanvas>(); });
    EXPECT_NO_THROW(out.RunPrintJob());
}

// The body throws after writing a page. The error must reach the caller with e.what() formatted as
// "code|message", the earlier file must keep its bytes, and no other file may appear.
TEST(PrintJob, FailedJobLeavesNoFileAndKeepsTheOldOne)
{
    const std::string dir = MakeTempFolder();
    const std::string path = dir + "report.pdf";
    {
        std::ofstream old(path);
        old << "previous report";
    }
    TDefaults s = ProgramSettings();
    TDirectOutput out(s);
    TScriptHandler handler;
    handler.Writer = &out;
    handler.Body = [](TOutputWriter& w) {
        w.WriteText("half a report", 0, 0, true);
        w.PageBreak();
        throw ZiaError(3525, "Incorrect test imported");
    };
    out.SetDestination(TDestination::PDF);
    out.PrepareDocument(&handler);
    out.SetPDFFileName(path);
    try {
        out.RunPrintJob();
        FAIL() << "the error must reach the caller";
    } catch (const ZiaError& e) {
        EXPECT_EQ(std::string(e.what()), "3525|Incorrect test imported");
    }
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "previous report");
    // -A also lists dot-files, so a hidden temporary file left behind would show up here.
    EXPECT_EQ(RunCommand("ls -A '" + dir + "'"), "report.pdf\n") << "no temporary file left";

    // A file in a folder that does not exist must fail with ZiaIOError, not with the body's error.
    out.SetPDFFileName(dir + "no/such/folder/report.pdf");
    handler.Body = [](TOutputWriter& w) { w.WriteText("text", 0, 0, true); };
    EXPECT_THROW(out.RunPrintJob(), ZiaIOError);
}
