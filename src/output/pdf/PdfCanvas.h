#pragma once
// Our PDF renderer: a page canvas that writes one PDF 1.4 file per job.  The
// canvas turns drawing into page content (text, lines and rectangles, with
// the graphics state each needs) and hands each page, when it ends, to the
// file writer, which deflates it and keeps the file under a temporary name
// until the job completes: a failed job never leaves a half-written PDF nor
// replaces an existing one.  Fonts are the standard PDF fonts (Times,
// Helvetica, Courier in four faces), not embedded, WinAnsi encoded, with the
// width of every glyph declared: the same widths this canvas measures with,
// so every viewer puts text exactly where the layout did.
#include <string>
#include <vector>

#include "output/PageCanvas.h"
#include "output/pdf/PdfWriter.h"

class TPdfCanvas : public TPageCanvas {
public:
    explicit TPdfCanvas(std::string fileName);
    ~TPdfCanvas() override;

    // Written as the document's creator and producer.
    std::string Creator = "NorvaSoft";
    const std::string& FileName() const { return FWriter.FileName(); }

    double PageWidth() const override { return Landscape ? FPaperHeight : FPaperWidth; }
    double PageHeight() const override { return Landscape ? FPaperWidth : FPaperHeight; }
    bool SelectPaper(const std::string& name) override;
    void SetPaperCode(int code) override;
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
    int CurrentFontIndex();
    // Graphics state: each operator is written only when the value changes.
    void SetFillColor(TColor color);
    void SetStrokeColor(TColor color);
    void SetLineWidth(double width);
    void WriteDocumentObjects();

    TPdfWriter FWriter;
    // Objects every page refers to, set aside when the job starts.
    int FCatalogObject = 0, FPagesObject = 0, FResourcesObject = 0, FInfoObject = 0;
    std::vector<int> FPageObjects;
    bool FFontUsed[12] = {};
    double FPaperWidth = 8.5, FPaperHeight = 11;

    // The page being written, and the graphics state its operators have set.
    std::string FContent;
    int FContentFont = -1;
    double FContentSize = 0;
    long long FContentFill = -1, FContentStroke = -1;
    double FContentLineWidth = -1;

    // The font of the last measurement, so measuring stays a table look-up.
    std::string FMeasuredName;
    int FMeasuredFamily = 0;
};
