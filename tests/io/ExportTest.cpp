// Writing the three export formats: header lines, every column of a record
// line, number forms, the file's bytes and the errors.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

#include "IoTestUtil.h"
#include "app/ZiaError.h"
#include "io/Export.h"
#include "io/Import.h"

namespace {

// Maps a file-type code to its exporter. Any code other than comma- or tab-delimited gets the
// fixed-column exporter, and the decimal separator goes to each constructor unchanged.
std::unique_ptr<TExport> MakeExporter(std::int16_t type, char decimalSeparator)
{
    switch (type) {
    case ftCommaDelim:
        return std::make_unique<TExportCommaDelim>(decimalSeparator);
    case ftTabDelim:
        return std::make_unique<TExportTabDelim>(decimalSeparator);
    default:
        return std::make_unique<TExportFixedAscii>(decimalSeparator);
    }
}

// The file's lines after exporting the records.
std::vector<std::string> Export(const TScratchFolder& folder, std::int16_t type,
                                std::vector<TRespData> records, char decimalSeparator = '.')
{
    // Each call writes the same name in the folder, so a later Export in one test replaces the
    // earlier file. The lines are read back before that can happen.
    const std::string name = folder.File("out.dat");
    auto exporter = MakeExporter(type, decimalSeparator);
    // Open, one WriteRecord per record, then Close. The records are taken by value, so any change
    // WriteRecord makes to a record (see RecordLearnsItsScoreSource) stays in the copy.
    exporter->Open(name);
    for (auto& record : records) exporter->WriteRecord(record);
    exporter->Close();
    return SplitCrLf(ReadBytes(name));
}

// Columns first to first + width - 1 of a fixed line (1-based).
std::string Columns(const std::string& line, std::size_t first, std::size_t width)
{
    // Subtracting one turns the 1-based column into a substr index. For example, Columns(line,
    // 643, 6) reads indices 642 to 647, the last six bytes of a 648-byte line. A start past the
    // end makes substr throw std::out_of_range.
    return line.substr(first - 1, width);
}

// A complete respondent who answers A to every item. fill covers the whole Responses array,
// whatever its length.
TRespData AllAFemale()
{
    TRespData record;
    record.SetLastName("Doe");
    record.SetFirstName("Jane");
    record.SetIDNumber("123");
    record.Age = 30;
    record.SetGender("F");
    record.Responses.fill('A');
    return record;
}

// Fixed columns of scores: set 0 male, 1 female, 2 combined; group g.
std::size_t PercentColumn(int set, int scale) { return 343 + 72 * set + 6 * (scale - 1); }
// Each percent set is 12 fields of six columns, 72 in all. Set 1, scale 4 gives 343 + 72 + 18 =
// 433. The similarity groups start at 343 + 3 * 72 = 559 and end at 630, right before NOF at 631.
std::size_t SimilarityColumn(int group) { return 559 + 6 * (group - 1); }

// Delimited field numbers (from 0).
constexpr int kFieldScales = 150, kFieldMPC = 165, kFieldOCC = 201, kFieldNOF = 213, kFieldRCI = 215;

}  // namespace

// One record gives a header and one record line. The record line ends at column 648 with the
// six-column RCI field that starts at 643.
TEST(ExportFixed, AllAFemaleRespondent)
{
    TScratchFolder folder;
    const auto lines = Export(folder, ftFixedAscii, {AllAFemale()});
    ASSERT_EQ(lines.size(), 2u);
    const std::string& line = lines[1];
    ASSERT_EQ(line.size(), 648u);
    EXPECT_EQ(Columns(line, 304, 24), std::string(24, '0'));  // no stored scale scores
    // Columns 328 to 342 lie between the stored scale scores (304 to 327) and the first percent
    // field at 343.
    EXPECT_EQ(Columns(line, 328, 15), "000000000000000");
    EXPECT_EQ(Columns(line, PercentColumn(1, 4), 6), "000100");
    EXPECT_EQ(Columns(line, 631, 6), "000000");  // NOF
    EXPECT_EQ(Columns(line, 637, 6), "000000");  // POF
    EXPECT_EQ(Columns(line, 643, 6), "001.00");  // RCI
    // Group 8 is the most similar, group 2 the least.
    EXPECT_EQ(Columns(line, SimilarityColumn(8), 6), "000.70");
    // A negative value is zero-padded on the left like any other, so the five characters of -0.76
    // become 0-0.76 in six columns.
    EXPECT_EQ(Columns(line, SimilarityColumn(2), 6), "0-0.76");
}

// Walks every field of a fixed record line. Names are padded with blanks to 25 columns, and the
// 15-digit ID fills its field exactly.
TEST(ExportFixed, RecordColumns)
{
    TScratchFolder folder;
    TRespData record;
    record.SetLastName("Hélène");
    record.SetFirstName("Ann Marie");
    record.SetMiddleName("Q");
    record.SetIDNumber("123456789012345");
    record.Responses.fill('*');
    record.Responses[0] = 'A';
    record.Responses[1] = ' ';
    record.Responses[2] = 'x';
    record.Responses[143] = 'B';
    record.ScaleScores = {5, 0, 12, 24};
    const auto lines = Export(folder, ftFixedAscii, {record});
    ASSERT_EQ(lines.size(), 2u);
    const std::string& line = lines[1];
    ASSERT_EQ(line.size(), 648u);
    EXPECT_EQ(Columns(line, 1, 45), std::string(45, ' '));
    EXPECT_EQ(Columns(line, 46, 5), "ZIA  ");
    EXPECT_EQ(Columns(line, 51, 8), std::string(8, ' '));
    EXPECT_EQ(Columns(line, 59, 25), "H\xE9l\xE8ne" + std::string(19, ' '));  // Windows-1252
    EXPECT_EQ(Columns(line, 84, 25), "Ann Marie" + std::string(16, ' '));
    EXPECT_EQ(Columns(line, 109, 25), "Q" + std::string(24, ' '));
    EXPECT_EQ(Columns(line, 134, 15), "123456789012345");
    // An age is left-justified in two columns.
    EXPECT_EQ(Columns(line, 149, 2), "0 ");  // age 0
    EXPECT_EQ(Columns(line, 151, 1), " ");   // no gender
    // One column per item, 152 to 295. Blanks and an invalid letter such as x are written as they
    // are.
    EXPECT_EQ(Columns(line, 152, 144), "A x" + std::string(140, '*') + "B");
    EXPECT_EQ(Columns(line, 296, 8), std::string(8, ' '));
    // Two digits per scale: 5, 0, 12 and 24 become 05 00 12 24, and the eight unset scales stay
    // 00.
    EXPECT_EQ(Columns(line, 304, 24), "050012240000000000000000");
}

// The header is laid out on its own columns, not the record's. For example, Last Name starts at 51
// in the header but the last name starts at 59 in a record line. The last label set ends exactly
// at column 1282.
TEST(ExportFixed, HeaderLabelsAndWidths)
{
    TScratchFolder folder;
    const auto lines = Export(folder, ftFixedAscii, {TRespData()});
    const std::string& header = lines.at(0);
    ASSERT_EQ(header.size(), 1282u);
    const struct {
        std::size_t column;
        std::string text;
    } spots[] = {
        {1, "Sheet" + std::string(40, ' ')},
        {46, "Test "},
        {51, "Last Name" + std::string(16, ' ')},
        {76, "First Name" + std::string(15, ' ')},
        {101, "Middle Name" + std::string(14, ' ')},
        {126, "ID Number" + std::string(6, ' ')},
        {141, "AgeGenderEducationR1   R2   "},  // wider than their columns: written whole
        {874, "R144 " + std::string(8, ' ') + "S1    S2    "},
        {953, "S12   Check1Check2Check3MPC1  MPC2  "},
        {1043, "MPC12 FPC1  "},
        {1193, "OCC1  "},
        {1259, "OCC12 NOF   POF   RCI   "},
    };
    // Streaming the column names the failing spot in the test output.
    for (const auto& spot : spots)
        EXPECT_EQ(Columns(header, spot.column, spot.text.size()), spot.text) << spot.column;
}

// Both delimiters are checked in turn against the same labels. There are 6 identity labels, 144
// responses, 12 scales, 3 checks, 48 set scores and NOF, POF and RCI. That makes 216 labels, plus
// the empty field after the final delimiter. Unlike the fixed header, there is no Education label.
TEST(ExportDelimited, HeaderLine)
{
    TScratchFolder folder;
    for (char delimiter : {',', '\t'}) {
        const auto lines = Export(folder, delimiter == ',' ? ftCommaDelim : ftTabDelim, {TRespData()});
        std::vector<std::string> labels = {"Last Name", "First Name", "Middle Name",
                                           "ID Number", "Age",        "Gender"};
        for (int i = 1; i <= 144; ++i) labels.push_back("R" + std::to_string(i));
        for (int i = 1; i <= 12; ++i) labels.push_back("S" + std::to_string(i));
        for (const char* label : {"Check1", "Check2", "Check3"}) labels.push_back(label);
        for (const char* set : {"MPC", "FPC", "CPC", "OCC"})
            for (int i = 1; i <= 12; ++i) labels.push_back(set + std::to_string(i));
        for (const char* label : {"NOF", "POF", "RCI"}) labels.push_back(label);
        labels.push_back("");  // after the last delimiter
        EXPECT_EQ(SplitPlain(lines.at(0), delimiter), labels);
        // Every record line splits into as many fields as the header.
        EXPECT_EQ(SplitPlain(lines.at(1), delimiter).size(), labels.size());
    }
}

TEST(ExportDelimited, RecordFields)
{
    TScratchFolder folder;
    TRespData record = AllAFemale();
    record.SetLastName("Smith, Jr");
    record.SetMiddleName("");
    record.Responses[5] = 'B';
    record.Responses[6] = ' ';
    record.ScaleScores = {5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 7};
    const auto lines = Export(folder, ftCommaDelim, {record});
    const std::string& line = lines.at(1);
    // rfind with position 0 can only match at the start, so this checks a prefix. Names are
    // quoted, while age, gender and responses are not. The blank seventh response is written as
    // one space.
    EXPECT_EQ(line.rfind("\"Smith, Jr\",\"Jane\",\"\",\"123\",30,F,A,A,A,A,A,B, ,A,", 0), 0u) << line;
    EXPECT_EQ(line.back(), ',');  // every field is followed by the delimiter
    const auto fields = SplitPlain(line.substr(std::string("\"Smith, Jr\"").size()), ',');
    // (The name's comma is gone from the split above, so field numbers hold.)
    EXPECT_EQ(fields[kFieldScales], "5");
    EXPECT_EQ(fields[kFieldScales + 11], "7");
    EXPECT_EQ(fields[kFieldScales + 12], "0");  // the three reserved fields
    EXPECT_EQ(fields[kFieldScales + 14], "0");
    EXPECT_EQ(fields[kFieldOCC + 1], "-0.76");  // group 2
    EXPECT_EQ(fields[kFieldOCC + 7], "0.70");   // group 8
    // Field numbering after the split: 0 to 5 identity, 6 to 149 responses, 150 to 161 scales, 162
    // to 164 reserved, 165 to 212 the four sets (OCC from 201), then NOF 213, POF 214 and RCI 215.
    // With the trailing empty field that is 217.
    EXPECT_EQ(fields.size(), 217u);
}

// Three records in one export, each scored from its own source.
TEST(ExportScores, FollowTheScoreSource)
{
    TScratchFolder folder;
    TRespData scalesOnly;
    scalesOnly.SetGender("M");
    scalesOnly.ScaleScores = {0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0};
    TRespData neither;
    TRespData both = AllAFemale();
    both.ScaleScores = {5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5};
    const auto lines = Export(folder, ftFixedAscii, {scalesOnly, neither, both});
    ASSERT_EQ(lines.size(), 4u);
    // Scale scores only: percent scores from them, no validity indices.
    EXPECT_EQ(Columns(lines[1], 631, 18), "000000000000000.00");
    // This reads scales 1 and 2 of the male percent set, 343 to 354.
    EXPECT_EQ(Columns(lines[1], PercentColumn(0, 1), 12), "000001000001");
    // A flat male profile correlates 1 with every group.
    EXPECT_EQ(Columns(lines[1], SimilarityColumn(1), 72), [] {
        // Twelve six-column fields, columns 559 to 630.
        std::string s;
        for (int g = 0; g < 12; ++g) s += "001.00";
        return s;
    }());
    // Neither: every item failed.
    EXPECT_EQ(Columns(lines[2], 631, 18), "000144000100001.00");
    // Both: the stored columns as stored, the scores from the responses.
    EXPECT_EQ(Columns(lines[3], 304, 24), "050505050505050505050505");
    EXPECT_EQ(Columns(lines[3], PercentColumn(1, 4), 6), "000100");
    EXPECT_EQ(Columns(lines[3], 631, 6), "000000");
}

// WriteRecord updates ScoreSource on the record passed in. A-responses give 1. All responses set
// to * with one nonzero scale score give 2. The exporter is never closed here, so its destructor
// does it.
TEST(ExportScores, RecordLearnsItsScoreSource)
{
    TScratchFolder folder;
    TRespData record = AllAFemale();
    TExportCommaDelim exporter('.');
    exporter.Open(folder.File("x.csv"));
    exporter.WriteRecord(record);
    EXPECT_EQ(record.ScoreSource, TScoreSource(1));
    record.Responses.fill('*');
    record.ScaleScores[0] = 3;
    exporter.WriteRecord(record);
    EXPECT_EQ(record.ScoreSource, TScoreSource(2));
}

TEST(ExportNumbers, CommaAsDecimalSeparator)
{
    TScratchFolder folder;
    const auto fixed = Export(folder, ftFixedAscii, {AllAFemale()}, ',');
    // A fixed line keeps its widths with a comma as separator.
    EXPECT_EQ(Columns(fixed.at(1), SimilarityColumn(2), 6), "0-0,76");
    EXPECT_EQ(Columns(fixed.at(1), 643, 6), "001,00");
    // Comma-delimited: the numbers hold commas, and are quoted so that each
    // stays one field.
    const auto comma = Export(folder, ftCommaDelim, {AllAFemale()}, ',');
    const std::string& line = comma.at(1);
    // Whole numbers such as 1 and 100 stay unquoted. Only the numbers with a decimal comma are
    // quoted.
    EXPECT_NE(line.find(",1,100,\"-0,53\",\"-0,76\",\"0,56\","), std::string::npos) << line;
    // The last twelve characters are NOF, POF, the quoted RCI and the trailing delimiter.
    EXPECT_EQ(line.substr(line.size() - 12), ",0,0,\"1,00\",");
    const auto tab = Export(folder, ftTabDelim, {AllAFemale()}, ',');
    // Tab-delimited fields need no quotes, since a comma cannot split them.
    const auto fields = SplitPlain(tab.at(1), '\t');
    EXPECT_EQ(fields[kFieldOCC + 1], "-0,76");
    EXPECT_EQ(fields[kFieldRCI], "1,00");
    // Import still finds its fields in such a file.
    TImportCommaDelim import;
    // The export's two lines are written back with CR LF, and the importer must get past the
    // quoted numbers.
    WriteBytes(folder.File("comma.csv"), comma[0] + "\r\n" + comma[1] + "\r\n");
    import.Open(folder.File("comma.csv"));
    TRespData back;
    ASSERT_TRUE(import.ReadRecord(back));
    EXPECT_EQ(back.LastName(), "Doe");
}

// The cases show the rules. Rounding follows the exact binary value, with halves away from zero,
// so 0.125 gives 0.13 but 0.015, stored just below, gives 0.01. A result of zero never carries a
// sign, and NaN gives 0.00. From 100 up, four significant digits are kept and zeros pad the rest:
// 123.456 gives 123.50.
TEST(ExportNumbers, TwoDecimalForm)
{
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {0.7, "0.70"},        {1.0, "1.00"},          {-0.76, "-0.76"},    {0.0, "0.00"},
        {-0.001, "0.00"},     {-0.0, "0.00"},         {0.125, "0.13"},     {-0.125, "-0.13"},
        {0.375, "0.38"},      {0.005, "0.01"},        {0.015, "0.01"},     {0.6f, "0.60"},
        {-0.6f, "-0.60"},     {0.25f, "0.25"},        {0.70458f, "0.70"},  {0.99999, "1.00"},
        {12.345, "12.35"},    {99.996, "100.00"},     {123.456, "123.50"}, {1234.5, "1235.00"},
        {-0.994999, "-0.99"}, {std::nan(""), "0.00"},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatExportDecimals(c.value, '.'), c.text) << c.value;
    EXPECT_EQ(FormatExportDecimals(-0.76, ','), "-0,76");
}

// Each format writes code-page bytes. A character outside the code page becomes a single ?, and a
// line break inside a name becomes a blank, so each record stays on one line.
TEST(ExportFile, Windows1252WithCrLfLineEnds)
{
    TScratchFolder folder;
    TRespData record = AllAFemale();
    record.SetLastName("Zoë Œuvre €");
    record.SetFirstName("Nguyễn");  // outside the code page
    record.SetMiddleName("line\nbreak");
    for (std::int16_t type : {ftFixedAscii, ftCommaDelim, ftTabDelim}) {
        Export(folder, type, {record, record});
        const std::string bytes = ReadBytes(folder.File("out.dat"));
        EXPECT_NE(bytes.find("Zo\xEB \x8C"
                             "uvre \x80"),
                  std::string::npos);
        EXPECT_NE(bytes.find("Nguy?n"), std::string::npos);
        EXPECT_NE(bytes.find("line break"), std::string::npos);
        std::size_t lf = 0, crlf = 0;
        for (std::size_t i = 0; i < bytes.size(); ++i)
            if (bytes[i] == '\n') {
                ++lf;
                if (i > 0 && bytes[i - 1] == '\r') ++crlf;
            }
        // A header and two records give three line ends. Each one is CR LF, and the file ends with
        // one.
        EXPECT_EQ(lf, 3u);
        EXPECT_EQ(crlf, 3u);
        EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
    }
}

// A three-digit age does not fit its two fixed columns. It is left out of the fixed line so the
// gender stays at 151, while the comma line writes 104 whole.
TEST(ExportFile, WideAgeKeepsTheColumnsInPlace)
{
    TScratchFolder folder;
    TRespData record = AllAFemale();
    record.Age = 104;
    const auto fixed = Export(folder, ftFixedAscii, {record});
    ASSERT_EQ(fixed.at(1).size(), 648u);
    EXPECT_EQ(Columns(fixed[1], 149, 3), "  F");
    const auto comma = Export(folder, ftCommaDelim, {record});
    EXPECT_EQ(SplitPlain(comma.at(1), ',')[4], "104");
}

// Quotes inside a quoted name are doubled. A comma or quote response is quoted, and the tab
// response is written raw in the comma file.
TEST(ExportFile, QuotesAndDelimitersInsideFieldsSurviveImport)
{
    TScratchFolder folder;
    TRespData record = AllAFemale();
    record.SetLastName("O'Brien \"Bo\"");
    record.SetFirstName("\"");
    record.SetGender(",");
    record.Responses[0] = ',';
    record.Responses[1] = '"';
    record.Responses[2] = '\t';
    for (std::int16_t type : {ftCommaDelim, ftTabDelim}) {
        const auto lines = Export(folder, type, {record});
        if (type == ftCommaDelim) {
            EXPECT_EQ(lines.at(1).rfind(
                          "\"O'Brien \"\"Bo\"\"\",\"\"\"\",\"\",\"123\",30,\",\",\",\",\"\"\"\",\t,", 0),
                      0u)
                << lines.at(1);
        }
        WriteBytes(folder.File("back.csv"), lines[0] + "\r\n" + lines[1] + "\r\n");
        std::unique_ptr<TImportDelim> import;
        if (type == ftCommaDelim) import = std::make_unique<TImportCommaDelim>();
        else import = std::make_unique<TImportTabDelim>();
        import->Open(folder.File("back.csv"));
        TRespData back;
        ASSERT_TRUE(import->ReadRecord(back));
        EXPECT_EQ(back.LastName(), "O'Brien \"Bo\"");
        EXPECT_EQ(back.FirstName(), "\"");
        EXPECT_EQ(back.Gender(), ",");
        // On import the three responses that were delimiters or a quote come back as *.
        EXPECT_EQ(back.ResponsesText(), "***" + std::string(141, 'A'));
        EXPECT_EQ(back.Age, 30);
    }
}

// Opening and closing with no record written removes the file, including an older file of that
// name.
TEST(ExportFile, NothingExportedLeavesNoFile)
{
    TScratchFolder folder;
    const std::string name = folder.File("old.csv");
    WriteBytes(name, "an older export");
    {
        TExportCommaDelim exporter;
        exporter.Open(name);
        exporter.Close();
    }
    EXPECT_FALSE(PathExists(name));
    {
        TExportTabDelim exporter;  // the destructor closes too
        exporter.Open(name);
    }
    EXPECT_FALSE(PathExists(name));
}

// Opening a path in a missing folder throws code 3521 with the system's message, and a later Close
// must not throw.
TEST(ExportErrors, CreateAndWriteFailures)
{
    TScratchFolder folder;
    const std::string missing = folder.File("no/such/folder/x.csv");
    TExportCommaDelim exporter;
    try {
        exporter.Open(missing);
        FAIL() << "no error";
    } catch (const ZiaIOError& e) {
        EXPECT_EQ(e.Code, 3521);
        EXPECT_EQ(e.Message, "Error creating " + missing + ": No such file or directory");
    }
    exporter.Close();

    // A full disk, and a name that is not a regular file, which Close must not
    // delete although nothing was written: a link in the scratch folder to the
    // device /dev/full (were it deleted, only the link would go, never a device).
    const std::string link = folder.File("full.txt");
    ASSERT_EQ(::symlink("/dev/full", link.c_str()), 0);
    TExportFixedAscii full;
    // Opening the link succeeds, so the failure shows up on the first WriteRecord with code 3522.
    full.Open(link);
    TRespData record;
    try {
        full.WriteRecord(record);
        FAIL() << "no error";
    } catch (const ZiaIOError& e) {
        EXPECT_EQ(e.Code, 3522);
        EXPECT_EQ(e.Message, "Error while exporting: No space left on device");
    }
    full.Close();
    struct stat st;
    // lstat looks at the link itself, not its target, so this checks the link is still there and
    // still a link.
    EXPECT_EQ(::lstat(link.c_str(), &st), 0) << "Close deleted a name that is no empty file";
    EXPECT_TRUE(S_ISLNK(st.st_mode));
}
