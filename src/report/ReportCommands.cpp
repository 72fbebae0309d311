/*
 * Builds the report module's command catalogue on the first call and hands the same one to every
 * later caller.
 */
#include "report/ReportCommands.h"

#include "common/QkCommandIds.h"
#include "platform/CommandCatalog.h"
#include "report/BbCommandIds.h"
#include "module/ShellCommandIds.h"

const CommandCatalog& ReportCommands()
{
    static const CommandCatalog kCatalog{BbCmd::kShown,  BbCmd::kAll,    ShellCmd::kShown,
                                         ShellCmd::kAll, AdminCmd::kAll, QkCmd::kAll};
    return kCatalog;
}
