#pragma once
// The United States occupational group pages: each group's description in the
// United States spelling, a pointer to the O*NET web site, and sample jobs with their
// O*NET-SOC codes.  One leaf class per group, each in its own file.
#include <memory>
#include <string>
#include <vector>

#include "reports/ZIAOccupation.h"

class TZIAUSOccupation : public TZIAOccupation {
public:
    using TZIAOccupation::TZIAOccupation;
    // The table headed "Sample Job" and "O*Net Code".
    void WriteJobTable() override;

protected:
    // The page of one group: its description, the pointer sentence and its jobs.
    void WriteGroup(int group, const std::vector<std::string>& jobs);
};

class TZIAUSOccupation01 : public TZIAUSOccupation {
public:
    using TZIAUSOccupation::TZIAUSOccupation;
    void WriteGroupPage() override;
    // Job title, "|" and code, in the order the table lists them.
    static const std::vector<std::string>& Jobs();
};

class TZIAUSOccupation02 : public TZIAUSOccupation {
public:
    using TZIAUSOccupation::TZIAUSOccupation;
    void WriteGroupPage() override;
    // Job title, "|" and code, in the order the table lists them.
    static const std::vector<std::string>& Jobs();
};

class TZIAUSOccupation03 : public TZIAUSOccupation {
public:
    using TZIAUSOccupation::TZIAUSOccupation;
    void WriteGroupPage() override;
    // Job title, "|" and code, in the order the table lists them.
    static const std::vector<std::string>& Jobs();
};

class TZIAUSOccupation04 : public TZIAUSOccupation {
public:
    using TZIAUSOccupation::TZIAUSOccupation;
    void WriteGroupPage() override;
    // Job title, "|" and code, in the order the table lists them.
    static const std::vector<std::string>& Jobs();
};

class TZIAUSOccupation05 : public TZIAUSOccupation {
public:
    using TZIAUSOccupation::TZIAUSOccupation;
    void WriteGroupPage() override;
    // Job title, "|" and code, in the order the table lists them.
    static const std::vector<std::string>& Jobs();
};

class TZIAUSOccupation06 : public TZIAUSOccupation {
public:
    using TZIAUSOccupation::TZIAUSOccupation;
    void WriteGroupPage() override;
    // Job title, "|" and code, in the order the table lists them.
    static const std::vector<std::string>& Jobs();
};

class TZIAUSOccupation07 : public TZIAUSOccupation {
public:
    using TZIAUSOccupation::TZIAUSOccupation;
    void WriteGroupPage() override;
    // Job title, "|" and code, in the order the table lists them.
    static const std::vector<std::string>& Jobs();
};

class TZIAUSOccupation08 : public TZIAUSOccupation {
public:
    using TZIAUSOccupation::TZIAUSOccupation;
    void WriteGroupPage() override;
    // Job title, "|" and code, in the order the table lists them.
    static const std::vector<std::string>& Jobs();
};

class TZIAUSOccupation09 : public TZIAUSOccupation {
public:
    using TZIAUSOccupation::TZIAUSOccupation;
    void WriteGroupPage() override;
    // Job title, "|" and code, in the order the table lists them.
    static const std::vector<std::string>& Jobs();
};

class TZIAUSOccupation10 : public TZIAUSOccupation {
public:
    using TZIAUSOccupation::TZIAUSOccupation;
    void WriteGroupPage() override;
    // Job title, "|" and code, in the order the table lists them.
    static const std::vector<std::string>& Jobs();
};

class TZIAUSOccupation11 : public TZIAUSOccupation {
public:
    using TZIAUSOccupation::TZIAUSOccupation;
    void WriteGroupPage() override;
    // Job title, "|" and code, in the order the table lists them.
    static const std::vector<std::string>& Jobs();
};

class TZIAUSOccupation12 : public TZIAUSOccupation {
public:
    using TZIAUSOccupation::TZIAUSOccupation;
    void WriteGroupPage() override;
    // Job title, "|" and code, in the order the table lists them.
    static const std::vector<std::string>& Jobs();
};

// The page writer of group g (1 to 12); null for any other number.
std::unique_ptr<TZIAOccupation> CreateUSOccupation(int group, TOutputWriter* output);
