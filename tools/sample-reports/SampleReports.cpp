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

#include "SampleRespondents.h"
#include "SampleSettings.h"
#include "app/Defaults.h"
#include "data/RespData.h"
#include "output/DirectOutput.h"
#include "report_run/ReportChoice.h"
#include "scoring/ZIAScoreResp.h"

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
