#include "io/Import.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "app/TextCodec.h"
#include "app/Utilities.h"
#include "app/ZiaError.h"

namespace {

constexpr std::size_t kBlockSize = 64 * 1024;
// A line's bytes are cut back to its first characters and its last one
// whenever they grow past this, so a line without end costs no memory.
constexpr std::size_t kRawLimit = 64 * 1024;

[[noreturn]] void ThrowReadError(int err)
{
    throw ZiaIOError(ErrImportRead, std::string("Error while importing: ") + std::strerror(err));
}

// Reads up to size bytes, retrying when interrupted; throws on a read error.
std::size_t ReadBlock(int fd, char* data, std::size_t size)
{
    for (;;) {
        const ssize_t n = ::read(fd, data, size);
        if (n >= 0) return static_cast<std::size_t>(n);
        if (errno != EINTR) ThrowReadError(errno);
    }
}

// Reads the whole file to see whether it is valid UTF-8.
bool FileIsUtf8(int fd)
{
    std::vector<char> block(kBlockSize);
    std::string pending;  // a sequence that a block boundary cut in two
    for (;;) {
        const std::size_t n = ReadBlock(fd, block.data(), block.size());
        if (n == 0) return pending.empty();
        if (!IsValidUtf8Block(std::string_view(block.data(), n), pending)) return false;
    }
}

// Text with blanks at both ends removed (spaces only).
std::string Trimmed(std::string_view text)
{
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

// Optional sign and at least one digit.
bool LooksLikeInteger(const std::string& text)
{
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    if (i == text.size()) return false;
    for (; i < text.size(); ++i)
        if (text[i] < '0' || text[i] > '9') return false;
    return true;
}

}  // namespace

// --- TImport -------------------------------------------------------------------

TImport::~TImport() { Close(); }

void TImport::Open(const std::string& fileName)
{
    Close();
    FFileName = fileName;
    const int fd = ::open(ResolveFileName(fileName).c_str(), O_RDONLY | O_CLOEXEC);
    struct stat st;
    // Only a plain file will do: a folder cannot be read, and a device such
    // as /dev/zero would never end.
    if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        if (fd >= 0) ::close(fd);
        throw ZiaIOError(ErrImportOpen, "Error opening " + fileName);
    }
    FHandle = fd;
    FBuffer.resize(kBlockSize);
    FBufPos = FBufLen = 0;
    FLineNumber = 0;
    FEnded = false;
    FirstRecord = true;

    // A byte-order mark is never part of the text.
    char bom[3];
    const std::size_t n = ReadBlock(fd, bom, 3);
    const std::size_t start = (n == 3 && std::memcmp(bom, "\xEF\xBB\xBF", 3) == 0) ? 3 : 0;
    if (::lseek(fd, static_cast<off_t>(start), SEEK_SET) < 0) ThrowReadError(errno);
    FUtf8 = FileIsUtf8(fd);
    if (::lseek(fd, static_cast<off_t>(start), SEEK_SET) < 0) ThrowReadError(errno);
}

void TImport::Close()
{
    if (FHandle >= 0) ::close(FHandle);
    FHandle = -1;
    FBuffer.clear();
    FBuffer.shrink_to_fit();
    FBufPos = FBufLen = 0;
}

bool TImport::FillBuffer()
{
    if (FHandle < 0) return false;
    FBufLen = ReadBlock(FHandle, FBuffer.data(), FBuffer.size());
    FBufPos = 0;
    return FBufLen > 0;
}

bool TImport::Ensure(std::size_t count)
{
    if (FBufLen - FBufPos >= count) return true;
    if (FHandle < 0) return false;
    // The bytes not yet read move to the front, and the block fills up behind them.
    std::memmove(FBuffer.data(), FBuffer.data() + FBufPos, FBufLen - FBufPos);
    FBufLen -= FBufPos;
    FBufPos = 0;
    while (FBufLen < count) {
        const std::size_t n = ReadBlock(FHandle, FBuffer.data() + FBufLen, FBuffer.size() - FBufLen);
        if (n == 0) return false;
        FBufLen += n;
    }
    return true;
}

bool TImport::ReadLine(bool keep)
{
    FRaw.clear();
    if (FBufPos >= FBufLen && !FillBuffer()) {
        Line.clear();
        return false;
    }
    ++FLineNumber;
    for (;;) {
        if (FBufPos >= FBufLen && !FillBuffer()) break;  // end of file ends the line
        const char* begin = FBuffer.data() + FBufPos;
        const char* end = FBuffer.data() + FBufLen;
        const char* stop = begin;
        while (stop < end && *stop != '\n' && *stop != '\r') ++stop;
        if (keep) {
            FRaw.append(begin, stop);
            if (FRaw.size() > kRawLimit) DecodeLine();
        }
        FBufPos += static_cast<std::size_t>(stop - begin);
        if (stop == end) continue;
        // The line end: LF, CR LF, a lone CR, or CR CR LF (what a CR LF
        // becomes when a Windows program writes it through a text-mode file).
        const char ch = *stop;
        ++FBufPos;
        if (ch == '\r') {
            if (Ensure(1) && FBuffer[FBufPos] == '\n') ++FBufPos;
            else if (Ensure(2) && FBuffer[FBufPos] == '\r' && FBuffer[FBufPos + 1] == '\n') FBufPos += 2;
        }
        break;
    }
    if (keep) DecodeLine();
    return true;
}

// Cuts FRaw to the first 2047 characters and the last one, and puts it into
// Line as UTF-8.  Called again on its own result it changes nothing.
void TImport::DecodeLine()
{
    Line = FUtf8 ? FRaw : Cp1252ToUtf8(FRaw);
    const std::size_t count = Utf8Length(Line);
    if (count <= LineBufferSize) return;
    // The last character starts where the first count - 1 end (a sequence
    // cut by the end of a block, which the next bytes finish, counts as one).
    const std::size_t last = Utf8Left(Line, count - 1).size();
    Line = Utf8Left(Line, LineBufferSize - 1) + Line.substr(last);
    // Keep the cut line's bytes in the file's own encoding.
    FRaw = FUtf8 ? Line : Utf8ToCp1252(Line);
}

bool TImport::ReadRecord(TRespData& record)
{
    record.Clear();
    Line.clear();
    Pos = 0;
    if (FHandle < 0 || FEnded) return false;
    if (FirstRecord && FileType != ftFixedAscii) {
        ReadLine(false);
        FirstRecord = false;
    }
    if (!ReadLine(true)) {
        FEnded = true;
        return false;
    }
    if (Line.empty()) {
        // The first empty line ends the import; nothing after it is
        // imported.  The lines with text after it are counted, so that the
        // user learns the file was not read to its end.
        FEnded = true;
        const int at = FLineNumber;
        int after = 0;
        while (ReadLine(true))
            if (!Line.empty()) ++after;
        Line.clear();
        FLineNumber = at;
        if (after > 0) {
            FEmptyLineAt = at;
            FLinesNotRead = after;
        }
        return false;
    }
    return true;
}

void TImport::SetNames(TRespData& record, const std::string& last, const std::string& first,
                       const std::string& middle, const std::string& id)
{
    bool replaced = false;
    const auto held = [&replaced](const std::string& text) {
        std::string kept = Cp1252ToUtf8(Utf8ToCp1252(text));
        if (kept != text) replaced = true;
        return kept;
    };
    record.SetLastName(held(last));
    record.SetFirstName(held(first));
    record.SetMiddleName(held(middle));
    record.SetIDNumber(held(id));
    if (!replaced) return;
    if (FReplacedNames++ == 0) {
        std::string name = first;
        if (!middle.empty()) name += (name.empty() ? "" : " ") + middle;
        if (!last.empty()) name += (name.empty() ? "" : " ") + last;
        FFirstReplacedName = name.empty() ? id : name;
    }
}

std::string TImport::TakeFixed(std::size_t width)
{
    if (Pos >= Line.size()) return {};
    const std::string field = Utf8Left(std::string_view(Line).substr(Pos), width);
    Pos += field.size();
    return Trimmed(field);
}

std::int32_t TImport::ScaleScore(const std::string& text, int scale) const
{
    if (!LooksLikeInteger(text)) return 0;
    int value = 0;
    // A number too large for an integer is still a number, and out of range.
    if (!TryStrToInt(text, value) || value < 0 || value > 24) {
        const std::string shown = TryStrToInt(text, value) ? std::to_string(value) : text;
        throw ZiaIOError(ErrImportScale, "Scale score " + shown + " out of range (0 to 24) for scale " +
                                             std::to_string(scale) + " on line " +
                                             std::to_string(FLineNumber));
    }
    return value;
}

std::int16_t TImport::AgeValue(const std::string& text)
{
    int value = 0;
    if (!TryStrToInt(text, value) || value < INT16_MIN || value > INT16_MAX) return 0;
    return static_cast<std::int16_t>(value);
}

char TImport::ResponseValue(const std::string& text)
{
    if (text.empty()) return '*';
    return (text[0] == 'A' || text[0] == 'B') ? text[0] : '*';
}

// --- TImportFixedAscii ---------------------------------------------------------

bool TImportFixedAscii::ReadRecord(TRespData& record)
{
    if (!TImport::ReadRecord(record)) return false;
    TakeFixed(45);
    const std::string test = TakeFixed(5);
    if (!test.empty() && test != "ZIA") throw ZiaIOError(ErrImportTest, "Incorrect test imported");
    TakeFixed(8);
    const std::string last = TakeFixed(25);
    const std::string first = TakeFixed(25);
    const std::string middle = TakeFixed(25);
    const std::string id = TakeFixed(15);
    SetNames(record, last, first, middle, id);
    record.Age = AgeValue(TakeFixed(2));
    record.SetGender(TakeFixed(1));
    for (char& response : record.Responses) response = ResponseValue(TakeFixed(1));
    TakeFixed(8);
    for (int s = 0; s < ZIA_SCALES; ++s) record.ScaleScores[s] = ScaleScore(TakeFixed(2), s + 1);
    for (int k = 0; k < 3; ++k) TakeFixed(5);  // reserved
    return true;
}

// --- TImportDelim --------------------------------------------------------------

std::string TImportDelim::TakeDelimited()
{
    // Byte by byte: the quote and the delimiter are ASCII, and no byte of a
    // UTF-8 sequence of several bytes is.
    std::string field;
    bool quoted = false;
    while (Pos < Line.size()) {
        const char c = Line[Pos];
        if (c == '"') {
            if (!quoted) {
                quoted = true;
                ++Pos;
                continue;
            }
            if (Pos + 1 < Line.size() && Line[Pos + 1] == '"') {
                field += '"';
                Pos += 2;
                continue;
            }
            ++Pos;  // the closing quote ends the field
            // Blanks between it and the delimiter are no part of anything
            // (hand-made files write "Smith" ,"John").
            while (Pos < Line.size() && Line[Pos] == ' ') ++Pos;
            break;
        }
        if (!quoted && c == Delimiter) break;
        field += c;
        ++Pos;
    }
    // Past the delimiter: the character after a closing quote and its
    // blanks is passed over, whatever it is.
    if (Pos < Line.size() && static_cast<unsigned char>(Line[Pos]) >= 0x80)
        Pos += Utf8Left(std::string_view(Line).substr(Pos), 1).size();
    else ++Pos;
    return Trimmed(field);
}

bool TImportDelim::ReadRecord(TRespData& record)
{
    if (!TImport::ReadRecord(record)) return false;
    if (Line.find(Delimiter) == std::string::npos)
        throw ZiaIOError(ErrImportType, "Unknown import file type");
    const std::string last = TakeDelimited();
    const std::string first = TakeDelimited();
    const std::string middle = TakeDelimited();
    const std::string id = TakeDelimited();
    SetNames(record, last, first, middle, id);
    record.Age = AgeValue(TakeDelimited());
    record.SetGender(TakeDelimited());
    for (char& response : record.Responses) response = ResponseValue(TakeDelimited());
    for (int s = 0; s < ZIA_SCALES; ++s) record.ScaleScores[s] = ScaleScore(TakeDelimited(), s + 1);
    return true;
}

void TImportCommaDelim::Open(const std::string& fileName)
{
    TImportDelim::Open(fileName);
    Delimiter = ',';
}

void TImportTabDelim::Open(const std::string& fileName)
{
    TImportDelim::Open(fileName);
    Delimiter = '\t';
}
