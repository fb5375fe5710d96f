#pragma once
// The one file dialog of the program, for opening a file, saving one and
// choosing a folder: the desktop's own dialog where there is one.  Filters
// match names in either letter case ("*.DAT" lists a.dat and A.DAT), a name
// typed without extension takes the extension of the filter chosen, and a
// save asks before replacing a file.  Nothing waits for a person in an
// unattended run.  Tests replace the person with a script.
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

enum class TFileDialogKind { Open, Save, Folder };

struct TFileFilter {
    QString Description;   // shown to the user: "Comma Delimited (*.CSV)"
    QStringList Patterns;  // "*.CSV"; "*.*" is every file
};

// A filter list as the program writes them: description and patterns
// alternating, separated by "|", the patterns of one filter separated by ";":
// "Comma Delimited (*.CSV)|*.CSV|All Files (*.*)|*.*".
QList<TFileFilter> FileFilters(const QString& list);

struct TFileDialogRequest {
    TFileDialogKind Kind = TFileDialogKind::Open;
    QString Title;
    QString Folder;              // where the dialog starts
    QString FileName;            // the name offered; a wildcard name ("*.DAT") offers none
    QList<TFileFilter> Filters;  // none: every file
    int FilterIndex = 0;         // the filter chosen at first
    // Without the dot ("DAT"): the extension a name typed without one gets
    // when the chosen filter names no single extension (such as "*.*").
    QString DefaultSuffix;
    bool OverwritePrompt = true;  // save: ask before replacing an existing file
};

// Shows the dialog modally over the active window.  Returns the chosen file
// or folder with its full path, or an empty text when cancelled.  Open and
// folder dialogs accept only what exists.
//
// Unattended nothing is shown: open and folder dialogs are cancelled; a save
// dialog takes the name offered (in Folder when it names no folder of its
// own, with the extension as above), or, when that file exists, the first of
// name_2.ext, name_3.ext ... that does not: nothing is overwritten.  A save
// with no name offered is cancelled.
QString ShowFileDialog(const TFileDialogRequest& request);

// The test seam: while a script is set, no dialog is shown and the script
// answers each request.  Its answer goes through the same extension rule and
// overwrite question as a person's choice; when the question is answered
// No, the script is asked again, as the dialog would be shown again.
struct TFileDialogAnswer {
    QString FileName;      // empty: cancelled
    int FilterIndex = -1;  // the filter chosen in the end; -1 keeps the request's
};
using TFileDialogScript = std::function<TFileDialogAnswer(const TFileDialogRequest&)>;
TFileDialogScript SetFileDialogScript(TFileDialogScript script);
