#pragma once
// A list of text lines kept on disk in scrambled form, one record per line, so
// that the administration texts cannot be read or changed with an ordinary
// editor.  Each record is the scrambled line followed by one NUL byte; there is
// nothing else in the file.  The key of each line comes from the file's own
// name, so a renamed file no longer reads.
//
// Lines are UTF-8 in memory and Windows-1252 on disk.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class TEncryptedStringList {
public:
    // Called while a file loads or saves (after every block read and every line)
    // so that a window can keep its messages running.  A ZiaAbort thrown by it
    // passes through unchanged.
    using TProgressCallback = std::function<void()>;

    TEncryptedStringList() = default;
    explicit TEncryptedStringList(std::vector<std::string> lines) : FLines(std::move(lines)) {}

    // Clears the list and reads the whole file.  Throws ZiaIOError "Unable to
    // read from <fileName>"; the list then holds the lines read so far.  Bytes
    // after the last NUL are dropped.
    void LoadFromFile(const std::string& fileName);
    // Creates the file, replacing any of that name, and writes every line.
    // Throws ZiaIOError "Line <n>: Unable to write <line> to <fileName>"; a
    // partly written file is removed.
    void SaveToFile(const std::string& fileName) const;

    void SetProgressCallback(TProgressCallback callback) { FProgress = std::move(callback); }

    std::size_t Count() const { return FLines.size(); }
    bool Empty() const { return FLines.empty(); }
    const std::string& operator[](std::size_t index) const { return FLines[index]; }
    const std::vector<std::string>& Lines() const { return FLines; }
    void Add(std::string line) { FLines.push_back(std::move(line)); }
    void Clear() { FLines.clear(); }

    // The key of line number lineNo (1-based) of a file of that name: the
    // upper-cased name without its folder, from character k = lineNo mod L to
    // its end, where L is the name's length; k becomes 1 when it is 0 or fewer
    // than three characters would remain after it.
    static std::string LineKey(const std::string& fileName, std::size_t lineNo);
    // The line cipher.  Scrambled text never holds a NUL byte, and a line that
    // holds one cannot be scrambled (Scramble throws std::invalid_argument).
    // Both work on the bytes as stored (Windows-1252).
    static std::string Scramble(std::string_view plain, std::string_view key);
    static std::string Unscramble(std::string_view scrambled, std::string_view key);

private:
    void Progress() const
    {
        if (FProgress) FProgress();
    }

    std::vector<std::string> FLines;
    TProgressCallback FProgress;
};
