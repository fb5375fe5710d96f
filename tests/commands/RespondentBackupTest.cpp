// Respondents kept in backup files: the delete backup, and a respondent that
// could not be stored, kept in the first folder that takes it.
#include <gtest/gtest.h>

#include <filesystem>

#include "commands/CommandTestSupport.h"
#include "commands/RespondentBackup.h"
#include "support/ScratchDir.h"
#include "io/Export.h"
#include "io/Import.h"

namespace fs = std::filesystem;

namespace {

// Reads a comma-delimited file back through the importer and returns each record's last name in
// file order, so a test can compare what a backup holds.
std::vector<std::string> ReadBack(const std::string& file)
{
    TImportCommaDelim importer;
    importer.Open(file);
    std::vector<std::string> names;
    TRespData record;
    while (importer.ReadRecord(record)) names.push_back(record.LastName());
    importer.Close();
    return names;
}

}  // namespace

TEST(RespondentBackup, AnUnsavedRespondentGoesToTheFirstFolderThatTakesIt)
{
    TScratchDir dir("zia-keep");
    const std::string gone = dir.Path() + "gone";  // a folder that is not there
    const std::string home = dir.Path() + "home";
    fs::create_directories(home);

    // The folders are tried in order; the first does not exist, so the respondent must land in the
    // second.
    const std::string kept = KeepUnsaved(Person("Zulu"), {gone, home});
    ASSERT_FALSE(kept.empty());
    EXPECT_EQ(fs::path(kept).parent_path(), fs::path(home));
    // Backups of unsaved respondents are named starting with BK.
    EXPECT_TRUE(fs::path(kept).filename().string().starts_with("BK"));
    EXPECT_EQ(ReadBack(kept), std::vector<std::string>{"Zulu"});
    EXPECT_EQ(KeptText("2535|Add error", kept),
              "2535|Add error. The respondent was kept in " + kept + "; import that file to add it back.");

    // With only the missing folder, nothing takes the respondent and the result is empty; KeptText
    // then adds the could-not-be-kept sentence instead of naming a file.
    EXPECT_EQ(KeepUnsaved(Person("Zulu"), {gone}), "");
    EXPECT_EQ(KeptText("The file is gone.", ""),
              "The file is gone. The respondent could not be kept in a backup file either.");
}

TEST(RespondentBackup, TheDeleteBackupIsMadeOnlyWhereItCanBeAndGoesWhenEmpty)
{
    TScratchDir dir("zia-delbackup");
    // No delete backup when the first argument is false, nor when the folder does not exist.
    EXPECT_EQ(OpenDeleteBackup(false, dir.Folder()), nullptr);
    EXPECT_EQ(OpenDeleteBackup(true, dir.Path() + "gone"), nullptr);

    std::unique_ptr<TExportCommaDelim> unused = OpenDeleteBackup(true, dir.Folder());
    ASSERT_NE(unused, nullptr);
    const std::string unusedName = unused->FileName;
    EXPECT_TRUE(fs::exists(unusedName));
    // Closing a backup with nothing written removes its file, so an unused delete backup leaves
    // nothing behind.
    unused->Close();
    EXPECT_FALSE(fs::exists(unusedName));

    std::unique_ptr<TExportCommaDelim> used = OpenDeleteBackup(true, dir.Folder());
    ASSERT_NE(used, nullptr);
    // Delete backups are named starting with DL.
    EXPECT_TRUE(fs::path(used->FileName).filename().string().starts_with("DL"));
    TRespData gone = Person("Alpha");
    used->WriteRecord(gone);
    used->Close();
    // A backup holding a record keeps its file after Close.
    EXPECT_EQ(ReadBack(used->FileName), std::vector<std::string>{"Alpha"});
}
