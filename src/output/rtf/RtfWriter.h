#pragma once
// Writes a document as RTF that LibreOffice and word processors read as we
// show it: code page 1252, other characters as \uN, paper and margins, and
// each drawing object as a shape placed from the margin and its paragraph.
#include "output/rtf/RtfDocument.h"

#include <string>

std::string WriteRtf(const TRtfDocument& document);
