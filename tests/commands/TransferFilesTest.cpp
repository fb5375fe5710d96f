// Import and export files: the names a command is given, and the importer or
// exporter each type of file gets, checked by writing real files and reading
// them back.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "commands/CommandTestSupport.h"
#include "commands/TransferFiles.h"
#include "support/ScratchDir.h"
#include "io/Export.h"
#include "io/Import.h"

TEST(TransferFiles, NamesGetTheCommaDelimitedExtensionAndTheImportFolder)
{
    struct Case {
        const char* Given;
        const char* Made;
    };
    const Case cases[] = {
        {"class", "/imp/class.CSV"},
        {"class.tab", "/imp/class.tab"},
        {"/data/class.TXT", "/data/class.TXT"},
        {"sub/class", "sub/class.CSV"},
    };
    for (const Case& c : cases) EXPECT_EQ(TransferFileName(c.Given, "/imp"), c.Made) << c.Given;
}

TEST(TransferFiles, EachTypeWritesAndReadsBackItsOwnFormatAndAnUnknownOneHasNone)
{
    TScratchDir dir("zia-transfer");
    const std::vector<TRespData> people = {Person("Alpha", "Ann"), Person("Beta", "Bob"), Person("Gamma", "Cy")};
    const char* const extensions[] = {".CSV", ".tab", ".TXT"};
    std::vector<std::string> contents;
    for (const char* extension : extensions) {
        SCOPED_TRACE(extension);
        const std::string file = dir.Path() + "people" + extension;
        const std::int16_t type = TImportExport::GetFileType(file);
        std::unique_ptr<TExport> exporter = MakeExporter(type);
        ASSERT_NE(exporter, nullptr);
        EXPECT_EQ(exporter->FileType, type);
        exporter->Open(file);
        for (TRespData r : people) exporter->WriteRecord(r);
        exporter->Close();
        std::string bytes;
        {
            std::ifstream in(file, std::ios::binary);
            bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        contents.push_back(bytes);
        // A fixed-column file is read without the heading line its export writes.
        if (type == ftFixedAscii) std::ofstream(file, std::ios::binary) << bytes.substr(bytes.find('\n') + 1);

        EXPECT_EQ(CountImportRecords(file, type), 3);
        std::unique_ptr<TImport> importer = MakeImporter(type);
        ASSERT_NE(importer, nullptr);
        EXPECT_EQ(importer->FileType, type);
        importer->Open(file);
        std::vector<std::string> names;
        TRespData record;
        while (importer->ReadRecord(record)) names.push_back(record.LastName() + "," + record.FirstName());
        importer->Close();
        EXPECT_EQ(names, (std::vector<std::string>{"Alpha,Ann", "Beta,Bob", "Gamma,Cy"}));
    }
    // Three formats, not one written three times.
    EXPECT_NE(contents[0], contents[1]);
    EXPECT_NE(contents[0], contents[2]);
    EXPECT_NE(contents[1], contents[2]);

    EXPECT_EQ(MakeImporter(TImportExport::GetFileType("people.XYZ")), nullptr);
    EXPECT_EQ(MakeExporter(TImportExport::GetFileType("people")), nullptr);
    // A file that is not there, or of no known type, counts as empty.
    EXPECT_EQ(CountImportRecords(dir.Path() + "missing.CSV", ftCommaDelim), 0);
    EXPECT_EQ(CountImportRecords(dir.Path() + "people.CSV", ftUnknown), 0);
}
