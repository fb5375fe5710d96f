#pragma once
// One running copy per user and settings folder: the first copy listens on a
// local socket named from the main window's class name and caption and the
// settings folder, in $XDG_RUNTIME_DIR (else a folder of the user's own in
// /tmp, never $TMPDIR, which another shell may set otherwise); a later copy
// connects, asks the first to bring its main window forward (and to open the
// files it was given), and ends.
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

class QLocalServer;

class TSingleInstance : public QObject {
    Q_OBJECT
public:
    TSingleInstance(const QString& className, const QString& caption, const QString& settingsFolder,
                    QObject* parent = nullptr);
    // True when another copy runs (it has been asked to come forward and to
    // open files, by their full names); false when this copy is the first and
    // now listens for later ones.
    bool FindRunningInstance(const QStringList& files = {});
    // What to do when a later copy asks this one to come forward.
    std::function<void()> OnRaise;
    // What to do with each file a later copy was given.
    std::function<void(const QString& file)> OnOpenFile;
    // The socket's full path.
    QString ServerName() const { return FName; }

private:
    QString FName;
    QLocalServer* FServer = nullptr;
};
