/*
 * Supports number entry and a one-row choice list for small dialogs. EditValue and EditIsNumber
 * read an edit's trimmed text as a double. TNumberKeyFilter drops typed characters other than
 * digits, the full stop and control characters. MakeNumberEdit tints an edit whenever its text
 * stops reading as a number. TOneRowList is a list box one row high whose current row is scrolled
 * to the top, so the row shown is the selection.
 */
#include "output/window/DialogSupport.h"

#include <QKeyEvent>
#include <QLineEdit>

double EditValue(const QLineEdit* edit)
{
    bool ok = false;
    const double value = edit->text().trimmed().toDouble(&ok);
    return ok ? value : 0;
}

bool EditIsNumber(const QLineEdit* edit)
{
    bool ok = false;
    edit->text().trimmed().toDouble(&ok);
    return ok;
}

bool TNumberKeyFilter::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const QString text = key->text();
        // Keys held with Ctrl or Alt pass through, so shortcuts such as Ctrl+C still work.
        if (!text.isEmpty() && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            const QChar c = text[0];
            // Returning true swallows the key. A minus sign, a comma or a letter is dropped in the
            // same way.
            if (!(c.isDigit() || c == u'.' || c.category() == QChar::Other_Control)) return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

void MakeNumberEdit(QLineEdit* edit, bool filterKeys)
{
    // The filter's parent is the edit, so it is deleted with the edit.
    if (filterKeys) edit->installEventFilter(new TNumberKeyFilter(edit));
    const auto mark = [edit] {
        const bool invalid = !EditIsNumber(edit);
        // The palette is set only when the state changes. "marked" makes sure the first call
        // paints whichever state the text is in.
        if (edit->property("invalid").toBool() == invalid && edit->property("marked").toBool()) return;
        edit->setProperty("invalid", invalid);
        edit->setProperty("marked", true);
        QPalette p = edit->palette();
        p.setColor(QPalette::Base, invalid ? QColor(0xFF, 0xD8, 0xD8) : QPalette().color(QPalette::Base));
        edit->setPalette(p);
        edit->setToolTip(invalid ? QStringLiteral("Not a number: counts as 0") : QString());
    };
    QObject::connect(edit, &QLineEdit::textChanged, edit, mark);
    // Run once now, so text set before this call is marked at once.
    mark();
}

#include <QWheelEvent>
#include <algorithm>

TOneRowList::TOneRowList(const QStringList& rows, QWidget* parent) : QListWidget(parent)
{
    addItems(rows);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setFrameShape(QFrame::Box);
    setLineWidth(1);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(this, &QListWidget::currentRowChanged, this, [this](int row) {
        // Keeps the current row at the top, so the one visible row is always the choice.
        if (row >= 0) scrollToItem(item(row), QAbstractItemView::PositionAtTop);
    });
    setCurrentRow(0);
    FitHeight();
}

void TOneRowList::FitHeight()
{
    // One item and two pixels, whatever the font.
    setFixedHeight(std::max(1, sizeHintForRow(0)) + 2);
}

QSize TOneRowList::sizeHint() const
{
    int width = 0;
    for (int i = 0; i < count(); ++i)
        width = std::max(width, fontMetrics().horizontalAdvance(item(i)->text()));
    // The widest item plus three average characters of room, and the same height as FitHeight.
    return QSize(width + fontMetrics().averageCharWidth() * 3, std::max(1, sizeHintForRow(0)) + 2);
}

QSize TOneRowList::minimumSizeHint() const { return sizeHint(); }

void TOneRowList::wheelEvent(QWheelEvent* event)
{
    const int delta = event->angleDelta().y();
    // One step for each wheel event, whatever its size: turning down moves to the next row. The
    // step is clamped at both ends.
    if (delta != 0) setCurrentRow(std::clamp(currentRow() + (delta < 0 ? 1 : -1), 0, count() - 1));
    event->accept();
}

void TOneRowList::changeEvent(QEvent* event)
{
    QListWidget::changeEvent(event);
    // A new font changes the row height, so the fixed height is worked out again.
    if (event->type() == QEvent::FontChange) FitHeight();
}
