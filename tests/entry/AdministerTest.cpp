// The database window's Administer over a real respondent file, with the
// real test window taken as a respondent would; and the real program's /A
// over an empty list, which must ask nothing and let nothing after it run.
#include "EntryTestSupport.h"

#include "admin/AdminText.h"
#include "admin/window/AdminForm.h"
#include "app/Program.h"
#include "app/Defaults.h"
#include "support/ProgramRun.h"
#include "support/RespondentFiles.h"
#include "support/ScratchDir.h"
#include "database/DBForm.h"
#include "data/ZIAStore.h"
#include "entry/EditForm.h"

#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

TRespData Answered(const std::string& last, const std::string& answers)
{
    TRespData r;
    r.SetLastName(last);
    r.SetFirstName("Ann");
    r.SetGender("F");
    r.Age = 30;
    r.SetResponsesText(answers);
    return r;
}

bool IsQuestion(const TShownMessage& m) { return m.Text.startsWith("Administer ZIA to "); }

// Takes every test window that opens as a respondent would: reads the help
// page, answers the first two items B, and closes the window.
struct Respondent {
    QStringList Tested;  // the caption of each test taken
    QTimer Timer;
    Respondent()
    {
        Timer.setInterval(10);
        QObject::connect(&Timer, &QTimer::timeout, [this] {
            TAdminForm* admin = TAdminForm::Current();
            if (!admin || !admin->isVisible() || !admin->IsRunning()) return;
            admin->findChild<QPushButton*>("HelpButton")->click();
            for (const char* answer : {"AnswerB", "AnswerB"}) {
                admin->findChild<QPushButton*>(answer)->click();
                admin->findChild<QPushButton*>("ItemRightButton")->click();
            }
            Tested << admin->windowTitle();
            admin->close();
        });
        Timer.start();
    }
};

struct AdministerFixture : ::testing::Test {
    TScratchDir Dir{"zia-administer"};
    TDefaults Settings;
    TDefaults* PreviousSettings = nullptr;
    // The answers to "Administer ZIA to ...?" in turn; every other box is
    // answered No when it offers No ("Try again?"), otherwise OK.
    std::vector<QMessageBox::StandardButton> Answers;
    TScriptedBoxes Boxes{[this](const TShownMessage& m) {
        if (IsQuestion(m) && !Answers.empty()) {
            const auto answer = Answers.front();
            Answers.erase(Answers.begin());
            return answer;
        }
        return TScriptedBoxes::NoWhenOffered(m);
    }};
    std::vector<TShownMessage>& Shown = Boxes.Shown;
    std::unique_ptr<TDBForm> Form;
    std::vector<std::string> Errors;
    std::string File;

    void SetUp() override
    {
        fs::create_directories(Dir / "data");
        fs::create_directories(Dir / "import");
        fs::create_directories(Dir / "program");
        fs::copy_file(std::string(ZIA_PROGRAM_DIR) + "/" + AdminTextFileName(0),
                      Dir / ("program/" + AdminTextFileName(0)));
        TEditForm::AdminTextFolder() = Dir / "program";
        Settings.DataDirectory = Dir / "data";
        Settings.ImportDirectory = Dir / "import";
        Settings.AdminLanguage = 0;
        PreviousSettings = Program().Settings;
        Program().Settings = &Settings;
        File = Dir / "data/GROUP.DAT";
    }
    // A fresh file of three respondents, the second with earlier answers, in a fresh window.
    void Reset()
    {
        Form.reset();
        fs::remove(File);
        fs::remove(Dir / "data/GROUP.IX");
        MakeRespondentFile(File, {Answered("Alpha", ""), Answered("Beta", "AAB"), Answered("Gamma", "")});
        Form = std::make_unique<TDBForm>();
        MakeDatabaseCommands(*Form,
                             {.ErrorHandler = [this](const std::string& text) { Errors.push_back(text); },
                              .AdministerHandler = RunAdministerRecord});
        Form->OpenFile(File);
        Form->SelectAll();
        Shown.clear();
        Errors.clear();
        TestApp().Errors.clear();
    }
    void TearDown() override
    {
        Form.reset();
        TEditForm::AdminTextFolder().clear();
        Program().Settings = PreviousSettings;
    }
    QStringList Questions() const
    {
        QStringList texts;
        for (const auto& m : Shown)
            if (IsQuestion(m)) texts << m.Text;
        return texts;
    }
    // Every record can be locked from another workstation: none was left locked.
    void ExpectNoLocks()
    {
        TZIAStore other;
        other.Open(File);
        const std::size_t before = Shown.size();
        for (const char* key : {"00001", "00002", "00003"}) {
            const std::int32_t ref = other.Find(key);
            EXPECT_NO_THROW(other.LockRecord(ref)) << key;
            other.UnlockRecord(ref);
        }
        EXPECT_EQ(Shown.size(), before);  // no "Try again?"
        other.Close();
    }
};

}  // namespace

TEST_F(AdministerFixture, YesNoAndCancelWithTheRealTestWindow)
{
    using B = QMessageBox::StandardButton;
    struct Case {
        std::vector<B> Answers;
        int Asked;
        std::vector<bool> Tested;  // Alpha, Beta, Gamma
        bool Result;
    };
    const Case cases[] = {
        {{B::Yes, B::No, B::Yes}, 3, {true, false, true}, true},
        {{B::No, B::Yes, B::Cancel}, 3, {false, true, false}, true},
        {{B::Cancel}, 1, {false, false, false}, false},
        {{B::No, B::No, B::No}, 3, {false, false, false}, false},
    };
    const std::vector<std::string> names{"Alpha", "Beta", "Gamma"};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.Tested));
        Reset();
        const std::string before = ReadWholeFile(File);
        Answers = c.Answers;
        bool result = false;
        QStringList tested;
        {
            Respondent person;
            result = Form->Administer();
            tested = person.Tested;
        }
        EXPECT_EQ(result, c.Result);
        // The question names each respondent in turn, with Yes, No and Cancel, Yes first.
        const QStringList asked = Questions();
        ASSERT_EQ(asked.size(), c.Asked);
        for (int i = 0; i < c.Asked; ++i) {
            EXPECT_TRUE(asked[i].contains(QString::fromStdString(names[std::size_t(i)])))
                << asked[i].toStdString();
            EXPECT_TRUE(asked[i].endsWith("?"));
        }
        for (const auto& m : Shown)
            if (IsQuestion(m)) {
                EXPECT_EQ(m.Buttons, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
                EXPECT_EQ(m.DefaultButton, QMessageBox::Yes);
            }
        EXPECT_EQ(tested.size(), std::count(c.Tested.begin(), c.Tested.end(), true));
        EXPECT_TRUE(Errors.empty());
        EXPECT_TRUE(TestApp().Errors.empty());
        // Only a respondent who took the test is written, with the answers given.
        const std::vector<TRespData> after = ReadAll(File);
        ASSERT_EQ(after.size(), 3u);
        for (std::size_t i = 0; i < 3; ++i) {
            const std::string answers = after[i].ResponsesText().substr(0, 2);
            if (c.Tested[i]) {
                EXPECT_EQ(answers, "BB") << names[i];
            } else if (i == 1) {
                EXPECT_EQ(answers, "AA") << names[i];
            } else {
                EXPECT_NE(answers, "BB") << names[i];
            }
        }
        if (!c.Result) {
            EXPECT_EQ(ReadWholeFile(File), before);
        }
        ExpectNoLocks();
        // The marks are gone and the selection is the one the command started on.
        EXPECT_EQ(Form->SelectedCount(), 3);
        for (int row = 0; row < Form->RowCount(); ++row) EXPECT_FALSE(Form->RowText(row).startsWith(">>"));
    }
}

TEST_F(AdministerFixture, EscOnTheQuestionStopsTheCommand)
{
    Reset();
    // The real box this time: Esc is its Cancel.
    TMessageScript script = SetMessageScript({});
    int boxes = 0;
    std::function<void()> press = [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) {
            QTimer::singleShot(10, press);
            return;
        }
        ++boxes;
        EXPECT_TRUE(box->text().startsWith("Administer ZIA to "));
        QTest::keyClick(box, Qt::Key_Escape);
    };
    QTimer::singleShot(0, press);
    const std::string before = ReadWholeFile(File);
    const bool result = Form->Administer();
    SetMessageScript(std::move(script));
    EXPECT_FALSE(result);
    EXPECT_EQ(boxes, 1);
    EXPECT_EQ(ReadWholeFile(File), before);
    ExpectNoLocks();
}

TEST_F(AdministerFixture, ATestThatCannotStartStopsAfterItsOneError)
{
    Reset();
    // The administration file is missing beside the program.
    fs::remove(Dir / ("program/" + AdminTextFileName(0)));
    Answers = {QMessageBox::Yes, QMessageBox::Yes, QMessageBox::Yes};
    const std::string before = ReadWholeFile(File);
    EXPECT_FALSE(Form->Administer());
    EXPECT_EQ(Questions().size(), 1);
    // One error, however it was shown.
    const std::size_t errors = TestApp().Errors.size() + Errors.size() + (Shown.size() - 1);
    EXPECT_EQ(errors, 1u);
    EXPECT_EQ(TAdminForm::Current(), nullptr);
    EXPECT_EQ(ReadWholeFile(File), before);
    ExpectNoLocks();
}

TEST_F(AdministerFixture, ARecordLockedElsewhereIsSkippedWithoutAWord)
{
    Reset();
    TZIAStore other;
    other.Open(File);
    const std::int32_t ref = other.Find("00002");
    other.LockRecord(ref);
    Answers = {QMessageBox::Yes, QMessageBox::Yes};
    QStringList tested;
    bool result = false;
    {
        Respondent person;
        result = Form->Administer();
        tested = person.Tested;
    }
    other.UnlockRecord(ref);
    other.Close();
    EXPECT_TRUE(result);
    EXPECT_EQ(tested.size(), 2);
    // Beta was never asked about; the only other box was "Try again?".
    const QStringList asked = Questions();
    ASSERT_EQ(asked.size(), 2);
    EXPECT_TRUE(asked[0].contains("Alpha"));
    EXPECT_TRUE(asked[1].contains("Gamma"));
    EXPECT_EQ(Shown.size(), 3u);
    EXPECT_TRUE(Errors.empty());
    const std::vector<TRespData> after = ReadAll(File);
    EXPECT_EQ(after[0].ResponsesText().substr(0, 2), "BB");
    EXPECT_EQ(after[1].ResponsesText().substr(0, 3), "AAB");
    EXPECT_EQ(after[2].ResponsesText().substr(0, 2), "BB");
}

// /A over an empty list asks nothing and keeps the gate closed: the report
// and the exit after it never run, and the program waits for a person.
TEST(AdministerProgramRun, AnEmptyListKeepsTheGateClosed)
{
    TScratchDir box("zia-administer-run");
    const std::string settings = box / "NorvaSoft for Windows";
    fs::create_directories(settings);
    fs::create_directories(box / "data");
    fs::create_directories(box / "pdf");
    fs::create_directories(box / "tmp");
    std::ofstream(settings + "/NORVAZIA.INI") << "[Directories]\r\nData=" << box / "data"
                                              << "\r\n";
    MakeRespondentFile(box / "data/EMPTY.DAT", {});
    const std::string before = ReadWholeFile(box / "data/EMPTY.DAT");
    const auto start = [&](TProgramRun& run, bool administer) {
        std::vector<std::string> args{std::string(ZIA_PROGRAM_DIR) + "/zia", "/DOempty"};
        if (administer) args.push_back("/A");
        for (const std::string& a : {std::string("/RD"), "/F" + (box / "pdf/OUT.PDF"), std::string("/XA")})
            args.push_back(a);
        return run.Start(args,
                         {{"ProgramData", box.Folder()},
                          {"TMPDIR", box / "tmp"},
                          {"XDG_RUNTIME_DIR", box / "tmp"},
                          {"QT_QPA_PLATFORM", "offscreen"}},
                         box / "log.txt");
    };
    // Without /A the same line ends by itself.
    int code = -1;
    {
        TProgramRun run;
        ASSERT_TRUE(start(run, false));
        ASSERT_TRUE(run.Wait(60000, code)) << ReadWholeFile(box / "log.txt");
        EXPECT_EQ(code, 0);
    }
    TProgramRun run;
    ASSERT_TRUE(start(run, true));
    EXPECT_FALSE(run.Wait(6000, code)) << "ended with " << code << ": " << ReadWholeFile(box / "log.txt");
    run.Stop();
    EXPECT_TRUE(fs::is_empty(box / "pdf"));
    EXPECT_EQ(ReadWholeFile(box / "data/EMPTY.DAT"), before);
}
