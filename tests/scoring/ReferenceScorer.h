/*
 * Runs a second scorer, a Python script, on a batch of request lines and collects its output
 * lines. Also helps build the "R" request for a record and read the fields of an answer.
 * RunReference writes the requests to a temporary file, feeds that file to the script through
 * popen, and splits the output into lines. The tests send requests, check that one answer came
 * back per request, and compare fields with SplitFields and HexToDouble.
 */
#pragma once
// Runs reference_scorer.py, the plain second scorer beside these tests, on a
// batch of requests and returns its answers, one line per request.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "data/RespData.h"

inline std::optional<std::vector<std::string>> RunReference(const std::vector<std::string>& requests)
{
#ifndef ZIA_PYTHON
    // Without ZIA_PYTHON there is no interpreter to run, and nullopt tells the tests to skip.
    return std::nullopt;
#else
    namespace fs = std::filesystem;
    // The process id in the name keeps test processes that run at the same time from sharing one
    // file.
    const fs::path input = fs::temp_directory_path() /
                           ("zia_reference_" + std::to_string(::getpid()) + ".txt");
    {
        // The inner scope closes the stream, so every request is flushed to disk before the script
        // reads it.
        std::ofstream out(input);
        for (const auto& r : requests) out << r << '\n';
    }
    const std::string command = std::string("\"") + ZIA_PYTHON + "\" \"" + ZIA_TEST_DATA +
                                "/reference_scorer.py\" < \"" + input.string() + "\"";
    std::vector<std::string> lines;
    // If popen fails, the result is an empty vector rather than nullopt, so the callers' size
    // checks fail.
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        std::string line;
        char buffer[4096];
        // Lines longer than the buffer come in several pieces and are joined until the newline.
        // Trailing text with no newline is not added.
        while (std::fgets(buffer, sizeof buffer, pipe)) {
            line += buffer;
            if (!line.empty() && line.back() == '\n') {
                line.pop_back();
                lines.push_back(line);
                line.clear();
            }
        }
        ::pclose(pipe);
    }
    fs::remove(input);
    return lines;
#endif
}

// Bytes as hex, "-" for none: how the reference reads genders and responses.
inline std::string HexField(const std::string& bytes)
{
    if (bytes.empty()) return "-";
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (unsigned char ch : bytes) {
        // High half first: the byte 0x4D becomes "4d".
        out += digits[ch >> 4];
        out += digits[ch & 15];
    }
    return out;
}

inline std::string ScoreRequest(const TRespData& r)
{
    std::ostringstream s;
    // The request is "R", the hex gender, the hex response text, then every stored scale score.
    s << "R " << HexField(r.Gender()) << ' ' << HexField(r.ResponsesText());
    for (auto v : r.ScaleScores) s << ' ' << v;
    return s.str();
}

inline std::vector<std::string> SplitFields(const std::string& line)
{
    std::istringstream in(line);
    std::vector<std::string> f;
    for (std::string w; in >> w;) f.push_back(w);
    return f;
}

// strtod also reads hexadecimal floating text such as "0x1p-1", so the reference's exact value
// comes through unrounded.
inline double HexToDouble(const std::string& text) { return std::strtod(text.c_str(), nullptr); }
