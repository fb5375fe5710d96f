// A record held at another workstation (a second store on the same file,
// which the engine's locks keep apart as they keep two processes apart),
// met by a command whose store asks through the lock policy.
#include <gtest/gtest.h>

#include "commands/CommandTestSupport.h"
#include "commands/LockPolicy.h"
#include "support/ScratchDir.h"

namespace {

struct TCase {
    const char* Name;
    bool HasPerson;                // a question function is given
    bool Unattended;               // nobody at the keyboard
    std::vector<TAnswer> Answers;  // the person's answers in turn
    bool Never;                    // the store asks NeverRetry instead (a group summary)
    int Asked;                     // questions the person saw
    bool ReportedByItself;         // ReportsSkipped(false)
};

}  // namespace

TEST(LockPolicy, ARecordHeldElsewhereIsAskedAboutOnlyWithAPersonThereAndThenSkipped)
{
    const TCase cases[] = {
        {"person, Yes then No", true, false, {TAnswer::Yes, TAnswer::No}, false, 2, false},
        {"person, No at once", true, false, {TAnswer::No}, false, 1, false},
        {"unattended", true, true, {TAnswer::Yes}, false, 0, true},
        {"nobody to ask", false, false, {}, false, 0, false},
        {"group summary", true, false, {TAnswer::Yes}, true, 0, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TScratchDir dir("zia-lockpolicy");
        const std::string file = dir.Path() + "GROUP.DAT";
        MakeRespondentFile(file, {Person("Alpha"), Person("Beta"), Person("Gamma")});

        TZIAStore other;  // the other workstation, editing Beta
        other.Open(file);
        other.LockRecord(other.Find("00002"));

        int asked = 0;
        std::vector<std::string> questions;
        const TQuestionFunc person = [&](const TQuestion& q) {
            questions.push_back(q.Text);
            return c.Answers.at(std::size_t(asked++));
        };
        const TLockPolicy policy(c.HasPerson ? person : TQuestionFunc(), [&] { return c.Unattended; });
        TZIAStore store(c.Never ? TLockPolicy::NeverRetry() : policy.Question());
        store.SetLockWaits(20, 20);
        store.Open(file);
        TAllRows rows({"00001", "00002", "00003"});
        TBatchCommand command(store, rows);
        std::vector<std::string> done;
        const int count = command.Run([&](TRespData& record, const std::string&, std::int32_t) {
            done.push_back(record.LastName());
            return TStepResult::Done;
        });

        EXPECT_EQ(asked, c.Asked);
        for (const std::string& q : questions)
            EXPECT_EQ(q, "This record is in use by another work station. Try again?");
        // The held row is skipped without an error, and the command goes on.
        EXPECT_EQ(count, 2);
        EXPECT_EQ(done, (std::vector<std::string>{"Alpha", "Gamma"}));
        EXPECT_EQ(rows.Refused, std::vector<std::string>{"00002"});
        EXPECT_TRUE(rows.Errors.empty());
        EXPECT_EQ(policy.ReportsSkipped(false), c.ReportedByItself);
        // A run that ends by itself always says what it left undone.
        EXPECT_TRUE(policy.ReportsSkipped(true));
        store.Close();
    }
}
