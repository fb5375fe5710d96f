#pragma once
// Row lists for the tests of the plain commands (the respondents and their
// files come from the test-support library).
#include <string>
#include <vector>

#include "commands/BatchCommand.h"
#include "data/RespData.h"
#include "data/ZIAStore.h"
#include "support/RespondentFiles.h"

// Every row of the file selected, as a window would hand them over; the
// rows skipped for a lock are kept.
class TAllRows : public TBatchRows {
public:
    explicit TAllRows(std::vector<std::string> keys) : FKeys(std::move(keys)) {}
    int RowCount() const override { return static_cast<int>(FKeys.size()); }
    bool Selected(int) const override { return true; }
    std::string RowKey(int row) const override { return FKeys[std::size_t(row)]; }
    void ShowError(const std::string& text) override { Errors.push_back(text); }
    void LockRefused(int, const std::string& shown) override { Refused.push_back(shown); }
    std::vector<std::string> Errors;
    std::vector<std::string> Refused;

private:
    std::vector<std::string> FKeys;
};
