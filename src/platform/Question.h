#pragma once
// A question the core asks the person at the screen (the consistency check's
// "Erase scale scores?", the store's "Try again?").  The core only calls the
// function it is given; the windows answer it with a message box, tests with
// a script, and an unattended run with the default button.
#include <functional>
#include <string>

// The answers; the values are the modal results of the message boxes (Yes is 6).
enum class TAnswer : int { Cancel = 2, Yes = 6, No = 7 };

// Shown as an error message with Help and with Yes and No, plus Cancel when
// AllowCancel.  Default is the button that Enter presses, and the answer of
// an unattended run.
struct TQuestion {
    std::string Text;
    int HelpContext = 0;
    bool AllowCancel = true;
    TAnswer Default = TAnswer::Yes;
};
using TQuestionFunc = std::function<TAnswer(const TQuestion&)>;
