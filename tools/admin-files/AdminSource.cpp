/*
 * Turns an administration source into checked items, plus the lines the program reads, in a single
 * pass over the file. Commands seen before an item wait in pending. They are then placed between
 * that item's page marker and its @IN line. The seen map rejects any activity text used twice
 * anywhere in the file.
 */
#include "AdminSource.h"

#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>

#include "app/TextCodec.h"
#include "app/Utilities.h"

namespace {

std::vector<std::string> SplitBars(const std::string& line)
{
    std::vector<std::string> fields;
    std::string field;
    std::istringstream in(line);
    while (std::getline(in, field, '|')) fields.push_back(TrimSpaces(field));
    // getline drops the empty field after a final bar, so it is added back: "1|a|b|c|" gives five
    // fields with the last one empty, which the empty-field check then rejects.
    if (!line.empty() && line.back() == '|') fields.push_back("");
    return fields;
}

}  // namespace

TAdminSource ReadAdminSource(const std::string& fileName)
{
    std::ifstream in(fileName, std::ios::binary);
    if (!in) throw std::runtime_error(fileName + ": cannot open");
    std::ostringstream whole;
    whole << in.rdbuf();
    // The whole file is read first, so the UTF-8 check happens before any line is parsed.
    if (!IsValidUtf8(whole.str())) throw std::runtime_error(fileName + ": not UTF-8 text");

    TAdminSource source;
    std::vector<std::string> pending;  // commands for the page of the next item
    std::map<std::string, int> seen;   // activity text -> line of first use
    std::istringstream lines(whole.str());
    std::string line;
    int lineNo = 0;
    auto fail = [&](const std::string& what) {
        return std::runtime_error(fileName + ":" + std::to_string(lineNo) + ": " + what);
    };
    while (std::getline(lines, line)) {
        ++lineNo;
        // Lines ending in CR LF are read as if they ended in LF.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::string trimmed = TrimSpaces(line);
        if (trimmed.empty() || trimmed[0] == '#') continue;
        if (trimmed[0] == '@') {
            // These lines are written below from each item line, so the source may not hold them
            // itself.
            if (trimmed.find("@#") != std::string::npos)
                throw fail("page markers are made by this tool; write items instead");
            if (trimmed.rfind("@IN", 0) == 0 || trimmed.rfind("@IA", 0) == 0 || trimmed.rfind("@IB", 0) == 0)
                throw fail("item number and activities come from the item line");
            pending.push_back(TrimRightSpaces(line));
            continue;
        }
        const std::vector<std::string> f = SplitBars(trimmed);
        if (f.size() != 5)
            throw fail("an item line has five fields: number | scale | activity | scale | activity");
        TAdminSourceItem item;
        item.SourceLine = lineNo;
        // Numbers must run 1, 2, 3 with no gap or repeat: the third item line must say 3.
        const int expected = static_cast<int>(source.Items.size()) + 1;
        if (!TryStrToInt(f[0], item.Number) || item.Number != expected)
            throw fail("item " + std::to_string(expected) + " expected, found \"" + f[0] + "\"");
        item.ScaleA = f[1];
        item.TextA = f[2];
        item.ScaleB = f[3];
        item.TextB = f[4];
        for (const std::string* field : {&item.ScaleA, &item.TextA, &item.ScaleB, &item.TextB})
            if (field->empty()) throw fail("empty field in item " + f[0]);
        // One map serves both A and B of every item, so using the same text for both activities of
        // one item is also rejected, citing its own line.
        for (const std::string* text : {&item.TextA, &item.TextB}) {
            const auto [at, fresh] = seen.emplace(*text, lineNo);
            if (!fresh) throw fail("\"" + *text + "\" is already used on line " + std::to_string(at->second));
        }
        // Item 1 with activities Sort and Drive yields @#1, then the pending commands, then @IN1,
        // @IASort and @IBDrive.
        source.Lines.push_back("@#" + f[0]);
        source.Lines.insert(source.Lines.end(), pending.begin(), pending.end());
        pending.clear();
        source.Lines.push_back("@IN" + f[0]);
        source.Lines.push_back("@IA" + item.TextA);
        source.Lines.push_back("@IB" + item.TextB);
        source.Items.push_back(std::move(item));
    }
    if (!pending.empty())
        throw std::runtime_error(fileName + ": commands after the last item belong to no page");
    if (source.Items.empty()) throw std::runtime_error(fileName + ": no items");
    return source;
}
