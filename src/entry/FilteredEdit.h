#pragma once
// The filtered edit control: a single-line edit whose Format gives one format
// character per character position, and which lets through only what that
// character allows at the place where it lands.
//
// Format characters: a digit d takes the digits "0" to d; "A" letters; "D"
// and "F" the characters of a file name, upper-cased; "G" "F" or "M"; "N"
// letters, apostrophe and hyphen; "R" digits, "+", "-" and "."; "T" "T" or
// "F"; "U" anything, upper-cased; "X" anything; any other character replaces
// what was typed.  Past the end of the format anything goes, and control
// characters always pass.
//
// Every way text gets in is filtered, a character at a time where it lands:
// typed keys, paste (keys, the context menu, the middle button), drag and
// drop, and input-method commits.  A refused character is dropped with the
// program's beep; so is one for which the field has no room left.  Text set
// by the program itself (setText) is not filtered.
#include <QLineEdit>
#include <QString>
#include <optional>

class TFEdit : public QLineEdit {
    Q_OBJECT
    Q_PROPERTY(QString Format READ Format WRITE SetFormat)
public:
    explicit TFEdit(QWidget* parent = nullptr);

    const QString& Format() const { return FFormat; }
    // Upper-cased; empty becomes "X"; shorter than the maximum length, it is
    // extended by repeating its last character (so set the width first).
    void SetFormat(const QString& format);

    // What ch becomes when it lands at position (from 0) under the format;
    // nothing when the format refuses it.
    static std::optional<QChar> FilterChar(const QString& format, int position, QChar ch);

    // QLineEdit's own maximum length, which means "no limit".
    static constexpr int NoMaximumLength = 32767;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // The characters of text that the format lets through when the first
    // lands at position, cut to the room the field has once `replaced`
    // characters give way; refused is set when anything was dropped.
    QString Filtered(const QString& text, int position, int replaced, bool& refused) const;
    // Inserts text at the caret (replacing the selection) as if typed.
    void InsertFiltered(const QString& text);
    void PasteFiltered(bool selection);

    QString FFormat = QStringLiteral("X");
};
