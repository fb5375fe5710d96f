#pragma once
// The response editor: the 144 answers of one respondent as response boxes,
// keyed in from a paper answer sheet.  It works on a copy of the responses
// and hands them back on Yes.
//
// The boxes stand in columns of 20 (item 1 at the top left, 141 to 144 in the
// eighth column) inside a white scroll box; "Errors only" hides the answered
// ones where they stand.  Keys: a choice's code answers the focused box, a
// click on the focused box steps to the next choice; Up and Down move by one
// item, Left and Right by one column, Page Up and Page Down to the first and
// last box of the column, Home and End to the first and last box.  Moves pass
// over hidden boxes.
#include "data/RespData.h"
#include "entry/EntryDialog.h"

#include <QString>
#include <array>

class QCheckBox;
class QFrame;
class QScrollArea;
class TResponseEdit;

class TResponseEditForm : public TEntryDialog {
    Q_OBJECT
public:
    explicit TResponseEditForm(QWidget* parent = nullptr);
    ~TResponseEditForm() override;

    // The choice list of the dialog and of every box; the same text again does nothing.
    void SetChoices(const QString& text);
    // Keeps the responses to tell changes by, and gives each box the first
    // choice whose code is its character, or no answer.
    void SetResponses(const TResponses& responses);
    // Each box's code; "*" where it has no answer.
    TResponses GetResponses() const;
    // Appends "- French" to the caption for language 2, else "- English".
    void SetLanguage(int language);
    bool IsChanged() const override;

    // Item 1 to 144.
    TResponseEdit* Box(int item) const { return FBoxes.at(item - 1); }
    // The box with the focus, or null.
    TResponseEdit* CurrentBox() const;
    QCheckBox* ErrorsOnlyCheck() const { return FErrorsOnlyCheck; }

    // The smallest size of the dialog, in the default font.
    static constexpr int SmallestSide = 325;

protected:
    bool CloseWithYes() override;
    bool CloseOtherwise() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void ApplyErrorsOnly();
    void PlaceBoxes();
    void ApplyFontDistances();
    // The dialog's own keys on a box (or, for Home and End, anywhere); true
    // when the key was the dialog's.
    bool DialogKey(QObject* watched, int key, Qt::KeyboardModifiers modifiers);
    // The next shown box from item, stepping by step; null past either end.
    TResponseEdit* ShownFrom(int item, int step) const;
    void FocusBox(TResponseEdit* box);

    QString FChoices;
    TResponses FStartResponses{};
    std::array<TResponseEdit*, ZIA_ITEMS> FBoxes{};
    QScrollArea* FScrollBox = nullptr;
    QWidget* FBoxSheet = nullptr;
    QFrame* FErrorsOnlyPanel = nullptr;
    QCheckBox* FErrorsOnlyCheck = nullptr;
};
