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
    void LoadFromText(const std::string& text);

    std::string ReadString(const std::string& section, const std::string& key, const std::string& def) const;
    // The value as written, without the quote stripping of ReadString.
    bool ReadRaw(const std::string& section, const std::string& key, std::string& value) const;
    int ReadInteger(const std::string& section, const std::string& key, int def) const;
    bool ReadBool(const std::string& section, const std::string& key, bool def) const;

    void WriteString(const std::string& section, const std::string& key, const std::string& value);
    void WriteInteger(const std::string& section, const std::string& key, int value);
    void WriteBool(const std::string& section, const std::string& key, bool value);

    std::string ToText() const;
    // Writes the whole profile to path through a temporary file and a rename,
    // so a crash never leaves half a settings file.  Throws std::runtime_error.
    // mode: the permissions of a newly written file.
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
};
