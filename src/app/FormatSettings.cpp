/*
 * Holds one process-wide TFormatSettings; SetFormatSettings replaces it whole, FormatSettings
 * reads it.
 */
#include "app/FormatSettings.h"

namespace {
TFormatSettings& Current()
{
    static TFormatSettings settings;
    return settings;
}
}  // namespace

const TFormatSettings& FormatSettings() { return Current(); }
void SetFormatSettings(const TFormatSettings& settings) { Current() = settings; }
