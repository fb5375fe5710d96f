// sample-reports OUTDIR
//
// Writes the reports of a handful of sample respondents as PDF files into
// OUTDIR, through the direct output used for printer and PDF reports: one
// file per respondent, report and report language, named
// <respondent>-<report>-<language>.pdf.
//
// Respondents: a woman, a man, one without a gender, one entered as scale
// scores only, one with too many missing responses (who gets the error
// report in place of the Basic and Extended reports, and a data report
// without scores), and one whose similarities tie (a flat profile).
#include <cstdio>
#include <string>
#include <sys/stat.h>

#include "SampleSettings.h"
#include "app/WinIni.h"
#include "data/RespData.h"
#include "output/DirectOutput.h"
#include "reports/ReportChoice.h"
#include "scoring/ZIAScore.h"

namespace {

// The reports to write, by report type and language.  Type 0 stands for the
// error report.
struct TSampleReport {
    int Type;
    int Language;
    const char* Name;
};
const TSampleReport SampleReports[] = {
    {ReportTypeBasic, ReportLanguageUS, "basic-us"},
    {ReportTypeExtended, ReportLanguageUS, "extended-us"},
    {ReportTypeData, ReportLanguageUS, "data-us"},
    {0, ReportLanguageUS, "error-us"},
    {ReportTypeBasic, ReportLanguageCanada, "basic-ca"},
    {ReportTypeExtended, ReportLanguageCanada, "extended-ca"},
    {ReportTypeData, ReportLanguageCanada, "data-ca"},
    {0, ReportLanguageCanada, "error-ca"},
    {ReportTypeBasic, ReportLanguageFrench, "basic-fr"},
    {ReportTypeExtended, ReportLanguageFrench, "extended-fr"},
    {ReportTypeData, ReportLanguageFrench, "data-fr"},
    {0, ReportLanguageFrench, "error-fr"},
};

struct TSampleRespondent {
    const char* Name;
    TRespData Record;
};

std::string Pattern(const char* cycle, int missingEvery = 0)
{
    std::string text;
    const std::string c = cycle;
    for (int i = 0; i < ZIA_ITEMS; ++i)
        text += missingEvery > 0 && i % missingEvery == 0 ? '*' : c[i % c.size()];
    return text;
}

TRespData MakeRecord(const char* last, const char* first, const char* middle, const char* id,
                     const char* gender, int age, const std::string& responses)
{
    TRespData record;
    record.SetLastName(last);
    record.SetFirstName(first);
    record.SetMiddleName(middle);
    record.SetIDNumber(id);
    record.SetGender(gender);
    record.Age = static_cast<std::int16_t>(age);
    record.SetResponsesText(responses);
    return record;
}

std::vector<TSampleRespondent> SampleRespondents()
{
    std::vector<TSampleRespondent> samples;
    samples.push_back(
        {"female", MakeRecord("Lindqvist", "Mara", "E", "20417", "F", 17, Pattern("ABBABAABBBAABAAB"))});
    samples.push_back(
        {"male", MakeRecord("Okafor", "Daniel", "", "31552", "M", 19, Pattern("BBABABBBAABBBABA"))});
    samples.push_back(
        {"unspecified", MakeRecord("Ferreira", "Sam", "", "", "", 0, Pattern("AABBBABABBAABABB"))});
    TRespData scales = MakeRecord("Nakamura", "Aiko", "R", "40988", "F", 22, "");
    scales.ScaleScores = {18, 6, 12, 3, 20, 15, 17, 9, 5, 2, 4, 7};
    samples.push_back({"scale-scores", scales});
    samples.push_back({"missing", MakeRecord("Brennan", "Tom", "P", "55003", "M", 15, Pattern("ABBA", 9))});
    TRespData flat = MakeRecord("Duval", "Chris", "", "60120", "M", 30, "");
    flat.ScaleScores = {0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0};  // every percent score 1
    samples.push_back({"tie", flat});
    return samples;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: sample-reports OUTDIR\n");
        return 2;
    }
    std::string folder = argv[1];
    ::mkdir(folder.c_str(), 0777);
    if (folder.back() != '/') folder += '/';

    TDefaults settings = SampleReportSettings();

    int written = 0;
    int failed = 0;
    for (TSampleRespondent& sample : SampleRespondents()) {
        TZIAScoreResp scorer;
        scorer.SetRespData(&sample.Record);
        scorer.Score();
        const bool tooManyMissing = TooManyMissingResponses(sample.Record, scorer, settings);
        for (const TSampleReport& report : SampleReports) {
            const bool error = report.Type == 0;
            // The error report replaces the Basic and Extended reports of a
            // respondent with too many missing responses, and only theirs.
            if (error && !tooManyMissing) continue;
            if (!error && tooManyMissing && report.Type != ReportTypeData) continue;
            settings.ReportLanguage = report.Language;
            std::unique_ptr<TReportHandler> handler = error
                                                          ? CreateErrorReportHandler(report.Language)
                                                          : CreateReportHandler(report.Type, report.Language);
            const std::string file = folder + sample.Name + "-" + report.Name + ".pdf";
            try {
                TDirectOutput output(settings);
                handler->SetOutput(&output);
                handler->Prepare(&sample.Record, &scorer, &settings);
                handler->SetDestination(TDestination::PDF);
                output.SetPDFFileName(file);
                output.SetDestination(TDestination::PDF);
                output.PrepareDocument(handler.get());
                output.RunPrintJob();
                std::printf("%s\n", file.c_str());
                ++written;
            } catch (const std::exception& e) {
                std::fprintf(stderr, "%s: %s\n", file.c_str(), e.what());
                ++failed;
            }
        }
    }
    std::printf("%d report%s written\n", written, written == 1 ? "" : "s");
    return failed ? 1 : 0;
}
