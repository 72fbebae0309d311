/*
 * Builds the catalog once, on the first call, for all callers to share.
 */
#include "common/ListCommands.h"

#include "common/QkCommandIds.h"
#include "platform/CommandCatalog.h"

const CommandCatalog& ListCommands()
{
    static const CommandCatalog kCatalog{QkCmd::kShown, QkCmd::kAll};
    return kCatalog;
}
