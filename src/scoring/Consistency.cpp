/*
 * Loops until the scale scores and the responses agree: each pass rescores the responses and
 * compares the result with the stored scale scores. When they differ, it asks whether to erase one
 * side, then checks again.
 */
#include "scoring/Consistency.h"

#include "app/HelpContexts.h"
#include "scoring/ZIAScoreResp.h"

bool CheckConsistency(TResponses& responses, TScaleScores& scores, bool noCancel, const TQuestionFunc& ask)
{
    TZIAScoreResp scorer;
    for (;;) {
        // A record lacking either side has nothing to compare, so it counts as consistent.
        if (!TRespData::HasResponses(responses) || !TRespData::HasScaleScores(scores)) return true;
        TScaleScores computed{};
        scorer.ScoreResponses(responses, computed);
        if (!TRespData::ScalesDiffer(scores, computed, false)) return true;

        TAnswer answer = ask(TQuestion{EraseScalesText, HelpContext::EraseScaleScores, !noCancel});
        if (answer == TAnswer::Yes) {
            scores.fill(0);
            continue;
        }
        // Any answer other than Yes or No, such as Cancel, stops with false and erases nothing
        // further.
        if (answer != TAnswer::No) return false;
        answer = ask(TQuestion{EraseResponsesText, HelpContext::EraseResponses, !noCancel});
        if (answer == TAnswer::Yes) {
            responses.fill('*');
            continue;
        }
        if (answer != TAnswer::No) return false;
    }
}
