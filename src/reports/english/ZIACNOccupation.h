#pragma once
// The Canadian occupational group pages: each group's description in the
// Canadian spelling, a pointer to the NOC web site, and sample jobs with their
// 4-digit codes of the National Occupational Classification.  One leaf class per group, each in its own file.
#include <memory>
#include <string>
#include <vector>

#include "reports/ZIAOccupation.h"

class TZIACNOccupation : public TZIAOccupation {
public:
    using TZIAOccupation::TZIAOccupation;
    // The table headed "Sample Job" and "NOC Code".
    void WriteJobTable() override;

protected:
    // The page of one group: its description, the pointer sentence and its jobs.
    void WriteGroup(int group, const std::vector<std::string>& jobs);
};

class TZIACNOccupation01 : public TZIACNOccupation {
public:
    using TZIACNOccupation::TZIACNOccupation;
    void WriteGroupPage() override;
    // Job title, "|" and code, in the order the table lists them.
    static const std::vector<std::string>& Jobs();
};

class TZIACNOccupation02 : public TZIACNOccupation {
public:
    using TZIACNOccupation::TZIACNOccupation;
    void WriteGroupPage() override;
    // Job title, "|" and code, in the order the table lists them.
    static const std::vector<std::string>& Jobs();
};

class TZIACNOccupation03 : public TZIACNOccupation {
public:
    using TZIACNOccupation::TZIACNOccupation;
    void WriteGroupPage() override;
    // Job title, "|" and code, in the order the table lists them.
    static const std::vector<std::string>& Jobs();
};

class TZIACNOccupation04 : public TZIACNOccupation {
public:
    using TZIACNOccupation::TZIACNOccupation;
    void WriteGroupPage() override;
    // Job title, "|" and code, in the order the table lists them.
    static const std::vector<std::string>& Jobs();
};

class TZIACNOccupation05 : public TZIACNOccupation {
public:
    using TZIACNOccupation::TZIACNOccupation;
    void WriteGroupPage() override;
    // Job title, "|" and code, in the order the table lists them.
    static const std::vector<std::string>& Jobs();
};

class TZIACNOccupation06 : public TZIACNOccupation {
public:
    using TZIACNOccupation::TZIACNOccupation;
    void WriteGroupPage() override;
    // Job title, "|" and code, in the order the table lists them.
    static const std::vector<std::string>& Jobs();
};

class TZIACNOccupation07 : public TZIACNOccupation {
public:
    using TZIACNOccupation::TZIACNOccupation;
    void WriteGroupPage() override;
    // Job title, "|" and code, in the order the table lists them.
    static const std::vector<std::string>& Jobs();
};

class TZIACNOccupation08 : public TZIACNOccupation {
public:
    using TZIACNOccupation::TZIACNOccupation;
    void WriteGroupPage() override;
    // Job title, "|" and code, in the order the table lists them.
    static const std::vector<std::string>& Jobs();
};

class TZIACNOccupation09 : public TZIACNOccupation {
public:
    using TZIACNOccupation::TZIACNOccupation;
    void WriteGroupPage() override;
    // Job title, "|" and code, in the order the table lists them.
    static const std::vector<std::string>& Jobs();
};

class TZIACNOccupation10 : public TZIACNOccupation {
public:
    using TZIACNOccupation::TZIACNOccupation;
    void WriteGroupPage() override;
    // Job title, "|" and code, in the order the table lists them.
    static const std::vector<std::string>& Jobs();
};

class TZIACNOccupation11 : public TZIACNOccupation {
public:
    using TZIACNOccupation::TZIACNOccupation;
    void WriteGroupPage() override;
    // Job title, "|" and code, in the order the table lists them.
    static const std::vector<std::string>& Jobs();
};

class TZIACNOccupation12 : public TZIACNOccupation {
public:
    using TZIACNOccupation::TZIACNOccupation;
    void WriteGroupPage() override;
    // Job title, "|" and code, in the order the table lists them.
    static const std::vector<std::string>& Jobs();
};

// The page writer of group g (1 to 12); null for any other number.
std::unique_ptr<TZIAOccupation> CreateCNOccupation(int group, TOutputWriter* output);
