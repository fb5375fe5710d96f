/*
 * Builds the Canadian extended report's occupation page from the Canadian group factory.
 */
#include "reports/english/ZIACnExt.h"

#include "reports/english/ZIACNOCC.h"

void TCNExtendedReportHandler::WriteOccupationPage(int position)
{
    WriteEnglishOccupationPage(position, CreateCNOccupation);
}
