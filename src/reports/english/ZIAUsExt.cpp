/*
 * Writes the US Extended report's occupation pages by handing the shared English page writer the
 * US page factory.
 */
#include "reports/english/ZIAUsExt.h"

#include "reports/english/ZIAUSOCC.h"

void TUSExtendedReportHandler::WriteOccupationPage(int position)
{
    WriteEnglishOccupationPage(position, CreateUSOccupation);
}
