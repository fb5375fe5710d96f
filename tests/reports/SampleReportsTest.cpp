// The sample-reports tool run as a user runs it: every PDF it writes passes
// qpdf's check, reads back with poppler as the report it should be, and
// keeps every word between the margins the tool gives its reports.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>

#include "support/ToolCheck.h"
#include "support/PdfTools.h"
#include "sample-reports/SampleSettings.h"

namespace {

namespace fs = std::filesystem;

// Runs the tool into a fresh folder, once for all the tests here.
class SampleReports : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        if (!HaveProgram("qpdf") || !HaveProgram("pdftotext") || !HaveProgram("pdfinfo")) return;
        Folder = MakeTempFolder();
        Output = RunCommand(std::string(ZIA_PROGRAM_DIR) + "/sample-reports " + Folder + " 2>&1", &Status);
    }
    static void TearDownTestSuite()
    {
        if (!Folder.empty()) fs::remove_all(Folder);
    }
    void SetUp() override
    {
        if (Folder.empty()) ZIA_MISSING_TOOL("qpdf or poppler missing");
        ASSERT_EQ(Status, 0) << Output;
    }
    static std::string Folder;
    static std::string Output;
    static int Status;
};
std::string SampleReports::Folder;
std::string SampleReports::Output;
int SampleReports::Status = -1;

// Width in points of the file's first page, as pdfinfo gives it.
double PageWidth(const std::string& pdf)
{
    const std::string info = RunCommand("pdfinfo '" + pdf + "'");
    std::smatch m;
    if (!std::regex_search(info, m, std::regex(R"(Page size:\s+([0-9.]+) x)"))) return 0;
    return std::stod(m[1]);
}

TEST_F(SampleReports, EveryReportIsAValidPdfOfItsRespondent)
{
    const std::string& folder = Folder;

    std::set<std::string> files;
    for (const auto& entry : fs::directory_iterator(folder)) files.insert(entry.path().filename());

    struct Sample {
        const char* File;
        const char* Name;
        const char* LastName;
    };
    const Sample samples[] = {
        {"female", "Mara E Lindqvist", "Lindqvist"}, {"male", "Daniel Okafor", "Okafor"},
        {"unspecified", "Sam Ferreira", "Ferreira"}, {"scale-scores", "Aiko R Nakamura", "Nakamura"},
        {"missing", "Tom P Brennan", "Brennan"},     {"tie", "Chris Duval", "Duval"}};
    for (const Sample& s : samples) {
        for (const char* language : {"us", "ca", "fr"}) {
            const bool missing = std::string(s.File) == "missing";
            for (const char* report : {"basic", "extended", "data", "error"}) {
                const std::string name = std::string(s.File) + "-" + report + "-" + language + ".pdf";
                const bool expected =
                    std::string(report) == "data" || (std::string(report) == "error") == missing;
                ASSERT_EQ(files.count(name), expected ? 1u : 0u) << name;
                if (!expected) continue;
                const std::string pdf = folder + "/" + name;
                int check = -1;
                const std::string result = RunCommand("qpdf --check '" + pdf + "' 2>&1", &check);
                EXPECT_EQ(check, 0) << name << "\n" << result;
                // The data report lists its fields one to a line.
                const std::string who =
                    std::string(report) == "data" ? std::string("LNM = ") + s.LastName : std::string(s.Name);
                EXPECT_NE(PdfText(pdf).find(who), std::string::npos) << name;
            }
        }
    }
    // The respondent with too many missing responses gets the error report's
    // own text, and a data report without its scores.
    EXPECT_NE(PdfText(folder + "/missing-error-us.pdf").find("Responses to 16 items"), std::string::npos);
    const std::string missingData = PdfText(folder + "/missing-data-us.pdf");
    EXPECT_EQ(missingData.find("RAW ="), std::string::npos);
    EXPECT_NE(missingData.find("NOF = 16"), std::string::npos);
    EXPECT_NE(PdfText(folder + "/female-data-us.pdf").find("RAW ="), std::string::npos);
}

TEST_F(SampleReports, EveryWordLiesBetweenTheMargins)
{
    // A line measured too short runs past the right margin: a bullet's tab
    // taken as no width did so by up to 7.4 points.
    constexpr double Tolerance = 0.01;  // points
    const TDefaults settings = SampleReportSettings();
    const double left = settings.LeftMargin * 72;
    int files = 0;
    for (const auto& entry : fs::directory_iterator(Folder)) {
        const std::string pdf = entry.path();
        const std::string name = entry.path().filename();
        const double right = PageWidth(pdf) - settings.RightMargin * 72;
        ASSERT_GT(right, left) << name;
        const std::vector<TPdfWord> words = PdfWords(pdf);
        EXPECT_FALSE(words.empty()) << name;
        for (const TPdfWord& w : words) {
            EXPECT_GE(w.XMin, left - Tolerance) << name << " page " << w.Page << ": " << w.Text;
            EXPECT_LE(w.XMax, right + Tolerance) << name << " page " << w.Page << ": " << w.Text;
        }
        ++files;
    }
    EXPECT_GT(files, 0);
}

}  // namespace
