#pragma once
// Respondent files and settings for the report run's tests.
#include <string>
#include <vector>

#include "app/WinIni.h"
#include "commands/BatchCommand.h"
#include "data_gui/DBTestSupport.h"

// Person with the first `blanks` responses omitted.
inline TRespData WithBlanks(TRespData r, int blanks)
{
    std::string responses = r.ResponsesText();
    for (int i = 0; i < blanks; ++i) responses[std::size_t(i)] = ' ';
    r.SetResponsesText(responses);
    return r;
}

// Scale scores entered by hand, no responses at all.
inline TRespData ScalesOnly(const std::string& last)
{
    TRespData r = Person(last, "Sam", "900");
    r.SetResponsesText(std::string(ZIA_ITEMS, ' '));
    for (std::size_t i = 0; i < r.ScaleScores.size(); ++i)
        r.ScaleScores[i] = static_cast<std::int32_t>(5 + i);
    return r;
}

inline TDefaults ReportSettings(const std::string& outputFolder)
{
    TDefaults settings;
    settings.OutputDirectory = outputFolder;
    settings.ReportLanguage = 0;
    settings.SetMaxMissingItems(7);
    settings.MissingResponses = 0;
    settings.LeftMargin = settings.RightMargin = 0.75f;
    settings.TopMargin = settings.BottomMargin = 0.5f;
    return settings;
}
