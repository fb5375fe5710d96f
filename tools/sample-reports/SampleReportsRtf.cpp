// sample-reports-rtf OUTDIR
//
// Writes the same reports as sample-reports, but through the Output window
// (on Qt's offscreen platform) as a report run to the screen writes them,
// and saves each as <respondent>-<report>-<language>.rtf: beside the PDF
// file of the same report when both write into one folder.  compare-rtf.sh
// then sets the two side by side.
#include <QApplication>
#include <cstdio>
#include <string>
#include <sys/stat.h>

#include "SampleRespondents.h"
#include "SampleSettings.h"
#include "app/Defaults.h"
#include "output/window/OutputForm.h"
#include "platform/qt/MessageBox.h"
#include "scoring/ZIAScoreResp.h"

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: sample-reports-rtf OUTDIR\n");
        return 2;
    }
    std::string folder = argv[1];
    ::mkdir(folder.c_str(), 0777);
    if (folder.back() != '/') folder += '/';
    // Nothing waits for a person: an error shows on the standard error.
    SetMessageScript([](const TShownMessage& m) {
        std::fprintf(stderr, "%s\n", m.Text.toUtf8().constData());
        return QMessageBox::No;
    });

    TDefaults settings = SampleReportSettings();
    settings.OutputDirectory = folder;
    TOutputForm form(settings);
    int failures = 0;
    form.OnError = [&failures](const std::string& text) {
        std::fprintf(stderr, "%s\n", text.c_str());
        ++failures;
    };

    int written = 0;
    for (TSampleRespondent& sample : SampleRespondents()) {
        TZIAScoreResp scorer;
        scorer.SetRespData(&sample.Record);
        scorer.Score();
        const bool tooManyMissing = TooManyMissingResponses(sample.Record, scorer, settings);
        for (const TSampleReport& report : SampleReports) {
            const bool error = report.Type == 0;
            if (error && !tooManyMissing) continue;
            if (!error && tooManyMissing && report.Type != ReportTypeData) continue;
            settings.ReportLanguage = report.Language;
            std::unique_ptr<TReportHandler> handler = error
                                                          ? CreateErrorReportHandler(report.Language)
                                                          : CreateReportHandler(report.Type, report.Language);
            const std::string file = folder + sample.Name + "-" + report.Name + ".rtf";
            form.SetReportChanged(false);
            form.ClearDocument();
            handler->SetOutput(&form);
            handler->Prepare(&sample.Record, &scorer, &settings);
            handler->SetDestination(TDestination::Screen);
            form.PrepareDocument(handler.get());
            form.SuspendPaint();
            for (int steps = 0; steps < 1000 && !handler->Step(); ++steps) {}
            form.ResumePaint();
            form.SetFileName(file);
            form.SetReportChanged(true);
            if (form.SaveDocument(false, false, false)) {
                std::printf("%s\n", file.c_str());
                ++written;
            }
        }
    }
    std::printf("%d report%s written\n", written, written == 1 ? "" : "s");
    return failures ? 1 : 0;
}
