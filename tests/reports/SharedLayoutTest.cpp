// What the English and the French reports share: the geometry of their
// sections, the check that a generator is bound before it writes, and the
// report font size the settings file gives them.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <stdexcept>

#include "support/ScratchDir.h"
#include "reports/ReportTestSupport.h"
#include "reports/BasicReportHandler.h"
#include "reports/DataReportHandler.h"
#include "reports/ErrorReportHandler.h"
#include "reports/english/CNExtendedReportHandler.h"
#include "reports/english/USExtendedReportHandler.h"
#include "reports/french/FrenchBasicReportHandler.h"
#include "reports/french/FrenchExtendedReportHandler.h"
#include "reports/french/FrenchErrorReportHandler.h"

namespace {

struct TGenerator {
    const char* Name;
    std::function<std::unique_ptr<TReportHandler>()> Create;
};

const TGenerator Generators[] = {
    {"basic", [] { return std::make_unique<TBasicReportHandler>(); }},
    {"extended US", [] { return std::make_unique<TUSExtendedReportHandler>(); }},
    {"extended Canada", [] { return std::make_unique<TCNExtendedReportHandler>(); }},
    {"error", [] { return std::make_unique<TErrorReportHandler>(); }},
    {"data", [] { return std::make_unique<TDataReportHandler>(); }},
    {"French basic", [] { return std::make_unique<TFrenchBasicReportHandler>(); }},
    {"French extended", [] { return std::make_unique<TFrenchExtendedReportHandler>(); }},
    {"French error", [] { return std::make_unique<TFrenchErrorReportHandler>(); }},
};

// The operations and their numbers, without the texts: the geometry.
std::vector<std::pair<std::string, std::vector<double>>> Geometry(const TRecordingWriter& writer)
{
    std::vector<std::pair<std::string, std::vector<double>>> ops;
    for (const TRecordedCall& call : writer.Calls)
        ops.push_back(
            {call.Op, call.Op == "WriteText"
                          ? std::vector<double>{double(call.Size), double(call.Style), double(call.NewLine)}
                          : call.Args});
    return ops;
}

// The bars of every profile graph a report draws: the boxes taller than a rule.
std::vector<double> BarHeights(const TRecordingWriter& writer)
{
    std::vector<double> heights;
    for (const TRecordedCall& box : writer.Only("DrawBox"))
        if (box.D >= 0.0101) heights.push_back(box.D);
    return heights;
}

}  // namespace

TEST(SharedLayout, NoGeneratorWritesBeforeItIsBound)
{
    for (const TGenerator& g : Generators) {
        TReportFixture f;
        std::unique_ptr<TReportHandler> handler = g.Create();
        handler->SetOutput(&f.Writer);
        EXPECT_THROW(handler->Step(), std::logic_error) << g.Name;
        // Bound to a record and scores, but not to the settings: still refused.
        handler->Prepare(&f.Record, &f.Scorer, nullptr);
        EXPECT_THROW(handler->Step(), std::logic_error) << g.Name;
        EXPECT_TRUE(f.Writer.Calls.empty()) << g.Name;
        EXPECT_EQ(handler->StepIndex, 0) << g.Name;

        // Bound, every generator runs to its end.
        EXPECT_LT(f.Run(*handler), 100) << g.Name;
        EXPECT_FALSE(f.Writer.Calls.empty()) << g.Name;
    }
}

TEST(SharedLayout, BothLanguagesDrawTheSameBlocks)
{
    // The same respondent in both languages: the respondent block, the
    // validity box and the response table differ only in their words.
    const std::vector<std::function<void(TZIASectionHandler&)>> sections = {
        [](TZIASectionHandler& h) { h.WriteRespondentBlock(); },
        [](TZIASectionHandler& h) { h.WriteValidityIndices(); },
        [](TZIASectionHandler& h) { h.WriteReportSummary(); },
        [](TZIASectionHandler& h) { h.WriteUnderstandingSection(); },
    };
    for (std::size_t i = 0; i < sections.size(); ++i) {
        TReportFixture english("F", ReportLanguageUS);
        TReportFixture french("F", ReportLanguageFrench);
        TBasicReportHandler englishReport;
        TFrenchBasicReportHandler frenchReport;
        english.Bind(englishReport);
        french.Bind(frenchReport);
        sections[i](englishReport);
        sections[i](frenchReport);
        auto englishOps = Geometry(english.Writer);
        auto frenchOps = Geometry(french.Writer);
        if (i == 2) {
            // The French summary title is written in two pieces.
            ASSERT_EQ(frenchOps.size(), englishOps.size() + 1);
            frenchOps.erase(frenchOps.begin() + 1);
        }
        if (i == 3) {
            // The English understanding section ends with a blank line.
            ASSERT_EQ(englishOps.back().first, "WriteBlankLine");
            englishOps.pop_back();
        }
        EXPECT_EQ(englishOps, frenchOps) << "section " << i;
        EXPECT_NE(english.Writer.AllText(), french.Writer.AllText());
    }

    // The profile graphs differ only where the French columns stand further right.
    TReportFixture english("M", ReportLanguageUS);
    TReportFixture french("M", ReportLanguageFrench);
    TBasicReportHandler englishReport;
    TFrenchBasicReportHandler frenchReport;
    english.Bind(englishReport);
    french.Bind(frenchReport);
    englishReport.WriteProfileGraph();
    frenchReport.WriteProfileGraph();
    const auto englishOps = Geometry(english.Writer);
    const auto frenchOps = Geometry(french.Writer);
    ASSERT_EQ(englishOps.size(), frenchOps.size());
    for (std::size_t i = 0; i < englishOps.size(); ++i) EXPECT_EQ(englishOps[i].first, frenchOps[i].first);
    const auto englishBars = english.Writer.Only("DrawBox");
    const auto frenchBars = french.Writer.Only("DrawBox");
    ASSERT_EQ(englishBars.size(), 14u);  // two rules and twelve bars
    for (std::size_t i = 1; i + 1 < englishBars.size(); ++i) {
        EXPECT_DOUBLE_EQ(englishBars[i].A, 3.2);
        EXPECT_DOUBLE_EQ(frenchBars[i].A, 3.45);
        EXPECT_DOUBLE_EQ(englishBars[i].D, frenchBars[i].D);
    }
}

TEST(SharedLayout, OutputFontSizeZeroDrawsBarsAsElevenPoints)
{
    // "Size=0" in the settings file gave French bars no height at all.
    TScratchDir dir;
    auto barsWith = [&](const char* size, int language) {
        std::ofstream(dir.File("NORVAZIA.INI")) << "[Output Font]\nName=Arial\nSize=" << size << "\n";
        TReportFixture f("F", language);
        f.Settings.Load(dir.File("NORVAZIA.INI"));
        std::unique_ptr<TReportHandler> report;
        if (language == ReportLanguageFrench) report = std::make_unique<TFrenchBasicReportHandler>();
        else report = std::make_unique<TBasicReportHandler>();
        f.Run(*report);
        return BarHeights(f.Writer);
    };
    for (int language : {ReportLanguageUS, ReportLanguageFrench}) {
        const std::vector<double> eleven = barsWith("11", language);
        ASSERT_EQ(eleven.size(), 24u) << language;  // the profile page and the counsellor's summary
        for (double height : eleven) EXPECT_NEAR(height, 0.8 * 11 / 72, 1e-12);
        for (const char* size : {"0", "-3", "500"})
            EXPECT_EQ(barsWith(size, language), eleven) << language << " " << size;
    }
}
