#pragma once
// A profile (INI) file of our own: sections in brackets, key=value lines.
// Sections and keys match without regard to case; one pair of enclosing
// quotes is stripped on reading; writing updates a key where it stands, or
// appends it to its section, and keeps everything else in the file.
#include <string>
#include <vector>

class TIniFile {
public:
    TIniFile() = default;
    // Reads the file; a missing or unreadable file gives an empty profile.
    explicit TIniFile(const std::string& path);
    // The file was there but could not be read (ReadFailed): writing this
    // profile over it would lose everything in it.
    bool ReadFailed() const { return FReadFailed; }
    void LoadFromText(const std::string& text);

    std::string ReadString(const std::string& section, const std::string& key, const std::string& def) const;
    // The value as written, without the quote stripping of ReadString.
    bool ReadRaw(const std::string& section, const std::string& key, std::string& value) const;
    int ReadInteger(const std::string& section, const std::string& key, int def) const;
    bool ReadBool(const std::string& section, const std::string& key, bool def) const;

    // A value that holds a line break (CR or LF) is never written: it would
    // end its line and start keys and sections of its own.  The key keeps
    // what it holds; the result is false.
    bool WriteString(const std::string& section, const std::string& key, const std::string& value);
    void WriteInteger(const std::string& section, const std::string& key, int value);
    void WriteBool(const std::string& section, const std::string& key, bool value);

    std::string ToText() const;
    // Writes the whole profile to path through a temporary file beside it and
    // a rename, so a crash or a full disk never leaves half a settings file:
    // the old file stays whole until the new one is complete, and a failed
    // write leaves no temporary file.  Throws std::runtime_error.
    // mode: the permissions of a new file; a file replaced keeps its own.
    void SaveToFile(const std::string& path, unsigned mode = 0644) const;

private:
    struct Entry {
        std::string Key;    // empty for a line that is not key=value (comment, blank)
        std::string Value;  // or the whole line for those
    };
    struct Section {
        std::string Name;
        std::vector<Entry> Entries;
    };
    const Entry* Find(const std::string& section, const std::string& key) const;
    std::vector<Section> FSections;  // FSections[0] holds lines before the first section
    bool FReadFailed = false;
};
