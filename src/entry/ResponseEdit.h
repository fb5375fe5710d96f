#pragma once
// Response boxes: one small box per item that shows the item number and the
// chosen answer, green when an answer is set and red when none is.
//
// TResponseChoice is the list of allowed answers, a text of items separated
// by "|", each a code character, a colon and the text shown (" : |A:A|B:B":
// blank, "A" and "B").  Choices are counted from 1.
#include <QString>
#include <QStringList>
#include <QWidget>
#include <cstdint>

class TResponseChoice {
public:
    TResponseChoice() = default;
    explicit TResponseChoice(const QString& text) { SetText(text); }

    const QString& Text() const { return FText; }
    void SetText(const QString& text);

    // The number of "|" plus one; 0 for the empty text.
    int ChoiceCount() const { return static_cast<int>(FItems.size()); }
    // The i-th item; empty when there is none.
    QString ChoiceText(int i) const;
    // Its first character; blank when the item is empty.
    QChar ChoiceCode(int i) const;
    // The item from its third character on.
    QString ChoiceDisplay(int i) const;

private:
    QString FText;
    QStringList FItems;
};

class TResponseEdit : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString Choices READ Choices WRITE SetChoices)
    Q_PROPERTY(int Item READ Item WRITE SetItem)
    Q_PROPERTY(int Display READ Display WRITE SetDisplay)
    Q_PROPERTY(int Value READ Value WRITE SetValue)
    Q_PROPERTY(bool Modified READ Modified WRITE SetModified)
public:
    explicit TResponseEdit(QWidget* parent = nullptr);

    const QString& Choices() const { return FChoices.Text(); }
    void SetChoices(const QString& text);
    const TResponseChoice& ChoiceList() const { return FChoices; }

    // The item number; setting it sets the number shown as well.
    int Item() const { return FItem; }
    void SetItem(int item);
    int Display() const { return FDisplay; }
    void SetDisplay(int display);

    // 0: no answer; 1 to ChoiceCount: that choice.  A value above ChoiceCount
    // becomes 1, so that stepping through the choices wraps around.
    int Value() const { return FValue; }
    void SetValue(int value);
    // The code of the current choice; "*" with no answer.
    QChar Code() const;
    // The text shown in the right half: the display text of the choice.
    const QString& Caption() const { return FCaption; }

    bool Modified() const { return FModified; }
    void SetModified(bool modified) { FModified = modified; }

    // Colours of the painted box.
    static const QColor& AnsweredColor();
    static const QColor& UnansweredColor();
    static const QColor& DisabledColor();

signals:
    // A click on the focused box, just before its value advances.
    void Clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void UpdateAccessibleName();

    TResponseChoice FChoices;
    std::int16_t FItem = 0;
    std::int16_t FDisplay = 0;
    std::int16_t FValue = 0;
    QString FCaption;
    bool FModified = false;
    // The focus came with the press of the mouse button now being handled:
    // that press only takes the focus.
    bool FFocusedByPress = false;
};
