#include "platform/qt/MessageBox.h"

#include "platform/qt/Help.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QPushButton>
#include <QSpacerItem>

namespace {
TMessageScript& Script()
{
    static TMessageScript script;
    return script;
}

QMessageBox::Icon IconOf(TMsgKind kind)
{
    switch (kind) {
    case TMsgKind::Information:
        return QMessageBox::Information;
    case TMsgKind::Warning:
        return QMessageBox::Warning;
    case TMsgKind::Error:
        return QMessageBox::Critical;
    case TMsgKind::Question:
        return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}
}  // namespace

static TMessageObserver& Observer()
{
    static TMessageObserver observer;
    return observer;
}

TMessageObserver SetMessageObserver(TMessageObserver observer)
{
    TMessageObserver previous = std::move(Observer());
    Observer() = std::move(observer);
    return previous;
}

namespace {
QString& Title()
{
    static QString title;
    return title;
}
}  // namespace

QString ApplicationTitle() { return Title().isEmpty() ? QApplication::applicationName() : Title(); }

void SetApplicationTitle(const QString& title) { Title() = title; }

TMessageScript SetMessageScript(TMessageScript script)
{
    TMessageScript previous = std::move(Script());
    Script() = std::move(script);
    return previous;
}

QMessageBox::StandardButton ShowMessageBox(const QString& caption, const QString& text, TMsgKind kind,
                                           QMessageBox::StandardButtons buttons,
                                           QMessageBox::StandardButton defaultButton, int helpContext)
{
    if (Observer()) Observer()({caption, text, kind, buttons, helpContext, defaultButton});
    if (Script()) return Script()({caption, text, kind, buttons, helpContext, defaultButton});

    // The Help button opens the help page and leaves the box open.
    const bool wantHelp = helpContext != 0 || buttons.testFlag(QMessageBox::Help);
    buttons &= ~QMessageBox::StandardButtons(QMessageBox::Help);
    QMessageBox box(IconOf(kind), caption, text, buttons, QApplication::activeWindow());
    if (defaultButton != QMessageBox::NoButton) box.setDefaultButton(defaultButton);
    // The program's boxes name the "to all" answer simply "All".
    if (QAbstractButton* all = box.button(QMessageBox::YesToAll)) all->setText(QStringLiteral("&All"));
    QPushButton* help = nullptr;
    if (wantHelp) help = box.addButton(QMessageBox::Help);
    // Wide enough for its caption: the window manager cuts a title that is
    // wider than the window (room is left for the title bar's buttons).
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
        const int title = QFontMetrics(QApplication::font()).horizontalAdvance(caption) + 140;
        grid->addItem(new QSpacerItem(title, 0, QSizePolicy::Minimum, QSizePolicy::Minimum), grid->rowCount(),
                      0, 1, grid->columnCount());
    }
    for (;;) {
        box.exec();
        if (help && box.clickedButton() == help) {
            ShowHelp(helpContext);
            continue;
        }
        if (!box.clickedButton()) {  // closed with Escape or the close box
            return box.escapeButton() ? box.standardButton(box.escapeButton()) : QMessageBox::Cancel;
        }
        return box.standardButton(box.clickedButton());
    }
}
