#pragma once
// The sample respondent file that the Help menu offers to a new user:
// SAMPLE.DAT and its index, made from a dozen fictional respondents built
// into the program (resources/sample/SAMPLE.CSV) through the store and the
// comma-delimited importer, the way a user's own import would make them.
#include <string>
#include <string_view>

// The sample respondents as the comma-delimited import file they come from.
std::string_view SampleRespondentText();

// SAMPLE.DAT in folder (with or without a trailing "/").
std::string SampleFileName(const std::string& folder);

// Makes SAMPLE.DAT and SAMPLE.IX in folder from text and returns the data
// file's name.  An existing SAMPLE.DAT (in any case) is never touched: its
// name is returned as it is.  The files are made under temporary names and
// get their own names only when complete, so a failure leaves nothing
// behind and a workstation that opens SAMPLE.DAT never finds it half made.
// A missing or read-only folder, or any failure on the way, raises one
// ZiaError that names the folder.
std::string MakeSampleFile(const std::string& folder, std::string_view text = SampleRespondentText());
