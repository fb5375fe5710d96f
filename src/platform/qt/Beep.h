#pragma once
// The one warning sound of the program (a refused key, a field that will not
// take more).  Tests count the beeps instead of listening for them.
void Beep();
// How many times Beep has sounded since the program started.
int BeepCount();
