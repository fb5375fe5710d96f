/*
 * Writes a group page through the shared English page writer, using CreateUSOccupation.
 */
#include "reports/english/USExtendedReportHandler.h"

#include "reports/english/ZIAUSOccupation.h"

void TUSExtendedReportHandler::WriteOccupationPage(int position)
{
    WriteEnglishOccupationPage(position, CreateUSOccupation);
}
