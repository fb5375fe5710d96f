#pragma once
// What a person would see cut in a window as it is laid out now: every
// visible label whose text needs more room than it has (or lies outside the
// window, or below what its scroll area shows), and every visible button
// whose caption and picture are wider or taller than the button.  Each entry
// names the control and its text.
#include <QAbstractScrollArea>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QStringList>
#include <QWidget>

inline QStringList CutTexts(const QWidget* window)
{
    QStringList cut;
    const QRect inside = window->rect();
    auto outside = [&](const QWidget* w, QRect area) {
        // Within every scroll area it sits in, and within the window.
        for (const QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget())
            if (const auto* scroll = qobject_cast<const QAbstractScrollArea*>(p)) {
                const QRect shown(scroll->viewport()->mapTo(window, QPoint(0, 0)),
                                  scroll->viewport()->size());
                if (!shown.contains(area)) return true;
            }
        return !inside.contains(area);
    };
    for (const QLabel* label : window->findChildren<QLabel*>()) {
        if (!label->isVisibleTo(window) || label->text().isEmpty() || label->width() <= 1) continue;
        const QFontMetrics fm(label->font());
        const QRect room = label->contentsRect();
        const bool tooSmall = label->wordWrap() ? label->heightForWidth(label->width()) > label->height()
                                                : fm.horizontalAdvance(label->text()) > room.width() ||
                                                      fm.height() > room.height();
        const QRect area(label->mapTo(window, QPoint(0, 0)), label->size());
        if (tooSmall || outside(label, area)) cut << label->objectName() + ": " + label->text();
    }
    // A page that needs a scroll bar is not whole.
    for (const QAbstractScrollArea* scroll : window->findChildren<QAbstractScrollArea*>())
        if (scroll->isVisibleTo(window) && scroll->verticalScrollBar()->maximum() > 0)
            cut << scroll->objectName() + ": scrolls";
    for (const QPushButton* button : window->findChildren<QPushButton*>()) {
        if (!button->isVisibleTo(window) || button->text().isEmpty()) continue;
        const QFontMetrics fm(button->font());
        QString caption = button->text();
        caption.remove(QLatin1Char('&'));
        const int icon = button->icon().isNull() ? 0 : button->iconSize().width() + 4;
        const bool tooSmall =
            fm.horizontalAdvance(caption) + icon + 8 > button->width() ||
            std::max(fm.height(), button->icon().isNull() ? 0 : button->iconSize().height()) + 4 >
                button->height();
        const QRect area(button->mapTo(window, QPoint(0, 0)), button->size());
        if (tooSmall || outside(button, area)) cut << button->objectName() + ": " + button->text();
    }
    return cut;
}
