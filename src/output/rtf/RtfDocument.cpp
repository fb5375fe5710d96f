/*
 * Joins runs into paragraph text and paragraphs into the document's plain text, one line per
 * paragraph.
 */
#include "output/rtf/RtfDocument.h"

std::string TRtfParagraph::Text() const
{
    std::string text;
    for (const TRtfRun& run : Runs) text += run.Text;
    return text;
}

std::string TRtfDocument::PlainText() const
{
    std::string text;
    for (const TRtfParagraph& paragraph : Paragraphs) text += paragraph.Text() + '\n';
    return text;
}
