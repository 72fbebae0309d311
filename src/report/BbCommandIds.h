#pragma once

#include "platform/CommandIdList.h"

// Command ids of the report module's tree and windows.
#define VODI_REPORT_COMMANDS(X)                                                                              \
    X(SaveFormatDatabase, 32850)                                                                             \
    X(MonthChildren, 33355)                                                                                  \
    X(QuarterChildren, 33356)                                                                                \
    X(UnitChildren, 33357)                                                                                   \
    X(EditCellText, 33359)                                                                                   \
    X(Variables, 43119)                                                                                      \
    X(ReportCalc, 43319)                                                                                     \
    X(ReportAudit, 43320)                                                                                    \
    X(SaveFormatFile, 43349)                                                                                 \
    X(OpenFiles, 43350)                                                                                      \
    X(PasteChildStructure, 43351)                                                                            \
    X(ExportReports, 43352)                                                                                  \
    X(ImportReports, 43353)

namespace BbCmd {
enum : int
{
    VODI_REPORT_COMMANDS(VODI_COMMAND_ENUMERATOR)
};
inline constexpr CommandIdEntry kAll[] = {VODI_REPORT_COMMANDS(VODI_COMMAND_ENTRY)};
} // namespace BbCmd
