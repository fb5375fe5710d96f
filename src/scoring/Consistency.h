#pragma once
// Scale scores entered by hand and responses entered by hand must tell the
// same story: when a record has both and the responses score differently, one
// of the two has to go.
#include "data/RespData.h"
#include "platform/Question.h"

// The two questions, each an error message with Yes, No (and Cancel) and Help.
inline constexpr const char* EraseScalesText = "Scale scores and responses do not match. Erase scale scores?";
inline constexpr const char* EraseResponsesText = "Scale scores and responses do not match. Erase responses?";

// Makes entered scale scores and responses agree, asking through ask whether
// to erase the scale scores or the responses when they do not.  Without
// noCancel the user may cancel, and the result is then false; otherwise one
// of the two is erased and the result is true.
bool CheckConsistency(TResponses& responses, TScaleScores& scores, bool noCancel, const TQuestionFunc& ask);
