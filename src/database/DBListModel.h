#pragma once
// The rows of the respondent list: each row's text (the respondent's list
// entry) and the respondent's 5-character key, in key order or, sorted, in
// alphabetical order of the texts without regard to case ("É" beside "E").
// A row a command is working on shows the mark ">> " before its text.
#include <QAbstractListModel>
#include <QString>
#include <string>
#include <vector>

// A row's key, as the list carries it.
struct TDBKey {
    std::string Key;
};

class TDBListModel : public QAbstractListModel {
    Q_OBJECT
public:
    static constexpr const char* MarkPrefix = ">> ";
    static constexpr int KeyRole = Qt::UserRole + 1;

    struct TRow {
        QString Text;
        TDBKey Key;
    };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    // Replaces every row (given in key order), sorting them when Sorted.
    void SetRows(std::vector<TRow> rows);
    void Clear();
    const std::string& Key(int row) const { return FRows[std::size_t(row)].Key.Key; }
    const QString& Text(int row) const { return FRows[std::size_t(row)].Text; }
    // The text as shown, with the mark when the row has it.
    QString ShownText(int row) const;

    bool Sorted() const { return FSorted; }
    void SetSorted(bool sorted) { FSorted = sorted; }
    // Puts the rows it holds in alphabetical order, or back in key order.
    void Resort(bool sorted);

    // Marks or unmarks a row; the view showing it repaints the row itself.
    void SetMarked(int row, bool marked);
    bool Marked(int row) const { return row == FMarkedRow; }
    int MarkedRow() const { return FMarkedRow; }

private:
    std::vector<TRow> FRows;
    bool FSorted = false;
    int FMarkedRow = -1;
};
