#pragma once
// The Output window's find and replace dialogs: small modeless windows with
// the text to find (and, for replace, its replacement), "Match case" and the
// buttons; they search down.  The window does the searching when a button
// signals.
#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;

class TTextFindDialog : public QDialog {
    Q_OBJECT
public:
    // `replace`: the replace dialog, else the find dialog.
    explicit TTextFindDialog(bool replace, QWidget* parent = nullptr);

    bool IsReplace() const { return FReplace; }
    std::string FindText() const;
    void SetFindText(const std::string& text);
    std::string ReplaceText() const;
    bool MatchCase() const;
    // Set while Replace All runs, as the buttons leave it.
    bool ReplaceAll() const { return FReplaceAll; }

signals:
    void FindNext();
    void Replace();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void UpdateButtons();

    bool FReplace;
    bool FReplaceAll = false;
    QLineEdit* FFindEdit = nullptr;
    QLineEdit* FReplaceEdit = nullptr;
    QCheckBox* FMatchCase = nullptr;
    QPushButton* FFindNextButton = nullptr;
    QPushButton* FReplaceButton = nullptr;
    QPushButton* FReplaceAllButton = nullptr;
};
