#pragma once
// Text is UTF-8 in memory.  Files written for other programs (respondent
// records, administration files, export files, PDF text) hold Windows-1252.
#include <cstddef>
#include <string>
#include <string_view>

// Converts UTF-8 to Windows-1252; characters outside the code page become '?'.
// Bytes that are not valid UTF-8 are taken to be Windows-1252 already.
std::string Utf8ToCp1252(std::string_view utf8);
// Converts Windows-1252 to UTF-8; the five bytes the code page leaves unassigned
// map to the C1 control of the same number, as Windows does.
std::string Cp1252ToUtf8(std::string_view cp1252);
bool IsValidUtf8(std::string_view bytes);
// Checks text read a block at a time.  pending holds the bytes of a sequence
// that the end of the block before cut in two (empty before the first
// block); it is left holding those this block leaves unfinished.  The text
// is valid UTF-8 when every block passes and nothing is pending after the last.
bool IsValidUtf8Block(std::string_view block, std::string& pending);
// Reads text from a file's bytes: a UTF-8 byte-order mark is dropped; valid
// UTF-8 is kept; anything else is taken as Windows-1252 and converted.
std::string DecodeText(std::string_view bytes);
// Number of characters (code points) in UTF-8 text; length limits count these.
std::size_t Utf8Length(std::string_view utf8);
// The first n characters of UTF-8 text.
std::string Utf8Left(std::string_view utf8, std::size_t n);
// Appends one code point to UTF-8 text.
void AppendUtf8(std::string& out, char32_t c);
// Upper case for ASCII and the Latin-1 letters of Windows-1252.
std::string Utf8UpperCase(std::string_view utf8);
