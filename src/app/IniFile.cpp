/*
 * Keeps a profile file as a list of sections, each a list of lines, so that every line not
 * rewritten comes back out in order. FSections[0] holds the lines above the first header. The path
 * constructor reads the file, decodes it with DecodeText and passes it to LoadFromText. The Read
 * methods search the sections through Find, the Write methods edit entries in place or insert
 * them, and ToText and SaveToFile give the list back as text.
 */
#include "app/IniFile.h"

#include "app/AtomicFile.h"
#include "app/TextCodec.h"
#include "app/Utilities.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Lengths are compared first, so strncasecmp runs over the whole of both names and a prefix never
// matches.
bool SameName(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && ::strncasecmp(a.data(), b.data(), a.size()) == 0;
}

// Strips only spaces, tabs and CRs at both ends: "  a b \r" gives "a b", and an all-blank line
// gives "".
std::string TrimBlank(const std::string& s)
{
    const auto first = s.find_first_not_of(" \t\r");
    if (first == std::string::npos) return "";
    const auto last = s.find_last_not_of(" \t\r");
    return s.substr(first, last - first + 1);
}

}  // namespace

TIniFile::TIniFile(const std::string& path)
{
    // Section 0 exists even when the file is missing or unreadable, which Find, WriteString and
    // ToText all rely on.
    FSections.push_back({});
    const std::string found = ResolveFileName(path);
    const int fd = ::open(found.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        // Missing is no failure; there but not ours to read is.
        FReadFailed = errno != ENOENT && errno != ENOTDIR;
        return;
    }
    std::string bytes;
    char buffer[8192];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        // An interrupted read is retried; any other error stops the loop with FReadFailed set, and
        // no text is loaded.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) FReadFailed = true;
        if (n <= 0) break;
        bytes.append(buffer, std::size_t(n));
    }
    ::close(fd);
    if (!FReadFailed) LoadFromText(DecodeText(bytes));
}

void TIniFile::LoadFromText(const std::string& text)
{
    // Replaces everything held, so a second call never appends to the first.
    FSections.clear();
    FSections.push_back({});
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(pos, end - pos);
        // After the last line end is past the text, so the loop stops; a final line without "\n"
        // is still read, and "a\n" gives the one line "a".
        pos = end + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::string trimmed = TrimBlank(line);
        if (!trimmed.empty() && trimmed.front() == '[') {
            const auto close = trimmed.find(']');
            // The name is what lies between '[' and the first ']', or the rest of the line when
            // there is none: "[ Main ] ; x" gives "Main". Text after ']' is not kept.
            FSections.push_back(
                {TrimBlank(trimmed.substr(1, close == std::string::npos ? std::string::npos : close - 1)),
                 {}});
            continue;
        }
        const auto eq = line.find('=');
        if (eq == std::string::npos || trimmed.front() == ';' || TrimBlank(line.substr(0, eq)).empty()) {
            // Comments, blank lines and lines with no key keep the untrimmed line as their value,
            // so ToText writes them back unchanged.
            FSections.back().Entries.push_back({"", line});
            continue;
        }
        // Key and value are trimmed, so blanks around '=' are lost when the profile is written
        // out.
        FSections.back().Entries.push_back({TrimBlank(line.substr(0, eq)), TrimBlank(line.substr(eq + 1))});
    }
}

const TIniFile::Entry* TIniFile::Find(const std::string& section, const std::string& key) const
{
    // Starts at 1 because section 0 has no name, so keys above the first header are never found.
    // Sections repeated under one name are searched in order, and the first key found wins.
    for (std::size_t s = 1; s < FSections.size(); ++s) {
        if (!SameName(FSections[s].Name, section)) continue;
        for (const auto& e : FSections[s].Entries)
            if (!e.Key.empty() && SameName(e.Key, key)) return &e;
    }
    return nullptr;
}

bool TIniFile::ReadRaw(const std::string& section, const std::string& key, std::string& value) const
{
    const Entry* e = Find(section, key);
    if (!e) return false;
    value = e->Value;
    return true;
}

std::string TIniFile::ReadString(const std::string& section, const std::string& key,
                                 const std::string& def) const
{
    std::string value;
    if (!ReadRaw(section, key, value)) return def;
    // Only a matching pair is removed: "\"abc\"" gives abc, and a lone "\"" or "'x\"" is returned
    // as it stands.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    return value;
}

int TIniFile::ReadInteger(const std::string& section, const std::string& key, int def) const
{
    std::string value;
    if (!ReadRaw(section, key, value)) return def;
    return StrToIntDefault(value, def);
}

bool TIniFile::ReadBool(const std::string& section, const std::string& key, bool def) const
{
    // The default passes through ReadInteger as 0 or 1, and any non-zero number reads as true.
    return ReadInteger(section, key, def ? 1 : 0) != 0;
}

bool TIniFile::WriteString(const std::string& section, const std::string& key, const std::string& value)
{
    if (value.find_first_of("\r\n") != std::string::npos) return false;
    // A default-constructed profile has no section 0 yet.
    if (FSections.empty()) FSections.push_back({});
    Section* target = nullptr;
    for (std::size_t s = 1; s < FSections.size(); ++s)
        if (SameName(FSections[s].Name, section)) {
            target = &FSections[s];
            break;
        }
    if (!target) {
        // A section not found is added at the end of the file.
        FSections.push_back({section, {}});
        target = &FSections.back();
    }
    for (auto& e : target->Entries)
        if (!e.Key.empty() && SameName(e.Key, key)) {
            e.Value = value;
            return true;
        }
    // After the last key of the section, before any trailing blank lines.
    auto at = target->Entries.end();
    while (at != target->Entries.begin() && (at - 1)->Key.empty() && TrimBlank((at - 1)->Value).empty()) --at;
    // The new key goes after the last key or comment line of its section, before any trailing
    // blank lines: with entries [a=1, "", ""] it is inserted at index 1.
    target->Entries.insert(at, {key, value});
    return true;
}

void TIniFile::WriteInteger(const std::string& section, const std::string& key, int value)
{
    // Digits and a sign hold no line break, so WriteString cannot refuse this value.
    WriteString(section, key, std::to_string(value));
}

void TIniFile::WriteBool(const std::string& section, const std::string& key, bool value)
{
    WriteString(section, key, value ? "1" : "0");
}

std::string TIniFile::ToText() const
{
    std::string out;
    for (std::size_t s = 0; s < FSections.size(); ++s) {
        // Section 0 gets no header. Every line ends in "\n", so a file read with CRLF line ends is
        // written with LF only.
        if (s > 0) out += "[" + FSections[s].Name + "]\n";
        for (const auto& e : FSections[s].Entries)
            out += e.Key.empty() ? e.Value + "\n" : e.Key + "=" + e.Value + "\n";
    }
    return out;
}

void TIniFile::SaveToFile(const std::string& path, unsigned mode) const
{
    // A name of its own beside the file, so two writers never share one.
    TAtomicFileOptions options;
    options.Mode = mode;
    options.ExactMode = true;
    options.KeepMode = true;
    options.ModeRequired = true;
    TAtomicFile file(path, options);
    int error = file.Create();
    if (!error) error = file.Write(ToText());
    if (!error) error = file.Commit();
    // The errors are errno values, turned into the exception's message.
    if (error) throw std::runtime_error(std::strerror(error));
    // The new name is kept on the disk too (a failure here changes nothing that can be undone).
    file.SyncFolder();
}
