#include "io/SampleFile.h"

#include "app/Utilities.h"
#include "app/ZiaError.h"
#include "data/ZIAStore.h"
#include "data/isam/IsamFile.h"
#include "io/Import.h"
#include "platform/FileSystem.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int SampleErrorCode = 2532;  // a create error, as for any respondent file

std::string WithSlash(const std::string& folder)
{
    return folder.empty() || folder.back() == '/' ? folder : folder + "/";
}

[[noreturn]] void Fail(const std::string& folder, const std::string& why)
{
    throw ZiaError(SampleErrorCode, "Unable to create the sample respondent file in " + folder + ": " + why);
}

// Removes the files of a sample that was not finished.
class TPartialFiles {
public:
    void Add(std::string name) { FNames.push_back(std::move(name)); }
    void Keep() { FNames.clear(); }
    ~TPartialFiles()
    {
        for (const auto& name : FNames) ::unlink(name.c_str());
    }

private:
    std::vector<std::string> FNames;
};

// Writes the text to a private file of its own for the importer, which reads files.
void WriteText(const std::string& name, std::string_view text, const std::string& folder)
{
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) Fail(folder, std::strerror(errno));
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            const int error = errno;
            ::close(fd);
            Fail(folder, std::strerror(error));
        }
        done += static_cast<std::size_t>(n);
    }
    if (::close(fd) != 0) Fail(folder, std::strerror(errno));
}

}  // namespace

std::string SampleFileName(const std::string& folder) { return WithSlash(folder) + "SAMPLE.DAT"; }

std::string MakeSampleFile(const std::string& folder, std::string_view text)
{
    const std::string target = SampleFileName(folder);
    if (FileExists(target)) return ResolveFileName(target);

    const std::string shown = folder.empty() ? std::string(".") : folder;
    const std::string where = folder.empty() ? std::string(".") : folder;
    struct stat info {};
    if (::stat(where.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) Fail(shown, "the folder does not exist");
    if (::access(where.c_str(), W_OK | X_OK) != 0) Fail(shown, "the folder is read-only");

    // Private names while the file is made: another copy making the sample
    // at the same time uses names of its own.
    const std::string stem = WithSlash(folder) + ".SAMPLE-" + std::to_string(::getpid());
    const std::string textName = stem + ".CSV";
    const std::string dataName = stem + ".DAT";
    const std::string indexName = TIsamFile::IndexFileName(dataName);
    TPartialFiles partial;
    partial.Add(textName);
    partial.Add(dataName);
    partial.Add(indexName);

    WriteText(textName, text, shown);
    try {
        TZIAStore store;
        store.CreateFile(dataName, TZIAStore::RecordLength);
        store.Open(dataName);
        TImportCommaDelim importer;
        importer.Open(textName);
        importer.FileType = ftCommaDelim;
        TRespData record;
        while (importer.ReadRecord(record)) store.Add(record);
        importer.Close();
        store.Close();
    } catch (const ZiaAbort&) {
        Fail(shown, "the file is in use");
    } catch (const ZiaError& e) {
        Fail(shown, e.Message);
    } catch (const std::exception& e) {
        Fail(shown, e.what());
    }

    // The data file takes its name by a link, which refuses an existing
    // name: a SAMPLE.DAT made meanwhile by another copy is never replaced,
    // and that one is opened instead.  Its index follows at once.
    const std::string targetIndex = TIsamFile::IndexFileName(target);
    if (::link(dataName.c_str(), target.c_str()) != 0) {
        if (errno == EEXIST) return target;
        Fail(shown, std::strerror(errno));
    }
    if (::rename(indexName.c_str(), targetIndex.c_str()) != 0) {
        const int error = errno;
        ::unlink(target.c_str());
        Fail(shown, std::strerror(error));
    }
    return target;
}
