#pragma once
// The page canvas of a printer job, on QPrinter (CUPS on this platform).  The
// job set-up the report asks for (printer by name, copies, paper by name,
// bin, orientation, duplex, collation, job title) goes to the QPrinter before
// the job starts; text and shapes are painted with QPainter at the printer's
// resolution.  Text is measured with the printer's own font metrics, glyph by
// glyph and without kerning, so the layout and the painting agree.
#include <QFont>
#include <QPainter>
#include <QPrinter>
#include <map>
#include <memory>
#include <string>

#include "output/PageCanvas.h"

class TPrinterCanvas : public TPageCanvas {
public:
    // A job on the system's default printer.
    TPrinterCanvas();
    // A job on a printer the caller set up (for example Qt's PDF output).
    explicit TPrinterCanvas(std::unique_ptr<QPrinter> printer);
    ~TPrinterCanvas() override;

    QPrinter& Printer() { return *FPrinter; }

    void SetTitle(const std::string& title) override;
    bool SelectPrinter(const std::string& name) override;
    void SetCopies(int copies) override;
    void SetCollate(bool collate) override;
    void SetDuplex(TDuplexMode mode) override;
    bool SelectPaper(const std::string& name) override;
    void SetPaperCode(int code) override;
    void SetLandscape(bool landscape) override;
    bool SelectBin(const std::string& name) override;

    double PageWidth() const override;
    double PageHeight() const override;
    double CharWidth(unsigned char c) override;

protected:
    void LineMetrics(int& ascent, int& descent) override;
    void DrawText(double x, double baseline, std::string_view text) override;
    void DrawLine(double x1, double y1, double x2, double y2) override;
    void DrawRect(double x1, double y1, double x2, double y2) override;
    void StartJob() override;
    void StartPage() override;
    void FinishPage() override;
    void FinishJob() override;
    void CancelJob() override;

private:
    struct TFontMetrics {
        double Widths[256];   // inches
        int Ascent, Descent;  // thousandths of the size
    };
    const TFontMetrics& Metrics();
    QFont MakeFont() const;
    double Resolution() const;
    void UsePen();

    std::unique_ptr<QPrinter> FPrinter;
    QPainter Painter;
    std::map<std::string, TFontMetrics> MetricsCache;
    std::string CachedKey;
    const TFontMetrics* CachedMetrics = nullptr;
    bool FirstPage = true;
};
