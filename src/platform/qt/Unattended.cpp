#include "platform/qt/Unattended.h"

namespace {
bool& Flag()
{
    static bool unattended = false;
    return unattended;
}
}  // namespace

void SetUnattended(bool on) { Flag() = on; }
bool Unattended() { return Flag(); }
