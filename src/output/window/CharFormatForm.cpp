/*
 * A modal font dialog. Load fills the font box, the size box, the style checks and the colour list
 * from a TRtfCharFormat, and Result reads the controls back into a new format. Every change to a
 * control calls UpdateSample, which rebuilds the sample text from Result. Colours are held as item
 * data in the 0x00BBGGRR form, so Load finds a colour by exact match and Result returns that data
 * unchanged.
 */
#include "output/window/CharFormatForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QVBoxLayout>
#include <cmath>

namespace {

// The sixteen colours of the Windows font dialog, 0x00BBGGRR.
const std::pair<const char*, unsigned> Colours[] = {
    {"Black", 0x000000},  {"Maroon", 0x000080},  {"Green", 0x008000}, {"Olive", 0x008080},
    {"Navy", 0x800000},   {"Purple", 0x800080},  {"Teal", 0x808000},  {"Gray", 0x808080},
    {"Silver", 0xC0C0C0}, {"Red", 0x0000FF},     {"Lime", 0x00FF00},  {"Yellow", 0x00FFFF},
    {"Blue", 0xFF0000},   {"Fuchsia", 0xFF00FF}, {"Aqua", 0xFFFF00},  {"White", 0xFFFFFF}};

// The low byte is red: 0x0000FF gives pure red, 0xFF0000 gives pure blue.
QColor ToQColor(unsigned c) { return QColor(int(c & 255), int((c >> 8) & 255), int((c >> 16) & 255)); }

QIcon Swatch(unsigned colour, int size)
{
    // A square of the colour with a one-pixel black outline, so White still shows against a white
    // menu.
    QPixmap pixmap(size, size);
    pixmap.fill(ToQColor(colour));
    QPainter painter(&pixmap);
    painter.setPen(Qt::black);
    painter.drawRect(0, 0, size - 1, size - 1);
    return QIcon(pixmap);
}

}  // namespace

TCharFormatForm::TCharFormatForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("CharFormatForm"));
    setWindowTitle(QStringLiteral("Font"));

    FFontBox = new QFontComboBox(this);
    FFontBox->setObjectName(QStringLiteral("FontBox"));
    FSizeBox = new QComboBox(this);
    FSizeBox->setObjectName(QStringLiteral("SizeBox"));
    // Editable, so a size that is not in the list can be typed; Result parses the text.
    FSizeBox->setEditable(true);
    for (int size : {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72})
        FSizeBox->addItem(QString::number(size));
    FColorBox = new QComboBox(this);
    FColorBox->setObjectName(QStringLiteral("ColorBox"));
    // The swatches follow the font's line height, so they keep scale with the text.
    const int swatch = fontMetrics().height();
    for (auto [name, colour] : Colours)
        FColorBox->addItem(Swatch(colour, swatch), QString::fromLatin1(name), colour);

    auto* form = new QFormLayout;
    // Each label's mnemonic is tied to its field through setBuddy, so Alt+F, Alt+S and Alt+L move
    // the focus to the field.
    const auto addRow = [this, form](const char* text, const char* name, QWidget* field) {
        auto* label = new QLabel(QString::fromLatin1(text), this);
        label->setObjectName(QString::fromLatin1(name));
        label->setBuddy(field);
        form->addRow(label, field);
    };
    addRow("&Font:", "FontLabel", FFontBox);
    addRow("&Size:", "SizeLabel", FSizeBox);
    addRow("Co&lour:", "ColorLabel", FColorBox);

    auto* styles = new QGroupBox(QStringLiteral("Style"), this);
    styles->setObjectName(QStringLiteral("StyleGroup"));
    auto* styleLayout = new QHBoxLayout(styles);
    FBold = new QCheckBox(QStringLiteral("&Bold"), styles);
    FBold->setObjectName(QStringLiteral("BoldBox"));
    FItalic = new QCheckBox(QStringLiteral("&Italic"), styles);
    FItalic->setObjectName(QStringLiteral("ItalicBox"));
    FUnderline = new QCheckBox(QStringLiteral("&Underline"), styles);
    FUnderline->setObjectName(QStringLiteral("UnderlineBox"));
    styleLayout->addWidget(FBold);
    styleLayout->addWidget(FItalic);
    styleLayout->addWidget(FUnderline);

    FSample = new QLabel(QStringLiteral("AaBbYyZz"), this);
    FSample->setObjectName(QStringLiteral("SampleLabel"));
    FSample->setAlignment(Qt::AlignCenter);
    FSample->setFrameShape(QFrame::StyledPanel);
    FSample->setMinimumHeight(fontMetrics().height() * 4);
    FSample->setAutoFillBackground(true);
    // A white background, so the chosen text colour shows as it will on the page.
    QPalette p = FSample->palette();
    p.setColor(QPalette::Window, Qt::white);
    FSample->setPalette(p);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->setObjectName(QStringLiteral("ButtonBox"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(styles);
    layout->addWidget(FSample);
    layout->addWidget(buttons);

    // Every control leads to UpdateSample, so the sample follows each change as it is made.
    connect(FFontBox, &QFontComboBox::currentFontChanged, this, [this] { UpdateSample(); });
    connect(FSizeBox, &QComboBox::currentTextChanged, this, [this] { UpdateSample(); });
    connect(FColorBox, &QComboBox::currentIndexChanged, this, [this] { UpdateSample(); });
    for (QCheckBox* box : {FBold, FItalic, FUnderline})
        connect(box, &QCheckBox::toggled, this, [this] { UpdateSample(); });
}

void TCharFormatForm::Load(const TRtfCharFormat& format)
{
    FFontBox->setCurrentFont(QFont(QString::fromStdString(format.FontName)));
    // The name as the document holds it, even for a font this machine lacks.
    FFontBox->setEditText(QString::fromStdString(format.FontName));
    // Half-points become points, and a whole number is shown without decimals: 24 shows "12" and
    // 21 shows "10.5".
    const double points = format.HalfPoints / 2.0;
    FSizeBox->setEditText(points == std::floor(points) ? QString::number(int(points))
                                                       : QString::number(points));
    FBold->setChecked(format.Bold);
    FItalic->setChecked(format.Italic);
    FUnderline->setChecked(format.Underline);
    // Looks for item data equal to the colour. A colour added as Custom by an earlier Load is
    // found here the next time.
    int index = FColorBox->findData(format.Color);
    if (index < 0) {
        // A colour outside the sixteen keeps its place in the list.
        FColorBox->addItem(Swatch(format.Color, fontMetrics().height()), QStringLiteral("Custom"),
                           format.Color);
        index = FColorBox->count() - 1;
    }
    FColorBox->setCurrentIndex(index);
    // Called directly, because setting a control to the value it already has emits no change
    // signal.
    UpdateSample();
}

TRtfCharFormat TCharFormatForm::Result() const
{
    TRtfCharFormat f;
    // The typed text wins over the combo's font, so a name not installed here survives. Empty text
    // falls back to the current font's family.
    const QString name = FFontBox->currentText().trimmed();
    f.FontName = (name.isEmpty() ? FFontBox->currentFont().family() : name).toStdString();
    bool ok = false;
    const double points = FSizeBox->currentText().trimmed().toDouble(&ok);
    // Text that does not parse, or a size below 1, gives 24 half-points (12 pt). Otherwise the
    // size is rounded to the nearest half point: 10.3 becomes 20.6, then 21.
    f.HalfPoints = ok && points >= 1 ? int(std::lround(points * 2)) : 24;
    f.Bold = FBold->isChecked();
    f.Italic = FItalic->isChecked();
    f.Underline = FUnderline->isChecked();
    f.Color = FColorBox->currentData().toUInt();
    return f;
}

void TCharFormatForm::UpdateSample()
{
    const TRtfCharFormat f = Result();
    QFont font(QString::fromStdString(f.FontName));
    // Capped at 36 points so the sample fits its label: a size of 72 is shown at 36.
    font.setPointSizeF(std::min(f.HalfPoints / 2.0, 36.0));
    font.setBold(f.Bold);
    font.setItalic(f.Italic);
    font.setUnderline(f.Underline);
    FSample->setFont(font);
    QPalette p = FSample->palette();
    p.setColor(QPalette::WindowText, ToQColor(f.Color));
    FSample->setPalette(p);
}
