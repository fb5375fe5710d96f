#pragma once
// What happens when another workstation holds what a command needs: the
// whole respondent file (an add or a delete being made there) or one
// respondent's record (a person editing it there).
//
// 1. The store waits a moment first, trying again with growing pauses
//    (TWinStore::SetLockWaits): a lock that lasts a moment is never seen.
// 2. A lock still held then asks "Try again?" (Retry).  A person answers it;
//    in an unattended run nobody can free the lock, and the box's default
//    (Yes) would ask for ever, so the answer is No.
// 3. No ends the operation with the silent ZiaAbort, and each command goes
//    on as it must: a command on the selected rows skips that respondent
//    and takes the next (TBatchCommand); an import stops and keeps what came
//    in (ImportRespondents); an add keeps what was typed in a backup file
//    (KeepUnsaved); a group summary never asks and names the respondent as
//    left out (NeverRetry).
// 4. A run that nobody watches, or that ends by itself (/X, /XA), reports
//    what was skipped as an error once the command has ended (SkippedText),
//    so that it ends with status 1; with a person at the screen, No to
//    "Try again?" was the answer and nothing more is said (ReportsSkipped).
#include <functional>
#include <string>

#include "platform/Question.h"

class TLockPolicy {
public:
    // ask: the person's answer to "Try again?"; unattended: whether nobody
    // is at the keyboard.  Unattended is asked each time: a run from the
    // command line stops answering by itself while a test is given.
    explicit TLockPolicy(TQuestionFunc ask = {}, std::function<bool()> unattended = {});

    // The answer to "Try again?": the person's, or No when nobody is there
    // (or nobody was given to ask).
    TAnswer Retry(const TQuestion& question) const;
    // Retry as the store's question function (valid while this policy lives).
    TQuestionFunc Question() const;
    // A question function that never waits longer: every lock still held
    // after the store's wait is given up at once.
    static TQuestionFunc NeverRetry();

    // Whether a respondent skipped because of a lock is reported as an
    // error: in a run that nobody watches, or that ends by itself (/X, /XA).
    bool ReportsSkipped(bool commandLineRun) const;
    // The error ("code|message") for a respondent shown as shown, skipped
    // because its record is in use at another workstation.
    static std::string SkippedText(const std::string& shown, const std::string& fileName);

private:
    bool NobodyThere() const;

    TQuestionFunc FAsk;
    std::function<bool()> FUnattended;
};
