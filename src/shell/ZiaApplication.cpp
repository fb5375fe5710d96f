#include "shell/ZiaApplication.h"

#include "app/ZiaError.h"

#include <cstdio>

TZiaApplication::TZiaApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool TZiaApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const ZiaAbort&) {
        // The user declined to retry: the operation simply ends.
    } catch (const std::exception& e) {
        if (ExceptionHandler) {
            ExceptionHandler(e.what());
        } else {
            std::fprintf(stderr, "zia: %s\n", e.what());
        }
    }
    return false;
}
