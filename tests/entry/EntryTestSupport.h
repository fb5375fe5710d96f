#pragma once
// What the data-entry tests share: a captured help viewer and small helpers
// for the widgets.  The application object (TestApp()) and the scripted
// message boxes (TScriptedBoxes) come from the test-support library.
#include "support/QtTestMain.h"
#include "support/ScriptedBoxes.h"

#include "data/RespData.h"
#include "platform/qt/Help.h"
#include "platform/qt/MessageBox.h"

#include <QColor>
#include <QImage>
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

// The help pages opened, with a page of its own for each context asked
// about (a missing page would open the contents and hide a wrong context).
struct CapturedHelp {
    std::vector<std::string> Pages;
    THelpViewer Previous;
    std::vector<std::string> Made;
    std::string MadeFolder;
    explicit CapturedHelp(std::initializer_list<int> contexts);
    ~CapturedHelp();
};

// Shows a window and waits until it is the active one (keys, focus, idle).
bool ShowActive(QWidget* window);

// The responses as text, "*" where none; and back.
TResponses ResponsesOf(const std::string& text);
std::string TextOf(const TResponses& responses);

// A font twice the usual size, as a user with poor sight would choose.
QFont LargeFont();

template <typename T>
T* Named(const QObject* parent, const QString& name)
{
    return parent->findChild<T*>(name);
}
