/*
 * Defines the report list and the respondents that both writers loop over, inside an anonymous
 * namespace so every including file gets its own copy. Each respondent is built by MakeRecord from
 * names, gender, age and a response string. Pattern makes that string by repeating a cycle, with
 * missing responses marked by '*'. Two respondents carry scale scores in place of responses.
 */
#pragma once
// The sample respondents and the reports written for each, shared by the
// PDF writer and the writer that goes through the Output window.
#include <string>
#include <vector>

#include "data/RespData.h"
#include "report_run/ReportChoice.h"

namespace {

// The reports to write, by report type and language.  Type 0 stands for the
// error report.
struct TSampleReport {
    int Type;
    int Language;
    // Name forms part of each output file name, after the respondent's name.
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
    // Pattern("ABBA", 9) gives *BBAABBAA*B...: every ninth position, starting from the first, is
    // '*', and the cycle keeps counting through the starred ones.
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

// A new vector is built on each call. The writers point a scorer at each Record, so the vector
// must not be resized while they do.
std::vector<TSampleRespondent> SampleRespondents()
{
    std::vector<TSampleRespondent> samples;
    samples.push_back(
        {"female", MakeRecord("Lindqvist", "Mara", "E", "20417", "F", 17, Pattern("ABBABAABBBAABAAB"))});
    samples.push_back(
        {"male", MakeRecord("Okafor", "Daniel", "", "31552", "M", 19, Pattern("BBABABBBAABBBABA"))});
    samples.push_back(
        {"unspecified", MakeRecord("Ferreira", "Sam", "", "", "", 0, Pattern("AABBBABABBAABABB"))});
    // The response string is empty, and the twelve scale scores are set directly instead.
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
