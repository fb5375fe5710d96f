#include "admin/EncryptedStringList.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <stdexcept>

#include "app/TextCodec.h"
#include "app/Utilities.h"
#include "app/ZiaError.h"

namespace {

constexpr std::size_t kBlockSize = 1024;

// The cipher works on the 255 byte values 1..255, so what it writes never
// holds the NUL that ends a record.  Each byte is shifted within that range by
// a key stream drawn from the key and by the plain byte before it, so the same
// word scrambles differently from line to line and from place to place.
struct TKeyStream {
    explicit TKeyStream(std::string_view key, std::size_t length) : Key(key)
    {
        std::uint64_t h = 14695981039346656037ull;  // FNV-1a over the key
        for (unsigned char c : key) {
            h ^= c;
            h *= 1099511628211ull;
        }
        State = h ^ (length * 0x9E3779B97F4A7C15ull);
        Prev = static_cast<unsigned>(length & 0xFF);
    }

    // The shift for position j; feed the plain byte back with Next().
    unsigned Shift(std::size_t j)
    {
        State = State * 6364136223846793005ull + 1442695040888963407ull;
        unsigned k = Key.empty() ? 0u : static_cast<unsigned char>(Key[j % Key.size()]);
        return static_cast<unsigned>(((State >> 33) + k * 7u + Prev * 31u) % 255u);
    }
    void Next(unsigned plain) { Prev = plain; }

    std::string_view Key;
    std::uint64_t State;
    unsigned Prev;
};

struct TFileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using TFilePtr = std::unique_ptr<std::FILE, TFileCloser>;

}  // namespace

std::string TEncryptedStringList::LineKey(const std::string& fileName, std::size_t lineNo)
{
    const std::string name = UpperCase(ExtractFileName(fileName));
    const std::size_t len = name.size();
    if (len == 0) return name;
    std::size_t k = lineNo % len;
    if (k == 0 || len - k < 3) k = 1;
    return name.substr(k - 1);
}

std::string TEncryptedStringList::Scramble(std::string_view plain, std::string_view key)
{
    std::string out(plain.size(), '\0');
    TKeyStream ks(key, plain.size());
    for (std::size_t j = 0; j < plain.size(); ++j) {
        const unsigned p = static_cast<unsigned char>(plain[j]);
        if (p == 0) throw std::invalid_argument("a line holds a NUL byte");
        const unsigned s = ks.Shift(j);
        out[j] = static_cast<char>(1 + (p - 1 + s) % 255u);
        ks.Next(p);
    }
    return out;
}

std::string TEncryptedStringList::Unscramble(std::string_view scrambled, std::string_view key)
{
    std::string out(scrambled.size(), '\0');
    TKeyStream ks(key, scrambled.size());
    for (std::size_t j = 0; j < scrambled.size(); ++j) {
        const unsigned c = static_cast<unsigned char>(scrambled[j]);
        if (c == 0) throw std::invalid_argument("scrambled text holds a NUL byte");
        const unsigned s = ks.Shift(j);
        const unsigned p = 1 + (c - 1 + 255u - s) % 255u;
        out[j] = static_cast<char>(p);
        ks.Next(p);
    }
    return out;
}

void TEncryptedStringList::LoadFromFile(const std::string& fileName)
{
    FLines.clear();
    try {
        TFilePtr file(std::fopen(ResolveFileName(fileName).c_str(), "rb"));
        if (!file) throw std::runtime_error("open");
        std::string record;
        char block[kBlockSize];
        for (;;) {
            const std::size_t got = std::fread(block, 1, kBlockSize, file.get());
            for (std::size_t i = 0; i < got; ++i) {
                if (block[i] != '\0') {
                    record += block[i];
                    continue;
                }
                const std::string key = LineKey(fileName, FLines.size() + 1);
                FLines.push_back(Cp1252ToUtf8(Unscramble(record, key)));
                record.clear();
                Progress();
            }
            if (got < kBlockSize) {
                if (std::ferror(file.get())) throw std::runtime_error("read");
                break;
            }
            Progress();
        }
        // Whatever follows the last NUL is an unfinished record: dropped.
    } catch (const ZiaAbort&) {
        throw;  // the progress callback cancelled the load
    } catch (const std::exception&) {
        throw ZiaIOError(0, "Unable to read from " + fileName);
    }
}

void TEncryptedStringList::SaveToFile(const std::string& fileName) const
{
    // Line numbers in the message are 1-based; a file that cannot even be
    // created is reported against its first line.
    std::size_t lineNo = 1;
    auto fail = [&]() -> ZiaIOError {
        const std::string text = lineNo <= FLines.size() ? FLines[lineNo - 1] : std::string();
        return ZiaIOError(0,
                          "Line " + std::to_string(lineNo) + ": Unable to write " + text + " to " + fileName);
    };
    TFilePtr file(std::fopen(fileName.c_str(), "wb"));
    if (!file) throw fail();
    bool ok = true;
    try {
        for (; lineNo <= FLines.size(); ++lineNo) {
            const std::string key = LineKey(fileName, lineNo);
            std::string record = Scramble(Utf8ToCp1252(FLines[lineNo - 1]), key);
            record += '\0';
            if (std::fwrite(record.data(), 1, record.size(), file.get()) != record.size()) {
                ok = false;
                break;
            }
            Progress();
        }
    } catch (const ZiaAbort&) {
        file.reset();
        std::remove(fileName.c_str());
        throw;
    } catch (const std::exception&) {
        ok = false;
    }
    if (ok) {
        // A full disk may only show when the buffer is flushed.
        lineNo = FLines.empty() ? 1 : FLines.size();
        ok = std::fclose(file.release()) == 0;
    }
    if (!ok) {
        file.reset();
        // A half-written file would load as a shorter list without complaint.
        std::remove(fileName.c_str());
        throw fail();
    }
}
