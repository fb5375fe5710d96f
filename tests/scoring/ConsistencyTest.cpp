// Entered scale scores and responses must agree: the consistency check asks
// which to erase when they do not.
#include <gtest/gtest.h>

#include <deque>

#include "scoring/Consistency.h"
#include "scoring/ZIAScoreResp.h"

namespace {

// Every one of the 144-or-so entries gets ch. The mismatch test uses Filled('*') as the picture of
// erased responses, because that is what it expects after "Erase responses?" is answered Yes.
TResponses Filled(char ch)
{
    TResponses r;
    r.fill(ch);
    return r;
}

// Answers the consistency questions from a script and records them.
struct ScriptedQuestions {
    // Used front first: each question asked takes one answer.
    std::deque<TAnswer> answers;
    // Holds every question asked, including any that came after the script ran out, so the count
    // check below catches extra questions.
    std::vector<TQuestion> asked;
    TQuestionFunc Func()
    {
        // The lambda captures this, so the ScriptedQuestions must outlive every call through the
        // returned function. Each test keeps both inside one loop iteration.
        return [this](const TQuestion& q) {
            asked.push_back(q);
            // Running out of answers records a failure and answers Cancel, so a looping check
            // stops instead of asking forever.
            if (answers.empty()) {
                ADD_FAILURE() << "unexpected question: " << q.Text;
                return TAnswer::Cancel;
            }
            TAnswer a = answers.front();
            answers.pop_front();
            return a;
        };
    }
};

// Each consistent case runs both with and without a Cancel button. The check must return true, ask
// nothing, and leave both arrays exactly as they were.
TEST(Consistency, ConsistentDataAsksNothing)
{
    TResponses allA = Filled('A');
    // computed holds the scale scores that the scorer itself derives from all-"A" responses. The
    // "scale scores match" case pairs them with those same responses.
    TScaleScores computed{};
    TZIAScoreResp().ScoreResponses(allA, computed);

    struct Case {
        const char* name;
        TResponses responses;
        TScaleScores scores;
    };
    // The "no responses" case stores {5, 7, 0, ...} with every response '*': scale scores alone,
    // with nothing to compare them against, count as consistent.
    const Case cases[] = {
        {"no responses", Filled('*'), TScaleScores{5, 7}},
        {"no scale scores", allA, TScaleScores{}},
        {"scale scores match", allA, computed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (bool noCancel : {false, true}) {
            ScriptedQuestions script;
            TResponses responses = c.responses;
            TScaleScores scores = c.scores;
            // The check gets copies, because it may erase either one. The copies are then compared
            // with the case's originals.
            EXPECT_TRUE(CheckConsistency(responses, scores, noCancel, script.Func()));
            EXPECT_TRUE(script.asked.empty());
            EXPECT_EQ(responses, c.responses);
            EXPECT_EQ(scores, c.scores);
        }
    }
}

// One blank item among "B" answers, beside scale scores {1, 2, 3}, is expected to be taken as a
// mismatch. The two questions then alternate until one is answered Yes or Cancel is pressed.
TEST(Consistency, MismatchAsksUntilOneIsErasedOrCancelled)
{
    using A = TAnswer;
    enum Outcome { ScalesErased, ResponsesErased, Cancelled };
    struct Case {
        std::vector<A> answers;
        Outcome outcome;
    };
    const Case cases[] = {
        {{A::Yes}, ScalesErased},
        {{A::No, A::Yes}, ResponsesErased},
        {{A::No, A::No, A::Yes}, ScalesErased},  // the first question comes again
        {{A::No, A::No, A::No, A::Yes}, ResponsesErased},
        {{A::Cancel}, Cancelled},
        {{A::No, A::Cancel}, Cancelled},
        {{A::No, A::No, A::Cancel}, Cancelled},
    };
    for (bool noCancel : {false, true}) {
        for (const auto& c : cases) {
            const bool cancels = c.outcome == Cancelled;
            // With noCancel the questions offer no Cancel, so the cases that end in Cancel cannot
            // happen.
            if (noCancel && cancels) continue;  // no Cancel button to press
            ScriptedQuestions script;
            script.answers.assign(c.answers.begin(), c.answers.end());
            TResponses responses = Filled('B');
            responses[0] = ' ';
            TScaleScores scores{1, 2, 3};
            const TResponses originalResponses = responses;
            const TScaleScores originalScores = scores;

            // The check returns false exactly when the user cancelled.
            EXPECT_EQ(CheckConsistency(responses, scores, noCancel, script.Func()), !cancels);
            EXPECT_TRUE(script.answers.empty()) << "not every scripted answer was asked for";
            // The question count must equal the scripted answer count. The script answered every
            // question, and no answer was left over.
            ASSERT_EQ(script.asked.size(), c.answers.size());
            for (std::size_t i = 0; i < script.asked.size(); ++i) {
                const TQuestion& q = script.asked[i];
                // Even indices ask about scale scores and odd ones about responses. So {No, No,
                // Yes} ends on index 2, which is the scale-scores question again.
                const bool first = i % 2 == 0;  // the two questions alternate
                EXPECT_EQ(q.Text, first ? "Scale scores and responses do not match. Erase scale scores?"
                                        : "Scale scores and responses do not match. Erase responses?");
                EXPECT_EQ(q.HelpContext, first ? 3052 : 3053);
                EXPECT_EQ(q.AllowCancel, !noCancel);
            }
            // Only the array the user chose is erased. Erased scale scores become all zero, and
            // erased responses become all '*'. The other array is unchanged.
            EXPECT_EQ(scores, c.outcome == ScalesErased ? TScaleScores{} : originalScores);
            EXPECT_EQ(responses, c.outcome == ResponsesErased ? Filled('*') : originalResponses);
        }
    }
}

}  // namespace
