// The group summary from the database window with its real dialogs,
// offscreen: the fourth report type, the run to one PDF file that asks for
// its name once and never asks about a respondent in use elsewhere, Abort in
// the progress dialog, and the export to a comma-delimited file.
#include <gtest/gtest.h>

#include "report_run/ReportRunSupport.h"
#include "app/HelpContexts.h"
#include "app/Program.h"
#include "support/QtTestMain.h"
#include "support/ScratchDir.h"
#include "support/ScriptedBoxes.h"
#include "support/ToolCheck.h"
#include "database/DBForm.h"
#include "output/DirectOutput.h"
#include "output/window/OutputForm.h"
#include "support/PdfTools.h"
#include "output/window/RichText.h"
#include "platform/qt/FileDialog.h"
#include "platform/qt/Help.h"
#include "platform/qt/MessageBox.h"
#include "report_run/window/GroupSummaryForm.h"
#include "report_run/GroupSummaryRun.h"
#include "report_run/ReportRun.h"
#include "report_run/window/ReportTypeForm.h"

#include <QKeyEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// Looks among the top-level windows for a group summary form that is showing; the timers below
// call it while the run's dialog is up, and it gives null once the dialog has closed.
TGroupSummaryForm* ShownGroupForm()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* form = qobject_cast<TGroupSummaryForm*>(w); form && form->isVisible()) return form;
    return nullptr;
}

// Each test has its own scratch folder and output subfolder, settings published through Program()
// for the windows to read, and scripted boxes whose file dialogs all return DialogAnswer.
class GroupSummaryFormTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Output = Dir.Path() + "output";
        fs::create_directories(Output);
        Settings = ReportSettings(Output);
        Settings.DataDirectory = Dir.Path();
        Settings.DataFiles = {};
        // Program() is given the address of the fixture's settings, so TearDown must clear it
        // before the fixture is destroyed.
        Program().Settings = &Settings;
        // DialogAnswer is read when a dialog is shown, so a test can set it at any point before
        // the run.
        Boxes.FileRule = [this](const TFileDialogRequest&) { return DialogAnswer; };
    }
    void TearDown() override
    {
        // The window is destroyed first, while Program().Settings still points at live settings;
        // the report type script is then cleared so it cannot reach the next test.
        Form.reset();
        SetReportTypeScript(nullptr);
        Program().Settings = nullptr;
    }
    // Writes the respondents to group.DAT, builds the database window with its commands wired to
    // collect errors in Errors and send reports to Reports, and opens the file with every row
    // selected.
    TDBForm& OpenForm(const std::vector<TRespData>& people)
    {
        MakeRespondentFile(Dir.Path() + "group.DAT", people);
        Form = std::make_unique<TDBForm>();
        // The Report button runs ReportSelected once reports have somewhere to go.
        MakeDatabaseCommands(*Form,
                             {.ErrorHandler = [this](const std::string& text) { Errors.push_back(text); },
                              .ReportOutput = &Reports});
        Form->OpenFile(Dir.Path() + "group.DAT");
        Form->SelectAll();
        Form->show();
        return *Form;
    }
    QStringList Texts() const { return Boxes.Texts(); }

    TScratchDir Dir{"zia-groupform"};
    std::string Output;
    TDefaults Settings;
    // Settings, Direct and Reports are built in the order they are declared, each from the one
    // before, so this order must stay.
    TDirectOutput Direct{Settings};
    TDirectReportOutput Reports{Direct, nullptr};
    std::unique_ptr<TDBForm> Form;
    // Every box is answered No, every file dialog with DialogAnswer.
    QString DialogAnswer;
    TScriptedBoxes Boxes{TScriptedBoxes::Always(QMessageBox::No)};
    // These references name the box script's own lists, so they are declared after Boxes.
    std::vector<TShownMessage>& Shown = Boxes.Shown;
    std::vector<std::string> Errors;
    std::vector<TFileDialogRequest>& Dialogs = Boxes.Dialogs;
};

TEST_F(GroupSummaryFormTest, TheFourthReportTypeAndLastTypeFourInTheSettingsFile)
{
    TReportTypeForm form;
    auto* group = form.findChild<QRadioButton*>(QStringLiteral("GroupButton"));
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->text(), "&Group Summary");
    EXPECT_EQ(group->toolTip(), "One summary report of all the selected respondents");
    EXPECT_EQ(form.findChildren<QRadioButton*>().size(), 4);
    group->click();
    EXPECT_EQ(form.GetReportType(), ReportTypeGroupSummary);
    // F1 on the new button opens the group summary's own page, elsewhere the dialog's.
    std::vector<std::string> pages;
    // SetHelpViewer returns the viewer it replaces, which is put back once both key presses are
    // recorded.
    THelpViewer previous = SetHelpViewer([&](const std::string& page) { pages.push_back(page); });
    for (const char* name : {"GroupButton", "BasicButton"}) {
        // F1 goes to the form while a given button has focus; the page chosen follows the focused
        // widget.
        form.findChild<QRadioButton*>(QString::fromLatin1(name))->setFocus();
        QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
        QApplication::sendEvent(&form, &f1);
    }
    SetHelpViewer(std::move(previous));
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_TRUE(pages[0].ends_with("/3072.html")) << pages[0];
    EXPECT_TRUE(pages[1].ends_with("/3071.html")) << pages[1];

    // The settings file keeps 4; the dialog shows it, and anything unknown as Extended.
    const std::string ini = Dir.Path() + "NORVAZIA.INI";
    const struct {
        int Stored, Shown;
    } cases[] = {{4, 4}, {3, 3}, {5, 1}, {-1, 1}};
    for (const auto& c : cases) {
        TDefaults saved;
        saved.LastReportType = c.Stored;
        // Each case saves to and reloads from the same file, so the stored value is seen to come
        // back unchanged before the dialog maps it.
        saved.Save(ini);
        TDefaults loaded;
        loaded.Load(ini);
        EXPECT_EQ(loaded.LastReportType, c.Stored);
        TReportTypeForm shown;
        shown.SetReportType(loaded.LastReportType);
        EXPECT_EQ(shown.GetReportType(), c.Shown) << c.Stored;
    }
}

TEST_F(GroupSummaryFormTest, TheReportButtonWritesOnePDFAndNeverAsksAboutALockedRespondent)
{
    OpenForm({Person("Jones", "Ann", "101"), Person("Smith", "John", "102", "M"),
              Person("Brown", "Carl", "103", "M")});
    Settings.SendToPrinter = 2;
    std::vector<int> presets;
    // The script stands in for the type dialog: it records the type offered, Basic here, and picks
    // the group summary.
    SetReportTypeScript([&](int preset) {
        presets.push_back(preset);
        return ReportTypeGroupSummary;
    });
    DialogAnswer = QString::fromStdString(Output + "/Class.pdf");
    QStringList captions;
    // A zero-interval timer fires while the run's own event loop runs and records each distinct
    // caption the group form shows.
    QTimer watch;
    watch.setInterval(0);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (TGroupSummaryForm* form = ShownGroupForm(); form && !captions.contains(form->windowTitle()))
            captions << form->windowTitle();
    });
    watch.start();
    {
        // Another holder keeps respondent 00002's lock only for this block, and releases it before
        // the lock checks below.
        TOtherWorkstation other(Dir.Path() + "group.DAT", "00002");
        Form->ReportSelected();
    }
    watch.stop();
    EXPECT_EQ(presets, std::vector<int>{ReportTypeBasic});
    EXPECT_EQ(Settings.LastReportType, ReportTypeGroupSummary);
    // The name was asked once, before anything was read; nobody was asked "Try again?".
    ASSERT_EQ(Dialogs.size(), 1u);
    EXPECT_EQ(Dialogs[0].Folder.toStdString(), Output);
    EXPECT_TRUE(Errors.empty()) << Errors.front();
    // Two of three are summarized, because Smith's record was locked elsewhere.
    EXPECT_EQ(Texts(), QStringList{"Group summary of 2 respondents generated."});
    EXPECT_EQ(Listing(Output), std::vector<std::string>{"Class.pdf"});
    // Smith, in use elsewhere, is named among those left out.
    const std::string text = PdfText(Output + "/Class.pdf");
    for (const char* name : {"Jones", "Brown", "Smith"})
        EXPECT_NE(text.find(name), std::string::npos) << name;
    EXPECT_EQ(captions, QStringList{"Generating report - Group Summary"});
    // The record lock was given back and the window is free again.
    EXPECT_FALSE(Form->CommandRunning());
    // Locking a respondent from the window's store shows that the run gave its locks back.
    const std::int32_t ref = Form->Store().Find("00001");
    EXPECT_NO_THROW(Form->Store().LockRecord(ref));
    Form->Store().UnlockRecord(ref);
}

TEST_F(GroupSummaryFormTest, AbortInTheProgressDialogLeavesNoPDFAndShowsNothing)
{
    std::vector<TRespData> people;
    // 1500 respondents keep the run going long enough for the timer to find the dialog.
    for (int i = 0; i < 1500; ++i) people.push_back(Person("Person" + std::to_string(i), "Ann"));
    OpenForm(people);
    int percentSeen = -1;
    QTimer abort;
    abort.setInterval(0);
    // At the first tick that finds the dialog, the gauge value is kept and Abort is clicked.
    QObject::connect(&abort, &QTimer::timeout, [&] {
        TGroupSummaryForm* form = ShownGroupForm();
        if (!form) return;
        percentSeen = form->findChild<QProgressBar*>(QStringLiteral("ProgressBar"))->value();
        form->findChild<QPushButton*>(QStringLiteral("AbortButton"))->click();
    });
    abort.start();
    // The name is passed in, so no file dialog is shown; true asks for every selected respondent.
    Form->RunReports(ReportTypeGroupSummary, true, TDestination::PDF, Output + "/Stopped.pdf");
    abort.stop();
    // percentSeen stays -1 unless the timer ran while the dialog was shown.
    EXPECT_GE(percentSeen, 0) << "the dialog was never seen";
    EXPECT_TRUE(fs::is_empty(Output));
    EXPECT_TRUE(Shown.empty()) << Shown.front().Text.toStdString();
    EXPECT_TRUE(Errors.empty()) << Errors.front();
    EXPECT_EQ(ShownGroupForm(), nullptr);
}

TEST_F(GroupSummaryFormTest, ExportAsksForTheFileInTheOutputFolderAndWritesItWhole)
{
    OpenForm({Person("Jones", "Ann", "101"), Person("Smith", "John", "102", "M")});
    // An empty answer stands for a cancelled save dialog: no file and no message.
    DialogAnswer.clear();
    Form->ExportGroupSummary();
    EXPECT_TRUE(fs::is_empty(Output));
    ASSERT_EQ(Dialogs.size(), 1u);
    EXPECT_EQ(Dialogs[0].Kind, TFileDialogKind::Save);
    EXPECT_EQ(Dialogs[0].Folder.toStdString(), Output);
    EXPECT_EQ(Dialogs[0].DefaultSuffix, "CSV");
    EXPECT_TRUE(Shown.empty());

    // A name without a folder or extension: the output folder, ".CSV".
    Form->ExportGroupSummary("class");
    const std::string csv = Output + "/class.CSV";
    ASSERT_EQ(Listing(Output), std::vector<std::string>{"class.CSV"});
    // Read in binary so the line ends stay as written: after the two data rows comes an empty line
    // that still holds its carriage return.
    std::ifstream in(csv, std::ios::binary);
    std::string heading, first, second, blank;
    std::getline(in, heading);
    std::getline(in, first);
    std::getline(in, second);
    std::getline(in, blank);
    EXPECT_NE(first.find("Jones"), std::string::npos) << first;
    EXPECT_NE(second.find("Smith"), std::string::npos) << second;
    EXPECT_EQ(blank, "\r");
    EXPECT_EQ(Texts(),
              QStringList{QString::fromStdString("Group summary of 2 respondents exported to " + csv)});

    // With nobody selected the command does nothing.
    Form->DeselectAll();
    Form->ExportGroupSummary("other");
    EXPECT_EQ(Listing(Output), std::vector<std::string>{"class.CSV"});
}

}  // namespace

TEST_F(GroupSummaryFormTest, TheReportInTheOutputWindowSavesAsRtfThatLibreOfficeReads)
{
    // Enough respondents for the table to go on over a second page, with
    // French accents in the names.
    std::vector<TRespData> people;
    // 60 respondents alternate between two accented last names, and each first name is numbered so
    // every one can be found in the converted text.
    for (int i = 0; i < 60; ++i)
        people.push_back(Person(i % 2 ? "Bélanger" : "Côté", "Zoé" + std::to_string(i),
                                std::to_string(100 + i), i % 3 ? "F" : "M", 16 + i % 30));
    const std::string file = Dir.Path() + "class.DAT";
    MakeRespondentFile(file, people);
    // The report goes to an output window instead of a file.
    TOutputForm screen(Settings);
    TDirectReportOutput output(Direct, &screen);
    TGroupSummaryRun run(Settings, &output);
    TZIAStore store;
    store.Open(file);
    TListRows rows(FirstKeys(int(people.size())));
    // Gather reads every row from the store, which is closed before Write, so Write works from
    // what was gathered.
    ASSERT_TRUE(run.Gather(store, rows));
    store.Close();
    EXPECT_TRUE(rows.Errors.empty());
    ASSERT_TRUE(run.Write(TDestination::Screen));
    ASSERT_EQ(run.Summary().Rows().size(), people.size());
    // At least two pages, so the RTF holds a table that runs on to a second page.
    ASSERT_GE(screen.Editor().PageCount(), 2);

    DialogAnswer = QString::fromStdString(Output + "/class.RTF");
    ASSERT_TRUE(screen.SaveDocument(false, true, true));
    ASSERT_TRUE(fs::exists(Output + "/class.RTF"));
    if (!HaveProgram("soffice")) ZIA_MISSING_TOOL("soffice is not installed: the RTF is not read back");
    int status = -1;
    // A profile folder inside the scratch folder keeps this soffice run apart from any other
    // profile; because of the cd, the PDF lands beside the RTF as class.pdf.
    RunCommand("cd '" + Output + "' && soffice -env:UserInstallation=file://" + Dir.Path() +
                   "lo-profile --headless --convert-to pdf class.RTF >/dev/null 2>&1",
               &status);
    ASSERT_EQ(status, 0);
    const std::string pdf = Output + "/class.pdf";
    ASSERT_TRUE(fs::exists(pdf));
    EXPECT_GE(PdfPageCount(pdf), 2);
    const std::string text = PdfText(pdf);
    for (const char* heading : {"ZIA Group Summary", "Respondents", "Group Profile", "Occupational Groups"})
        EXPECT_NE(text.find(heading), std::string::npos) << heading;
    for (int i = 0; i < 60; ++i) {
        // The converted text gives the first name, then the last name, with the accents kept.
        const std::string name = "Zoé" + std::to_string(i) + (i % 2 ? " Bélanger" : " Côté");
        EXPECT_NE(text.find(name), std::string::npos) << name;
    }
}
