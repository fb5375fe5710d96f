#pragma once
// The Respondent Database window: an MDI child that lives for the whole run
// and lists the respondents of the open respondent file.
#include <QWidget>
#include <string>

class QLabel;
class QListWidget;
class TActionPanel;

class TDBForm : public QWidget {
    Q_OBJECT
public:
    explicit TDBForm(QWidget* parent = nullptr);
    bool IsOpen() const { return !FFileName.empty(); }
    const std::string& FileName() const { return FFileName; }

    QWidget* RespPanel;
    QLabel* RespFileLabel;
    QListWidget* RespListBox;
    TActionPanel* ActionPanel;
    QLabel* StatusPanel;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    std::string FFileName;
};
