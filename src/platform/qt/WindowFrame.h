#pragma once
// What a dialog asks of the desktop's window manager for its frame.  Qt's
// window flags say it for Qt; on X11, Qt tells the window manager only the
// functions a window allows, and some window managers draw the buttons of
// every function they know whatever a window allows.  The frame hint (the
// Motif hint read by X11 window managers) then says it outright: a border
// and a title bar, no system menu, no minimise, maximise or close button,
// moved but not resized.
class QWidget;

// Call once the window exists and its flags are final (from its showEvent).
// Elsewhere than on X11 it does nothing.
void RequestTitleOnlyFrame(QWidget* window);
