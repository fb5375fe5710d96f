/*
 * Writes respondents to comma-delimited backup files named by MakeDatedFileName. It opens a file
 * that waits for a delete's respondents, or writes one file for each respondent that could not be
 * stored, and builds the sentence saying where it went.
 */
#include "commands/RespondentBackup.h"

#include "app/Utilities.h"
#include "io/Export.h"

std::unique_ptr<TExportCommaDelim> OpenDeleteBackup(bool enabled, const std::string& folder)
{
    if (!enabled) return nullptr;
    const std::string name = MakeDatedFileName(folder, "DL", ".CSV");
    if (name.empty()) return nullptr;
    auto backup = std::make_unique<TExportCommaDelim>();
    try {
        backup->Open(name);
    } catch (const std::exception&) {
        // A failed Open may already have made the file; DeleteIfEmpty is asked to remove it before
        // the delete goes on without a backup.
        DeleteIfEmpty(name);
        return nullptr;
    }
    return backup;
}

std::string KeepUnsaved(const TRespData& record, const std::vector<std::string>& folders)
{
    for (const std::string& folder : folders) {
        const std::string name = MakeDatedFileName(folder, "BK", ".CSV");
        if (name.empty()) continue;
        try {
            TExportCommaDelim backup;
            TRespData copy = record;
            backup.Open(name);
            backup.WriteRecord(copy);
            backup.Close();
            // Success is judged by the file being there after Close; any failure moves on to the
            // next folder, and empty means every folder failed.
            if (FileExists(name)) return name;
        } catch (const std::exception&) {
            DeleteIfEmpty(name);
        }
    }
    return {};
}

std::string KeptText(const std::string& message, const std::string& backup)
{
    // Only a missing full stop is added: "Disk full" and "Disk full." both become "Disk full. ",
    // and an empty message gives a single space.
    const std::string said = message.empty() || message.back() == '.' ? message + " " : message + ". ";
    if (backup.empty()) return said + "The respondent could not be kept in a backup file either.";
    return said + "The respondent was kept in " + backup + "; import that file to add it back.";
}
