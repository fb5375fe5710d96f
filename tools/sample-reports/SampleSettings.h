#pragma once
// The settings the sample reports are written with: the program's own
// margins (0.75 inch left and right, 0.5 inch top and bottom), the program's
// limit of missing responses, and the warning for too many of them in the
// report rather than on screen.  Tests read the margins from here.
#include "app/Defaults.h"

inline TDefaults SampleReportSettings()
{
    TDefaults settings;
    settings.LeftMargin = settings.RightMargin = 0.75f;
    settings.TopMargin = settings.BottomMargin = 0.5f;
    settings.MaxMissingItems = 7;
    settings.MissingResponses = 0;
    return settings;
}
