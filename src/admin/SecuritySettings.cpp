/*
 * Keeps the security password and its three switches in an ini file of their own, and checks an
 * entered password against it. Load reads the file and falls back to the values already held, then
 * Normalize applies the stored rules. Save writes all four keys, passing the password through
 * Scramble, and Unscramble reverses that on reading. TPasswordCheck ignores case and counts
 * failures up to MaxTries.
 */
#include "admin/SecuritySettings.h"

#include "app/IniFile.h"
#include "app/TextCodec.h"
#include "app/Defaults.h"
#include "app/ZiaError.h"

namespace {
// Each byte is mixed with its position and written as two hex digits, so the
// password never stands in the file as typed.  This keeps casual eyes off it;
// the file's owner-only permissions are what protect it.
constexpr unsigned char kMask[] = {0x5A, 0xC3, 0x17, 0x9E, 0x66, 0x2B, 0xF1, 0x48};
}  // namespace

// Each byte becomes two hex digits, so a 12-byte password gives 24 characters. The position term
// wraps to a byte: at position 7 it is 259, which truncates to 3.
std::string TSecuritySettings::Scramble(const std::string& password)
{
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (std::size_t i = 0; i < password.size(); ++i) {
        const auto b =
            static_cast<unsigned char>(password[i] ^ kMask[i % 8] ^ static_cast<unsigned char>(i * 37));
        out += hex[b >> 4];
        out += hex[b & 15];
    }
    return out;
}

std::string TSecuritySettings::Unscramble(const std::string& stored)
{
    auto digit = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    std::string out;
    // An odd trailing character is ignored. Any character outside 0-9 and upper-case A-F,
    // lower-case hex included, makes the whole result empty.
    for (std::size_t i = 0; i + 1 < stored.size(); i += 2) {
        const int hi = digit(stored[i]), lo = digit(stored[i + 1]);
        if (hi < 0 || lo < 0) return "";
        // k is the byte's position in the password, the same index that Scramble mixed in.
        const std::size_t k = i / 2;
        out += static_cast<char>((hi * 16 + lo) ^ kMask[k % 8] ^ static_cast<unsigned char>(k * 37));
    }
    return out;
}

void TSecuritySettings::Normalize()
{
    Password = Utf8Left(Utf8UpperCase(Password), 12);
    if (Password.empty()) CheckAtStart = CheckAtAdminEnd = false;
}

void TSecuritySettings::Load(const std::string& path)
{
    const TIniFile ini(path);
    // The default is the current password scrambled, so a missing key unscrambles back to the
    // password already held.
    Password = Unscramble(ini.ReadString("Security", "Password", Scramble(Password)));
    CheckAtStart = ini.ReadBool("Security", "CheckAtStart", CheckAtStart);
    CheckAtAdminEnd = ini.ReadBool("Security", "CheckAtAdminEnd", CheckAtAdminEnd);
    DisableWindowsKeys = ini.ReadBool("Security", "DisableWindowsKeys", DisableWindowsKeys);
    Normalize();
}

void TSecuritySettings::Save(const std::string& path) const
{
    TIniFile ini;
    ini.WriteString("Security", "Password", Scramble(Password));
    ini.WriteBool("Security", "CheckAtStart", CheckAtStart);
    ini.WriteBool("Security", "CheckAtAdminEnd", CheckAtAdminEnd);
    ini.WriteBool("Security", "DisableWindowsKeys", DisableWindowsKeys);
    try {
        ini.SaveToFile(path, 0600);
    } catch (const std::exception&) {
        // Any std::exception raised while writing becomes this error. The file is created with
        // mode 0600.
        throw ZiaError(2543, "Save Error: " + path);
    }
}

std::string TSecuritySettings::DefaultPath() { return SettingsFolder() + "NORVAZIA.SEC"; }

TPasswordCheck::TPasswordCheck(const std::string& expected) : FExpected(Utf8UpperCase(expected)) {}

TPasswordCheck::Result TPasswordCheck::Try(const std::string& entered)
{
    if (Utf8UpperCase(entered) == FExpected) return Result::Accepted;
    ++FFailedTries;
    // The count keeps rising after the third failure, so every later wrong try also returns
    // Exhausted.
    return FFailedTries >= MaxTries ? Result::Exhausted : Result::Refused;
}
