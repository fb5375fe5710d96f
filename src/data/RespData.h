#pragma once
// One respondent in memory: identification, demographics, the 144 responses,
// the 12 scale scores entered by hand and the language of administration.
//
// Texts are UTF-8 and hold at most their capacity in characters; a longer
// value is cut when it is put in, which is why the texts are reached through
// accessors.  The other fields are plain members.
//
// Arrays are indexed from 0: Responses[0] is item 1, ScaleScores[0] scale 1.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

constexpr int ZIA_ITEMS = 144;
constexpr int ZIA_SCALES = 12;

using TResponses = std::array<char, ZIA_ITEMS>;
using TScaleScores = std::array<std::int32_t, ZIA_SCALES>;

// The only valid responses; a response's option number is its position here.
inline constexpr std::string_view ValidResponses = "AB";

// What the last scoring of a record used.
enum class TScoreSource : std::int32_t { None = 0, Responses = 1, Scales = 2 };

class TRespData {
public:
    // Capacities of the texts, in characters.
    static constexpr std::size_t ProductTagSize = 4;
    static constexpr std::size_t NameSize = 25;
    static constexpr std::size_t IDNumberSize = 15;
    static constexpr std::size_t GenderSize = 1;

    TRespData() { Clear(); }

    // Every field back to its default: 144 "*" responses, no scale scores,
    // product tag "ZIA", layout version 2, no score source.
    void Clear();
    // Copies every field of other, ScoreSource included.
    void Assign(const TRespData& other) { *this = other; }

    // --- stored fields -----------------------------------------------------
    std::int32_t DeleteMark = 0;     // reserved for the file engine; 0 in live records
    std::int16_t FormatVersion = 2;  // version of the record layout
    std::int16_t Age = 0;            // years; 0 when not given
    TResponses Responses{};          // 'A', 'B', ' ' omitted, '*' never entered, else invalid
    TScaleScores ScaleScores{};      // entered by hand; all 0 when none were entered
    std::int16_t Language = 0;       // 0 English (U.S.A.), 1 English (International), 2 French (Canada)

    // --- not stored ----------------------------------------------------------
    // What the last scoring used.
    TScoreSource ScoreSource = TScoreSource::None;

    const std::string& ProductTag() const { return FProductTag; }
    const std::string& LastName() const { return FLastName; }
    const std::string& FirstName() const { return FFirstName; }
    const std::string& MiddleName() const { return FMiddleName; }
    const std::string& IDNumber() const { return FIDNumber; }
    // "M" male, "F" female; anything else, "" included, is unspecified.
    const std::string& Gender() const { return FGender; }

    void SetProductTag(std::string_view value);
    void SetLastName(std::string_view value);
    void SetFirstName(std::string_view value);
    void SetMiddleName(std::string_view value);
    void SetIDNumber(std::string_view value);
    void SetGender(std::string_view value);  // keeps the first character only

    // The responses as text of 144 characters, and back: a shorter text fills
    // the items after it with "*", a longer one is cut.
    std::string ResponsesText() const { return std::string(Responses.begin(), Responses.end()); }
    void SetResponsesText(std::string_view text);

    // --- derived texts -------------------------------------------------------
    // The line of the respondent list: "Smith, John A : Male [1234]".
    std::string ListEntry() const;
    // "John A Smith".
    std::string FullName() const;
    // IDNumber without blanks at either end.
    std::string IDText() const;

    // --- response and scale score tests --------------------------------------
    // 1 for 'A', 2 for 'B', 0 for anything else (lower case included).
    static constexpr int IsValidResponse(char ch)
    {
        return ch == ValidResponses[0] ? 1 : ch == ValidResponses[1] ? 2 : 0;
    }
    // At least one of the 144 characters is a valid response.
    static bool HasResponses(const TResponses& responses);
    // At least one of the 12 values is 1 or more.
    static bool HasScaleScores(const TScaleScores& scores);
    // Some of the 12 values differ.  With onlyWhenBoth, false unless both
    // have scale scores.
    static bool ScalesDiffer(const TScaleScores& a, const TScaleScores& b, bool onlyWhenBoth);
    // At some item the two characters fall in different classes: "A", "B" and
    // anything else; with blankCounts the blank is a class of its own.
    static bool ResponsesDiffer(const TResponses& a, const TResponses& b, bool blankCounts);
    bool HasResponses() const { return HasResponses(Responses); }
    bool HasScaleScores() const { return HasScaleScores(ScaleScores); }

    bool operator==(const TRespData&) const = default;

private:
    std::string FProductTag;
    std::string FLastName;
    std::string FFirstName;
    std::string FMiddleName;
    std::string FIDNumber;
    std::string FGender;
};
