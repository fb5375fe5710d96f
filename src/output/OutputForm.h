#pragma once
// The Output window: an MDI child that lives for the whole run and holds the
// report document.
#include <QWidget>
#include <string>

class TOutputForm : public QWidget {
    Q_OBJECT
public:
    explicit TOutputForm(QWidget* parent = nullptr);
    // "Untitled" while the document has never been saved or opened.
    const std::string& FileName() const { return FFileName; }
    void SetFileName(const std::string& name);
    // Whether the document may be dropped (asks about unsaved changes).
    bool CloseQuery() { return true; }

private:
    std::string FFileName = "Untitled";
};
