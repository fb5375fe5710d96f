#pragma once
// Keeps the desktop's screen saver (and its lock screen) away while a test
// runs: the Inhibit request of the session bus's screen-saver service, or of
// GNOME's session manager where that is the one served.  The request is taken
// back when the object goes.  Without a session bus, or with neither service,
// it does nothing.
#include <QString>

class TScreenSaverInhibit {
public:
    // windowId: the window the request is for (the session manager asks for one).
    TScreenSaverInhibit(const QString& reason, unsigned windowId);
    ~TScreenSaverInhibit();
    TScreenSaverInhibit(const TScreenSaverInhibit&) = delete;
    TScreenSaverInhibit& operator=(const TScreenSaverInhibit&) = delete;

    // Which service holds the request: "org.freedesktop.ScreenSaver",
    // "org.gnome.SessionManager", or empty.
    const QString& Service() const { return FService; }

private:
    QString FService;
    unsigned FCookie = 0;
};
