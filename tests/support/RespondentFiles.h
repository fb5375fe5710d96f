#pragma once
// Respondent files for the tests: made with the store, filled with named
// respondents, read back key by key; and a second workstation that holds a
// record lock.
#include <string>
#include <sys/types.h>
#include <vector>

#include "data/RespData.h"
#include "data/ZIAStore.h"

// A respondent with the given names and a set of responses that differs with
// the length of the last name.
TRespData Person(const std::string& last, const std::string& first = "", const std::string& id = "",
                 const std::string& gender = "F", int age = 30);

// Creates the file with these respondents, keyed 00001 on in this order.
void MakeRespondentFile(const std::string& name, const std::vector<TRespData>& people);

// Every respondent of a file in key order.
std::vector<TRespData> ReadAll(const std::string& name);

std::vector<std::string> LastNames(const std::vector<TRespData>& people);

// A second workstation: another process that holds a record lock until told to let go.
struct TOtherWorkstation {
    pid_t Pid = -1;
    int Go[2] = {-1, -1};
    int Ready[2] = {-1, -1};
    TOtherWorkstation(const std::string& file, const std::string& key);
    ~TOtherWorkstation();
    TOtherWorkstation(const TOtherWorkstation&) = delete;
    TOtherWorkstation& operator=(const TOtherWorkstation&) = delete;
};
