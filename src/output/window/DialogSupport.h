#pragma once
// What the Output window's small dialogs share: number edits that keep out
// the characters a number never has and show when their text is no number,
// and the reading of such an edit.
#include <QObject>

class QLineEdit;

// The edit's value; text that is no number counts as 0.
double EditValue(const QLineEdit* edit);
// Whether the edit's text reads as a number.
bool EditIsNumber(const QLineEdit* edit);

// Discards typed characters other than digits, the full stop and control
// keys (Backspace, Tab, ...); shortcuts pass.
class TNumberKeyFilter : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// Installs the key filter (when `filterKeys`) and marks the edit while its
// text is no number, so it shows itself before Yes is pressed.
void MakeNumberEdit(QLineEdit* edit, bool filterKeys);

#include <QListWidget>

// A list box one row high: the row shown is the choice.  Arrow keys and the
// mouse wheel step through the rows.
class TOneRowList : public QListWidget {
    Q_OBJECT
public:
    explicit TOneRowList(const QStringList& rows, QWidget* parent = nullptr);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void wheelEvent(QWheelEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void FitHeight();
};
