// The program settings dialog offscreen: what it loads and gives back, what
// counts as a change, the password and days fields, the folder and font
// dialogs, the close question, the idle handler it chains, the layout.
#include "SettingsTestSupport.h"

#include "admin/SecuritySettings.h"
#include "app/HelpContexts.h"
#include "app/Defaults.h"
#include "support/ScratchDir.h"
#include "platform/qt/FileDialog.h"
#include "platform/qt/Help.h"
#include "platform/qt/Idle.h"
#include "settings/ReportSetForm.h"
#include "settings/ProgramSetForm.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <filesystem>
#include <gtest/gtest.h>

namespace {

TDefaults Loaded()
{
    TDefaults d;
    d.DataDirectory = "/srv/zia/data";
    d.ImportDirectory = "/srv/zia/import";
    d.OutputDirectory = "/srv/zia/output";
    d.ScreenFont.Name = "DejaVu Sans";
    d.ScreenFont.Height = -15;
    d.BackupEnabled = true;
    d.BackupDays = 30;
    return d;
}

struct TDialog {
    TSecuritySettings Security;
    std::unique_ptr<TProgramSetForm> Form;
    explicit TDialog(const TSecuritySettings& security = {"SECRET", true, true, false},
                     const TDefaults& settings = Loaded())
        : Security(security), Form(std::make_unique<TProgramSetForm>(Security))
    {
        Form->LoadSettings(settings);
    }
    QPushButton* Button(const char* name) const { return Child<QPushButton>(Form.get(), name); }
    QCheckBox* Box(const char* name) const { return Child<QCheckBox>(Form.get(), name); }
    QLineEdit* Edit(const char* name) const { return Child<QLineEdit>(Form.get(), name); }
    // Typed as a person types: the field emptied, then key by key.
    void Type(const char* name, const QString& text) const
    {
        QLineEdit* edit = Edit(name);
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, text);
    }
};

// The folder dialog answered with a folder (or cancelled with an empty one).
struct TFolderAnswer {
    TFileDialogScript Previous;
    std::vector<TFileDialogRequest> Asked;
    QString Answer;
    QString WanderTo;  // where the dialog leaves the current folder
    explicit TFolderAnswer(QString answer, QString wanderTo = QString())
        : Answer(std::move(answer)), WanderTo(std::move(wanderTo))
    {
        Previous = SetFileDialogScript([this](const TFileDialogRequest& r) {
            Asked.push_back(r);
            if (!WanderTo.isEmpty()) QDir::setCurrent(WanderTo);
            return TFileDialogAnswer{Answer};
        });
    }
    ~TFolderAnswer() { SetFileDialogScript(std::move(Previous)); }
};

}  // namespace

// What is loaded is shown and, untouched, given back as it was.
TEST(ProgramSettings, LoadsAndTakes)
{
    TDialog d;
    EXPECT_EQ(d.Form->windowTitle(), "Program Settings");
    EXPECT_EQ(d.Button("DataDirButton")->text(), "&Data: /srv/zia/data");
    EXPECT_EQ(d.Button("ImportDirButton")->text(), "&Import: /srv/zia/import");
    EXPECT_EQ(d.Button("OutputDirButton")->text(), "&Output: /srv/zia/output");
    EXPECT_EQ(d.Button("OutputDirButton")->toolTip(), "Change location of output files");
    EXPECT_EQ(d.Button("ScreenFontButton")->text(), "Fon&t: DejaVu Sans");
    EXPECT_EQ(d.Edit("PasswordEdit")->text(), "SECRET");
    EXPECT_EQ(d.Edit("PasswordEdit")->echoMode(), QLineEdit::Normal);
    EXPECT_TRUE(d.Box("StartCheckBox")->isChecked());
    EXPECT_TRUE(d.Box("BackupCheckBox")->isChecked());
    EXPECT_EQ(d.Edit("BackupEdit")->text(), "30");
    EXPECT_FALSE(d.Button("YesButton")->isEnabled());
    EXPECT_TRUE(d.Button("NoButton")->isDefault());
    EXPECT_FALSE(d.Form->Changed());
    EXPECT_EQ(d.Form->TakeSettings(), Loaded());
    d.Form->TakeSecurity();
    EXPECT_EQ(d.Security, (TSecuritySettings{"SECRET", true, true, false}));
}

// Each edit compares with what was loaded; once set, the flag stays set.
TEST(ProgramSettings, ChangeTracking)
{
    struct TCase {
        const char* Name;
        std::function<void(TDialog&)> Act;
        bool Changed;
    } cases[] = {
        {"nothing touched", [](TDialog&) {}, false},
        {"password changed", [](TDialog& d) { d.Type("PasswordEdit", "other"); }, true},
        {"start box unticked", [](TDialog& d) { d.Box("StartCheckBox")->click(); }, true},
        {"start box unticked and ticked again",
         [](TDialog& d) {
             d.Box("StartCheckBox")->click();
             d.Box("StartCheckBox")->click();
         },
         true},
        {"backup box unticked", [](TDialog& d) { d.Box("BackupCheckBox")->click(); }, true},
        {"days made 030, the same number",
         [](TDialog& d) {
             d.Edit("BackupEdit")->setFocus();
             QTest::keyClick(d.Edit("BackupEdit"), Qt::Key_Home);
             QTest::keyClick(d.Edit("BackupEdit"), Qt::Key_0);
         },
         false},
        {"days changed", [](TDialog& d) { d.Type("BackupEdit", "45"); }, true},
        {"days changed and back",
         [](TDialog& d) {
             d.Type("BackupEdit", "31");
             d.Type("BackupEdit", "30");
         },
         true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TDialog d;
        c.Act(d);
        EXPECT_EQ(d.Form->Changed(), c.Changed);
    }
}

// Typed in upper case, at most 12; with the field emptied the start box is
// unticked (a change) and disabled, and saving switches off both checks.
TEST(ProgramSettings, PasswordAndTheStartBox)
{
    TDialog d;
    ASSERT_TRUE(ShowActive(d.Form.get()));
    d.Type("PasswordEdit", "abcdefghijklmnop");
    EXPECT_EQ(d.Edit("PasswordEdit")->text(), "ABCDEFGHIJKL");
    d.Type("PasswordEdit", "");
    ASSERT_TRUE(WaitFor([&] { return !d.Box("StartCheckBox")->isEnabled(); }));
    EXPECT_FALSE(d.Box("StartCheckBox")->isChecked());
    EXPECT_TRUE(d.Form->Changed());
    EXPECT_TRUE(WaitFor([&] { return d.Button("YesButton")->isEnabled(); }));
    d.Form->TakeSecurity();
    EXPECT_EQ(d.Security, (TSecuritySettings{"", false, false, false}));

    // A new password enables the box again; the days follow the backup box.
    d.Type("PasswordEdit", "new");
    d.Box("BackupCheckBox")->click();
    ASSERT_TRUE(WaitFor([&] { return d.Box("StartCheckBox")->isEnabled(); }));
    EXPECT_TRUE(WaitFor([&] { return !d.Edit("BackupEdit")->isEnabled(); }));
    EXPECT_FALSE(Child<QLabel>(d.Form.get(), "BackupLabel")->isEnabled());
    d.Box("StartCheckBox")->click();
    d.Form->TakeSecurity();
    EXPECT_EQ(d.Security, (TSecuritySettings{"NEW", true, false, false}));
    EXPECT_FALSE(d.Form->TakeSettings().BackupEnabled);
}

// Out of 0 to 90 warns on each change, and the number is kept as typed.
TEST(ProgramSettings, DaysWarnButKeep)
{
    struct TCase {
        const char* Typed;
        int Warnings;
        int Saved;
    } cases[] = {
        {"120", 1, 120},  // at the third digit
        {"90", 0, 90},   {"0", 0, 0},
        {"-5", 1, -5},                                // "-" alone is not a number: only "-5" warns
        {"abc", 0, 0},   {"123456789", 6, 12345678},  // each of 123 to 12345678; at most 8 characters
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Typed);
        TDialog d;
        TScriptedBoxes boxes;
        d.Type("BackupEdit", QString::fromLatin1(c.Typed));
        EXPECT_EQ(int(boxes.Shown.size()), c.Warnings);
        for (const auto& m : boxes.Shown) {
            EXPECT_EQ(m.Text, "Number of days must be between 0 and 90");
            EXPECT_EQ(m.Kind, TMsgKind::Warning);
            EXPECT_EQ(m.Buttons, QMessageBox::Ok);
        }
        EXPECT_EQ(d.Form->TakeSettings().BackupDays, c.Saved);
    }
}

// The folder dialog starts at the setting (home when empty); another folder
// is taken and shown, the same one is no change, and the current folder is
// put back whatever the dialog did.
TEST(ProgramSettings, FolderButtons)
{
    TScratchDir scratch("zia-pset");
    const std::string chosen = scratch.Path() + "R&D reports";
    std::filesystem::create_directory(chosen);
    const QString here = QDir::currentPath();

    TDefaults settings = Loaded();
    settings.ImportDirectory.clear();
    settings.OutputDirectory = scratch.Path();  // with its trailing "/"
    TDialog d({}, settings);
    {
        TFolderAnswer answer(QString(), QString::fromStdString(scratch.Folder()));
        d.Button("ImportDirButton")->click();
        ASSERT_EQ(answer.Asked.size(), 1u);
        EXPECT_EQ(answer.Asked[0].Kind, TFileDialogKind::Folder);
        EXPECT_EQ(answer.Asked[0].Folder, QDir::homePath());
        EXPECT_FALSE(d.Form->Changed()) << "cancelled";
        EXPECT_EQ(QDir::currentPath(), here);
    }
    {
        TFolderAnswer answer(QString::fromStdString(scratch.Folder()));
        d.Button("OutputDirButton")->click();
        EXPECT_EQ(answer.Asked.at(0).Folder, QString::fromStdString(scratch.Path()));
        EXPECT_FALSE(d.Form->Changed()) << "the folder already set";
    }
    {
        TFolderAnswer answer(QString::fromStdString(chosen), QString::fromStdString(scratch.Folder()));
        d.Button("DataDirButton")->click();
        EXPECT_TRUE(d.Form->Changed());
        EXPECT_EQ(QDir::currentPath(), here);
    }
    EXPECT_EQ(d.Form->TakeSettings().DataDirectory, chosen);
    // "&" is shown as itself; a long folder is shortened to fit its button.
    QPushButton* data = d.Button("DataDirButton");
    EXPECT_TRUE(data->text().startsWith("&Data: ")) << data->text().toStdString();
    EXPECT_TRUE(data->text().endsWith("R&&D reports")) << data->text().toStdString();
    const std::string deep =
        scratch.Path() + std::string(10, 'a') + "/" + std::string(60, 'b') + "/" + std::string(60, 'c');
    std::filesystem::create_directories(deep);
    {
        TFolderAnswer answer(QString::fromStdString(deep));
        d.Button("ImportDirButton")->click();
    }
    QPushButton* import = d.Button("ImportDirButton");
    EXPECT_TRUE(import->text().contains(QChar(0x2026))) << import->text().toStdString();
    EXPECT_LE(import->fontMetrics().horizontalAdvance(import->text().mid(1)), import->width());
    EXPECT_EQ(d.Form->TakeSettings().ImportDirectory, deep);
}

// Confirming the font dialog is a change even for the same font; cancelling is not.
TEST(ProgramSettings, ScreenFont)
{
    {
        TDialog d;
        TFontAnswer<TProgramSetForm> cancel(std::nullopt);
        d.Button("ScreenFontButton")->click();
        ASSERT_EQ(cancel.Offered.size(), 1u);
        EXPECT_EQ(cancel.Offered[0].family(), "DejaVu Sans");
        EXPECT_FALSE(d.Form->Changed());
        EXPECT_EQ(d.Form->TakeSettings(), Loaded());
    }
    {
        TDialog d;
        TFontAnswer<TProgramSetForm> same(QFont(QStringLiteral("DejaVu Sans")));
        d.Button("ScreenFontButton")->click();
        EXPECT_TRUE(d.Form->Changed());
    }
    TDialog d;
    QFont serif(QStringLiteral("DejaVu Serif"));
    serif.setPixelSize(22);
    TFontAnswer<TProgramSetForm> other(serif);
    d.Button("ScreenFontButton")->click();
    EXPECT_EQ(d.Button("ScreenFontButton")->text(), "Fon&t: DejaVu Serif");
    EXPECT_EQ(d.Form->TakeSettings().ScreenFont.Name, "DejaVu Serif");
    EXPECT_EQ(d.Form->TakeSettings().ScreenFont.Height, -22);
}

// Unchanged, Esc closes at once with No; changed, closing asks, Cancel keeps
// the dialog and OK leaves it with No.  Yes follows the flag at idle time.
TEST(ProgramSettings, CloseQuestionAndIdle)
{
    // The handler the dialog finds, told apart by its type.
    struct TCounting {
        int* Calls;
        bool operator()() const
        {
            ++*Calls;
            return true;
        }
    };
    int previousCalls = 0;
    const TIdleHandler before = SetIdleHandler(TCounting{&previousCalls});
    {
        TDialog d;
        ASSERT_TRUE(ShowActive(d.Form.get()));
        {
            TScriptedBoxes boxes(TScriptedBoxes::Always(QMessageBox::Cancel));
            QTest::keyClick(d.Form.get(), Qt::Key_Escape);
            EXPECT_TRUE(boxes.Shown.empty());
            EXPECT_FALSE(d.Form->isVisible());
            EXPECT_EQ(d.Form->result(), TProgramSetForm::ModalNo);
        }
        ASSERT_TRUE(ShowActive(d.Form.get()));
        d.Box("BackupCheckBox")->click();
        ASSERT_TRUE(WaitFor([&] { return d.Button("YesButton")->isEnabled(); }));
        EXPECT_TRUE(d.Button("YesButton")->isDefault());
        EXPECT_FALSE(d.Button("NoButton")->isDefault());
        EXPECT_GT(previousCalls, 0) << "the handler found is still called";
        {
            TScriptedBoxes boxes(TScriptedBoxes::Always(QMessageBox::Cancel));
            QTest::keyClick(d.Form.get(), Qt::Key_Escape);
            ASSERT_EQ(boxes.Shown.size(), 1u);
            EXPECT_EQ(boxes.Shown[0].Text, "Exit without saving changes?");
            EXPECT_EQ(boxes.Shown[0].Buttons, QMessageBox::Ok | QMessageBox::Cancel);
            EXPECT_TRUE(d.Form->isVisible());
        }
        {
            TScriptedBoxes boxes(TScriptedBoxes::Always(QMessageBox::Ok));
            d.Button("NoButton")->click();
            EXPECT_EQ(boxes.Shown.size(), 1u);
            EXPECT_FALSE(d.Form->isVisible());
            EXPECT_EQ(d.Form->result(), TProgramSetForm::ModalNo);
        }
        ASSERT_TRUE(ShowActive(d.Form.get()));
        TScriptedBoxes none;
        d.Button("YesButton")->click();
        EXPECT_TRUE(none.Shown.empty());
        EXPECT_EQ(d.Form->result(), TProgramSetForm::ModalYes);
    }
    // The dialog gone, the handler it found is back.
    EXPECT_NE(CurrentIdleHandler().target<TCounting>(), nullptr);
    SetIdleHandler(before);
}

// Nothing is cut off at the usual font or a large one; Tab follows the groups.
TEST(ProgramSettings, LayoutFollowsTheFont)
{
    for (const QFont& font : {QApplication::font(), LargeScreenFont()}) {
        SCOPED_TRACE(font.pixelSize());
        TDialog d;
        d.Form->setFont(font);
        ASSERT_TRUE(ShowActive(d.Form.get()));
        EXPECT_EQ(ClippedWidgets(d.Form.get()), QStringList());
        const QRect screen = d.Form->screen()->availableGeometry();
        // The test screen is 800 pixels square: only the usual font is
        // held to it (the large one is looked at on 1024x768).
        if (font == QApplication::font()) {
            EXPECT_LE(d.Form->width(), screen.width());
            EXPECT_LE(d.Form->height(), screen.height());
        }
    }
    TDialog d;
    ASSERT_TRUE(ShowActive(d.Form.get()));
    QStringList order;
    QWidget* w = d.Button("DataDirButton");
    for (int i = 0; i < 40 && w; ++i, w = w->nextInFocusChain())
        if (w->focusPolicy() & Qt::TabFocus) order << w->objectName();
    EXPECT_EQ(order.mid(0, 8),
              (QStringList{"DataDirButton", "ImportDirButton", "OutputDirButton", "ScreenFontButton",
                           "PasswordEdit", "StartCheckBox", "BackupCheckBox", "BackupEdit"}));
}

// F1 opens each dialog's own help page (2061 and 2081).
TEST(ProgramSettings, HelpKeyOpensEachDialogsPage)
{
    std::vector<std::string> opened;
    const THelpViewer previous = SetHelpViewer([&](const std::string& page) { opened.push_back(page); });
    TDialog program;
    TReportSetForm report;
    for (QWidget* form : {static_cast<QWidget*>(program.Form.get()), static_cast<QWidget*>(&report)}) {
        ASSERT_TRUE(ShowActive(form));
        QTest::keyClick(form, Qt::Key_F1);
        form->hide();
    }
    SetHelpViewer(previous);
    EXPECT_EQ(opened, (std::vector<std::string>{HelpPageFor(HelpContext::ProgramSettings),
                                                HelpPageFor(HelpContext::ReportSettings)}));
}
