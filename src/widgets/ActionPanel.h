#pragma once
// The headed column of command buttons on the right of the database window
// and of most dialogs: a raised panel with a centred heading and a pale
// yellow inset box under the buttons.  Its margins follow the panel's font,
// so a large screen font never clips the heading.
#include <QFrame>
#include <QString>

class QLabel;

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
