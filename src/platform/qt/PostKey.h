#pragma once
// Presses Enter on a form, as a user would: its default button answers.
class QWidget;
void PostEnterKey(QWidget* form);
