// Writing a six-page report (about 2,000 words, 40 rules and boxes, 12 bars)
// to a PDF file through the direct back end, and, side by side in the same
// run, LibreOffice headless turning the same report (as RTF) into PDF, in two
// ways: one soffice started for each report (a cold start per report, as a
// program calling it per respondent would), and one soffice converting 100
// reports in one call (timed per report), which leaves out the start-up.
//
//   bench_pdf --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
//
// The files go to a folder under $TMPDIR, removed at the end unless
// ZIA_KEEP_TEST_FILES is set.
//
// Every benchmark runs a fixed number of iterations, so no calibration run is
// timed.  At the end the program prints the median per report of each and the
// two ratios.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/TextCodec.h"
#include "app/Defaults.h"
#include "output/DirectOutput.h"

namespace {

const char* const kVocabulary[] = {
    "interest", "career",  "people",     "working", "outdoors",  "mechanical", "artistic", "helping",
    "scale",    "results", "activities", "enjoy",   "compared",  "others",     "score",    "high",
    "average",  "choose",  "jobs",       "often",   "prefer",    "counsellor", "report",   "about",
    "with",     "their",   "and",        "the",     "of",        "to",         "in",       "for",
    "on",       "your",    "training",   "school",  "community", "science",    "business", "music"};

std::string Sentence(unsigned& seed, int words)
{
    std::string s;
    for (int i = 0; i < words; ++i) {
        seed = seed * 1103515245u + 12345u;
        std::string w = kVocabulary[(seed >> 16) % (sizeof kVocabulary / sizeof *kVocabulary)];
        if (i == 0) w[0] = char(w[0] - 'a' + 'A');
        s += (i ? " " : "") + w;
    }
    return s + ". ";
}

// The report: six pages, each with a header and its rule, a boxed title,
// paragraphs, and four rules; two pages carry a table of six scales with bars.
// 6 x 345 words, 6 boxes + 6 header rules + 24 rules + 4 table rules = 40, 12 bars.
void WriteSampleReport(TOutputWriter& w)
{
    unsigned seed = 7;
    for (int page = 1; page <= 6; ++page) {
        if (page > 1) w.PageBreak();
        w.SetTab(TAB_RIGHT, true, 7);
        w.WriteText("ZIA Basic Report for Zoë Tremblay", 8, STYLE_BOLD, false);
        w.WriteText("\tPage: " + std::to_string(page), 8, STYLE_NONE, true);
        w.DrawBox(0, 0, 0, 7, 0.01);
        w.GoToEnd();
        w.WriteBlankLine();
        w.BeginBox();
        w.WriteText("Section " + std::to_string(page) + ": Your Interests", 14, STYLE_BOLD, true);
        w.EndBox();
        w.WriteBlankLine();
        for (int para = 0; para < 3; ++para) {
            w.SetParagraph(ALIGN_LEFT, 0, 0, para == 2 ? 0.2 : 0, 0, 0);
            std::string text;
            for (int s = 0; s < 10; ++s) text += Sentence(seed, 10 + s % 3);
            w.WriteText(text, 0, STYLE_NONE, true);  // about 110 words
            w.WriteBlankLine();
            w.DrawBox(0x808080, 0, 0, 7, 0.01);
            w.GoToEnd();
        }
        w.ResetParagraph();
        w.WriteText(Sentence(seed, 12), 0, STYLE_ITALIC, true);
        w.DrawBox(0, 0, 0, 7, 0.01);
        w.GoToEnd();
        if (page == 2 || page == 4) {
            w.WriteBlankLine();
            w.SetTab(TAB_LEFT, true, 0.25);
            w.SetTab(TAB_RIGHT, false, 2.5);
            for (int scale = 1; scale <= 6; ++scale) {
                w.WriteText("\tScale " + std::to_string(scale) + "\t" + std::to_string(scale * 4), 0,
                            STYLE_NONE, true);
                w.DrawBox(RGBColor(40, 80, 160), 2.75, -0.12, 0.15 * scale * 4 / 4.0 + 0.2, 0.1);
                w.GoToEnd();
            }
            w.DrawBox(0, 0, 0.05, 7, 0.01);
            w.GoToEnd();
            w.DrawBox(0, 2.75, 0.05, 4, 0.01);
            w.GoToEnd();
        }
    }
}

// The same calls written as RTF, for LibreOffice to lay out.  Rules become
// bottom borders and bars shaded paragraphs, which is as close as RTF comes.
class TRtfWriter : public TOutputWriter {
public:
    std::string Rtf = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\froman Times New Roman;}}"
                      "\\paperw12240\\paperh15840\\margl1080\\margr1080\\margt720\\margb720\\f0\\fs22\n";
    std::string Tabs;
    int Align = ALIGN_LEFT;
    void PrepareDocument(TOutputHandler*) override {}
    void WriteText(const std::string& Text, int Size, int Style, bool NewLine) override
    {
        const int size = Size <= 0 ? 11 - Size : Size;
        Rtf += "{\\fs" + std::to_string(size * 2) + (Style & STYLE_BOLD ? "\\b" : "") +
               (Style & STYLE_ITALIC ? "\\i" : "") + " ";
        for (unsigned char c : Utf8ToCp1252(Text)) {
            if (c == '\t') Rtf += "\\tab ";
            else if (c == '\\' || c == '{' || c == '}') Rtf += std::string("\\") + char(c);
            else if (c >= 128) {
                char hex[8];
                std::snprintf(hex, sizeof hex, "\\'%02x", c);
                Rtf += hex;
            } else Rtf += char(c);
        }
        Rtf += "}";
        if (NewLine) Rtf += "\\par\n";
    }
    void WriteBlankLine() override { WriteText("", 8, 0, true); }
    void SetParagraph(int A, int Borders, double First, double Left, double Right, int) override
    {
        Align = A;
        Rtf += "\\pard" +
               std::string(A == ALIGN_CENTER  ? "\\qc"
                           : A == ALIGN_RIGHT ? "\\qr"
                                              : "\\ql") +
               "\\li" + std::to_string(int(Left * 1440)) + "\\ri" + std::to_string(int(Right * 1440)) +
               "\\fi" + std::to_string(int((First - Left) * 1440)) + (Borders ? "\\box\\brdrs" : "") + Tabs +
               " ";
    }
    void ResetParagraph() override { SetParagraph(ALIGN_LEFT, 0, 0, 0, 0, 0); }
    void BeginBox() override { SetParagraph(ALIGN_CENTER, BORDER_ALL, 1, 1, 1, 0); }
    void EndBox() override { ResetParagraph(); }
    void SetTab(int Kind, bool ClearFirst, double Position) override
    {
        if (ClearFirst) Tabs.clear();
        Tabs += std::string(Kind == TAB_RIGHT    ? "\\tqr"
                            : Kind == TAB_CENTER ? "\\tqc"
                                                 : "") +
                "\\tx" + std::to_string(int(Position * 1440));
        Rtf += "\\pard" + Tabs + " ";
    }
    void DrawBox(TColor, double, double, double Width, double Height) override
    {
        Rtf += Height < 0.0101
                   ? "{\\pard\\brdrb\\brdrs\\brdrw10\\fs4\\par}\n"
                   : "{\\pard\\li3960\\ri" + std::to_string(int((7 - Width) * 1440 - 3960 + 1440)) +
                         "\\cbpat1\\shading10000\\fs4\\par}\n";
    }
    double GetTextWidth() override { return 7; }
    void PageBreak() override { Rtf += "\\page\n"; }
    void DuplexPageBreak() override {}
    void GoToEnd() override {}
    void GoToStart() override {}
    void SavePosition() override {}
    void RestorePosition() override {}
    int GetPosition() override { return 0; }
    void ShowPosition(int) override {}
    void SuspendPaint() override {}
    void ResumePaint() override {}
    void RefreshView() override {}
    void Repaginate() override {}
    void SetFont(const TOutputFont&) override {}
};

class TSampleHandler : public TOutputHandler {
public:
    TOutputWriter* Writer = nullptr;
    void ShowProgress() override {}
    bool Step() override
    {
        WriteSampleReport(*Writer);
        return true;
    }
};

std::string BenchFolder()
{
    static const std::string folder = [] {
        std::string tmpl = (std::filesystem::temp_directory_path() / "zia-bench-pdf-XXXXXX").string();
        if (!mkdtemp(tmpl.data())) std::abort();
        return tmpl + "/";
    }();
    return folder;
}

std::vector<double> PdfTimes, OfficeTimes, OfficeBatchTimes;  // seconds per report
constexpr int BatchReports = 100;

double Median(std::vector<double> v)
{
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

void BM_DirectPdf(benchmark::State& state)
{
    TDefaults settings;
    settings.LeftMargin = settings.RightMargin = 0.75f;
    settings.TopMargin = settings.BottomMargin = 0.5f;
    TDirectOutput out(settings);
    TSampleHandler handler;
    handler.Writer = &out;
    const std::string path = BenchFolder() + "report.pdf";
    for (auto _ : state) {
        // Each iteration is timed on its own: the run has a fixed iteration
        // count, so none of these is a calibration run.
        const auto start = std::chrono::steady_clock::now();
        out.SetDestination(TDestination::PDF);
        out.PrepareDocument(&handler);
        out.SetPDFFileName(path);
        out.RunPrintJob();
        PdfTimes.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    state.counters["bytes"] = double(std::filesystem::file_size(path));
}
BENCHMARK(BM_DirectPdf)->Unit(benchmark::kMillisecond)->Iterations(20);

bool HaveOffice(benchmark::State& state)
{
    if (std::system("command -v soffice >/dev/null 2>&1") == 0) return true;
    state.SkipWithError("soffice is not installed");
    return false;
}

// The report as RTF in the bench folder under the given names.
void WriteRtf(const std::vector<std::string>& names)
{
    TRtfWriter rtf;
    WriteSampleReport(rtf);
    rtf.Rtf += "}";
    for (const auto& name : names) std::ofstream(BenchFolder() + name, std::ios::binary) << rtf.Rtf;
}

// soffice converting the given RTF files of the bench folder to PDF in one call.
std::string OfficeCommand(const std::string& files)
{
    const std::string folder = BenchFolder();
    return "cd '" + folder + "' && soffice --headless --norestore -env:UserInstallation=file://" + folder +
           "profile --convert-to pdf --outdir '" + folder + "office' " + files + " >/dev/null 2>&1";
}

// LibreOffice's profile is made once before anything is timed, so the runs
// measure conversions and not its first-start set-up.
bool WarmOffice()
{
    static const bool warmed = [] {
        WriteRtf({"report.rtf"});
        return std::system(OfficeCommand("report.rtf").c_str()) == 0;
    }();
    return warmed;
}

// One soffice process for one report: a cold start per report.
void BM_LibreOfficeRtfToPdf(benchmark::State& state)
{
    if (!HaveOffice(state)) return;
    if (!WarmOffice()) {
        state.SkipWithError("soffice failed");
        return;
    }
    const std::string command = OfficeCommand("report.rtf");
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        if (std::system(command.c_str()) != 0) {
            state.SkipWithError("soffice failed");
            break;
        }
        OfficeTimes.push_back(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
}
BENCHMARK(BM_LibreOfficeRtfToPdf)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1)
    ->Repetitions(5);

// One soffice process converting 100 reports in one call; the time is per report.
void BM_LibreOffice100RtfToPdfInOneCall(benchmark::State& state)
{
    if (!HaveOffice(state)) return;
    if (!WarmOffice()) {
        state.SkipWithError("soffice failed");
        return;
    }
    std::vector<std::string> names;
    std::string files;
    for (int i = 1; i <= BatchReports; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "batch%03d.rtf", i);
        names.push_back(name);
        files += std::string(" ") + name;
    }
    WriteRtf(names);
    const std::string command = OfficeCommand(files);
    const std::string last = BenchFolder() + "office/batch" + std::to_string(BatchReports) + ".pdf";
    for (auto _ : state) {
        std::filesystem::remove(last);
        const auto start = std::chrono::steady_clock::now();
        if (std::system(command.c_str()) != 0 || !std::filesystem::exists(last)) {
            state.SkipWithError("soffice failed");
            break;
        }
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        OfficeBatchTimes.push_back(seconds / BatchReports);
        state.SetIterationTime(seconds / BatchReports);
    }
    state.counters["reports"] = BatchReports;
}
BENCHMARK(BM_LibreOffice100RtfToPdfInOneCall)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(3);

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const double pdf = Median(PdfTimes), office = Median(OfficeTimes), batch = Median(OfficeBatchTimes);
    std::printf("\nmedian per report: direct PDF %.3f ms\n", pdf * 1000);
    if (office > 0)
        std::printf("LibreOffice, one soffice per report (cold start): %.1f ms, ratio %.0f : 1\n",
                    office * 1000, office / pdf);
    if (batch > 0)
        std::printf("LibreOffice, %d reports in one soffice call: %.1f ms per report, ratio %.0f : 1\n",
                    BatchReports, batch * 1000, batch / pdf);
    // The PDF files and LibreOffice's profile go, unless someone wants to look at them.
    if (std::getenv("ZIA_KEEP_TEST_FILES")) {
        std::printf("files in %s\n", BenchFolder().c_str());
    } else {
        std::error_code ec;
        std::filesystem::remove_all(BenchFolder(), ec);
    }
    return 0;
}
