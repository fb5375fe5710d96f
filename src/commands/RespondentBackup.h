#pragma once
// Respondents kept in backup files, comma-delimited and named with a prefix
// and six digits (MakeDatedFileName): the ones a delete removes ("DL"), and
// one that could not be stored, so that what was typed is not lost ("BK").
#include <memory>
#include <string>
#include <vector>

#include "data/RespData.h"

class TExportCommaDelim;

// The backup of a delete, open and waiting for its respondents; none when
// backups are switched off, or the folder has no name or cannot take the
// file (the delete then goes on without one).  Closing it removes it when
// nobody was written to it.
std::unique_ptr<TExportCommaDelim> OpenDeleteBackup(bool enabled, const std::string& folder);

// Writes a respondent that could not be stored into a backup file in the
// first of these folders that takes it; the file's name, or empty.
std::string KeepUnsaved(const TRespData& record, const std::vector<std::string>& folders);

// A store error's message followed by the sentence that says where the
// respondent was kept (backup empty: that it could not be kept).
std::string KeptText(const std::string& message, const std::string& backup);
