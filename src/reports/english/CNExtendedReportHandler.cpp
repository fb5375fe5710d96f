/*
 * Writes a group page through the shared English page writer, using CreateCNOccupation.
 */
#include "reports/english/CNExtendedReportHandler.h"

#include "reports/english/ZIACNOccupation.h"

void TCNExtendedReportHandler::WriteOccupationPage(int position)
{
    WriteEnglishOccupationPage(position, CreateCNOccupation);
}
