/*
 * Checks the built help folder beside the program against the help contexts and the help sources.
 * The first test checks that each context has its own page and that unknown contexts fall back to
 * index.html. The second test parses every page's href and src values. It requires exactly one
 * zia.css link per page, no script, and no absolute or external links. Each relative target, and
 * any #anchor in it, must exist. The third test looks for the tutorial's step names in its page.
 */
#include "app/HelpContexts.h"
#include "platform/qt/Help.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// ZIA_PROGRAM_DIR and ZIA_HELP_SOURCE are supplied by the build, not by this file.
const fs::path kBuiltHelp = fs::path(ZIA_PROGRAM_DIR) / "help";
const fs::path kSourceHelp = ZIA_HELP_SOURCE;

std::string Read(const fs::path& file)
{
    // Binary mode keeps line ends as stored, so the searches see the raw bytes.
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Not recursive, and the extension must be exactly ".html", so ".HTML" or ".htm" pages are not
// counted.
std::vector<fs::path> Pages(const fs::path& folder)
{
    std::vector<fs::path> pages;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().extension() == ".html") pages.push_back(entry.path());
    return pages;
}

}  // namespace

// F1 and every Help button find a page of their own beside the program; a
// context without one opens the contents.
TEST(HelpPages, EveryNamedContextHasItsPageBesideTheProgram)
{
    ASSERT_TRUE(fs::exists(kBuiltHelp / "index.html"));
    for (const int context : HelpContext::AllHelpContexts) {
        const fs::path page = kBuiltHelp / (std::to_string(context) + ".html");
        EXPECT_TRUE(fs::exists(page)) << "no page for help context " << context;
        // The file name HelpPageFor returns must be "<context>.html", e.g. "12.html" for context
        // 12.
        EXPECT_EQ(fs::path(HelpPageFor(context)).filename(), page.filename());
    }
    EXPECT_EQ(fs::path(HelpPageFor(HelpContext::None)).filename(), "index.html");
    // 4321 is expected to be no named context, so it takes the same fallback as None.
    EXPECT_EQ(fs::path(HelpPageFor(4321)).filename(), "index.html");
    // Every page written is copied beside the program (and so installed).
    for (const fs::path& page : Pages(kSourceHelp))
        EXPECT_TRUE(fs::exists(kBuiltHelp / page.filename())) << page.filename() << " is not copied";
}

// Plain pages that work from any folder in any browser: one stylesheet,
// relative links that all lead somewhere, no script.
TEST(HelpPages, LinksResolveAndPagesArePlain)
{
    // Only double-quoted values match; group 2 is the target, e.g. "zia.css" from href="zia.css".
    const std::regex link(R"re((href|src)\s*=\s*"([^"]*)")re", std::regex::icase);
    int links = 0;
    const auto pages = Pages(kBuiltHelp);
    // More pages than contexts means at least one page, such as index.html, besides the context
    // pages.
    ASSERT_GT(pages.size(), HelpContext::AllHelpContexts.size());
    for (const fs::path& page : pages) {
        const std::string text = Read(page);
        const std::string name = page.filename().string();
        EXPECT_EQ(text.find("<script"), std::string::npos) << name;
        EXPECT_EQ(text.find("javascript:"), std::string::npos) << name;
        EXPECT_NE(text.find("<title>"), std::string::npos) << name;
        int sheets = 0;
        for (auto it = std::sregex_iterator(text.begin(), text.end(), link); it != std::sregex_iterator();
             ++it) {
            std::string target = (*it)[2];
            if (target == "zia.css") ++sheets;
            EXPECT_EQ(target.find("://"), std::string::npos) << name << " links outside: " << target;
            // The assert stops before front() is taken on an empty string.
            ASSERT_FALSE(target.empty()) << name;
            EXPECT_NE(target.front(), '/') << name << " has an absolute link " << target;
            const std::size_t hash = target.find('#');
            const std::string file = target.substr(0, hash);
            // "#steps" alone resolves to the page itself; "3.html#steps" gives file "3.html".
            // Without '#', substr keeps the whole target.
            const fs::path resolved = file.empty() ? page : kBuiltHelp / file;
            EXPECT_TRUE(fs::exists(resolved)) << name << " links to missing " << target;
            // The anchor is checked only in an existing file, so a missing file fails once, not
            // twice.
            if (hash != std::string::npos && fs::exists(resolved)) {
                // The anchor must appear literally as id="name", with double quotes.
                const std::string id = "id=\"" + target.substr(hash + 1) + "\"";
                EXPECT_NE(Read(resolved).find(id), std::string::npos)
                    << name << " links to missing " << target;
            }
            ++links;
        }
        EXPECT_EQ(sheets, 1) << name << " must use the one stylesheet";
    }
    EXPECT_GT(links, 300);
    EXPECT_TRUE(fs::exists(kBuiltHelp / "zia.css"));
}

// The tutorial takes a new user through the sample file from opening to printing.
TEST(HelpPages, TutorialCoversTheFirstSession)
{
    // The tutorial page is named by its context number, like every context page.
    const std::string text = Read(kBuiltHelp / (std::to_string(HelpContext::HelpTutorial) + ".html"));
    for (const char* step : {"Open Sample Respondent File", "Select", "Edit", "Output Window", "PDF File",
                             "Export", "Administer", "Print"})
        EXPECT_NE(text.find(step), std::string::npos) << "the tutorial leaves out " << step;
}
