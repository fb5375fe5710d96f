#pragma once
// Respondent files for the database window's tests: made with the store,
// filled with named respondents, read back key by key.
#include <string>
#include <vector>

#include "data/RespData.h"
#include "data/ZIAStore.h"

inline TRespData Person(const std::string& last, const std::string& first = "", const std::string& id = "",
                        const std::string& gender = "F", int age = 30)
{
    TRespData r;
    r.SetLastName(last);
    r.SetFirstName(first);
    r.SetIDNumber(id);
    r.SetGender(gender);
    r.Age = static_cast<std::int16_t>(age);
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

// Every respondent of a file in key order.
inline std::vector<TRespData> ReadAll(const std::string& name)
{
    TZIAStore store;
    store.Open(name);
    std::vector<TRespData> people;
    std::int32_t ref = 0;
    for (std::string key = store.FirstKey(ref); store.LastOK() && !key.empty(); key = store.NextKey(ref)) {
        TRespData r;
        store.Read(r, ref);
        people.push_back(r);
    }
    store.Close();
    return people;
}

inline std::vector<std::string> LastNames(const std::vector<TRespData>& people)
{
    std::vector<std::string> names;
    for (const TRespData& r : people) names.push_back(r.LastName());
    return names;
}
