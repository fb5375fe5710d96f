// These tests run inside the program's own application object, which hands
// an error that escapes a command to the main window's handler.
#include "shell/ZiaApplication.h"
#include "support/QtTestMain.h"

namespace {
const bool kZiaApplication = UseTestApplication<TZiaApplication>();
}  // namespace
