#pragma once
// The font dialog of the Output window's character format command: name,
// size, bold, italic, underline and colour (the standard font dialog has no
// colour), with a sample.
#include <QDialog>

#include "output/rtf/RtfDocument.h"

class QCheckBox;
class QComboBox;
class QFontComboBox;
class QLabel;

class TCharFormatForm : public QDialog {
    Q_OBJECT
public:
    explicit TCharFormatForm(QWidget* parent = nullptr);

    void Load(const TRtfCharFormat& format);
    TRtfCharFormat Result() const;

private:
    void UpdateSample();

    QFontComboBox* FFontBox = nullptr;
    QComboBox* FSizeBox = nullptr;
    QCheckBox* FBold = nullptr;
    QCheckBox* FItalic = nullptr;
    QCheckBox* FUnderline = nullptr;
    QComboBox* FColorBox = nullptr;
    QLabel* FSample = nullptr;
};
