// A file replaced whole or not at all: each way of writing it, and each way
// it can fail, leaves either the new contents or the old ones under the name,
// and never the temporary beside it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <sys/resource.h>
#include <sys/stat.h>

#include "app/AtomicFile.h"
#include "support/ScratchDir.h"

namespace {

namespace fs = std::filesystem;

std::string Read(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void Write(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

std::vector<std::string> Listing(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Runs what with the process allowed to make files no longer than limit
// bytes; a write past it fails with EFBIG, as on a full disk.
void WithFileSizeLimit(rlim_t limit, const std::function<void()>& what)
{
    if (limit == RLIM_INFINITY) return what();
    struct rlimit saved;
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto signal = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    small.rlim_cur = limit;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    what();
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, signal);
}

// A disk whose syncs fail, and which counts the writes that reach it.
class TFailingSync : public TFileWrites {
public:
    std::int64_t Write(int fd, const void* data, std::size_t size, std::int64_t offset) override
    {
        ++Writes;
        return TFileWrites::Write(fd, data, size, offset);
    }
    int SyncData(int) override
    {
        errno = EIO;
        return -1;
    }
    int Writes = 0;
};

const std::string Old = "the old contents\n";
const std::string Big(4000, 'x');

struct TCase {
    const char* Name;
    TAtomicFileOptions Options;
    // What the writer does, given the file; the first error it meets.
    std::function<int(TAtomicFile&)> Run;
    int Error;             // 0: the new contents take the name
    std::string Expected;  // what the file holds afterwards
    rlim_t FileSizeLimit = RLIM_INFINITY;
};

int WriteAll(TAtomicFile& file, const std::vector<std::string>& pieces)
{
    if (int error = file.Create()) return error;
    for (const std::string& piece : pieces)
        if (int error = file.Write(piece)) return error;
    return file.Commit();
}

TAtomicFileOptions Buffered(std::size_t size)
{
    TAtomicFileOptions options;
    options.BufferSize = size;
    return options;
}

TAtomicFileOptions FixedTemp(const std::string& name)
{
    TAtomicFileOptions options;
    options.TempName = name;
    return options;
}

}  // namespace

TEST(AtomicFile, ReplacesWholeOrLeavesTheOldFile)
{
    static TFailingSync failingSync;
    TAtomicFileOptions syncFails;
    syncFails.Writes = &failingSync;

    const std::vector<TCase> cases = {
        {"written at once",
         {},
         [](TAtomicFile& f) {
             return WriteAll(f, {"new ", "contents"});
         },
         0,
         "new contents"},
        {"through a buffer smaller than a piece", Buffered(3),
         [](TAtomicFile& f) {
             return WriteAll(f, {"ab", "cdefgh", "i", "", "jk"});
         },
         0, "abcdefghijk"},
        {"through a buffer larger than the file", Buffered(1 << 16),
         [](TAtomicFile& f) {
             return WriteAll(f, {"ab", "cd"});
         },
         0, "abcd"},
        {"nothing written", {}, [](TAtomicFile& f) { return WriteAll(f, {}); }, 0, ""},
        {"under a fixed temporary name", FixedTemp("leftover"),
         [](TAtomicFile& f) { return WriteAll(f, {"fixed"}); }, 0, "fixed"},
        {"write fails part way",
         {},
         [](TAtomicFile& f) {
             return WriteAll(f, {"head ", Big, Big});
         },
         EFBIG,
         Old,
         2000},
        {"buffered write fails part way", Buffered(512),
         [](TAtomicFile& f) {
             return WriteAll(f, {"head ", Big, "tail"});
         },
         EFBIG, Old, 2000},
        {"buffered write fails at the last flush", Buffered(1 << 16),
         [](TAtomicFile& f) { return WriteAll(f, {Big}); }, EFBIG, Old, 2000},
        {"sync fails", syncFails, [](TAtomicFile& f) { return WriteAll(f, {"synced?"}); }, EIO, Old},
        {"abandoned before the commit",
         {},
         [](TAtomicFile& f) {
             if (int error = f.Create()) return error;
             if (int error = f.Write("half")) return error;
             f.Abandon();
             return f.Commit();
         },
         EBADF,
         Old},
        {"left without a commit",
         {},
         [](TAtomicFile& f) {
             if (int error = f.Create()) return error;
             return f.Write("half") ? -1 : ECANCELED;  // the object goes without committing
         },
         ECANCELED,
         Old},
        {"a step after a failed one",
         {},
         [](TAtomicFile& f) {
             if (int error = WriteAll(f, {Big})) return f.Write("more") == EBADF ? error : -1;
             return 0;
         },
         EFBIG,
         Old,
         2000},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TScratchDir dir;
        const std::string path = dir.File("REPORT.PDF");
        Write(path, Old);
        Write(dir.File("leftover"), "a leftover of an earlier crash");
        TAtomicFileOptions options = c.Options;
        if (!options.TempName.empty()) options.TempName = dir.File(options.TempName);
        int error = -1;
        WithFileSizeLimit(c.FileSizeLimit, [&] {
            TAtomicFile file(path, options);
            error = c.Run(file);
        });
        EXPECT_EQ(error, c.Error) << std::strerror(c.Error);
        EXPECT_EQ(Read(path), c.Expected);
        // No temporary beside it; a leftover under a fixed name was this writer's.
        const bool fixed = !c.Options.TempName.empty();
        const std::vector<std::string> left = fixed ? std::vector<std::string>{"REPORT.PDF"}
                                                    : std::vector<std::string>{"REPORT.PDF", "leftover"};
        EXPECT_EQ(Listing(dir.Folder()), left);
    }
}

TEST(AtomicFile, RenameOrCreateFailureLeavesNothingBehind)
{
    TScratchDir dir;
    // A folder of that name, with something in it, cannot be renamed over.
    const std::string taken = dir.File("TAKEN");
    fs::create_directories(taken + "/inside");
    {
        TAtomicFile file(taken);
        ASSERT_EQ(file.Create(), 0);
        ASSERT_EQ(file.Write("new"), 0);
        const int error = file.Commit();
        EXPECT_TRUE(error == EISDIR || error == ENOTEMPTY) << std::strerror(error);
        EXPECT_FALSE(file.Renamed());
        EXPECT_FALSE(fs::exists(file.TempName()));
    }
    EXPECT_TRUE(fs::is_directory(taken + "/inside"));
    EXPECT_EQ(Listing(dir.Folder()), std::vector<std::string>{"TAKEN"});

    // A folder that is not there: nothing is made, and the error says why.
    TAtomicFile missing(dir.File("gone/REPORT.PDF"));
    EXPECT_EQ(missing.Create(), ENOENT);
    EXPECT_EQ(missing.Write("x"), EBADF);
    EXPECT_EQ(Listing(dir.Folder()), std::vector<std::string>{"TAKEN"});
}

TEST(AtomicFile, PermissionsOfTheNewFile)
{
    TScratchDir dir;
    const mode_t mask = ::umask(0);
    ::umask(mask);
    const auto modeOf = [](const std::string& path) {
        struct stat st;
        return ::stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0u;
    };
    const auto save = [](const std::string& path, TAtomicFileOptions options) {
        TAtomicFile file(path, options);
        int error = file.Create();
        if (!error) error = file.Write("x");
        return error ? error : file.Commit();
    };
    TAtomicFileOptions report;
    report.Mode = 0644;
    ASSERT_EQ(save(dir.File("a"), report), 0);
    EXPECT_EQ(modeOf(dir.File("a")), 0644u & ~mask) << "as readable as any file the user makes";

    TAtomicFileOptions exact;
    exact.Mode = 0640;
    exact.ExactMode = true;
    exact.KeepMode = true;
    ASSERT_EQ(save(dir.File("b"), exact), 0);
    EXPECT_EQ(modeOf(dir.File("b")), 0640u) << "a new file: the mode as given";
    ASSERT_EQ(::chmod(dir.File("b").c_str(), 0600), 0);
    ASSERT_EQ(save(dir.File("b"), exact), 0);
    EXPECT_EQ(modeOf(dir.File("b")), 0600u) << "a file replaced keeps its own";
}

// A temporary another writer made and wrote by its name is renamed over the
// file, or removed when the object goes without renaming it.
TEST(AtomicFile, AdoptedTemporary)
{
    TScratchDir dir;
    const std::string path = dir.File("BK.CSV");
    Write(path, Old);
    TAtomicFileOptions options = FixedTemp(dir.File("BK~.CSV"));
    options.Sync = false;
    {
        TAtomicFile file(path, options);
        file.Adopt();
        Write(file.TempName(), "given up");
    }
    EXPECT_EQ(Read(path), Old);
    EXPECT_EQ(Listing(dir.Folder()), std::vector<std::string>{"BK.CSV"});

    TAtomicFile file(path, options);
    file.Adopt();
    Write(file.TempName(), "backed up");
    EXPECT_EQ(file.Commit(), 0);
    EXPECT_TRUE(file.Renamed());
    EXPECT_EQ(file.SyncFolder(), 0);
    EXPECT_EQ(Read(path), "backed up");
    EXPECT_EQ(Listing(dir.Folder()), std::vector<std::string>{"BK.CSV"});
}
