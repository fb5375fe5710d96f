/*
 * Converts text between UTF-8 and Windows-1252. DecodeOne is the strict UTF-8 decoder behind the
 * validators, the conversion to Windows-1252 and the upper-casing. DecodeText treats a file as
 * UTF-8 when it validates, and as Windows-1252 otherwise. IsValidUtf8Block validates a stream
 * block by block, carrying a sequence split across two blocks in the caller's pending string.
 */
#include "app/TextCodec.h"

#include <cstdint>

namespace {

// Windows-1252 bytes 0x80..0x9F; 0 marks the five unassigned ones.
constexpr char32_t kHigh[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Decodes one UTF-8 sequence at s[i]; returns its length, 0 when invalid.
std::size_t DecodeOne(std::string_view s, std::size_t i, char32_t& c)
{
    const auto b0 = static_cast<unsigned char>(s[i]);
    if (b0 < 0x80) {
        c = b0;
        return 1;
    }
    // len is the whole sequence length, c starts with the lead byte's payload bits, and min is the
    // smallest code point that needs this many bytes.
    std::size_t len;
    char32_t min;
    if ((b0 & 0xE0) == 0xC0) {
        len = 2;
        c = b0 & 0x1F;
        min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        len = 3;
        c = b0 & 0x0F;
        min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        len = 4;
        c = b0 & 0x07;
        min = 0x10000;
    } else return 0;
    // Checked before any continuation byte is read, so a sequence cut off at the end is invalid
    // and nothing is read past the view.
    if (i + len > s.size()) return 0;
    for (std::size_t k = 1; k < len; ++k) {
        const auto b = static_cast<unsigned char>(s[i + k]);
        if ((b & 0xC0) != 0x80) return 0;
        c = (c << 6) | (b & 0x3F);
    }
    // Rejects overlong forms, values above the Unicode range and surrogates: C0 80 decodes to 0,
    // which is below 0x80, so the result is 0.
    if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return 0;
    return len;
}

// The length of the sequence a byte starts (1 for ASCII), 0 for a byte that starts none.
std::size_t LeadLength(unsigned char b)
{
    if (b < 0x80) return 1;
    if ((b & 0xE0) == 0xC0) return 2;
    if ((b & 0xF0) == 0xE0) return 3;
    if ((b & 0xF8) == 0xF0) return 4;
    return 0;
}

// The bytes at the end of s that begin a sequence s does not finish (0 to 3).
std::size_t OpenTail(std::string_view s)
{
    // Skips up to three continuation bytes from the end. At the first lead byte, if that byte's
    // sequence needs more bytes than remain, all `back` bytes are open: "… E2 82" gives 2. A bad
    // lead byte gives 0.
    for (std::size_t back = 1; back <= 3 && back <= s.size(); ++back) {
        const auto b = static_cast<unsigned char>(s[s.size() - back]);
        if ((b & 0xC0) == 0x80) continue;  // a continuation byte
        return LeadLength(b) > back ? back : 0;
    }
    return 0;
}

char32_t FromCp1252(unsigned char b)
{
    // Unassigned entries in 0x80..0x9F, and all other bytes, map to the code point of the same
    // value.
    if (b >= 0x80 && b <= 0x9F && kHigh[b - 0x80] != 0) return kHigh[b - 0x80];
    return b;
}

int ToCp1252(char32_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<int>(c);
    for (int k = 0; k < 32; ++k)
        if (kHigh[k] == c) return 0x80 + k;
    // Reached only by code points 0x80..0x9F that the table does not hold, which gives back the
    // bytes FromCp1252 passed through.
    if (c >= 0x80 && c <= 0x9F) return static_cast<int>(c);  // the unassigned ones round-trip
    return -1;
}

}  // namespace

void AppendUtf8(std::string& out, char32_t c)
{
    // c=0xE9 falls in the two-byte range and gives C3 A9.
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

std::string Utf8ToCp1252(std::string_view utf8)
{
    std::string out;
    // Each sequence or stray byte yields one byte, so the output is never longer than the input.
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        char32_t c;
        const std::size_t len = DecodeOne(utf8, i, c);
        if (len == 0) {  // stray byte: already Windows-1252
            out += utf8[i++];
            continue;
        }
        const int b = ToCp1252(c);
        // A character Windows-1252 cannot hold becomes '?'.
        out += b < 0 ? '?' : static_cast<char>(b);
        i += len;
    }
    return out;
}

std::string Cp1252ToUtf8(std::string_view cp1252)
{
    std::string out;
    out.reserve(cp1252.size() + cp1252.size() / 8);
    for (char ch : cp1252) AppendUtf8(out, FromCp1252(static_cast<unsigned char>(ch)));
    return out;
}

bool IsValidUtf8(std::string_view bytes)
{
    for (std::size_t i = 0; i < bytes.size();) {
        char32_t c;
        const std::size_t len = DecodeOne(bytes, i, c);
        if (len == 0) return false;
        i += len;
    }
    return true;
}

bool IsValidUtf8Block(std::string_view block, std::string& pending)
{
    if (!pending.empty()) {
        // The cut sequence, finished by the first bytes of this block.
        std::string joined = pending;
        // A pending sequence is at most 3 bytes, and at most 3 more complete it; a shorter block
        // simply gives fewer.
        joined.append(block.substr(0, 3));
        char32_t c;
        const std::size_t length = DecodeOne(joined, 0, c);
        if (length == 0) {
            // Still unfinished (all of a short block went into it), or not UTF-8.
            if (OpenTail(joined) != joined.size()) return false;
            pending = joined;
            return true;
        }
        // Skips only the bytes of this block that finished the sequence. With pending E2 82 and
        // block AC 41, length is 3, and one byte is removed.
        block.remove_prefix(length - pending.size());
        pending.clear();
    }
    // pending is empty here, so the open tail of this block becomes the new pending and is checked
    // with the next block.
    const std::size_t open = OpenTail(block);
    if (!IsValidUtf8(block.substr(0, block.size() - open))) return false;
    pending.assign(block.substr(block.size() - open));
    return true;
}

std::string DecodeText(std::string_view bytes)
{
    // A UTF-8 byte order mark is dropped before the check, so it never reaches the text.
    if (bytes.size() >= 3 && bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
    if (IsValidUtf8(bytes)) return std::string(bytes);
    // The whole text is taken as Windows-1252 when any byte of it fails UTF-8.
    return Cp1252ToUtf8(bytes);
}

std::size_t Utf8Length(std::string_view utf8)
{
    std::size_t n = 0;
    // Counts the bytes that are not continuation bytes, so each stray byte counts as one
    // character.
    for (char ch : utf8)
        if ((static_cast<unsigned char>(ch) & 0xC0) != 0x80) ++n;
    return n;
}

std::string Utf8Left(std::string_view utf8, std::size_t n)
{
    std::size_t count = 0;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        if ((static_cast<unsigned char>(utf8[i]) & 0xC0) != 0x80) {
            // Cuts before the lead byte of character n+1: "aé" with n=1 gives "a", and n=0 gives
            // "".
            if (count == n) return std::string(utf8.substr(0, i));
            ++count;
        }
    }
    return std::string(utf8);
}

std::string Utf8UpperCase(std::string_view utf8)
{
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        char32_t c;
        std::size_t len = DecodeOne(utf8, i, c);
        if (len == 0) {
            out += utf8[i++];
            continue;
        }
        // Upper-cases ASCII letters, the Latin-1 lowercase range except 0xF7, and four other code
        // points. Every other character, and every invalid byte, is copied unchanged.
        if (c >= 'a' && c <= 'z') c -= 32;
        else if ((c >= 0xE0 && c <= 0xFE && c != 0xF7)) c -= 32;
        else if (c == 0xFF) c = 0x178;
        else if (c == 0x161 || c == 0x153 || c == 0x17E) c -= 1;
        AppendUtf8(out, c);
        i += len;
    }
    return out;
}
