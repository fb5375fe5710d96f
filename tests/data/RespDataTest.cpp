// The respondent record: defaults, text capacities, the list line and full
// name, the response and scale score tests, and the consistency question loop.
#include <gtest/gtest.h>

#include <deque>

#include "data/RespData.h"

namespace {

// Goes through the setters, so every field is cut to its capacity just as callers' input would be.
TRespData Named(const std::string& last, const std::string& first, const std::string& middle,
                const std::string& gender, const std::string& id)
{
    TRespData r;
    r.SetLastName(last);
    r.SetFirstName(first);
    r.SetMiddleName(middle);
    r.SetGender(gender);
    r.SetIDNumber(id);
    return r;
}

TResponses Filled(char ch)
{
    TResponses r;
    r.fill(ch);
    return r;
}

TEST(RespData, NewRecordHoldsTheDefaults)
{
    TRespData r;
    EXPECT_EQ(r.DeleteMark, 0);
    EXPECT_EQ(r.ProductTag(), "ZIA");
    EXPECT_EQ(r.FormatVersion, 2);
    // A new record holds 144 '*' responses, none of them a valid answer, so HasResponses is false.
    EXPECT_EQ(r.ResponsesText(), std::string(144, '*'));
    EXPECT_EQ(r.ScaleScores, TScaleScores{});
    EXPECT_FALSE(r.HasResponses());
    EXPECT_FALSE(r.HasScaleScores());
    EXPECT_EQ(r.ScoreSource, TScoreSource(0));
    EXPECT_EQ(r.Language, 0);
    EXPECT_EQ(r.Age, 0);
    EXPECT_EQ(r.ListEntry(), "");
    EXPECT_EQ(r.FullName(), "");

    // Clear brings a filled record back to exactly that.
    TRespData filled = Named("Smith", "John", "A", "M", "1234");
    filled.Age = 33;
    filled.Language = 2;
    filled.ScoreSource = TScoreSource(1);
    filled.Responses[5] = 'A';
    filled.ScaleScores[3] = 9;
    filled.SetProductTag("XX");
    filled.Clear();
    // The comparison covers the whole record, so Clear must also reset the product tag, age,
    // language, score source and scores.
    EXPECT_EQ(filled, r);
}

TEST(RespData, AssignCopiesEveryFieldWithTheScoreSource)
{
    TRespData a = Named("Doe", "Jane", "", "F", "77");
    a.Age = 21;
    a.Language = 1;
    a.ScoreSource = TScoreSource(2);
    a.ScaleScores = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    a.SetResponsesText("AB AB");
    TRespData b;
    b.Assign(a);
    EXPECT_EQ(b, a);
    EXPECT_EQ(b.ScoreSource, TScoreSource(2));
}

TEST(RespData, TextsAreCutToTheirCapacityInCharacters)
{
    TRespData r;
    // The last name holds 25 characters, so 30 are cut to 25.
    r.SetLastName(std::string(30, 'x'));
    EXPECT_EQ(r.LastName(), std::string(25, 'x'));
    // "é" is two bytes in UTF-8 and one character.
    std::string accented;
    // Twenty-six two-byte characters make 52 bytes; the first name is cut to 25 characters, which
    // is 50 bytes, so no character is split.
    for (int i = 0; i < 26; ++i) accented += "\xC3\xA9";
    r.SetFirstName(accented);
    EXPECT_EQ(r.FirstName(), accented.substr(0, 50));
    // The ID holds 15 characters, the gender one and the product tag four.
    r.SetIDNumber("12345678901234567890");
    EXPECT_EQ(r.IDNumber(), "123456789012345");
    r.SetGender("Female");
    EXPECT_EQ(r.Gender(), "F");
    r.SetProductTag("ZIAXYZ");
    EXPECT_EQ(r.ProductTag(), "ZIAX");
}

TEST(RespData, ResponsesText)
{
    TRespData r;
    // A short text is padded with '*' up to 144 responses, and a long one is cut to 144.
    r.SetResponsesText("AB a");
    EXPECT_EQ(r.ResponsesText(), "AB a" + std::string(140, '*'));
    r.SetResponsesText(std::string(200, 'B'));
    EXPECT_EQ(r.ResponsesText(), std::string(144, 'B'));
}

TEST(RespData, ListEntryAndNames)
{
    struct Case {
        TRespData record;
        const char* listEntry;
        const char* fullName;
    };
    // Only upper-case M and F are written out as a gender word, and the ID is added in brackets
    // only when it is not empty. The comma follows a last name even when no first name comes after
    // it.
    const Case cases[] = {
        {Named("Smith", "John", "A", "M", "1234"), "Smith, John A : Male [1234]", "John A Smith"},
        {Named("Doe", "Jane", "", "F", ""), "Doe, Jane : Female ", "Jane Doe"},
        {Named("Smith", "John", "", "", "77"), "Smith, John [77]", "John Smith"},
        {Named("Smith", "", "", "", ""), "Smith, ", "Smith"},
        {Named("", "", "", "F", ""), "Female ", ""},
        {Named("", "", "", "m", "5"), "[5]", ""},  // lower case is no gender
        {Named("Smith", "", "", "m", ""), "Smith, ", "Smith"},
        {Named("", "Ann", "B", "X", ""), "Ann B ", "Ann B"},
        {Named("", "", "", "", ""), "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.record.ListEntry(), c.listEntry);
        EXPECT_EQ(c.record.FullName(), c.fullName);
    }
    // The ID text drops the spaces around it but keeps its leading zeros.
    EXPECT_EQ(Named("", "", "", "", "  0042 ").IDText(), "0042");
}

TEST(RespData, ResponseAndScaleScoreTests)
{
    EXPECT_EQ(TRespData::IsValidResponse('A'), 1);
    EXPECT_EQ(TRespData::IsValidResponse('B'), 2);
    // Only upper-case A and B count as answers, as 1 and 2; lower case, blanks and other
    // characters give 0.
    for (char ch : {'a', 'b', ' ', '*', 'C', '\0', '1'}) EXPECT_EQ(TRespData::IsValidResponse(ch), 0) << ch;

    EXPECT_FALSE(TRespData::HasResponses(Filled(' ')));
    EXPECT_FALSE(TRespData::HasResponses(Filled('a')));
    TResponses one = Filled('*');
    one[143] = 'B';
    // One valid answer anywhere, here the last of the 144, is enough.
    EXPECT_TRUE(TRespData::HasResponses(one));

    TScaleScores scores{0, -1, 0, -24, 0, 0, 0, 0, 0, 0, 0, -2147483647};
    // Only a positive score counts as a scale score, so zeros and negatives, even the most
    // negative one, give false.
    EXPECT_FALSE(TRespData::HasScaleScores(scores));
    scores[6] = 1;
    EXPECT_TRUE(TRespData::HasScaleScores(scores));
}

TEST(RespData, ScalesDiffer)
{
    const TScaleScores zero{}, some{0, 3}, other{0, 4}, negative{-1};
    // With the flag set, a pair where only one side has scale scores is not a difference; without
    // it the raw values are compared.
    EXPECT_FALSE(TRespData::ScalesDiffer(zero, some, true));  // only one has scale scores
    EXPECT_TRUE(TRespData::ScalesDiffer(zero, some, false));
    EXPECT_TRUE(TRespData::ScalesDiffer(some, other, true));
    EXPECT_FALSE(TRespData::ScalesDiffer(some, some, false));
    EXPECT_FALSE(TRespData::ScalesDiffer(zero, negative, true));
    EXPECT_TRUE(TRespData::ScalesDiffer(zero, negative, false));
}

TEST(RespData, ResponsesDifferByClass)
{
    struct Case {
        char a, b;
        bool withoutBlanks, withBlanks;
    };
    // Each case changes the same response in both records; A and B differ from everything else,
    // even their lower-case forms. Blank against '*' differs only with the blanks flag, while '*'
    // against any other character that is neither A nor B never differs.
    const Case cases[] = {
        {'A', 'A', false, false}, {'A', 'B', true, true},   {'A', 'a', true, true},
        {' ', '*', false, true},  {'*', '?', false, false}, {'*', 'a', false, false},
        {' ', ' ', false, false}, {' ', 'A', true, true},   {'b', 'B', true, true},
    };
    for (const auto& c : cases) {
        TResponses a = Filled('A'), b = Filled('A');
        a[70] = c.a;
        b[70] = c.b;
        EXPECT_EQ(TRespData::ResponsesDiffer(a, b, false), c.withoutBlanks)
            << "'" << c.a << "' '" << c.b << "'";
        EXPECT_EQ(TRespData::ResponsesDiffer(a, b, true), c.withBlanks) << "'" << c.a << "' '" << c.b << "'";
    }
}
}  // namespace
