#pragma once
// The French Extended report: the Basic report's pages plus the similarity to
// the 12 occupational groups, an explanation of the national occupational
// classification (CNP), one page for each of the three most similar groups,
// and a counsellor's summary that adds the similarity table.
#include <memory>

#include "reports/french/ZIAFRRpt.h"

class TZIAFrOccupation;

class TFrenchExtendedReportHandler : public TZIAFrenchReportHandler {
public:
    using TZIAFrenchReportHandler::TZIAFrenchReportHandler;

    // 22 steps, from 0 to 21.
    static constexpr int StepCount = 22;
    // Where the closing paragraph of the classification's explanation sends
    // the reader.
    static const char* const ClassificationWebAddress;

    bool Step() override;

    void WriteSimilaritySection();
    void WriteTopGroupsSection();
    // The page of the group at Position (1 to 12) of the similarity ranking.
    void WriteOccupationPage(int Position);

    // The French page writer of group 1 to 12; null for any other number.
    static std::unique_ptr<TZIAFrOccupation> CreateOccupation(int Group, TOutputWriter* Output);

private:
    void WriteClassificationExplanation();
    void WriteSummaryTitle();
    void WriteContinuedTitle();
};
