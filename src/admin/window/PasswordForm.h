#pragma once
// The security password prompt: three tries, the entry upper-cased and shown
// as stars.  In topmost mode (at the end of an administration) it stays in
// front and reports a wrong password as a topmost message.
#include "admin/SecuritySettings.h"

#include <QDialog>
#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class TIdleHandlerScope;

class TPasswordForm : public QDialog {
    Q_OBJECT
public:
    explicit TPasswordForm(QWidget* parent = nullptr);
    ~TPasswordForm() override;

    void SetTopmost(bool flag);
    bool IsTopmost() const { return FTopmost; }
    void SetCaption(const QString& text) { setWindowTitle(text); }
    void SetPrompt(const QString& text);
    void SetPassword(const QString& text);
    int FailedTries() const { return FCheck->FailedTries(); }

    // The prompt that is active now, for the main window's error handler.
    static TPasswordForm* Current();

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void OKButtonClick();
    void PlaceEdit();
    void LayoutForm();

    QLabel* FPromptLabel = nullptr;
    QLineEdit* FPasswordEdit = nullptr;
    QPushButton* FOKButton = nullptr;
    QPushButton* FCancelButton = nullptr;
    bool FTopmost = false;
    std::unique_ptr<TPasswordCheck> FCheck;
    std::unique_ptr<TIdleHandlerScope> FNoIdle;
};

// Asks for the password at start-up; false when the prompt was not confirmed
// (the program then ends without saving anything).
bool StartupPasswordCheck(const QString& caption, const QString& password);
