#include "app/TextCodec.h"

#include <gtest/gtest.h>

TEST(TextCodec, RoundTripsEveryWindows1252Letter)
{
    const std::string utf8 = "Hélène Ægir œuvre € “quotes” — Ÿ ñ ç É Â";
    const std::string cp = Utf8ToCp1252(utf8);
    EXPECT_EQ(cp.find('?'), std::string::npos);
    EXPECT_EQ(cp.size(), Utf8Length(utf8));
    EXPECT_EQ(Cp1252ToUtf8(cp), utf8);
    EXPECT_EQ(static_cast<unsigned char>(Utf8ToCp1252("€")[0]), 0x80);
}

TEST(TextCodec, OutsideTheCodePageBecomesQuestionMark)
{
    EXPECT_EQ(Utf8ToCp1252("a\u4e2db"), "a?b");
}

TEST(TextCodec, DecodeTextTakesUtf8WithOrWithoutBomElseWindows1252)
{
    EXPECT_EQ(DecodeText("\xEF\xBB\xBFH\xC3\xA9l\xC3\xA8ne"), "Hélène");
    EXPECT_EQ(DecodeText("H\xC3\xA9l\xC3\xA8ne"), "Hélène");
    EXPECT_EQ(DecodeText("H\xE9l\xE8ne"), "Hélène");
    EXPECT_FALSE(IsValidUtf8("\xC0\x80"));   // overlong NUL
    EXPECT_FALSE(IsValidUtf8("\xED\xA0\x80"));  // surrogate
}

TEST(TextCodec, LengthsAndUpperCaseCountCharacters)
{
    EXPECT_EQ(Utf8Length("Hélène"), 6u);
    EXPECT_EQ(Utf8Left("Hélène", 2), "Hé");
    EXPECT_EQ(Utf8Left("ab", 5), "ab");
    EXPECT_EQ(Utf8UpperCase("hélène œ"), "HÉLÈNE Œ");
}
