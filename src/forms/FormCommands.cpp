/*
 * Builds the form window's command catalog once, on first use, and hands out the same object
 * afterwards.
 */
#include "forms/FormCommands.h"

#include "forms/FormCommandIds.h"
#include "platform/CommandCatalog.h"
#include "module/ShellCommandIds.h"

const CommandCatalog& FormWindowCommands()
{
    static const CommandCatalog kCatalog{FormCmd::kShown, FormCmd::kAll, ShellCmd::kShown, ShellCmd::kAll,
                                         AdminCmd::kAll};
    return kCatalog;
}
