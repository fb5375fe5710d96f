// Copying a file onto another name of itself, and backup names that two
// workstations reach for in the same minute.
#include "app/Utilities.h"
#include "app/ZiaError.h"

#include "support/ScratchDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

void Write(const std::string& name, const std::string& content)
{
    std::ofstream(name, std::ios::binary) << content;
}

std::string Read(const std::string& name)
{
    std::ifstream in(name, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

}  // namespace

// Every case names group.dat by another spelling: a dot folder, a doubled slash, another letter
// case, a hard link or a symbolic link. Copying it onto itself must not throw, must not remove it,
// and must leave all 5000 bytes in place.
TEST(CopyFileChecked, AnotherNameOfTheSameFileCopiesNothingAndKeepsIt)
{
    TScratchDir dir;
    fs::create_directory(dir / "sub");
    const std::string content(5000, 'r');
    const struct {
        const char* what;
        std::string source;
        std::string destination;
    } cases[] = {
        {"a dot folder in the source", dir.Path() + "./group.dat", dir.Path() + "group.dat"},
        {"a dot folder in the destination", dir.Path() + "group.dat", dir.Path() + "sub/../group.dat"},
        {"the source found without regard to case", dir.Path() + "GROUP.DAT", dir.Path() + "group.dat"},
        {"a hard link", dir.Path() + "link.dat", dir.Path() + "group.dat"},
        {"a symbolic link", dir.Path() + "group.dat", dir.Path() + "symlink.dat"},
        {"a doubled slash", dir.Path() + "/group.dat", dir.Path() + "group.dat"},
    };
    // Each pass removes and recreates both links, because create_hard_link and create_symlink
    // throw when the new name already exists.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(dir / "link.dat");
        fs::remove(dir / "symlink.dat");
        // The content is rewritten on every pass, so a case that emptied the file cannot make a
        // later case fail.
        Write(dir / "group.dat", content);
        fs::create_hard_link(dir / "group.dat", dir / "link.dat");
        fs::create_symlink(dir / "group.dat", dir / "symlink.dat");
        EXPECT_NO_THROW(CopyFileChecked(c.source, c.destination));
        ASSERT_TRUE(fs::exists(dir / "group.dat"));
        EXPECT_EQ(Read(dir / "group.dat"), content);
    }
}

TEST(CopyFileChecked, ADifferentFileIsReplacedWhole)
{
    TScratchDir dir;
    Write(dir / "new.dat", "short");
    Write(dir / "old.dat", std::string(9000, 'o'));  // longer: nothing of it may stay behind
    // The destination holds 9000 bytes and the source holds 5: if the destination were not
    // truncated, 8995 of its bytes would remain after the copy.
    CopyFileChecked(dir / "new.dat", dir / "old.dat");
    EXPECT_EQ(Read(dir / "old.dat"), "short");
    EXPECT_EQ(Read(dir / "new.dat"), "short");
}

// CanCreateFile creates an empty file only when the name is free. It returns false, and leaves the
// content as it was, when the name already exists. It also returns false when the folder is
// missing.
TEST(CanCreateFile, CreatesOnlyANameThatIsFree)
{
    TScratchDir dir;
    EXPECT_TRUE(CanCreateFile(dir / "BK010000.CSV"));
    EXPECT_TRUE(fs::exists(dir / "BK010000.CSV"));
    EXPECT_EQ(fs::file_size(dir / "BK010000.CSV"), 0u);
    // Another workstation's backup of that name is left as it is.
    Write(dir / "BK010001.CSV", "someone else's backup");
    EXPECT_FALSE(CanCreateFile(dir / "BK010001.CSV"));
    EXPECT_EQ(Read(dir / "BK010001.CSV"), "someone else's backup");
    EXPECT_FALSE(CanCreateFile(dir / "missing/BK010002.CSV"));
}

TEST(MakeDatedFileName, WorkstationsBackingUpInTheSameMinuteGetNamesOfTheirOwn)
{
    // Processes that share the folder (as workstations share the Import
    // folder) all ask for names in the same minute at the same moment.
    TScratchDir dir;
    std::tm t{};
    t.tm_mday = 12;
    t.tm_hour = 9;
    t.tm_min = 41;
    // 6 processes each ask for 40 names, so 240 names must all differ.
    constexpr int kProcesses = 6;
    constexpr int kNamesEach = 40;
    int pipes[kProcesses][2];
    int ready[2];
    // The ready pipe is a start gate: each child blocks in read until the parent writes one byte
    // per child.
    ASSERT_EQ(::pipe(ready), 0);
    std::vector<pid_t> children;
    for (int p = 0; p < kProcesses; ++p) {
        ASSERT_EQ(::pipe(pipes[p]), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(ready[1]);
            char go;
            // A read returning 0 means the gate closed without a byte for this child; exit code 2
            // marks that case.
            if (::read(ready[0], &go, 1) != 1) ::_exit(2);  // all start together
            std::string names;
            for (int i = 0; i < kNamesEach; ++i)
                names += MakeDatedFileName(dir.Path(), "BK", ".CSV", t) + "\n";
            const bool written =
                ::write(pipes[p][1], names.data(), names.size()) == static_cast<ssize_t>(names.size());
            ::_exit(written ? 0 : 1);
        }
        ::close(pipes[p][1]);
        children.push_back(child);
    }
    ::close(ready[0]);
    // One byte for each child: they all start at once.
    ASSERT_EQ(::write(ready[1], std::string(kProcesses, 'g').data(), kProcesses), kProcesses);
    ::close(ready[1]);
    std::vector<std::string> names;
    for (int p = 0; p < kProcesses; ++p) {
        std::string out;
        char buffer[4096];
        ssize_t n;
        // Reading stops at end of file, which comes only when the child exits. The parent closed
        // its copy of each write end right after the fork, and every later child was forked after
        // that close, so no other process holds the write end open.
        while ((n = ::read(pipes[p][0], buffer, sizeof buffer)) > 0)
            out.append(buffer, static_cast<std::size_t>(n));
        ::close(pipes[p][0]);
        std::istringstream lines(out);
        for (std::string line; std::getline(lines, line);) names.push_back(line);
    }
    for (pid_t child : children) {
        int status = 0;
        // Reaps every child, so no zombie outlives the test.
        ASSERT_EQ(::waitpid(child, &status, 0), child);
    }
    ASSERT_EQ(names.size(), static_cast<std::size_t>(kProcesses * kNamesEach));
    // An empty line would be a name that MakeDatedFileName gave up on and returned as "".
    EXPECT_EQ(std::count(names.begin(), names.end(), std::string()), 0);
    const std::set<std::string> distinct(names.begin(), names.end());
    EXPECT_EQ(distinct.size(), names.size()) << "two workstations were given the same backup name";
}

// Day 2 gives 2 * 10000 = 20000, padded to "020000". The lower-case bk020000.csv counts as taken,
// so the next number, 020001, is returned and the older file is left untouched.
TEST(MakeDatedFileName, ANameTakenInAnotherCaseIsTaken)
{
    TScratchDir dir;
    std::tm t{};
    t.tm_mday = 2;
    Write(dir / "bk020000.csv", "older backup");
    EXPECT_EQ(ExtractFileName(MakeDatedFileName(dir.Path(), "BK", ".CSV", t)), "BK020001.CSV");
    EXPECT_EQ(Read(dir / "bk020000.csv"), "older backup");
}
