/*
 * Checks conversion between UTF-8 and Windows-1252, where characters outside the code page become
 * '?'. DecodeText takes UTF-8, with or without a byte order mark, and otherwise treats the text as
 * Windows-1252. It also checks character-counting helpers and UTF-8 validation, both whole and
 * block by block, where an unfinished sequence carries over in a pending buffer.
 */
#include "app/TextCodec.h"

#include <gtest/gtest.h>

TEST(TextCodec, RoundTripsEveryWindows1252Letter)
{
    const std::string utf8 = "Hélène Ægir œuvre € “quotes” — Ÿ ñ ç É Â";
    const std::string cp = Utf8ToCp1252(utf8);
    EXPECT_EQ(cp.find('?'), std::string::npos);
    // Windows-1252 uses one byte per character, so the byte count equals the UTF-8 character
    // count.
    EXPECT_EQ(cp.size(), Utf8Length(utf8));
    EXPECT_EQ(Cp1252ToUtf8(cp), utf8);
    EXPECT_EQ(static_cast<unsigned char>(Utf8ToCp1252("€")[0]), 0x80);
}

TEST(TextCodec, OutsideTheCodePageBecomesQuestionMark) { EXPECT_EQ(Utf8ToCp1252("a\u4e2db"), "a?b"); }

TEST(TextCodec, DecodeTextTakesUtf8WithOrWithoutBomElseWindows1252)
{
    EXPECT_EQ(DecodeText("\xEF\xBB\xBFH\xC3\xA9l\xC3\xA8ne"), "Hélène");
    EXPECT_EQ(DecodeText("H\xC3\xA9l\xC3\xA8ne"), "Hélène");
    EXPECT_EQ(DecodeText("H\xE9l\xE8ne"), "Hélène");
    EXPECT_FALSE(IsValidUtf8("\xC0\x80"));      // overlong NUL
    EXPECT_FALSE(IsValidUtf8("\xED\xA0\x80"));  // surrogate
}

TEST(TextCodec, LengthsAndUpperCaseCountCharacters)
{
    EXPECT_EQ(Utf8Length("Hélène"), 6u);
    EXPECT_EQ(Utf8Left("Hélène", 2), "Hé");
    EXPECT_EQ(Utf8Left("ab", 5), "ab");
    EXPECT_EQ(Utf8UpperCase("hélène œ"), "HÉLÈNE Œ");
}

// Read in blocks, text is judged as it would be whole, wherever the blocks
// are cut: a sequence cut in two is finished by the next block, and one
// left unfinished at the end makes the text invalid.
TEST(TextCodec, ValidityInBlocksAgreesWithTheWholeText)
{
    const std::string texts[] = {
        "plain ASCII",
        "Hélène € 中 😀 end",
        "\xF0\x9F\x98\x80\xF0\x9F\x98\x80",
        "cut at the end \xE2\x82",
        "stray continuation \x80 byte",
        "overlong \xC0\x80 NUL",
        "surrogate \xED\xA0\x80",
        "lead then ASCII \xE2"
        "A\x82\xAC",
        "beyond U+10FFFF \xF4\x90\x80\x80",
        "Windows-1252 H\xE9l\xE8ne",
    };
    for (const std::string& text : texts) {
        const bool whole = IsValidUtf8(text);
        // Every pair cut1 <= cut2 splits the text into three blocks, some possibly empty, so every
        // possible split point is tried.
        for (std::size_t cut1 = 0; cut1 <= text.size(); ++cut1)
            for (std::size_t cut2 = cut1; cut2 <= text.size(); ++cut2) {
                // pending starts empty for each split and carries an unfinished sequence into the
                // next block; if it is not empty after the last block, the text ended
                // mid-sequence.
                std::string pending;
                const bool valid = IsValidUtf8Block(text.substr(0, cut1), pending) &&
                                   IsValidUtf8Block(text.substr(cut1, cut2 - cut1), pending) &&
                                   IsValidUtf8Block(text.substr(cut2), pending) && pending.empty();
                ASSERT_EQ(valid, whole) << text << " cut at " << cut1 << " and " << cut2;
            }
    }
}
