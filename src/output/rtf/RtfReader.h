#pragma once
// Reads RTF into a document: ours, and what LibreOffice and word processors
// write (style sheets, fields by their result, tables as tab-separated
// paragraphs, shapes; pictures and what we do not show are skipped).  Bytes
// that do not start with "{\rtf" are read as plain text (UTF-8 with or
// without a byte-order mark, else Windows-1252), one paragraph a line.
//
// Any input gives a document: a damaged, truncated, binary or deeply nested
// file is read as far as it makes sense, in time and memory in proportion to
// its size (the reader keeps its own stack of groups, of bounded depth).
#include "output/rtf/RtfDocument.h"

#include <string_view>

TRtfDocument ReadRtf(std::string_view bytes);
// Plain text alone, whatever it starts with.
TRtfDocument ReadPlainText(std::string_view bytes);
