/*
 * Counts each warning sound in a function-local static, then sounds it through Qt.
 */
#include "platform/qt/Beep.h"

#include <QApplication>

namespace {
int& Count()
{
    static int count = 0;
    return count;
}
}  // namespace

void Beep()
{
    ++Count();
    QApplication::beep();
}

int BeepCount() { return Count(); }
