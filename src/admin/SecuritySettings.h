#pragma once
// The security password and when it is asked for.  Kept in a file of its own
// beside the settings file, readable by its owner only, the password scrambled
// so that it does not stand in the file as typed.  An administrator who has
// lost the password deletes that file: the program then starts unprotected.
#include <string>

class TSecuritySettings {
public:
    std::string Password;  // upper case, at most 12 characters
    bool CheckAtStart = false;
    bool CheckAtAdminEnd = false;
    bool DisableWindowsKeys = false;

    // The password as it must be stored: upper case, cut to 12 characters;
    // with no password, neither check applies.
    void Normalize();
    // A missing or unreadable file leaves the defaults (no password, no checks).
    void Load(const std::string& path);
    // Throws ZiaError 2543 "Save Error: <path>" when the file cannot be written.
    void Save(const std::string& path) const;

    static std::string DefaultPath();  // beside the settings file
    static std::string Scramble(const std::string& password);
    static std::string Unscramble(const std::string& stored);

    bool operator==(const TSecuritySettings&) const = default;
};

// The three tries of the password prompt.
class TPasswordCheck {
public:
    explicit TPasswordCheck(const std::string& expected);
    enum class Result { Accepted, Refused, Exhausted };
    Result Try(const std::string& entered);
    int FailedTries() const { return FFailedTries; }
    static constexpr int MaxTries = 3;

private:
    std::string FExpected;
    int FFailedTries = 0;
};
