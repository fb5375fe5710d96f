#pragma once
// The question before each respondent of a batch command: the respondent's
// names, ID number, gender and age, read-only, and the answers Yes, No, All
// and Abort on an action panel under the command's heading.
#include <QDialog>

#include "commands/BatchCommand.h"

class QPushButton;
class TActionPanel;
class TRespondentFields;

class TConfirmForm : public QDialog {
    Q_OBJECT
public:
    // All and Abort are offered only with allAndAbort; without them Esc means No.
    TConfirmForm(const QString& caption, const QString& heading, bool allAndAbort, QWidget* parent = nullptr);
    void LoadRecord(const TRespData& record);
    TConfirmResult Answer() const { return FAnswer; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void reject() override;

private:
    void Finish(TConfirmResult answer);

    TActionPanel* FActionPanel = nullptr;
    TRespondentFields* FFields = nullptr;
    QPushButton* FAllButton = nullptr;
    QPushButton* FAbortButton = nullptr;
    bool FAllAndAbort;
    TConfirmResult FAnswer = TConfirmResult::No;
};

// Shows the question for one respondent and returns the answer.
TConfirmResult Confirm(const TRespData& record, const QString& caption, const QString& heading,
                       bool allAndAbort, QWidget* parent = nullptr);

// The test seam: while a script is set, no dialog is shown; the script answers.
struct TConfirmShown {
    QString Caption;
    QString Heading;
    bool AllAndAbort;
    TRespData Record;
};
using TConfirmScript = std::function<TConfirmResult(const TConfirmShown&)>;
TConfirmScript SetConfirmScript(TConfirmScript script);
