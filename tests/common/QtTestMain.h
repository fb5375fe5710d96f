#pragma once
// GUI tests run on Qt's offscreen platform inside one application object.
#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <functional>

// Runs a real event loop (one that waits, so idle calls happen) until the
// condition holds or the time is up.
inline bool WaitFor(const std::function<bool()>& condition, int ms = 3000)
{
    QElapsedTimer elapsed;
    elapsed.start();
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (condition() || elapsed.elapsed() > ms) loop.quit();
    });
    poll.start(10);
    if (!condition()) loop.exec();
    return condition();
}

// Lets the event loop run, waiting, for the given time.
inline void RunFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}
