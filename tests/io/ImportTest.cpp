// Reading the three import formats: columns and fields, the header rule, the
// end of an import, the errors, the text encodings and hostile input.
#include <dirent.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <random>

#include "IoTestUtil.h"
#include "app/TextCodec.h"
#include "app/ZiaError.h"
#include "io/Import.h"

namespace {

// What one import run leaves behind: the records read before it stopped, and the code and message
// of the ZiaIOError that stopped it, if any did.
struct TImportResult {
    std::vector<TRespData> Records;
    int ErrorCode = 0;  // 0 when the import ended normally
    std::string ErrorMessage;
};

// Any type other than comma- or tab-delimited, ftUnknown included, gets the fixed-column importer.
std::unique_ptr<TImport> MakeImporter(std::int16_t type)
{
    switch (type) {
    case ftCommaDelim:
        return std::make_unique<TImportCommaDelim>();
    case ftTabDelim:
        return std::make_unique<TImportTabDelim>();
    default:
        return std::make_unique<TImportFixedAscii>();
    }
}

// The import run: open, set FileType, read until false or an error, close.
TImportResult ImportFile(const std::string& fileName, std::int16_t type)
{
    TImportResult result;
    auto import = MakeImporter(type);
    // Open is inside the try, so an open failure comes back in the result just like a read error,
    // and Close below still runs on every path.
    try {
        import->Open(fileName);
        import->FileType = type;
        // One record is reused for every read; each successful read is copied into Records, so the
        // records read before an error stay in the result.
        TRespData record;
        while (import->ReadRecord(record)) result.Records.push_back(record);
    } catch (const ZiaIOError& e) {
        // The tests below pair these codes with their messages: 3523 opening, 3524 reading, 3525
        // wrong test code, 3526 a line without its delimiter, 3527 a scale score out of range.
        result.ErrorCode = e.Code;
        result.ErrorMessage = e.Message;
    }
    import->Close();
    return result;
}

TImportResult ImportText(const TScratchFolder& folder, const std::string& bytes, std::int16_t type)
{
    // Each format gets its own file name in the folder, and every call overwrites it, so one
    // folder serves a whole table of cases.
    const std::string name = folder.File(type == ftFixedAscii ? "in.txt"
                                         : type == ftTabDelim ? "in.tab"
                                                              : "in.csv");
    WriteBytes(name, bytes);
    return ImportFile(name, type);
}

// A fixed-column line laid out from the column table (1-based columns).
struct TFixedLine {
    // 342 blanks reach past the last scale score column (327), so Put only grows the line when a
    // value runs beyond that; every column not written reads as blank.
    std::string Text = std::string(342, ' ');
    // Column is 1-based and must be at least 1; the value overwrites exactly as many characters as
    // it has and leaves the columns around it untouched.
    TFixedLine& Put(std::size_t column, const std::string& value)
    {
        // For example Put(340, "ABCDE") needs 339 + 5 = 344 characters, so the line is padded with
        // blanks to 344 before the replace.
        if (Text.size() < column - 1 + value.size()) Text.resize(column - 1 + value.size(), ' ');
        Text.replace(column - 1, value.size(), value);
        return *this;
    }
};

// A valid record: test code at column 46, last, first and middle names at 59, 84 and 109 (25
// columns each), ID number at 134 (15 columns), age at 149 and 150, gender at 151.
TFixedLine SampleFixed()
{
    TFixedLine line;
    line.Put(46, "ZIA")
        .Put(59, "Smith")
        .Put(84, "John")
        .Put(109, "Q")
        .Put(134, "  12345")
        .Put(149, "42")
        .Put(151, "M");
    // 144 responses in columns 152 to 295, 72 A followed by 72 B.
    line.Put(152, std::string(72, 'A') + std::string(72, 'B'));
    // Twelve two-digit scale scores in columns 304 to 327: "05" gives scale 1 the value 5, the
    // final "24" gives scale 12 the value 24, and all others are 0.
    line.Put(304, "050000000000000000000024");
    return line;
}

// The delimited importers skip the first line as a header; this one ends in a comma and CR LF like
// the data lines.
const std::string kHeader = "Last Name,First Name,Middle Name,ID Number,Age,Gender,R1,\r\n";

// The names argument must already end in a delimiter, and the scales are appended as given; for
// example the quoted name A with its comma, responses AB and no scales give "A",A,B, followed by
// CR LF.
std::string DelimLine(const std::string& names, const std::string& responses, const std::string& scales,
                      char delimiter = ',')
{
    std::string line = names;
    for (char r : responses) (line += r) += delimiter;
    line += scales;
    return line + "\r\n";
}

// A count of zero or less gives an empty string.
std::string Repeat(const std::string& piece, int count)
{
    std::string out;
    for (int i = 0; i < count; ++i) out += piece;
    return out;
}

// The count includes the . and .. entries and the descriptor of the open directory itself, so only
// the difference between two calls means anything; where /proc/self/fd cannot be opened it is 0.
int OpenFileCount()
{
    int count = 0;
    if (DIR* dir = ::opendir("/proc/self/fd")) {
        while (::readdir(dir)) ++count;
        ::closedir(dir);
    }
    return count;
}

// What no input may produce: values the record and the scorer cannot take.
void ExpectSane(const TRespData& record)
{
    // The name limits below count UTF-8 characters, not bytes, so 25 letters of two bytes each (50
    // bytes) are still within the 25 of a last name.
    for (char r : record.Responses) EXPECT_TRUE(r == 'A' || r == 'B' || r == '*') << int(r);
    for (auto s : record.ScaleScores) EXPECT_TRUE(s >= 0 && s <= 24) << s;
    EXPECT_LE(Utf8Length(record.LastName()), 25u);
    EXPECT_LE(Utf8Length(record.IDNumber()), 15u);
    EXPECT_LE(Utf8Length(record.Gender()), 1u);
}

}  // namespace

// The cases expect the extension of the final path component to decide, without regard to case: an
// extension beginning with csv such as CsvBackup still counts, while text and cs are unknown and a
// folder named .csv does not count.
TEST(ImportFileType, ExtensionDecidesTheFormat)
{
    const struct {
        const char* name;
        std::int16_t type;
    } cases[] = {
        {"group.csv", ftCommaDelim},     {"GROUP.CSV", ftCommaDelim}, {"group.CsvBackup", ftCommaDelim},
        {"group.tab", ftTabDelim},       {"group.txt", ftFixedAscii}, {"/data/x.y/group.TXT", ftFixedAscii},
        {"group.text", ftUnknown},       {"group.dat", ftUnknown},    {"group", ftUnknown},
        {"folder.csv/group", ftUnknown}, {"group.cs", ftUnknown},     {"", ftUnknown},
    };
    for (const auto& c : cases) EXPECT_EQ(TImportExport::GetFileType(c.name), c.type) << c.name;
}

TEST(ImportFixed, ReadsEveryColumnOfTheLayout)
{
    TScratchFolder folder;
    TFixedLine line = SampleFixed();
    // Text outside the layout, in columns 1 to 30, 51 to 58 and 296 to 303, must leave every field
    // as it was.
    line.Put(1, "sheet number and anything else").Put(51, "ignored!").Put(296, "ignored!");
    // Column 328 onward lies past the last scale score and is ignored too.
    line.Put(328, "99999xxxxx77777 and the score columns");
    const auto result = ImportText(folder, line.Text + "\r\n", ftFixedAscii);
    ASSERT_EQ(result.ErrorCode, 0) << result.ErrorMessage;
    ASSERT_EQ(result.Records.size(), 1u);
    const TRespData& r = result.Records[0];
    EXPECT_EQ(r.LastName(), "Smith");
    EXPECT_EQ(r.FirstName(), "John");
    EXPECT_EQ(r.MiddleName(), "Q");
    // The two leading blanks of the ID field are dropped.
    EXPECT_EQ(r.IDNumber(), "12345");
    EXPECT_EQ(r.Age, 42);
    EXPECT_EQ(r.Gender(), "M");
    EXPECT_EQ(r.ResponsesText(), std::string(72, 'A') + std::string(72, 'B'));
    // Scale scores are read as numbers, so "05" is 5.
    EXPECT_EQ(r.ScaleScores, (TScaleScores{5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 24}));
    EXPECT_EQ(r.Language, 0);
    EXPECT_EQ(r.ProductTag(), "ZIA");
}

// The fixed format accepts a blank test code but, as WrongTestCodeStopsWithTheRecordsBeforeIt
// shows, not a wrong one.
TEST(ImportFixed, FieldValuesTable)
{
    TScratchFolder folder;
    // Each case overwrites one field at its column; in the responses case a, b, 1, blank, x and *
    // all read as *, and only upper-case A and B are kept: "ab1 *xB" gives six * and B, and the
    // eighth response keeps the sample's A.
    const struct {
        const char* what;
        std::size_t column;
        std::string text;
        std::function<void(const TRespData&)> check;
    } cases[] = {
        {"blank test code accepted", 46, "     ",
         [](const TRespData& r) { EXPECT_EQ(r.LastName(), "Smith"); }},
        {"lower-case gender kept", 151, "f", [](const TRespData& r) { EXPECT_EQ(r.Gender(), "f"); }},
        {"blank gender is empty", 151, " ", [](const TRespData& r) { EXPECT_EQ(r.Gender(), ""); }},
        {"age not a number", 149, "x1", [](const TRespData& r) { EXPECT_EQ(r.Age, 0); }},
        {"age one digit", 149, " 7", [](const TRespData& r) { EXPECT_EQ(r.Age, 7); }},
        {"responses other than A and B", 152, "ab1 *xB",
         [](const TRespData& r) { EXPECT_EQ(r.ResponsesText().substr(0, 8), "******BA"); }},
        {"scale score not a number", 304, "x5", [](const TRespData& r) { EXPECT_EQ(r.ScaleScores[0], 0); }},
        {"scale score with a blank", 306, " 9", [](const TRespData& r) { EXPECT_EQ(r.ScaleScores[1], 9); }},
        {"long names fill their columns", 59, std::string(25, 'L') + std::string(25, 'F'),
         [](const TRespData& r) {
             // Fifty characters from column 59 fill the last name (59 to 83) and then the first
             // name (84 to 108), each exactly its 25 columns.
             EXPECT_EQ(r.LastName(), std::string(25, 'L'));
             EXPECT_EQ(r.FirstName(), std::string(25, 'F'));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh sample for each case, so no case sees another's change; ImportText rewrites the
        // same in.txt every time.
        TFixedLine line = SampleFixed();
        line.Put(c.column, c.text);
        const auto result = ImportText(folder, line.Text + "\r\n", ftFixedAscii);
        ASSERT_EQ(result.ErrorCode, 0) << result.ErrorMessage;
        ASSERT_EQ(result.Records.size(), 1u);
        c.check(result.Records[0]);
    }
}

TEST(ImportFixed, ShortLinesReadEmptyPastTheirEnd)
{
    TScratchFolder folder;
    // 45 blanks, ZIA and two blanks for columns 46 to 50, 8 blanks for 51 to 58, and Doe from
    // column 59: the line ends three columns into the last name.
    const std::string line = std::string(45, ' ') + "ZIA  " + std::string(8, ' ') + "Doe";
    const auto result = ImportText(folder, line + "\n", ftFixedAscii);
    ASSERT_EQ(result.Records.size(), 1u);
    EXPECT_EQ(result.Records[0].LastName(), "Doe");
    // Every column past the line's end reads as blank: 144 missing responses, scale scores of 0,
    // no gender.
    EXPECT_EQ(result.Records[0].ResponsesText(), std::string(144, '*'));
    EXPECT_EQ(result.Records[0].ScaleScores, TScaleScores{});
    EXPECT_EQ(result.Records[0].Gender(), "");
}

TEST(ImportFixed, WrongTestCodeStopsWithTheRecordsBeforeIt)
{
    TScratchFolder folder;
    for (const char* code : {"Test", "zia", "ZIA2", "MMPI"}) {
        SCOPED_TRACE(code);
        TFixedLine bad = SampleFixed();
        // The code field is blanked first so a shorter code leaves no trace of ZIA; "zia" shows
        // the match is case-sensitive, and "ZIA2" that a further character in the field also
        // rejects it.
        bad.Put(46, "     ").Put(46, code);
        const auto result = ImportText(folder, SampleFixed().Text + "\r\n" + bad.Text + "\r\n", ftFixedAscii);
        EXPECT_EQ(result.Records.size(), 1u);
        EXPECT_EQ(result.ErrorCode, 3525);
        EXPECT_EQ(result.ErrorMessage, "Incorrect test imported");
    }
}

TEST(ImportFixed, LineEndsOfEveryKind)
{
    TScratchFolder folder;
    const std::string line = SampleFixed().Text;
    for (const std::string& end : {std::string("\r\n"), std::string("\n"), std::string("\r")}) {
        // The third line has no line end at all and is still read; a lone CR ends a line just as
        // CR LF and LF do.
        const auto result = ImportText(folder, line + end + line + end + line, ftFixedAscii);
        EXPECT_EQ(result.Records.size(), 3u);
        EXPECT_EQ(result.ErrorCode, 0);
    }
}

TEST(ImportFixed, EmptyLineEndsTheImport)
{
    TScratchFolder folder;
    const std::string line = SampleFixed().Text + "\r\n";
    const std::string name = folder.File("stop.txt");
    WriteBytes(name, line + line + "\r\n" + line + line);
    TImportFixedAscii import;
    import.Open(name);
    TRespData record;
    EXPECT_TRUE(import.ReadRecord(record));
    EXPECT_TRUE(import.ReadRecord(record));
    // The empty line returns false instead of a record.
    EXPECT_FALSE(import.ReadRecord(record));
    // Nothing after the empty line is read, however often one asks.
    EXPECT_FALSE(import.ReadRecord(record));
    // The false reads leave the record without a last name.
    EXPECT_EQ(record.LastName(), "");
    // LineNumber stays at the empty line, 3, however many more reads are tried.
    EXPECT_EQ(import.LineNumber(), 3);
    // The lines left unread are counted, for the message that says so.
    EXPECT_EQ(import.EmptyLineAt(), 3);
    EXPECT_EQ(import.LinesNotRead(), 2);
}

TEST(ImportDelim, EmptyLinesAtTheEndLeaveNothingUnread)
{
    TScratchFolder folder;
    const std::string name = folder.File("end.csv");
    // A header, one record, then two empty lines with nothing after them, so neither an empty line
    // nor unread lines are reported.
    WriteBytes(name, "header\r\n\"Jones\",\"Ann\",\"\",\"1\",30,F,\r\n\r\n\r\n");
    TImportCommaDelim import;
    import.Open(name);
    import.FileType = ftCommaDelim;
    TRespData record;
    EXPECT_TRUE(import.ReadRecord(record));
    EXPECT_FALSE(import.ReadRecord(record));
    EXPECT_EQ(import.LinesNotRead(), 0);
    EXPECT_EQ(import.EmptyLineAt(), 0);
}

TEST(ImportDelim, NamesOutsideWindows1252AreStoredWithQuestionMarksAndCounted)
{
    TScratchFolder folder;
    const std::string name = folder.File("names.csv");
    WriteBytes(name, "header\r\n"
                     "\"Émond\",\"Zoé\",\"\",\"1\",30,F,\r\n"
                     "\"Łukasiewicz\",\"Jan\",\"\",\"2\",30,M,\r\n"
                     "\"Nguyễn\",\"Văn\",\"Thị\",\"3\",30,M,\r\n");
    TImportCommaDelim import;
    import.Open(name);
    import.FileType = ftCommaDelim;
    TRespData record;
    std::vector<std::string> names;
    while (import.ReadRecord(record))
        names.push_back(record.FirstName() + " " + record.MiddleName() + " " + record.LastName());
    // Letters of Windows-1252 stay; the others are what the respondent file will hold.
    EXPECT_EQ(names, (std::vector<std::string>{"Zoé  Émond", "Jan  ?ukasiewicz", "V?n Th? Nguy?n"}));
    // ReplacedNames counts records, not characters: the third record has three replaced letters,
    // yet the total is 2.
    EXPECT_EQ(import.ReplacedNames(), 2);
    // The first such record's first and last name as read, before any ? replaced a letter.
    EXPECT_EQ(import.FirstReplacedName(), "Jan Łukasiewicz");
}

// In fixed files the scale number follows from the column as (column - 304) / 2 + 1, so 312 is
// scale 5 and 326 is scale 12; line numbers count from the top of the file, a delimited header
// included.
TEST(ImportScaleScores, OutOfRangeRejectsTheRecordAndNamesLineAndScale)
{
    TScratchFolder folder;
    const std::string good = SampleFixed().Text + "\r\n";
    const struct {
        std::int16_t type;
        std::string file;
        std::string message;
        std::size_t before;  // records read before the bad one
    } cases[] = {
        {ftFixedAscii, good + SampleFixed().Put(312, "31").Text + "\r\n",
         "Scale score 31 out of range (0 to 24) for scale 5 on line 2", 1},
        {ftFixedAscii, good + good + SampleFixed().Put(304, "-1").Text + "\r\n",
         "Scale score -1 out of range (0 to 24) for scale 1 on line 3", 2},
        {ftFixedAscii, good + SampleFixed().Put(326, "25").Text + "\r\n",
         "Scale score 25 out of range (0 to 24) for scale 12 on line 2", 1},
        {ftCommaDelim,
         kHeader +
             DelimLine("\"A\",\"B\",\"C\",\"1\",20,F,", std::string(144, 'A'), "0,0,0,0,0,0,0,0,0,0,0,24,") +
             DelimLine("\"A\",\"B\",\"C\",\"1\",20,F,", std::string(144, 'A'), "0,0,0,0,0,0,0,25,"),
         "Scale score 25 out of range (0 to 24) for scale 8 on line 3", 1},
        {ftCommaDelim,
         kHeader + DelimLine("\"A\",\"B\",\"C\",\"1\",20,F,", std::string(144, '*'), "99999999999,"),
         "Scale score 99999999999 out of range (0 to 24) for scale 1 on line 2", 0},
        {ftTabDelim,
         "header\t\r\n" + DelimLine("A\tB\tC\t1\t20\tF\t", std::string(144, 'B'), "1\t-3\t", '\t'),
         "Scale score -3 out of range (0 to 24) for scale 2 on line 2", 0},
    };
    // Delimited scales count from the first field after the 144 responses, so 25 as the eighth
    // value is scale 8 and -3 as the second is scale 2; 99999999999 appears in the message as
    // written.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        const auto result = ImportText(folder, c.file, c.type);
        EXPECT_EQ(result.ErrorCode, 3527);
        EXPECT_EQ(result.ErrorMessage, c.message);
        // Records before the bad line are kept; the bad record itself is not.
        EXPECT_EQ(result.Records.size(), c.before);
    }
}

TEST(ImportDelimited, ReadsTheFieldsAfterTheHeader)
{
    TScratchFolder folder;
    // The quoted blanks around John are trimmed, the ID keeps its leading zeros as text, and the
    // blanks around 35 still leave it readable as the age.
    const std::string line =
        DelimLine("\"Smith, Jr\",\" John \",\"\",\"0042\", 35 ,F,", std::string(70, 'A') + "B",
                  "1,2,3,4,5,6,7,8,9,10,11,12,0,0,0,45,45,0.70,");
    const auto result = ImportText(folder, kHeader + line, ftCommaDelim);
    ASSERT_EQ(result.ErrorCode, 0) << result.ErrorMessage;
    ASSERT_EQ(result.Records.size(), 1u);
    const TRespData& r = result.Records[0];
    EXPECT_EQ(r.LastName(), "Smith, Jr");  // the comma inside quotes is part of the name
    EXPECT_EQ(r.FirstName(), "John");
    EXPECT_EQ(r.MiddleName(), "");
    EXPECT_EQ(r.IDNumber(), "0042");
    EXPECT_EQ(r.Age, 35);
    EXPECT_EQ(r.Gender(), "F");
    // Only 71 responses are in the line; the scale scores take the next fields.
    EXPECT_EQ(r.ResponsesText().substr(0, 71), std::string(70, 'A') + "B");
    // Fields are taken by position, so the first scale value, 1, lands in response 72 and, being
    // neither A nor B, reads as *.
    EXPECT_EQ(r.Responses[71], '*');
}

TEST(ImportDelimited, WithoutHeaderTheFirstRespondentIsLost)
{
    TScratchFolder folder;
    const std::string first = DelimLine("\"First\",\"\",\"\",\"1\",20,M,", "AB", "");
    const std::string second = DelimLine("\"Second\",\"\",\"\",\"2\",20,M,", "BA", "");
    // Neither line is a header, yet the first is skipped as one.
    const auto result = ImportText(folder, first + second, ftCommaDelim);
    ASSERT_EQ(result.Records.size(), 1u);
    EXPECT_EQ(result.Records[0].LastName(), "Second");
}

// Each line follows kHeader; its fields are last, first and middle name, ID number, age and
// gender, then 144 responses and the scale scores, and each case checks only the fields it lists.
TEST(ImportDelimited, FieldTable)
{
    TScratchFolder folder;
    const struct {
        const char* what;
        std::string line;
        std::function<void(const TRespData&)> check;
    } cases[] = {
        {"doubled quote inside quotes", "\"O\"\"Brien\",\"Jo\",,,",
         [](const TRespData& r) {
             // Inside quotes a doubled quote stands for one quote character.
             EXPECT_EQ(r.LastName(), "O\"Brien");
             EXPECT_EQ(r.FirstName(), "Jo");
         }},
        {"unquoted names", "Smith,John,,7,",
         [](const TRespData& r) {
             EXPECT_EQ(r.LastName(), "Smith");
             EXPECT_EQ(r.IDNumber(), "7");
         }},
        // The closing quote ends the field and the character after it is
        // passed over as its delimiter, whatever it is.
        {"text after a closing quote", "\"Ab\"cd,\"Ef\",",
         [](const TRespData& r) {
             // The c after the closing quote is taken as the delimiter, so the first name is only
             // d and Ef becomes the middle name.
             EXPECT_EQ(r.LastName(), "Ab");
             EXPECT_EQ(r.FirstName(), "d");
             EXPECT_EQ(r.MiddleName(), "Ef");
         }},
        // Also one of several bytes: it goes whole.
        {"a letter of several bytes after a closing quote", "\"Ab\"éè,\"Ef\",",
         [](const TRespData& r) {
             // é, two bytes in UTF-8, is passed over as one character, leaving è as the first
             // name.
             EXPECT_EQ(r.LastName(), "Ab");
             EXPECT_EQ(r.FirstName(), "è");
             EXPECT_EQ(r.MiddleName(), "Ef");
         }},
        {"unbalanced quote takes the rest of the line", "\"Smith,John,,7,20,M,A,B,",
         [](const TRespData& r) {
             // With no closing quote the field runs to the end of the line, commas included, so
             // age and every response stay empty.
             EXPECT_EQ(r.LastName(), "Smith,John,,7,20,M,A,B,");
             EXPECT_EQ(r.Age, 0);
             EXPECT_EQ(r.ResponsesText(), std::string(144, '*'));
         }},
        {"names cut to 25, ID to 15",
         std::string(30, 'n') + "," + std::string(30, 'f') + ",," + std::string(20, '9') + ",",
         [](const TRespData& r) {
             // Over-long fields are cut to their first 25 or 15 characters, not rejected.
             EXPECT_EQ(r.LastName(), std::string(25, 'n'));
             EXPECT_EQ(r.FirstName(), std::string(25, 'f'));
             EXPECT_EQ(r.IDNumber(), std::string(15, '9'));
         }},
        {"age forms", ",,,,abc,", [](const TRespData& r) { EXPECT_EQ(r.Age, 0); }},
        {"age too large for the record", ",,,,70000,", [](const TRespData& r) { EXPECT_EQ(r.Age, 0); }},
        {"age with sign", ",,,,+30,", [](const TRespData& r) { EXPECT_EQ(r.Age, 30); }},
        {"gender is the first character", ",,,,30,Female,",
         [](const TRespData& r) { EXPECT_EQ(r.Gender(), "F"); }},
        {"gender empty", ",,,,30,,", [](const TRespData& r) { EXPECT_EQ(r.Gender(), ""); }},
        {"responses mapped", ",,,,30,M,a,b,1, ,,AB,B ,\"A\",*,",
         [](const TRespData& r) { EXPECT_EQ(r.ResponsesText().substr(0, 10), "*****ABA**"); }},
        {"scale scores", std::string(",,,,30,M,") + Repeat(",", 144) + "x, 3 ,2.5,,24,",
         [](const TRespData& r) {
             // After six leading fields and 144 empty responses: x and 2.5 read as 0, the blanks
             // around 3 are dropped, the empty fourth is 0 and 24 is kept; the scales not given
             // stay 0.
             EXPECT_EQ(r.ScaleScores, (TScaleScores{0, 3, 0, 0, 24}));
         }},
        {"last field without delimiter", ",,,,30,M,B",
         [](const TRespData& r) { EXPECT_EQ(r.Responses[0], 'B'); }},
        {"NUL bytes are characters like others", std::string("A\0B,C,", 6),
         [](const TRespData& r) { EXPECT_EQ(r.LastName(), std::string("A\0B", 3)); }},
    };
    // Age 70000 does not fit the record and reads as 0, +30 reads as 30, and Female keeps only F;
    // a response counts only if it starts with A or B, so a, b, 1, blank, empty and * all read as
    // *, while AB, B with a blank and a quoted A give A, B and A.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto result = ImportText(folder, kHeader + c.line + "\r\n", ftCommaDelim);
        ASSERT_EQ(result.ErrorCode, 0) << result.ErrorMessage;
        ASSERT_EQ(result.Records.size(), 1u);
        c.check(result.Records[0]);
    }
}

TEST(ImportDelimited, TabFilesSplitOnlyAtTabs)
{
    TScratchFolder folder;
    // Commas and blanks are plain characters in a tab file, and a quoted field may hold a tab.
    const std::string line = "Smith, Jr\t\"Tab\tInside\"\t\t9\t30\tM\tA\tB\t\r\n";
    const auto result = ImportText(folder, "h\th\r\n" + line, ftTabDelim);
    ASSERT_EQ(result.Records.size(), 1u);
    EXPECT_EQ(result.Records[0].LastName(), "Smith, Jr");
    EXPECT_EQ(result.Records[0].FirstName(), "Tab\tInside");
    EXPECT_EQ(result.Records[0].ResponsesText().substr(0, 3), "AB*");
    // A comma-delimited line read as tab-delimited has no delimiter at all.
    const auto wrong = ImportText(folder, kHeader + "\"A\",\"B\",,1,20,M,A,\r\n", ftTabDelim);
    // The comma-delimited file contains no tab anywhere, so the tab importer reports the unknown
    // file type.
    EXPECT_EQ(wrong.ErrorCode, 3526);
    EXPECT_EQ(wrong.ErrorMessage, "Unknown import file type");
}

TEST(ImportDelimited, LineWithoutDelimiterIsAnUnknownFileType)
{
    TScratchFolder folder;
    const std::string good = DelimLine("\"A\",,,1,20,M,", "AB", "");
    // Two good records, then a line with no comma, then a good one that is never reached.
    const auto result = ImportText(folder, kHeader + good + good + "just some text\r\n" + good, ftCommaDelim);
    EXPECT_EQ(result.Records.size(), 2u);
    EXPECT_EQ(result.ErrorCode, 3526);
    EXPECT_EQ(result.ErrorMessage, "Unknown import file type");
}

TEST(ImportDelimited, LongLinesKeepTheirFirst2047CharactersAndTheLast)
{
    TScratchFolder folder;
    // The last name field takes characters 1 to 2002, so response 16 ends at
    // 2046 and its delimiter is character 2047.  Character 2048 is the line's
    // last, "A", which becomes response 17.
    std::string line = "\"" + std::string(1999, 'x') + "\",\"\",\"\",\"\",5,M,";
    // 140 B fields bring the line to 2015 + 280 + 1 = 2296 characters, of which only the first 16
    // B fall within the first 2047.
    for (int i = 0; i < 140; ++i) line += "B,";
    // The line's last character, kept as the one after character 2047.
    line += "A";
    ASSERT_GT(line.size(), 2048u);
    const auto result = ImportText(folder, kHeader + line + "\r\n", ftCommaDelim);
    ASSERT_EQ(result.Records.size(), 1u);
    EXPECT_EQ(result.Records[0].ResponsesText(), std::string(16, 'B') + "A" + std::string(127, '*'));
    // Exactly 2048 characters are kept whole.
    std::string exact = "\"" + std::string(1999, 'x') + "\",\"\",\"\",\"\",5,M," + Repeat("B,", 16) + "A";
    // 2015 characters up to the delimiter after M, 32 for sixteen B fields, and the final A: 2048.
    ASSERT_EQ(exact.size(), 2048u);
    const auto whole = ImportText(folder, kHeader + exact + "\r\n", ftCommaDelim);
    // At exactly the limit nothing is dropped, and the responses equal those of the long line that
    // was cut.
    EXPECT_EQ(whole.Records[0].ResponsesText(), std::string(16, 'B') + "A" + std::string(127, '*'));
}

TEST(ImportEncoding, Windows1252AndUtf8WithOrWithoutMark)
{
    TScratchFolder folder;
    // \xE9, \xE8 and \x80 are é, è and € in Windows-1252; the mixed case holds a valid UTF-8 é (C3
    // A9), but \xE8 is not UTF-8, so the pair reads as Ã©.
    const struct {
        const char* what;
        std::string bytes;
        std::string expected;
    } cases[] = {
        {"Windows-1252", "H\xE9l\xE8ne \x80", "Hélène €"},
        {"UTF-8", "Hélène €", "Hélène €"},
        {"UTF-8 with mark", "\xEF\xBB\xBFHélène €", "Hélène €"},
        // One byte that is not UTF-8 anywhere in the file makes it all Windows-1252.
        {"mixed", "H\xC3\xA9l\xE8ne", "HÃ©lène"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Whether the case starts with the byte order mark; it is split off so that it can be put
        // at the very start of each file.
        const std::string bom = c.bytes.rfind("\xEF\xBB\xBF", 0) == 0 ? "\xEF\xBB\xBF" : "";
        const std::string name = c.bytes.substr(bom.size());
        // Delimited: the mark comes before the header line.
        auto delimited =
            ImportText(folder, bom + kHeader + "\"" + name + "\",\"x\",,1,20,M,A,\r\n", ftCommaDelim);
        ASSERT_EQ(delimited.Records.size(), 1u);
        EXPECT_EQ(delimited.Records[0].LastName(), c.expected);
        // Fixed columns count characters, not bytes: the first name stays in place.
        std::string line = std::string(45, ' ') + "ZIA  " + std::string(8, ' ') + name;
        // The last name field is 25 characters wide, so the padding is 25 minus the name's
        // character count: Hélène € has 8 characters and gets 17 blanks, which brings Anne to
        // column 84.
        line += std::string(25 - Utf8Length(c.expected), ' ') + "Anne";
        if (std::string(c.what) == "mixed") continue;  // its byte count is not its character count
        auto fixed = ImportText(folder, bom + line + "\r\n", ftFixedAscii);
        ASSERT_EQ(fixed.Records.size(), 1u);
        EXPECT_EQ(fixed.Records[0].LastName(), c.expected);
        EXPECT_EQ(fixed.Records[0].FirstName(), "Anne");
    }
}

TEST(ImportEncoding, ValidityIsJudgedOverTheWholeFile)
{
    // A UTF-8 sequence across the reader's 64 KiB blocks, and a stray byte
    // long after the first line.
    TScratchFolder folder;
    const std::string line = DelimLine("\"Zoë\",,,1,20,M,", "AB", "");
    // The header is padded with x to 65535 bytes, then CR LF.
    std::string bytes = "Last Name,";
    while (bytes.size() < 65536 - 1) bytes += "x";
    bytes += "\r\n";
    // é is two bytes in UTF-8 here, at offsets 65535 and 65536: the first ends a 64 KiB block and
    // the second begins the next.
    bytes.insert(65535, "é");  // straddles the block boundary
    bytes += line;
    // Only valid UTF-8: the header and two records, the second read with its ë intact.
    auto utf8 = ImportText(folder, bytes + line, ftCommaDelim);
    ASSERT_EQ(utf8.Records.size(), 2u) << utf8.ErrorMessage;
    EXPECT_EQ(utf8.Records[1].LastName(), "Zoë");
    // 200000 blanks put the \xFF well past the records, yet that one byte turns the whole file
    // into Windows-1252 and the two bytes of ë into Ã«.
    auto cp1252 = ImportText(folder, bytes + line + std::string(200000, ' ') + "\xFF\r\n", ftCommaDelim);
    // At least two, because what becomes of the final line of blanks and \xFF is not checked.
    ASSERT_GE(cp1252.Records.size(), 2u);
    EXPECT_EQ(cp1252.Records[1].LastName(), "ZoÃ«");
}

TEST(ImportEncoding, AnAccentedLetterAsTheFilesLastByte)
{
    // A Windows-1252 letter such as "é" (E9) is also how a UTF-8 sequence of
    // several bytes begins: as the file's very last byte, with no line end
    // after it, the sequence never ends, and the file is Windows-1252.
    TScratchFolder folder;
    // Each name is the file's final bytes, tried in every format and, for the delimited ones, also
    // in a file of exactly 65536 bytes.
    const struct {
        const char* what;
        std::string name;  // the name as the file holds it
        std::string expected;
    } cases[] = {
        {"Windows-1252, a three-byte lead", "Jos\xE9", "José"},
        {"Windows-1252, a two-byte lead", "ANDR\xC9", "ANDRÉ"},
        {"Windows-1252, a four-byte lead", "Gu\xF0", "Guð"},
        {"UTF-8 to the last byte", "José", "José"},
        {"UTF-8 cut in its last letter", "Jos\xC3", "JosÃ"},
    };
    for (const auto& c : cases) {
        for (const std::int16_t type : {ftCommaDelim, ftTabDelim, ftFixedAscii}) {
            for (const bool wholeBlock : {false, true}) {
                SCOPED_TRACE(testing::Message() << c.what << ", type " << type
                                                << (wholeBlock ? ", file of exactly 64 KiB" : ""));
                std::string bytes;
                if (type == ftFixedAscii) {
                    // Code in 46 to 50, Smith at 59 with 20 blanks through column 83, so the name
                    // under test is the first name from column 84.
                    bytes =
                        std::string(45, ' ') + "ZIA  " + std::string(8, ' ') + "Smith" + std::string(20, ' ');
                } else {
                    const char d = type == ftTabDelim ? '\t' : ',';
                    // A two-field header, then Smith and its delimiter, so the name under test is
                    // the last field, with no delimiter or line end after it.
                    bytes = std::string("Last Name") + d + "First Name" + d + "\r\n" + "Smith" + d;
                }
                // A first line padded out puts the file's end at the end of the reader's first block.
                if (wholeBlock) {
                    if (type == ftFixedAscii) continue;  // its first line is a record: nothing to pad
                    // Padding inserted before the header's CR LF brings the file, name included,
                    // to exactly 65536 bytes.
                    bytes.insert(bytes.find("\r\n"), std::string(65536 - bytes.size() - c.name.size(), 'x'));
                }
                // Nothing follows the name: its last byte is the file's last.
                const auto result = ImportText(folder, bytes + c.name, type);
                ASSERT_EQ(result.ErrorCode, 0) << result.ErrorMessage;
                ASSERT_EQ(result.Records.size(), 1u);
                EXPECT_EQ(result.Records[0].LastName(), "Smith");
                EXPECT_EQ(result.Records[0].FirstName(), c.expected);
            }
        }
    }
}

TEST(ImportErrors, OpenFailuresAndReadFailures)
{
    TScratchFolder folder;
    // A missing file, a directory and a character device all fail at open with 3523 and a message
    // naming the path.
    for (const std::string& name : {folder.File("missing.csv"), folder.Path(), std::string("/dev/zero")}) {
        const auto result = ImportFile(name, ftCommaDelim);
        EXPECT_EQ(result.ErrorCode, 3523) << name;
        EXPECT_EQ(result.ErrorMessage, "Error opening " + name);
    }
    // A file the system refuses to read: /proc/self/mem at address 0.
    const auto unreadable = ImportFile("/proc/self/mem", ftCommaDelim);
    // The open succeeds, so this failure comes from reading: 3524, with more text after the fixed
    // prefix.
    EXPECT_EQ(unreadable.ErrorCode, 3524);
    EXPECT_EQ(unreadable.ErrorMessage.rfind("Error while importing: ", 0), 0u) << unreadable.ErrorMessage;
}

TEST(ImportErrors, FileNameCaseIsResolved)
{
    TScratchFolder folder;
    WriteBytes(folder.File("group.csv"), kHeader + DelimLine("\"A\",,,1,20,M,", "AB", ""));
    // The file exists only as group.csv; opened under GROUP.CSV it still gives its one record.
    EXPECT_EQ(ImportFile(folder.File("GROUP.CSV"), ftCommaDelim).Records.size(), 1u);
}

TEST(ImportErrors, EveryPathClosesTheFile)
{
    TScratchFolder folder;
    // Counted before any import; each run below, whether it ends in an error or normally, must
    // leave the count where it was.
    const int before = OpenFileCount();
    const std::string bad = SampleFixed().Put(46, "Test").Text + "\r\n";
    ImportText(folder, bad, ftFixedAscii);                                          // error 3525
    ImportText(folder, kHeader + "no delimiter\r\n", ftCommaDelim);                 // error 3526
    ImportText(folder, SampleFixed().Put(304, "88").Text, ftFixedAscii);            // error 3527
    ImportText(folder, kHeader + DelimLine("a,,,1,2,M,", "AB", ""), ftCommaDelim);  // normal end
    {
        TImportFixedAscii import;  // left open: the destructor closes it
        // The file holds the bad fixed line, but it is only opened, never read.
        WriteBytes(folder.File("open.txt"), bad);
        import.Open(folder.File("open.txt"));
    }
    EXPECT_EQ(OpenFileCount(), before);
}

TEST(ImportHostileInput, NeverAnythingButRecordsOrTheKnownErrors)
{
    TScratchFolder folder;
    // A fixed seed, so a failing random input comes back on every run.
    std::mt19937 random(20261211);
    // Hand-made extremes: empty, a lone line end, a long line with no end, runs of quotes and
    // commas, NUL bytes, a header followed by a line of 100000 commas, and ZIA followed by 1000
    // \xFF bytes.
    std::vector<std::string> inputs = {
        "",
        "\r\n",
        std::string(100000, 'A'),
        std::string(100000, '"') + "\r\n" + std::string(100000, ','),
        std::string(5000, '\0'),
        "\"\"\"\"\"\",,,\"\r\n\",\"\r\n",
        kHeader + std::string(100000, ',') + "\r\n",
        std::string(45, ' ') + "ZIA" + std::string(1000, '\xFF'),
    };
    for (int i = 0; i < 40; ++i) {
        // 40 random files of 0 to 3000 bytes, each byte drawn from the full range 0 to 255.
        std::string bytes(std::uniform_int_distribution<int>(0, 3000)(random), '\0');
        for (char& b : bytes) b = static_cast<char>(std::uniform_int_distribution<int>(0, 255)(random));
        inputs.push_back(bytes);
    }
    for (std::size_t i = 0; i < inputs.size(); ++i)
        for (std::int16_t type : {ftFixedAscii, ftCommaDelim, ftTabDelim}) {
            SCOPED_TRACE(testing::Message() << "input " << i << " type " << type);
            const auto result = ImportText(folder, inputs[i], type);
            // The files exist and can be read, so 3523 and 3524 are not allowed; anything else
            // must be a normal end or one of the three data errors.
            EXPECT_TRUE(result.ErrorCode == 0 || (result.ErrorCode >= 3525 && result.ErrorCode <= 3527))
                << result.ErrorCode << " " << result.ErrorMessage;
            for (const auto& record : result.Records) ExpectSane(record);
        }
}
