#pragma once
// What the settings dialogs' tests share: answers for the message boxes and
// the font dialog, and the dialog shown and active as a person would have it.
#include "support/QtTestMain.h"
#include "platform/qt/MessageBox.h"

#include <QFont>
#include <QWidget>
#include <optional>
#include <stdexcept>
#include <vector>

// Answers every message box with the given button and records it.
struct TBoxAnswers {
    std::vector<TShownMessage> Shown;
    QMessageBox::StandardButton Answer;
    TMessageScript Previous;
    explicit TBoxAnswers(QMessageBox::StandardButton answer = QMessageBox::Ok) : Answer(answer)
    {
        Previous = SetMessageScript([this](const TShownMessage& m) {
            Shown.push_back(m);
            return Answer;
        });
    }
    ~TBoxAnswers() { SetMessageScript(std::move(Previous)); }
    QStringList Texts() const
    {
        QStringList texts;
        for (const auto& m : Shown) texts << m.Text;
        return texts;
    }
};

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
