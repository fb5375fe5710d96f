#include "platform/qt/PostKey.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

void PostEnterKey(QWidget* form)
{
    QApplication::postEvent(form, new QKeyEvent(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier));
    QApplication::postEvent(form, new QKeyEvent(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier));
}
