// Another program that holds the keyboard for a while, as an open menu or a
// screen locker would: it shows a small window, takes the keyboard, reports
// "held" on its standard output, and lets it go and ends after the given
// number of milliseconds.
//
//   key_grabber <ms>
#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const int ms = argc > 1 ? std::atoi(argv[1]) : 2000;
    QWidget window;
    window.setWindowTitle(QStringLiteral("KeyGrabber"));
    window.resize(120, 60);
    window.move(0, 0);
    window.show();
    QTimer grab;
    QObject::connect(&grab, &QTimer::timeout, [&] {
        QWindow* handle = window.windowHandle();
        if (handle && handle->isExposed() && handle->setKeyboardGrabEnabled(true)) {
            grab.stop();
            std::printf("held\n");
            std::fflush(stdout);
            QTimer::singleShot(ms, [&] {
                handle->setKeyboardGrabEnabled(false);
                std::printf("released\n");
                std::fflush(stdout);
                app.quit();
            });
        }
    });
    grab.start(20);
    return app.exec();
}
