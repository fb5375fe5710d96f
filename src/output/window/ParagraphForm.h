#pragma once
// The "Format Paragraph" dialog: indents in inches, alignment, borders and
// shading of the paragraphs the selection touches.  Yes is enabled only
// while something differs from the values it was loaded with; Yes closes
// with the modal result 6.
#include "widgets/YesNoDialog.h"

class QCheckBox;
class QLineEdit;
class QListWidget;

class TParagraphForm : public TYesNoDialog {
    Q_OBJECT
public:
    explicit TParagraphForm(QWidget* parent = nullptr);
    ~TParagraphForm() override;

    // Align 0-3 (Left, Right, Center, Justify), the borders, shading in
    // percent, indents in inches (first line measured from the margin).
    void Load(int Align, bool Top, int Shading, bool Right, bool Left, bool Bottom, float FirstLine,
              float LeftIndent, float RightIndent);
    void Result(int& Align, bool& Top, int& Shading, bool& Right, bool& Left, bool& Bottom, float& FirstLine,
                float& LeftIndent, float& RightIndent) const;

    // The change test the idle handler runs; it enables Yes.
    bool Changed() const;
    void CheckChanges();

protected:
    bool IsChanged() const override { return Changed(); }

private:
    QLineEdit* FFirstLine = nullptr;
    QLineEdit* FLeft = nullptr;
    QLineEdit* FRight = nullptr;
    QListWidget* FAlignList = nullptr;
    QListWidget* FShadingList = nullptr;
    QCheckBox* FTop = nullptr;
    QCheckBox* FBottom = nullptr;
    QCheckBox* FLeftBorder = nullptr;
    QCheckBox* FRightBorder = nullptr;
    // The values given to Load.
    float FOldFirst = 0, FOldLeft = 0, FOldRight = 0;
    int FOldAlign = 0, FOldShading = 0;
    bool FOldTop = false, FOldBottom = false, FOldLeftBorder = false, FOldRightBorder = false;
};
