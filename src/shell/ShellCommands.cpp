/*
 * Builds one catalogue from three command tables on the first call and shares it afterwards.
 */
#include "shell/ShellCommands.h"

#include "platform/CommandCatalog.h"
#include "module/ShellCommandIds.h"

const CommandCatalog& MainWindowCommands()
{
    static const CommandCatalog kCatalog{ShellCmd::kShown, ShellCmd::kAll, AdminCmd::kAll};
    return kCatalog;
}
