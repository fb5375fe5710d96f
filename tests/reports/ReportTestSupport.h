#pragma once
// A respondent, its scores, the settings and a recording writer, with a way
// to run a generator to the end the way the report run does.
#include <string>

#include <gtest/gtest.h>

#include "app/Defaults.h"
#include "data/RespData.h"
#include "reports/RecordingWriter.h"
#include "reports/ReportHandler.h"
#include "scoring/ZIAScoreResp.h"

struct TReportFixture {
    TRespData Record;
    TZIAScoreResp Scorer;
    TDefaults Settings;
    TRecordingWriter Writer;

    TReportFixture(const std::string& gender = "M", int language = ReportLanguageUS)
    {
        Record.SetLastName("Sample");
        Record.SetFirstName("Robin");
        Record.SetMiddleName("J");
        Record.SetIDNumber(" 4711 ");
        Record.SetGender(gender);
        Record.Age = 16;
        Record.SetResponsesText(Alternating());
        Settings.ReportLanguage = language;
        Settings.MaxMissingItems = 7;
        Settings.OutputFont.Size = 11;
        Score();
    }

    // "ABAB...": every item answered.
    static std::string Alternating()
    {
        std::string text;
        for (int i = 0; i < 144; ++i) text += i % 2 ? 'B' : 'A';
        return text;
    }

    void Score()
    {
        Scorer.SetRespData(&Record);
        Scorer.Score();
    }

    // Binds the generator and steps it to the end; returns the number of
    // Step calls.  A report that has not finished after StepLimit steps
    // fails the test (what it wrote so far is no report to check).
    static constexpr int StepLimit = 100;
    int Run(TReportHandler& handler, TDestination destination = TDestination::Screen)
    {
        Bind(handler, destination);
        int steps = 0;
        bool finished = false;
        while (!finished && steps < StepLimit) {
            ++steps;
            finished = handler.Step();
        }
        if (!finished) ADD_FAILURE() << "the report had not finished after " << StepLimit << " steps";
        return steps;
    }

    void Bind(TReportHandler& handler, TDestination destination = TDestination::Screen)
    {
        handler.SetOutput(&Writer);
        handler.Prepare(&Record, &Scorer, &Settings);
        handler.SetDestination(destination);
        handler.SetReportDate(2024, 3, 5);
    }

    bool Contains(const std::string& text) const { return Writer.AllText().find(text) != std::string::npos; }
};
