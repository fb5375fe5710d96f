// The report run without its windows: the generator by type and language,
// the error report rule, one numbered PDF file per report over a real
// respondent file, and what a failing job does to the run.
#include <gtest/gtest.h>

#include "ReportRunSupport.h"
#include "app/ZiaError.h"
#include "support/ScratchDir.h"
#include "output/DirectOutput.h"
#include "support/PdfTools.h"
#include "output/pdf/PdfWriter.h"
#include "report_run/ReportRun.h"

#include <filesystem>
#include <typeinfo>

namespace fs = std::filesystem;

namespace {

// typeid on a dereferenced pointer names the object's dynamic class when TReportHandler is
// polymorphic, which lets the checks below match class names; a null pointer gives "none" instead
// of being dereferenced.
std::string HandlerName(const TReportHandler* handler) { return handler ? typeid(*handler).name() : "none"; }

// Each test gets its own scratch folder with an empty output subfolder, settings that send reports
// there, and the path of group.DAT, which a test must fill with MakeRespondentFile before calling
// RunPDF.
class ReportRunTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Dir.Path() is joined by plain concatenation here and throughout, so these paths depend
        // on it ending in a separator.
        Output = Dir.Path() + "output";
        fs::create_directories(Output);
        // ReportSettings allows 7 missing items and sets MissingResponses to 0; the error report
        // cases below are built on those two values.
        Settings = ReportSettings(Output);
        File = Dir.Path() + "group.DAT";
    }
    // A run over the file's respondents: Yes writes the report with the
    // destination given, except for the last names in no.
    int RunPDF(TReportRun& run, TListRows& rows, const std::vector<std::string>& no = {})
    {
        // Each call opens its own store and closes it before returning the count, so later checks
        // in a test open the file with nothing from the run still open.
        TZIAStore store;
        store.Open(File);
        TDestination destination = TDestination::PDF;
        // RunReportRows asks the callback about each selected row and returns how many reports
        // were generated; the tests show that a No answer, and a job whose file could not be
        // written, both leave that count unchanged.
        const int generated = RunReportRows(store, rows, run, destination,
                                            [&](TReportRun& r, const TRespData& record, TDestination& shown) {
                                                Asked.push_back(record.LastName());
                                                // A name in no is answered No before Begin, so that
                                                // respondent gets neither a job nor a file number.
                                                for (const std::string& name : no)
                                                    if (record.LastName() == name) return TReportAnswer::No;
                                                // Begin, the job and End make one report; a failed
                                                // job, as the later tests show, leaves ReportCount
                                                // as it was, so the next report reuses its number.
                                                r.Begin(shown);
                                                r.RunDirectJob();
                                                r.End();
                                                return TReportAnswer::Yes;
                                            });
        store.Close();
        return generated;
    }

    TScratchDir Dir{"zia-reportrun"};
    std::string Output, File;
    TDefaults Settings;
    std::vector<std::string> Asked;
};

TEST_F(ReportRunTest, GeneratorByTypeAndLanguage)
{
    struct Case {
        int Type, Language;
        const char* Report;
        const char* Error;  // nullptr: no error generator (Data)
        const char* Suffix;
    };
    // Type 1 has a handler per language, type 2 shares one handler between languages 0 and 1, and
    // type 3 uses the same handler for every language and has no error handler.
    const Case cases[] = {
        {1, 0, "TUSExtendedReportHandler", "TErrorReportHandler", " - Extended Report"},
        {1, 1, "TCNExtendedReportHandler", "TErrorReportHandler", " - Extended Report"},
        {1, 2, "TFrenchExtendedReportHandler", "TFrenchErrorReportHandler", " - Extended Report"},
        {2, 0, "TBasicReportHandler", "TErrorReportHandler", " - Basic Report"},
        {2, 1, "TBasicReportHandler", "TErrorReportHandler", " - Basic Report"},
        {2, 2, "TFrenchBasicReportHandler", "TFrenchErrorReportHandler", " - Basic Report"},
        {3, 0, "TDataReportHandler", nullptr, " - Data Report"},
        {3, 2, "TDataReportHandler", nullptr, " - Data Report"},
    };
    TDirectOutput direct(Settings);
    TDirectReportOutput output(direct, nullptr);
    for (const Case& c : cases) {
        // The run takes the language from Settings when it is built, so the language is set before
        // each construction.
        Settings.ReportLanguage = c.Language;
        TReportRun run(c.Type, Settings, output);
        const std::string report = HandlerName(&run.ReportHandler());
        // The mangled name ends with the class name; a French handler's name also holds the English one.
        EXPECT_TRUE(report.ends_with(c.Report)) << c.Type << "/" << c.Language << ": " << report;
        if (c.Error)
            EXPECT_TRUE(HandlerName(run.ErrorHandler()).ends_with(c.Error)) << c.Type << "/" << c.Language;
        else EXPECT_EQ(run.ErrorHandler(), nullptr);
        EXPECT_EQ(TReportRun::CaptionSuffix(c.Type), c.Suffix);
    }
    // Types outside 1 to 3 must throw from the constructor, including 4, the type the group
    // summary uses through its own run.
    for (int bad : {0, 4, -1}) {
        try {
            TReportRun run(bad, Settings, output);
            ADD_FAILURE() << "type " << bad << " was taken";
        } catch (const std::exception& e) {
            EXPECT_NE(std::string(e.what()).find("Invalid report type"), std::string::npos) << e.what();
        }
    }
}

// With at most 7 missing items allowed, 7 blanks are not flagged and 8 are; the scales-only record
// has every response blank yet is not flagged, since its scale scores were entered by hand.
TEST_F(ReportRunTest, ErrorReportAtOneMoreThanMaximumMissingItemsNeverForScaleScores)
{
    struct Case {
        TRespData Record;
        bool Flagged;
    };
    const Case cases[] = {
        {WithBlanks(Person("AtLimit"), 7), false},
        {WithBlanks(Person("PastLimit"), 8), true},
        {ScalesOnly("Scales"), false},
        {Person("Whole"), false},
    };
    TDirectOutput direct(Settings);
    TDirectReportOutput output(direct, nullptr);
    TReportRun basic(ReportTypeBasic, Settings, output);
    TReportRun data(ReportTypeData, Settings, output);
    for (const Case& c : cases) {
        TRespData record = c.Record;
        basic.Bind(record);
        EXPECT_EQ(basic.Error, c.Flagged) << record.LastName();
        basic.Begin(TDestination::PDF);
        // A flagged respondent gets the error report in a Basic run, the
        // Data report (without its scores) in a Data run.
        EXPECT_EQ(basic.Generator(), c.Flagged ? basic.ErrorHandler() : &basic.ReportHandler())
            << record.LastName();
        basic.End();
        data.Bind(record);
        EXPECT_EQ(data.Error, c.Flagged);
        data.Begin(TDestination::PDF);
        EXPECT_EQ(data.Generator(), &data.ReportHandler());
        data.End();
    }
    // No job was run, yet each of the four Begin and End pairs was counted.
    EXPECT_EQ(basic.ReportCount, 4);
}

TEST_F(ReportRunTest, OneNumberedPDFPerReportAndANoUsesNoNumber)
{
    // Four respondents: Smith is answered No, and Adams has 20 blanks, past the 7 allowed, so
    // Adams gets the error report in this Basic run.
    MakeRespondentFile(File, {Person("Jones", "Ann"), Person("Smith", "John", "", "M"),
                              Person("Brown", "Carl"), WithBlanks(Person("Adams", "Dora"), 20)});
    TDirectOutput direct(Settings);
    TDirectReportOutput output(direct, nullptr);
    TReportRun run(ReportTypeBasic, Settings, output);
    // The number goes before the extension: Out.pdf becomes Out_1.pdf, Out_2.pdf and so on.
    run.PDFFileName = Output + "/Out.pdf";
    TListRows rows({"00001", "00002", "00003", "00004"});
    // Three of four are generated; Smith's No takes no number, so Brown is Out_2 and Adams Out_3,
    // and no Out_4 appears.
    EXPECT_EQ(RunPDF(run, rows, {"Smith"}), 3);
    EXPECT_TRUE(rows.Errors.empty()) << rows.Errors.front();
    EXPECT_EQ(Asked, (std::vector<std::string>{"Jones", "Smith", "Brown", "Adams"}));
    EXPECT_FALSE(fs::exists(Output + "/Out_4.pdf"));
    const struct {
        const char* File;
        const char* Name;
        const char* Title;
    } expected[] = {{"Out_1.pdf", "Jones", "Basic Report"},
                    {"Out_2.pdf", "Brown", "Basic Report"},
                    {"Out_3.pdf", "Adams", "Error Report"}};
    for (const auto& e : expected) {
        const std::string pdf = Output + "/" + e.File;
        ASSERT_TRUE(fs::exists(pdf)) << pdf;
        const std::string text = PdfText(pdf);
        EXPECT_NE(text.find(e.Name), std::string::npos) << e.File;
        EXPECT_NE(text.find(e.Title), std::string::npos) << e.File;
        if (HaveProgram("qpdf")) {
            int status = -1;
            RunCommand("qpdf --check '" + pdf + "' >/dev/null 2>&1", &status);
            EXPECT_EQ(status, 0) << pdf;
        }
    }
    // Every record lock was given back.
    TZIAStore other;
    // A second store locks each record in turn; a throw would mean the run still held that
    // respondent's lock.
    other.Open(File);
    for (const std::string& key : rows.Keys) {
        const std::int32_t ref = other.Find(key);
        EXPECT_NO_THROW(other.LockRecord(ref)) << key;
        other.UnlockRecord(ref);
    }
    other.Close();
}

// The name's folder REPORTS does not exist but reports does; the run writes into reports, keeps
// the file name's own case, and creates no REPORTS folder.
TEST_F(ReportRunTest, AnUpperCasedFolderIsFoundInAnotherCase)
{
    MakeRespondentFile(File, {Person("Jones", "Ann")});
    fs::create_directories(Dir.Path() + "reports");
    TDirectOutput direct(Settings);
    TDirectReportOutput output(direct, nullptr);
    TReportRun run(ReportTypeData, Settings, output);
    run.PDFFileName = Dir.Path() + "REPORTS/GROUP.PDF";
    TListRows rows({"00001"});
    EXPECT_EQ(RunPDF(run, rows), 1);
    EXPECT_TRUE(fs::exists(Dir.Path() + "reports/GROUP_1.PDF"));
    EXPECT_FALSE(fs::exists(Dir.Path() + "REPORTS"));
    // A name without a folder goes to the output folder.
    TReportRun plain(ReportTypeData, Settings, output);
    plain.PDFFileName = "GROUP.PDF";
    // MakePDFFileName numbers with ReportCount as it stands: 2 gives GROUP_2.PDF, and the bare
    // name is placed in the settings' output folder.
    plain.ReportCount = 2;
    EXPECT_EQ(plain.MakePDFFileName(), Output + "/GROUP_2.PDF");
    plain.PDFFileName.clear();
    EXPECT_EQ(plain.MakePDFFileName(), "");
}

TEST_F(ReportRunTest, AJobThatFailsNamesTheFileAndTheRunGoesOn)
{
    MakeRespondentFile(File, {Person("Jones", "Ann"), Person("Brown", "Carl")});
    const std::string readOnly = Dir.Path() + "locked";
    fs::create_directories(readOnly);
    // Read and execute only, so no file can be created inside.
    fs::permissions(readOnly, fs::perms::owner_read | fs::perms::owner_exec);
    for (const std::string& folder : {Dir.Path() + "missing", readOnly}) {
        if (folder == readOnly && ::geteuid() == 0) continue;  // root writes anywhere
        TDirectOutput direct(Settings);
        TDirectReportOutput output(direct, nullptr);
        TReportRun run(ReportTypeBasic, Settings, output);
        run.PDFFileName = folder + "/Out.pdf";
        TListRows rows({"00001", "00002"});
        Asked.clear();
        EXPECT_EQ(RunPDF(run, rows), 0) << folder;
        EXPECT_EQ(Asked.size(), 2u) << folder;
        ASSERT_EQ(rows.Errors.size(), 2u) << folder;
        EXPECT_NE(rows.Errors[0].find(folder + "/Out_1.pdf"), std::string::npos) << rows.Errors[0];
        // A report that was not written leaves its number to the next one.
        EXPECT_NE(rows.Errors[1].find(folder + "/Out_1.pdf"), std::string::npos) << rows.Errors[1];
        EXPECT_EQ(run.ReportCount, 0);
        EXPECT_TRUE(fs::is_empty(Output));
    }
}

TEST_F(ReportRunTest, AFailedReportUsesNoNumberAndARunCanNumberOnFromAnEarlierOne)
{
    MakeRespondentFile(File, {Person("Jones", "Ann"), Person("Smith", "John"), Person("Brown", "Carl")});
    TDirectOutput direct(Settings);
    TDirectReportOutput output(direct, nullptr);
    // The second report's file cannot be written (a full disk, say).
    int jobs = 0;
    // The hook is called at each step of writing a PDF file; counting Create steps numbers the
    // jobs, and the second job's Write fails with ENOSPC. Jones writes RO_1, Smith's job fails as
    // RO_2, and Brown then takes RO_2 because the failed report used no number.
    const TPdfFileFault previous = SetPdfFileFault([&jobs](TPdfFileStep step) {
        if (step == TPdfFileStep::Create) ++jobs;
        return jobs == 2 && step == TPdfFileStep::Write ? ENOSPC : 0;
    });
    TReportRun run(ReportTypeData, Settings, output);
    run.PDFFileName = Output + "/RO.PDF";
    TListRows rows({"00001", "00002", "00003"});
    EXPECT_EQ(RunPDF(run, rows), 2);
    // The previous hook is put back before any ASSERT can end the test early and leave the fault
    // in place.
    SetPdfFileFault(previous);
    ASSERT_EQ(rows.Errors.size(), 1u);
    // The error names RO_2.PDF, the file Smith's report failed to write, which Brown's report then
    // took.
    EXPECT_NE(rows.Errors[0].find(Output + "/RO_2.PDF"), std::string::npos) << rows.Errors[0];
    EXPECT_EQ(Listing(Output), (std::vector<std::string>{"RO_1.PDF", "RO_2.PDF"}));
    EXPECT_NE(PdfText(Output + "/RO_2.PDF").find("Brown"), std::string::npos);
    // A later run of the same command line numbers on from where this one stopped.
    TReportRun later(ReportTypeBasic, Settings, output);
    later.PDFFileName = run.PDFFileName;
    // Copying ReportCount 2 into the new run makes its first file RO_3.PDF.
    later.ReportCount = run.ReportCount;
    TListRows again({"00001"});
    EXPECT_EQ(RunPDF(later, again), 1);
    EXPECT_EQ(Listing(Output), (std::vector<std::string>{"RO_1.PDF", "RO_2.PDF", "RO_3.PDF"}));
    EXPECT_NE(PdfText(Output + "/RO_3.PDF").find("Basic Report"), std::string::npos);
}

TEST_F(ReportRunTest, TheClosingMessage)
{
    EXPECT_EQ(ReportsGeneratedText(1), "1 report generated.");
    EXPECT_EQ(ReportsGeneratedText(3), "3 reports generated.");
}

}  // namespace
