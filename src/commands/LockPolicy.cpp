/*
 * Turns the person's answer to "Try again?" into the store's question function. When no asker was
 * given, or the unattended check says nobody is there, it answers No itself. It also builds the
 * error text for a respondent skipped over a lock.
 */
#include "commands/LockPolicy.h"

#include "data/WinStore.h"

TLockPolicy::TLockPolicy(TQuestionFunc ask, std::function<bool()> unattended)
    : FAsk(std::move(ask)), FUnattended(std::move(unattended))
{}

bool TLockPolicy::NobodyThere() const { return FUnattended && FUnattended(); }

TAnswer TLockPolicy::Retry(const TQuestion& question) const
{
    // The unattended check runs again on every question, so a run can stop answering part way
    // through.
    if (!FAsk || NobodyThere()) return TAnswer::No;
    return FAsk(question);
}

TQuestionFunc TLockPolicy::Question() const
{
    return [this](const TQuestion& question) { return Retry(question); };
}

TQuestionFunc TLockPolicy::NeverRetry()
{
    return [](const TQuestion&) { return TAnswer::No; };
}

bool TLockPolicy::ReportsSkipped(bool commandLineRun) const { return commandLineRun || NobodyThere(); }

std::string TLockPolicy::SkippedText(const std::string& shown, const std::string& fileName)
{
    return std::to_string(TWinStore::LockErrorCode) + "|" + shown +
           " was skipped: its record is in use by another workstation (" + fileName + ")";
}
