/*
 * A font chooser that offers only the point sizes at which every page of the test fits the given
 * screen. Whenever the family, bold or italic changes, UpdateSizes asks
 * TAdminForm::FittingPointSizes to test the candidate sizes against the test's lines. It then
 * refills the size list, keeping the size the user wanted (FWanted) or the nearest smaller one.
 * Choosing a row updates FWanted and the sample. ChosenFont builds the result from the controls,
 * and double-clicking a size accepts the dialog.
 */
#include "admin/window/AdminFontDialog.h"

#include "admin/window/AdminForm.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFontComboBox>
#include <QFontInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <algorithm>

const QList<int>& TAdminFontDialog::CandidateSizes()
{
    static const QList<int> sizes{8,  9,  10, 11, 12, 14, 16, 18, 20, 22,
                                  24, 26, 28, 32, 36, 40, 48, 54, 60, 72};
    return sizes;
}

TAdminFontDialog::TAdminFontDialog(const QFont& initial, std::vector<std::string> lines, QSize screen,
                                   QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      FLines(std::move(lines)),
      FScreen(screen)
{
    setObjectName(QStringLiteral("AdminFontDialog"));
    setWindowTitle(QStringLiteral("Administration Font"));
    // pointSize() is -1 for a font set in pixels; QFontInfo then gives the point size that font
    // resolves to.
    FWanted = initial.pointSize() > 0 ? initial.pointSize() : QFontInfo(initial).pointSize();

    FFamily = new QFontComboBox(this);
    FFamily->setObjectName(QStringLiteral("FamilyBox"));
    FFamily->setCurrentFont(initial);
    FBold = new QCheckBox(QStringLiteral("&Bold"), this);
    FBold->setObjectName(QStringLiteral("BoldBox"));
    FBold->setChecked(initial.bold());
    FItalic = new QCheckBox(QStringLiteral("&Italic"), this);
    FItalic->setObjectName(QStringLiteral("ItalicBox"));
    FItalic->setChecked(initial.italic());
    FSizes = new QListWidget(this);
    FSizes->setObjectName(QStringLiteral("SizeList"));
    FNote = new QLabel(this);
    FNote->setObjectName(QStringLiteral("SizeNote"));
    FNote->setWordWrap(true);
    FSample = new QLabel(QStringLiteral("AaBb 144"), this);
    FSample->setObjectName(QStringLiteral("Sample"));
    FSample->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    FSample->setAlignment(Qt::AlignCenter);
    FSample->setMinimumHeight(fontMetrics().height() * 3);

    auto* family = new QLabel(QStringLiteral("&Font:"), this);
    family->setBuddy(FFamily);
    auto* size = new QLabel(QStringLiteral("&Size (points):"), this);
    size->setBuddy(FSizes);
    auto* form = new QFormLayout;
    form->addRow(family, FFamily);
    auto* styles = new QHBoxLayout;
    styles->addWidget(FBold);
    styles->addWidget(FItalic);
    styles->addStretch(1);
    form->addRow(QString(), styles);
    form->addRow(size, FSizes);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->setObjectName(QStringLiteral("Buttons"));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(FNote);
    layout->addWidget(FSample, 1);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(FFamily, &QFontComboBox::currentFontChanged, this, [this] { UpdateSizes(); });
    connect(FBold, &QCheckBox::toggled, this, [this] { UpdateSizes(); });
    connect(FItalic, &QCheckBox::toggled, this, [this] { UpdateSizes(); });
    connect(FSizes, &QListWidget::currentRowChanged, this, [this](int row) {
        // Only the user's row changes reach here. UpdateSizes blocks the list's signals, so
        // refilling the list never overwrites FWanted.
        if (row >= 0) FWanted = FSizes->item(row)->text().toInt();
        UpdateSample();
    });
    connect(FSizes, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    UpdateSizes();
    FSizes->setFocus();
}

QFont TAdminFontDialog::ChosenFont() const
{
    QFont font = FFamily->currentFont();
    font.setBold(FBold->isChecked());
    font.setItalic(FItalic->isChecked());
    const QListWidgetItem* item = FSizes->currentItem();
    // With no row chosen, the result falls back to the first candidate, 8 points.
    font.setPointSize(item ? item->text().toInt() : CandidateSizes().front());
    return font;
}

QList<int> TAdminFontDialog::OfferedSizes() const
{
    QList<int> sizes;
    for (int i = 0; i < FSizes->count(); ++i) sizes << FSizes->item(i)->text().toInt();
    return sizes;
}

// The sizes at which every page fits, for the family and style now chosen;
// the size chosen before stays, or the largest below it.
void TAdminFontDialog::UpdateSizes()
{
    // Testing every candidate size can take a while, hence the wait cursor.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QFont font = FFamily->currentFont();
    font.setBold(FBold->isChecked());
    font.setItalic(FItalic->isChecked());
    QList<int> sizes = TAdminForm::FittingPointSizes(FLines, font, FScreen, CandidateSizes());
    // When no candidate fits, 8 points is still offered, so the list is never empty and a row can
    // always be selected.
    if (sizes.isEmpty()) sizes << CandidateSizes().front();
    QApplication::restoreOverrideCursor();
    const int wanted = FWanted;
    // Without the blocker, clear and addItem would emit currentRowChanged and replace FWanted with
    // whatever rows they passed through. The wanted size would then be lost when the family
    // changes.
    const QSignalBlocker quiet(FSizes);
    FSizes->clear();
    int row = 0;
    for (int i = 0; i < sizes.size(); ++i) {
        FSizes->addItem(QString::number(sizes[i]));
        // The selection ends on the last listed size not above the wanted one. With sizes 12, 14
        // and 16 and 15 wanted, 14 is selected; when every listed size is larger, row 0 is
        // selected.
        if (sizes[i] <= wanted) row = i;
    }
    FSizes->setCurrentRow(row);
    FNote->setText(
        QStringLiteral("The sizes listed show every page of the test whole on this %1 x %2 screen; "
                       "%3 points is the largest.")
            .arg(FScreen.width())
            .arg(FScreen.height())
            .arg(sizes.back()));
    // setCurrentRow emitted nothing under the blocker, so the sample is refreshed here explicitly.
    UpdateSample();
}

void TAdminFontDialog::UpdateSample()
{
    QFont font = ChosenFont();
    FSample->setFont(font);
}
