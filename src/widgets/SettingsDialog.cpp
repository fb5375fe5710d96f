/*
 * Holds what the settings dialogs share. There is a font chooser for the whole process that tests
 * can swap in. It edits font descriptions without losing their colour and reads a column of
 * language radio buttons. It also builds the heading-and-panel groups and the Yes/No answer panel,
 * and asks before leaving with changes. Subclasses implement LayoutDialog, which runs on each show
 * and on each font change once the answers exist. A layout is expected to call ArrangeAnswers for
 * the panel width and then PlaceAnswers to size the dialog.
 */
#include "widgets/SettingsDialog.h"

#include "platform/qt/Fonts.h"
#include "platform/qt/Help.h"
#include "platform/qt/Idle.h"
#include "platform/qt/MessageBox.h"
#include "widgets/ActionPanel.h"

#include <QAction>
#include <QApplication>
#include <QFontDialog>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

namespace {
// A function-local static, so every dialog sees the same chooser. It starts empty, and ChooseFont
// then falls back to QFontDialog.
TSettingsDialog::TFontChooser& FontChooser()
{
    static TSettingsDialog::TFontChooser chooser;
    return chooser;
}
}  // namespace

TSettingsDialog::TFontChooser TSettingsDialog::SetFontChooser(TFontChooser chooser)
{
    // Returns the chooser that was in place, so a test can put it back afterwards.
    return std::exchange(FontChooser(), std::move(chooser));
}

std::optional<QFont> TSettingsDialog::ChooseFont(const QFont& initial)
{
    // A non-empty chooser wins outright, and its answer, font or nullopt, is passed through
    // unchanged.
    if (const auto& chooser = FontChooser()) return chooser(initial, this);
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, initial, this, QStringLiteral("Font"));
    if (!ok) return std::nullopt;
    return chosen;
}

bool TSettingsDialog::ChooseFontSpec(TFontSpec& described, bool forOutput)
{
    const std::optional<QFont> chosen =
        ChooseFont(forOutput ? MakeOutputFont(described) : MakeScreenFont(described));
    if (!chosen) return false;
    // The chosen font's description replaces described as a whole, so the colour is saved here and
    // copied back afterwards.
    const int colour = described.Color;
    described = forOutput ? OutputFontSpec(*chosen) : ScreenFontSpec(*chosen);
    described.Color = colour;
    return true;
}

int TSettingsDialog::LanguageTicked(std::span<QRadioButton* const> buttons)
{
    // Scans from the last button down to the third and returns the first one that is both visible
    // and ticked. For example, with four buttons where the fourth is hidden and the third ticked,
    // the result is 2. If that finds nothing, the second button gives 1, and anything else,
    // including an empty span, gives 0.
    for (int k = static_cast<int>(buttons.size()); k >= 3; --k) {
        const QRadioButton* button = buttons[k - 1];
        if (!button->isHidden() && button->isChecked()) return k - 1;
    }
    return buttons.size() >= 2 && !buttons[1]->isHidden() && buttons[1]->isChecked() ? 1 : 0;
}

// CustomizeWindowHint with only the title and close hints leaves a title bar with a close button
// and no minimise or maximise buttons.
TSettingsDialog::TSettingsDialog(const QString& objectName, const QString& caption, QWidget* parent)
    : TYesNoDialog(parent,
                   Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      FCaption(caption)
{
    setObjectName(objectName);
    setWindowTitle(caption);
}

TSettingsDialog::~TSettingsDialog() = default;

TSettingsDialog::TGroup TSettingsDialog::MakeGroup(const char* name, const QString& heading,
                                                   const QString& hint)
{
    TGroup group;
    group.Heading = new QLabel(heading, this);
    // The name "Font", for example, gives "FontHeading" and "FontPanel".
    group.Heading->setObjectName(QString::fromLatin1(name) + QStringLiteral("Heading"));
    group.Panel = new QFrame(this);
    group.Panel->setObjectName(QString::fromLatin1(name) + QStringLiteral("Panel"));
    group.Panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    // An empty hint leaves the panel without a tool tip.
    if (!hint.isEmpty()) group.Panel->setToolTip(hint);
    return group;
}

void TSettingsDialog::MakeAnswers(int helpContext)
{
    FAnswerPanel = new TActionPanel(this);
    FAnswerPanel->setObjectName(QStringLiteral("AnswerPanel"));
    FAnswerPanel->SetHeading(QStringLiteral("Save changes?"));
    MakeYesNo(FAnswerPanel, QStringLiteral("Save changes"), QStringLiteral("Exit without saving changes"));
    FYesButton = YesButton();
    FNoButton = NoButton();
    FAnswerLayout = new QVBoxLayout(FAnswerPanel);
    FAnswerLayout->addWidget(FYesButton);
    FAnswerLayout->addWidget(FNoButton);
    // The stretch keeps Yes and No together at the top of the panel, however tall it is made.
    FAnswerLayout->addStretch(1);
    // Raised to the top of the stacking order so the panel's inset box does not cover them.
    FYesButton->raise();
    FNoButton->raise();
    InstallHelp(helpContext);
    InstallIdleStep();
}

bool TSettingsDialog::CloseWithYes()
{
    // The Closing hook runs before the dialog is allowed to close, and Yes never asks first.
    Closing();
    return true;
}

bool TSettingsDialog::CloseOtherwise()
{
    // Asked each time: Cancel keeps the dialog open.
    if (FChanged &&
        ShowMessageBox(FCaption, QStringLiteral("Exit without saving changes?"), TMsgKind::Warning,
                       QMessageBox::Ok | QMessageBox::Cancel) != QMessageBox::Ok)
        return false;
    Closing();
    return true;
}

void TSettingsDialog::showEvent(QShowEvent* event)
{
    // Laid out before the base show so that frameGeometry already has the final size when the
    // dialog is centred.
    LayoutDialog();
    TYesNoDialog::showEvent(event);
    // Centred on the screen the dialog is on.
    if (const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        move(area.x() + (area.width() - frameGeometry().width()) / 2,
             area.y() + (area.height() - frameGeometry().height()) / 2);
    }
}

void TSettingsDialog::changeEvent(QEvent* event)
{
    // The FAnswerLayout check skips font changes that arrive before MakeAnswers has built the
    // panel.
    QDialog::changeEvent(event);
    if (event->type() == QEvent::FontChange && FAnswerLayout) LayoutDialog();
}

int TSettingsDialog::ArrangeAnswers(int row)
{
    // The answer panel keeps its buttons inside the inset, below the heading.
    const auto* heading = FAnswerPanel->findChild<QLabel*>(QStringLiteral("HeadingLabel"));
    // Margins are font-scaled and reduced by the panel's frame width f. With m=10, f=1 and a
    // heading 16 high, the margins are left 19 and top 10+16+20-1=45, so the buttons sit below the
    // heading inside the inset. If there is no heading label, row stands in for its height.
    const int m = FontScaled(this, 10);
    const int f = FAnswerPanel->frameWidth();
    FAnswerLayout->setContentsMargins(
        2 * m - f, m + (heading ? heading->sizeHint().height() : row) + 2 * m - f, 2 * m - f, 2 * m - f);
    FAnswerLayout->setSpacing(FontScaled(this, 8));
    // The width is the larger of the panel's own hint and the widest button plus 2m on each side.
    return std::max(FAnswerPanel->sizeHint().width(),
                    std::max(FYesButton->sizeHint().width(), FNoButton->sizeHint().width()) + 4 * m);
}

void TSettingsDialog::PlaceAnswers(int width, int bottom, int panelWidth)
{
    const auto s = [this](int pixels) { return FontScaled(this, pixels); };
    // The client area is tall enough for the groups plus 10, and for the answer buttons plus 10
    // above and below. For example, with bottom 300 and a layout minimum of 200, it is max(310,
    // 220) = 310, so the panel is 290 high at y 10.
    const int clientHeight = std::max(bottom + s(10), FAnswerLayout->minimumSize().height() + s(20));
    const int left = s(10) + width + s(10);
    FAnswerPanel->setGeometry(left, s(10), panelWidth, clientHeight - s(20));
    // The fixed size keeps the user from resizing the dialog.
    setFixedSize(left + panelWidth + s(10), clientHeight);
}

QString LiteralText(const QString& text)
{
    QString doubled = text;
    // Doubling each "&" makes it display as itself, so "R&D" becomes "R&&D" and shows "R&D".
    return doubled.replace(QLatin1Char('&'), QStringLiteral("&&"));
}
