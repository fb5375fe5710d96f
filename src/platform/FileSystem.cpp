#include "platform/FileSystem.h"

#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool ExactExists(const std::string& name, struct stat& st)
{
    return !name.empty() && ::stat(name.c_str(), &st) == 0;
}

std::string WithSlash(std::string folder)
{
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder;
}

}  // namespace

std::string ProgramFolder()
{
    char buf[4096];
    const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return "";
    std::string path(buf, static_cast<std::size_t>(n));
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

void SetProgramFolder()
{
    std::string folder = ProgramFolder();
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    struct stat st;
    if (ExactExists(folder, st) && S_ISDIR(st.st_mode)) {
        if (::chdir(folder.c_str()) != 0) { /* stays where it is */
        }
    }
}

std::string CommonDataFolder()
{
    const char* pd = std::getenv("ProgramData");
    std::string folder = pd ? pd : "";
    if (folder.empty()) {
        const char* xdg = std::getenv("XDG_CONFIG_HOME");
        folder = xdg ? xdg : "";
    }
    if (folder.empty()) {
        const char* home = std::getenv("HOME");
        folder = std::string(home ? home : "") + "/.config";
    }
    return WithSlash(folder);
}

namespace {

bool IsFolder(const std::string& name)
{
    struct stat st;
    return ExactExists(name, st) && S_ISDIR(st.st_mode);
}

std::string HomeFolder()
{
    const char* home = std::getenv("HOME");
    return home ? home : "";
}

// XDG_DOCUMENTS_DIR="$HOME/Documents" in user-dirs.dirs; empty when not given.
std::string XdgDocumentsDir()
{
    const char* config = std::getenv("XDG_CONFIG_HOME");
    const std::string folder = config && *config ? std::string(config) : HomeFolder() + "/.config";
    std::ifstream in(folder + "/user-dirs.dirs");
    std::string line;
    const std::string key = "XDG_DOCUMENTS_DIR=";
    while (std::getline(in, line)) {
        const auto start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line.compare(start, key.size(), key) != 0) continue;
        std::string value = line.substr(start + key.size());
        while (!value.empty() && (value.back() == '\r' || value.back() == ' ')) value.pop_back();
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        if (value.compare(0, 5, "$HOME") == 0) value = HomeFolder() + value.substr(5);
        // A relative path is not allowed there; and "$HOME/" alone means the
        // directory is switched off.
        if (value.empty() || value[0] != '/') return "";
        return value;
    }
    return "";
}

}  // namespace

std::string DocumentsFolder()
{
    std::string folder = XdgDocumentsDir();
    if (folder.empty() || !IsFolder(folder)) folder = HomeFolder() + "/Documents";
    if (!IsFolder(folder)) folder = HomeFolder();
    if (folder.empty()) folder = "/";
    return WithSlash(folder);
}

std::string AbsoluteFileName(const std::string& name)
{
    if (name.empty() || name[0] == '/') return name;
    char buf[4096];
    if (!::getcwd(buf, sizeof buf)) return name;
    std::string folder = WithSlash(buf);
    std::string rest = name;
    while (rest.compare(0, 2, "./") == 0) rest.erase(0, 2);
    return folder + rest;
}

std::string ResolveFileName(const std::string& name)
{
    struct stat st;
    if (name.empty() || ExactExists(name, st)) return name;
    // Walk the components, matching each without regard to case.
    std::string resolved = name[0] == '/' ? "/" : "";
    std::size_t pos = name[0] == '/' ? 1 : 0;
    while (pos <= name.size()) {
        std::size_t slash = name.find('/', pos);
        if (slash == std::string::npos) slash = name.size();
        const std::string part = name.substr(pos, slash - pos);
        pos = slash + 1;
        if (part.empty()) continue;
        const std::string candidate = resolved + part;
        if (ExactExists(candidate, st)) {
            resolved = candidate;
        } else {
            DIR* dir = ::opendir(resolved.empty() ? "." : resolved.c_str());
            if (!dir) return name;
            std::string found;
            while (dirent* e = ::readdir(dir)) {
                if (::strcasecmp(e->d_name, part.c_str()) == 0) {
                    found = e->d_name;
                    break;
                }
            }
            ::closedir(dir);
            if (found.empty()) return name;
            resolved += found;
        }
        if (slash < name.size()) resolved += '/';
    }
    return resolved;
}
