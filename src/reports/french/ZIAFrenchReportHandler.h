#pragma once
// The French report sections (report language 2).  The class runs parallel
// to the English one rather than deriving from it: both give their words to
// the same section writers (TZIASectionHandler), the French with the few
// layout values in which its pages differ (the profile graph starts at 3.45
// inches, the scale descriptions at 2.5).  All French reports write
// "conseiller/conseillère" as fixed text and always use the national
// occupational classification (CNP).
#include <array>
#include <string>

#include "reports/ZIASectionHandler.h"
#include "reports/texts/FrenchNames.h"

class TZIAFrenchReportHandler : public TZIASectionHandler {
public:
    using TZIASectionHandler::TZIASectionHandler;

    // French scale names in scale order, as the profile graph prints them.
    static constexpr const std::array<const char*, 12>& ScaleNames = FrenchScaleNames;
    // Scale names as the descriptions table writes them, each with its tab.
    static const std::array<const char*, 12> DescriptionNames;
    static const std::array<const char*, 12> ScaleDescriptions;
    // The 12 occupational group names of the similarity table and the group
    // page titles (the same names in both places).
    static constexpr const std::array<const char*, 12>& GroupNames = FrenchGroupNames;

    // French texts chosen by the validity bands.
    static const char* POFText(int pof);
    static std::string RCIText(double rci);
    // The similarity band label of a value, with its tab.
    static std::string SimilarityLabel(double similarity);
    // "+0.47", "-0.12", "0.00": two decimals, a plus sign above zero.
    static std::string SimilarityValue(double similarity);

    // The 12 rows of similarity, most similar first, between two 6-inch rules.
    void WriteSimilarityTable();

protected:
    TSectionTexts SectionTexts() const override;
    // The opening box of every French report: "Inventaire Zelvenor des
    // Intérêts Professionnels (IZIP)" in two pieces at size -5, then the
    // subtitle's pieces.
    void WriteFrenchTitle(const TTextRuns& subtitle);
};
