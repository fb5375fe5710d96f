#pragma once
// The section writers of the French reports (report language 2).  They run
// parallel to the English sections rather than deriving from them: the French
// pages share the English order and geometry except for a few layout values
// (the profile graph starts at 3.45 inches, the scale descriptions at 2.5).
// All French reports write "conseiller/conseillère" as fixed text and always
// use the national occupational classification (CNP).
#include <array>
#include <string>

#include "reports/WinRpt.h"

class TZIAFrenchReportHandler : public TReportHandler {
public:
    using TReportHandler::TReportHandler;

    // French scale names in scale order, as the profile graph prints them.
    static const std::array<const char*, 12> ScaleNames;
    // Scale names as the descriptions table writes them, each with its tab.
    static const std::array<const char*, 12> DescriptionNames;
    static const std::array<const char*, 12> ScaleDescriptions;
    // The 12 occupational group names of the similarity table and the group
    // page titles (the same names in both places).
    static const std::array<const char*, 12> GroupNames;

    // French texts chosen by the validity bands.
    static const char* POFText(int pof);
    static const char* RCIText(double rci);
    // The similarity band label of a value, with its tab.
    static std::string SimilarityLabel(double similarity);
    // "+0.47", "-0.12", "0.00": two decimals, a plus sign above zero.
    static std::string SimilarityValue(double similarity);

    // A section title: a box with the text at size -3, bold.
    void WriteTitleBox(const std::string& Text);
    void WriteRespondentBlock();
    void WriteReportIntroduction();
    void WriteProfilePage();
    void WriteProfileGraph();
    void WriteUnderstandingSection();
    void WriteScaleDescriptions();
    void WriteReportSummary();
    void WriteValidityIndices();
    void WriteResponsesSection();

protected:
    // The opening box of every French report: "Inventaire Zelvenor des
    // Intérêts Professionnels (IZIP)" in two pieces at size -5, then Subtitle.
    void WriteFrenchTitle(const std::string& Subtitle);
    // A left-aligned list with a hanging indent and a tab at Indent inches.
    void BeginBulletList(double Indent);
    void WriteBullet(const std::string& Text);
    // The 12 rows of similarity, most similar first, between two rules.
    void WriteSimilarityTable();
};
