// Records exported to each format and imported again come back the same:
// names, ID number, age, gender, responses and scale scores.
#include <gtest/gtest.h>

#include <memory>

#include "IoTestUtil.h"
#include "app/TextCodec.h"
#include "app/ZiaError.h"
#include "io/Export.h"
#include "io/Import.h"

namespace {

// A format's name for failure traces and its file type.
struct TFormat {
    const char* Name;
    std::int16_t Type;
};
constexpr TFormat kFormats[] = {{"fixed", ftFixedAscii}, {"comma", ftCommaDelim}, {"tab", ftTabDelim}};

// The same seed always gives the same records, so a failure can be rerun.
std::vector<TRespData> RandomRecords(unsigned seed, int count)
{
    std::mt19937 random(seed);
    std::vector<TRespData> records;
    for (int i = 0; i < count; ++i) records.push_back(RandomRecord(random));
    return records;
}

// Open, one WriteRecord per record, then Close, before the file is read back.
void ExportAll(std::int16_t type, const std::string& name, std::vector<TRespData> records)
{
    std::unique_ptr<TExport> exporter;
    if (type == ftFixedAscii) exporter = std::make_unique<TExportFixedAscii>('.');
    else if (type == ftCommaDelim) exporter = std::make_unique<TExportCommaDelim>('.');
    else exporter = std::make_unique<TExportTabDelim>('.');
    exporter->Open(name);
    for (auto& record : records) exporter->WriteRecord(record);
    exporter->Close();
}

std::vector<TRespData> ImportAll(std::int16_t type, const std::string& name)
{
    std::unique_ptr<TImport> import;
    if (type == ftFixedAscii) import = std::make_unique<TImportFixedAscii>();
    else if (type == ftCommaDelim) import = std::make_unique<TImportCommaDelim>();
    else import = std::make_unique<TImportTabDelim>();
    import->Open(name);
    import->FileType = TImportExport::GetFileType(name);
    // One record reused for every read; an error is not caught here, so a ZiaIOError fails the
    // test.
    std::vector<TRespData> records;
    TRespData record;
    while (import->ReadRecord(record)) records.push_back(record);
    import->Close();
    return records;
}

void ExpectSameData(const std::vector<TRespData>& expected, const std::vector<TRespData>& actual)
{
    // ASSERT on the count stops before indexing a shorter vector; language and test code are not
    // compared.
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "record " << i);
        EXPECT_EQ(actual[i].LastName(), expected[i].LastName());
        EXPECT_EQ(actual[i].FirstName(), expected[i].FirstName());
        EXPECT_EQ(actual[i].MiddleName(), expected[i].MiddleName());
        EXPECT_EQ(actual[i].IDNumber(), expected[i].IDNumber());
        EXPECT_EQ(actual[i].Age, expected[i].Age);
        EXPECT_EQ(actual[i].Gender(), expected[i].Gender());
        EXPECT_EQ(actual[i].ResponsesText(), expected[i].ResponsesText());
        EXPECT_EQ(actual[i].ScaleScores, expected[i].ScaleScores);
    }
}

// An exported fixed-column file is read without its header line.
std::string WithoutFirstLine(const std::string& bytes) { return bytes.substr(bytes.find("\r\n") + 2); }

}  // namespace

TEST(RoundTrip, EveryFormatGivesTheRecordsBack)
{
    TScratchFolder folder;
    // 300 records from seed 5, written and read back in each format.
    const auto records = RandomRecords(5, 300);
    for (const auto& format : kFormats) {
        SCOPED_TRACE(format.Name);
        const std::string ext = format.Type == ftFixedAscii   ? ".txt"
                                : format.Type == ftCommaDelim ? ".csv"
                                                              : ".tab";
        const std::string name = folder.File(std::string("export") + ext);
        ExportAll(format.Type, name, records);
        // The exported fixed file starts with a header line that the fixed importer rejects as a
        // wrong test code, so it is cut off first.
        if (format.Type == ftFixedAscii) WriteBytes(name, WithoutFirstLine(ReadBytes(name)));
        ExpectSameData(records, ImportAll(format.Type, name));
    }
}

TEST(RoundTrip, FilesConvertedToUtf8ReadTheSame)
{
    // Another program may have saved the file again as UTF-8.
    TScratchFolder folder;
    // 60 records from seed 17; RandomRecord keeps names within Windows-1252, so converting them to
    // UTF-8 loses nothing.
    const auto records = RandomRecords(17, 60);
    for (const auto& format : kFormats) {
        for (const std::string& bom : {std::string(), std::string("\xEF\xBB\xBF")}) {
            SCOPED_TRACE(testing::Message() << format.Name << (bom.empty() ? "" : " with mark"));
            const std::string ext = format.Type == ftFixedAscii   ? ".txt"
                                    : format.Type == ftCommaDelim ? ".csv"
                                                                  : ".tab";
            const std::string name = folder.File(std::string("utf8") + ext);
            ExportAll(format.Type, name, records);
            std::string bytes = ReadBytes(name);
            if (format.Type == ftFixedAscii) bytes = WithoutFirstLine(bytes);
            // Every byte is re-encoded from Windows-1252 to UTF-8, with or without a byte order
            // mark in front.
            WriteBytes(name, bom + Cp1252ToUtf8(bytes));
            ExpectSameData(records, ImportAll(format.Type, name));
        }
    }
}

TEST(RoundTrip, ExportedFixedFileWithItsHeaderStopsAtTheHeader)
{
    TScratchFolder folder;
    const std::string name = folder.File("withheader.txt");
    // Five records, with the exported header left in place.
    ExportAll(ftFixedAscii, name, RandomRecords(3, 5));
    TImportFixedAscii import;
    import.Open(name);
    import.FileType = ftFixedAscii;
    TRespData record;
    // The header line fails the test code check on the first read, which throws rather than
    // returning false; FAIL marks the case where no exception came.
    try {
        import.ReadRecord(record);
        FAIL() << "the header line was taken as a record";
    } catch (const ZiaIOError& e) {
        EXPECT_EQ(e.Code, 3525);
        EXPECT_EQ(e.Message, "Incorrect test imported");
    }
}
