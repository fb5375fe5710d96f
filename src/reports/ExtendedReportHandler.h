#pragma once
// The Extended report: everything in the Basic report, plus the similarity
// to the 12 occupational groups, an explanation of the edition's job-code
// system (NOC for Canada, O*NET for the United States) and a page for each of
// the respondent's three most similar groups.  Its counsellor's summary adds
// the similarity table on a "continued" page.
#include <memory>

#include "reports/ZIAOccupation.h"
#include "reports/ZIAReportHandler.h"

class TExtendedReportHandler : public TZIAReportHandler {
public:
    using TZIAReportHandler::TZIAReportHandler;

    // The title of the similarity section and of the summary's "continued" page.
    static constexpr const char* SimilarityTitle = "Similarity to Occupational Groups";

    // Steps 0 to 21; progress divisor 22 (the steps both languages share).
    // Every step first sets CanadianConventions for report language 1 only.
    bool Step() override;
    // The page of the group at Position (1 to 12) of the similarity ranking.
    // The base writes nothing; the editions' classes write their own pages.
    virtual void WriteOccupationPage(int position);

    void WriteReportTitle();
    void WriteSimilaritySection();
    // The similarity table alone: the groups in the scorer's order, each with
    // its signed value and band, between two 5-inch rules.
    void WriteSimilarityTable();
    void WriteTopGroupsSection();
    // The title box of the counsellor's summary's second page.
    void WriteContinuedTitle();

protected:
    // The page of the group at Position with the edition's page writers:
    // the group's title box, then its page.
    using TOccupationFactory = std::unique_ptr<TZIAOccupation> (*)(int group, TOutputWriter* output);
    void WriteEnglishOccupationPage(int position, TOccupationFactory create);
    // What the NOC or the O*NET is and how to use it, by edition.
    void WriteNOCExplanation();
    void WriteONetExplanation();
    // One of the four numbered questions with its answer: bold pieces are
    // the names of the code system's sections.
    struct TPiece {
        std::string Text;
        bool Bold;
    };
    void WriteQuestion(const std::string& question, const std::vector<TPiece>& answer);
};
