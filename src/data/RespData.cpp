/*
 * Implements the respondent record's reset, its setters that cut texts to their capacity, and the
 * list and name texts built from its fields. It also holds the static tests that compare responses
 * and scale scores, where only 'A' and 'B' count as answers.
 */
#include "data/RespData.h"

#include "app/TextCodec.h"
#include "app/Utilities.h"

void TRespData::Clear()
{
    DeleteMark = 0;
    FProductTag = "ZIA";
    FormatVersion = 2;
    FLastName.clear();
    FFirstName.clear();
    FMiddleName.clear();
    FIDNumber.clear();
    FGender.clear();
    Age = 0;
    Responses.fill('*');
    ScaleScores.fill(0);
    Language = 0;
    ScoreSource = TScoreSource::None;
}

// Utf8Left counts characters, not bytes, so a 30-character last name keeps its first 25, and
// SetGender keeps only the first character.
void TRespData::SetProductTag(std::string_view value) { FProductTag = Utf8Left(value, ProductTagSize); }
void TRespData::SetLastName(std::string_view value) { FLastName = Utf8Left(value, NameSize); }
void TRespData::SetFirstName(std::string_view value) { FFirstName = Utf8Left(value, NameSize); }
void TRespData::SetMiddleName(std::string_view value) { FMiddleName = Utf8Left(value, NameSize); }
void TRespData::SetIDNumber(std::string_view value) { FIDNumber = Utf8Left(value, IDNumberSize); }
void TRespData::SetGender(std::string_view value) { FGender = Utf8Left(value, GenderSize); }

void TRespData::SetResponsesText(std::string_view text)
{
    Responses.fill('*');
    for (std::size_t i = 0; i < Responses.size() && i < text.size(); ++i) Responses[i] = text[i];
}

std::string TRespData::ListEntry() const
{
    std::string s;
    // Traced: Smith, John, A, "M", "1234" gives "Smith, John A : Male [1234]"; a last name alone
    // gives "Smith, " with its comma and blank kept.
    if (!FLastName.empty()) s += FLastName + ", ";
    if (!FFirstName.empty()) s += FFirstName + " ";
    if (!FMiddleName.empty()) s += FMiddleName + " ";
    if (FGender == "M" || FGender == "F") {
        // The ": " comes only after some name, so a record with only gender "F" reads "Female ".
        if (!s.empty()) s += ": ";
        s += FGender == "M" ? "Male " : "Female ";
    }
    if (!FIDNumber.empty()) s += "[" + FIDNumber + "]";
    return s;
}

std::string TRespData::FullName() const
{
    std::string s;
    if (!FFirstName.empty()) s += FFirstName + " ";
    if (!FMiddleName.empty()) s += FMiddleName + " ";
    s += FLastName;
    // TrimSpaces drops the blank left when the last name is empty: first name "John" alone gives
    // "John".
    return TrimSpaces(s);
}

std::string TRespData::IDText() const { return TrimSpaces(FIDNumber); }

bool TRespData::HasResponses(const TResponses& responses)
{
    for (char ch : responses)
        if (IsValidResponse(ch)) return true;
    return false;
}

bool TRespData::HasScaleScores(const TScaleScores& scores)
{
    for (auto v : scores)
        if (v >= 1) return true;
    return false;
}

bool TRespData::ScalesDiffer(const TScaleScores& a, const TScaleScores& b, bool onlyWhenBoth)
{
    // With onlyWhenBoth, a record with scores compared to one without is reported as not
    // differing.
    if (onlyWhenBoth && !(HasScaleScores(a) && HasScaleScores(b))) return false;
    return a != b;
}

namespace {
// The class of a response character: 'A', 'B', blank (only when it counts),
// or anything else.
int ResponseClass(char ch, bool blankCounts)
{
    if (int option = TRespData::IsValidResponse(ch)) return option;
    // Blank takes 3, apart from options 1 and 2; without blankCounts, ' ' and '*' share class 0,
    // so a blank against "*" is no difference.
    return blankCounts && ch == ' ' ? 3 : 0;
}
}  // namespace

bool TRespData::ResponsesDiffer(const TResponses& a, const TResponses& b, bool blankCounts)
{
    for (std::size_t i = 0; i < a.size(); ++i)
        if (ResponseClass(a[i], blankCounts) != ResponseClass(b[i], blankCounts)) return true;
    return false;
}
