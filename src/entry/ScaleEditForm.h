#pragma once
// The scale score editor: the twelve raw Basic Interest scale scores of a
// respondent who arrived with scale scores only, typed in directly.  It
// works on a copy of the scores and hands them back on Yes; with a range
// set, Yes first checks every value against it.
#include "data/RespData.h"
#include "entry/EntryDialog.h"

#include <QString>
#include <array>

class QLabel;
class QScrollArea;
class TFEdit;

class TScaleEditForm : public TEntryDialog {
    Q_OBJECT
public:
    explicit TScaleEditForm(QWidget* parent = nullptr);
    ~TScaleEditForm() override;

    // The heading of the answer panel (the caller gives "Keep changes?").
    void SetHeading(const QString& heading);
    // Each field takes as many characters as the sample has.
    void SetFieldWidth(const QString& sample);
    // Each field's format; set after the width, so that it covers every character.
    void SetFieldFormat(const QString& format);
    // Equal values mean no check.
    void SetRange(int minimum, int maximum);
    // Keeps the scores to tell changes by, and shows each in decimal.
    void SetScores(const TScaleScores& scores);
    // Each field's integer value; 0 where the text is not a number.
    TScaleScores GetScores() const;
    bool IsChanged() const override;

    // Scale 1 to 12.
    TFEdit* Field(int scale) const { return FFields.at(scale - 1); }
    QLabel* Label(int scale) const { return FLabels.at(scale - 1); }

protected:
    // With a range set, the first value outside it, in scale order, takes the
    // focus and raises the range error; the dialog stays open.
    bool CloseWithYes() override;
    bool CloseOtherwise() override;
    void changeEvent(QEvent* event) override;

private:
    void ApplyFontDistances();

    std::array<TFEdit*, ZIA_SCALES> FFields{};
    std::array<QLabel*, ZIA_SCALES> FLabels{};
    QScrollArea* FScrollBox = nullptr;
    QWidget* FScaleSheet = nullptr;
    QString FWidthSample;
    TScaleScores FScores{};
    int FMinimum = 0;
    int FMaximum = 0;
};
