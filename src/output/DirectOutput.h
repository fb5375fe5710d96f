#pragma once
// Direct output of reports: the writing operations laid out straight onto the
// pages of a print job (a printer or a PDF file), without the on-screen
// document.  A small page-layout engine: word wrap within the paragraph's
// edges, alignment, centred lines collected until they end, tab stops, first
// and hanging indents, boxes with frames, rules and filled rectangles, and a
// new page when a line would fall below the bottom margin.
//
// A report run sets Destination and PDFFileName, calls PrepareDocument with
// the report's handler, then RunPrintJob: the job is set up from the settings
// (before-print), then the handler's ShowProgress and Step run until the
// report is complete (print), each writing operation drawing on the job's
// current page.
#include "app/Destination.h"
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/Defaults.h"
#include "output/OutputWriter.h"
#include "output/PageCanvas.h"

class TDirectOutput : public TOutputWriter {
public:
    // The settings are read when a job runs; the object must outlive this one.
    explicit TDirectOutput(const TDefaults& settings);
    ~TDirectOutput() override;

    // --- the job -------------------------------------------------------------
    // The printer or a PDF file; the Output window leaves the job as it was.
    void SetDestination(TDestination destination);
    TDestination Destination() const { return FDestination; }
    // The job's destination: the printer or a PDF file (the printer until set).
    TDestination JobDestination() const { return FJobDestination; }

    // A non-empty name also becomes the job's output file name; an empty one
    // leaves the output file name of the previous job.
    void SetPDFFileName(const std::string& name);
    const std::string& PDFFileName() const { return FPDFFileName; }
    const std::string& OutputFileName() const { return FOutputFileName; }

    // Paper source for page 1, and for the pages from 2 on.  Bin2 takes the
    // first non-empty Bin and keeps it.  During a printer job the bin is
    // selected at once.
    void SetBin(const std::string& name);
    void SetBin2(const std::string& name);
    const std::string& Bin() const { return FBin; }
    const std::string& Bin2() const { return FBin2; }

    // Makes the canvas of a printer job (the program gives the printer canvas;
    // without it, a printer job fails with an error).
    using TCanvasFactory = std::function<std::unique_ptr<TPageCanvas>()>;
    void SetPrinterCanvasFactory(TCanvasFactory factory) { PrinterCanvasFactory = std::move(factory); }
    // Shows a hint in the main window's status line ("Printing Report").
    std::function<void(const std::string&)> OnHint;
    // Name written into PDF files as their creator and producer when the
    // job's handler names no publisher of its own (a report names the
    // publisher of its report language).
    std::string PublisherName = "NorvaSoft";

    // Runs one job on the canvas of the job's destination: a PDF file named
    // OutputFileName(), or the printer.  Errors raised while the report is
    // written reach the caller unchanged; the job is then given up (a PDF file
    // is not written).
    void RunPrintJob();
    // The same on a canvas the caller provides (used by tests and tools).
    void RunPrintJob(TPageCanvas& canvas);

    // --- job events -----------------------------------------------------------
    void ReportPrinterBeforePrint(TPageCanvas& canvas);
    void ReportPrinterPrint(TPageCanvas& canvas);
    void ReportPrinterNewPage(int page);

    // --- job set-up operations --------------------------------------------------
    void SetMargins(double Top, double Bottom, double Left, double Right);
    // Paper whose name contains Name (ignoring case), else Letter; landscape
    // when Orientation > 0.
    void SetPaper(const std::string& Name, int Orientation);
    // From the Duplex setting: 1 one-sided, 2 long edge, 3 short edge; any
    // other value leaves the job as it is.
    void SetDuplex();

    // --- TOutputWriter -------------------------------------------------------
    void PrepareDocument(TOutputHandler* Handler) override;
    void WriteText(const std::string& Text, int Size, int Style, bool NewLine) override;
    void WriteBlankLine() override;
    void SetParagraph(int Align, int Borders, double FirstIndent, double LeftIndent, double RightIndent,
                      int Shading) override;
    void ResetParagraph() override;
    void BeginBox() override;
    void EndBox() override;
    void SetTab(int Kind, bool ClearFirst, double Position) override;
    void DrawBox(TColor Color, double X, double Y, double Width, double Height) override;
    double GetTextWidth() override;
    void PageBreak() override;
    void DuplexPageBreak() override;
    void GoToEnd() override;
    void GoToStart() override;
    void SavePosition() override;
    void RestorePosition() override;
    int GetPosition() override { return 0; }
    void ShowPosition(int Pos) override {}
    // Repainting concerns the on-screen document only.
    void SuspendPaint() override {}
    void ResumePaint() override {}
    void RefreshView() override {}
    void Repaginate() override {}
    void SetFont(const TOutputFont& Font) override;
    // Measured with the job canvas's own glyph widths, on the text as it is
    // drawn (Windows-1252); without a job, the estimate of every writer.
    double MeasureText(const std::string& Text, int Size, int Style) override;
    // Lines more lines, each written as WriteText(..., NewLine = true) lays
    // one out from here (a line already begun is the first of them), in the
    // face of the current font: true when none of them starts a new page.
    bool LinesFit(int Lines, int Size) override;

    // --- layout state (read by tests) --------------------------------------------
    TOutputHandler* Handler = nullptr;
    TPageCanvas* JobCanvas = nullptr;
    bool LineOpen = false;
    double FirstX = 0;
    double LeftX = 0;
    int ParaAlign = ALIGN_LEFT;
    int ParaBorders = 0;
    std::string PendingText;  // Windows-1252
    double LineMaxSize = 0;
    double LastLineTop = 0;
    double SavedX = 0, SavedLineTop = 0;
    double BoxTop = 0;

private:
    // The layout works on Windows-1252 text, one byte per character.
    // How many characters of S fit within Available inches right of the pen,
    // ending on a space unless all of S fits.  A tab counts as the jump to
    // its tab stop; afterTab lays a tab before S.
    std::size_t Fit(const std::string& S, double Available, bool afterTab = false);
    void Wrap(std::string T, bool NewLine);
    void PrintPiece(std::string P, bool NewLine);
    void EndLine();
    void OverflowCheck();
    // The point size WriteText writes Size in.
    double PointSize(int Size) const;

    const TDefaults& Settings;
    std::vector<double> FitWidths;  // how far each prefix reaches; kept so Fit does not allocate
    TDestination FDestination = TDestination::Screen;
    TDestination FJobDestination = TDestination::Printer;
    std::string FPDFFileName;
    std::string FOutputFileName;
    std::string FBin, FBin2;
    TCanvasFactory PrinterCanvasFactory;
};
