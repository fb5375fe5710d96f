#pragma once
// Our PDF renderer: a page canvas that writes one PDF 1.4 file per job.
// Page contents are deflated with zlib at the best compression level and
// written to a temporary file beside the target as each page ends; the file
// takes its name only when the job completes, so a failed job never leaves a
// half-written PDF nor replaces an existing one.  Fonts are the standard PDF
// fonts (Times, Helvetica, Courier in four faces), not embedded, WinAnsi
// encoded, with the width of every glyph declared: the same widths this canvas
// measures with, so every viewer puts text exactly where the layout did.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "output/PageCanvas.h"

class TPdfCanvas : public TPageCanvas {
public:
    explicit TPdfCanvas(std::string fileName);
    ~TPdfCanvas() override;

    // Written as the document's creator and producer.
    std::string Creator = "NorvaSoft";
    const std::string& FileName() const { return FFileName; }

    double PageWidth() const override { return Landscape ? PaperHeight : PaperWidth; }
    double PageHeight() const override { return Landscape ? PaperWidth : PaperHeight; }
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
    int BeginObject();
    void BeginObject(int number);
    void Write(const std::string& s);
    void Num(std::string& out, double v);
    void ColorOps(std::string& out, TColor color, const char* op);
    void CloseFile();

    std::unique_ptr<struct z_stream_s> Deflater;
    std::string Packed;
    std::string FFileName;
    std::string TempName;
    std::FILE* File = nullptr;
    long long Offset = 0;
    std::vector<long long> ObjectOffsets;  // index = object number; 0 = not written yet
    std::vector<int> PageObjects;
    bool FontUsed[12] = {};
    double PaperWidth = 8.5, PaperHeight = 11;

    // The page being written, and the graphics state its operators have set.
    std::string Content;
    int ContentFont = -1;
    double ContentSize = 0;
    long long ContentFill = -1, ContentStroke = -1;
    double ContentLineWidth = -1;

    // The font of the last measurement, so measuring stays a table look-up.
    std::string MeasuredName;
    int MeasuredFamily = 0;
};
