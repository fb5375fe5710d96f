#pragma once
// The About box, also shown as the splash at start-up: a panel saying
// "Loading, please wait ..." covers it until the program's first idle moment.
#include <QDialog>

class QLabel;
class QPushButton;

class TAboutBox : public QDialog {
    Q_OBJECT
public:
    explicit TAboutBox(QWidget* parent = nullptr);
    void HideLoadingPanel();
    bool LoadingPanelVisible() const;
    void setVisible(bool visible) override;

protected:
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void ApplyFontDistances();
    void FitScreen();

    QLabel* FProductName = nullptr;
    QLabel* FLoadingPanel = nullptr;
    QPushButton* FOKButton = nullptr;
};
