/*
 * Implements the shared file-name, file and text helpers on top of POSIX calls. Lookups of
 * existing files and folders mostly pass the name through ResolveFileName before stat, opendir or
 * open, while files being created are opened under the name as given. CopyFileChecked,
 * MakeDatedFileName and DeleteOldFiles are built from the smaller helpers here (AddBackslash,
 * FileExists, CanCreateFile, DeleteIfEmpty, PadLeft). The text helpers work on bytes and treat
 * only ASCII specially, and nothing keeps state between calls.
 */
#include "app/Utilities.h"

#include "app/FormatSettings.h"
#include "app/ZiaError.h"

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// An empty name counts as missing without asking the system; st is filled only when the result is
// true.
bool ExactExists(const std::string& name, struct stat& st)
{
    return !name.empty() && ::stat(name.c_str(), &st) == 0;
}

std::string SystemMessage(int err) { return std::strerror(err); }

}  // namespace

// --- process and folders -------------------------------------------------------

std::string AddBackslash(const std::string& folder)
{
    // An empty folder stays empty, so AddBackslash("") + name is just name, a path relative to the
    // current folder.
    if (folder.empty() || folder.back() == '/') return folder;
    return folder + "/";
}

bool FileExists(const std::string& name)
{
    struct stat st;
    return ExactExists(ResolveFileName(name), st) && S_ISREG(st.st_mode);
}

bool DirectoryExists(const std::string& name)
{
    struct stat st;
    return ExactExists(ResolveFileName(name), st) && S_ISDIR(st.st_mode);
}

std::string ExpandFileName(const std::string& name)
{
    // Absolute names are returned as they are, without folding; when the current folder cannot be
    // read, the relative name comes back unchanged.
    if (name.empty() || name[0] == '/') return name;
    char buf[4096];
    if (!::getcwd(buf, sizeof buf)) return name;
    std::string path = AddBackslash(buf) + name;
    // Fold "." and ".." so the stored folder reads cleanly.
    std::vector<std::string> parts;
    // Starts past the leading "/" of the absolute path. A ".." at the top is dropped, so "/.."
    // folds to "/". Example: in /home/me, "../data/./x" gives /home/data/x.
    std::size_t pos = 1;
    while (pos <= path.size()) {
        std::size_t slash = path.find('/', pos);
        if (slash == std::string::npos) slash = path.size();
        std::string part = path.substr(pos, slash - pos);
        pos = slash + 1;
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            if (!parts.empty()) parts.pop_back();
            continue;
        }
        parts.push_back(part);
    }
    std::string out;
    for (const auto& p : parts) out += "/" + p;
    if (out.empty()) out = "/";
    // A trailing "/" on the input is kept, so a folder name still reads as one.
    if (name.back() == '/' && out.back() != '/') out += '/';
    return out;
}

std::string ExtractFilePath(const std::string& name)
{
    const auto slash = name.rfind('/');
    // The "/" stays on the folder part, so ExtractFilePath(n) + ExtractFileName(n) gives n back.
    return slash == std::string::npos ? "" : name.substr(0, slash + 1);
}

std::string ExtractFileName(const std::string& name)
{
    const auto slash = name.rfind('/');
    return slash == std::string::npos ? name : name.substr(slash + 1);
}

std::string ExtractFileExt(const std::string& name)
{
    const std::string file = ExtractFileName(name);
    // Only the file part is searched, so a dot in a folder name is never taken as an extension.
    // The last dot wins: "a.tar.gz" gives ".gz".
    const auto dot = file.rfind('.');
    return dot == std::string::npos ? "" : file.substr(dot);
}

std::string ResolveNewFileName(const std::string& name)
{
    const auto slash = name.rfind('/');
    // A name with no folder part, or a file directly in "/", is returned as given.
    if (slash == std::string::npos || slash == 0) return name;
    return AddBackslash(ResolveFileName(name.substr(0, slash))) + name.substr(slash + 1);
}

std::string ChangeFileExt(const std::string& name, const std::string& ext)
{
    const std::string ext0 = ExtractFileExt(name);
    // "g.dat" with ".bak" gives "g.bak"; "/x.d/report" has no extension, so ".pdf" is appended:
    // "/x.d/report.pdf".
    return name.substr(0, name.size() - ext0.size()) + ext;
}

// --- files ------------------------------------------------------------------------

void CopyFileChecked(const std::string& source, const std::string& destination)
{
    // Identical strings are caught cheaply here; other names of the same file are caught after
    // opening, below.
    if (source == destination) return;
    const int in = ::open(ResolveFileName(source).c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) throw ZiaIOError(0, "Error (" + SystemMessage(errno) + ") reading " + source);
    // Opened without emptying it first: the destination may be the source
    // under another name (dir/./group.dat, GROUP.DAT found as group.dat, a
    // link), and emptying it would lose the file.
    const int out = ::open(destination.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (out < 0) {
        const int err = errno;
        ::close(in);
        throw ZiaIOError(0, "Error (" + SystemMessage(err) + ") writing " + destination);
    }
    struct stat inStat, outStat;
    if (::fstat(in, &inStat) == 0 && ::fstat(out, &outStat) == 0 && inStat.st_dev == outStat.st_dev &&
        inStat.st_ino == outStat.st_ino) {
        // The same file: nothing to copy.
        ::close(out);
        ::close(in);
        return;
    }
    // The destination is emptied only now that the two are known to be different files.
    if (::ftruncate(out, 0) != 0) {
        const int err = errno;
        ::close(out);
        DeleteIfEmpty(destination);
        ::close(in);
        throw ZiaIOError(0, "Error (" + SystemMessage(err) + ") writing " + destination);
    }
    // Every exit after truncation closes both files and removes the destination if it was left
    // empty.
    auto finish = [&] {
        ::close(out);
        DeleteIfEmpty(destination);
        ::close(in);
    };
    char block[2048];
    for (;;) {
        const ssize_t n = ::read(in, block, sizeof block);
        if (n < 0) {
            const int err = errno;
            finish();
            throw ZiaIOError(0, "Error (" + SystemMessage(err) + ") reading " + source);
        }
        if (n == 0) break;
        // A short write counts as a failure too, and this message carries no system reason.
        if (::write(out, block, static_cast<std::size_t>(n)) != n) {
            finish();
            throw ZiaIOError(0, "Error copying " + source + " to " + destination);
        }
    }
    finish();
}

void DeleteIfEmpty(const std::string& name)
{
    struct stat st;
    // Only a regular file of size zero is removed, and the name is used as given, without
    // ResolveFileName.
    if (::stat(name.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size == 0) ::unlink(name.c_str());
}

bool CanCreateFile(const std::string& name)
{
    // Exclusively: of two workstations reaching for the same name in a shared
    // folder, one gets it and the other is told it cannot.
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    // A failing close also reports false, leaving the created file in place.
    if (fd < 0) return false;
    return ::close(fd) == 0;
}

std::string MakeDatedFileName(const std::string& folder, const std::string& prefix,
                              const std::string& extension)
{
    const std::time_t t = std::time(nullptr);
    std::tm now{};
    ::localtime_r(&t, &now);
    return MakeDatedFileName(folder, prefix, extension, now);
}

std::string MakeDatedFileName(const std::string& folder, const std::string& prefix,
                              const std::string& extension, const std::tm& now)
{
    // Day 14 at 09:05 gives 140000 + 2700 + 5 = 142705, and day 1 at 00:00 gives 10000, padded to
    // "010000". The largest first number is 316959 (day 31 at 23:59), so six digits suffice even
    // with 299 added.
    const int first = now.tm_mday * 10000 + now.tm_hour * 300 + now.tm_min;
    for (int k = 0; k < 300; ++k) {
        const std::string name =
            AddBackslash(folder) + prefix + PadLeft(std::to_string(first + k), '0', 6) + extension;
        // A name taken in any case is taken; one that another workstation
        // creates between the test and the creation is taken too.
        if (FileExists(name)) continue;
        if (CanCreateFile(name)) return name;
        // Any failure other than the name being taken, such as a missing folder or no permission,
        // would repeat for every number, so the search stops.
        if (errno != EEXIST) return "";
    }
    return "";
}

namespace {
long DayNumber(std::time_t t)
{
    std::tm tm{};
    ::localtime_r(&t, &tm);
    // Days since a fixed epoch in local calendar terms.
    const int y = tm.tm_year + 1900 - (tm.tm_mon < 2 ? 1 : 0);
    // Years are counted from March, so February's leap day falls at the end of a counting year.
    // Each month then starts (m*306+5)/10 days in: March 0, April 31, May 61.
    const int m = (tm.tm_mon + 9) % 12;
    return 365L * y + y / 4 - y / 100 + y / 400 + (m * 306 + 5) / 10 + (tm.tm_mday - 1);
}
}  // namespace

void DeleteOldFiles(const std::string& folder, const std::string& pattern, int days)
{
    const std::string dirName = AddBackslash(folder);
    // An empty folder means the current one.
    DIR* dir = ::opendir(dirName.empty() ? "." : ResolveFileName(dirName).c_str());
    if (!dir) return;
    const long today = DayNumber(std::time(nullptr));
    // Names are gathered first and removed after closedir, so the listing is not changed while it
    // is being read.
    std::vector<std::string> doomed;
    while (dirent* e = ::readdir(dir)) {
        if (::fnmatch(pattern.c_str(), e->d_name, FNM_CASEFOLD) != 0) continue;
        const std::string path = ResolveFileName(dirName) + e->d_name;
        struct stat st;
        if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        // Ages are differences of local calendar dates, not of hours, so a file changed late
        // yesterday is 1 day old. With days 30, a file must be 31 or more days old to be deleted.
        if (today - DayNumber(st.st_mtime) > days) doomed.push_back(path);
    }
    ::closedir(dir);
    for (const auto& path : doomed) ::unlink(path.c_str());
}

// --- text ---------------------------------------------------------------------------

std::string TrimLeftSpaces(const std::string& text)
{
    const auto first = text.find_first_not_of(' ');
    // Only the space character is trimmed; tabs and other blanks stay.
    return first == std::string::npos ? "" : text.substr(first);
}

std::string TrimRightSpaces(const std::string& text)
{
    const auto last = text.find_last_not_of(' ');
    return last == std::string::npos ? "" : text.substr(0, last + 1);
}

std::string TrimSpaces(const std::string& text) { return TrimLeftSpaces(TrimRightSpaces(text)); }

std::string PadLeft(const std::string& text, char ch, int length)
{
    if (static_cast<int>(text.size()) >= length) return text;
    // A length at or below the text's size, including a negative one, returns the text unchanged.
    // The size counts bytes, not UTF-8 characters.
    return std::string(static_cast<std::size_t>(length) - text.size(), ch) + text;
}

std::string PadRight(const std::string& text, char ch, int length)
{
    if (static_cast<int>(text.size()) >= length) return text;
    return text + std::string(static_cast<std::size_t>(length) - text.size(), ch);
}

std::string PluralSuffix(bool plural) { return plural ? "s" : ""; }

std::string ExtractField(const std::string& text, char delimiter, int n)
{
    std::string rest = text;
    std::string field;
    // Each pass cuts one field off the front. Once no delimiter is left, the whole rest is the
    // field and rest becomes empty, so later passes yield "". Example: "a;b;c" with ';' gives "b"
    // for 2, "c" for 3 and "" for 4; an n of 0 or less gives "".
    for (int i = 0; i < n; ++i) {
        const auto pos = rest.find(delimiter);
        if (pos == std::string::npos) {
            field = rest;
            rest.clear();
        } else {
            field = rest.substr(0, pos);
            rest.erase(0, pos + 1);
        }
    }
    return n >= 1 ? field : "";
}

double StrToFloatDefault(const std::string& text, double def)
{
    return StrToFloatDefault(text, def, FormatSettings().DecimalSeparator);
}

double StrToFloatDefault(const std::string& text, double def, char decimalSeparator)
{
    // Leading and trailing blanks are allowed, as the system's conversion allows them.
    std::string s = TrimSpaces(text);
    if (s.empty()) return def;
    std::string normal;
    bool seenSep = false;
    // The text is rewritten with "." as the separator for from_chars. A second separator, or a "."
    // when the separator is something else, gives def: with ',' "1,5" gives 1.5, but "1.5" and
    // "1,000.5" give def.
    for (std::size_t i = 0; i < s.size(); ++i) {
        char c = s[i];
        if (c == decimalSeparator) {
            if (seenSep) return def;
            seenSep = true;
            normal += '.';
        } else if (c == '.' && decimalSeparator != '.') {
            return def;
        } else {
            normal += c;
        }
    }
    const char* begin = normal.data();
    const char* end = normal.data() + normal.size();
    // from_chars takes no leading "+", so it is skipped here. The check that a digit or "."
    // follows the sign rejects words that from_chars would accept, such as "inf" and "nan".
    if (*begin == '+') ++begin;
    const char* digits = *begin == '-' ? begin + 1 : begin;
    if (digits == end || !(std::isdigit(static_cast<unsigned char>(*digits)) || *digits == '.')) return def;
    double value = 0;
    const auto res = std::from_chars(begin, end, value);
    // Trailing characters, or a value out of range for double, give def.
    if (res.ec != std::errc() || res.ptr != end) return def;
    return value;
}

bool TryStrToInt(const std::string& text, int& value)
{
    if (text.empty()) return false;
    const char* begin = text.data();
    const char* end = text.data() + text.size();
    // from_chars rejects a leading "+", so it is skipped; the begin == end test then makes a lone
    // "+" fail. Out-of-range values fail through res.ec.
    if (*begin == '+') ++begin;
    int v = 0;
    const auto res = std::from_chars(begin, end, v);
    if (res.ec != std::errc() || res.ptr != end || begin == end) return false;
    value = v;
    return true;
}

int StrToIntDefault(const std::string& text, int def)
{
    int v;
    // Unlike TryStrToInt, surrounding spaces are allowed here.
    return TryStrToInt(TrimSpaces(text), v) ? v : def;
}

bool IsAllDigits(const std::string& text)
{
    if (text.empty()) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

std::string UpperCase(const std::string& text)
{
    std::string out = text;
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    return out;
}

int FindListEntry(const std::vector<std::string>& list, const std::string& text, bool exact)
{
    // When not exact, both sides are compared in upper case, the wanted text trimmed at both ends
    // and the entries only on the left. In either mode an entry matches when it starts with the
    // wanted text, and the first such index is returned: "  smi" finds "Smith". Empty wanted text
    // matches the first entry.
    const std::string wanted = exact ? text : UpperCase(TrimSpaces(text));
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string entry = exact ? list[i] : UpperCase(TrimLeftSpaces(list[i]));
        if (entry.compare(0, wanted.size(), wanted) == 0 && entry.size() >= wanted.size())
            return static_cast<int>(i);
    }
    return -1;
}

std::string BaseFileName(const std::string& path)
{
    const std::string file = ExtractFileName(path);
    // The first dot ends the base name, unlike ExtractFileExt's last dot: "group.bak.dat" gives
    // "group".
    const auto dot = file.find('.');
    return dot == std::string::npos ? file : file.substr(0, dot);
}
