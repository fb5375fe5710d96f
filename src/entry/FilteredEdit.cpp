/*
 * A line edit in which every way text comes in goes through InsertFiltered or Filtered: typing,
 * pasting by key, menu or middle button, dropping, and input-method commits. There FilterChar
 * checks each character against the format letter at the place it will land. Refused characters
 * are dropped with a beep, and what is left is cut to the room maxLength allows. SetFormat reads
 * maxLength when it is called, so the maximum must be set first; a later change does not extend
 * the format.
 */
#include "entry/FilteredEdit.h"

#include "platform/qt/Beep.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>

namespace {

// ASCII only, so accented letters are refused where the format asks for A or N.
bool IsAsciiLetter(QChar ch)
{
    const char16_t c = ch.unicode();
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

bool IsAsciiDigit(QChar ch) { return ch.unicode() >= u'0' && ch.unicode() <= u'9'; }

// Only a..z change: the format letters that upper-case compare with plain
// letters, and a file name keeps its other characters as typed.
QChar AsciiUpper(QChar ch)
{
    return ch.unicode() >= u'a' && ch.unicode() <= u'z' ? QChar(ch.unicode() - 32) : ch;
}

// The characters a file name may hold besides digits and letters.
bool IsFileNameSign(QChar ch)
{
    static const QString signs = QStringLiteral("@!#$%&'()-.\\^_`{}~");
    return signs.contains(ch);
}

}  // namespace

TFEdit::TFEdit(QWidget* parent) : QLineEdit(parent) { setObjectName(QStringLiteral("FEdit")); }

void TFEdit::SetFormat(const QString& format)
{
    // Upper-cased, so format letters may be given in either case, and padded with its last letter
    // up to the maximum length: "A9" with maxLength 5 becomes "A9999".
    QString f = format.toUpper();
    if (f.isEmpty()) f = QStringLiteral("X");
    if (maxLength() < NoMaximumLength && f.size() < maxLength())
        f += QString(maxLength() - f.size(), f.back());
    FFormat = f;
}

// A digit as the format letter allows the digits up to it ('5' takes 0 to 5). Any letter the
// switch does not know is a literal: whatever is typed, that format character is put in its place,
// so "99/99" turns any key at position 2 into '/'. U upper-cases through Unicode, while D, F, G
// and T use only AsciiUpper.
std::optional<QChar> TFEdit::FilterChar(const QString& format, int position, QChar ch)
{
    // Filtered skips these before calling, so here they only pass for direct callers.
    if (ch.unicode() < 32) return ch;
    // Past the end of the format anything goes; with no maximum the format is not padded, so under
    // "99" a third character is never checked.
    if (position < 0 || position >= format.size()) return ch;
    const QChar f = format.at(position);
    if (IsAsciiDigit(f)) {
        if (IsAsciiDigit(ch) && ch.unicode() <= f.unicode()) return ch;
        return std::nullopt;
    }
    switch (f.unicode()) {
    case u'A':
        if (IsAsciiLetter(ch)) return ch;
        return std::nullopt;
    case u'D':
    case u'F': {
        const QChar up = AsciiUpper(ch);
        if (IsAsciiDigit(up) || IsAsciiLetter(up) || IsFileNameSign(up)) return up;
        return std::nullopt;
    }
    case u'G': {
        const QChar up = AsciiUpper(ch);
        if (up == u'F' || up == u'M') return up;
        return std::nullopt;
    }
    case u'N':
        if (IsAsciiLetter(ch) || ch == u'\'' || ch == u'-') return ch;
        return std::nullopt;
    case u'R':
        if (IsAsciiDigit(ch) || ch == u'+' || ch == u'-' || ch == u'.') return ch;
        return std::nullopt;
    case u'T': {
        const QChar up = AsciiUpper(ch);
        if (up == u'T' || up == u'F') return up;
        return std::nullopt;
    }
    case u'U':
        return ch.toUpper();
    case u'X':
        return ch;
    default:
        return f;
    }
}

// Each accepted character is checked at position plus what was accepted so far, so a refused one
// takes no slot: under "999", pasting "1a2" gives "12". Characters already after the insertion
// point are not checked again. The room is the maximum minus the text left once the replaced part
// is gone: maximum 5, "abc" with one character selected gives room 3.
QString TFEdit::Filtered(const QString& text, int position, int replaced, bool& refused) const
{
    refused = false;
    QString accepted;
    for (const QChar ch : text) {
        // A line has no place for the tabs and line breaks of copied text.
        if (ch.unicode() < 32) continue;
        const std::optional<QChar> landed = FilterChar(FFormat, position + accepted.size(), ch);
        if (landed) {
            accepted += *landed;
        } else {
            refused = true;
        }
    }
    if (maxLength() < NoMaximumLength) {
        const int room = std::max(0, maxLength() - (static_cast<int>(this->text().size()) - replaced));
        if (accepted.size() > room) {
            accepted.truncate(room);
            refused = true;
        }
    }
    return accepted;
}

void TFEdit::InsertFiltered(const QString& text)
{
    // A selection is replaced from its start, so its characters count as freed room.
    const int at = hasSelectedText() ? selectionStart() : cursorPosition();
    const int replaced = hasSelectedText() ? static_cast<int>(selectedText().size()) : 0;
    bool refused = false;
    const QString accepted = Filtered(text, at, replaced, refused);
    // Beeps even when part of the text was taken.
    if (refused) Beep();
    if (!accepted.isEmpty()) insert(accepted);
}

void TFEdit::PasteFiltered(bool selection)
{
    if (isReadOnly()) return;
    const QClipboard* clipboard = QGuiApplication::clipboard();
    InsertFiltered(clipboard->text(selection ? QClipboard::Selection : QClipboard::Clipboard));
}

void TFEdit::keyPressEvent(QKeyEvent* event)
{
    // Caught before QLineEdit, whose own paste would skip the filter.
    if (event == QKeySequence::Paste) {
        PasteFiltered(false);
        event->accept();
        return;
    }
    const QString text = event->text();
    // Editing and navigation keys (and keys with Ctrl) are the edit's own;
    // what they leave in the field was there already.
    const bool typed = !isReadOnly() && !text.isEmpty() && text.front().isPrint() &&
                       !(event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier));
    if (!typed) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    InsertFiltered(text);
    event->accept();
}

void TFEdit::inputMethodEvent(QInputMethodEvent* event)
{
    // Preedit-only events pass untouched; only committed text is filtered.
    if (isReadOnly() || event->commitString().isEmpty()) {
        QLineEdit::inputMethodEvent(event);
        return;
    }
    const int caret = hasSelectedText() ? selectionStart() : cursorPosition();
    const int replaced =
        (hasSelectedText() ? static_cast<int>(selectedText().size()) : 0) + event->replacementLength();
    bool refused = false;
    const QString accepted =
        Filtered(event->commitString(), caret + event->replacementStart(), replaced, refused);
    if (refused) Beep();
    // Rebuilt with the same preedit and attributes, so composition display is unchanged and only
    // the commit is filtered.
    QInputMethodEvent filtered(event->preeditString(), event->attributes());
    filtered.setCommitString(accepted, event->replacementStart(), event->replacementLength());
    QLineEdit::inputMethodEvent(&filtered);
    event->setAccepted(filtered.isAccepted());
}

// The edit's usual menu, built here so that its Paste goes through the
// filter like the keys.
void TFEdit::contextMenuEvent(QContextMenuEvent* event)
{
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("EditContextMenu"));
    // popup does not block, so the menu frees itself when it closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const auto add = [menu](const char* name, const QString& text, QKeySequence::StandardKey key,
                            bool enabled, auto slot) {
        // Delete has no standard key, so its item shows no shortcut after a tab.
        const QString shortcut = QKeySequence(key).toString(QKeySequence::NativeText);
        QAction* action = menu->addAction(shortcut.isEmpty() ? text : text + QLatin1Char('\t') + shortcut);
        action->setObjectName(QString::fromLatin1(name));
        action->setEnabled(enabled);
        connect(action, &QAction::triggered, menu, slot);
    };
    const bool editable = !isReadOnly();
    // Cut and Copy stay off in the password modes, so hidden text cannot leave through the
    // clipboard.
    const bool plain = echoMode() == QLineEdit::Normal;
    const bool selected = hasSelectedText();
    add("UndoItem", tr("&Undo"), QKeySequence::Undo, editable && isUndoAvailable(), [this] { undo(); });
    add("RedoItem", tr("&Redo"), QKeySequence::Redo, editable && isRedoAvailable(), [this] { redo(); });
    menu->addSeparator()->setObjectName(QStringLiteral("EditSeparator1"));
    add("CutItem", tr("Cu&t"), QKeySequence::Cut, editable && selected && plain, [this] { cut(); });
    add("CopyItem", tr("&Copy"), QKeySequence::Copy, selected && plain, [this] { copy(); });
    add("PasteItem", tr("&Paste"), QKeySequence::Paste,
        editable && !QGuiApplication::clipboard()->text().isEmpty(), [this] { PasteFiltered(false); });
    add("DeleteItem", tr("Delete"), QKeySequence::UnknownKey, editable && selected, [this] { del(); });
    menu->addSeparator()->setObjectName(QStringLiteral("EditSeparator2"));
    add("SelectAllItem", tr("Select All"), QKeySequence::SelectAll,
        !text().isEmpty() && selectedText().size() != text().size(), [this] { selectAll(); });
    menu->popup(event->globalPos());
    event->accept();
}

void TFEdit::dropEvent(QDropEvent* event)
{
    if (isReadOnly() || !event->mimeData()->hasText()) {
        QLineEdit::dropEvent(event);
        return;
    }
    int at = cursorPositionAt(event->position().toPoint());
    if (event->source() == this && hasSelectedText()) {
        // Moved within the field: the text leaves its old place first, and
        // lands where it is dropped like any other.
        const int start = selectionStart();
        const int length = static_cast<int>(selectedText().size());
        // A drop onto the dragged text itself does nothing.
        if (at >= start && at <= start + length) {
            event->ignore();
            return;
        }
        if (event->dropAction() == Qt::MoveAction) {
            // The text is removed first, and a drop point right of it moves left by its length.
            // With "cd" dragged out of "abcdef" and dropped at 5, the result is "abef" with the
            // insertion at 3, just before f. A copy drop leaves the original in place.
            del();
            if (at > start) at -= length;
        }
        event->acceptProposedAction();
    } else {
        event->acceptProposedAction();
    }
    // Without deselecting, InsertFiltered would replace the selection instead of inserting at the
    // drop point.
    deselect();
    setCursorPosition(at);
    InsertFiltered(event->mimeData()->text());
    setFocus(Qt::MouseFocusReason);
}

void TFEdit::mouseReleaseEvent(QMouseEvent* event)
{
    // The middle button pastes the selection (X11).
    if (event->button() == Qt::MiddleButton && QGuiApplication::clipboard()->supportsSelection()) {
        // The field's own selection is cleared first so the paste inserts rather than replaces.
        // The event is accepted even when read-only, so QLineEdit never pastes unfiltered.
        if (!isReadOnly()) {
            deselect();
            PasteFiltered(true);
        }
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}
