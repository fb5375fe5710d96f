// Whole reports written to PDF files through the direct back end, read back
// with poppler: who the file names as its creator and producer, the French
// summary title at large report fonts, and the room before the box of the
// occupational classification.
#include <gtest/gtest.h>

#include <memory>
#include <regex>
#include <sstream>

#include "app/Defaults.h"
#include "support/ToolCheck.h"
#include "data/RespData.h"
#include "output/DirectOutput.h"
#include "support/PdfTools.h"
#include "report_run/ReportChoice.h"
#include "reports/ReportHandler.h"
#include "scoring/ZIAScoreResp.h"

namespace {

constexpr double kPt = 72;

class ReportPdf : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!HaveProgram("pdftotext") || !HaveProgram("pdfinfo"))
            ZIA_MISSING_TOOL("poppler-utils are needed");
        Settings.LeftMargin = Settings.RightMargin = 0.75f;
        Settings.TopMargin = Settings.BottomMargin = 0.5f;
        Settings.MaxMissingItems = 7;
        Record.SetLastName("Tremblay");
        Record.SetFirstName("Anne");
        Record.SetGender("F");
        Record.Age = 17;
        std::string responses;
        for (int i = 0; i < 144; ++i) responses += (i * 7 % 5 < 2) ? 'B' : 'A';
        Record.SetResponsesText(responses);
        Scorer.SetRespData(&Record);
        Scorer.Score();
    }

    // Writes one report the way a report run does and returns the file.
    std::string Write(TReportHandler& report)
    {
        const std::string pdf = Folder + "report" + std::to_string(++Count) + ".pdf";
        TDirectOutput out(Settings);
        report.SetOutput(&out);
        report.Prepare(&Record, &Scorer, &Settings);
        report.SetDestination(TDestination::PDF);
        report.SetReportDate(2025, 3, 14);
        out.SetDestination(TDestination::PDF);
        out.PrepareDocument(&report);
        out.SetPDFFileName(pdf);
        out.RunPrintJob();
        return pdf;
    }

    // The lines of every page, in page order.
    static std::vector<std::vector<std::vector<TPdfWord>>> Pages(const std::string& pdf)
    {
        std::vector<std::vector<std::vector<TPdfWord>>> pages;
        for (int p = 1, n = PdfPageCount(pdf); p <= n; ++p) pages.push_back(PdfLines(pdf, p));
        return pages;
    }

    static std::string Join(const std::vector<TPdfWord>& line)
    {
        std::string s;
        for (const auto& w : line) s += (s.empty() ? "" : " ") + w.Text;
        return s;
    }

    TDefaults Settings;
    TRespData Record;
    TZIAScoreResp Scorer;
    std::string Folder = MakeTempFolder();
    int Count = 0;
};

std::string InfoField(const std::string& pdf, const std::string& field)
{
    const std::string info = RunCommand("pdfinfo '" + pdf + "' 2>/dev/null");
    std::smatch m;
    return std::regex_search(info, m, std::regex(field + R"(:\s+([^\n]*))")) ? std::string(m[1]) : "";
}

}  // namespace

TEST_F(ReportPdf, EveryReportNamesThePublisherOfItsLanguage)
{
    const struct {
        int language;
        const char* publisher;
    } languages[] = {
        {ReportLanguageUS, "Vellacourt Career Press, Inc."},
        {ReportLanguageCanada, "Vellacourt Career Press Ltd."},
        {ReportLanguageFrench, "Vellacourt Career Press Ltd."},
    };
    for (const auto& l : languages) {
        Settings.ReportLanguage = l.language;
        ASSERT_EQ(std::string(PublisherFor(l.language).Name), l.publisher);
        for (const int type : {int(ReportTypeExtended), int(ReportTypeBasic), int(ReportTypeData), 0}) {
            SCOPED_TRACE(testing::Message() << "language " << l.language << ", report type " << type);
            auto report =
                type == 0 ? CreateErrorReportHandler(l.language) : CreateReportHandler(type, l.language);
            const std::string pdf = Write(*report);
            EXPECT_EQ(InfoField(pdf, "Creator"), l.publisher);
            EXPECT_EQ(InfoField(pdf, "Producer"), l.publisher);
        }
    }
}

TEST_F(ReportPdf, FrenchSummaryTitleAtLargeFontsStaysWithinItsBox)
{
    const std::string title = "Résumé de votre rapport de l'Inventaire Zelvenor des Intérêts Professionnels";
    std::vector<std::string> titleWords;
    {
        std::istringstream in(title);
        for (std::string w; in >> w;) titleWords.push_back(w);
    }
    Settings.ReportLanguage = ReportLanguageFrench;
    for (const int size : {18, 24}) {
        SCOPED_TRACE(testing::Message() << size << " pt");
        Settings.OutputFont.Size = size;
        auto report = CreateReportHandler(ReportTypeBasic, ReportLanguageFrench);
        const std::string pdf = Write(*report);
        EXPECT_EQ(PdfText(pdf).find("del'Inventaire"), std::string::npos);
        // The title's lines: from the one that starts it, as many as its words fill.
        bool found = false;
        for (const auto& page : Pages(pdf))
            for (std::size_t i = 0; i < page.size() && !found; ++i) {
                if (page[i].front().Text != "Résumé" || page[i].size() < 2 || page[i][1].Text != "de")
                    continue;
                found = true;
                std::vector<std::string> words;
                std::size_t j = i;
                for (; j < page.size() && words.size() < titleWords.size(); ++j) {
                    for (const auto& w : page[j]) words.push_back(w.Text);
                    // Within the box: one inch in from each margin.
                    EXPECT_GE(page[j].front().XMin, (0.75 + 1) * kPt - 0.05) << Join(page[j]);
                    EXPECT_LE(page[j].back().XMax, (8.5 - 0.75 - 1) * kPt + 0.05) << Join(page[j]);
                    // No empty line inside the title.
                    if (j > i) {
                        EXPECT_LT(page[j].front().YMax - page[j - 1].front().YMax, 1.5 * (size + 3) * 1.107);
                    }
                }
                EXPECT_EQ(words, titleWords);
            }
        EXPECT_TRUE(found) << "no summary title in the report";
    }
}

TEST_F(ReportPdf, TheClassificationBoxLeavesTheEnglishGapAfterTheList)
{
    // The distance from the last bullet of the top groups to the box that
    // asks what the classification is, in both languages.
    const auto gapBefore = [&](int language, const std::string& boxTitle) {
        Settings.ReportLanguage = language;
        auto report = CreateReportHandler(ReportTypeExtended, language);
        const std::string pdf = Write(*report);
        for (const auto& page : Pages(pdf))
            for (std::size_t i = 1; i < page.size(); ++i)
                if (Join(page[i]) == boxTitle) return page[i].front().YMin - page[i - 1].front().YMax;
        ADD_FAILURE() << "no line " << boxTitle;
        return 0.0;
    };
    const double english = gapBefore(ReportLanguageCanada, "What is the NOC?");
    const double french = gapBefore(ReportLanguageFrench, "La Classification nationale des professions:");
    EXPECT_GT(english, 8 * 1.107);  // a blank line of 8 points at least
    EXPECT_NEAR(french, english, 0.5);
}
