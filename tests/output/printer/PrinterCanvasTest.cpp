// The printer canvas: the job set-up reaches QPrinter, a report printed to
// Qt's own PDF output lies where our PDF renderer puts it, and a page sent
// through the real CUPS PDF queue (scripts/start-cups) comes out with the
// same text.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPageLayout>
#include <QPageSize>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <thread>

#include "output/OutputTestSupport.h"
#include "support/PdfTools.h"
#include "support/ToolCheck.h"
#include "output/printer/PrinterCanvas.h"
#include "output/printer/PrinterExt.h"

namespace {

// Creates one QApplication for the whole process on the first call, and none if one already
// exists. argc and argv are static because QApplication needs them to stay valid for its whole
// life. The object is never deleted.
void NeedApplication()
{
    static int argc = 1;
    static char name[] = "test_output_printer";
    static char* argv[] = {name, nullptr};
    static QApplication* app = QApplication::instance() ? nullptr : new QApplication(argc, argv);
    (void)app;
}

// A high-resolution QPrinter that writes a PDF to the given path. Passing "/dev/null" gives a
// printer whose set-up can be checked without keeping the output.
std::unique_ptr<QPrinter> PdfPrinter(const std::string& path)
{
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(QString::fromStdString(path));
    return printer;
}

// One report body is used for both the PDF renderer and the printer canvas, so their pages can be
// compared word by word. It covers a right tab with a drawn rule, a boxed heading, tab columns and
// an indented italic paragraph.
void SampleReport(TOutputWriter& w)
{
    w.SetTab(TAB_RIGHT, true, 7);
    w.WriteText("ZIA Basic Report", 8, STYLE_BOLD, false);
    w.WriteText("\tPage: 1", 8, STYLE_NONE, true);
    w.DrawBox(0, 0, 0, 7, 0.01);
    w.GoToEnd();
    w.WriteBlankLine();
    w.BeginBox();
    w.WriteText("Your Interests", 14, STYLE_BOLD, true);
    w.EndBox();
    w.WriteBlankLine();
    w.SetTab(TAB_LEFT, true, 0.5);
    w.SetTab(TAB_RIGHT, false, 3);
    w.WriteText("\tMechanical\t23", 0, STYLE_NONE, true);
    w.WriteText("\tArtistic\t7", 0, STYLE_NONE, true);
    w.SetParagraph(ALIGN_LEFT, 0, 0, 0.2, 0, 0);
    w.WriteText("Zoë likes working with tools and machines.", 0, STYLE_ITALIC, true);
}

}  // namespace

TEST(PrinterCanvas, JobSetUpReachesThePrinter)
{
    NeedApplication();
    TPrinterCanvas canvas(PdfPrinter("/dev/null"));
    QPrinter& p = canvas.Printer();
    canvas.SetTitle("NorvaSoft for Windows");
    EXPECT_EQ(p.docName(), "NorvaSoft for Windows");
    EXPECT_TRUE(canvas.SelectPaper("a4"));
    EXPECT_EQ(p.pageLayout().pageSize().id(), QPageSize::A4);
    // The page width is in inches: A4 is 8.27 wide, and Letter in landscape is 11.
    EXPECT_NEAR(canvas.PageWidth(), 8.27, 0.01);
    EXPECT_FALSE(canvas.SelectPaper("No such paper"));
    canvas.SetPaperCode(1);
    EXPECT_EQ(p.pageLayout().pageSize().id(), QPageSize::Letter);
    canvas.SetLandscape(true);
    EXPECT_EQ(p.pageLayout().orientation(), QPageLayout::Landscape);
    EXPECT_DOUBLE_EQ(canvas.PageWidth(), 11);
    canvas.SetDuplex(TDuplexMode::ShortEdge);
    EXPECT_EQ(canvas.Duplex, TDuplexMode::ShortEdge);  // a PDF file has no duplex unit for QPrinter to set
    canvas.SetCopies(3);
    EXPECT_EQ(p.copyCount(), 3);
    canvas.SetCollate(false);
    EXPECT_FALSE(p.collateCopies());
    // Bin names are matched without regard to case. "Manual feed" maps to QPrinter::Manual.
    EXPECT_TRUE(canvas.SelectBin("LOWER"));
    EXPECT_EQ(p.paperSource(), QPrinter::Lower);
    EXPECT_TRUE(canvas.SelectBin("Manual feed"));
    EXPECT_EQ(p.paperSource(), QPrinter::Manual);
    EXPECT_FALSE(canvas.SelectBin("Tray 9"));
    EXPECT_EQ(p.paperSource(), QPrinter::Manual) << "an unknown bin leaves the bin";
}

TEST(PrinterCanvas, PrintedPageLiesWhereOurPdfPutsIt)
{
    NeedApplication();
    if (!HaveProgram("pdftotext")) ZIA_MISSING_TOOL("poppler-utils are needed");
    const std::string folder = MakeTempFolder();
    TDefaults settings = ProgramSettings();
    settings.PaperType = "Letter";

    // The reference file comes from our PDF renderer, with the same settings and body as the
    // printed one.
    WritePdf(settings, folder + "ours.pdf", SampleReport);

    TDirectOutput out(settings);
    TScriptHandler handler;
    handler.Writer = &out;
    handler.Body = SampleReport;
    out.SetPrinterCanvasFactory(
        [&] { return std::make_unique<TPrinterCanvas>(PdfPrinter(folder + "printed.pdf")); });
    out.SetDestination(TDestination::Printer);
    out.PrepareDocument(&handler);
    out.RunPrintJob();

    const auto ours = PdfLines(folder + "ours.pdf", 1);
    const auto printed = PdfLines(folder + "printed.pdf", 1);
    // The line and word counts are asserted before indexing, so the inner loops never read past
    // the shorter list.
    ASSERT_EQ(printed.size(), ours.size());
    for (std::size_t i = 0; i < ours.size(); ++i) {
        ASSERT_EQ(printed[i].size(), ours[i].size()) << i;
        for (std::size_t k = 0; k < ours[i].size(); ++k) {
            const TPdfWord &a = ours[i][k], &b = printed[i][k];
            EXPECT_EQ(b.Text, a.Text);
            // Same layout; the printer's Times (Liberation Serif) differs from
            // the standard Times by a few thousandths of an em per glyph.
            EXPECT_NEAR(b.XMin, a.XMin, 1.5) << a.Text;
            EXPECT_NEAR(b.XMax, a.XMax, 1.5) << a.Text;
            EXPECT_NEAR(b.YMax, a.YMax, 1.5) << a.Text;
        }
    }
}

TEST(PrinterCanvas, PageThroughTheCupsPdfQueue)
{
    NeedApplication();
    const std::string queue = TPrinterExt::FindPrinter("ZIA-PDF");
    if (queue.empty()) ZIA_MISSING_TOOL("no CUPS PDF queue (scripts/start-cups makes one)");
    if (!HaveProgram("pdftotext")) ZIA_MISSING_TOOL("poppler-utils are needed");
    const std::string folder = CupsPdfFolder();
    // Only PDFs written after this moment are considered, so files left in the queue's folder by
    // earlier runs are skipped.
    const auto started = std::filesystem::file_time_type::clock::now();

    TDefaults settings = ProgramSettings();
    settings.DefaultPrinter = "zia-pdf on cups";  // the name with its location, in other case
    settings.PaperType = "letter";
    TDirectOutput out(settings);
    TScriptHandler handler;
    handler.Writer = &out;
    // A stamp unique to this run. The line "Job <stamp>" picks out this job's PDF among any others
    // in the folder.
    const std::string stamp = std::to_string(std::chrono::system_clock::now().time_since_epoch().count());
    handler.Body = [&](TOutputWriter& w) {
        SampleReport(w);
        w.WriteText("Job " + stamp, 0, STYLE_NONE, true);
    };
    out.SetPrinterCanvasFactory([] { return std::make_unique<TPrinterCanvas>(); });
    out.SetDestination(TDestination::Printer);
    out.PrepareDocument(&handler);
    // Check the printer chosen by the job set-up before it prints.
    EXPECT_EQ(TPrinterExt::FindPrinter(settings.DefaultPrinter), queue);
    out.RunPrintJob();

    // cups-pdf writes the file once the job has gone through the queue.
    std::string text;
    // Polls up to 300 times at 200 ms each, about a minute, until a file with the stamp appears.
    for (int i = 0; i < 300 && text.find("Job " + stamp) == std::string::npos; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
            // The error_code overloads keep a missing folder or a file that vanishes from
            // throwing. A missing folder simply lists nothing.
            if (entry.path().extension() != ".pdf" || entry.last_write_time(ec) < started) continue;
            const std::string t = PdfText(entry.path().string());
            if (t.find("Job " + stamp) != std::string::npos) {
                text = t;
                // The matched file is removed so that later runs do not scan it again.
                std::filesystem::remove(entry.path(), ec);
                break;
            }
        }
    }
    ASSERT_NE(text.find("Job " + stamp), std::string::npos) << "no PDF from the queue in " << folder;
    for (const char* words : {"ZIA Basic Report", "Page: 1", "Your Interests", "Mechanical", "23", "Artistic",
                              "Zoë likes working with tools and machines."})
        EXPECT_NE(text.find(words), std::string::npos) << words << "\n" << text;
}
