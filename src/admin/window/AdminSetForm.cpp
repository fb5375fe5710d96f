/*
 * Builds and runs the administration settings dialog on top of TSettingsDialog. It has five groups
 * of controls, each a heading over a panel, stacked in a left column beside the answer panel. The
 * caller fills in the language buttons with AddLanguage and then calls LoadSettings. LoadSettings
 * copies the settings into FSettings, which is edited, and into FLoaded, which edits are compared
 * against; FLoading keeps the toggle handlers from marking a change meanwhile. The font button
 * writes straight into FSettings, TakeSettings copies the ticked language and check boxes into it,
 * and TakeSecurity writes the two security boxes into the shared TSecuritySettings. The ticked
 * language picks the text file that is measured and spoken, and which voice flag enables the
 * read-aloud controls.
 */
#include "admin/window/AdminSetForm.h"

#include "admin/window/AdminFontDialog.h"
#include "admin/AdminText.h"
#include "admin/SecuritySettings.h"
#include "admin/window/Speaker.h"
#include "admin/EncryptedStringList.h"
#include "app/HelpContexts.h"
#include "app/Utilities.h"
#include "app/ZiaError.h"
#include "platform/FileSystem.h"
#include "platform/qt/Fonts.h"
#include "platform/qt/MessageBox.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <algorithm>

const char* const TAdminSetForm::NoVoiceHint = "Install espeak-ng to have the test read aloud";

namespace {
const char* const kCaption = "Administration Settings";
}  // namespace

// An empty textFolder falls back to the program's folder, and the result is used as a prefix for
// each language's text file name.
TAdminSetForm::TAdminSetForm(TSecuritySettings& security, QWidget* parent, const std::string& textFolder)
    : TSettingsDialog(QStringLiteral("AdminSetForm"), QString::fromLatin1(kCaption), parent),
      FSecurity(security),
      FTextFolder(AddBackslash(textFolder.empty() ? ProgramFolder() : textFolder))
{
    FLanguageGroup = MakeGroup("Language", QStringLiteral("Administration Language ..."), QString());
    FLanguages = new QButtonGroup(this);
    FLanguages->setObjectName(QStringLiteral("LanguageButtons"));
    // All ten buttons are made now but hidden, and AddLanguage later gives one a caption and shows
    // it. Button k gets id k in the group and passes the 1-based k to LanguageToggled, where
    // LanguageOf maps it to language k - 1.
    for (int k = 1; k <= MaxLanguages; ++k) {
        auto* button = new QRadioButton(FLanguageGroup.Panel);
        button->setObjectName(QStringLiteral("LanguageButton%1").arg(k));
        button->hide();
        FLanguages->addButton(button, k);
        FLanguageButtons[k - 1] = button;
        connect(button, &QRadioButton::toggled, this, [this, k](bool on) { LanguageToggled(k, on); });
    }

    FFontGroup = MakeGroup("Font", QStringLiteral("Administration Font ..."),
                           QStringLiteral("Select font that will be used during administration"));
    FFontButton = new QPushButton(QStringLiteral("Fon&t"), FFontGroup.Panel);
    FFontButton->setObjectName(QStringLiteral("AdminFontButton"));
    FFontButton->setAutoDefault(false);
    connect(FFontButton, &QPushButton::clicked, this, [this] { FontButtonClick(); });

    FImagesGroup = MakeGroup("Images", QStringLiteral("Performance Images"), QString());
    FShowImagesCheckBox = new QCheckBox(QStringLiteral("&Show performance images"), FImagesGroup.Panel);
    FShowImagesCheckBox->setObjectName(QStringLiteral("ShowImagesCheckBox"));
    connect(FShowImagesCheckBox, &QCheckBox::toggled, this, [this](bool on) {
        // The box is compared with the loaded value, not its previous state, and FLoading stops
        // LoadSettings' own setChecked calls from counting as edits.
        if (!FLoading && on != FLoaded.ShowImages) SetChanged();
    });
    // Nothing in this program shows performance images.
    FImagesGroup.Heading->hide();
    FImagesGroup.Panel->hide();

    FSecurityGroup =
        MakeGroup("Security", QStringLiteral("Administration Security"),
                  QStringLiteral("If selected, password will be checked at end of administration"));
    FAdminCheckBox =
        new QCheckBox(QStringLiteral("&Check password at administration end"), FSecurityGroup.Panel);
    FAdminCheckBox->setObjectName(QStringLiteral("AdminCheckBox"));
    FUseKeyHookCheckBox =
        new QCheckBox(QStringLiteral("&Disable Windows keys (recommended)"), FSecurityGroup.Panel);
    FUseKeyHookCheckBox->setObjectName(QStringLiteral("UseKeyHookCheckBox"));
    connect(FAdminCheckBox, &QCheckBox::toggled, this, [this](bool on) {
        // These two boxes are compared with the shared security settings themselves, which stay as
        // they are until TakeSecurity writes them back.
        if (!FLoading && on != FSecurity.CheckAtAdminEnd) SetChanged();
    });
    connect(FUseKeyHookCheckBox, &QCheckBox::toggled, this, [this](bool on) {
        if (!FLoading && on != FSecurity.DisableWindowsKeys) SetChanged();
    });
    // Without a password there is nothing to check.
    FAdminCheckBox->setEnabled(!FSecurity.Password.empty());

    FReadAloudGroup = MakeGroup("ReadAloud", QStringLiteral("Read Aloud ..."), QString());
    FReadAloudCheckBox = new QCheckBox(QStringLiteral("&Read the test aloud"), FReadAloudGroup.Panel);
    FReadAloudCheckBox->setObjectName(QStringLiteral("ReadAloudCheckBox"));
    FTestVoiceButton = new QPushButton(QStringLiteral("Test &voice"), FReadAloudGroup.Panel);
    FTestVoiceButton->setObjectName(QStringLiteral("TestVoiceButton"));
    FTestVoiceButton->setAutoDefault(false);
    FTestVoiceButton->setToolTip(QStringLiteral("Read the first item of the chosen language aloud"));
    connect(FReadAloudCheckBox, &QCheckBox::toggled, this, [this](bool on) {
        if (!FLoading && on != FLoaded.ReadAloud) SetChanged();
    });
    connect(FTestVoiceButton, &QPushButton::clicked, this, [this] { TestVoiceClick(); });
    // Voice availability is asked once here, for language 0 and language 2, and stored as the
    // English and French flags that UpdateVoiceBox reads afterwards.
    FEnglishVoice = TSpeaker::VoiceInstalled(TSpeaker::VoiceFor(0));
    FFrenchVoice = TSpeaker::VoiceInstalled(TSpeaker::VoiceFor(2));

    MakeAnswers(HelpContext::AdministrationSettings);
    // Sets the read-aloud controls' enabled state before the first layout.
    UpdateVoiceBox();
    LayoutDialog();
}

TAdminSetForm::~TAdminSetForm() = default;

void TAdminSetForm::AddLanguage(int number, const QString& caption, bool showImages, bool layOut)
{
    // A number outside 1 to MaxLanguages is ignored and changes nothing.
    if (number < 1 || number > MaxLanguages) return;
    QRadioButton* button = FLanguageButtons[number - 1];
    button->setText(caption);
    // An empty caption keeps the button hidden, so LayoutDialog gives it no row and LoadSettings
    // never ticks it.
    button->setVisible(!caption.isEmpty());
    // A language whose text file is not beside the program cannot be given.
    const std::string file = FTextFolder + AdminTextFileName(LanguageOf(number));
    const bool present = FileExists(file);
    button->setEnabled(present);
    button->setToolTip(present ? QString() : QStringLiteral("Missing file: ") + QString::fromStdString(file));
    // Without layOut the images group and the layout are left alone, so several languages can be
    // added and laid out once by the call that passes it.
    if (layOut) {
        FImagesShown = showImages;
        FImagesGroup.Heading->setVisible(showImages);
        FImagesGroup.Panel->setVisible(showImages);
        LayoutDialog();
    }
}

void TAdminSetForm::LoadSettings(const TDefaults& settings)
{
    // FLoading stays true through every setChecked below, so no handler calls SetChanged.
    // LanguageToggled still runs UpdateVoiceBox for the button that gets ticked.
    FLoading = true;
    FSettings = settings;
    FLoaded = settings;
    // A language out of range (a hand-edited file) ticks no button.
    FLanguages->setExclusive(false);
    // Only a shown button whose language equals AdminLanguage is ticked, so a matching but hidden
    // button stays unticked.
    for (int k = 1; k <= MaxLanguages; ++k)
        FLanguageButtons[k - 1]->setChecked(LanguageOf(k) == settings.AdminLanguage &&
                                            !FLanguageButtons[k - 1]->isHidden());
    FLanguages->setExclusive(true);
    ShowFontName();
    FShowImagesCheckBox->setChecked(settings.ShowImages);
    FAdminCheckBox->setChecked(FSecurity.CheckAtAdminEnd);
    FUseKeyHookCheckBox->setChecked(FSecurity.DisableWindowsKeys);
    FReadAloudCheckBox->setChecked(settings.ReadAloud);
    FLoading = false;
    // Runs after FLoading is cleared, so the read-aloud state follows the language just ticked.
    UpdateVoiceBox();
    LayoutDialog();
}

int TAdminSetForm::TickedLanguage() const { return LanguageTicked(FLanguageButtons); }

const TDefaults& TAdminSetForm::TakeSettings()
{
    // AdminFont needs no copying here because FontButtonClick writes it into FSettings directly.
    // The returned reference is to the member and lasts as long as the dialog.
    FSettings.AdminLanguage = TickedLanguage();
    FSettings.ShowImages = FShowImagesCheckBox->isChecked();
    FSettings.ReadAloud = FReadAloudCheckBox->isChecked();
    return FSettings;
}

void TAdminSetForm::TakeSecurity()
{
    // Writes into the caller's TSecuritySettings, which the constructor bound by reference; unlike
    // TakeSettings, nothing is returned.
    FSecurity.CheckAtAdminEnd = FAdminCheckBox->isChecked();
    FSecurity.DisableWindowsKeys = FUseKeyHookCheckBox->isChecked();
}

void TAdminSetForm::LanguageToggled(int number, bool on)
{
    // Ticking one radio button also fires toggled for the button that loses its tick, and only the
    // newly ticked one is handled.
    if (!on) return;
    if (!FLoading && LanguageOf(number) != FLoaded.AdminLanguage) SetChanged();
    UpdateVoiceBox();
}

void TAdminSetForm::ShowFontName()
{
    // The font name passes through LiteralText before joining a caption whose "&t" marks the
    // button's shortcut.
    FFontButton->setText(QStringLiteral("Fon&t: ") + LiteralText(QString::fromStdString(FSettings.AdminFont.Name)));
}

// The sizes offered are those at which the ticked language's test shows
// whole on this screen, where the test will be given.
void TAdminSetForm::FontButtonClick()
{
    // A chooser put in place of the dialog (by a test) answers instead.
    TFontChooser chooser = SetFontChooser({});
    // SetFontChooser swaps in a new chooser and returns the old one. Clearing it and putting it
    // straight back reads the current chooser without changing it.
    SetFontChooser(chooser);
    if (chooser) {
        // A refused choice returns before SetChanged, leaving the settings and the caption as they
        // were.
        if (!ChooseFontSpec(FSettings.AdminFont)) return;
    } else {
        std::vector<std::string> lines;
        try {
            TEncryptedStringList list;
            // The font dialog measures its sizes against the test text of the ticked language.
            list.LoadFromFile(ResolveFileName(FTextFolder + AdminTextFileName(TickedLanguage())));
            lines = list.Lines();
        } catch (const std::exception&) {
            // No file to measure: every size is offered, and the test window
            // makes a font too large for the screen as large as fits.
        }
        // Uses this dialog's screen, then the primary screen, and with no screen at all a 1024 by
        // 768 area.
        const QScreen* where = screen() ? screen() : QGuiApplication::primaryScreen();
        const QSize area = where ? where->geometry().size() : QSize(1024, 768);
        TAdminFontDialog dialog(MakeScreenFont(FSettings.AdminFont), std::move(lines), area, this);
        if (dialog.exec() != QDialog::Accepted) return;
        // The old spec's colour is saved here and put back after the chosen font replaces the
        // spec.
        const int colour = FSettings.AdminFont.Color;
        FSettings.AdminFont = ScreenFontSpec(dialog.ChosenFont());
        FSettings.AdminFont.Color = colour;
    }
    // Confirming counts as a change, even for the same font.
    SetChanged();
    ShowFontName();
    // Relaid because the button's caption, and with it the column's width, changes with the font
    // name.
    LayoutDialog();
}

void TAdminSetForm::UpdateVoiceBox()
{
    // A TickedLanguage value of 2 uses the French flag, and any other value uses the English one.
    const bool voice = TickedLanguage() == 2 ? FFrenchVoice : FEnglishVoice;
    FReadAloudCheckBox->setEnabled(voice);
    FTestVoiceButton->setEnabled(voice);
    FReadAloudCheckBox->setToolTip(
        voice ? QStringLiteral("If selected, the test is read aloud to the respondent")
              : QString::fromLatin1(NoVoiceHint));
    // The panel carries the hint as well when no voice is present, and has its tooltip cleared
    // when one is.
    FReadAloudGroup.Panel->setToolTip(voice ? QString() : QString::fromLatin1(NoVoiceHint));
}

// Only a person can tell whether the voice is heard: item 1 of the chosen
// language's file is read as the respondent would hear it.
void TAdminSetForm::TestVoiceClick()
{
    const int language = TickedLanguage();
    const std::string file = FTextFolder + AdminTextFileName(language);
    QString text;
    try {
        TEncryptedStringList list;
        list.LoadFromFile(ResolveFileName(file));
        // A failure to load leaves text empty, which the warning below reports the same way as a
        // file with no item.
        text = TSpeaker::FirstItemText(list.Lines());
    } catch (const std::exception&) {}
    if (text.isEmpty()) {
        ShowMessageBox(QString::fromLatin1(kCaption),
                       QStringLiteral("There is no item to read in ") + QString::fromStdString(file) +
                           QStringLiteral("."),
                       TMsgKind::Warning, QMessageBox::Ok);
        return;
    }
    const QString voice = TSpeaker::VoiceFor(language);
    // The speaker is kept between clicks and rebuilt only when the ticked language needs a
    // different voice.
    if (!FSpeaker || FSpeaker->Voice() != voice) FSpeaker = std::make_unique<TSpeaker>(voice);
    FSpeaker->Say(text);
}

void TAdminSetForm::Closing()
{
    // Stops any speech a voice test began, so it does not go on after the dialog closes.
    if (FSpeaker) FSpeaker->Stop();
}

// The groups stacked on the left, each heading 10 below the panel above and
// each panel directly below its heading; the answer panel on the right, as
// high as the client area less 20.  Distances are those of the default
// screen font and grow with a larger one; a line never gets less than its
// control needs.
void TAdminSetForm::LayoutDialog()
{
    const auto s = [this](int pixels) { return FontScaled(this, pixels); };
    // row is the height of every check box and radio line: at least the scaled 20, and the tallest
    // size hint among them, hidden buttons included.
    int row = s(20);
    for (QWidget* w : std::initializer_list<QWidget*>{FShowImagesCheckBox, FAdminCheckBox,
                                                      FUseKeyHookCheckBox, FReadAloudCheckBox})
        row = std::max(row, w->sizeHint().height());
    for (QRadioButton* button : FLanguageButtons) row = std::max(row, button->sizeHint().height());
    const int buttonHeight =
        std::max(FFontButton->sizeHint().height(), FTestVoiceButton->sizeHint().height());

    // The left column is as wide as its widest control needs, and never narrow.
    int width = s(260);
    // Panel controls need 20 more than their hint, for a 10 inset on each side, while headings
    // need nothing extra.
    const auto need = [&](QWidget* w, int inset) { width = std::max(width, w->sizeHint().width() + inset); };
    for (QRadioButton* button : FLanguageButtons)
        if (!button->isHidden()) need(button, s(20));
    for (QWidget* w :
         std::initializer_list<QWidget*>{FFontButton, FShowImagesCheckBox, FAdminCheckBox,
                                         FUseKeyHookCheckBox, FReadAloudCheckBox, FTestVoiceButton})
        need(w, s(20));
    for (const TGroup* g : {&FLanguageGroup, &FFontGroup, &FImagesGroup, &FSecurityGroup, &FReadAloudGroup})
        need(g->Heading, 0);

    int visibleLanguages = 0;
    for (QRadioButton* button : FLanguageButtons)
        if (!button->isHidden()) {
            // Visible buttons stack from 5 down. With a row of 20 at the default font and three
            // buttons shown, they sit at 5, 25 and 45, and the panel is 3 * 20 + 10 = 70 high.
            button->setGeometry(s(10), s(5) + visibleLanguages * row, width - s(20), row);
            ++visibleLanguages;
        }
    const int languageHeight = row * visibleLanguages + s(10);
    FFontButton->setGeometry(s(10), s(5), width - s(20), buttonHeight);
    const int fontHeight = buttonHeight + s(10);
    FShowImagesCheckBox->setGeometry(s(10), s(5), width - s(20), row);
    const int imagesHeight = row + s(10);
    FAdminCheckBox->setGeometry(s(10), s(5), width - s(20), row);
    FUseKeyHookCheckBox->setGeometry(s(10), s(5) + row, width - s(20), row);
    const int securityHeight = 2 * row + s(10);
    FReadAloudCheckBox->setGeometry(s(10), s(5), width - s(20), row);
    const int voiceWidth = FTestVoiceButton->sizeHint().width() + s(20);
    // The voice button sits 5 below the read-aloud box and is only as wide as its hint plus 20,
    // capped at the width of the other panel controls.
    FTestVoiceButton->setGeometry(s(10), s(5) + row + s(5), std::min(voiceWidth, width - s(20)),
                                  buttonHeight);
    // With row 20 and buttons 23 high, the panel is 20 + 23 + 15 = 58 high, which leaves 5 above
    // the box, 5 between the two controls and 5 below the button.
    const int readAloudHeight = row + buttonHeight + s(15);

    int y = 0;
    const auto place = [&](TGroup& g, int panelHeight, bool shown) {
        // A hidden group takes no space, so the groups below it move up.
        if (!shown) return;
        y += s(10);
        const int headingHeight = g.Heading->sizeHint().height();
        g.Heading->setGeometry(s(10), y, width, headingHeight);
        y += headingHeight;
        g.Panel->setGeometry(s(10), y, width, panelHeight);
        y += panelHeight;
    };
    place(FLanguageGroup, languageHeight, true);
    place(FFontGroup, fontHeight, true);
    // The images group is placed only after AddLanguage with layOut has asked for it.
    place(FImagesGroup, imagesHeight, FImagesShown);
    place(FSecurityGroup, securityHeight, true);
    place(FReadAloudGroup, readAloudHeight, true);

    // y is now the bottom of the last panel, the height of the left column, and the answers go to
    // its right.
    PlaceAnswers(width, y, ArrangeAnswers(row));
}
