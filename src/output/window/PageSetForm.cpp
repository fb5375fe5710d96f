/*
 * Builds the "Printer and Page Setup" dialog and moves settings between a private TDefaults copy
 * and its controls. Load copies the given settings into that copy, fills the printer list from the
 * print system and calls PrinterChanged to fill the paper and bin lists for the chosen printer. It
 * then selects the entries the settings name and records the paper and bin positions. Changed
 * compares the controls with the copy and those two positions, and CheckChanges passes the test to
 * UpdateYesButton. Result writes the controls back into the copy and returns it. Choosing another
 * printer reruns PrinterChanged, which keeps the chosen paper and bins where the new printer has
 * matching names.
 */
#include "output/window/PageSetForm.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPageSize>
#include <QPrinterInfo>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "app/HelpContexts.h"
#include "output/printer/PrinterExt.h"
#include "output/window/DialogSupport.h"
#include "platform/qt/Fonts.h"
#include "widgets/ActionPanel.h"

namespace {

// Shows the wait cursor for one scope and restores it on destruction, so an early return or
// exception cannot leave it stuck. Override cursors stack, so each constructor is paired with
// exactly one restore.
struct TBusyCursor {
    TBusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TBusyCursor() { QApplication::restoreOverrideCursor(); }
};

QString Q(const std::string& s) { return QString::fromStdString(s); }

// Fixed notation with two decimals, so 0.5 shows as "0.50" and 1 as "1.00".
QString Margin(float value) { return QString::number(double(value), 'f', 2); }

QStringList PaperNames(const QPrinterInfo& printer)
{
    QStringList names;
    for (const QPageSize& size : printer.supportedPageSizes()) names << size.name();
    return names;
}

}  // namespace

// The copy starts as default settings and holds real values only once Load has copied them in. It
// is owned here, which is why Result can hand out a reference that lives as long as the dialog.
TPageSetForm::TPageSetForm(QWidget* parent) : TYesNoDialog(parent), FSettings(std::make_unique<TDefaults>())
{
    setObjectName(QStringLiteral("PageSetForm"));
    setWindowTitle(QStringLiteral("Printer and Page Setup"));
    setProperty("helpContext", HelpContext::PageSetup);

    // The buddy makes the label's & mnemonic move focus to its control.
    const auto label = [this](const char* text, const char* name, QWidget* buddy) {
        auto* l = new QLabel(QString::fromLatin1(text), this);
        l->setObjectName(QString::fromLatin1(name));
        l->setBuddy(buddy);
        return l;
    };
    // The box is sized for about 22 characters instead of its longest entry, so long printer or
    // paper names do not widen the dialog. A null hint leaves the box without a tooltip.
    const auto combo = [this](const char* name, const char* hint) {
        auto* box = new QComboBox(this);
        box->setObjectName(QString::fromLatin1(name));
        box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        box->setMinimumContentsLength(22);
        if (hint) box->setToolTip(QString::fromLatin1(hint));
        return box;
    };

    auto* printerGroup = new QGroupBox(QStringLiteral("Printer Settings"), this);
    printerGroup->setObjectName(QStringLiteral("PrinterGroup"));
    auto* printerForm = new QFormLayout(printerGroup);
    FPrinterBox = combo("PrinterBox", nullptr);
    printerForm->addRow(label("&Printer Name", "PrinterLabel", FPrinterBox), FPrinterBox);
    FStatusLabel = new QLabel(this);
    FStatusLabel->setObjectName(QStringLiteral("StatusLabel"));
    // Broken into lines by hand rather than wrapped: a wrapped label makes the
    // dialog's height depend on its width, and at a large font the groups
    // below it were squeezed until their rows overlapped.
    FStatusLabel->setWordWrap(false);
    // Stays hidden until Load finds no printer at all.
    FStatusLabel->hide();
    printerForm->addRow(FStatusLabel);

    auto* paperGroup = new QGroupBox(QStringLiteral("Paper Settings"), this);
    paperGroup->setObjectName(QStringLiteral("PaperGroup"));
    auto* paperForm = new QFormLayout(paperGroup);
    FPaperBox = combo("PaperBox", nullptr);
    FCopiesEdit = new QLineEdit(QStringLiteral("1"), this);
    FCopiesEdit->setObjectName(QStringLiteral("CopiesEdit"));
    // The width is eight digit widths of the current font, so it grows with the font size.
    FCopiesEdit->setMaximumWidth(fontMetrics().horizontalAdvance(QLatin1Char('0')) * 8);
    FBinBox = combo("BinBox", "First page paper tray");
    FBin2Box = combo("Bin2Box", "Second and subsequent page paper tray");
    // This box is never added to a layout. PrinterChanged still fills it with the same bins as the
    // first bin box, but Result and Changed read only the first.
    FBin2Box->hide();
    FOrientationBox = combo("OrientationBox", nullptr);
    // The row index is the stored orientation: 0 is Portrait and 1 is Landscape.
    FOrientationBox->addItems({QStringLiteral("Portrait"), QStringLiteral("Landscape")});
    FDuplexBox = combo("DuplexBox", nullptr);
    // Rows 0 to 2 stand for the duplex settings 1 to 3: Load subtracts 1 and Result adds 1.
    FDuplexBox->addItems(
        {QStringLiteral("None"), QStringLiteral("Vertical (Book)"), QStringLiteral("Horizontal (Tablet)")});
    FCollateBox = new QCheckBox(QStringLiteral("Collate Pa&ges"), this);
    FCollateBox->setObjectName(QStringLiteral("CollateBox"));
    paperForm->addRow(label("Paper Si&ze", "PaperLabel", FPaperBox), FPaperBox);
    paperForm->addRow(label("&Copies", "CopiesLabel", FCopiesEdit), FCopiesEdit);
    paperForm->addRow(label("Paper B&in", "BinLabel", FBinBox), FBinBox);
    paperForm->addRow(label("&Orientation", "OrientationLabel", FOrientationBox), FOrientationBox);
    paperForm->addRow(label("&Duplex", "DuplexLabel", FDuplexBox), FDuplexBox);
    paperForm->addRow(FCollateBox);

    auto* marginGroup = new QGroupBox(QStringLiteral("Margin Settings"), this);
    marginGroup->setObjectName(QStringLiteral("MarginGroup"));
    auto* marginForm = new QFormLayout(marginGroup);
    // Each call adds one row to the margin group, so the rows appear in call order: top, bottom,
    // left, right.
    const auto marginEdit = [this, marginForm, &label](const char* text, const char* name,
                                                       const char* labelName) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setMaximumWidth(fontMetrics().horizontalAdvance(QLatin1Char('0')) * 8);
        MakeNumberEdit(edit, true);
        marginForm->addRow(label(text, labelName, edit), edit);
        return edit;
    };
    FTopEdit = marginEdit("&Top Margin", "TopMarginEdit", "TopMarginLabel");
    FBottomEdit = marginEdit("&Bottom Margin", "BottomMarginEdit", "BottomMarginLabel");
    FLeftEdit = marginEdit("&Left Margin", "LeftMarginEdit", "LeftMarginLabel");
    FRightEdit = marginEdit("&Right Margin", "RightMarginEdit", "RightMarginLabel");

    auto* panel = MakeYesNoPanel(QStringLiteral("Save changes?"), QStringLiteral("Keep these settings"),
                                 QStringLiteral("Leave the settings as they were"));
    // One font-scaled value serves as both the outer margin and the gap between the groups and the
    // button panel.
    const int m = FontScaled(this, 10);

    auto* groups = new QVBoxLayout;
    groups->addWidget(printerGroup);
    groups->addWidget(paperGroup);
    groups->addWidget(marginGroup);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(m, m, m, m);
    row->setSpacing(m);
    // The stretch factor gives any extra width to the groups, and the panel keeps its own width.
    row->addLayout(groups, 1);
    row->addWidget(panel);

    // activated fires only when the user picks an entry, not when Load sets the index, which is
    // why Load calls PrinterChanged itself.
    connect(FPrinterBox, &QComboBox::activated, this, [this] { PrinterChanged(); });
    InstallHelp(HelpContext::PageSetup);
    // The dialog alone keeps the program's idle time while it is open.
    InstallIdleStep(TIdleStep::Alone);
}

TPageSetForm::~TPageSetForm() = default;

// Two passes over the entries: a prefix match comes first, then a match anywhere. For the setting
// " a4 " and the entries {"A4", "US Letter"}, the trimmed text "a4" matches "A4" in the first
// pass, giving 0. The setting "Letter" fails the first pass and gives 1 in the second.
int TPageSetForm::MatchEntry(const QStringList& entries, const QString& setting)
{
    const QString wanted = setting.trimmed();
    if (wanted.isEmpty()) return -1;
    for (int i = 0; i < entries.size(); ++i)
        if (entries[i].trimmed().startsWith(wanted, Qt::CaseInsensitive)) return i;
    // CUPS names papers "US Letter": matched as a direct job matches them.
    for (int i = 0; i < entries.size(); ++i)
        if (entries[i].contains(wanted, Qt::CaseInsensitive)) return i;
    return -1;
}

// Replaces the entries and selects the one matching keep, else the fallback clamped to the last
// entry. With three entries and fallback 5 this selects 2; with no entries, min(fallback, -1)
// leaves nothing selected.
void TPageSetForm::FillList(QComboBox* box, const QStringList& entries, const QString& keep, int fallback)
{
    box->clear();
    box->addItems(entries);
    const int found = MatchEntry(entries, keep);
    box->setCurrentIndex(found >= 0 ? found : std::min(fallback, int(entries.size()) - 1));
}

// The current choices are read before the lists are refilled, because FillList clears them. An
// empty paper text, as Load leaves it, makes the saved PaperType the wish instead.
void TPageSetForm::PrinterChanged()
{
    TBusyCursor busy;
    const QString paper = FPaperBox->currentText();
    const QString bin = FBinBox->currentText();
    const QString bin2 = FBin2Box->currentText();
    const std::string name = FPrinterBox->currentText().toStdString();
    const QPrinterInfo info = QPrinterInfo::printerInfo(Q(name));
    const QStringList papers = PaperNames(info);
    // Nothing matching: the printer's own default paper, not the first entry.
    int defaultPaper = papers.indexOf(info.defaultPageSize().name());
    // When the printer's default paper is not in its own list, indexOf gives -1 and max turns it
    // into the first entry.
    FillList(FPaperBox, papers, paper.isEmpty() ? Q(FSettings->PaperType) : paper, std::max(0, defaultPaper));
    QStringList bins;
    // Both bin boxes get the same list from the printer extension, each keeping its own choice or
    // falling back to the first bin.
    for (const std::string& b : TPrinterExt::BinNames(name)) bins << Q(b);
    FillList(FBinBox, bins, bin, 0);
    FillList(FBin2Box, bins, bin2, 0);
}

// The order matters. The boxes are emptied before PrinterChanged so that it matches the saved
// paper instead of a leftover name. The selection is then redone from the settings before the
// positions that Changed compares with are recorded.
void TPageSetForm::Load(const TDefaults& Settings)
{
    TBusyCursor busy;
    *FSettings = Settings;
    FTopEdit->setText(Margin(Settings.TopMargin));
    FBottomEdit->setText(Margin(Settings.BottomMargin));
    FLeftEdit->setText(Margin(Settings.LeftMargin));
    FRightEdit->setText(Margin(Settings.RightMargin));
    const QStringList printers = QPrinterInfo::availablePrinterNames();
    FPrinterBox->clear();
    FPrinterBox->addItems(printers);
    if (printers.isEmpty()) {
        // With no printer the printer list stays empty, so the paper and bin lists built from it
        // are empty too.
        FStatusLabel->setText(
            QStringLiteral("No printer was found: the print system (CUPS) is not\n"
                           "running or has no printer set up, so there are no\n"
                           "papers or bins to choose."));
        FStatusLabel->show();
    } else {
        FStatusLabel->hide();
    }
    // The printer chosen is the saved default, else the system default, else the first in the
    // list.
    int printer = printers.indexOf(Q(Settings.DefaultPrinter));
    if (printer < 0) printer = printers.indexOf(Q(TPrinterExt::DefaultPrinterName()));
    FPrinterBox->setCurrentIndex(std::max(0, printer));
    FPaperBox->clear();
    FBinBox->clear();
    FBin2Box->clear();
    PrinterChanged();
    // The settings select their entries; the positions found are the ones
    // the change test compares with.
    const QPrinterInfo info = QPrinterInfo::printerInfo(FPrinterBox->currentText());
    const QStringList papers = PaperNames(info);
    const int paper = MatchEntry(papers, Q(Settings.PaperType));
    const int defaultPaper = std::max(0, int(papers.indexOf(info.defaultPageSize().name())));
    FPaperBox->setCurrentIndex(paper >= 0 ? paper : std::min(defaultPaper, int(papers.size()) - 1));
    QStringList bins;
    for (int i = 0; i < FBinBox->count(); ++i) bins << FBinBox->itemText(i);
    const int bin = MatchEntry(bins, Q(Settings.PaperBin));
    // The saved bin, else the first bin, or no selection when the printer reports no bins.
    FBinBox->setCurrentIndex(bin >= 0 ? bin : (bins.isEmpty() ? -1 : 0));
    // Changed compares these positions rather than names, because a refill can change names
    // without changing the choice.
    FPaperIndex = FPaperBox->currentIndex();
    FBinIndex = FBinBox->currentIndex();
    FOrientationBox->setCurrentIndex(std::clamp(Settings.Orientation, 0, 1));
    // A setting outside the range is clamped: Duplex 0 gives clamp(-1, 0, 2) = 0, which shows as
    // "None".
    FDuplexBox->setCurrentIndex(std::clamp(Settings.Duplex - 1, 0, 2));
    FCopiesEdit->setText(QString::number(Settings.Copies));
    FCollateBox->setChecked(Settings.Collate);
    // Runs after every control is set, so Yes starts out reflecting the freshly loaded state.
    CheckChanges();
}

// Margins are compared as floats, the way the settings hold them. Copies are compared as text, so
// "01" counts as a change from 1. A setting that Load had to clamp, such as Duplex 0 shown as None
// (0 + 1 != 0), compares unequal, so Yes starts enabled.
bool TPageSetForm::Changed() const
{
    const TDefaults& s = *FSettings;
    return float(EditValue(FTopEdit)) != s.TopMargin || float(EditValue(FBottomEdit)) != s.BottomMargin ||
           float(EditValue(FLeftEdit)) != s.LeftMargin || float(EditValue(FRightEdit)) != s.RightMargin ||
           FPaperBox->currentIndex() != FPaperIndex || FBinBox->currentIndex() != FBinIndex ||
           FOrientationBox->currentIndex() != s.Orientation || FDuplexBox->currentIndex() + 1 != s.Duplex ||
           FCopiesEdit->text() != QString::number(s.Copies) || FCollateBox->isChecked() != s.Collate ||
           FPrinterBox->currentText() != Q(s.DefaultPrinter);
}

void TPageSetForm::CheckChanges() { UpdateYesButton(); }

// Overwrites the dialog's own copy and returns it. After this call, Changed compares the margins
// and other fields with the edited values, while the paper and bin positions stay as Load recorded
// them.
const TDefaults& TPageSetForm::Result()
{
    TDefaults& s = *FSettings;
    s.TopMargin = float(EditValue(FTopEdit));
    s.BottomMargin = float(EditValue(FBottomEdit));
    s.LeftMargin = float(EditValue(FLeftEdit));
    s.RightMargin = float(EditValue(FRightEdit));
    s.DefaultPrinter = FPrinterBox->currentText().toStdString();
    s.PaperType = FPaperBox->currentText().toStdString();
    s.PaperBin = FBinBox->currentText().toStdString();
    s.Orientation = FOrientationBox->currentIndex();
    s.Duplex = FDuplexBox->currentIndex() + 1;
    bool ok = false;
    // Text that does not parse, such as "abc" or "", gives 1, as do "0" and "-2"; "3" gives 3.
    const int copies = FCopiesEdit->text().trimmed().toInt(&ok);
    // Copies below 1 count as 1.
    s.Copies = ok ? std::max(1, copies) : 1;
    s.Collate = FCollateBox->isChecked();
    return s;
}
