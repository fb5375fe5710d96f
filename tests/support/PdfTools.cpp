/*
 * Reads PDFs back by running poppler and qpdf through the shell and parsing their text output.
 * RunCommand runs every one of these tools. PdfWords walks the bbox XML tag by tag while counting
 * pages, and PdfLines groups those words into lines. PdfPageContents cuts qpdf's QDF output into
 * pages. The cups-pdf pair finds the print queue's output folder and polls it for PDFs that carry
 * a mark.
 */
#include "support/PdfTools.h"
#include "support/ScratchDir.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <regex>
#include <chrono>
#include <fstream>
#include <thread>
#include <sys/wait.h>

// Reads until end of file. The status is -1 when popen fails or the child did not exit normally,
// for instance after a signal.
std::string RunCommand(const std::string& command, int* status)
{
    std::string out;
    FILE* p = popen(command.c_str(), "r");
    if (!p) {
        if (status) *status = -1;
        return out;
    }
    char buf[4096];
    std::size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    const int rc = pclose(p);
    if (status) *status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    return out;
}

bool HaveProgram(const std::string& name)
{
    int status = 0;
    // `command -v` exits 0 only when it finds the name.
    RunCommand("command -v " + name + " >/dev/null 2>&1", &status);
    return status == 0;
}

std::string MakeTempFolder()
{
    // The folders made for tests go when the test program ends.
    static std::vector<std::unique_ptr<TScratchDir>> folders;
    folders.push_back(std::make_unique<TScratchDir>("zia-output-test"));
    return folders.back()->Path();
}

static std::string Unescape(std::string s)
{
    const std::pair<const char*, const char*> entities[] = {
        {"&amp;", "&"}, {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}};
    for (auto [from, to] : entities) {
        // The search starts again one past the replaced spot, so the "&" just put in for "&amp;"
        // is not matched again in this pass: "&amp;amp;" becomes "&amp;".
        for (std::size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + 1))
            s.replace(at, std::char_traits<char>::length(from), to);
    }
    return s;
}

std::vector<TPdfWord> PdfWords(const std::string& pdf)
{
    const std::string xml = RunCommand("pdftotext -bbox '" + pdf + "' - 2>/dev/null");
    std::vector<TPdfWord> words;
    static const std::regex word(
        R"re(<word xMin="([-0-9.]+)" yMin="([-0-9.]+)" xMax="([-0-9.]+)" yMax="([-0-9.]+)">([^<]*)</word>)re");
    // Starts at 0 and counts each "<page " tag met before the next word, so words on the first
    // page get 1.
    int page = 0;
    std::size_t pos = 0;
    while (pos < xml.size()) {
        const std::size_t nextPage = xml.find("<page ", pos);
        const std::size_t nextWord = xml.find("<word ", pos);
        if (nextWord == std::string::npos) break;
        if (nextPage != std::string::npos && nextPage < nextWord) {
            ++page;
            // Stepping one past the tag's start keeps the same tag from being found again.
            pos = nextPage + 1;
            continue;
        }
        const std::size_t end = xml.find("</word>", nextWord);
        std::smatch m;
        // 7 is the length of "</word>". A word whose tag has another attribute layout fails the
        // match and is skipped, but pos still moves on.
        const std::string one = xml.substr(nextWord, end + 7 - nextWord);
        if (std::regex_match(one, m, word))
            words.push_back(
                {page, std::stod(m[1]), std::stod(m[2]), std::stod(m[3]), std::stod(m[4]), Unescape(m[5])});
        pos = end + 7;
    }
    return words;
}

std::vector<std::vector<TPdfWord>> PdfLines(const std::string& pdf, int page)
{
    std::vector<std::vector<TPdfWord>> lines;
    for (const TPdfWord& w : PdfWords(pdf)) {
        if (w.Page != page) continue;
        // A word joins the first line whose first word overlaps it in height: either centre lies
        // strictly inside the other's y range. Example: a first word at 100–112 and a small word
        // at 108–112 (centre 110) share a line.
        auto line = std::find_if(lines.begin(), lines.end(), [&](const auto& l) {
            // Words of different sizes on one baseline overlap in height.
            const TPdfWord& f = l.front();
            const double wc = (w.YMin + w.YMax) / 2, fc = (f.YMin + f.YMax) / 2;
            return (wc > f.YMin && wc < f.YMax) || (fc > w.YMin && fc < w.YMax);
        });
        if (line == lines.end()) lines.push_back({w});
        else line->push_back(w);
    }
    // y grows downward, so sorting by the first word's YMax puts lines top to bottom; words within
    // a line are then sorted left to right by XMin.
    std::sort(lines.begin(), lines.end(),
              [](const auto& a, const auto& b) { return a.front().YMax < b.front().YMax; });
    for (auto& l : lines)
        std::sort(l.begin(), l.end(), [](const TPdfWord& a, const TPdfWord& b) { return a.XMin < b.XMin; });
    return lines;
}

std::string PdfText(const std::string& pdf) { return RunCommand("pdftotext '" + pdf + "' - 2>/dev/null"); }

int PdfPageCount(const std::string& pdf)
{
    const std::string info = RunCommand("pdfinfo '" + pdf + "' 2>/dev/null");
    std::smatch m;
    static const std::regex pages(R"(Pages:\s+(\d+))");
    // Gives 0 when no "Pages:" line comes back, as happens when pdfinfo is missing or the file
    // does not open.
    return std::regex_search(info, m, pages) ? std::stoi(m[1]) : 0;
}

std::vector<std::string> PdfPageContents(const std::string& pdf)
{
    // qpdf's QDF form holds every stream uncompressed and marks each page's
    // contents with a comment.
    const std::string qdf = RunCommand("qpdf --qdf --object-streams=disable '" + pdf + "' - 2>/dev/null");
    std::vector<std::string> pages;
    for (int p = 1;; ++p) {
        // Pages are tried from 1 upward, and the first number without a marker ends the list.
        const std::size_t mark = qdf.find("%% Contents for page " + std::to_string(p) + "\n");
        if (mark == std::string::npos) break;
        const std::size_t begin = qdf.find("stream\n", mark);
        const std::size_t end = qdf.find("endstream", begin);
        if (begin == std::string::npos || end == std::string::npos) break;
        pages.push_back(qdf.substr(begin + 7, end - begin - 7));
    }
    return pages;
}

std::string CupsPdfFolder()
{
    // Used when the settings file is missing or has no Out line. When several Out lines match, the
    // last one wins.
    std::string out = "${HOME}/PDF";
    std::ifstream conf("/etc/cups/cups-pdf.conf");
    std::string line;
    while (std::getline(conf, line)) {
        std::smatch m;
        if (std::regex_match(line, m, std::regex(R"(\s*Out\s+(\S+)\s*)"))) out = m[1];
    }
    const char* home = std::getenv("HOME");
    const char* user = std::getenv("USER");
    // An unset HOME or USER turns into an empty string in the path.
    out = std::regex_replace(out, std::regex(R"(\$\{HOME\})"), home ? home : "");
    out = std::regex_replace(out, std::regex(R"(\$\{USER\})"), user ? user : "");
    return out;
}

std::vector<std::string> TakeCupsPdfs(const std::string& mark, std::size_t count,
                                      std::filesystem::file_time_type since, int timeoutMs)
{
    const std::string folder = CupsPdfFolder();
    std::vector<std::string> texts;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (texts.size() < count && std::chrono::steady_clock::now() < end) {
        // The loop sleeps before each pass and polls every 200 ms until the deadline.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        std::error_code ec;
        // With the error_code overloads a missing folder yields no entries rather than throwing. A
        // failed last_write_time returns the minimum time, which is before since, so that file is
        // skipped.
        for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
            if (entry.path().extension() != ".pdf" || entry.last_write_time(ec) < since) continue;
            // A file cups-pdf is still writing does not read yet: the next round takes it.
            std::string text = PdfText(entry.path().string());
            // PDFs without the mark stay in place for whoever is waiting for them.
            if (text.find(mark) == std::string::npos) continue;
            texts.push_back(std::move(text));
            // Removing a taken file means no later round reads it again.
            std::filesystem::remove(entry.path(), ec);
        }
    }
    return texts;
}
