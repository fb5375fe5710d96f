// A comma-delimited export opened in a real spreadsheet program (LibreOffice
// Calc, headless): one row per respondent, the columns in the header's order.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <random>

#include "IoTestUtil.h"
#include "support/ToolCheck.h"
#include "io/Export.h"

namespace {

// Runs `command -v` through the shell with its output discarded; a zero status means soffice was
// found on the PATH.
bool HaveSpreadsheetProgram() { return std::system("command -v soffice >/dev/null 2>&1") == 0; }

// Rows of a tab-separated file as the spreadsheet program writes it: text
// cells may be quoted, with quotes doubled inside.
std::vector<std::vector<std::string>> ParseTabbed(const std::string& text)
{
    std::vector<std::vector<std::string>> rows;
    std::vector<std::string> row;
    std::string cell;
    // `any` records that something was read since the last line end, so text ending in a line
    // break adds no empty row, while a last line without one is still kept.
    bool quoted = false, any = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            // Inside quotes, a doubled quote adds one quote and skips its twin, a single quote
            // ends the quoting, and tabs or line ends are kept as cell text.
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') cell += '"', ++i;
            else if (c == '"') quoted = false;
            else cell += c;
        } else if (c == '"') {
            quoted = true;
        } else if (c == '\t') {
            row.push_back(cell), cell.clear();
        } else if (c == '\n' || c == '\r') {
            // CR LF counts as one line end, and a lone CR or LF ends the row too; `continue` skips
            // setting `any` again.
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            row.push_back(cell), cell.clear();
            rows.push_back(row), row.clear();
            any = false;
            continue;
        } else {
            cell += c;
        }
        any = true;
    }
    if (any) row.push_back(cell), rows.push_back(row);
    return rows;
}

bool SameNumber(const std::string& cell, const std::string& exported)
{
    char* end = nullptr;
    const double a = std::strtod(cell.c_str(), &end);
    // The cell must parse whole: an empty cell, or "0,75" stopping at the comma, gives false. The
    // exported text is read without that check.
    if (end == cell.c_str() || *end) return false;
    const double b = std::strtod(exported.c_str(), &end);
    return std::fabs(a - b) < 1e-9;
}

}  // namespace

TEST(ExportSpreadsheet, CommaDelimitedOpensWithOneRowPerRespondent)
{
    if (!HaveSpreadsheetProgram()) ZIA_MISSING_TOOL("soffice (LibreOffice) is not installed");
    TScratchFolder folder;
    // A fixed seed makes the 25 random records the same on every run.
    std::mt19937 random(99);
    std::vector<TRespData> records;
    for (int i = 0; i < 25; ++i) records.push_back(RandomRecord(random));
    // These three names make the exporter quote, double quotes, and write accented letters.
    records[0].SetLastName("Quotes \"Q\" Here");
    records[1].SetLastName("Smith, Jr");
    records[2].SetLastName("Hélène Œuvre");

    // The same records with the point and with the comma as decimal separator.
    for (char separator : {'.', ','}) {
        TExportCommaDelim exporter(separator);
        exporter.Open(folder.File(separator == '.' ? "point.csv" : "comma.csv"));
        for (auto record : records) exporter.WriteRecord(record);
        exporter.Close();
    }
    // A profile inside the scratch folder keeps the conversion apart from any user's settings, and
    // the output filter writes the tab-separated, quoted form ParseTabbed reads.
    const std::string command = "cd " + folder.Path() +
                                " && timeout 600 soffice -env:UserInstallation=file://" + folder.Path() +
                                "profile --headless --norestore --nolockcheck --infilter=CSV:44,34,1,1 "
                                "--convert-to 'csv:Text - txt - csv (StarCalc):9,34,76,1' --outdir " +
                                folder.File("out") + " point.csv comma.csv >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);

    const auto exported = SplitCrLf(ReadBytes(folder.File("point.csv")));
    const auto header = SplitPlain(exported.at(0), ',');
    // The header has 217 fields, one more than each converted row, for the empty column after the
    // final delimiter.
    ASSERT_EQ(header.size(), 217u);
    for (const char* name : {"point.csv", "comma.csv"}) {
        SCOPED_TRACE(name);
        const auto rows = ParseTabbed(ReadBytes(folder.File(std::string("out/") + name)));
        ASSERT_EQ(rows.size(), records.size() + 1);
        // The last column (after the final delimiter) is empty everywhere;
        // the spreadsheet drops it.
        for (const auto& row : rows) ASSERT_EQ(row.size(), 216u);
        for (std::size_t c = 0; c < 216; ++c) EXPECT_EQ(rows[0][c], header[c]);
        for (std::size_t r = 0; r < records.size(); ++r) {
            EXPECT_EQ(rows[r + 1][0], records[r].LastName());
            EXPECT_EQ(rows[r + 1][1], records[r].FirstName());
            EXPECT_EQ(rows[r + 1][5], records[r].Gender());
            // Columns 6 to 149 hold the 144 responses, so column 6 is response 0 and column 149 is
            // response 143.
            EXPECT_EQ(rows[r + 1][6], std::string(1, records[r].Responses[0]));
            EXPECT_EQ(rows[r + 1][149], std::string(1, records[r].Responses[143]));
        }
    }
    // With the point, every number lands in its own column with its value.
    const auto rows = ParseTabbed(ReadBytes(folder.File("out/point.csv")));
    for (std::size_t r = 0; r < records.size(); ++r) {
        // Cutting at the first comma followed by a quote drops the first field, which may itself
        // hold a comma ("Smith, Jr"), so a plain split lines fields[c - 1] up with spreadsheet
        // column c.
        const auto fields = SplitPlain(exported[r + 1].substr(exported[r + 1].find(",\"") + 1), ',');
        const auto& row = rows[r + 1];
        for (std::size_t c = 150; c < 216; ++c) {
            const std::string& value = fields[c - 1];
            EXPECT_TRUE(SameNumber(row[c], value))
                << "row " << r + 1 << " column " << c << ": " << row[c] << " against " << value;
        }
        // Column 4 holds the age, written from the integer with std::to_string.
        EXPECT_TRUE(SameNumber(row[4], std::to_string(records[r].Age)));
    }
}
