#pragma once
// The windows' answer to the core's questions (TQuestionFunc): a message box
// with the error icon, Yes and No (and Cancel when the question allows it),
// Help at the question's help context, and the question's default button.
// Unattended nothing is shown and the default button answers.
#include "platform/Question.h"

TAnswer AskQuestion(const TQuestion& question);
