#pragma once
// Respondents and row lists for the tests of the plain commands.
#include <string>
#include <vector>

#include "commands/BatchCommand.h"
#include "data/RespData.h"
#include "data/ZIAStore.h"

inline TRespData Named(const std::string& last, const std::string& first = "Ann")
{
    TRespData r;
    r.SetLastName(last);
    r.SetFirstName(first);
    r.SetGender("F");
    r.Age = 30;
    std::string responses;
    for (int i = 0; i < ZIA_ITEMS; ++i) responses += (i * 7 + static_cast<int>(last.size())) % 3 ? 'A' : 'B';
    r.SetResponsesText(responses);
    return r;
}

// Creates the file with these respondents, keyed 00001 on in this order.
inline void MakeRespondentFile(const std::string& name, const std::vector<TRespData>& people)
{
    TZIAStore store;
    store.CreateFile(name, TZIAStore::RecordLength);
    store.Open(name);
    for (const TRespData& r : people) store.Add(r);
    store.Close();
}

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
