#pragma once
// The French Extended report: the Basic report's pages plus the similarity to
// the 12 occupational groups, an explanation of the national occupational
// classification (CNP), one page for each of the three most similar groups,
// and a counsellor's summary that adds the similarity table.
#include <memory>

#include "reports/french/ZIAFrenchReportHandler.h"

class TZIAFrOccupation;

class TFrenchExtendedReportHandler : public TZIAFrenchReportHandler {
public:
    using TZIAFrenchReportHandler::TZIAFrenchReportHandler;

    // Where the closing paragraph of the classification's explanation sends
    // the reader.
    static const char* const ClassificationWebAddress;
    // The title of the similarity section and of the summary's "suite" page.
    static constexpr const char* SimilarityTitle = "Similarité aux groupes professionnels";

    // 22 steps, from 0 to 21 (the steps both languages share).
    bool Step() override;

    void WriteReportTitle();
    void WriteSimilaritySection();
    void WriteTopGroupsSection();
    // The page of the group at Position (1 to 12) of the similarity ranking.
    void WriteOccupationPage(int position);
    // The first page of the counsellor's summary, with a title of its own
    // and the box "Profil IZIP" over the graph.
    void WriteCounsellorSummary();
    // The title box of the summary's second page.
    void WriteContinuedTitle();

    // The French page writer of group 1 to 12; null for any other number.
    static std::unique_ptr<TZIAFrOccupation> CreateOccupation(int group, TOutputWriter* output);

private:
    void WriteClassificationExplanation();
    void WriteSummaryTitle();
};
