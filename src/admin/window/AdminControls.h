#pragma once
// The controls of the administration window: a panel of word-wrapped text,
// the instruction panel, and the answer button whose picture shows whether
// the answer is chosen.
#include <QFrame>
#include <QPushButton>
#include <QString>

class QLabel;

// A panel showing one word-wrapped, left-aligned label, inset by 1/100 of the
// screen's width at the sides and 1/100 of its height at the top and bottom.
// With AutoSize the panel takes the height its text needs at its width;
// without, the label is centred vertically, never less than 1 pixel from the
// top.  The label is laid out again at every resize and change of text.
class TTextPanel : public QFrame {
    Q_OBJECT
public:
    explicit TTextPanel(QWidget* parent = nullptr);

    void SetText(const QString& text);
    QString Text() const;
    void SetAutoSize(bool on);
    bool AutoSize() const { return FAutoSize; }
    QLabel* Label() const { return FLabel; }
    // The height the panel needs for its text at the given width.
    int HeightForText(int width) const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void LayoutLabel();

    QLabel* FLabel = nullptr;
    bool FAutoSize = false;
    bool FLayingOut = false;
};

// The instructions above the item: the same panel, with no alignment of its own.
class TInstructPanel : public TTextPanel {
    Q_OBJECT
public:
    explicit TInstructPanel(QWidget* parent = nullptr);
};

// An answer button: its caption, and a picture chosen by Value and by the
// button's height (45 pixels or more the large one, 25 to 44 the middle one,
// below 25 the small one).  On and off pictures differ in shape: a disc with
// a tick, an empty ring.
class TChoiceButton : public QPushButton {
    Q_OBJECT
public:
    explicit TChoiceButton(QWidget* parent = nullptr);

    void SetValue(bool on);
    bool Value() const { return FValue; }
    // The number the window gives the button (1 for A, 2 for B).
    void SetNumber(int number) { FNumber = number; }
    int Number() const { return FNumber; }
    // The name of the picture shown now ("ON40", "OFF10", ...).
    QString PictureName() const { return FPicture; }
    // Reloads the picture for the current value and height.
    void LoadPicture();

    static QString PictureFor(bool on, int height);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    bool FValue = false;
    int FNumber = 0;
    QString FPicture;
};
