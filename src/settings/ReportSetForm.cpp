/*
 * A report settings dialog for the report language, the report font and page setup, the
 * destination (output window, printer or PDF) and the handling of missing responses. Language
 * buttons are created hidden and appear only when AddLanguage gives them a caption. As in the
 * other settings forms, LoadSettings fills a working copy (FSettings) and a baseline (FLoaded)
 * while FLoading keeps the control handlers from calling SetChanged. TakeSettings reads the ticked
 * buttons and the edit back into FSettings. The page setup runs through a replaceable hook, and
 * LayoutDialog puts the destination group beside the appearance group, or below it when the screen
 * is too narrow for both side by side.
 */
#include "settings/ReportSetForm.h"

#include "app/HelpContexts.h"
#include "app/Utilities.h"
#include "output/window/PageSetForm.h"
#include "platform/qt/Fonts.h"

#include <QButtonGroup>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QValidator>
#include <algorithm>
#include <climits>
#include <string>

namespace {
// Used as the window title.
const char* const kCaption = "Report Settings";

// A function-local static, made on first use; it stays empty until SetPageSetup fills it.
TReportSetForm::TPageSetup& PageSetup()
{
    static TReportSetForm::TPageSetup pageSetup;
    return pageSetup;
}

// Returns the new settings on Yes and nullopt otherwise. When a hook is set, it is called instead
// of the dialog.
std::optional<TDefaults> RunPageSetup(const TDefaults& settings, QWidget* parent)
{
    if (const auto& pageSetup = PageSetup()) return pageSetup(settings, parent);
    // Made only now: the page setup reads the printer list.
    TPageSetForm dialog(parent);
    dialog.Load(settings);
    // Any result other than ModalYes counts as cancelled.
    if (dialog.exec() != TPageSetForm::ModalYes) return std::nullopt;
    return dialog.Result();
}

// The most missing responses allowed: digits only, no more than the test's items.
class TMissingValidator : public QValidator {
public:
    using QValidator::QValidator;
    // An empty field is acceptable so the user can clear it; TakeSettings then stores 0. More than
    // three characters, or anything but a digit (a sign included), is rejected at once, as is a
    // number above MaxMissingLimit.
    State validate(QString& input, int&) const override
    {
        if (input.isEmpty()) return Acceptable;
        if (input.size() > 3) return Invalid;
        for (QChar c : input)
            if (c < QLatin1Char('0') || c > QLatin1Char('9')) return Invalid;
        return input.toInt() <= TReportSetForm::MaxMissingLimit ? Acceptable : Invalid;
    }
};
}  // namespace

// Returns the previous hook, so a caller can put it back later.
TReportSetForm::TPageSetup TReportSetForm::SetPageSetup(TPageSetup pageSetup)
{
    return std::exchange(PageSetup(), std::move(pageSetup));
}

TReportSetForm::TReportSetForm(QWidget* parent)
    : TSettingsDialog(QStringLiteral("ReportSetForm"), QString::fromLatin1(kCaption), parent)
{
    // Created in the order Tab visits them: group by group, then the answers.
    FLanguageGroup = MakeGroup("Language", QStringLiteral("Report Language ..."),
                               QStringLiteral("Select language used in reports"));
    // The group's ids are the language button numbers 1..MaxLanguages, matching FLanguageButtons[k
    // - 1].
    FLanguages = new QButtonGroup(this);
    FLanguages->setObjectName(QStringLiteral("LanguageButtons"));
    for (int k = 1; k <= MaxLanguages; ++k) {
        QRadioButton* button = MakeRadio(FLanguageGroup.Panel, "", QString());
        button->setObjectName(QStringLiteral("LanguageButton%1").arg(k));
        // Hidden until AddLanguage gives the button a caption.
        button->hide();
        FLanguages->addButton(button, k);
        FLanguageButtons[k - 1] = button;
        // toggled fires for the button turned off as well; only the one turned on is compared.
        connect(button, &QRadioButton::toggled, this, [this, k](bool on) {
            if (on && !FLoading && LanguageOf(k) != FLoaded.ReportLanguage) SetChanged();
        });
    }

    FAppearanceGroup = MakeGroup("Appearance", QStringLiteral("Report Appearance ..."),
                                 QStringLiteral("Select default font used in reports"));
    FReportFontButton = new QPushButton(QStringLiteral("Report &Font"), FAppearanceGroup.Panel);
    FReportFontButton->setObjectName(QStringLiteral("ReportFontButton"));
    FReportFontButton->setAutoDefault(false);
    connect(FReportFontButton, &QPushButton::clicked, this, [this] { FontButtonClick(); });
    FPageButton = new QPushButton(QStringLiteral("&Printer and Page Setup"), FAppearanceGroup.Panel);
    FPageButton->setObjectName(QStringLiteral("PageButton"));
    FPageButton->setAutoDefault(false);
    connect(FPageButton, &QPushButton::clicked, this, [this] { PageButtonClick(); });

    // The destination buttons get ids 0, 1 and 2, the SendToPrinter values LoadSettings and
    // TakeSettings use.
    FDestinationGroup = MakeGroup("Destination", QStringLiteral("Report Destination ..."), QString());
    FDestinations = new QButtonGroup(this);
    FDestinations->setObjectName(QStringLiteral("DestinationButtons"));
    FSendOutputRadioButton =
        MakeRadio(FDestinationGroup.Panel, "SendOutputRadioButton", QStringLiteral("Output Window"));
    FSendPrinterRadioButton =
        MakeRadio(FDestinationGroup.Panel, "SendPrinterRadioButton", QStringLiteral("Printer"));
    FSendPDFRadioButton =
        MakeRadio(FDestinationGroup.Panel, "SendPDFRadioButton", QStringLiteral("PDF File"));
    int destination = 0;
    for (QRadioButton* button : {FSendOutputRadioButton, FSendPrinterRadioButton, FSendPDFRadioButton}) {
        FDestinations->addButton(button, destination);
        // destination is captured by value before the increment, so each button keeps its own
        // number.
        connect(button, &QRadioButton::toggled, this, [this, destination](bool on) {
            if (on && !FLoading && destination != FLoaded.SendToPrinter) SetChanged();
        });
        ++destination;
    }

    FMissingGroup = MakeGroup("Missing", QStringLiteral("Missing Responses ..."),
                              QStringLiteral("Select how missing responses will be handled"));
    FWarnings = new QButtonGroup(this);
    FWarnings->setObjectName(QStringLiteral("WarningButtons"));
    FWarnReport = MakeRadio(FMissingGroup.Panel, "WarnReport", QStringLiteral("Warn in report fi&le"));
    FWarnScreen = MakeRadio(FMissingGroup.Panel, "WarnScreen", QStringLiteral("Warn on &screen"));
    // Ids 0 and 1 are the MissingResponses values that LoadSettings and TakeSettings use.
    FWarnings->addButton(FWarnReport, 0);
    FWarnings->addButton(FWarnScreen, 1);
    connect(FWarnReport, &QRadioButton::toggled, this, [this](bool on) {
        if (on && !FLoading && FLoaded.MissingResponses != 0) SetChanged();
    });
    connect(FWarnScreen, &QRadioButton::toggled, this, [this](bool on) {
        if (on && !FLoading && FLoaded.MissingResponses != 1) SetChanged();
    });
    FMaxMissingLabel = new QLabel(QStringLiteral("Maximum &missing responses"), FMissingGroup.Panel);
    FMaxMissingLabel->setObjectName(QStringLiteral("MaxMissingItemsLabel"));
    FMaxMissingItemsEdit = new QLineEdit(FMissingGroup.Panel);
    FMaxMissingItemsEdit->setObjectName(QStringLiteral("MaxMissingItemsEdit"));
    FMaxMissingItemsEdit->setToolTip(QStringLiteral("Set the maximum number of missing responses allowed"));
    // The validator is parented to the edit, which owns and deletes it.
    FMaxMissingItemsEdit->setValidator(new TMissingValidator(FMaxMissingItemsEdit));
    FMaxMissingLabel->setBuddy(FMaxMissingItemsEdit);
    // Compared as text: "07" against 7 is a change.
    connect(FMaxMissingItemsEdit, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (!FLoading && text != QString::number(FLoaded.MaxMissingItems)) SetChanged();
    });

    MakeAnswers(HelpContext::ReportSettings);
    LayoutDialog();
}

TReportSetForm::~TReportSetForm() = default;

QRadioButton* TReportSetForm::MakeRadio(QWidget* parent, const char* name, const QString& caption)
{
    auto* button = new QRadioButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

// A number outside 1..MaxLanguages is ignored, and an empty caption hides the button again.
// Passing layOut false lets a caller add several languages and lay out once. A language must be
// added before LoadSettings, because a hidden button is never ticked there.
void TReportSetForm::AddLanguage(int number, const QString& caption, bool layOut)
{
    if (number < 1 || number > MaxLanguages) return;
    QRadioButton* button = FLanguageButtons[number - 1];
    button->setText(caption);
    button->setVisible(!caption.isEmpty());
    if (layOut) LayoutDialog();
}

void TReportSetForm::LoadSettings(const TDefaults& settings)
{
    FLoading = true;
    FSettings = settings;
    FLoaded = settings;
    // The whole name at load; a font chosen later is cut to 20 characters.
    ShowFontName(-1);
    // A value out of range (a hand-edited file) ticks no button of its group.
    for (QButtonGroup* group : {FLanguages, FWarnings, FDestinations}) group->setExclusive(false);
    for (int k = 1; k <= MaxLanguages; ++k)
        FLanguageButtons[k - 1]->setChecked(LanguageOf(k) == settings.ReportLanguage &&
                                            !FLanguageButtons[k - 1]->isHidden());
    FWarnReport->setChecked(settings.MissingResponses == 0);
    FWarnScreen->setChecked(settings.MissingResponses == 1);
    FSendOutputRadioButton->setChecked(settings.SendToPrinter == 0);
    FSendPrinterRadioButton->setChecked(settings.SendToPrinter == 1);
    FSendPDFRadioButton->setChecked(settings.SendToPrinter == 2);
    // Back on once at most one button per group is ticked, so clicks behave as radio buttons
    // again.
    for (QButtonGroup* group : {FLanguages, FWarnings, FDestinations}) group->setExclusive(true);
    FMaxMissingItemsEdit->setText(QString::number(settings.MaxMissingItems));
    FLoading = false;
    LayoutDialog();
}

int TReportSetForm::TickedLanguage() const { return LanguageTicked(FLanguageButtons); }

// With no warning button ticked, MissingResponses becomes 1; with no destination ticked,
// SendToPrinter becomes 0. PDF is tested first, then printer.
const TDefaults& TReportSetForm::TakeSettings()
{
    FSettings.ReportLanguage = TickedLanguage();
    FSettings.MissingResponses = FWarnReport->isChecked() ? 0 : 1;
    // An empty field stores 0.
    FSettings.MaxMissingItems = StrToIntDefault(FMaxMissingItemsEdit->text().toStdString(), 0);
    FSettings.SendToPrinter = FSendPDFRadioButton->isChecked()       ? 2
                              : FSendPrinterRadioButton->isChecked() ? 1
                                                                     : 0;
    return FSettings;
}

// maxLength < 0 shows the whole name.
void TReportSetForm::ShowFontName(int maxLength)
{
    const QString name = QString::fromStdString(FSettings.OutputFont.Name);
    FReportFontButton->setText(QStringLiteral("Fon&t: ") +
                               LiteralText(maxLength < 0 ? name : name.left(maxLength)));
}

void TReportSetForm::FontButtonClick()
{
    // ChooseFontSpec edits FSettings.OutputFont in place; when it returns false, nothing is
    // marked.
    if (!ChooseFontSpec(FSettings.OutputFont, true)) return;
    SetChanged();
    // For example, a 30-character name shows only its first 20.
    ShowFontName(20);
    LayoutDialog();
}

void TReportSetForm::PageButtonClick()
{
    // The page setup gets the working copy, so earlier changes such as a chosen font pass through
    // it, and its result replaces all of FSettings. Language, warnings, limit and destination are
    // read from the controls in TakeSettings anyway.
    std::optional<TDefaults> taken = RunPageSetup(FSettings, this);
    if (!taken) return;
    FSettings = std::move(*taken);
    // Yes counts as a change even if nothing differs.
    SetChanged();
}

// The language panel is 20 for each shown language and 10 more high, its
// buttons 5 below its top, 20 apart; each heading 10 below the panel above
// and each panel directly below its heading; the destination group level
// with the appearance group, to its right; the answer panel on the right,
// as high as the client area less 20.  Distances are those of the default
// screen font and grow with a larger one; a line never gets less than its
// control needs.
void TReportSetForm::LayoutDialog()
{
    const auto s = [this](int pixels) { return FontScaled(this, pixels); };
    int row = s(20);
    for (QWidget* w :
         std::initializer_list<QWidget*>{FSendOutputRadioButton, FSendPrinterRadioButton, FSendPDFRadioButton,
                                         FWarnReport, FWarnScreen, FMaxMissingLabel, FMaxMissingItemsEdit})
        row = std::max(row, w->sizeHint().height());
    // Hidden language buttons count too, so the row height does not change when languages are
    // added.
    for (QRadioButton* button : FLanguageButtons) row = std::max(row, button->sizeHint().height());
    const int buttonHeight =
        std::max(FReportFontButton->sizeHint().height(), FPageButton->sizeHint().height());

    // The appearance and destination groups as wide as their controls need;
    // the language and missing-responses groups span both.
    int appearance = std::max(FReportFontButton->sizeHint().width(), FPageButton->sizeHint().width()) + s(20);
    // The appearance group is at least 180 wide at the default font, and as wide as its heading.
    appearance = std::max({appearance, FAppearanceGroup.Heading->sizeHint().width(), s(180)});
    int destination = 0;
    for (QWidget* w : std::initializer_list<QWidget*>{FSendOutputRadioButton, FSendPrinterRadioButton,
                                                      FSendPDFRadioButton})
        destination = std::max(destination, w->sizeHint().width() + s(20));
    destination = std::max({destination, FDestinationGroup.Heading->sizeHint().width(), s(120)});
    const QFontMetrics metrics(font());
    // Room for four digits, one more than the validator allows.
    const int editWidth = metrics.horizontalAdvance(QStringLiteral("0000")) + s(12);
    // Starts at 0: only the spanning groups' lines and headings set it, and the side groups may
    // widen it further.
    int width = 0;
    const auto need = [&](int w) { width = std::max(width, w); };
    for (QRadioButton* button : FLanguageButtons)
        if (!button->isHidden()) need(button->sizeHint().width() + s(20));
    need(FWarnReport->sizeHint().width() + s(20));
    need(FWarnScreen->sizeHint().width() + s(20));
    need(FMaxMissingLabel->sizeHint().width() + s(10) + editWidth + s(20));
    for (const TGroup* g : {&FLanguageGroup, &FMissingGroup}) need(g->Heading->sizeHint().width());

    // Arranged first, because the answer panel's width enters the test for stacking.
    const int panelWidth = ArrangeAnswers(row);

    // The destination group stands beside the appearance group; with a font
    // so large that the two side by side would leave the screen, below it,
    // its buttons in a row so that the dialog stays as low as it can.
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    // With no screen found, room is unlimited, so the groups are never stacked.
    const int room = screen ? screen->availableGeometry().width() - s(20) : INT_MAX;
    // The left margin, the wider of the spanning lines and the side-by-side pair, a gap, the
    // answer panel, and a right margin. Example at the default font: width 300, appearance 200,
    // destination 150 and panel 100 give 10 + 360 + 10 + 100 + 10 = 490, compared with the screen
    // less 20.
    const bool stacked =
        s(10) + std::max(width, appearance + s(10) + destination) + s(10) + panelWidth + s(10) > room;
    // The three destination buttons in one row, each followed by a gap of 10.
    int destinationRow = s(10);
    for (QWidget* w : std::initializer_list<QWidget*>{FSendOutputRadioButton, FSendPrinterRadioButton,
                                                      FSendPDFRadioButton})
        destinationRow += w->sizeHint().width() + s(10);
    if (stacked) {
        need(appearance);
        need(destinationRow + s(10));
        need(FDestinationGroup.Heading->sizeHint().width());
        // Stacked, every group spans the full width.
        appearance = destination = width;
    } else {
        need(appearance + s(10) + destination);
        // Room to spare goes to the appearance group, whose font name may be long.
        appearance = width - s(10) - destination;
    }

    int visibleLanguages = 0;
    for (QRadioButton* button : FLanguageButtons)
        if (!button->isHidden()) {
            // Only shown languages take a row, so the buttons close up with no gaps for hidden
            // ones.
            button->setGeometry(s(10), s(5) + visibleLanguages * row, width - s(20), row);
            ++visibleLanguages;
        }
    // With no language shown, the panel is just its 10 of margin.
    const int languageHeight = row * visibleLanguages + s(10);
    FReportFontButton->setGeometry(s(10), s(5), appearance - s(20), buttonHeight);
    FPageButton->setGeometry(s(10), s(5) + buttonHeight + s(5), appearance - s(20), buttonHeight);
    const int destinationHeight = stacked ? row + s(10) : 3 * row + s(10);
    const int appearanceHeight = 2 * buttonHeight + s(15);
    // Side by side, both groups get the taller height, so the missing-responses group below clears
    // both.
    const int sideHeight = std::max(appearanceHeight, destinationHeight);
    int x3 = s(10);
    int y3 = s(5);
    for (QRadioButton* button : {FSendOutputRadioButton, FSendPrinterRadioButton, FSendPDFRadioButton}) {
        if (stacked) {
            // In a row, each button is only as wide as it needs.
            button->setGeometry(x3, s(5), button->sizeHint().width(), row);
            x3 += button->sizeHint().width() + s(10);
        } else {
            button->setGeometry(s(10), y3, destination - s(20), row);
            y3 += row;
        }
    }
    FWarnReport->setGeometry(s(10), s(5), width - s(20), row);
    FWarnScreen->setGeometry(s(10), s(5) + row, width - s(20), row);
    const int labelWidth = FMaxMissingLabel->sizeHint().width();
    FMaxMissingLabel->setGeometry(s(10), s(5) + 2 * row + s(5), labelWidth, row);
    FMaxMissingItemsEdit->setGeometry(s(10) + labelWidth + s(10), s(5) + 2 * row + s(5), editWidth, row);
    const int missingHeight = 3 * row + s(15);

    int y = 0;
    // place does not move y; groups placed at the same y stand level with each other.
    const auto place = [&](TGroup& g, int left, int groupWidth, int panelHeight) {
        const int headingHeight = g.Heading->sizeHint().height();
        g.Heading->setGeometry(left, y + s(10), groupWidth, headingHeight);
        g.Panel->setGeometry(left, y + s(10) + headingHeight, groupWidth, panelHeight);
    };
    // QRect::bottom is the last row inside the panel, hence the + 1. Side by side,
    // below(FAppearanceGroup) suffices because both panels share sideHeight.
    const auto below = [&](const TGroup& g) { y = g.Panel->geometry().bottom() + 1; };
    place(FLanguageGroup, s(10), width, languageHeight);
    below(FLanguageGroup);
    if (stacked) {
        place(FAppearanceGroup, s(10), width, appearanceHeight);
        below(FAppearanceGroup);
        place(FDestinationGroup, s(10), width, destinationHeight);
        below(FDestinationGroup);
    } else {
        place(FAppearanceGroup, s(10), appearance, sideHeight);
        place(FDestinationGroup, s(10) + appearance + s(10), destination, sideHeight);
        below(FAppearanceGroup);
    }
    place(FMissingGroup, s(10), width, missingHeight);
    below(FMissingGroup);

    // The groups' width and total height go to PlaceAnswers, which puts the answer panel at their
    // right.
    PlaceAnswers(width, y, panelWidth);
}
