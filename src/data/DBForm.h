#pragma once
// The Respondent Database window: an MDI child that lives for the whole run
// and lists the respondents of the open respondent file.
#include <QSize>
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

    // The smallest size of the window with its frame.
    static constexpr QSize SmallestSize{360, 340};

protected:
    bool event(QEvent* event) override;

private:
    void ApplyFontDistances();

    QWidget* FRespPanel = nullptr;
    QLabel* FRespFileLabel = nullptr;
    QListWidget* FRespListBox = nullptr;
    TActionPanel* FActionPanel = nullptr;
    QLabel* FStatusPanel = nullptr;
    std::string FFileName;
};
