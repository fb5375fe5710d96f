// The administration settings dialog offscreen: what it loads and gives back,
// the password box, the sticky changed flag, the close question, the font
// dialog, the languages whose file is missing, the layout, and the main
// window's command that writes the security file.
#include "AdminTestSupport.h"
#include "FakeVoice.h"

#include "admin/window/AdminFontDialog.h"
#include "admin/SecuritySettings.h"
#include "admin/window/AdminSetForm.h"
#include "admin/EncryptedStringList.h"
#include "admin/window/AdminForm.h"
#include "app/Program.h"
#include "app/Defaults.h"
#include "app/SwitchParser.h"
#include "support/ScratchDir.h"
#include "platform/qt/Fonts.h"
#include "platform/qt/Help.h"
#include "shell/MainForm.h"

#include <QAction>
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <gtest/gtest.h>

namespace {

// The three files beside the program, as they are installed.
struct TTextFolder {
    TScratchDir Dir{"zia-adminset"};
    explicit TTextFolder(std::initializer_list<const char*> names = {"ZIAADMIN.USA", "ZIAADMIN.CDN",
                                                                     "ZIAADMIN.FRE"})
    {
        for (const char* name : names) WriteAdminFile(Dir.Path(), SmallTest(1), name);
    }
};

// The dialog as the main window makes it.
struct TSetDialog {
    TSecuritySettings Security;
    std::unique_ptr<TAdminSetForm> Form;
    TSetDialog(const std::string& folder, const TSecuritySettings& security, const TDefaults& settings)
        : Security(security), Form(std::make_unique<TAdminSetForm>(Security, nullptr, folder))
    {
        Form->AddLanguage(1, QStringLiteral("English (&U.S.A.)"), false, false);
        Form->AddLanguage(2, QStringLiteral("English (&International)"), false, false);
        Form->AddLanguage(3, QStringLiteral("&French (Canada)"), false, true);
        Form->LoadSettings(settings);
    }
    template <class T = QWidget>
    T* Get(const QString& name) const
    {
        T* w = Form->findChild<T*>(name);
        if (!w) throw std::runtime_error("no " + name.toStdString());
        return w;
    }
    QRadioButton* Language(int k) const
    {
        return Get<QRadioButton>(QStringLiteral("LanguageButton%1").arg(k));
    }
    QCheckBox* Box(const char* name) const { return Get<QCheckBox>(QString::fromLatin1(name)); }
    QPushButton* Button(const char* name) const { return Get<QPushButton>(QString::fromLatin1(name)); }
    bool Open()
    {
        Form->show();
        Form->activateWindow();
        return WaitFor([this] { return QApplication::activeWindow() == Form.get(); });
    }
};

TDefaults WithLanguage(int language)
{
    TDefaults d;
    d.AdminLanguage = language;
    return d;
}

struct TFontChooserScope {
    TAdminSetForm::TFontChooser Previous;
    std::vector<QFont> Offered;
    explicit TFontChooserScope(std::optional<QFont> answer)
    {
        Previous = TAdminSetForm::SetFontChooser([this, answer](const QFont& initial, QWidget*) {
            Offered.push_back(initial);
            return answer;
        });
    }
    ~TFontChooserScope() { TAdminSetForm::SetFontChooser(std::move(Previous)); }
};

}  // namespace

// What is loaded is what the buttons show, and what is taken back: the
// language from the ticked button (none ticked for a value out of range,
// which gives 0), and the security boxes into the security settings.
TEST(AdminSettings, LoadsAndTakes)
{
    TTextFolder folder;
    struct TCase {
        const char* Name;
        int Loaded;
        int Click;  // language button clicked, 0 none
        int TickedAfter;
        int Taken;
        bool Changed;
    } cases[] = {
        {"U.S.A.", 0, 0, 1, 0, false},
        {"International", 1, 0, 2, 1, false},
        {"French", 2, 0, 3, 2, false},
        {"out of range", 7, 0, 0, 0, false},
        {"negative", -1, 0, 0, 0, false},
        {"International chosen", 0, 2, 2, 1, true},
        {"French chosen", 1, 3, 3, 2, true},
        {"the same chosen again", 2, 3, 3, 2, false},
        {"out of range, then chosen", 7, 1, 1, 0, true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TSetDialog d(folder.Dir.Path(), {}, WithLanguage(c.Loaded));
        if (c.Click) d.Language(c.Click)->click();
        for (int k = 1; k <= 3; ++k) EXPECT_EQ(d.Language(k)->isChecked(), k == c.TickedAfter) << k;
        for (int k = 4; k <= TAdminSetForm::MaxLanguages; ++k) EXPECT_TRUE(d.Language(k)->isHidden()) << k;
        EXPECT_EQ(d.Form->Changed(), c.Changed);
        EXPECT_EQ(d.Form->TakeSettings().AdminLanguage, c.Taken);
    }

    // Everything else comes back as loaded; the hidden images box too.
    TDefaults loaded = WithLanguage(1);
    loaded.ShowImages = false;
    loaded.AdminFont = TestAdminFont(17);
    TSetDialog d(folder.Dir.Path(), {"SECRET", true, false, false}, loaded);
    EXPECT_TRUE(d.Get<QFrame>("ImagesPanel")->isHidden());
    EXPECT_FALSE(d.Box("ShowImagesCheckBox")->isChecked());
    EXPECT_EQ(d.Form->TakeSettings(), loaded);
    EXPECT_EQ(d.Button("AdminFontButton")->text(), "Fon&t: DejaVu Sans");
    // A "&" in the font's name is shown, not taken for an Alt key.
    TDefaults ampersand = loaded;
    ampersand.AdminFont.Name = "R&D Sans";
    TSetDialog named(folder.Dir.Path(), {"SECRET", true, false, false}, ampersand);
    EXPECT_EQ(named.Button("AdminFontButton")->text(), "Fon&t: R&&D Sans");
    d.Box("AdminCheckBox")->click();
    d.Box("UseKeyHookCheckBox")->click();
    d.Form->TakeSecurity();
    EXPECT_EQ(d.Security.Password, "SECRET");
    EXPECT_TRUE(d.Security.CheckAtAdminEnd);
    EXPECT_TRUE(d.Security.DisableWindowsKeys);
    EXPECT_EQ(d.Form->TakeSettings(), loaded) << "the security boxes are not settings";
}

// Only a password can be checked; the keys box is always there.
TEST(AdminSettings, ThePasswordBoxNeedsAPassword)
{
    TTextFolder folder;
    for (const char* password : {"", "SECRET"}) {
        SCOPED_TRACE(password);
        TSetDialog d(folder.Dir.Path(), {password, false, false, false}, TDefaults());
        EXPECT_EQ(d.Box("AdminCheckBox")->isEnabled(), *password != 0);
        EXPECT_TRUE(d.Box("UseKeyHookCheckBox")->isEnabled());
    }
}

// Once set the flag stays set; at idle Yes follows it; closing otherwise
// while changed asks, and Cancel keeps the dialog.
TEST(AdminSettings, StickyFlagAndTheCloseQuestion)
{
    TTextFolder folder;
    TSetDialog d(folder.Dir.Path(), {}, TDefaults());
    ASSERT_TRUE(d.Open());
    QPushButton* yes = d.Button("YesButton");
    QPushButton* no = d.Button("NoButton");
    EXPECT_FALSE(yes->isEnabled());
    EXPECT_TRUE(no->isDefault());
    {
        // Unchanged: No closes without a question.
        TScriptedBoxes answers(TScriptedBoxes::Always(QMessageBox::Cancel));
        QTest::keyClick(d.Form.get(), Qt::Key_Escape);
        EXPECT_TRUE(answers.Shown.empty());
        EXPECT_FALSE(d.Form->isVisible());
        EXPECT_EQ(d.Form->result(), TAdminSetForm::ModalNo);
    }
    ASSERT_TRUE(d.Open());
    d.Box("UseKeyHookCheckBox")->click();
    d.Box("UseKeyHookCheckBox")->click();
    EXPECT_TRUE(d.Form->Changed()) << "ticking and unticking leaves the flag set";
    ASSERT_TRUE(WaitFor([&] { return yes->isEnabled(); }));
    EXPECT_TRUE(yes->isDefault());
    EXPECT_FALSE(no->isDefault());
    {
        TScriptedBoxes answers(TScriptedBoxes::Always(QMessageBox::Cancel));
        no->click();
        ASSERT_EQ(answers.Shown.size(), 1u);
        EXPECT_EQ(answers.Shown[0].Text, "Exit without saving changes?");
        EXPECT_EQ(answers.Shown[0].Kind, TMsgKind::Warning);
        EXPECT_EQ(answers.Shown[0].Buttons, QMessageBox::Ok | QMessageBox::Cancel);
        EXPECT_TRUE(d.Form->isVisible()) << "Cancel keeps the dialog open";
        d.Form->close();
        EXPECT_EQ(answers.Shown.size(), 2u) << "the close box asks too";
        EXPECT_TRUE(d.Form->isVisible());
    }
    {
        TScriptedBoxes answers(TScriptedBoxes::Always(QMessageBox::Ok));
        QTest::keyClick(d.Form.get(), Qt::Key_Escape);
        EXPECT_EQ(answers.Shown.size(), 1u);
        EXPECT_FALSE(d.Form->isVisible());
        EXPECT_EQ(d.Form->result(), TAdminSetForm::ModalNo);
    }
    ASSERT_TRUE(d.Open());
    {
        TScriptedBoxes answers(TScriptedBoxes::Always(QMessageBox::Cancel));
        QTest::keyClick(d.Form.get(), Qt::Key_Y, Qt::AltModifier);
        EXPECT_TRUE(WaitFor([&] { return !d.Form->isVisible(); }));
        EXPECT_TRUE(answers.Shown.empty()) << "Yes asks nothing";
        EXPECT_EQ(d.Form->result(), TAdminSetForm::ModalYes);
    }
}

// The font dialog opens on the administration font; confirming changes the
// font (even to the same one), keeps its colour and shows its name;
// cancelling changes nothing.
TEST(AdminSettings, FontDialog)
{
    TTextFolder folder;
    TDefaults loaded;
    loaded.AdminFont = TestAdminFont(22);
    loaded.AdminFont.Color = 255;
    {
        TFontChooserScope chooser(std::nullopt);
        TSetDialog d(folder.Dir.Path(), {}, loaded);
        d.Button("AdminFontButton")->click();
        ASSERT_EQ(chooser.Offered.size(), 1u);
        EXPECT_EQ(chooser.Offered[0].family(), "DejaVu Sans");
        EXPECT_EQ(chooser.Offered[0].pixelSize(), 22);
        EXPECT_FALSE(d.Form->Changed());
        EXPECT_EQ(d.Form->TakeSettings(), loaded);
        EXPECT_EQ(d.Button("AdminFontButton")->text(), "Fon&t: DejaVu Sans");
    }
    {
        TFontChooserScope chooser(MakeScreenFont(loaded.AdminFont));
        TSetDialog d(folder.Dir.Path(), {}, loaded);
        d.Button("AdminFontButton")->click();
        EXPECT_TRUE(d.Form->Changed()) << "the same font confirmed";
        EXPECT_EQ(d.Form->TakeSettings().AdminFont, loaded.AdminFont);
    }
    {
        QFont serif(QStringLiteral("DejaVu Serif"));
        serif.setPixelSize(30);
        serif.setBold(true);
        TFontChooserScope chooser(serif);
        TSetDialog d(folder.Dir.Path(), {}, loaded);
        d.Button("AdminFontButton")->click();
        const TFontSpec taken = d.Form->TakeSettings().AdminFont;
        EXPECT_EQ(taken.Name, "DejaVu Serif");
        EXPECT_EQ(taken.Height, -30);
        EXPECT_TRUE(taken.Bold);
        EXPECT_EQ(taken.Color, 255) << "the colour is kept";
        EXPECT_EQ(d.Button("AdminFontButton")->text(), "Fon&t: DejaVu Serif");
    }
}

// The font dialog of the program itself offers only the sizes at which the
// ticked language's test shows whole on this screen; a family or style
// chosen there offers the sizes that fit it; the size taken is the one chosen.
TEST(AdminSettings, FontDialogOffersOnlySizesThatFit)
{
    TDefaults loaded = WithLanguage(2);
    loaded.AdminFont = TestAdminFont(20);
    TSetDialog d(ZIA_PROGRAM_DIR, {}, loaded);
    TEncryptedStringList french;
    french.LoadFromFile(std::string(ZIA_PROGRAM_DIR) + "/ZIAADMIN.FRE");
    const QSize screen = d.Form->screen()->geometry().size();
    QList<int> offered, fitting, boldOffered, boldFitting;
    int chosen = 0;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<TAdminFontDialog*>(QApplication::activeModalWidget());
        if (!dialog) return;
        offered = dialog->OfferedSizes();
        fitting = TAdminForm::FittingPointSizes(french.Lines(), dialog->ChosenFont(), screen,
                                                TAdminFontDialog::CandidateSizes());
        dialog->findChild<QCheckBox*>("BoldBox")->click();
        boldOffered = dialog->OfferedSizes();
        QFont bold = dialog->ChosenFont();
        boldFitting =
            TAdminForm::FittingPointSizes(french.Lines(), bold, screen, TAdminFontDialog::CandidateSizes());
        auto* list = dialog->findChild<QListWidget*>("SizeList");
        list->setCurrentRow(list->count() - 1);
        chosen = dialog->ChosenFont().pointSize();
        dialog->accept();
    });
    d.Button("AdminFontButton")->click();
    ASSERT_FALSE(offered.isEmpty()) << "the dialog did not open";
    EXPECT_EQ(offered, fitting);
    EXPECT_LT(offered.size(), TAdminFontDialog::CandidateSizes().size()) << "72 points never fit this screen";
    EXPECT_EQ(boldOffered, boldFitting);
    EXPECT_EQ(chosen, boldOffered.back());
    EXPECT_TRUE(d.Form->Changed());
    const TFontSpec taken = d.Form->TakeSettings().AdminFont;
    EXPECT_TRUE(taken.Bold);
    QFont expected(QStringLiteral("DejaVu Sans"));
    expected.setBold(true);
    expected.setPointSize(chosen);
    EXPECT_EQ(taken.Height, -QFontInfo(expected).pixelSize());
    QString cut;
    EXPECT_TRUE(TAdminForm::FitsWhole(french.Lines(), MakeScreenFont(taken), screen, &cut))
        << cut.toStdString();
}

// A language whose file is not beside the program cannot be chosen, and says which file it needs.
TEST(AdminSettings, LanguageWithoutItsFile)
{
    TTextFolder folder({"ZIAADMIN.USA", "ziaadmin.fre"});
    TSetDialog d(folder.Dir.Path(), {}, TDefaults());
    EXPECT_TRUE(d.Language(1)->isEnabled());
    EXPECT_TRUE(d.Language(3)->isEnabled()) << "found without regard to case";
    EXPECT_FALSE(d.Language(2)->isEnabled());
    EXPECT_EQ(d.Language(2)->toolTip(),
              QString::fromStdString("Missing file: " + folder.Dir.File("ZIAADMIN.CDN")));
}

// Panels and headings stacked from the font: the language panel 20 a button
// and 10 more, a heading 10 below the panel above, the client the sum and 10
// for each group and 10 more; the answer panel 20 less than the client.
TEST(AdminSettings, Layout)
{
    TTextFolder folder;
    TSetDialog d(folder.Dir.Path(), {}, TDefaults());
    QFont small(QStringLiteral("DejaVu Sans"));
    small.setPixelSize(11);
    d.Form->setFont(small);
    ASSERT_TRUE(d.Open());
    EXPECT_EQ(d.Get("LanguagePanel")->height(), 3 * 20 + 10);
    for (int k = 1; k <= 3; ++k) {
        EXPECT_EQ(d.Language(k)->geometry().top(), 5 + (k - 1) * 20) << k;
        EXPECT_EQ(d.Language(k)->geometry().left(), 10);
        EXPECT_EQ(d.Language(k)->width(), d.Get("LanguagePanel")->width() - 20);
    }
    int sum = 0, above = 0;
    for (const char* group : {"Language", "Font", "Security", "ReadAloud"}) {
        SCOPED_TRACE(group);
        QWidget* heading = d.Get(QString::fromLatin1(group) + "Heading");
        QWidget* panel = d.Get(QString::fromLatin1(group) + "Panel");
        EXPECT_EQ(heading->y(), above + 10);
        EXPECT_EQ(panel->y(), heading->geometry().bottom() + 1);
        above = panel->geometry().bottom() + 1;
        sum += heading->height() + panel->height();
    }
    EXPECT_EQ(d.Form->height(), sum + 40 + 10) << "three groups and 40, the read-aloud group and 10";
    EXPECT_EQ(d.Get("AnswerPanel")->height(), d.Form->height() - 20);

    // The images group, when a caller shows it, counts like the others.
    const int without = d.Form->height();
    d.Form->AddLanguage(3, QStringLiteral("&French (Canada)"), true, true);
    QWidget* imagesHeading = d.Get("ImagesHeading");
    QWidget* imagesPanel = d.Get("ImagesPanel");
    EXPECT_FALSE(imagesPanel->isHidden());
    EXPECT_EQ(imagesHeading->y(), d.Get("FontPanel")->geometry().bottom() + 1 + 10);
    EXPECT_EQ(d.Form->height(), without + imagesHeading->height() + imagesPanel->height() + 10);

    // With a large font nothing is clipped: every control gets what it asks for.
    QFont large(QStringLiteral("DejaVu Sans"));
    large.setPixelSize(28);
    d.Form->setFont(large);
    for (QWidget* w : d.Form->findChildren<QAbstractButton*>()) {
        if (w->isHidden()) continue;
        SCOPED_TRACE(w->objectName().toStdString());
        EXPECT_GE(w->width(), w->sizeHint().width());
        EXPECT_GE(w->height(), w->sizeHint().height());
        EXPECT_TRUE(d.Form->rect().contains(QRect(w->mapTo(d.Form.get(), QPoint(0, 0)), w->size())));
    }
}

// F1 opens the dialog's page; every control has its letter, none twice.
TEST(AdminSettings, HelpAndAccelerators)
{
    TTextFolder folder;
    TSetDialog d(folder.Dir.Path(), {"SECRET", false, false, false}, TDefaults());
    std::vector<std::string> pages;
    const THelpViewer previous = SetHelpViewer([&](const std::string& page) { pages.push_back(page); });
    ASSERT_TRUE(d.Open());
    QTest::keyClick(d.Form.get(), Qt::Key_F1);
    SetHelpViewer(previous);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0], HelpPageFor(2021));
    QSet<QChar> letters;
    for (QAbstractButton* b : d.Form->findChildren<QAbstractButton*>()) {
        if (b->isHidden()) continue;
        const QString text = b->text();
        const qsizetype amp = text.indexOf(QLatin1Char('&'));
        ASSERT_GE(amp, 0) << b->objectName().toStdString();
        const QChar letter = text.at(amp + 1).toUpper();
        EXPECT_FALSE(letters.contains(letter)) << b->objectName().toStdString();
        letters.insert(letter);
    }
    // Alt+D ticks the keys box.
    QTest::keyClick(d.Form.get(), Qt::Key_D, Qt::AltModifier);
    EXPECT_TRUE(WaitFor([&] { return d.Box("UseKeyHookCheckBox")->isChecked(); }));
}

// Reading aloud: the box and its voice test follow espeak-ng and the voice of
// the language ticked; ticking it is a change like any other.
TEST(AdminSettings, ReadAloudBox)
{
    TTextFolder folder;
    {
        TFakeVoice voice(0, "en-us");
        TSetDialog d(folder.Dir.Path(), {}, WithLanguage(0));
        QCheckBox* box = d.Box("ReadAloudCheckBox");
        EXPECT_TRUE(box->isEnabled());
        EXPECT_TRUE(d.Button("TestVoiceButton")->isEnabled());
        box->click();
        EXPECT_TRUE(d.Form->Changed());
        EXPECT_TRUE(d.Form->TakeSettings().ReadAloud);
        d.Button("TestVoiceButton")->click();
        const auto said = voice.WaitForText("Choose one.\nA: Activity A of item 1\nB: Activity B of item 1");
        ASSERT_TRUE(said) << "item 1 of the chosen language's file";
        EXPECT_EQ(said->Arguments, "-m -v en-us -s 140 --stdin");
        // French has no voice here.
        d.Language(3)->click();
        EXPECT_FALSE(box->isEnabled());
        EXPECT_EQ(box->toolTip(), "Install espeak-ng to have the test read aloud");
        EXPECT_FALSE(d.Button("TestVoiceButton")->isEnabled());
    }
    {
        TFakeVoice voice(0, "");
        TSetDialog d(folder.Dir.Path(), {}, TDefaults());
        EXPECT_FALSE(d.Box("ReadAloudCheckBox")->isEnabled());
    }
}

// The menu command: on Yes with changes, the settings take the dialog's copy
// and the security file is written; a file that cannot be written is
// reported as 2543, and the settings stay as confirmed.
TEST(AdminSettings, MenuCommandWritesTheSecurityFile)
{
    TScratchDir data("zia-adminset-data");
    const QByteArray oldData = qgetenv("ProgramData");
    qputenv("ProgramData", QByteArray::fromStdString(data.Folder()));
    std::filesystem::create_directories(SettingsFolder());
    TSecuritySettings security{"SECRET", false, false, false};
    TSecuritySettings* const oldSecurity = Program().Security;
    Program().Security = &security;
    TDefaults settings;
    TMainForm main(settings, TWinParam({}, "/x/zia"));
    QAction* item = main.findChild<QAction*>(QStringLiteral("OptionsAdministrationItem"));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text(), "&Administration");
    EXPECT_EQ(item->statusTip(), "Edit administration settings");

    // The person at the dialog: ticks what is asked, then presses the button named.
    const auto answer = [](std::function<void(TAdminSetForm*)> act) {
        QTimer::singleShot(0, [act] {
            WaitFor([] { return qobject_cast<TAdminSetForm*>(QApplication::activeModalWidget()); });
            auto* dialog = qobject_cast<TAdminSetForm*>(QApplication::activeModalWidget());
            if (dialog) act(dialog);
        });
    };
    const std::string path = TSecuritySettings::DefaultPath();
    // No changes: nothing written.
    answer([](TAdminSetForm* f) { f->findChild<QPushButton*>("NoButton")->click(); });
    item->trigger();
    EXPECT_FALSE(std::filesystem::exists(path));

    answer([](TAdminSetForm* f) {
        f->findChild<QCheckBox*>("AdminCheckBox")->click();
        f->findChild<QCheckBox*>("UseKeyHookCheckBox")->click();
        f->findChild<QRadioButton*>("LanguageButton2")->click();
        f->UpdateYesButton();
        f->findChild<QPushButton*>("YesButton")->click();
    });
    item->trigger();
    EXPECT_EQ(settings.AdminLanguage, 1);
    TSecuritySettings written;
    written.Load(path);
    EXPECT_EQ(written, (TSecuritySettings{"SECRET", false, true, true}));
    EXPECT_EQ(security, written);

    // The file cannot be written: a folder stands in its place.
    std::filesystem::remove(path);
    std::filesystem::create_directory(path);
    TScriptedBoxes boxes;
    answer([](TAdminSetForm* f) {
        f->findChild<QRadioButton*>("LanguageButton3")->click();
        f->UpdateYesButton();
        f->findChild<QPushButton*>("YesButton")->click();
    });
    item->trigger();
    ASSERT_EQ(boxes.Shown.size(), 1u);
    EXPECT_EQ(boxes.Shown[0].Text, QString::fromStdString("Error 2543: Save Error: " + path));
    EXPECT_EQ(settings.AdminLanguage, 2) << "the settings stay as confirmed";

    Program().Security = oldSecurity;
    if (oldData.isNull()) {
        qunsetenv("ProgramData");
    } else {
        qputenv("ProgramData", oldData);
    }
}
