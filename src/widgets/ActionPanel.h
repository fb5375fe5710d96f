#pragma once
// The headed column of command buttons on the right of the database window
// and of most dialogs: a raised panel with a centred heading and a pale
// yellow inset box under the buttons.  Its margins follow the panel's font,
// so a large screen font never clips the heading.
#include <QFrame>
#include <QString>

class QLabel;
class QPushButton;

class TActionPanel : public QFrame {
    Q_OBJECT
    Q_PROPERTY(QString Heading READ Heading WRITE SetHeading)
public:
    explicit TActionPanel(QWidget* parent = nullptr);
    QString Heading() const;
    void SetHeading(const QString& heading);

    // At least the heading and the margins; the width of 150 where that is wider.
    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;

protected:
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void LayoutPanel();
    int Margin() const;

    QLabel* FHeadingLabel = nullptr;
    QFrame* FInnerBevel = nullptr;
    QFrame* FInnerShape = nullptr;
};

// A panel headed heading over "&Yes" and "&No" ("YesButton", "NoButton",
// hinting yesHint and noHint), its margins and width following the dialog's
// font; Yes starts disabled and is the default button.
struct TYesNoPanel {
    TActionPanel* Panel = nullptr;
    QPushButton* Yes = nullptr;
    QPushButton* No = nullptr;
};
TYesNoPanel MakeYesNoPanel(QWidget* dialog, const QString& heading, const QString& yesHint,
                           const QString& noHint);
