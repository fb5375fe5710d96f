#include "entry/ResponseEdit.h"

#include "platform/qt/Fonts.h"

#include <QFocusEvent>
#include <QHash>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <cmath>

// --- TResponseChoice ---------------------------------------------------------

void TResponseChoice::SetText(const QString& text)
{
    FText = text;
    FItems = text.isEmpty() ? QStringList() : text.split(QLatin1Char('|'));
}

QString TResponseChoice::ChoiceText(int i) const
{
    if (i < 1 || i > ChoiceCount()) return {};
    return FItems.at(i - 1);
}

QChar TResponseChoice::ChoiceCode(int i) const
{
    const QString item = ChoiceText(i);
    return item.isEmpty() ? QChar(u' ') : item.front();
}

QString TResponseChoice::ChoiceDisplay(int i) const { return ChoiceText(i).mid(2); }

// --- TResponseEdit -----------------------------------------------------------

namespace {

// The box was drawn 20 pixels high: its frames are 2 and 3 pixels wide there
// and grow with it.
constexpr int kDesignHeight = 20;

// A bold face of the box's font whose lines are cellHeight pixels high.
// Boxes share their fonts: 144 of them ask for the same two.
const QFont& BoxFont(const QFont& base, int cellHeight)
{
    static QHash<QString, QFont> fonts;
    const QString key = base.family() + QLatin1Char('/') + QString::number(cellHeight);
    auto found = fonts.constFind(key);
    if (found != fonts.constEnd()) return *found;
    TFontSpec described;
    described.Name = base.family().toStdString();
    described.Bold = true;
    described.Height = std::max(1, cellHeight);
    return *fonts.insert(key, MakeScreenFont(described));
}

int FrameWidth(int designWidth, int boxHeight)
{
    return std::max(1, static_cast<int>(std::lround(double(designWidth) * boxHeight / kDesignHeight)));
}

}  // namespace

TResponseEdit::TResponseEdit(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ResponseEdit"));
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Painted in device-independent pixels, so high-DPI screens draw it sharp.
    UpdateAccessibleName();
}

const QColor& TResponseEdit::AnsweredColor()
{
    static const QColor green(0, 128, 0);
    return green;
}

const QColor& TResponseEdit::UnansweredColor()
{
    static const QColor red(255, 0, 0);
    return red;
}

const QColor& TResponseEdit::DisabledColor()
{
    static const QColor grey(128, 128, 128);
    return grey;
}

void TResponseEdit::SetChoices(const QString& text)
{
    FChoices.SetText(text);
    SetValue(FValue);
}

void TResponseEdit::SetItem(int item)
{
    FItem = static_cast<std::int16_t>(item);
    SetDisplay(item);
}

void TResponseEdit::SetDisplay(int display)
{
    FDisplay = static_cast<std::int16_t>(display);
    UpdateAccessibleName();
    update();
}

void TResponseEdit::SetValue(int value)
{
    // A negative value is no answer at all.
    if (value < 0) value = 0;
    if (value > FChoices.ChoiceCount()) value = 1;
    FValue = static_cast<std::int16_t>(value);
    FCaption = FValue != 0 ? FChoices.ChoiceDisplay(FValue) : QString();
    UpdateAccessibleName();
    update();
}

QChar TResponseEdit::Code() const { return FValue != 0 ? FChoices.ChoiceCode(FValue) : QChar(u'*'); }

void TResponseEdit::UpdateAccessibleName()
{
    QString answer;
    if (FValue == 0) {
        answer = QStringLiteral("no answer");
    } else if (FCaption.trimmed().isEmpty()) {
        answer = QStringLiteral("blank");
    } else {
        answer = FCaption.trimmed();
    }
    setAccessibleName(QStringLiteral("Item %1: %2").arg(FDisplay).arg(answer));
}

void TResponseEdit::paintEvent(QPaintEvent*)
{
    try {
        QPainter p(this);
        const int h = height();
        const int half = width() / 2;
        const bool focused = hasFocus();
        const bool enabled = isEnabled();

        // Left half: white, the number right-aligned inside a white frame.
        const QRect left(0, 0, half, h);
        p.fillRect(left, Qt::white);
        const int thin = FrameWidth(2, h);
        p.setFont(BoxFont(font(), h * 4 / 5));
        p.setPen(focused ? QColor(Qt::black) : DisabledColor());
        p.drawText(left.adjusted(thin, thin, -thin, -thin), Qt::AlignRight | Qt::AlignVCenter,
                   QString::number(FDisplay) + QLatin1Char('.'));

        // Right half: a frame and a fill whose colours tell the state.
        const QRect right(half, 0, width() - half, h);
        QColor frame, fill;
        const QColor& answer = FValue != 0 ? AnsweredColor() : UnansweredColor();
        if (!enabled) {
            frame = fill = DisabledColor();
        } else if (focused) {
            frame = Qt::black;
            fill = answer;
        } else {
            frame = fill = answer;
        }
        const int thick = FrameWidth(3, h);
        p.fillRect(right, frame);
        p.fillRect(right.adjusted(thick, thick, -thick, -thick), fill);
        p.setFont(BoxFont(font(), h * 3 / 4));
        p.setPen(focused ? Qt::black : Qt::white);
        p.drawText(right, Qt::AlignCenter, FCaption);
    } catch (...) {
        // Nothing may escape a paint: the box stays as it was.
    }
}

void TResponseEdit::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    event->accept();
    const bool hadFocus = hasFocus() && !FFocusedByPress;
    FFocusedByPress = false;
    if (!hadFocus) {
        if (!hasFocus()) setFocus(Qt::MouseFocusReason);
        FFocusedByPress = false;
        return;
    }
    emit Clicked();
    // Past the last choice the value wraps to 1: a click never brings back 0.
    SetValue(FValue + 1);
    FModified = true;
}

void TResponseEdit::keyPressEvent(QKeyEvent* event)
{
    try {
        const QString text = event->text();
        if (text.size() == 1 &&
            !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
            const QChar key = text.front().toUpper();
            for (int i = 1; i <= FChoices.ChoiceCount(); ++i) {
                if (FChoices.ChoiceCode(i) != key) continue;
                if (FValue != i) {
                    SetValue(i);
                    FModified = true;
                }
                event->accept();
                return;
            }
        }
    } catch (...) {
        // A key handler lets nothing escape; the key goes on to the dialog.
    }
    // Not an answer: the dialog handles it (Enter, Esc, its own keys).
    event->ignore();
}

void TResponseEdit::focusInEvent(QFocusEvent* event)
{
    // Qt hands the focus over before the press itself arrives.
    FFocusedByPress = event->reason() == Qt::MouseFocusReason;
    QWidget::focusInEvent(event);
    update();
}

void TResponseEdit::focusOutEvent(QFocusEvent* event)
{
    FFocusedByPress = false;
    QWidget::focusOutEvent(event);
    update();
}

void TResponseEdit::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::EnabledChange || event->type() == QEvent::FontChange) update();
}
