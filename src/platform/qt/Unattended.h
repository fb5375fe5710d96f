#pragma once
// Whether anybody is at the keyboard.  The shell switches this on for a run
// started with /XA and off again when that run's automatic answers end; file
// dialogs and questions then never wait for a person.
void SetUnattended(bool on);
bool Unattended();
