#pragma once
// The plain navy background behind the administration window: one frameless
// window over the whole of every screen, so nothing of the desktop (panels,
// docks, other programs) is left to click.  A maximised window would leave a
// Linux desktop's panels uncovered.
#include <QWidget>
#include <memory>
#include <vector>

class TBackForm : public QWidget {
    Q_OBJECT
public:
    explicit TBackForm(QWidget* parent = nullptr);
    ~TBackForm() override;

    // Shows the background on every screen.
    void ShowAll();
    void HideAll();
    // The windows that make up the background: this one (the first screen)
    // and one for each further screen.
    std::vector<QWidget*> Windows() const;
    // Whether the widget is one of the background's windows.
    bool IsBackground(const QWidget* widget) const;

private:
    void Cover(QWidget* window, const QRect& area);

    std::vector<std::unique_ptr<QWidget>> FOthers;
};
