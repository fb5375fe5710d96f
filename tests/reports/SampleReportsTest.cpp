// The sample-reports tool run as a user runs it: every PDF it writes passes
// qpdf's check and reads back with poppler as the report it should be.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "output/PdfTools.h"

namespace {

namespace fs = std::filesystem;

TEST(SampleReports, EveryReportIsAValidPdfOfItsRespondent)
{
    if (!HaveProgram("qpdf") || !HaveProgram("pdftotext")) GTEST_SKIP() << "qpdf or poppler missing";
    const std::string folder = MakeTempFolder();
    int status = -1;
    const std::string out =
        RunCommand(std::string(ZIA_PROGRAM_DIR) + "/sample-reports " + folder + " 2>&1", &status);
    ASSERT_EQ(status, 0) << out;

    std::set<std::string> files;
    for (const auto& entry : fs::directory_iterator(folder)) files.insert(entry.path().filename());

    struct Sample {
        const char* File;
        const char* Name;
        const char* LastName;
    };
    const Sample samples[] = {{"female", "Mara E Lindqvist", "Lindqvist"},
                              {"male", "Daniel Okafor", "Okafor"},
                              {"unspecified", "Sam Ferreira", "Ferreira"},
                              {"scale-scores", "Aiko R Nakamura", "Nakamura"},
                              {"missing", "Tom P Brennan", "Brennan"},
                              {"tie", "Chris Duval", "Duval"}};
    for (const Sample& s : samples) {
        for (const char* language : {"us", "ca", "fr"}) {
            const bool missing = std::string(s.File) == "missing";
            for (const char* report : {"basic", "extended", "data", "error"}) {
                const std::string name = std::string(s.File) + "-" + report + "-" + language + ".pdf";
                const bool expected = std::string(report) == "data" ||
                                      (std::string(report) == "error") == missing;
                ASSERT_EQ(files.count(name), expected ? 1u : 0u) << name;
                if (!expected) continue;
                const std::string pdf = folder + "/" + name;
                int check = -1;
                const std::string result = RunCommand("qpdf --check '" + pdf + "' 2>&1", &check);
                EXPECT_EQ(check, 0) << name << "\n" << result;
                // The data report lists its fields one to a line.
                const std::string who = std::string(report) == "data"
                                            ? std::string("LNM = ") + s.LastName
                                            : std::string(s.Name);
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
    fs::remove_all(folder);
}

}  // namespace
