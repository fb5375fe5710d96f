// The database window's report run with its real dialogs, offscreen: a real
// respondent file in a scratch folder, scripted message boxes and file
// dialogs, and a driver that presses the buttons of "Generating report" the
// way a person would.
#include <gtest/gtest.h>

#include "report_run/ReportRunSupport.h"
#include "app/Program.h"
#include "support/QtTestMain.h"
#include "support/ScratchDir.h"
#include "support/ScriptedBoxes.h"
#include "database/DBForm.h"
#include "output/DirectOutput.h"
#include "support/PdfTools.h"
#include "platform/qt/FileDialog.h"
#include "platform/qt/Idle.h"
#include "platform/qt/MessageBox.h"
#include "platform/qt/PostKey.h"
#include "report_run/window/ReportForm.h"
#include "report_run/ReportRun.h"
#include "report_run/window/ReportTypeForm.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QProgressBar>
#include <chrono>
#include <thread>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

TReportForm* ShownReportForm()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* form = qobject_cast<TReportForm*>(w); form && form->isVisible()) return form;
    return nullptr;
}

template <typename T>
T* Named(QWidget* parent, const char* name)
{
    auto* w = parent->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
}

// What the dialog showed when the driver acted on it.
struct TSeen {
    QString LastName, Gender, Caption;
    bool YesEnabled, NoEnabled, AllEnabled, GroupEnabled, YesFocused;
};

// Stands in for the printer and PDF back end, and lets a test act in the
// middle of a print job.
class TWatchedOutput : public TReportOutput {
public:
    explicit TWatchedOutput(TDirectOutput& direct) : Inner(direct, nullptr) {}
    void SetDestination(TDestination d) override { Inner.SetDestination(d); }
    TOutputWriter& Writer() override { return Inner.Writer(); }
    void SetPDFFileName(const std::string& name) override
    {
        Files.push_back(name);
        Inner.SetPDFFileName(name);
    }
    void RunPrintJob() override
    {
        if (BeforeJob) BeforeJob();
        Inner.RunPrintJob();
    }
    TDirectReportOutput Inner;
    std::vector<std::string> Files;
    std::function<void()> BeforeJob;
};

class ReportFormTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Output = Dir.Path() + "output";
        fs::create_directories(Output);
        Settings = ReportSettings(Output);
        Settings.DataDirectory = Dir.Path();
        Settings.DataFiles = {};
        Program().Settings = &Settings;
        Driver.setInterval(5);
        QObject::connect(&Driver, &QTimer::timeout, [this] { Drive(); });
    }
    void TearDown() override
    {
        Driver.stop();
        Form.reset();
        Program().Settings = nullptr;
    }
    TDBForm& OpenForm(const std::vector<TRespData>& people)
    {
        MakeRespondentFile(Dir.Path() + "group.DAT", people);
        Form = std::make_unique<TDBForm>();
        MakeDatabaseCommands(*Form,
                             {.ErrorHandler = [this](const std::string& text) { Errors.push_back(text); },
                              .ReportOutput = &Watched});
        Form->OpenFile(Dir.Path() + "group.DAT");
        Form->SelectAll();
        Form->show();
        return *Form;
    }
    // Presses the next scripted button of a dialog that waits for one.
    void Drive()
    {
        TReportForm* form = ShownReportForm();
        if (!form || Steps.empty()) return;
        auto* yes = Named<QPushButton>(form, "YesButton");
        if (!yes->isEnabled() && Steps.front() != "Abort") return;
        TSeen seen{Named<QLineEdit>(form, "LastNameEdit")->text(),
                   Named<QLineEdit>(form, "GenderEdit")->text(),
                   form->windowTitle(),
                   yes->isEnabled(),
                   Named<QPushButton>(form, "NoButton")->isEnabled(),
                   Named<QPushButton>(form, "AllButton")->isEnabled(),
                   Named<QGroupBox>(form, "DestinationGroup")->isEnabled(),
                   form->focusWidget() == yes};
        Seen.push_back(seen);
        const std::string step = Steps.front();
        Steps.erase(Steps.begin());
        if (step == "Esc") {
            QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(form, &esc);
            return;
        }
        if (step == "Printer" || step == "PDF") {
            Named<QRadioButton>(form, (step + "Button").c_str())->click();
            Steps.insert(Steps.begin(), "Yes");
            return;
        }
        Named<QPushButton>(form, (step + "Button").c_str())->click();
    }
    bool Run(int type, bool processAll, TDestination destination, const std::string& pdf = {})
    {
        Driver.start();
        const bool screen = Form->RunReports(type, processAll, destination, pdf);
        Driver.stop();
        return screen;
    }
    QStringList Texts() const { return Boxes.Texts(); }

    TScratchDir Dir{"zia-reportform"};
    std::string Output;
    TDefaults Settings;
    TDirectOutput Direct{Settings};
    TWatchedOutput Watched{Direct};
    std::unique_ptr<TDBForm> Form;
    QTimer Driver;
    std::vector<std::string> Steps;
    std::vector<TSeen> Seen;
    // The warning that offers No is answered WarningAnswer, every other box OK;
    // the file dialogs are answered from DialogAnswers in turn.
    QMessageBox::StandardButton WarningAnswer = QMessageBox::Yes;
    TScriptedBoxes Boxes{[this](const TShownMessage& m) {
        return m.Buttons.testFlag(QMessageBox::No) ? WarningAnswer : QMessageBox::Ok;
    }};
    std::vector<TShownMessage>& Shown = Boxes.Shown;
    std::vector<std::string> Errors;
    std::vector<TFileDialogRequest>& Dialogs = Boxes.Dialogs;
    std::vector<QString>& DialogAnswers = Boxes.FileNames;
};

const std::vector<TRespData> kThree = {Person("Jones", "Ann", "101", "f"),
                                       Person("Smith", "John", "102", "M"),
                                       Person("Brown", "Carl", "103", "M")};

TEST_F(ReportFormTest, YesNoYesToPDFAsksTheNameOnceAndNumbersOnlyTheReports)
{
    OpenForm(kThree);
    Steps = {"Yes", "No", "Yes"};
    DialogAnswers = {QString::fromStdString(Output + "/Out.pdf")};
    EXPECT_FALSE(Run(ReportTypeBasic, false, TDestination::PDF));
    EXPECT_TRUE(Errors.empty()) << Errors.front();
    ASSERT_EQ(Seen.size(), 3u);
    EXPECT_EQ(Seen[0].LastName, "Jones");
    EXPECT_EQ(Seen[0].Gender, "F");  // in capitals
    EXPECT_EQ(Seen[0].Caption, "Generating report - Basic Report");
    EXPECT_TRUE(Seen[0].AllEnabled);
    EXPECT_TRUE(Seen[0].GroupEnabled);
    for (const TSeen& s : Seen) {
        EXPECT_TRUE(s.YesEnabled && s.NoEnabled && s.YesFocused) << s.LastName.toStdString();
    }
    // After the first report, All and the destination stay disabled.
    for (std::size_t i = 1; i < Seen.size(); ++i) EXPECT_FALSE(Seen[i].AllEnabled || Seen[i].GroupEnabled);
    ASSERT_EQ(Dialogs.size(), 1u);
    EXPECT_EQ(Dialogs[0].Kind, TFileDialogKind::Save);
    EXPECT_EQ(Dialogs[0].Folder, QString::fromStdString(Output));
    EXPECT_EQ(Dialogs[0].DefaultSuffix, "pdf");
    EXPECT_TRUE(Dialogs[0].OverwritePrompt);
    ASSERT_FALSE(Dialogs[0].Filters.isEmpty());
    EXPECT_TRUE(Dialogs[0].Filters[0].Patterns.contains("*.pdf"));
    EXPECT_NE(PdfText(Output + "/Out_1.pdf").find("Jones"), std::string::npos);
    EXPECT_NE(PdfText(Output + "/Out_2.pdf").find("Brown"), std::string::npos);
    EXPECT_FALSE(fs::exists(Output + "/Out_3.pdf"));
    EXPECT_EQ(Texts(), QStringList{"2 reports generated."});
    EXPECT_EQ(Settings.LastReportType, ReportTypeBasic);
    // The marks are gone and the selection stays.
    for (int r = 0; r < Form->RowCount(); ++r) {
        EXPECT_FALSE(Form->RowText(r).startsWith(">> "));
        EXPECT_TRUE(Form->RowSelected(r));
    }
}

TEST_F(ReportFormTest, CancellingTheSaveDialogLeavesTheRespondentWaiting)
{
    OpenForm({Person("Jones", "Ann")});
    Steps = {"Yes", "Yes"};
    DialogAnswers = {QString(), QString::fromStdString(Output + "/Again.pdf")};
    Run(ReportTypeData, false, TDestination::PDF);
    EXPECT_EQ(Dialogs.size(), 2u);
    ASSERT_EQ(Seen.size(), 2u);
    EXPECT_EQ(Seen[1].LastName, "Jones");
    EXPECT_FALSE(Seen[0].AllEnabled);  // one respondent: no All
    EXPECT_TRUE(fs::exists(Output + "/Again_1.pdf"));
    EXPECT_EQ(Texts(), QStringList{"1 report generated."});
}

TEST_F(ReportFormTest, AllProcessesTheRestWithoutAButtonAndAbortEndsTheRun)
{
    OpenForm(kThree);
    Steps = {"All"};
    Run(ReportTypeData, false, TDestination::PDF, Output + "/All.pdf");
    EXPECT_EQ(Seen.size(), 1u);
    for (int i = 1; i <= 3; ++i) EXPECT_TRUE(fs::exists(Output + "/All_" + std::to_string(i) + ".pdf")) << i;
    EXPECT_EQ(Texts(), QStringList{"3 reports generated."});

    Shown.clear();
    Seen.clear();
    Steps = {"Yes", "Abort"};
    Run(ReportTypeData, false, TDestination::PDF, Output + "/Stop.pdf");
    EXPECT_EQ(Seen.size(), 2u);
    EXPECT_TRUE(fs::exists(Output + "/Stop_1.pdf"));
    EXPECT_FALSE(fs::exists(Output + "/Stop_2.pdf"));
    EXPECT_EQ(Texts(), QStringList{"1 report generated."});

    // Esc is Abort; nothing generated, no closing message.
    Shown.clear();
    Steps = {"Esc"};
    Run(ReportTypeData, false, TDestination::PDF, Output + "/Esc.pdf");
    EXPECT_TRUE(Texts().isEmpty());
}

TEST_F(ReportFormTest, AbortInThePrintJobLeavesNoFileAndProcessesNoOneElse)
{
    OpenForm(kThree);
    int jobs = 0;
    Watched.BeforeJob = [&] {
        // Abort lands while the job runs: the dialog sees it at the next step.
        if (++jobs == 2)
            QMetaObject::invokeMethod(Named<QPushButton>(ShownReportForm(), "AbortButton"), "click",
                                      Qt::QueuedConnection);
    };
    Run(ReportTypeBasic, true, TDestination::PDF, Output + "/Job.pdf");
    EXPECT_EQ(jobs, 2);
    EXPECT_TRUE(fs::exists(Output + "/Job_1.pdf"));
    EXPECT_FALSE(fs::exists(Output + "/Job_2.pdf"));
    EXPECT_FALSE(fs::exists(Output + "/Job_3.pdf"));
    std::vector<std::string> left;
    for (const auto& e : fs::directory_iterator(Output)) left.push_back(e.path().filename());
    EXPECT_EQ(left, std::vector<std::string>{"Job_1.pdf"});
    EXPECT_EQ(Texts(), QStringList{"1 report generated."});
    EXPECT_TRUE(Errors.empty());
}

TEST_F(ReportFormTest, TooManyUnscorableResponsesAsksFirstAndANoSkipsJustThatRespondent)
{
    Settings.MissingResponses = 1;
    OpenForm({Person("Jones", "Ann"), WithBlanks(Person("Gaps", "Ida"), 8), Person("Brown", "Carl")});
    WarningAnswer = QMessageBox::No;
    Run(ReportTypeBasic, true, TDestination::PDF, Output + "/Out.pdf");
    ASSERT_EQ(Shown.size(), 2u);
    EXPECT_EQ(Shown[0].Text, "The report for Ida Gaps has too many unscorable responses. Process anyway?");
    EXPECT_EQ(Shown[0].Kind, TMsgKind::Warning);
    EXPECT_EQ(Shown[0].HelpContext, 2121);
    EXPECT_EQ(Shown[0].DefaultButton, QMessageBox::Yes);
    EXPECT_EQ(Shown[1].Text, "2 reports generated.");
    EXPECT_NE(PdfText(Output + "/Out_2.pdf").find("Brown"), std::string::npos);
    EXPECT_FALSE(fs::exists(Output + "/Out_3.pdf"));

    // Yes writes the normal report.
    Shown.clear();
    WarningAnswer = QMessageBox::Yes;
    Run(ReportTypeBasic, true, TDestination::PDF, Output + "/Yes.pdf");
    EXPECT_NE(PdfText(Output + "/Yes_2.pdf").find("Basic Report"), std::string::npos);

    // Without the question, the error report takes its place.
    Shown.clear();
    Settings.MissingResponses = 0;
    Run(ReportTypeBasic, true, TDestination::PDF, Output + "/Err.pdf");
    EXPECT_EQ(Texts(), QStringList{"3 reports generated."});
    EXPECT_NE(PdfText(Output + "/Err_2.pdf").find("Error Report"), std::string::npos);
    EXPECT_NE(PdfText(Output + "/Err_3.pdf").find("Basic Report"), std::string::npos);
}

TEST_F(ReportFormTest, UnattendedTheIdleHandlerItReplacedAnswersTheWarning)
{
    // The main window's handler under /XA: Enter on whatever modal window is shown.
    int pressed = 0;
    TIdleHandlerScope main([&] {
        if (QWidget* box = QApplication::activeModalWidget()) {
            if (!qobject_cast<TReportForm*>(box)) {
                ++pressed;
                PostEnterKey(box);
            }
        }
        return true;
    });
    SetMessageScript(nullptr);  // real boxes
    Settings.MissingResponses = 1;
    OpenForm({WithBlanks(Person("Gaps", "Ida"), 8), Person("Brown", "Carl")});
    bool finished = false;
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [&] {
        // A hang: close whatever waits so the test can fail instead of hanging.
        if (QWidget* box = QApplication::activeModalWidget()) box->close();
    });
    watchdog.start(20000);
    Run(ReportTypeBasic, true, TDestination::PDF, Output + "/Xa.pdf");
    finished = watchdog.isActive();
    EXPECT_TRUE(finished) << "the run waited for a person";
    EXPECT_GE(pressed, 2);  // the warning, then the closing message
    EXPECT_NE(PdfText(Output + "/Xa_1.pdf").find("Basic Report"), std::string::npos);
    EXPECT_TRUE(fs::exists(Output + "/Xa_2.pdf"));
    // The dialog gave the previous handler back.
    EXPECT_TRUE(CurrentIdleHandler() != nullptr);
}

TEST_F(ReportFormTest, DestinationCarriesOverAndTheScreenWaitsForTheOutputWindow)
{
    OpenForm(kThree);
    // PDF chosen at the first respondent stays for the rest of the run.
    Steps = {"PDF", "Yes", "Yes"};
    DialogAnswers = {QString::fromStdString(Output + "/Carry.pdf")};
    EXPECT_FALSE(Run(ReportTypeData, false, TDestination::Screen));
    EXPECT_TRUE(Errors.empty());
    for (int i = 1; i <= 3; ++i)
        EXPECT_TRUE(fs::exists(Output + "/Carry_" + std::to_string(i) + ".pdf")) << i;

    // Without the Output window, a report for it is refused with an error,
    // and the run goes on.
    Shown.clear();
    EXPECT_TRUE(Run(ReportTypeData, true, TDestination::Screen));
    ASSERT_EQ(Errors.size(), 3u);
    EXPECT_NE(Errors[0].find("Output window"), std::string::npos) << Errors[0];
    EXPECT_TRUE(Texts().isEmpty());
}

TEST_F(ReportFormTest, TheReportTypeDialogAndTheReportButton)
{
    const struct {
        int Preset, Shown;
    } cases[] = {{1, 1}, {2, 2}, {3, 3}, {0, 1}, {7, 1}};
    for (const auto& c : cases) {
        TReportTypeForm form;
        form.SetReportType(c.Preset);
        EXPECT_EQ(form.GetReportType(), c.Shown) << c.Preset;
    }
    TReportTypeForm form;
    EXPECT_EQ(form.windowTitle(), "Report Type");
    Named<QRadioButton>(&form, "DataButton")->click();
    EXPECT_EQ(form.GetReportType(), 3);

    OpenForm({Person("Jones", "Ann")});
    Settings.LastReportType = 9;  // out of range in the settings file
    Settings.SendToPrinter = 2;
    std::vector<int> presets;
    SetReportTypeScript([&](int preset) {
        presets.push_back(preset);
        return 0;  // Cancel: no run
    });
    Form->ReportSelected();
    EXPECT_TRUE(Seen.empty());
    SetReportTypeScript([&](int preset) {
        presets.push_back(preset);
        return ReportTypeData;
    });
    DialogAnswers = {QString::fromStdString(Output + "/Button.pdf")};
    Steps = {"Yes"};
    Driver.start();
    Form->ReportSelected();
    Driver.stop();
    SetReportTypeScript(nullptr);
    EXPECT_EQ(presets, (std::vector<int>{9, 9}));
    EXPECT_EQ(Settings.LastReportType, ReportTypeData);
    EXPECT_TRUE(fs::exists(Output + "/Button_1.pdf"));
    ASSERT_EQ(Seen.size(), 1u);
}

}  // namespace

// The main window gives a dialog the screen font after it is made and before
// it shows: the panel with the buttons and the destination group still holds
// every caption whole.
TEST_F(ReportFormTest, AFontGivenAfterCreationStillFitsThePanel)
{
    TReportRun run(2, Settings, Watched);
    for (int pixels : {13, 24}) {
        TReportForm form(run, Settings, true);
        QFont font = form.font();
        font.setPixelSize(pixels);
        form.setFont(font);
        form.show();
        QApplication::processEvents();
        for (const char* name : {"ScreenButton", "PrinterButton", "PDFButton"}) {
            auto* button = Named<QRadioButton>(&form, name);
            EXPECT_GE(button->width(), button->sizeHint().width()) << name << " at " << pixels << " px";
        }
        for (const char* name : {"YesButton", "NoButton", "AllButton", "AbortButton"}) {
            auto* button = Named<QPushButton>(&form, name);
            EXPECT_GE(button->width(), button->sizeHint().width()) << name << " at " << pixels << " px";
        }
    }
}

// Once All was chosen the gauge shows the whole run: at respondent 3 of 4,
// half-way through its report, five eighths are done; a single report shows
// its own progress.
TEST_F(ReportFormTest, TheGaugeOfARunThatGoesOnByItselfShowsTheWholeRun)
{
    TReportRun run(2, Settings, Watched);
    TReportForm form(run, Settings, true);
    auto* gauge = Named<QProgressBar>(&form, "ProgressBar");
    form.SetRunPosition(3, 4);
    form.SetProgress(50);
    EXPECT_EQ(gauge->value(), 50) << "asked for each respondent: that report's progress";
    form.Continue = true;
    std::this_thread::sleep_for(std::chrono::milliseconds(60));  // past the gauge's 40 ms
    form.SetProgress(50);
    EXPECT_EQ(gauge->value(), 62);
    std::this_thread::sleep_for(std::chrono::milliseconds(60));  // past the gauge's 40 ms
    form.SetRunPosition(4, 4);
    form.SetProgress(100);
    EXPECT_EQ(gauge->value(), 100);
}
