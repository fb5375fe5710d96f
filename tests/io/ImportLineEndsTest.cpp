// Import of files as other programs write them: every kind of line end
// (a Windows script writing CR LF through a text-mode file gives CR CR LF),
// and blanks between a closing quote and its delimiter.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "IoTestUtil.h"
#include "app/ZiaError.h"
#include "io/Import.h"

namespace {

std::unique_ptr<TImport> MakeImporter(std::int16_t type)
{
    if (type == ftCommaDelim) return std::make_unique<TImportCommaDelim>();
    if (type == ftTabDelim) return std::make_unique<TImportTabDelim>();
    return std::make_unique<TImportFixedAscii>();
}

struct TRead {
    std::vector<TRespData> Records;
    std::string Error;  // empty when the import ended normally
};

TRead Import(const TScratchFolder& folder, const std::string& bytes, std::int16_t type)
{
    const std::string name = folder.File(type == ftFixedAscii ? "in.txt"
                                         : type == ftTabDelim ? "in.tab"
                                                              : "in.csv");
    WriteBytes(name, bytes);
    TRead read;
    auto import = MakeImporter(type);
    try {
        import->Open(name);
        import->FileType = type;
        TRespData record;
        while (import->ReadRecord(record)) read.Records.push_back(record);
    } catch (const ZiaIOError& e) {
        read.Error = e.what();
    }
    import->Close();
    return read;
}

// Responses of respondent k: one "B" at item k + 1, "A" elsewhere.
std::string ResponsesOf(int k)
{
    std::string responses(144, 'A');
    responses[static_cast<std::size_t>(k)] = 'B';
    return responses;
}

std::string FixedLine(int k)
{
    std::string line(342, ' ');
    const auto put = [&line](std::size_t column, const std::string& value) {
        line.replace(column - 1, value.size(), value);
    };
    put(46, "ZIA");
    put(59, "Last" + std::to_string(k));
    put(84, "First" + std::to_string(k));
    put(134, "ID" + std::to_string(k));
    put(149, std::to_string(20 + k));
    put(151, "F");
    put(152, ResponsesOf(k));
    put(304, "0" + std::to_string(k + 1) + std::string(22, '0'));
    return line;
}

std::string DelimitedLine(int k, char d)
{
    std::string line = "\"Last" + std::to_string(k) + "\"" + d + "\"First" + std::to_string(k) + "\"" + d +
                       "\"\"" + d + "\"ID" + std::to_string(k) + "\"" + d + std::to_string(20 + k) + d + "F" +
                       d;
    for (char r : ResponsesOf(k)) (line += r) += d;
    line += std::to_string(k + 1);
    line += d;
    for (int s = 1; s < 12; ++s) (line += "0") += d;
    return line;
}

std::string Line(std::int16_t type, int k)
{
    if (type == ftFixedAscii) return FixedLine(k);
    return DelimitedLine(k, type == ftTabDelim ? '\t' : ',');
}

std::string Header(std::int16_t type)
{
    if (type == ftFixedAscii) return "";
    const char d = type == ftTabDelim ? '\t' : ',';
    return std::string("Last Name") + d + "First Name" + d;
}

// Respondent k came through whole: every field in its place.
void ExpectRespondent(const TRespData& r, int k)
{
    EXPECT_EQ(r.LastName(), "Last" + std::to_string(k));
    EXPECT_EQ(r.FirstName(), "First" + std::to_string(k));
    EXPECT_EQ(r.IDNumber(), "ID" + std::to_string(k));
    EXPECT_EQ(r.Age, 20 + k);
    EXPECT_EQ(r.Gender(), "F");
    EXPECT_EQ(r.ResponsesText(), ResponsesOf(k));
    EXPECT_EQ(r.ScaleScores[0], k + 1);
}

const std::int16_t kTypes[] = {ftFixedAscii, ftCommaDelim, ftTabDelim};

}  // namespace

TEST(ImportLineEnds, EachKindOfLineEndEndsExactlyOneLine)
{
    TScratchFolder folder;
    const struct {
        const char* what;
        std::string end;
    } ends[] = {
        {"CR LF", "\r\n"},
        {"LF", "\n"},
        {"lone CR", "\r"},
        {"CR CR LF", "\r\r\n"},
    };
    for (const std::int16_t type : kTypes)
        for (const auto& e : ends)
            for (const bool lastEnded : {true, false}) {
                SCOPED_TRACE(testing::Message()
                             << e.what << ", type " << type << (lastEnded ? "" : ", last line without end"));
                std::string bytes = type == ftFixedAscii ? "" : Header(type) + e.end;
                for (int k = 0; k < 3; ++k) bytes += Line(type, k) + (k < 2 || lastEnded ? e.end : "");
                const TRead read = Import(folder, bytes, type);
                EXPECT_EQ(read.Error, "");
                EXPECT_EQ(read.Records.size(), 3u);
                for (std::size_t k = 0; k < 3 && k < read.Records.size(); ++k)
                    ExpectRespondent(read.Records[k], static_cast<int>(k));
            }
}

TEST(ImportLineEnds, MixedEndsInOneFileAndTheEmptyLineStillEndsTheImport)
{
    TScratchFolder folder;
    for (const std::int16_t type : kTypes) {
        SCOPED_TRACE(testing::Message() << "type " << type);
        const std::string head = type == ftFixedAscii ? "" : Header(type) + "\r\r\n";
        const TRead mixed = Import(folder,
                                   head + Line(type, 0) + "\r\r\n" + Line(type, 1) + "\n" + Line(type, 2) +
                                       "\r" + Line(type, 3) + "\r\n" + Line(type, 4) + "\r\r\n",
                                   type);
        EXPECT_EQ(mixed.Error, "");
        ASSERT_EQ(mixed.Records.size(), 5u);
        for (int k = 0; k < 5; ++k) ExpectRespondent(mixed.Records[static_cast<std::size_t>(k)], k);

        // An empty line is still an empty line, whatever ends it: two lone
        // CRs, or CR CR LF after a line end.
        for (const std::string& blank :
             {std::string("\r\r"), std::string("\r\n\r\r\n"), std::string("\r\r\n\r\n")}) {
            const TRead stop = Import(folder, head + Line(type, 0) + blank + Line(type, 1) + "\r\n", type);
            EXPECT_EQ(stop.Records.size(), 1u) << testing::PrintToString(blank);
        }
    }
}

TEST(ImportLineEnds, CrCrLfAcrossTheReadersBlocks)
{
    // The reader takes the file in blocks of 64 KiB: the three bytes of the
    // line end fall on every side of a block boundary.
    TScratchFolder folder;
    const std::string line = Line(ftCommaDelim, 0);
    for (std::size_t before = 1; before <= 3; ++before) {
        SCOPED_TRACE(testing::Message() << before << " byte(s) of the line end before the boundary");
        // A header long enough to put the first line end where wanted.
        std::string header = "Last Name,";
        const std::size_t firstEnd = 65536 - before;
        const std::size_t headerLength = firstEnd - 3 - line.size();
        header.resize(headerLength, 'x');
        const std::string bytes = header + "\r\r\n" + line + "\r\r\n" + Line(ftCommaDelim, 1) + "\r\r\n";
        ASSERT_EQ(bytes.find("\r\r\n", headerLength + 3), firstEnd);
        const TRead read = Import(folder, bytes, ftCommaDelim);
        EXPECT_EQ(read.Error, "");
        ASSERT_EQ(read.Records.size(), 2u);
        ExpectRespondent(read.Records[0], 0);
        ExpectRespondent(read.Records[1], 1);
    }
}

TEST(ImportLineEnds, EveryKindOfLineEndAcrossTheReadersBlocks)
{
    // Each kind of line end cut by the boundary of the reader's 64 KiB
    // blocks at each of its bytes: a CR LF whose CR is a block's last byte is
    // still one line end, not a line and an empty line (which would end the
    // import there).
    TScratchFolder folder;
    const struct {
        const char* what;
        std::string end;
    } ends[] = {{"CR LF", "\r\n"}, {"LF", "\n"}, {"lone CR", "\r"}, {"CR CR LF", "\r\r\n"}};
    for (const std::int16_t type : kTypes)
        for (const auto& e : ends)
            for (std::size_t before = 1; before <= e.end.size(); ++before) {
                SCOPED_TRACE(testing::Message()
                             << e.what << ", type " << type << ", " << before
                             << " byte(s) of the first record's line end in the first block");
                // The first record's line end is cut: the header is padded out
                // before it, or the fixed columns are followed by blanks.
                std::string bytes = type == ftFixedAscii ? "" : Header(type) + e.end;
                std::string first = Line(type, 0);
                const std::size_t room = 65536 - before - bytes.size() - first.size();
                if (type == ftFixedAscii) first.append(room, ' ');
                else bytes.insert(Header(type).size(), std::string(room, 'x'));
                bytes += first + e.end + Line(type, 1) + e.end + Line(type, 2);
                ASSERT_EQ(bytes.compare(65536 - before, e.end.size(), e.end), 0);
                const TRead read = Import(folder, bytes, type);
                EXPECT_EQ(read.Error, "");
                EXPECT_EQ(read.Records.size(), 3u);
                for (std::size_t k = 0; k < 3 && k < read.Records.size(); ++k)
                    ExpectRespondent(read.Records[k], static_cast<int>(k));
            }
}

TEST(ImportQuotes, BlanksAfterAClosingQuoteStopAtTheDelimiter)
{
    TScratchFolder folder;
    const struct {
        const char* what;
        char delimiter;
        std::string names;  // the first four fields with their delimiters
    } cases[] = {
        {"one blank", ',', "\"Last0\" ,\"First0\" ,\"\" ,\"ID0\" ,"},
        {"several blanks", ',', "\"Last0\"    ,\"First0\"  ,\"\"   ,\"ID0\"     ,"},
        {"blanks on both sides", ',', " \"Last0\"  , \"First0\" ,  \"\" , \"ID0\"  ,"},
        {"blanks before the tab", '\t', "\"Last0\"  \t\"First0\" \t\"\"\t\"ID0\"   \t"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const char d = c.delimiter;
        std::string line = c.names + "20" + d + "F" + d;
        for (char r : ResponsesOf(0)) (line += r) += d;
        line += std::string("1") + d;
        const std::int16_t type = d == '\t' ? ftTabDelim : ftCommaDelim;
        const TRead read = Import(folder, Header(type) + "\r\n" + line + "\r\n", type);
        EXPECT_EQ(read.Error, "");
        ASSERT_EQ(read.Records.size(), 1u);
        ExpectRespondent(read.Records[0], 0);
    }
    // A quoted name with a comma inside, blanks after it, and nothing lost.
    const TRead comma = Import(
        folder, Header(ftCommaDelim) + "\r\n\"Smith, Jr\"   ,\"John\" ,,\"7\" ,31,M,B,\r\n", ftCommaDelim);
    ASSERT_EQ(comma.Records.size(), 1u);
    EXPECT_EQ(comma.Records[0].LastName(), "Smith, Jr");
    EXPECT_EQ(comma.Records[0].FirstName(), "John");
    EXPECT_EQ(comma.Records[0].IDNumber(), "7");
    EXPECT_EQ(comma.Records[0].Age, 31);
    EXPECT_EQ(comma.Records[0].Gender(), "M");
    EXPECT_EQ(comma.Records[0].Responses[0], 'B');
    // Blanks after the last quoted field of a line.
    const TRead last = Import(folder, Header(ftCommaDelim) + "\r\n\"Smith\",\"John\"   \r\n", ftCommaDelim);
    ASSERT_EQ(last.Records.size(), 1u);
    EXPECT_EQ(last.Records[0].FirstName(), "John");
    EXPECT_EQ(last.Records[0].MiddleName(), "");
}
