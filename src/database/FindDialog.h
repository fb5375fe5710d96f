#pragma once
// The respondent list's find dialog: modeless, with the text to find, the
// direction (down at first), Find Next and Cancel.
#include <QDialog>

class QLineEdit;
class QPushButton;
class QRadioButton;

class TFindDialog : public QDialog {
    Q_OBJECT
public:
    explicit TFindDialog(QWidget* parent = nullptr);
    QString FindText() const;
    void SetFindText(const QString& text);
    bool Down() const;
    void SetDown(bool down);

signals:
    void Find();

private:
    QLineEdit* FFindEdit = nullptr;
    QRadioButton* FUpButton = nullptr;
    QRadioButton* FDownButton = nullptr;
    QPushButton* FFindButton = nullptr;
};
