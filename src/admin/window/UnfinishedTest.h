#pragma once
// A test under way leaves a note beside its backup file ("BK120915.RUN" by
// "BK120915.CSV"): which workstation and process give it, and to whom.  The
// note goes when the test window closes; a note found at the next start was
// left by a test that never ended (the program was killed, the machine went
// down), and its backup holds the answers given up to the last page turn.
#include <QString>
#include <string>

class QWidget;

namespace UnfinishedTest {

// The note of a backup file.
std::string NoteName(const std::string& backupFile);
// Writes the note of a test that starts now; false when it could not be written.
bool Begin(const std::string& backupFile, const QString& respondent);
// Removes the note: the test ended.
void End(const std::string& backupFile);

// What a note left in folder by an earlier run of this workstation says:
// the backup file and the respondent, and how to get the answers back.
// Empty when there is none.  Notes whose backup is gone are removed.
QString Notice(const std::string& folder, std::string* noteFile = nullptr);
// Shows that notice once (an information box) and removes its note.
void ShowNotice(const std::string& folder, const QString& caption);

}  // namespace UnfinishedTest
