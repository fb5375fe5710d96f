/*
 * Helpers for the import and export tests: whole files written and read as raw bytes, a path
 * check, splitting of CR LF lines and of delimited fields, and a generator of random respondents.
 * The two split functions treat quotes as plain characters. RandomRecord takes the Mersenne
 * Twister from its caller, so a fixed seed gives the same sequence of respondents on every run.
 */
#include "IoTestUtil.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

std::string ReadBytes(const std::string& fileName)
{
    std::ifstream in(fileName, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void WriteBytes(const std::string& fileName, const std::string& bytes)
{
    // Binary mode keeps line ends exactly as given, and trunc drops any earlier content, so a
    // reused file name holds only the new bytes.
    std::ofstream out(fileName, std::ios::binary | std::ios::trunc);
    out << bytes;
}

bool PathExists(const std::string& fileName)
{
    // The error_code overload makes a path whose status cannot be read give false instead of
    // throwing.
    std::error_code ec;
    return std::filesystem::exists(fileName, ec);
}

// For example a CR LF b CR LF gives {a, b}: a final CR LF adds no empty line, a last line without
// one is still kept, and a lone CR or LF does not split.
std::vector<std::string> SplitCrLf(const std::string& bytes)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (;;) {
        const auto end = bytes.find("\r\n", start);
        if (end == std::string::npos) break;
        lines.push_back(bytes.substr(start, end - start));
        start = end + 2;
    }
    if (start < bytes.size()) lines.push_back(bytes.substr(start));
    return lines;
}

// There is always at least one field: an empty line gives one empty field, and a,,b, gives a,
// empty, b and empty.
std::vector<std::string> SplitPlain(const std::string& line, char delimiter)
{
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (;;) {
        const auto end = line.find(delimiter, start);
        if (end == std::string::npos) {
            fields.push_back(line.substr(start));
            return fields;
        }
        fields.push_back(line.substr(start, end - start));
        start = end + 1;
    }
}

TRespData RandomRecord(std::mt19937& random)
{
    static const std::vector<std::string> lastNames = {
        "Smith",        "Hélène",
        "O'Brien",      "Smith, Jr",
        "Zoë",          "Ærøskøbing",
        "van der Berg",
        "Nguyễn",  // outside Windows-1252; not used where names must survive
        "Lefèvre-Côté", "Quotes \"Q\" Here",
        "Tab\tInside",  "Ünal",
        "Müller",       "Dąbrowski"};
    static const std::vector<std::string> firstNames = {"John",  "Jane", "Élodie",   "Œuvre",
                                                        "Ça va", "",     "Ann Marie"};
    static const std::vector<std::string> genders = {"M", "F", ""};
    const auto pick = [&random](const std::vector<std::string>& list) {
        return list[std::uniform_int_distribution<std::size_t>(0, list.size() - 1)(random)];
    };
    TRespData record;
    std::string last = pick(lastNames);
    // Windows-1252 cannot hold every name: keep to those it can.
    while (last == "Nguyễn" || last == "Dąbrowski") last = pick(lastNames);
    record.SetLastName(last);
    record.SetFirstName(pick(firstNames));
    record.SetMiddleName(std::uniform_int_distribution<int>(0, 1)(random) ? "Q" : "");
    // At most 15 digits, the width of the ID number the importers keep.
    record.SetIDNumber(
        std::to_string(std::uniform_int_distribution<long long>(0, 999999999999999LL)(random)));
    record.Age = static_cast<std::int16_t>(std::uniform_int_distribution<int>(0, 99)(random));
    record.SetGender(pick(genders));
    // Kinds 0 to 6 fill the responses and 5 to 8 the scale scores, so 5 and 6 get both, 7 and 8
    // only scale scores, and 9 neither; an unfilled field keeps what a new TRespData holds.
    const int kind = std::uniform_int_distribution<int>(0, 9)(random);
    if (kind < 7) {
        // The chance in percent that a response is missing: a roll below it gives *, otherwise an
        // odd roll gives A and an even one B.
        const int missing = std::uniform_int_distribution<int>(0, 40)(random);
        for (char& r : record.Responses) {
            const int roll = std::uniform_int_distribution<int>(0, 99)(random);
            r = roll < missing ? '*' : (roll % 2 ? 'A' : 'B');
        }
    }
    if (kind >= 5 && kind < 9)
        for (auto& s : record.ScaleScores) s = std::uniform_int_distribution<int>(0, 24)(random);
    return record;
}
