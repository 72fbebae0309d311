#pragma once

#include "platform/CommandIdList.h"
#include "platform/CommandItem.h"

#include <QList>

// The command tables a window's menus, bars and keys are built from: the
// window's own folder's table and those of the folders below it whose
// commands it shows. Menus, bars and key tables name their commands, and the
// texts, tooltips, marks and keys come from the tables.
class CommandCatalog
{
public:
    CommandCatalog(std::initializer_list<std::span<const CommandIdEntry>> tables);

    // The entry of nId; nId must be in one of the tables.
    const CommandIdEntry& entry(int nId) const;
    // The menu item of nId.
    CommandItem item(int nId) const;
    // Menu items of ids, 0 a separator.
    QList<CommandItem> menu(std::initializer_list<int> ids) const;
    // Toolbar buttons of ids, 0 a separator, with their tooltips.
    QList<CommandItem> toolBar(std::initializer_list<int> ids) const;
    // Every key of the commands ids.
    QList<ShortcutItem> shortcuts(std::initializer_list<int> ids) const;

private:
    QList<std::span<const CommandIdEntry>> m_tables;
};
