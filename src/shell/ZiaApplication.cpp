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
            // Nobody to show it to: the standard error, as the program names errors.
            const ZiaErrorText split = SplitErrorText(e.what());
            if (split.Code > 0)
                std::fprintf(stderr, "zia: Error %d: %s\n", split.Code, split.Message.c_str());
            else std::fprintf(stderr, "zia: %s\n", e.what());
        }
    }
    return false;
}
