#pragma once
// Respondent files and settings for the report run's tests.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app/Defaults.h"
#include "commands/BatchCommand.h"
#include "support/RespondentFiles.h"

#include <gtest/gtest.h>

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

// A plain list of rows, every one selected unless told otherwise.
class TListRows : public TBatchRows {
public:
    explicit TListRows(std::vector<std::string> keys) : Keys(std::move(keys)), Chosen(Keys.size(), 1) {}
    int RowCount() const override { return static_cast<int>(Keys.size()); }
    bool Selected(int row) const override { return Chosen[std::size_t(row)] != 0; }
    std::string RowKey(int row) const override { return Keys[std::size_t(row)]; }
    void ShowError(const std::string& text) override { Errors.push_back(text); }
    std::vector<std::string> Keys;
    std::vector<char> Chosen;
    std::vector<std::string> Errors;
};

// The keys a respondent file made of count people has: "00001" up.
inline std::vector<std::string> FirstKeys(int count)
{
    std::vector<std::string> keys;
    for (int i = 1; i <= count; ++i) {
        const std::string number = std::to_string(i);
        keys.push_back(std::string(5 - number.size(), '0') + number);
    }
    return keys;
}

// The names of the files in a folder, sorted.
inline std::vector<std::string> Listing(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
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
