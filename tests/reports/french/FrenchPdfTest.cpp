// The French reports written to PDF files through the direct back end, as
// other programs read them: qpdf finds no error, pdftotext gives the accented
// letters as written, pdfinfo counts the pages.
//
// With ZIA_FRENCH_PDF_DIR set, the files are written there and kept, so they
// can be looked at.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app/Defaults.h"
#include "support/ScratchDir.h"
#include "support/ToolCheck.h"
#include "data/RespData.h"
#include "output/DirectOutput.h"
#include "output/pdf/PdfCanvas.h"
#include "reports/french/FrenchBasicReportHandler.h"
#include "reports/french/FrenchExtendedReportHandler.h"
#include "reports/french/FrenchErrorReportHandler.h"
#include "scoring/ZIAScoreResp.h"

namespace {

// Runs the command through the shell and reads its standard output in 4096-byte chunks until fread
// returns 0. If popen fails, it returns an empty string and leaves status untouched. Otherwise
// status gets pclose's wait status, so 0 means the command exited with 0. Standard error is
// captured only when the command itself redirects it, as the qpdf call does with 2>&1.
std::string RunCommand(const std::string& command, int* status = nullptr)
{
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return output;
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
    const int rc = pclose(pipe);
    if (status) *status = rc;
    return output;
}

bool HaveProgram(const std::string& name)
{
    // The shell prints "yes" only when command -v finds the name, so the match must be exactly
    // "yes\n". The name is put into the command line unquoted.
    return RunCommand("command -v " + name + " >/dev/null 2>&1 && echo yes") == "yes\n";
}

class FrenchPdf : public ::testing::Test {
protected:
    std::filesystem::path Folder;
    // Stays empty when ZIA_FRENCH_PDF_DIR names a folder, so a scratch folder is made only for
    // runs whose files are not kept.
    std::optional<TScratchDir> Scratch;

    void SetUp() override
    {
        if (!HaveProgram("pdftotext") || !HaveProgram("qpdf") || !HaveProgram("pdfinfo"))
            ZIA_MISSING_TOOL("poppler-utils and qpdf are needed");
        // An empty ZIA_FRENCH_PDF_DIR counts as unset, so the scratch folder is used.
        if (const char* dir = std::getenv("ZIA_FRENCH_PDF_DIR"); dir && *dir) {
            Folder = dir;
        } else {
            // One folder per test: tests run in parallel processes.
            Scratch.emplace("zia-french-pdf");
            Folder = Scratch->Folder();
        }
        // Creates a ZIA_FRENCH_PDF_DIR folder that does not exist yet; it is no error when the
        // folder is already there.
        std::filesystem::create_directories(Folder);
    }

    // Writes one report for a respondent to a PDF file and checks the file
    // with qpdf; returns its path.
    std::string Write(TReportHandler& report, const std::string& name, const std::string& responses)
    {
        // The settings, record and scorer are new for each call. Scoring comes after the responses
        // and after SetRespData, so that Score reads this respondent's answers.
        TDefaults settings;
        settings.ReportLanguage = ReportLanguageFrench;
        TRespData record;
        record.SetFirstName("Élise");
        record.SetLastName("Côté-Bélanger");
        record.SetIDNumber("QC-4521");
        record.SetGender("F");
        record.Age = 17;
        record.SetResponsesText(responses);
        TZIAScoreResp scorer;
        scorer.SetRespData(&record);
        scorer.Score();

        const std::string pdf = (Folder / name).string();
        // The calls follow a report run: bind the report to the output, then Prepare, then set its
        // destination and date. Only then is the output given its destination, the document, the
        // file name and the print job.
        TDirectOutput out(settings);
        report.SetOutput(&out);
        report.Prepare(&record, &scorer, &settings);
        report.SetDestination(TDestination::PDF);
        report.SetReportDate(2024, 12, 5);
        out.SetDestination(TDestination::PDF);
        out.PrepareDocument(&report);
        out.SetPDFFileName(pdf);
        out.RunPrintJob();

        int status = -1;
        // Standard error is merged into the result, so a failure message ends up in the test
        // output. The check needs both a zero status and qpdf's success line.
        const std::string check = RunCommand("qpdf --check '" + pdf + "' 2>&1", &status);
        EXPECT_EQ(status, 0) << check;
        EXPECT_NE(check.find("No syntax or stream encoding errors found"), std::string::npos) << check;
        return pdf;
    }

    static std::string Text(const std::string& pdf)
    {
        return RunCommand("pdftotext '" + pdf + "' - 2>/dev/null");
    }

    static int Pages(const std::string& pdf)
    {
        const std::string info = RunCommand("pdfinfo '" + pdf + "' 2>/dev/null");
        const auto at = info.find("Pages:");
        // atoi skips the spaces after "Pages:". The result is -1 when pdfinfo gave no such line,
        // for example when the file could not be read.
        return at == std::string::npos ? -1 : std::atoi(info.c_str() + at + 6);
    }
};

// Item i is 'B' when i*7 % 5 < 2: i=0 gives 0, so 'B'; i=1 gives 2, so 'A'; i=3 gives 1, so 'B'.
// That makes two 'B' answers in every five items. Missing items are marked '*' at 0, 11, 22, and
// so on. missing must be at most 14, since index 13*11 = 143 is the last item.
std::string Responses(int missing)
{
    std::string text;
    for (int i = 0; i < 144; ++i) text += (i * 7 % 5 < 2) ? 'B' : 'A';
    for (int i = 0; i < missing; ++i) text[i * 11] = '*';
    return text;
}

bool Has(const std::string& text, const std::string& piece) { return text.find(piece) != std::string::npos; }

}  // namespace

TEST_F(FrenchPdf, ExtendedReportKeepsItsAccentedLetters)
{
    TFrenchExtendedReportHandler report;
    const std::string pdf = Write(report, "rapport_approfondi.pdf", Responses(3));
    const std::string text = Text(pdf);
    for (const char* letter : {"é", "è", "à", "ç", "É", "Â", "ê", "ô", "î", "û"})
        EXPECT_TRUE(Has(text, letter)) << letter;
    for (const char* piece :
         {"Âge:", "Côté-Bélanger", "le 5 decembre, 2024", "Échelle", "Graphique percentile féminin",
          "Qu-est ce que c'est?", "Exemples de Profession", "Code CNP", "Rapport approfondi IZIP",
          "Rapport de Élise", "Droits d'auteur © 2019 par", "Similarité", "Intérêts Professionnels",
          "Résumé du rapport pour le conseiller/la conseillère"})
        EXPECT_TRUE(Has(text, piece)) << piece;
    // Title page, three pages of the report's own, top groups, three group
    // pages and the summary make at least ten; the counsellor's summary
    // follows on pages of its own.
    EXPECT_GE(Pages(pdf), 11);
}

TEST_F(FrenchPdf, BasicReport)
{
    TFrenchBasicReportHandler report;
    const std::string pdf = Write(report, "rapport_de_base.pdf", Responses(0));
    const std::string text = Text(pdf);
    for (const char* piece :
         {"Rapport de base", "Votre Profil IZIP", "Description des échelles", "Soins de plantes ou d'animaux",
          "Indices de validité", "Index de fiabilité:", "Pourcentage d'énoncés ratés:"})
        EXPECT_TRUE(Has(text, piece)) << piece;
    EXPECT_GE(Pages(pdf), 5);
}

TEST_F(FrenchPdf, ErrorReportIsTwoPages)
{
    TFrenchErrorReportHandler report;
    // Twelve answers are blanked, at items 0 to 121 in steps of 11. The error report names that
    // count in "Vos réponses à 12 items".
    const std::string pdf = Write(report, "rapport_des_erreurs.pdf", Responses(12));
    const std::string text = Text(pdf);
    EXPECT_EQ(Pages(pdf), 2);
    for (const char* piece : {"Rapport des Erreurs", "Vos réponses à 12 items", "Numéro d'item", "Réponses",
                              "Rapport des erreurs (IZIP)"})
        EXPECT_TRUE(Has(text, piece)) << piece;
    EXPECT_FALSE(Has(text, "1997 - 2018"));
}
