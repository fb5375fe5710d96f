#pragma once
// A scratch folder for one test or fixture, made under $TMPDIR (else /tmp) and
// removed with everything in it when the object goes, read-only folders too
// (unless ZIA_KEEP_TEST_FILES is set, to look at what a test wrote).
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <unistd.h>

class TScratchDir {
public:
    explicit TScratchDir(const std::string& prefix = "zia-test")
    {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/" + prefix + "-XXXXXX";
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("no scratch folder " + pattern);
        FPath = pattern + "/";
    }
    ~TScratchDir()
    {
        if (std::getenv("ZIA_KEEP_TEST_FILES")) return;
        namespace fs = std::filesystem;
        std::error_code ec;
        // Tests take permissions away to provoke errors: give them back first.
        for (auto it =
                 fs::recursive_directory_iterator(FPath, fs::directory_options::skip_permission_denied, ec);
             !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
            if (it->is_directory(ec))
                fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
        fs::permissions(FPath, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(FPath, ec);
    }
    TScratchDir(const TScratchDir&) = delete;
    TScratchDir& operator=(const TScratchDir&) = delete;

    // The folder with a trailing "/".
    const std::string& Path() const { return FPath; }
    // The folder without the trailing "/".
    std::string Folder() const { return FPath.substr(0, FPath.size() - 1); }
    std::string File(const std::string& name) const { return FPath + name; }
    std::string operator/(const std::string& name) const { return FPath + name; }

private:
    std::string FPath;
};
