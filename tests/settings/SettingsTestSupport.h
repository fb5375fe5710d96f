#pragma once
// What the settings dialogs' tests share: answers for the font dialog, and
// the dialog shown and active as a person would have it.  The message boxes
// are answered by TScriptedBoxes of the test-support library.
#include "support/QtTestMain.h"
#include "support/ScriptedBoxes.h"
#include "platform/qt/MessageBox.h"

#include <QFont>
#include <QWidget>
#include <optional>
#include <stdexcept>
#include <vector>

// The font dialog of Form answered with a font (confirmed) or nothing (cancelled).
template <class Form>
struct TFontAnswer {
    typename Form::TFontChooser Previous;
    std::vector<QFont> Offered;
    explicit TFontAnswer(std::optional<QFont> answer)
    {
        Previous = Form::SetFontChooser([this, answer](const QFont& initial, QWidget*) {
            Offered.push_back(initial);
            return answer;
        });
    }
    ~TFontAnswer() { Form::SetFontChooser(std::move(Previous)); }
};

template <class T = QWidget>
T* Child(const QWidget* form, const char* name)
{
    T* w = form->findChild<T*>(QString::fromLatin1(name));
    if (!w) throw std::runtime_error(std::string("no ") + name);
    return w;
}

inline bool ShowActive(QWidget* form)
{
    form->show();
    form->activateWindow();
    return WaitFor([form] { return QApplication::activeWindow() == form; });
}

// A font twice the usual size, as a user with poor sight would choose.
inline QFont LargeScreenFont()
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(30);
    return font;
}
