#include "app/IniFile.h"

#include "app/TextCodec.h"
#include "app/WinUtil.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool SameName(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && ::strncasecmp(a.data(), b.data(), a.size()) == 0;
}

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
    std::ifstream in(ResolveFileName(path), std::ios::binary);
    if (!in) {
        FSections.push_back({});
        return;
    }
    std::ostringstream buf;
    buf << in.rdbuf();
    LoadFromText(DecodeText(buf.str()));
}

void TIniFile::LoadFromText(const std::string& text)
{
    FSections.clear();
    FSections.push_back({});
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(pos, end - pos);
        pos = end + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::string trimmed = TrimBlank(line);
        if (!trimmed.empty() && trimmed.front() == '[') {
            const auto close = trimmed.find(']');
            FSections.push_back(
                {TrimBlank(trimmed.substr(1, close == std::string::npos ? std::string::npos : close - 1)),
                 {}});
            continue;
        }
        const auto eq = line.find('=');
        if (eq == std::string::npos || trimmed.front() == ';' || TrimBlank(line.substr(0, eq)).empty()) {
            FSections.back().Entries.push_back({"", line});
            continue;
        }
        FSections.back().Entries.push_back({TrimBlank(line.substr(0, eq)), TrimBlank(line.substr(eq + 1))});
    }
}

const TIniFile::Entry* TIniFile::Find(const std::string& section, const std::string& key) const
{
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
    return ReadInteger(section, key, def ? 1 : 0) != 0;
}

void TIniFile::WriteString(const std::string& section, const std::string& key, const std::string& value)
{
    if (FSections.empty()) FSections.push_back({});
    Section* target = nullptr;
    for (std::size_t s = 1; s < FSections.size(); ++s)
        if (SameName(FSections[s].Name, section)) {
            target = &FSections[s];
            break;
        }
    if (!target) {
        FSections.push_back({section, {}});
        target = &FSections.back();
    }
    for (auto& e : target->Entries)
        if (!e.Key.empty() && SameName(e.Key, key)) {
            e.Value = value;
            return;
        }
    // After the last key of the section, before any trailing blank lines.
    auto at = target->Entries.end();
    while (at != target->Entries.begin() && (at - 1)->Key.empty() && TrimBlank((at - 1)->Value).empty()) --at;
    target->Entries.insert(at, {key, value});
}

void TIniFile::WriteInteger(const std::string& section, const std::string& key, int value)
{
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
        if (s > 0) out += "[" + FSections[s].Name + "]\n";
        for (const auto& e : FSections[s].Entries)
            out += e.Key.empty() ? e.Value + "\n" : e.Key + "=" + e.Value + "\n";
    }
    return out;
}

void TIniFile::SaveToFile(const std::string& path, unsigned mode) const
{
    const std::string text = ToText();
    const std::string temp = path + ".tmp";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
    if (fd >= 0) ::fchmod(fd, mode);
    if (fd < 0) throw std::runtime_error(std::strerror(errno));
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n <= 0) {
            const int err = errno;
            ::close(fd);
            ::unlink(temp.c_str());
            throw std::runtime_error(std::strerror(err));
        }
        done += static_cast<std::size_t>(n);
    }
    if (::fsync(fd) != 0 || ::close(fd) != 0 || ::rename(temp.c_str(), path.c_str()) != 0) {
        const int err = errno;
        ::unlink(temp.c_str());
        throw std::runtime_error(std::strerror(err));
    }
}
