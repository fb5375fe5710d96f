#include "platform/FileSystem.h"

#include <cstdlib>
#include <dirent.h>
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
