#pragma once
// What the settings dialogs (program, administration, report) have in
// common: the groups of controls, each a heading over a raised panel, on the
// left; the "Save changes?" panel with Yes and No on the right; a changed
// flag that, once set, stays set; Yes enabled and the default button exactly
// while it is set, kept so by the program's idle handler while the dialog is
// the active window; and the question "Exit without saving changes?" when the
// dialog is left any other way than by Yes.  The dialogs work on a copy of
// the settings; nothing takes effect until the caller takes them on Yes.
#include "platform/FontDescription.h"
#include "widgets/YesNoDialog.h"

#include <QFont>
#include <functional>
#include <memory>
#include <optional>
#include <span>

class QFrame;
class QLabel;
class QPushButton;
class QRadioButton;
class QVBoxLayout;
class TActionPanel;

// A name shown on a control: "&" stands for itself, not for an Alt key.
QString LiteralText(const QString& text);

class TSettingsDialog : public TYesNoDialog {
    Q_OBJECT
public:
    ~TSettingsDialog() override;

    bool Changed() const { return FChanged; }

    // The font dialog; tests put a chooser of their own in its place.  The
    // chooser gives the font confirmed, or nothing when cancelled.
    using TFontChooser = std::function<std::optional<QFont>(const QFont& initial, QWidget* parent)>;
    static TFontChooser SetFontChooser(TFontChooser chooser);

protected:
    struct TGroup {
        QLabel* Heading = nullptr;
        QFrame* Panel = nullptr;
    };

    // caption: the window title, and the caption of the dialog's questions.
    TSettingsDialog(const QString& objectName, const QString& caption, QWidget* parent);

    // A group named name: "<name>Heading" over "<name>Panel", the panel
    // hinting hint when there is one.
    TGroup MakeGroup(const char* name, const QString& heading, const QString& hint = QString());
    // The answer panel, the F1 help on helpContext and the idle handler; made
    // after the groups so that Tab reaches the answers last.
    void MakeAnswers(int helpContext);
    // The font dialog, or the chooser the tests put in its place.
    std::optional<QFont> ChooseFont(const QFont& initial);
    // The font dialog on described, a screen font or (forOutput) a report
    // font; the font confirmed takes its place, keeping its colour, as the
    // dialog has none to offer.  False when cancelled.
    bool ChooseFontSpec(TFontSpec& described, bool forOutput = false);
    // The language a column of language buttons (button k for language k - 1)
    // gives: the last shown and ticked button from the third on, else the
    // second, else the first language.
    static int LanguageTicked(std::span<QRadioButton* const> buttons);

    void SetChanged() { FChanged = true; }
    const QString& Caption() const { return FCaption; }

    bool IsChanged() const override { return FChanged; }
    // Done just before the dialog closes, on any answer.
    virtual void Closing() {}
    virtual void LayoutDialog() = 0;

    // Sets the answer panel's margins for the screen font and gives the
    // width it needs; row: the height of a line of the groups.
    int ArrangeAnswers(int row);
    // The answer panel right of the groups' column (width wide, ending at
    // bottom), as high as the client area less 20, and the dialog's size.
    void PlaceAnswers(int width, int bottom, int panelWidth);

    bool CloseWithYes() override;
    bool CloseOtherwise() override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

    TActionPanel* FAnswerPanel = nullptr;
    QVBoxLayout* FAnswerLayout = nullptr;
    QPushButton* FYesButton = nullptr;
    QPushButton* FNoButton = nullptr;

private:
    QString FCaption;
    bool FChanged = false;
};
