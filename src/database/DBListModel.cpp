#include "database/DBListModel.h"

#include <QCollator>
#include <QCollatorSortKey>
#include <QLocale>
#include <algorithm>
#include <numeric>

namespace {

// The user's alphabet; the C locale knows none, and would put "Émile" after "Zola".
QCollator ListCollator()
{
    QLocale locale;
    if (locale.language() == QLocale::C) locale = QLocale(QLocale::English, QLocale::Canada);
    QCollator collator(locale);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    collator.setNumericMode(false);
    return collator;
}

}  // namespace

int TDBListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(FRows.size());
}

QVariant TDBListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= static_cast<int>(FRows.size())) return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return ShownText(index.row());
    case KeyRole:
        return QString::fromStdString(Key(index.row()));
    default:
        return {};
    }
}

QString TDBListModel::ShownText(int row) const
{
    const QString& text = Text(row);
    return row == FMarkedRow ? QLatin1String(MarkPrefix) + text : text;
}

void TDBListModel::SetRows(std::vector<TRow> rows)
{
    beginResetModel();
    FMarkedRow = -1;
    if (FSorted && rows.size() > 1) {
        // Sort keys once per row: comparing through the collator each time
        // costs several times as much on a long list.
        const QCollator collator = ListCollator();
        std::vector<QCollatorSortKey> keys;
        keys.reserve(rows.size());
        for (const TRow& row : rows) keys.push_back(collator.sortKey(row.Text));
        std::vector<std::size_t> order(rows.size());
        std::iota(order.begin(), order.end(), std::size_t(0));
        // Equal texts keep key order.
        std::stable_sort(order.begin(), order.end(),
                         [&keys](std::size_t a, std::size_t b) { return keys[a].compare(keys[b]) < 0; });
        std::vector<TRow> sorted;
        sorted.reserve(rows.size());
        for (std::size_t i : order) sorted.push_back(std::move(rows[i]));
        rows = std::move(sorted);
    }
    FRows = std::move(rows);
    endResetModel();
}

void TDBListModel::Clear() { SetRows({}); }

void TDBListModel::Resort(bool sorted)
{
    std::vector<TRow> rows = std::move(FRows);
    FRows.clear();
    // Key order is the order of the keys' texts: five digits each.
    if (!sorted && FSorted)
        std::stable_sort(rows.begin(), rows.end(),
                         [](const TRow& a, const TRow& b) { return a.Key.Key < b.Key.Key; });
    FSorted = sorted;
    SetRows(std::move(rows));
}

void TDBListModel::SetMarked(int row, bool marked)
{
    const int old = FMarkedRow;
    if (marked) FMarkedRow = row;
    else if (FMarkedRow == row) FMarkedRow = -1;
    // No dataChanged: the list view would lay out every row again on its
    // next look at a position, once per marked row of a batch.  The rows'
    // sizes do not change with the mark; the window repaints the two rows.
    (void)old;
}
