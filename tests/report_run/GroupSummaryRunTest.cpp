// The group summary run without its windows, over real respondent files: the
// rows in the list's order, a respondent held by another workstation (a
// second process) left out without a question, a record changed elsewhere
// read as it is when its turn comes, one PDF file named as given, Abort
// leaving no file, and the comma-delimited export read back.
#include <gtest/gtest.h>

#include "ReportRunSupport.h"
#include "app/ZiaError.h"
#include "support/ScratchDir.h"
#include "support/ToolCheck.h"
#include "output/DirectOutput.h"
#include "support/PdfTools.h"
#include "report_run/GroupSummaryRun.h"
#include "report_run/ReportRun.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// The dialog's part: counts what it is told, and stops the run at a chosen
// call of StopRequested (0: never).
class TScriptedProgress : public TGroupRunProgress {
public:
    void SetProgress(int percent) override { Percents.push_back(percent); }
    void SetProgressLabel(const std::string& text) override { Labels.push_back(text); }
    void ShowRespondent(int number, int total, const std::string& name) override
    {
        Names.push_back(name);
        Totals.push_back(total);
        if (OnRespondent) OnRespondent(number);
    }
    bool StopRequested() override { return StopAt > 0 && ++Asked >= StopAt; }
    int StopAt = 0;
    int Asked = 0;
    std::vector<int> Percents, Totals;
    std::vector<std::string> Labels, Names;
    std::function<void(int number)> OnRespondent;
};

std::vector<std::string> Lines(const std::string& file)
{
    std::ifstream in(file, std::ios::binary);
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

// The fields of one comma-delimited line (quotes doubled inside quotes).
std::vector<std::string> Fields(const std::string& line)
{
    std::vector<std::string> fields(1);
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quoted && c == '"' && i + 1 < line.size() && line[i + 1] == '"') fields.back() += line[++i];
        else if (c == '"') quoted = !quoted;
        else if (c == ',' && !quoted) fields.emplace_back();
        else fields.back() += c;
    }
    return fields;
}

class GroupSummaryRunTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Output = Dir.Path() + "output";
        fs::create_directories(Output);
        Settings = ReportSettings(Output);
        File = Dir.Path() + "group.DAT";
        MakeRespondentFile(File,
                           {Person("Jones", "Ann", "101", "F", 17), Person("Smith", "John", "102", "M", 18),
                            Person("Brown", "Carl", "103", "M", 16), ScalesOnly("Scales"),
                            WithBlanks(Person("Gaps", "Ida", "105"), 30)});
    }
    TScratchDir Dir{"zia-groupsummary"};
    std::string Output, File;
    TDefaults Settings;
    TDirectOutput Direct{Settings};
    TDirectReportOutput Reports{Direct, nullptr};
};

TEST_F(GroupSummaryRunTest, RowsInListOrderALockedRecordLeftOutAndOnePDFNamedAsGiven)
{
    // The list's order (sorted by name, say), one row not selected, and a
    // row whose record has gone.
    TListRows rows({"00003", "00001", "00004", "00002", "00099", "00005"});
    rows.Chosen[3] = 0;
    // Without a question function the store answers "Try again?" with No,
    // as the database window makes it do for this run.
    TZIAStore store;
    store.Open(File);
    TScriptedProgress progress;
    TGroupSummaryRun run(Settings, &Reports);
    run.Progress = &progress;
    run.RowName = [&](int row) { return "row " + rows.Keys[std::size_t(row)]; };
    run.PDFFileName = "summary";
    {
        TOtherWorkstation other(File, "00001");
        EXPECT_TRUE(run.Gather(store, rows));
    }
    EXPECT_TRUE(rows.Errors.empty()) << rows.Errors.front();
    std::vector<std::string> reported;
    for (const TGroupRow& row : run.Summary().Rows()) reported.push_back(row.FullName);
    EXPECT_EQ(reported, (std::vector<std::string>{"Carl Brown", "Sam Scales", "Ida Gaps"}));
    ASSERT_EQ(run.Summary().LeftOut().size(), 2u);
    EXPECT_EQ(run.Summary().LeftOut()[0].Name, "row 00001");
    EXPECT_EQ(run.Summary().LeftOut()[0].Reason, TLeftOutReason::Locked);
    EXPECT_EQ(run.Summary().LeftOut()[1].Name, "row 00099");
    EXPECT_EQ(run.Summary().LeftOut()[1].Reason, TLeftOutReason::Unreadable);
    EXPECT_FALSE(run.Summary().LeftOut()[1].Detail.empty());
    // Gaps has too many unscorable responses: a row, but not in the group tables.
    EXPECT_EQ(run.Summary().GroupCount(), 2);
    EXPECT_EQ(run.Read(), 5);
    EXPECT_EQ(progress.Totals, std::vector<int>(5, 5));
    EXPECT_EQ(progress.Names.back(), "Ida Gaps");
    EXPECT_EQ(progress.Percents.back(), 100);
    EXPECT_EQ(run.Summary().FileName, "group.DAT");

    // Every lock was given back.
    for (const char* key : {"00001", "00002", "00003", "00004", "00005"}) {
        const std::int32_t ref = store.Find(key);
        EXPECT_NO_THROW(store.LockRecord(ref)) << key;
        store.UnlockRecord(ref);
    }
    store.Close();

    // One report, one file, the name as given (in the output folder, ".PDF" added).
    ASSERT_TRUE(run.Write(TDestination::PDF));
    EXPECT_EQ(Listing(Output), std::vector<std::string>{"summary.PDF"});
    const std::string pdf = Output + "/summary.PDF";
    EXPECT_EQ(run.PDFFile(), pdf);
    if (HaveProgram("qpdf")) {
        int status = -1;
        RunCommand("qpdf --check '" + pdf + "' >/dev/null 2>&1", &status);
        EXPECT_EQ(status, 0);
    }
    const std::string text = PdfText(pdf);
    EXPECT_NE(text.find("ZIA Group Summary"), std::string::npos) << text;
    for (const char* name : {"Brown", "Scales", "Gaps", "row 00001"})
        EXPECT_NE(text.find(name), std::string::npos) << name;
    EXPECT_EQ(progress.Labels.front(), "Reading respondents");
    EXPECT_NE(std::find(progress.Labels.begin(), progress.Labels.end(), "Writing report"),
              progress.Labels.end());
}

TEST_F(GroupSummaryRunTest, ARecordChangedElsewhereIsReadAsItIsWhenItsTurnComes)
{
    TListRows rows({"00001", "00002", "00003"});
    TZIAStore store;
    store.Open(File);
    TScriptedProgress progress;
    // While the first is counted, another workstation renames the third.
    progress.OnRespondent = [&](int number) {
        if (number != 1) return;
        TZIAStore other;
        other.Open(File);
        const std::int32_t ref = other.Find("00003");
        TRespData record;
        other.LockRecord(ref);
        other.Read(record, ref);
        record.SetLastName("Renamed");
        other.Update(record, ref);
        other.UnlockRecord(ref);
        other.Close();
    };
    TGroupSummaryRun run(Settings, &Reports);
    run.Progress = &progress;
    ASSERT_TRUE(run.Gather(store, rows));
    store.Close();
    ASSERT_EQ(run.Summary().Rows().size(), 3u);
    EXPECT_EQ(run.Summary().Rows()[2].FullName, "Carl Renamed");
}

TEST_F(GroupSummaryRunTest, AbortWhileReadingOrWritingLeavesNoFile)
{
    const struct {
        const char* When;
        int StopAt;  // the call of StopRequested that answers true
        bool Gathered;
    } cases[] = {
        {"before the first respondent", 1, false},
        {"after the second respondent", 3, false},
        {"at the first page of the print job", 7, true},
    };
    for (const auto& c : cases) {
        TListRows rows({"00001", "00002", "00003", "00004", "00005"});
        TZIAStore store;
        store.Open(File);
        TScriptedProgress progress;
        progress.StopAt = c.StopAt;
        TGroupSummaryRun run(Settings, &Reports);
        run.Progress = &progress;
        run.PDFFileName = Output + "/Stopped.pdf";
        const bool gathered = run.Gather(store, rows);
        store.Close();
        EXPECT_EQ(gathered, c.Gathered) << c.When;
        if (gathered) {
            EXPECT_FALSE(run.Write(TDestination::PDF)) << c.When;
        }
        EXPECT_TRUE(fs::is_empty(Output)) << c.When;
    }
}

TEST_F(GroupSummaryRunTest, TheExportHasAHeadingARowEachAndTheGroupRowsThroughATemporaryFile)
{
    TListRows rows({"00001", "00002", "00003", "00004", "00005"});
    TZIAStore store;
    store.Open(File);
    TGroupSummaryRun run(Settings, nullptr);
    ASSERT_TRUE(run.Gather(store, rows));
    store.Close();
    EXPECT_THROW(run.Write(TDestination::PDF), ZiaError);

    const std::string csv = Output + "/group.CSV";
    std::ofstream(csv) << "an older export";
    WriteGroupSummaryFile(run.Summary(), csv);
    EXPECT_EQ(Listing(Output), std::vector<std::string>{"group.CSV"});
    const std::vector<std::string> lines = Lines(csv);
    // Heading, five rows, a blank line, a heading and 12 scales, a blank
    // line, a heading and 12 occupational groups.
    ASSERT_EQ(lines.size(), 1u + 5 + 1 + 13 + 1 + 13);
    EXPECT_EQ(lines[0].rfind("\xEF\xBB\xBF", 0), 0u);
    const char* names[] = {"Jones", "Smith", "Brown", "Scales", "Gaps"};
    const std::size_t columns = Fields(lines[0]).size();
    for (int i = 0; i < 5; ++i) {
        const std::vector<std::string> fields = Fields(lines[std::size_t(i + 1)]);
        EXPECT_EQ(fields[0].rfind(names[i], 0), 0u) << lines[std::size_t(i + 1)];
        EXPECT_EQ(fields.size(), columns) << lines[std::size_t(i + 1)];
    }
    EXPECT_TRUE(lines[6].empty());
    EXPECT_EQ(Fields(lines[8]).front(), "Arts and Crafts") << lines[8];
    EXPECT_TRUE(lines[20].empty());
    // The group rows count the four in the group tables (not Gaps).
    EXPECT_EQ(Fields(lines[8]).back(), "4") << lines[8];
    // Readable as any file the program writes, not private as a temporary one.
    const std::string plain = Output + "/plain";
    std::ofstream(plain) << "x";
    EXPECT_EQ(fs::status(csv).permissions(), fs::status(plain).permissions());
    fs::remove(plain);

    // A file that cannot be written leaves nothing behind, and an existing
    // file (here a folder in the way) as it was.
    const struct {
        std::string File;
        int Code;
    } failures[] = {{Dir.Path() + "missing/group.CSV", 3521}, {Output + "/folder.CSV", 3522}};
    fs::create_directories(Output + "/folder.CSV");
    for (const auto& f : failures) {
        try {
            WriteGroupSummaryFile(run.Summary(), f.File);
            ADD_FAILURE() << f.File << " was written";
        } catch (const ZiaError& e) {
            EXPECT_EQ(e.Code, f.Code) << e.what();
        }
        EXPECT_EQ(Listing(Output), (std::vector<std::string>{"folder.CSV", "group.CSV"})) << f.File;
    }
}

}  // namespace

// LibreOffice reads the export as a spreadsheet: accented names whole, the
// byte-order mark not taken for text, a name that looks like a formula left
// as text, and the numbers as written.
TEST_F(GroupSummaryRunTest, LibreOfficeReadsTheExport)
{
    if (!HaveProgram("soffice")) ZIA_MISSING_TOOL("soffice (LibreOffice) is not installed");
    TGroupSummary summary;
    TZIAScoreResp scorer;
    for (const char* last : {"Côté", "=1+1"}) {
        TRespData record = Person(last, "Zoé", "7", "F", 15);
        scorer.SetRespData(&record);
        scorer.Score();
        summary.Add(record, scorer, Settings);
    }
    summary.Finish();
    const std::string csv = Output + "/class.CSV";
    WriteGroupSummaryFile(summary, csv);

    int status = -1;
    RunCommand("cd '" + Output + "' && timeout 300 soffice -env:UserInstallation=file://" + Dir.Path() +
                   "lo-profile --headless --norestore --infilter=CSV:44,34,76,1 --convert-to "
                   "'csv:Text - txt - csv (StarCalc):44,34,76,1' --outdir back class.CSV >/dev/null 2>&1",
               &status);
    ASSERT_EQ(status, 0);
    const std::vector<std::string> lines = Lines(Output + "/back/class.csv");
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(Fields(lines[0]).front(), "Last name");
    const std::vector<std::string> first = Fields(lines[1]);
    const std::vector<std::string> second = Fields(lines[2]);
    ASSERT_GT(first.size(), 8u);
    EXPECT_EQ(first[0], "Côté");
    EXPECT_EQ(first[1], "Zoé");
    EXPECT_EQ(first[5], "15");
    EXPECT_EQ(first[7], ScaleNames[summary.Rows()[0].TopScales[0] - 1]);
    EXPECT_EQ(first[8], std::to_string(summary.Rows()[0].Percent[summary.Rows()[0].TopScales[0] - 1]));
    // Never worked out as a formula.
    EXPECT_NE(second[0], "2");
    EXPECT_NE(second[0].find("=1+1"), std::string::npos) << second[0];
}
