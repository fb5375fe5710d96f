#pragma once
// Helpers of the import and export tests: a scratch folder, whole-file reads
// and writes, and random respondents.
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "support/ScratchDir.h"
#include "data/RespData.h"

using TScratchFolder = TScratchDir;

std::string ReadBytes(const std::string& fileName);
void WriteBytes(const std::string& fileName, const std::string& bytes);
bool PathExists(const std::string& fileName);
// Lines of a file written with CR LF line ends (the last one ends too).
std::vector<std::string> SplitCrLf(const std::string& bytes);
// Fields of a delimited line; quotes are not interpreted.
std::vector<std::string> SplitPlain(const std::string& line, char delimiter);

// A respondent as import can bring it back unchanged: names without blanks at
// either end, responses "A", "B" or "*", scale scores 0 to 24, age 0 to 99.
TRespData RandomRecord(std::mt19937& random);
