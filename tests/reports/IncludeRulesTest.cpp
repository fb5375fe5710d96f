// The include rules the source tree keeps: the editions' folders of reports/
// are included by nothing else in reports/ nor by each other, and no two
// units (a .h/.cpp pair) of src/ include each other, directly or round a
// longer loop.  Read from the source files themselves.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path SourceRoot = fs::path(ZIA_TEST_ROOT).parent_path() / "src";

struct TSourceFile {
    std::string Path;                   // from src/, with '/'
    std::vector<std::string> Includes;  // the project's own headers it includes, from src/
};

// Every .h and .cpp below src/ with the quoted includes that name a file of
// the tree (from src/, as the project writes them, or beside the file).
std::vector<TSourceFile> ReadTree(const fs::path& root)
{
    static const std::regex include(R"re(^\s*#\s*include\s*"([^"]+)")re");
    std::vector<TSourceFile> files;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const std::string ext = entry.path().extension().string();
        if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
        TSourceFile file{fs::relative(entry.path(), root).generic_string(), {}};
        std::ifstream in(entry.path());
        std::string line;
        std::smatch m;
        while (std::getline(in, line)) {
            if (!std::regex_search(line, m, include)) continue;
            const std::string name = m[1];
            if (fs::exists(root / name))
                file.Includes.push_back(fs::path(name).lexically_normal().generic_string());
            else if (fs::exists(entry.path().parent_path() / name))
                file.Includes.push_back(fs::relative(entry.path().parent_path() / name, root)
                                            .lexically_normal()
                                            .generic_string());
        }
        files.push_back(std::move(file));
    }
    return files;
}

std::string UnitOf(const std::string& path) { return fs::path(path).replace_extension().generic_string(); }

bool StartsWith(const std::string& s, const std::string& prefix) { return s.rfind(prefix, 0) == 0; }

// The groups of units that include one another round a loop (strongly
// connected groups of more than one unit), each sorted, by Tarjan's method.
std::set<std::vector<std::string>> IncludeLoops(const std::vector<TSourceFile>& files)
{
    std::map<std::string, std::set<std::string>> uses;
    for (const TSourceFile& f : files) {
        uses[UnitOf(f.Path)];
        for (const std::string& inc : f.Includes)
            if (UnitOf(inc) != UnitOf(f.Path)) uses[UnitOf(f.Path)].insert(UnitOf(inc));
    }
    std::map<std::string, int> index, low;
    std::vector<std::string> stack;
    std::set<std::string> onStack;
    std::set<std::vector<std::string>> loops;
    int next = 0;
    std::function<void(const std::string&)> visit = [&](const std::string& v) {
        index[v] = low[v] = next++;
        stack.push_back(v);
        onStack.insert(v);
        for (const std::string& w : uses[v]) {
            if (!index.count(w)) {
                visit(w);
                low[v] = std::min(low[v], low[w]);
            } else if (onStack.count(w)) {
                low[v] = std::min(low[v], index[w]);
            }
        }
        if (low[v] != index[v]) return;
        std::vector<std::string> group;
        std::string w;
        do {
            w = stack.back();
            stack.pop_back();
            onStack.erase(w);
            group.push_back(w);
        } while (w != v);
        if (group.size() > 1) {
            std::sort(group.begin(), group.end());
            loops.insert(group);
        }
    };
    for (const auto& [unit, used] : uses)
        if (!index.count(unit)) visit(unit);
    return loops;
}

std::string Joined(const std::vector<std::string>& units)
{
    std::string s;
    for (const std::string& u : units) s += (s.empty() ? "" : " <-> ") + u;
    return s;
}

}  // namespace

TEST(IncludeRules, EditionsAreIncludedOnlyFromTheirOwnFolderAndAbove)
{
    const std::vector<TSourceFile> files = ReadTree(SourceRoot);
    ASSERT_GT(files.size(), 100u) << "no source tree at " << SourceRoot;
    // Which folders of reports/ may not include which.
    struct TRule {
        std::string Folder;  // files below it, but not below any of Allowed
        std::vector<std::string> Allowed;
        std::vector<std::string> Forbidden;
    };
    const TRule rules[] = {
        {"reports/", {"reports/english/", "reports/french/"}, {"reports/english/", "reports/french/"}},
        {"reports/english/", {}, {"reports/french/"}},
        {"reports/french/", {}, {"reports/english/"}},
    };
    int checked = 0;
    for (const TRule& rule : rules) {
        for (const TSourceFile& f : files) {
            if (!StartsWith(f.Path, rule.Folder)) continue;
            if (std::any_of(rule.Allowed.begin(), rule.Allowed.end(),
                            [&](const std::string& a) { return StartsWith(f.Path, a); }))
                continue;
            ++checked;
            for (const std::string& inc : f.Includes)
                for (const std::string& forbidden : rule.Forbidden)
                    EXPECT_FALSE(StartsWith(inc, forbidden)) << f.Path << " includes " << inc;
        }
    }
    EXPECT_GT(checked, 50);
}

TEST(IncludeRules, FindsLoopsRoundAnyNumberOfUnits)
{
    const std::vector<TSourceFile> tree = {
        {"a/A.h", {}},        {"a/A.cpp", {"a/A.h", "b/B.h"}}, {"b/B.h", {}}, {"b/B.cpp", {"b/B.h", "c/C.h"}},
        {"c/C.h", {"a/A.h"}}, {"d/D.cpp", {"a/A.h", "d/D.h"}}, {"d/D.h", {}},
    };
    const std::set<std::vector<std::string>> expected = {{"a/A", "b/B", "c/C"}};
    EXPECT_EQ(IncludeLoops(tree), expected);
}

TEST(IncludeRules, NoTwoUnitsOfTheSourceIncludeEachOther)
{
    const std::vector<TSourceFile> files = ReadTree(SourceRoot);
    ASSERT_GT(files.size(), 100u) << "no source tree at " << SourceRoot;
    // A message box's Help button opens the help page, and help that finds no
    // web browser says so in a message box: one behaviour in two files.
    // The database window owns its commands and passes its buttons' calls on to
    // them, and the commands work on the window's rows and status.
    std::set<std::vector<std::string>> known = {{"platform/qt/Help", "platform/qt/MessageBox"},
                                                {"database/DBCommands", "database/DBForm"}};
    for (const std::vector<std::string>& loop : IncludeLoops(files))
        EXPECT_EQ(known.erase(loop), 1u) << "include loop: " << Joined(loop);
    for (const std::vector<std::string>& loop : known)
        ADD_FAILURE() << "the loop " << Joined(loop) << " is gone: take it off the known list";
}
