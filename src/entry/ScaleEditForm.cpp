/*
 * Builds the scale score editor: one labelled TFEdit per scale in a grid on a sheet inside a white
 * scroll box, beside the shared answer panel, with the dialog's size fixed to that of its layout.
 * SetScores writes each score into its field as text and keeps a copy. GetScores reads the fields
 * back as integers, and IsChanged compares the two. SetFieldWidth sets each field's maximum length
 * before SetFieldFormat, because the format is extended to that length; SetRange decides whether
 * Yes checks the scores.
 */
#include "entry/ScaleEditForm.h"

#include "app/HelpContexts.h"
#include "app/ZiaError.h"
#include "entry/AnswerPanel.h"
#include "entry/FilteredEdit.h"
#include "platform/qt/Fonts.h"
#include "platform/qt/MessageBox.h"
#include "scoring/ZIAScoreKey.h"

#include <QEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>

namespace {

// The scale names with an Alt letter each: the first letter of a word not
// taken yet, else the first free letter; Y and N belong to Yes and No.
QStringList NamesWithMnemonics()
{
    // Y and N are reserved for Yes and No, so no scale takes them.
    QSet<QChar> taken{u'Y', u'N'};
    QStringList names;
    for (const char* scale : ScaleNames) {
        const QString name = QString::fromUtf8(scale);
        int at = -1;
        // The first pass accepts only the first letter of a word, the second any letter; for a
        // name "Self Image" with S taken, the first pass picks I.
        for (int pass = 0; pass < 2 && at < 0; ++pass) {
            for (int i = 0; i < name.size() && at < 0; ++i) {
                const QChar ch = name.at(i).toUpper();
                const bool wordStart = i == 0 || name.at(i - 1) == u' ';
                if (name.at(i).isLetter() && (pass == 1 || wordStart) && !taken.contains(ch)) at = i;
            }
        }
        // A name with no free letter gets no Alt letter at all.
        if (at < 0) {
            names << name;
            continue;
        }
        taken.insert(name.at(at).toUpper());
        // The "&" goes before the chosen letter, and QLabel shows that letter underlined.
        names << name.left(at) + QLatin1Char('&') + name.mid(at);
    }
    return names;
}

}  // namespace

TScaleEditForm::TScaleEditForm(QWidget* parent)
    : TEntryDialog(parent,
                   Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                       Qt::MSWindowsFixedSizeDialogHint,
                   HelpContext::ScaleScoreEditor)
{
    setObjectName(QStringLiteral("ScaleEditForm"));
    setWindowTitle(QStringLiteral("Edit scale scores"));

    FScaleSheet = new QWidget;
    FScaleSheet->setObjectName(QStringLiteral("ScaleSheet"));
    FScrollBox = MakeWhiteScrollBox(QStringLiteral("Scale"), QStringLiteral("Edit scale scores"), FScaleSheet);
    auto* rows = new QGridLayout(FScaleSheet);
    rows->setObjectName(QStringLiteral("ScaleRows"));
    const QStringList names = NamesWithMnemonics();
    for (int scale = 1; scale <= ZIA_SCALES; ++scale) {
        const QString number = QStringLiteral("%1").arg(scale, 2, 10, QLatin1Char('0'));
        auto* label = new QLabel(names.at(scale - 1), FScaleSheet);
        label->setObjectName(QStringLiteral("Scale%1Label").arg(number));
        auto* field = new TFEdit(FScaleSheet);
        field->setObjectName(QStringLiteral("Scale%1FEdit").arg(number));
        field->setAccessibleName(QString::fromUtf8(ScaleNames[scale - 1]));
        // The buddy makes the label's Alt letter move the focus to its field.
        label->setBuddy(field);
        rows->addWidget(label, scale - 1, 0);
        rows->addWidget(field, scale - 1, 1);
        FLabels[scale - 1] = label;
        FFields[scale - 1] = field;
    }
    // The label column takes the extra width, so the fields stay the same width.
    rows->setColumnStretch(0, 1);
    FScrollBox->setWidget(FScaleSheet);
    FScrollBox->setWidgetResizable(true);

    for (int scale = 1; scale < ZIA_SCALES; ++scale) setTabOrder(Field(scale), Field(scale + 1));
    setTabOrder(Field(ZIA_SCALES), YesButton());
    setTabOrder(YesButton(), NoButton());

    auto* row = new QHBoxLayout(this);
    row->setObjectName(QStringLiteral("ScaleEditLayout"));
    row->addWidget(FScrollBox, 1);
    row->addWidget(AnswerPanel());
    // A fixed size constraint makes the dialog always as large as its layout asks, so it follows
    // each new field width.
    row->setSizeConstraint(QLayout::SetFixedSize);

    // The width comes first: SetFormat extends the format to the field's maximum length, four here
    // from "#.00".
    SetFieldWidth(QStringLiteral("#.00"));
    SetFieldFormat(QStringLiteral("9"));
    // Equal bounds switch off the range check in CloseWithYes until a caller sets a real range.
    SetRange(0, 0);
    Field(1)->setFocus();
}

TScaleEditForm::~TScaleEditForm() = default;

void TScaleEditForm::SetHeading(const QString& heading)
{
    AnswerPanel()->SetHeading(heading);
    // A new heading can change the panel's width hint, so the distances are worked out again.
    ApplyFontDistances();
}

void TScaleEditForm::SetFieldWidth(const QString& sample)
{
    FWidthSample = sample;
    for (TFEdit* field : FFields) field->setMaxLength(static_cast<int>(sample.size()));
    ApplyFontDistances();
}

void TScaleEditForm::SetFieldFormat(const QString& format)
{
    for (TFEdit* field : FFields) field->SetFormat(format);
}

void TScaleEditForm::SetRange(int minimum, int maximum)
{
    FMinimum = minimum;
    FMaximum = maximum;
}

void TScaleEditForm::SetScores(const TScaleScores& scores)
{
    FScores = scores;
    for (int scale = 1; scale <= ZIA_SCALES; ++scale)
        Field(scale)->setText(QString::number(scores[scale - 1]));
}

TScaleScores TScaleEditForm::GetScores() const
{
    TScaleScores scores{};
    for (int scale = 1; scale <= ZIA_SCALES; ++scale) {
        bool ok = false;
        const int value = Field(scale)->text().trimmed().toInt(&ok);
        // A field that does not read as an integer, such as an empty one or "12.5", counts as 0.
        scores[scale - 1] = ok ? value : 0;
    }
    return scores;
}

bool TScaleEditForm::IsChanged() const { return GetScores() != FScores; }

bool TScaleEditForm::CloseWithYes()
{
    if (FMinimum == FMaximum) return true;
    const TScaleScores scores = GetScores();
    for (int scale = 1; scale <= ZIA_SCALES; ++scale) {
        const int value = scores[scale - 1];
        if (value >= FMinimum && value <= FMaximum) continue;
        // The first score out of range gets the focus, with its text selected, before the error is
        // thrown, so it can be retyped at once.
        Field(scale)->setFocus(Qt::OtherFocusReason);
        Field(scale)->selectAll();
        throw ZiaError(HelpContext::ScaleScoreOutOfRange, "Value must fall between " +
                                                              std::to_string(FMinimum) + " and " +
                                                              std::to_string(FMaximum));
    }
    return true;
}

bool TScaleEditForm::CloseOtherwise()
{
    if (!IsChanged()) return true;
    return ShowMessageBox(QGuiApplication::applicationDisplayName(),
                          QStringLiteral("Your changes will not be saved"), TMsgKind::Warning,
                          QMessageBox::Ok | QMessageBox::Cancel) == QMessageBox::Ok;
}

// Distances of the default font, growing with a larger one; each field is
// as wide as its width sample in the font, the scroll box shows all twelve
// rows unless the screen is too low for them.
void TScaleEditForm::ApplyFontDistances()
{
    // There is nothing to size until the constructor has set the dialog's layout.
    if (!layout()) return;
    const int m = FontScaled(this, 10);
    layout()->setContentsMargins(m, m, m, m);
    layout()->setSpacing(m);
    auto* rows = static_cast<QGridLayout*>(FScaleSheet->layout());
    rows->setContentsMargins(m, m, m, m);
    rows->setHorizontalSpacing(m);
    rows->setVerticalSpacing(FontScaled(this, 4));
    // Room for one digit more than the field takes, and for the edit's frame
    // and inner margins.
    const QFontMetrics fm(Field(1)->font());
    // A sample of "#.00" gives 4 characters, so the field is measured for the width of "00000".
    const int chars = std::max<int>(1, static_cast<int>(FWidthSample.size()));
    const int text = fm.horizontalAdvance(QString(chars + 1, u'0'));
    // Two average character widths and m are added for the frame and inner margins, and the field
    // is never narrower than 40 scaled.
    const int fieldWidth = std::max(FontScaled(this, 40), text + 2 * fm.averageCharWidth() + m);
    for (TFEdit* field : FFields) field->setFixedWidth(fieldWidth);
    AnswerPanel()->setFixedWidth(AnswerPanel()->sizeHint().width());

    // The sheet whole, unless the screen is lower than that: then it scrolls.
    const QSize sheet = rows->minimumSize();
    const int frame = 2 * FScrollBox->frameWidth();
    int height = sheet.height() + frame;
    int width = sheet.width() + frame;
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        // The screen less the dialog's margins, its title bar and frame.
        const int room = screen->availableGeometry().height() - 2 * m - 2 * fontMetrics().height();
        if (height > room) {
            height = room;
            // Once the sheet scrolls, the vertical scroll bar is given width of its own so that it
            // does not cover the fields.
            width += FScrollBox->verticalScrollBar()->sizeHint().width();
        }
    }
    // Never lower than the panel needs, even when that is taller than the screen's room.
    FScrollBox->setFixedSize(width, std::max(height, AnswerPanel()->minimumSizeHint().height()));
}

void TScaleEditForm::changeEvent(QEvent* event)
{
    TEntryDialog::changeEvent(event);
    // A font change can arrive before the sheet exists; until then nothing is sized.
    if (event->type() == QEvent::FontChange && FScaleSheet) ApplyFontDistances();
}
