#pragma once
// Exporters of respondent data files.  Each record is written with its stored
// data and with the scores its own scorer computes for it.
//
//     TExportCommaDelim exporter;            // or with a decimal separator
//     exporter.Open(name);
//     for (TRespData& record : records) exporter.WriteRecord(record);
//     exporter.Close();                      // an export of nothing leaves no file
//
// Files are written in Windows-1252 with CR LF line ends.  Errors are
// ZiaIOError with the codes of ImportExport.h; what was written before one stays.
#include <string>

#include "app/FormatSettings.h"
#include "data/RespData.h"
#include "io/ImportExport.h"

// A number with two decimals and at most four significant digits, halves
// rounded away from zero: 0.70, 1.00, -0.76.  Zero is never signed.
std::string FormatExportDecimals(double value, char decimalSeparator);

class TExport : public TImportExport {
public:
    // Numbers use the user's decimal separator unless one is given.
    explicit TExport(char decimalSeparator = FormatSettings().DecimalSeparator)
        : DecimalSeparator(decimalSeparator)
    {}
    ~TExport() override;

    // Creates the file, replacing any file of that name; "Error creating
    // <name>: <reason>" (3521) when it cannot be created.
    virtual void Open(const std::string& fileName);
    virtual void WriteHeader() = 0;
    // Scores the record (which sets its ScoreSource) and writes its line, the
    // header line before the first one.  "Error while exporting: <reason>"
    // (3522) when a write fails.
    virtual void WriteRecord(TRespData& record) = 0;
    // Closes the file, ignoring an error in closing, and deletes it when it
    // is empty.
    void Close();

    std::string FileName;
    char DecimalSeparator;

protected:
    // Writes the header line before the first record only.
    void BeginRecord();
    // Writes a line of Windows-1252 text and the line end.
    void WriteLine(std::string line);

private:
    int FHandle = -1;
};

class TExportFixedAscii : public TExport {
public:
    explicit TExportFixedAscii(char decimalSeparator = FormatSettings().DecimalSeparator)
        : TExport(decimalSeparator)
    {
        FileType = ftFixedAscii;
    }
    void WriteHeader() override;
    void WriteRecord(TRespData& record) override;
};

class TExportDelim : public TExport {
public:
    using TExport::TExport;
    void WriteHeader() override;
    void WriteRecord(TRespData& record) override;
    char Delimiter = ',';
};

class TExportCommaDelim : public TExportDelim {
public:
    explicit TExportCommaDelim(char decimalSeparator = FormatSettings().DecimalSeparator)
        : TExportDelim(decimalSeparator)
    {
        FileType = ftCommaDelim;
    }
    void Open(const std::string& fileName) override;
};

class TExportTabDelim : public TExportDelim {
public:
    explicit TExportTabDelim(char decimalSeparator = FormatSettings().DecimalSeparator)
        : TExportDelim(decimalSeparator)
    {
        FileType = ftTabDelim;
        Delimiter = '\t';
    }
    void Open(const std::string& fileName) override;
};
