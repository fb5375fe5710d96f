#pragma once
// The steps of the Basic, error and Extended reports.  The English and the
// French generators walk the same steps, so the order of a report's pages is
// written here once, as a list of parts, one part a step; the generator
// supplies every part in its own language under the same name
// (WriteReportTitle, WriteRespondentBlock, WriteCounsellorSummary ...).
//
//     bool TBasicReportHandler::Step()
//     {
//         return ReportStep(*this, {BasicReportParts, "ZIA Basic Report", "2019", "1997 - 2018"});
//     }
#include <span>
#include <stdexcept>
#include <string>

#include "data/RespData.h"
#include "reports/ReportHandler.h"

// What one step of a report writes.
enum class TReportPart {
    Start,                   // to the end of the document; a new page when it already holds text
    StartAfterBlankLine,     // the same, with a blank line before the new page
    Title,                   // the title box of the first page
    RespondentBlock,         // name, ID number, gender, age, report date
    Introduction,            // what the report contains
    ErrorExplanation,        // why the error report replaces the report
    PublisherBlock,          // with the plan's publisher years
    PageHeader,              // starts the next page
    ProfilePage,             // the profile graph with its explanations
    UnderstandingAndScales,  // the understanding section and the scale descriptions
    SimilaritySection,       // the similarity to the occupational groups
    TopGroups,               // the three most similar groups and the job-code system
    OccupationPages,         // the page of each of the three most similar groups
    Summary,                 // the report summary with its advice
    CounsellorSummary,       // on a page, on a two-sided job a sheet, of its own, numbered from 1
    SummaryContinued,        // the counsellor's summary goes on with the similarity table
    ValidityIndices,         // none for scale scores entered by hand
    Responses,               // the response table
    CopyrightLine,           // with the plan's copyright years
    Finish,                  // the finished report is shown once
};

// clang-format off
// Steps 0 to 14 (progress divisor 15), the same in both languages.
inline constexpr TReportPart BasicReportParts[] = {
    TReportPart::StartAfterBlankLine, TReportPart::Title, TReportPart::RespondentBlock,
    TReportPart::Introduction, TReportPart::PublisherBlock,
    TReportPart::PageHeader, TReportPart::ProfilePage,
    TReportPart::PageHeader, TReportPart::UnderstandingAndScales,
    TReportPart::PageHeader, TReportPart::Summary,
    TReportPart::CounsellorSummary, TReportPart::ValidityIndices, TReportPart::CopyrightLine,
    TReportPart::Finish};

// Steps 0 to 21 (progress divisor 22), the same in both languages.  The
// counsellor's summary begins at step 16, on page 9 of the report.
inline constexpr TReportPart ExtendedReportParts[] = {
    TReportPart::StartAfterBlankLine, TReportPart::Title, TReportPart::RespondentBlock,
    TReportPart::Introduction, TReportPart::PublisherBlock,
    TReportPart::PageHeader, TReportPart::ProfilePage,
    TReportPart::PageHeader, TReportPart::UnderstandingAndScales,
    TReportPart::PageHeader, TReportPart::SimilaritySection,
    TReportPart::PageHeader, TReportPart::TopGroups, TReportPart::OccupationPages,
    TReportPart::PageHeader, TReportPart::Summary,
    TReportPart::CounsellorSummary, TReportPart::PageHeader, TReportPart::SummaryContinued,
    TReportPart::ValidityIndices, TReportPart::CopyrightLine,
    TReportPart::Finish};

// The error report: steps 0 to 8 (progress divisor 9) in English, which
// closes with the copyright line; steps 0 to 7 (divisor 8) in French, which
// has none.
inline constexpr TReportPart ErrorReportParts[] = {
    TReportPart::Start, TReportPart::Title, TReportPart::RespondentBlock, TReportPart::ErrorExplanation,
    TReportPart::PublisherBlock, TReportPart::PageHeader, TReportPart::Responses,
    TReportPart::CopyrightLine, TReportPart::Finish};
inline constexpr TReportPart ErrorReportPartsWithoutCopyright[] = {
    TReportPart::Start, TReportPart::Title, TReportPart::RespondentBlock, TReportPart::ErrorExplanation,
    TReportPart::PublisherBlock, TReportPart::PageHeader, TReportPart::Responses,
    TReportPart::Finish};
// clang-format on

// A report's parts and the texts its steps pass on.
struct TReportPlan {
    std::span<const TReportPart> Parts;
    std::string HeaderTitle;     // of every page header
    std::string PublisherYears;  // of the publisher block
    std::string CopyrightYears;  // of the closing copyright line
    int BlankLinesAfterTable = 0;
};

// The parts only some reports have: a plan that names one its generator
// lacks is a fault of the program.
[[noreturn]] inline void NoSuchReportPart()
{
    throw std::logic_error("report plan names a part its generator does not write");
}

// A generator of the Extended report, in either language.
template <class TReport>
concept TExtendedReport = requires(TReport& report)
{
    report.WriteSimilaritySection();
    report.WriteTopGroupsSection();
    report.WriteOccupationPage(1);
    report.WriteContinuedTitle();
    report.WriteSimilarityTable();
    TReport::SimilarityTitle;
};

// The parts of the Extended report alone.
template <TExtendedReport TReport>
void WriteExtendedPart(TReport& report, const TReportPlan& plan, TReportPart part)
{
    TOutputWriter& out = report.Out();
    switch (part) {
    case TReportPart::SimilaritySection:
        report.WriteSimilaritySection();
        break;
    case TReportPart::TopGroups:
        report.WriteTopGroupsSection();
        break;
    case TReportPart::OccupationPages:
        for (int position = 1; position <= 3; ++position) {
            report.WritePageHeader(plan.HeaderTitle, report.RespData->FullName());
            report.WriteOccupationPage(position);
        }
        break;
    case TReportPart::SummaryContinued:
        report.WriteContinuedTitle();
        out.WriteBlankLine();
        out.WriteBlankLine();
        report.WriteTitleBox(TReport::SimilarityTitle);
        out.WriteBlankLine();
        report.WriteSimilarityTable();
        out.WriteBlankLine();
        break;
    default:
        NoSuchReportPart();
    }
}

// Writes the part of one step.
template <class TReport>
void WriteReportPart(TReport& report, const TReportPlan& plan, TReportPart part)
{
    TOutputWriter& out = report.Out();
    switch (part) {
    case TReportPart::Start:
        report.StartReport(false);
        break;
    case TReportPart::StartAfterBlankLine:
        report.StartReport(true);
        break;
    case TReportPart::Title:
        report.WriteReportTitle();
        out.WriteBlankLine();
        break;
    case TReportPart::RespondentBlock:
        report.WriteRespondentBlock();
        out.WriteBlankLine();
        break;
    case TReportPart::Introduction:
        report.WriteReportIntroduction();
        out.WriteBlankLine();
        break;
    case TReportPart::ErrorExplanation:
        if constexpr (requires { report.WriteErrorExplanation(); }) {
            report.WriteErrorExplanation();
            out.EndBox();
            out.WriteBlankLine();
        } else {
            NoSuchReportPart();
        }
        break;
    case TReportPart::PublisherBlock:
        report.WritePublisherBlock(plan.PublisherYears);
        break;
    case TReportPart::PageHeader:
        report.WritePageHeader(plan.HeaderTitle, report.RespData->FullName());
        break;
    case TReportPart::ProfilePage:
        report.WriteProfilePage();
        break;
    case TReportPart::UnderstandingAndScales:
        report.WriteUnderstandingSection();
        out.WriteBlankLine();
        report.WriteScaleDescriptions();
        break;
    case TReportPart::SimilaritySection:
    case TReportPart::TopGroups:
    case TReportPart::OccupationPages:
    case TReportPart::SummaryContinued:
        if constexpr (TExtendedReport<TReport>) WriteExtendedPart(report, plan, part);
        else NoSuchReportPart();
        break;
    case TReportPart::Summary:
        report.WriteReportSummary();
        break;
    case TReportPart::CounsellorSummary:
        if constexpr (requires { report.WriteCounsellorSummary(); }) {
            // On a two-sided job an odd page number adds a blank page, so the
            // summary starts on the front of a sheet.
            report.StartSection(true);
            report.PageNumber = 1;
            report.WriteCounsellorSummary();
        } else {
            NoSuchReportPart();
        }
        break;
    case TReportPart::ValidityIndices:
        if (report.RespData->ScoreSource != TScoreSource::Scales) {
            report.WriteValidityIndices();
            out.WriteBlankLine();
        }
        break;
    case TReportPart::Responses:
        report.WriteResponsesSection();
        for (int i = 0; i < plan.BlankLinesAfterTable; ++i) out.WriteBlankLine();
        break;
    case TReportPart::CopyrightLine:
        report.WriteCopyrightLine(plan.CopyrightYears);
        break;
    case TReportPart::Finish:
        report.FinishReport();
        break;
    }
}

// One call of a generator's Step: the part of StepIndex, then on to the
// next; true once the report is complete.  The progress divisor is the
// number of parts.
template <class TReport>
bool ReportStep(TReport& report, const TReportPlan& plan)
{
    report.BeginStep();
    const int lastStep = int(plan.Parts.size()) - 1;
    if (report.StepIndex <= lastStep) WriteReportPart(report, plan, plan.Parts[report.StepIndex]);
    return report.FinishStep(lastStep, lastStep + 1);
}
