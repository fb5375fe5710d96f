#pragma once
// The headed column of command buttons on the right of the database window
// and of most dialogs: a raised panel with a centred heading and a pale
// yellow inset box under the buttons.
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

    QLabel* HeadingLabel;
    QFrame* InnerBevel;
    QFrame* InnerShape;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void LayoutPanel();
};
