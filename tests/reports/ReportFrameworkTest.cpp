/*
 * Checks the shared report handler and the four generators by binding each handler to a
 * TReportFixture, whose TRecordingWriter keeps every output call, and then comparing the recorded
 * calls, their order, texts, sizes and styles with what the report should write. A handler reads
 * its record, scorer and settings through the pointers Prepare or Bind gives it, so a test can
 * change f.Settings after binding and the handler sees the change. Progress is watched through a
 * TProgressRecorder set as the handler's ProgressForm. FormatSettings is process-wide state, so a
 * test that changes it puts the saved copy back before it ends.
 */
#include <gtest/gtest.h>

#include "app/FormatSettings.h"
#include "app/ZiaError.h"
#include "report_run/ReportChoice.h"
#include "reports/ReportTestSupport.h"
#include "reports/BasicReportHandler.h"
#include "reports/DataReportHandler.h"
#include "reports/ErrorReportHandler.h"
#include "reports/english/CNExtendedReportHandler.h"
#include "reports/english/USExtendedReportHandler.h"

namespace {

// Records what a handler reports to its progress dialog, in order, and counts the busy calls, so
// tests can check the gauge without any window.
class TProgressRecorder : public TReportProgress {
public:
    std::vector<int> Values;
    std::vector<std::string> Labels;
    int Busy = 0;
    void SetProgress(int percent) override { Values.push_back(percent); }
    void SetProgressLabel(const std::string& text) override { Labels.push_back(text); }
    void ShowBusy() override { ++Busy; }
};

// Every field is set away from its starting value before Prepare, so each check after it shows
// that Prepare reset it: step 0, progress 0, page 1, destination Screen. Languages 1 and 4 are the
// Canadian cases, and Prepare's result equals the CanadianConventions it sets.
TEST(ReportHandler, ResetAndPrepareSetTheEditionByLanguage)
{
    struct Case {
        int Language;
        bool Canadian;
    };
    for (const Case c : {Case{0, false}, Case{1, true}, Case{2, false}, Case{3, false}, Case{4, true}}) {
        TReportFixture f("M", c.Language);
        TReportHandler handler;
        handler.StepIndex = 7;
        handler.Progress = 50;
        handler.PageNumber = 9;
        handler.Destination = TDestination::PDF;
        EXPECT_EQ(handler.Prepare(&f.Record, &f.Scorer, &f.Settings), c.Canadian) << c.Language;
        EXPECT_EQ(handler.CanadianConventions, c.Canadian);
        EXPECT_EQ(handler.StepIndex, 0);
        EXPECT_EQ(handler.Progress, 0);
        EXPECT_EQ(handler.PageNumber, 1);
        EXPECT_EQ(handler.Destination, TDestination::Screen);
        EXPECT_EQ(handler.RespData, &f.Record);
        EXPECT_EQ(handler.Scorer, &f.Scorer);
        EXPECT_EQ(handler.Settings, &f.Settings);
    }
}

// The match is exact and case-sensitive. "f", an empty code or any other code falls to "Not
// Specified" in English and to "?" in French.
TEST(ReportHandler, GenderTexts)
{
    TReportHandler handler;
    EXPECT_EQ(handler.GenderText("M"), "Male");
    EXPECT_EQ(handler.GenderText("F"), "Female");
    EXPECT_EQ(handler.GenderText("f"), "Not Specified");
    EXPECT_EQ(handler.GenderText(""), "Not Specified");
    EXPECT_EQ(handler.GenderText("X"), "Not Specified");
    EXPECT_EQ(handler.FrenchGenderText("M"), "masculin");
    EXPECT_EQ(handler.FrenchGenderText("F"), "féminin");
    EXPECT_EQ(handler.FrenchGenderText("m"), "?");
}

// CounsellorStem returns the word without its ending, and the caller adds "or" or "or's". Canadian
// conventions with a capital give "Counsell", which with "or's" makes "Counsellor's". Otherwise
// the stem has one l, as in "counselor".
TEST(ReportHandler, WordChoicesByEditionAndGender)
{
    TReportHandler handler;
    handler.CanadianConventions = true;
    EXPECT_EQ(handler.CounsellorStem(false) + "or", "counsellor");
    EXPECT_EQ(handler.CounsellorStem(true) + "or's", "Counsellor's");
    handler.CanadianConventions = false;
    EXPECT_EQ(handler.CounsellorStem(false) + "or", "counselor");
    EXPECT_EQ(handler.CounsellorStem(true) + "or", "Counselor");

    EXPECT_EQ(handler.HisHer("F", false), "her");
    EXPECT_EQ(handler.HisHer("M", true), "His");
    EXPECT_EQ(handler.HisHer("", false), "his");   // unspecified reads as male
    EXPECT_EQ(handler.HisHer("f", false), "his");  // only "F" exactly is female
    EXPECT_EQ(handler.MenWomen("F", true), "Women");
    EXPECT_EQ(handler.MenWomen("X", false), "men");
    EXPECT_EQ(handler.HommesFemmes("F", false), "femmes");
    EXPECT_EQ(handler.HommesFemmes("M", true), "Hommes");
    EXPECT_EQ(handler.ChooseWord("", "", true, true), "");
}

// The fixture's settings are bound by pointer, so setting f.Settings.ReportLanguage further down
// switches the date to French without calling Prepare again.
TEST(ReportHandler, ReportDateInEnglishAndFrench)
{
    TReportFixture f("M", ReportLanguageUS);
    TReportHandler handler;
    handler.Prepare(&f.Record, &f.Scorer, &f.Settings);
    handler.SetReportDate(2024, 3, 5);
    EXPECT_EQ(handler.FormatReportDate(), "March 5, 2024");
    handler.SetReportDate(2024, 12, 25);
    EXPECT_EQ(handler.FormatReportDate(), "December 25, 2024");

    // The English month comes from the user's regional settings.
    const TFormatSettings saved = FormatSettings();
    // LongMonthNames is zero-based while SetReportDate takes month 3 for March, so index 2 is the
    // name that March 5 prints.
    TFormatSettings local = saved;
    local.LongMonthNames[2] = "Maerz";
    SetFormatSettings(local);
    handler.SetReportDate(2024, 3, 5);
    EXPECT_EQ(handler.FormatReportDate(), "Maerz 5, 2024");
    // Restored here so later tests see the regional month names again.
    SetFormatSettings(saved);

    f.Settings.ReportLanguage = ReportLanguageFrench;
    handler.SetReportDate(2024, 12, 5);
    EXPECT_EQ(handler.FormatReportDate(), "le 5 decembre, 2024");
    handler.SetReportDate(2023, 8, 31);
    EXPECT_EQ(handler.FormatReportDate(), "le 31 août, 2023");

    // Without a fixed date: today.
    handler.SetReportDate(0, 0, 0);
    f.Settings.ReportLanguage = ReportLanguageUS;
    const std::time_t now = std::time(nullptr);
    std::tm local_tm{};
    localtime_r(&now, &local_tm);
    EXPECT_NE(handler.FormatReportDate().find(std::to_string(local_tm.tm_year + 1900)), std::string::npos);
}

TEST(ReportHandler, StartSectionAddsTheDuplexPageOnlyForDirectOutputOnOddPages)
{
    struct Case {
        bool Check;
        TDestination Destination;
        int Page;
        bool Duplex;
    };
    // A duplex break is expected only when Check is set, the destination is not Screen, and the
    // page is odd. PDF on page 1 adds one, while PDF on page 4 and Printer on page 2 do not. The
    // plain PageBreak comes every time.
    const Case cases[] = {
        {true, TDestination::Printer, 9, true}, {true, TDestination::PDF, 1, true},
        {true, TDestination::Screen, 9, false}, {true, TDestination::PDF, 4, false},
        {false, TDestination::PDF, 9, false},   {true, TDestination::Printer, 2, false},
    };
    for (const Case& c : cases) {
        TRecordingWriter writer;
        TReportHandler handler(&writer);
        handler.Destination = c.Destination;
        handler.PageNumber = c.Page;
        handler.StartSection(c.Check);
        EXPECT_EQ(writer.Count("PageBreak"), 1);
        EXPECT_EQ(writer.Count("DuplexPageBreak"), c.Duplex ? 1 : 0)
            << c.Check << " " << static_cast<int>(c.Destination) << " " << c.Page;
    }
}

TEST(ReportHandler, PageHeaderLayout)
{
    TReportFixture f;
    TReportHandler handler;
    f.Bind(handler);
    handler.WritePageHeader("ZIA Basic Report", "Robin J Sample");
    const auto& calls = f.Writer.Calls;
    // The fixed date March 5, 2024 comes from the fixture. The header's own page break takes
    // PageNumber from 1 to 2.
    ASSERT_GE(calls.size(), 10u);
    EXPECT_EQ(calls[0].Op, "PageBreak");
    EXPECT_EQ(handler.PageNumber, 2);
    EXPECT_EQ(calls[1].Op, "ResetParagraph");
    EXPECT_EQ(calls[2].Op, "SetTab");
    EXPECT_EQ(calls[2].Kind, TAB_CENTER);
    EXPECT_TRUE(calls[2].Clear);
    // The centre tab is half the writer's 7.0-inch text width, the right tab sits at the full
    // width, and the rule under the header is a 7.0 by 0.01 box.
    EXPECT_DOUBLE_EQ(calls[2].A, 3.5);
    EXPECT_EQ(calls[3].Kind, TAB_RIGHT);
    EXPECT_FALSE(calls[3].Clear);
    EXPECT_DOUBLE_EQ(calls[3].A, 7.0);
    EXPECT_EQ(calls[4].Text, "ZIA Basic Report\tDate: March 5, 2024\tPage: 2");
    EXPECT_EQ(calls[4].Size, 8);
    EXPECT_EQ(calls[4].Style, STYLE_ITALIC);
    EXPECT_TRUE(calls[4].NewLine);
    EXPECT_EQ(calls[5].Op, "DrawBox");
    EXPECT_DOUBLE_EQ(calls[5].C, 7.0);
    EXPECT_DOUBLE_EQ(calls[5].D, 0.01);
    EXPECT_EQ(calls[6].Op, "GoToEnd");
    EXPECT_EQ(calls[7].Text, "Report for ");
    EXPECT_EQ(calls[7].Style, STYLE_ITALIC);
    EXPECT_FALSE(calls[7].NewLine);
    EXPECT_EQ(calls[8].Text, "Robin J Sample");
    EXPECT_EQ(calls[8].Style, STYLE_BOLD);
    EXPECT_EQ(calls[8].Size, 8);
    EXPECT_EQ(calls[9].Text, "");
    EXPECT_EQ(calls[9].Size, 0);
    EXPECT_TRUE(calls[9].NewLine);
    EXPECT_EQ(calls[10].Op, "EndBox");

    // No name: no name line; French: "Rapport de ".
    f.Writer.Clear();
    // Each header adds a page, so this call prints page 3 and the French one page 4. With no name,
    // the "Report for " line is left out.
    handler.WritePageHeader("ZIA Basic Report", "");
    EXPECT_EQ(f.Writer.FindText("Report for "), nullptr);
    EXPECT_NE(f.Writer.FindText("ZIA Basic Report\tDate: March 5, 2024\tPage: 3"), nullptr);
    f.Settings.ReportLanguage = ReportLanguageFrench;
    f.Writer.Clear();
    handler.WritePageHeader("Rapport de base", "Robin");
    EXPECT_NE(f.Writer.FindText("Rapport de "), nullptr);
    EXPECT_NE(f.Writer.FindText("Rapport de base\tDate: le 5 mars, 2024\tPage: 4"), nullptr);
}

TEST(ReportHandler, PublisherBlockAndCopyrightLineByLanguage)
{
    for (int language : {0, 1, 2, 3}) {
        TReportFixture f("M", language);
        TReportHandler handler;
        f.Bind(handler);
        handler.WritePublisherBlock("2019");
        const TPublisher& publisher = language == 1 || language == 2 ? CanadianPublisher() : USPublisher();
        const auto lines = f.Writer.Lines();
        ASSERT_EQ(lines.size(), 4u);
        EXPECT_EQ(lines[0], language == 2 ? "Droits d'auteur © 2019 par" : "Copyright © 2019 by");
        EXPECT_EQ(lines[1], publisher.Name);
        EXPECT_EQ(lines[2], publisher.Address1);
        EXPECT_EQ(lines[3], publisher.Address2);
        EXPECT_EQ(f.Writer.Calls.front().Op, "SetParagraph");
        EXPECT_EQ(f.Writer.Calls.front().Kind, ALIGN_CENTER);
        for (const auto& call : f.Writer.Only("WriteText")) {
            EXPECT_EQ(call.Style, STYLE_ITALIC);
            EXPECT_EQ(call.Size, 0);
        }
        EXPECT_EQ(f.Writer.Calls.back().Op, "EndBox");

        f.Writer.Clear();
        handler.WriteCopyrightLine("1997 - 2018");
        const auto tabs = f.Writer.Only("SetTab");
        ASSERT_EQ(tabs.size(), 1u);
        EXPECT_EQ(tabs[0].Kind, TAB_RIGHT);
        EXPECT_DOUBLE_EQ(tabs[0].A, 7.0);
        const auto text = f.Writer.Only("WriteText");
        ASSERT_EQ(text.size(), 1u);
        EXPECT_EQ(text[0].Text,
                  std::string("\t") +
                      (language == 2 ? "Droits d'auteur © 1997 - 2018, " : "Copyright © 1997 - 2018, ") +
                      publisher.Name);
        EXPECT_EQ(text[0].Size, 8);
        EXPECT_EQ(text[0].Style, STYLE_ITALIC);
    }
    // Without differing names, the per-language publisher checks above could not tell the two
    // publishers apart.
    EXPECT_STRNE(CanadianPublisher().Name, USPublisher().Name);
}

TEST(ReportHandler, ShowProgressPutsTheGaugeAndSpoolsAtTheEnd)
{
    TReportHandler handler;
    // With no ProgressForm, ShowProgress returns without reporting anything.
    handler.ShowProgress();  // no dialog: nothing to do
    TProgressRecorder progress;
    handler.ProgressForm = &progress;
    handler.Progress = 40;
    handler.ShowProgress();
    handler.Progress = 100;
    handler.ShowProgress();
    EXPECT_EQ(progress.Values, (std::vector<int>{40, 100}));
    // Each call passes Progress to the dialog, and only the call at 100 adds the "Spooling" label.
    EXPECT_EQ(progress.Labels, (std::vector<std::string>{"Spooling"}));
}

TEST(ReportHandler, StepProtocolProgressForEveryGenerator)
{
    struct Case {
        const char* Name;
        std::unique_ptr<TReportHandler> Handler;
        int Steps;
        int N;
    };
    // Steps is how many Step calls it takes until one answers done. N is the divisor of the
    // expected progress, steps * 100 / N. The data report takes 6 steps over 5, so steps 5 and 6
    // report 100 and 120.
    Case cases[4] = {
        {"basic", std::make_unique<TBasicReportHandler>(), 15, 15},
        {"extended", std::make_unique<TUSExtendedReportHandler>(), 22, 22},
        {"error", std::make_unique<TErrorReportHandler>(), 9, 9},
        {"data", std::make_unique<TDataReportHandler>(), 6, 5},
    };
    for (Case& c : cases) {
        TReportFixture f;
        TProgressRecorder progress;
        c.Handler->ProgressForm = &progress;
        f.Bind(*c.Handler);
        std::vector<int> seen;
        int steps = 0;
        bool done = false;
        // The cap of 50 ends the loop for a generator that never answers done.
        while (!done && steps < 50) {
            done = c.Handler->Step();
            ++steps;
            seen.push_back(c.Handler->Progress);
            EXPECT_EQ(c.Handler->StepIndex, steps);
            EXPECT_EQ(c.Handler->Progress, steps * 100 / c.N) << c.Name;
        }
        EXPECT_EQ(steps, c.Steps) << c.Name;
        EXPECT_GE(seen.back(), 100) << c.Name;
        EXPECT_EQ(progress.Busy, c.Steps) << c.Name;  // every step shows the hourglass
        // The last step shows the finished report once.
        const auto& calls = f.Writer.Calls;
        ASSERT_GE(calls.size(), 3u);
        // The writer's calls end ResumePaint, Repaginate, SuspendPaint, so painting is turned back
        // off after the repaginate.
        EXPECT_EQ(calls[calls.size() - 3].Op, "ResumePaint") << c.Name;
        EXPECT_EQ(calls[calls.size() - 2].Op, "Repaginate") << c.Name;
        EXPECT_EQ(calls[calls.size() - 1].Op, "SuspendPaint") << c.Name;
    }
}

TEST(ReportHandler, EveryReportStartsOnAPageOfItsOwn)
{
    struct Case {
        std::unique_ptr<TReportHandler> Handler;
        bool BlankLineFirst;
    };
    Case cases[4] = {
        {std::make_unique<TBasicReportHandler>(), true},
        {std::make_unique<TUSExtendedReportHandler>(), true},
        {std::make_unique<TErrorReportHandler>(), false},
        {std::make_unique<TDataReportHandler>(), false},
    };
    // The same handler is bound to two fixtures in turn, and only its first Step is checked each
    // time.
    for (Case& c : cases) {
        // An empty document (and every direct print job): no page break first.
        TReportFixture empty;
        empty.Bind(*c.Handler);
        c.Handler->Step();
        EXPECT_EQ(empty.Writer.Calls.size(), 1u);
        EXPECT_EQ(empty.Writer.Calls[0].Op, "GoToEnd");

        TReportFixture busy;
        // A writer position above zero means the document already holds text. The first step then
        // breaks to a new page, and the Basic and Extended reports write a blank line before the
        // break.
        busy.Writer.Position = 120;
        busy.Bind(*c.Handler);
        c.Handler->Step();
        std::vector<std::string> ops;
        for (const auto& call : busy.Writer.Calls) ops.push_back(call.Op);
        if (c.BlankLineFirst)
            EXPECT_EQ(ops, (std::vector<std::string>{"GoToEnd", "WriteBlankLine", "PageBreak"}));
        else EXPECT_EQ(ops, (std::vector<std::string>{"GoToEnd", "PageBreak"}));
    }
}

TEST(ReportChoice, GeneratorByTypeAndLanguage)
{
    // Language 1 alone gets the Canadian Extended report, while 0 and 3 get the U.S. one. The
    // Basic, Data and Error generators are the same class in every language tried.
    for (int language : {0, 1, 3}) {
        auto basic = CreateReportHandler(ReportTypeBasic, language);
        EXPECT_NE(dynamic_cast<TBasicReportHandler*>(basic.get()), nullptr);
        auto data = CreateReportHandler(ReportTypeData, language);
        EXPECT_NE(dynamic_cast<TDataReportHandler*>(data.get()), nullptr);
        auto error = CreateErrorReportHandler(language);
        EXPECT_NE(dynamic_cast<TErrorReportHandler*>(error.get()), nullptr);
        auto extended = CreateReportHandler(ReportTypeExtended, language);
        if (language == 1) EXPECT_NE(dynamic_cast<TCNExtendedReportHandler*>(extended.get()), nullptr);
        else EXPECT_NE(dynamic_cast<TUSExtendedReportHandler*>(extended.get()), nullptr);
    }
    // The data report is English in every language.
    auto data = CreateReportHandler(ReportTypeData, ReportLanguageFrench);
    EXPECT_NE(dynamic_cast<TDataReportHandler*>(data.get()), nullptr);
    // Report types 0, 4 and -1 each raise ZiaError with "Invalid report type". A call that returns
    // instead is reported as a failure.
    for (int type : {0, 4, -1}) {
        try {
            CreateReportHandler(type, 0);
            ADD_FAILURE() << "type " << type << " accepted";
        } catch (const ZiaError& e) {
            EXPECT_EQ(e.Message, "Invalid report type");
        }
    }
}

TEST(ReportRun, PDFFileNamesAreNumberedPerReport)
{
    // An empty name gives no file. A name with a folder keeps it. A bare name is put in the given
    // folder, with a '/' added when the folder lacks one. The number goes before the extension:
    // "Out.final.pdf" loses everything from its first dot, while a dot in a folder name is left
    // alone.
    EXPECT_EQ(MakePDFFileName("", 3, "/out/"), "");
    EXPECT_EQ(MakePDFFileName("/reports/Group.pdf", 3, "/out/"), "/reports/Group_3.pdf");
    EXPECT_EQ(MakePDFFileName("Out.pdf", 1, "/home/c/output"), "/home/c/output/Out_1.pdf");
    EXPECT_EQ(MakePDFFileName("Out.pdf", 2, "/home/c/output/"), "/home/c/output/Out_2.pdf");
    EXPECT_EQ(MakePDFFileName("/r/Out.final.pdf", 12, ""), "/r/Out_12.pdf");
    EXPECT_EQ(MakePDFFileName("/r/Out", 4, ""), "/r/Out_4");
    EXPECT_EQ(MakePDFFileName("/r.d/Out", 4, ""), "/r.d/Out_4");
}

}  // namespace

TEST(ReportHandler, ErrorReportReplacesAReportOnlyBeyondTheMissingLimit)
{
    struct Case {
        int Missing;      // unanswered items
        bool ScalesOnly;  // scale scores entered without responses
        bool Expected;
    };
    // Missing items are made by turning the first Missing answers of the alternating responses
    // into '*'. Seven missing keep the report and eight replace it with the error report. Scale
    // scores entered with no responses do not count as missing.
    for (const Case c : {Case{0, false, false}, Case{7, false, false}, Case{8, false, true},
                         Case{144, false, true}, Case{0, true, false}}) {
        TReportFixture f;
        if (c.ScalesOnly) {
            f.Record.SetResponsesText("");
            f.Record.ScaleScores = {3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14};
        } else {
            std::string text = TReportFixture::Alternating();
            for (int i = 0; i < c.Missing; ++i) text[static_cast<std::size_t>(i)] = '*';
            f.Record.SetResponsesText(text);
        }
        // The record is scored before the check.
        f.Score();
        EXPECT_EQ(TooManyMissingResponses(f.Record, f.Scorer, f.Settings), c.Expected)
            << c.Missing << " missing, scales only " << c.ScalesOnly;
    }
}
