/*
 * Searches the menu's own actions in their order; submenus are not entered and the first match
 * wins.
 */
#include "common/ui/MenuCommand.h"

#include "platform/ui/CommandTable.h"

#include <QMenu>

QAction* FindMenuCommand(const QMenu* pMenu, int nId)
{
    for (QAction* pAction : pMenu->actions())
        if (CommandTable::commandId(pAction) == nId)
            return pAction;
    return nullptr;
}
