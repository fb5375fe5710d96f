#include "output/OutputWriter.h"

namespace {

// The size WriteText would use, when the output font's own size is unknown.
double PointSize(int size) { return size > 0 ? size : 11.0 - size; }

std::size_t CharacterCount(const std::string& text)
{
    std::size_t count = 0;
    for (const unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++count;
    return count;
}

}  // namespace

double TOutputWriter::MeasureText(const std::string& Text, int Size, int /*Style*/)
{
    return double(CharacterCount(Text)) * PointSize(Size) * 0.5 / 72.0;
}

bool TOutputWriter::LinesFit(int /*Lines*/, int /*Size*/) { return true; }
