#pragma once
// Files dropped on the main window open as files named on the command line
// do: a respondent file in the Respondent Database window, an .RTF or .TXT
// document in the Output window.  The filter takes drops of existing local
// files only; anything else passes on to the window under the cursor.
#include <QObject>
#include <QStringList>
#include <functional>

class QMimeData;

class TFileDropFilter : public QObject {
public:
    // open: called with each dropped file's full name, in the order dropped.
    TFileDropFilter(std::function<void(const QString& file)> open, QObject* parent = nullptr);
    // The existing local files a drag carries.
    static QStringList DroppedFiles(const QMimeData* data);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void(const QString&)> FOpen;
};
