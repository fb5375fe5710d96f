#include "io/Export.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "app/TextCodec.h"
#include "app/Utilities.h"
#include "app/ZiaError.h"
#include "scoring/ZIAScoreResp.h"

namespace {

// magnitude * 10^decimals rounded to a whole number, halves away from zero.
// Only a product within a hair of a half needs the exact decimal digits of
// the value; every other one is decided by the floating product.
long long RoundScaled(double magnitude, int decimals)
{
    static constexpr double kScale[] = {1.0, 10.0, 100.0};
    const double y = magnitude * kScale[decimals];
    const double whole = std::floor(y);
    const double fraction = y - whole;
    if (fraction > 0.5 + 1e-7) return static_cast<long long>(whole) + 1;
    if (fraction < 0.5 - 1e-7) return static_cast<long long>(whole);
    char text[160];
    std::snprintf(text, sizeof text, "%.60f", magnitude);
    const char* dot = std::strchr(text, '.');
    const char next = dot ? dot[1 + decimals] : '0';
    return static_cast<long long>(whole) + (next >= '5' ? 1 : 0);
}

// Windows-1252 for the file.  A line end inside a text would split the
// respondent's line in two, so it becomes a blank.
std::string FileText(const std::string& utf8)
{
    std::string text = Utf8ToCp1252(utf8);
    for (char& c : text)
        if (c == '\r' || c == '\n') c = ' ';
    return text;
}

char FileChar(char c) { return (c == '\r' || c == '\n') ? ' ' : c; }

// Padded with blanks on the right to width, and never wider, so the later
// columns stay where they belong.
void AppendFixedText(std::string& line, const std::string& utf8, std::size_t width)
{
    std::string text = FileText(utf8);
    text.resize(width, ' ');
    line += text;
}

void AppendZeroPadded(std::string& line, const std::string& text, int width)
{
    line += PadLeft(text, '0', width);
}

// Between double quotes; a quote inside is doubled, as spreadsheet programs
// and our own import read it.
std::string Quoted(const std::string& text)
{
    std::string out = "\"";
    for (char c : text) {
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
    return out;
}

}  // namespace

std::string FormatExportDecimals(double value, char decimalSeparator)
{
    if (!std::isfinite(value)) value = 0;
    double magnitude = std::fabs(value);
    if (magnitude >= 1e15) magnitude = 1e15 - 1;
    // Four significant digits: two decimals below 100, one below 1000.
    const int decimals = magnitude < 100 ? 2 : magnitude < 1000 ? 1 : 0;
    const long long n = RoundScaled(magnitude, decimals);
    long long whole = n;
    std::string fraction;
    if (decimals == 2) {
        whole = n / 100;
        fraction = {static_cast<char>('0' + n / 10 % 10), static_cast<char>('0' + n % 10)};
    } else if (decimals == 1) {
        whole = n / 10;
        fraction = {static_cast<char>('0' + n % 10), '0'};
    } else {
        fraction = "00";
    }
    std::string text = (value < 0 && n != 0) ? "-" : "";
    text += std::to_string(whole);
    text += decimalSeparator;
    text += fraction;
    return text;
}

// --- TExport -------------------------------------------------------------------

TExport::~TExport() { Close(); }

void TExport::Open(const std::string& fileName)
{
    Close();
    FileName = fileName;
    FirstRecord = true;
    FHandle = ::open(fileName.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (FHandle < 0)
        throw ZiaIOError(ErrExportCreate, "Error creating " + fileName + ": " + std::strerror(errno));
}

void TExport::Close()
{
    if (FHandle < 0) return;
    ::close(FHandle);  // an error in closing is not reported
    FHandle = -1;
    DeleteIfEmpty(FileName);
}

void TExport::BeginRecord()
{
    if (!FirstRecord) return;
    WriteHeader();
    FirstRecord = false;
}

void TExport::WriteLine(std::string line)
{
    line += "\r\n";
    // Each line goes to the file at once, so a full disk is reported for the
    // record that did not fit, not lost in Close.
    const char* data = line.data();
    std::size_t left = line.size();
    while (left > 0) {
        const ssize_t n = FHandle < 0 ? (errno = EBADF, -1) : ::write(FHandle, data, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            const int err = n < 0 ? errno : ENOSPC;
            throw ZiaIOError(ErrExportWrite, std::string("Error while exporting: ") + std::strerror(err));
        }
        data += n;
        left -= static_cast<std::size_t>(n);
    }
}

// --- TExportFixedAscii -----------------------------------------------------------

void TExportFixedAscii::WriteHeader()
{
    std::string line;
    // A label longer than its width is written whole.
    const auto add = [&line](const std::string& label, int width) { line += PadRight(label, ' ', width); };
    add("Sheet", 45);
    add("Test", 5);
    add("Last Name", 25);
    add("First Name", 25);
    add("Middle Name", 25);
    add("ID Number", 15);
    add("Age", 2);
    add("Gender", 1);
    add("Education", 2);
    for (int i = 1; i <= ZIA_ITEMS; ++i) add("R" + std::to_string(i), 5);
    line.append(8, ' ');
    for (int s = 1; s <= ZIA_SCALES; ++s) add("S" + std::to_string(s), 6);
    for (int k = 1; k <= 3; ++k) add("Check" + std::to_string(k), 5);
    for (const char* set : {"MPC", "FPC", "CPC"})
        for (int s = 1; s <= ZIA_SCALES; ++s) add(set + std::to_string(s), 6);
    for (int g = 1; g <= ZIA_GROUPS; ++g) add("OCC" + std::to_string(g), 6);
    for (const char* label : {"NOF", "POF", "RCI"}) add(label, 6);
    WriteLine(std::move(line));
}

void TExportFixedAscii::WriteRecord(TRespData& record)
{
    BeginRecord();
    TZIAScoreResp scorer;
    scorer.SetRespData(&record);
    scorer.Score();

    std::string line;
    line.reserve(660);
    line.append(45, ' ');
    line += "ZIA  ";
    line.append(8, ' ');
    AppendFixedText(line, record.LastName(), 25);
    AppendFixedText(line, record.FirstName(), 25);
    AppendFixedText(line, record.MiddleName(), 25);
    AppendFixedText(line, record.IDNumber(), 15);
    // An age that does not fit its two columns is left blank (not given)
    // rather than pushing every later column out of place.
    const std::string age = std::to_string(record.Age);
    line += age.size() <= 2 ? PadRight(age, ' ', 2) : "  ";
    const std::string gender = FileText(record.Gender());
    line += gender.empty() ? ' ' : gender[0];
    for (char response : record.Responses) line += FileChar(response);
    line.append(8, ' ');
    for (std::int32_t score : record.ScaleScores) AppendZeroPadded(line, std::to_string(score), 2);
    for (int k = 0; k < 3; ++k) line += "00000";
    for (const TPercentScores* set :
         {&scorer.MalePercent(), &scorer.FemalePercent(), &scorer.CombinedPercent()})
        for (std::int32_t percent : *set) AppendZeroPadded(line, std::to_string(percent), 6);
    for (double similarity : scorer.Similarity())
        AppendZeroPadded(line, FormatExportDecimals(similarity, DecimalSeparator), 6);
    AppendZeroPadded(line, std::to_string(scorer.NOF()), 6);
    AppendZeroPadded(line, std::to_string(scorer.POF()), 6);
    AppendZeroPadded(line, FormatExportDecimals(scorer.RCI(), DecimalSeparator), 6);
    WriteLine(std::move(line));
}

// --- TExportDelim ----------------------------------------------------------------

void TExportDelim::WriteHeader()
{
    std::string line;
    const auto add = [this, &line](const std::string& label) {
        line += label;
        line += Delimiter;
    };
    for (const char* label : {"Last Name", "First Name", "Middle Name", "ID Number", "Age", "Gender"})
        add(label);
    for (int i = 1; i <= ZIA_ITEMS; ++i) add("R" + std::to_string(i));
    for (int s = 1; s <= ZIA_SCALES; ++s) add("S" + std::to_string(s));
    for (int k = 1; k <= 3; ++k) add("Check" + std::to_string(k));
    for (const char* set : {"MPC", "FPC", "CPC"})
        for (int s = 1; s <= ZIA_SCALES; ++s) add(set + std::to_string(s));
    for (int g = 1; g <= ZIA_GROUPS; ++g) add("OCC" + std::to_string(g));
    for (const char* label : {"NOF", "POF", "RCI"}) add(label);
    WriteLine(std::move(line));
}

void TExportDelim::WriteRecord(TRespData& record)
{
    BeginRecord();
    TZIAScoreResp scorer;
    scorer.SetRespData(&record);
    scorer.Score();

    std::string line;
    line.reserve(800);
    const auto add = [this, &line](const std::string& field) {
        line += field;
        line += Delimiter;
    };
    // One unquoted character, quoted only when it would end the field.
    const auto addChar = [this, &add](char c) {
        c = FileChar(c);
        add(c == Delimiter || c == '"' ? Quoted(std::string(1, c)) : std::string(1, c));
    };
    // With a comma for decimal separator, the numbers of a comma-delimited
    // file are quoted so that each stays one field.
    const auto addDecimal = [this, &add](double value) {
        const std::string text = FormatExportDecimals(value, DecimalSeparator);
        add(text.find(Delimiter) == std::string::npos ? text : Quoted(text));
    };

    add(Quoted(FileText(record.LastName())));
    add(Quoted(FileText(record.FirstName())));
    add(Quoted(FileText(record.MiddleName())));
    add(Quoted(FileText(record.IDNumber())));
    add(std::to_string(record.Age));
    const std::string gender = FileText(record.Gender());
    if (gender.empty()) add("");
    else addChar(gender[0]);
    for (char response : record.Responses) addChar(response);
    for (std::int32_t score : record.ScaleScores) add(std::to_string(score));
    for (int k = 0; k < 3; ++k) add("0");
    for (const TPercentScores* set :
         {&scorer.MalePercent(), &scorer.FemalePercent(), &scorer.CombinedPercent()})
        for (std::int32_t percent : *set) add(std::to_string(percent));
    for (double similarity : scorer.Similarity()) addDecimal(similarity);
    add(std::to_string(scorer.NOF()));
    add(std::to_string(scorer.POF()));
    addDecimal(scorer.RCI());
    WriteLine(std::move(line));
}

void TExportCommaDelim::Open(const std::string& fileName)
{
    Delimiter = ',';
    TExportDelim::Open(fileName);
}

void TExportTabDelim::Open(const std::string& fileName)
{
    Delimiter = '\t';
    TExportDelim::Open(fileName);
}
