#pragma once
// Importers of respondent data files.  The import run constructs the importer
// that GetFileType selects, opens it, sets FileType, calls ReadRecord until it
// returns false and closes it (the destructor closes it too).
//
//     TImportCommaDelim import;
//     import.Open(name);
//     import.FileType = TImportExport::GetFileType(name);
//     TRespData record;
//     while (import.ReadRecord(record)) store(record);
//     import.Close();
//
// A file is read as UTF-8 (with or without a byte-order mark) when all of it
// is valid UTF-8, and as Windows-1252 otherwise.  Errors are ZiaIOError with
// the codes of ImportExport.h.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "data/RespData.h"
#include "io/ImportExport.h"

class TImport : public TImportExport {
public:
    // Lines keep at most this many characters: the first 2047 and the last.
    static constexpr std::size_t LineBufferSize = 2048;

    TImport() = default;
    ~TImport() override;

    // Opens the file for reading; "Error opening <name>" (3523) when it cannot
    // be opened as a file.
    virtual void Open(const std::string& fileName);
    // Clears the record and fills it from the next line.  False at the end of
    // the file and at the first empty line, which ends the import.  A delimited
    // file's first line is its header and is skipped unread.
    virtual bool ReadRecord(TRespData& record);
    virtual void Close();

    // The line last read, counting from 1 with the header line.
    int LineNumber() const { return FLineNumber; }
    // Whether the file is being read as UTF-8 rather than Windows-1252.
    bool IsUtf8() const { return FUtf8; }
    // The empty line that ended the import before the end of the file (its
    // number, counting from 1 with the header line), and how many lines with
    // text after it were left unread; both 0 when nothing was left.
    int EmptyLineAt() const { return FEmptyLineAt; }
    int LinesNotRead() const { return FLinesNotRead; }
    // Respondents whose names or ID numbers held characters that a
    // respondent file cannot hold (outside Windows-1252), each replaced by
    // "?"; and the first such name as the file gave it.
    int ReplacedNames() const { return FReplacedNames; }
    const std::string& FirstReplacedName() const { return FFirstReplacedName; }

protected:
    // The next width characters from the read position that lie within the
    // line, with blanks at both ends removed; the position moves on by width.
    std::string TakeFixed(std::size_t width);
    // A scale score field: 0 when it is not a number; a number outside 0 to 24
    // rejects the record (3527).
    std::int32_t ScaleScore(const std::string& text, int scale) const;
    // An age field: 0 when it is not a number the record can hold.
    static std::int16_t AgeValue(const std::string& text);
    // "A" and "B" stand; any other first character, and nothing, is "*".
    static char ResponseValue(const std::string& text);
    // Stores the four text fields, each as a respondent file holds it: a
    // character outside Windows-1252 becomes "?", and the respondent is
    // counted once among ReplacedNames.
    void SetNames(TRespData& record, const std::string& last, const std::string& first,
                  const std::string& middle, const std::string& id);

    // The current line as UTF-8, and the read position in it (a byte
    // offset, 0 at the start; fields are taken whole characters at a time).
    std::string Line;
    std::size_t Pos = 0;

private:
    // Reads one line into Line (or past it when keep is false).  False at the
    // end of the file.
    bool ReadLine(bool keep);
    bool FillBuffer();
    // At least count bytes not yet read in the buffer, when the file holds them.
    bool Ensure(std::size_t count);
    void DecodeLine();

    int FHandle = -1;
    bool FUtf8 = false;
    bool FEnded = false;
    int FLineNumber = 0;
    std::string FFileName;
    std::vector<char> FBuffer;
    std::size_t FBufPos = 0;
    std::size_t FBufLen = 0;
    std::string FRaw;  // bytes of the line being read
    int FEmptyLineAt = 0;
    int FLinesNotRead = 0;
    int FReplacedNames = 0;
    std::string FFirstReplacedName;
};

// One respondent per line in fixed columns; no header line.
class TImportFixedAscii : public TImport {
public:
    TImportFixedAscii() { FileType = ftFixedAscii; }
    bool ReadRecord(TRespData& record) override;
};

// One respondent per line, each field followed by Delimiter; the first line
// is a header.
class TImportDelim : public TImport {
public:
    bool ReadRecord(TRespData& record) override;
    char Delimiter = ',';

protected:
    // The next field from the read position.  Text between double quotes is
    // taken as it stands, delimiter included; a doubled quote inside quotes is
    // one quote character.  A closing quote ends the field; blanks after it
    // are passed over up to the delimiter.
    std::string TakeDelimited();
};

class TImportCommaDelim : public TImportDelim {
public:
    TImportCommaDelim() { FileType = ftCommaDelim; }
    void Open(const std::string& fileName) override;
};

class TImportTabDelim : public TImportDelim {
public:
    TImportTabDelim()
    {
        FileType = ftTabDelim;
        Delimiter = '\t';
    }
    void Open(const std::string& fileName) override;
};
