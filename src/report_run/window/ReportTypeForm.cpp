/*
 * Builds the Report Type dialog, a column of four radio buttons with OK and Cancel, and maps the
 * numbers 1 to 4 to those buttons in both directions. AskReportType is the way in: it presets the
 * dialog, runs it modally and reads the choice back. Cancel gives 0. While a script is installed
 * through SetReportTypeScript, AskReportType calls the script with the preset and shows no dialog.
 * The script lives in one function-local static that both functions share.
 */
#include "report_run/window/ReportTypeForm.h"

#include "app/HelpContexts.h"
#include "platform/qt/Fonts.h"
#include "platform/qt/Help.h"

#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Function-local static, built on first use. An empty std::function here means no script is
// installed.
TReportTypeScript& Script()
{
    static TReportTypeScript script;
    return script;
}

}  // namespace

TReportTypeScript SetReportTypeScript(TReportTypeScript script)
{
    // The old script is moved out before the new one goes in and is handed back, so a caller can
    // put it back later. Passing an empty function turns the seam off.
    TReportTypeScript previous = std::move(Script());
    Script() = std::move(script);
    return previous;
}

TReportTypeForm::TReportTypeForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ReportTypeForm"));
    setWindowTitle(QStringLiteral("Report Type"));
    // Only a title bar and a close button. Closing the window rejects the dialog, the same as
    // Cancel.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto* label = new QLabel(QStringLiteral("Select report type ..."), this);
    label->setObjectName(QStringLiteral("TypeLabel"));
    // Every button is parented to the dialog, so Qt deletes it with the dialog. The radio buttons
    // share that parent, which makes them one exclusive group. Each hint serves as both the
    // tooltip and the status tip.
    const auto radio = [this](const char* text, const char* name, const char* hint) {
        auto* button = new QRadioButton(QString::fromLatin1(text), this);
        button->setObjectName(QString::fromLatin1(name));
        button->setToolTip(QString::fromLatin1(hint));
        button->setStatusTip(QString::fromLatin1(hint));
        return button;
    };
    // The ampersand marks the mnemonic letter, so Alt with E, B, D or G selects that button.
    FExtended = radio("&Extended report", "ExtendedButton",
                      "Process an extended report consisting of introductory text, profiles of scores, scale "
                      "descriptions, career resources and administrative indices");
    FBasic = radio("&Basic report", "BasicButton",
                   "Process a basic report consisting of profiles of scores and administrative indices");
    FData =
        radio("&Data report", "DataButton",
              "Process a data report containing respondent information, responses and scores, but no text");
    FGroup = radio("&Group Summary", "GroupButton", "One summary report of all the selected respondents");
    // Extended is checked from the start, so a preset outside 1 to 4 still leaves one button
    // selected, and GetReportType returns 1.
    FExtended->setChecked(true);

    auto* buttons = new QDialogButtonBox(this);
    buttons->setObjectName(QStringLiteral("ButtonBox"));
    QPushButton* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("OKButton"));
    // Being the default button, OK accepts on Enter wherever the focus is.
    ok->setDefault(true);
    QPushButton* cancel = buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("CancelButton"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    const int m = FontScaled(this, 10);
    auto* column = new QVBoxLayout(this);
    // The left, top and right margins are twice m and the bottom margin is m, so the buttons sit
    // closer to the lower edge.
    column->setContentsMargins(2 * m, 2 * m, 2 * m, m);
    column->setSpacing(FontScaled(this, 6));
    column->addWidget(label);
    for (QRadioButton* b : {FExtended, FBasic, FData, FGroup}) column->addWidget(b);
    column->addSpacing(m);
    column->addWidget(buttons);
    // Initial focus only. SetReportType moves it to whichever button ends up checked.
    FExtended->setFocus();
}

void TReportTypeForm::SetReportType(int type)
{
    switch (type) {
    case 1:
        FExtended->setChecked(true);
        break;
    case 2:
        FBasic->setChecked(true);
        break;
    case 3:
        FData->setChecked(true);
        break;
    case 4:
        FGroup->setChecked(true);
        break;
    default:
        break;
    }
    // Focus follows the selection, so arrow keys start from the chosen type. F1 also picks its
    // help page by the focused widget, so it opens on the Group Summary page when 4 was preset.
    for (QRadioButton* b : {FExtended, FBasic, FData, FGroup})
        if (b->isChecked()) b->setFocus();
}

int TReportTypeForm::GetReportType() const
{
    // The buttons are exclusive, so at most one test succeeds. The fall-through to 1 covers
    // Extended.
    if (FGroup->isChecked()) return 4;
    if (FData->isChecked()) return 3;
    if (FBasic->isChecked()) return 2;
    return 1;
}

void TReportTypeForm::keyPressEvent(QKeyEvent* event)
{
    // F1 is handled here and not passed on, so QDialog's own handling never sees it.
    if (event->key() == Qt::Key_F1) {
        // The group summary has a page of its own.
        ShowHelp(focusWidget() == FGroup ? HelpContext::GroupSummary : HelpContext::ReportType);
        return;
    }
    QDialog::keyPressEvent(event);
}

int AskReportType(int preset, QWidget* parent)
{
    // With a script set, parent is never used and nothing is shown. Whatever the script returns is
    // passed on unchanged.
    if (Script()) return Script()(preset);
    TReportTypeForm form(parent);
    form.SetReportType(preset);
    // Cancel, Escape and the close button all give 0. For example, preset 3 accepted without a
    // change returns 3.
    if (form.exec() != QDialog::Accepted) return 0;
    return form.GetReportType();
}
