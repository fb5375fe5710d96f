#pragma once
// The French occupational group pages: the base with the job table headed
// "Exemples de Profession" and "Code CNP" and the page shape every group
// shares (its description, the same pointer to the CNP, its jobs), and one
// leaf class per group, each defined in its own file (ZIAFOC01 to ZIAFOC12).
#include <string>
#include <vector>

#include "reports/ZIAOccupation.h"

class TZIAFrOccupation : public TZIAOccupation {
public:
    using TZIAOccupation::TZIAOccupation;

    // The sentence after every group's description; it gives no web address.
    static const std::vector<std::string> PointerPieces;

    void WriteJobTable() override;

protected:
    // Description, pointer sentence and job table of one group.
    void WriteFrenchGroupPage(const std::vector<std::string>& description,
                              const std::vector<std::string>& jobs);
};

class TZIAFROccupation01 : public TZIAFrOccupation {
public:
    using TZIAFrOccupation::TZIAFrOccupation;
    // The description, as pieces of one running text.
    static const std::vector<std::string> Description;
    // Sample jobs: the title, "|" and the CNP code, in table order.
    static const std::vector<std::string> Jobs;
    void WriteGroupPage() override;
};

class TZIAFROccupation02 : public TZIAFrOccupation {
public:
    using TZIAFrOccupation::TZIAFrOccupation;
    // The description, as pieces of one running text.
    static const std::vector<std::string> Description;
    // Sample jobs: the title, "|" and the CNP code, in table order.
    static const std::vector<std::string> Jobs;
    void WriteGroupPage() override;
};

class TZIAFROccupation03 : public TZIAFrOccupation {
public:
    using TZIAFrOccupation::TZIAFrOccupation;
    // The description, as pieces of one running text.
    static const std::vector<std::string> Description;
    // Sample jobs: the title, "|" and the CNP code, in table order.
    static const std::vector<std::string> Jobs;
    void WriteGroupPage() override;
};

class TZIAFROccupation04 : public TZIAFrOccupation {
public:
    using TZIAFrOccupation::TZIAFrOccupation;
    // The description, as pieces of one running text.
    static const std::vector<std::string> Description;
    // Sample jobs: the title, "|" and the CNP code, in table order.
    static const std::vector<std::string> Jobs;
    void WriteGroupPage() override;
};

class TZIAFROccupation05 : public TZIAFrOccupation {
public:
    using TZIAFrOccupation::TZIAFrOccupation;
    // The description, as pieces of one running text.
    static const std::vector<std::string> Description;
    // Sample jobs: the title, "|" and the CNP code, in table order.
    static const std::vector<std::string> Jobs;
    void WriteGroupPage() override;
};

class TZIAFROccupation06 : public TZIAFrOccupation {
public:
    using TZIAFrOccupation::TZIAFrOccupation;
    // The description, as pieces of one running text.
    static const std::vector<std::string> Description;
    // Sample jobs: the title, "|" and the CNP code, in table order.
    static const std::vector<std::string> Jobs;
    void WriteGroupPage() override;
};

class TZIAFROccupation07 : public TZIAFrOccupation {
public:
    using TZIAFrOccupation::TZIAFrOccupation;
    // The description, as pieces of one running text.
    static const std::vector<std::string> Description;
    // Sample jobs: the title, "|" and the CNP code, in table order.
    static const std::vector<std::string> Jobs;
    void WriteGroupPage() override;
};

class TZIAFROccupation08 : public TZIAFrOccupation {
public:
    using TZIAFrOccupation::TZIAFrOccupation;
    // The description, as pieces of one running text.
    static const std::vector<std::string> Description;
    // Sample jobs: the title, "|" and the CNP code, in table order.
    static const std::vector<std::string> Jobs;
    void WriteGroupPage() override;
};

class TZIAFROccupation09 : public TZIAFrOccupation {
public:
    using TZIAFrOccupation::TZIAFrOccupation;
    // The description, as pieces of one running text.
    static const std::vector<std::string> Description;
    // Sample jobs: the title, "|" and the CNP code, in table order.
    static const std::vector<std::string> Jobs;
    void WriteGroupPage() override;
};

class TZIAFROccupation10 : public TZIAFrOccupation {
public:
    using TZIAFrOccupation::TZIAFrOccupation;
    // The description, as pieces of one running text.
    static const std::vector<std::string> Description;
    // Sample jobs: the title, "|" and the CNP code, in table order.
    static const std::vector<std::string> Jobs;
    void WriteGroupPage() override;
};

class TZIAFROccupation11 : public TZIAFrOccupation {
public:
    using TZIAFrOccupation::TZIAFrOccupation;
    // The description, as pieces of one running text.
    static const std::vector<std::string> Description;
    // Sample jobs: the title, "|" and the CNP code, in table order.
    static const std::vector<std::string> Jobs;
    void WriteGroupPage() override;
};

class TZIAFROccupation12 : public TZIAFrOccupation {
public:
    using TZIAFrOccupation::TZIAFrOccupation;
    // The description, as pieces of one running text.
    static const std::vector<std::string> Description;
    // Sample jobs: the title, "|" and the CNP code, in table order.
    static const std::vector<std::string> Jobs;
    void WriteGroupPage() override;
};
