// The real program with the database actions of its command line: create a
// respondent file, import into it, export from it and exit, unattended.
#include "support/RespondentFiles.h"
#include "support/ProgramRun.h"
#include "support/ScratchDir.h"
#include "io/Export.h"
#include "io/Import.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

TEST(UnattendedRun, CreatesImportsExportsAndExits)
{
    TScratchDir box("zia-dbrun");
    const std::string settings = box / "NorvaSoft for Windows";
    fs::create_directories(settings);
    fs::create_directories(box / "data");
    fs::create_directories(box / "import");
    fs::create_directories(box / "tmp");
    std::ofstream(settings + "/NORVAZIA.INI") << "[Directories]\r\nData=" << box / "data"
                                              << "\r\nImport=" << box / "import"
                                              << "\r\n";
    // An older file of the same name is replaced by the new one.
    MakeRespondentFile(box / "data/group.DAT", {Person("Old")});
    {
        TExportCommaDelim out;
        out.Open(box / "import/people.csv");
        for (const char* name : {"Tremblay", "Émond", "Smith"}) {
            TRespData r = Person(name, "Zoé");
            out.WriteRecord(r);
        }
        out.Close();
    }
    TProgramRun run;
    ASSERT_TRUE(run.Start(
        {std::string(ZIA_PROGRAM_DIR) + "/zia", "/DNgroup", "/I" + box / "import/people.csv", "/Tout", "/XA"},
        {{"ProgramData", box.Folder()},
         {"TMPDIR", box / "tmp"},
         {"XDG_RUNTIME_DIR", box / "tmp"},
         {"QT_QPA_PLATFORM", "offscreen"}},
        box / "log.txt"));
    int code = -1;
    ASSERT_TRUE(run.Wait(60000, code)) << ReadWholeFile(box / "log.txt");
    EXPECT_EQ(code, 0);
    // Command-line names keep their case; the file is made in the data folder.
    EXPECT_EQ(LastNames(ReadAll(box / "data/group.DAT")),
              (std::vector<std::string>{"Tremblay", "Émond", "Smith"}));
    TImportCommaDelim in;
    in.Open(box / "import/out.CSV");
    TRespData r;
    std::vector<std::string> exported;
    while (in.ReadRecord(r)) exported.push_back(r.LastName() + "/" + r.FirstName());
    EXPECT_EQ(exported, (std::vector<std::string>{"Tremblay/Zoé", "Émond/Zoé", "Smith/Zoé"}));
    // The file stays on the recent list for the next run.
    EXPECT_NE(ReadWholeFile(settings + "/NORVAZIA.INI").find("1=" + box / "data/group.DAT"),
              std::string::npos);
}
