/*
 * Builds the main window's menu bar and tool bar from the command table, and keeps each command's
 * enabled and ticked state in line with a TCommandState snapshot. The constructor walks Commands()
 * once. It records each row, with the action made for it, in FBuilt. It then adds a speed button
 * for each row that names one. Menu items and buttons both run their command through Fire. Fire
 * clears the remembered state, so the next Update applies every rule again. Action finds a built
 * item again by its objectName.
 */
#include "shell/MainMenu.h"


#include <QAction>
#include <QGuiApplication>
#include <QIcon>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QToolButton>
#include <algorithm>
#include <cstring>

namespace {

using Kind = TCommandKind;
using Face = TButtonFace;

// A tool-bar image drawn from a character, where the desktop's theme has none.
QIcon GlyphIcon(const QString& glyph, QFont font)
{
    // A 20 x 20 transparent pixmap leaves only the glyph visible. The font is taken by value, so
    // the 16-pixel bold setting does not touch the caller's font. The pen takes the palette's
    // button-text colour, so the character matches the current theme.
    QPixmap pixmap(20, 20);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    font.setPixelSize(16);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(QGuiApplication::palette().color(QPalette::ButtonText));
    painter.drawText(pixmap.rect(), Qt::AlignCenter, glyph);
    return QIcon(pixmap);
}

// A clipboard, for Paste where the theme has no image: the usual fonts have no character for it.
QIcon ClipboardIcon()
{
    QPixmap pixmap(20, 20);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setPen(QPen(QGuiApplication::palette().color(QPalette::ButtonText), 1.5));
    painter.drawRect(QRectF(4.5, 3.5, 11, 14));
    painter.fillRect(QRectF(7, 2, 6, 3), QGuiApplication::palette().color(QPalette::ButtonText));
    // Draws three text lines across the clipboard, at y = 8, 11 and 14.
    for (int y = 8; y <= 14; y += 3) painter.drawLine(QPointF(7, y), QPointF(13, y));
    return QIcon(pixmap);
}

// Makes one 25 x 25 button at x = look.Left, 4 pixels from the top of the bar, with no layout. For
// example, Left 30 covers 30 to 54, so the next button at 55 sits flush against it.
QToolButton* MakeSpeedButton(const TSpeedButtonLook& look, QWidget* bar, const QWidget& form)
{
    auto* button = new QToolButton(bar);
    button->setObjectName(QString::fromLatin1(look.Name));
    const QString tip = QString::fromLatin1(look.Tip);
    switch (look.Face) {
    case Face::Image: {
        QIcon icon = QIcon::fromTheme(QString::fromLatin1(look.Theme));
        if (icon.isNull())
            icon = look.Standard != QStyle::SP_CustomBase
                       ? form.style()->standardIcon(look.Standard)
                       : GlyphIcon(QString::fromUtf8(look.Glyph), form.font());
        button->setIcon(icon);
        break;
    }
    case Face::Clipboard:
        button->setIcon(QIcon::fromTheme(QString::fromLatin1(look.Theme), ClipboardIcon()));
        break;
    case Face::Bold:
    case Face::Italic:
    case Face::Underline: {
        // B, I and U show the style they switch.
        button->setIcon(QIcon());
        button->setText(QString::fromLatin1(look.Glyph));
        // Courier New with a TypeWriter hint, so that a system without that family still gets a
        // monospaced face.
        QFont f(QStringLiteral("Courier New"));
        f.setStyleHint(QFont::TypeWriter);
        f.setPixelSize(16);
        f.setBold(look.Face == Face::Bold);
        f.setItalic(look.Face == Face::Italic);
        f.setUnderline(look.Face == Face::Underline);
        button->setFont(f);
        break;
    }
    }
    button->setIconSize(QSize(18, 18));
    button->setToolTip(tip);
    button->setAccessibleName(tip);
    button->setAutoRaise(true);
    // The tool bar repeats menu commands: the keyboard reaches them there.
    button->setFocusPolicy(Qt::NoFocus);
    button->setGeometry(look.Left, 4, 25, 25);
    return button;
}

}  // namespace

TMainMenu::TMainMenu(TMainForm& form, QWidget* window, QMenuBar* menuBar, QWidget* speedBar)
{
    // Stays null until the first Menu row. Separator and Item rows add to the most recent menu, so
    // the table must open with a Menu row.
    QMenu* menu = nullptr;
    for (const TCommand& command : Commands()) {
        QAction* item = nullptr;
        switch (command.Kind) {
        case Kind::Menu:
            menu = menuBar->addMenu(QString::fromLatin1(command.Caption));
            menu->setObjectName(QString::fromLatin1(command.Name));
            // The menu's own action is named after the menu plus "Item", for example
            // "FileMenuItem". Action("FileMenu") still finds it through the row's Name.
            menu->menuAction()->setObjectName(menu->objectName() + QStringLiteral("Item"));
            if (command.StatusTip) menu->setStatusTip(QString::fromLatin1(command.StatusTip));
            // F1 in the menu with no item of its own highlighted.
            menu->setProperty("HelpContext", command.HelpContext);
            item = menu->menuAction();
            break;
        case Kind::Separator:
            item = menu->addSeparator();
            item->setObjectName(QString::fromLatin1(command.Name));
            break;
        case Kind::Item:
            item = menu->addAction(QString::fromLatin1(command.Caption));
            item->setObjectName(QString::fromLatin1(command.Name));
            if (command.StatusTip) item->setStatusTip(QString::fromLatin1(command.StatusTip));
            // An empty Shortcut means none. PortableText reads "Ctrl+N" as written, whatever the
            // locale.
            if (*command.Shortcut)
                item->setShortcut(QKeySequence::fromString(QString::fromLatin1(command.Shortcut),
                                                           QKeySequence::PortableText));
            // F1 on the highlighted item opens its page.
            if (command.HelpContext) item->setProperty("HelpContext", command.HelpContext);
            item->setCheckable(command.Checked != nullptr);
            // The lambda holds references to the command row and the form. This is valid because
            // Commands() returns a static table. The window is the context object, so the
            // connection ends when the window goes.
            QObject::connect(item, &QAction::triggered, window,
                             [this, &form, &command] { Fire(form, command); });
            break;
        // Button-only rows get no menu item; their Item stays null in FBuilt, and only the loop
        // below gives them a button.
        case Kind::Button:
            break;
        }
        // Every row is recorded, in table order. Button is filled in below; the pointers taken
        // into FBuilt afterwards stay valid only because FBuilt grows no further.
        FBuilt.push_back({&command, item, nullptr});
    }
    // The buttons from left to right.
    std::vector<TBuilt*> buttons;
    for (TBuilt& built : FBuilt)
        if (built.Command->Button.Name) buttons.push_back(&built);
    // Creates the buttons in order of their Left value, so their order among the bar's children
    // follows their place on screen. For example, Bold (245) comes before Zoom In (330), though
    // the zoom rows come first in the table. The stable sort keeps table order for equal Left
    // values.
    std::stable_sort(buttons.begin(), buttons.end(), [](const TBuilt* a, const TBuilt* b) {
        return a->Command->Button.Left < b->Command->Button.Left;
    });
    for (TBuilt* built : buttons) {
        const TCommand& command = *built->Command;
        built->Button = MakeSpeedButton(command.Button, speedBar, *window);
        built->Button->setCheckable(command.Checked != nullptr);
        QObject::connect(built->Button, &QToolButton::clicked, window,
                         [this, &form, &command] { Fire(form, command); });
    }
}

void TMainMenu::Fire(TMainForm& form, const TCommand& command)
{
    // A click ticks or unticks a toggle by itself: the next update sets it
    // by its rule again, whatever the state it is for.
    FApplied.reset();
    command.Handler(form);
}

void TMainMenu::Update(const TCommandState& state)
{
    // This runs at every idle call: nothing to do while nothing changed, and
    // then only what changes is touched.
    if (FApplied == state) return;
    FApplied = state;
    for (const TBuilt& built : FBuilt) {
        const TCommand& command = *built.Command;
        // A null Enabled rule leaves the widget as it was created, that is enabled. Menu rows have
        // no rule and are never touched here.
        if (command.Enabled) {
            const bool enabled = command.Enabled(state);
            // Sets the state only when it differs, so an unchanged command emits no change signal
            // and causes no repaint.
            if (built.Item && built.Item->isEnabled() != enabled) built.Item->setEnabled(enabled);
            if (built.Button && built.Button->isEnabled() != enabled) built.Button->setEnabled(enabled);
        }
        if (command.Checked) {
            const bool checked = command.Checked(state);
            if (built.Item && built.Item->isChecked() != checked) built.Item->setChecked(checked);
            if (built.Button && built.Button->isChecked() != checked) built.Button->setChecked(checked);
        }
    }
}

QAction* TMainMenu::Action(const char* name) const
{
    // A linear search that returns the first row of that name. Button-only rows are skipped
    // because they have no item. The name must not be null.
    for (const TBuilt& built : FBuilt)
        if (built.Item && built.Command->Name && std::strcmp(built.Command->Name, name) == 0)
            return built.Item;
    return nullptr;
}
