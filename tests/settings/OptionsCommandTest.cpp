// The main window's Options, Program and Options, Report commands over the
// real Output and database windows: what Yes hands back and to whom, the
// security file and its write error, and typing in the Output window that
// survives Options, Report so that leaving the program still asks to save it.
#include "SettingsTestSupport.h"

#include "admin/SecuritySettings.h"
#include "app/Program.h"
#include "app/Defaults.h"
#include "app/SwitchParser.h"
#include "support/ScratchDir.h"
#include "database/DBForm.h"
#include "output/window/OutputForm.h"
#include "output/window/RichText.h"
#include "platform/qt/Idle.h"
#include "settings/ReportSetForm.h"
#include "settings/ProgramSetForm.h"
#include "shell/MainForm.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTextDocument>
#include <QMenuBar>
#include <QTimer>
#include <filesystem>
#include <gtest/gtest.h>

namespace {

struct OptionsFixture : ::testing::Test {
    TScratchDir Data{"zia-options"};
    QByteArray OldData = qgetenv("ProgramData");
    TDefaults Settings;
    TSecuritySettings Security{"SECRET", true, true, false};
    std::unique_ptr<TMainForm> Main;
    TOutputForm* Output = nullptr;
    TDBForm* DB = nullptr;

    void SetUp() override
    {
        qputenv("ProgramData", QByteArray::fromStdString(Data.Folder()));
        std::filesystem::create_directories(SettingsFolder());
        Program().Settings = &Settings;
        Program().Security = &Security;
        Main = std::make_unique<TMainForm>(Settings, TWinParam({}, "/x/zia"));
        Program().MainForm = Main.get();
        Output = new TOutputForm(Settings);
        Program().OutputForm = Output;
        Main->AddChild(Output);
        DB = new TDBForm;
        Program().DBForm = DB;
        Main->AddChild(DB);
        Main->show();
        Main->activateWindow();
        WaitFor([&] { return QGuiApplication::applicationState() == Qt::ApplicationActive; });
    }
    void TearDown() override
    {
        SetIdleHandler({});
        Main.reset();
        Program() = TProgram();
        if (OldData.isNull()) {
            qunsetenv("ProgramData");
        } else {
            qputenv("ProgramData", OldData);
        }
    }
    // The person at the dialog Form: does what is asked, then Yes once it is enabled.
    template <class Form>
    static void AnswerYes(std::function<void(Form*)> act)
    {
        QTimer::singleShot(0, [act] {
            WaitFor([] { return qobject_cast<Form*>(QApplication::activeModalWidget()) != nullptr; });
            auto* dialog = qobject_cast<Form*>(QApplication::activeModalWidget());
            if (!dialog) return;
            act(dialog);
            auto* yes = dialog->template findChild<QPushButton*>(QStringLiteral("YesButton"));
            WaitFor([yes] { return yes->isEnabled(); });
            yes->click();
        });
    }
    void Trigger(const char* item) const
    {
        QAction* action = Main->findChild<QAction*>(QString::fromLatin1(item));
        ASSERT_NE(action, nullptr) << item;
        action->trigger();
    }
};

}  // namespace

TEST_F(OptionsFixture, MenuItems)
{
    struct TItem {
        const char* Name;
        const char* Text;
        const char* Hint;
    } items[] = {
        {"OptionsProgramItem", "&Program", "Edit program settings"},
        {"OptionsAdministrationItem", "&Administration", "Edit administration settings"},
        {"OptionsReportItem", "&Report", "Edit report settings"},
    };
    QStringList order;
    for (QAction* a : Main->findChild<QMenu*>(QStringLiteral("OptionsMenu"))->actions())
        order << a->objectName();
    EXPECT_EQ(order, (QStringList{"OptionsProgramItem", "OptionsAdministrationItem", "OptionsReportItem"}));
    for (const TItem& i : items) {
        QAction* action = Main->findChild<QAction*>(QString::fromLatin1(i.Name));
        ASSERT_NE(action, nullptr) << i.Name;
        EXPECT_EQ(action->text(), i.Text);
        EXPECT_EQ(action->statusTip(), i.Hint);
    }
}

// Typing in the Output window, then Options, Report with Yes: the settings
// take the dialog's, the Output window goes back to the screen, its text and
// its unsaved mark stay, and leaving the program still asks to save.
TEST_F(OptionsFixture, ReportSettingsKeepUnsavedTyping)
{
    Settings.OutputFont.Name = "DejaVu Serif";
    Settings.OutputFont.Size = 12;
    Output->SetDestination(2);
    auto* editor = Output->findChild<TRichText*>();
    ASSERT_NE(editor, nullptr);
    editor->setFocus();
    QTest::keyClicks(editor, "Notes on the session");
    ASSERT_TRUE(Output->ReportChanged());

    TFontAnswer<TReportSetForm> font([] {
        QFont f(QStringLiteral("DejaVu Sans"));
        f.setPointSize(14);
        return f;
    }());
    AnswerYes<TReportSetForm>([](TReportSetForm* f) {
        Child<QRadioButton>(f, "SendPDFRadioButton")->click();
        Child<QRadioButton>(f, "LanguageButton3")->click();
        Child<QPushButton>(f, "ReportFontButton")->click();
    });
    Trigger("OptionsReportItem");
    EXPECT_EQ(Settings.SendToPrinter, 2);
    EXPECT_EQ(Settings.ReportLanguage, 2);
    EXPECT_EQ(Settings.OutputFont.Name, "DejaVu Sans");
    EXPECT_EQ(Output->Destination(), 0);
    EXPECT_TRUE(editor->Document().toPlainText().contains("Notes on the session"));
    EXPECT_TRUE(Output->ReportChanged()) << "the typing is still unsaved";

    TScriptedBoxes boxes(TScriptedBoxes::Always(QMessageBox::Cancel));
    Main->close();
    ASSERT_EQ(boxes.Shown.size(), 1u);
    EXPECT_TRUE(boxes.Shown[0].Text.startsWith("Output window has been modified"))
        << boxes.Shown[0].Text.toStdString();
    EXPECT_TRUE(Main->isVisible()) << "Cancel keeps the program";
}

// Options, Program with Yes: the settings take the dialog's copy, the main
// window and both children the screen font (the Output document keeps its
// own), and the security settings are written; No takes nothing.
TEST_F(OptionsFixture, ProgramSettingsGoEverywhere)
{
    const QFont documentFont = Output->findChild<TRichText*>()->Document().defaultFont();
    {
        TScriptedBoxes boxes(TScriptedBoxes::Always(QMessageBox::Ok));
        QTimer::singleShot(0, [] {
            WaitFor(
                [] { return qobject_cast<TProgramSetForm*>(QApplication::activeModalWidget()) != nullptr; });
            if (auto* f = qobject_cast<TProgramSetForm*>(QApplication::activeModalWidget())) {
                Child<QCheckBox>(f, "BackupCheckBox")->click();
                Child<QPushButton>(f, "NoButton")->click();
            }
        });
        Trigger("OptionsProgramItem");
        EXPECT_EQ(boxes.Texts(), QStringList{"Exit without saving changes?"});
        EXPECT_EQ(Settings, TDefaults());
        EXPECT_FALSE(std::filesystem::exists(TSecuritySettings::DefaultPath()));
    }

    const QFont menuFont = Main->menuBar()->font();
    QFont serif(QStringLiteral("DejaVu Serif"));
    serif.setPixelSize(21);
    TFontAnswer<TProgramSetForm> font(serif);
    AnswerYes<TProgramSetForm>([](TProgramSetForm* f) {
        Child<QPushButton>(f, "ScreenFontButton")->click();
        auto* password = Child<QLineEdit>(f, "PasswordEdit");
        password->selectAll();
        QTest::keyClick(password, Qt::Key_Delete);
    });
    Trigger("OptionsProgramItem");
    EXPECT_EQ(Settings.ScreenFont.Name, "DejaVu Serif");
    for (QWidget* w :
         {static_cast<QWidget*>(Main.get()), static_cast<QWidget*>(DB), static_cast<QWidget*>(Output)}) {
        EXPECT_EQ(w->font().family(), "DejaVu Serif") << w->objectName().toStdString();
        EXPECT_EQ(w->font().pixelSize(), 21) << w->objectName().toStdString();
    }
    EXPECT_EQ(Output->findChild<TRichText*>()->Document().defaultFont(), documentFont);
    // The menu bar is the desktop's, like the menus: its font stays.
    EXPECT_EQ(Main->menuBar()->font().family(), menuFont.family());
    EXPECT_EQ(Main->menuBar()->font().pointSizeF(), menuFont.pointSizeF());
    // No password: neither check is left on, and the file says so.
    EXPECT_EQ(Security, (TSecuritySettings{"", false, false, false}));
    TSecuritySettings written{"X", true, true, true};
    written.Load(TSecuritySettings::DefaultPath());
    EXPECT_EQ(written, Security);
}

// The security file cannot be written: error 2543 through the error display,
// and the other settings are taken all the same.
TEST_F(OptionsFixture, SecurityFileWriteError)
{
    const std::string path = TSecuritySettings::DefaultPath();
    std::filesystem::create_directory(path);  // a folder where the file should be
    TScriptedBoxes boxes(TScriptedBoxes::Always(QMessageBox::Ok));
    AnswerYes<TProgramSetForm>([](TProgramSetForm* f) { Child<QCheckBox>(f, "BackupCheckBox")->click(); });
    Trigger("OptionsProgramItem");
    ASSERT_EQ(boxes.Shown.size(), 1u);
    EXPECT_EQ(boxes.Shown[0].Text, QString::fromStdString("Error 2543: Save Error: " + path));
    EXPECT_EQ(Settings.BackupEnabled, !TDefaults().BackupEnabled);
}
