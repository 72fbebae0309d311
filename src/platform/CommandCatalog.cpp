/*
 * Looks commands up by number in the given tables and turns their entries into menu items, toolbar
 * buttons and shortcut lines. The first match wins, so the order of the tables decides which texts
 * are shown when two of them hold the same id. The tables are kept as spans, not copies, so the
 * arrays must outlive the catalog.
 */
#include "platform/CommandCatalog.h"

CommandCatalog::CommandCatalog(std::initializer_list<std::span<const CommandIdEntry>> tables)
    : m_tables(tables)
{
}

const CommandIdEntry& CommandCatalog::entry(int nId) const
{
    for (const std::span<const CommandIdEntry>& table : m_tables)
        for (const CommandIdEntry& entry : table)
            if (entry.id == nId)
                return entry;
    // Stops debug builds only; with asserts off the caller gets an entry with empty texts.
    Q_ASSERT_X(false, "CommandCatalog::entry", "a command declared in no table");
    static const CommandIdEntry kUnknown{"", 0};
    return kUnknown;
}

CommandItem CommandCatalog::item(int nId) const
{
    const CommandIdEntry& e = entry(nId);
    return CommandItem(nId, QString::fromUtf8(e.text), e.checkable);
}

QList<CommandItem> CommandCatalog::menu(std::initializer_list<int> ids) const
{
    QList<CommandItem> items;
    for (const int nId : ids)
        items.append(nId == 0 ? CommandItem() : item(nId));
    return items;
}

QList<CommandItem> CommandCatalog::toolBar(std::initializer_list<int> ids) const
{
    QList<CommandItem> items;
    for (const int nId : ids) {
        if (nId == 0) {
            items.append(CommandItem());
            continue;
        }
        const CommandIdEntry& e = entry(nId);
        items.append(CommandItem(nId, QString::fromUtf8(*e.tip ? e.tip : e.text), e.checkable));
    }
    return items;
}

QList<ShortcutItem> CommandCatalog::shortcuts(std::initializer_list<int> ids) const
{
    QList<ShortcutItem> items;
    for (const int nId : ids) {
        const QString strKeys = QString::fromUtf8(entry(nId).keys);
        // "F2; Ctrl+F" gives two lines with the same id, and empty keys give none.
        for (const QString& strKey : strKeys.split(QStringLiteral("; "), Qt::SkipEmptyParts))
            items.append({strKey, nId});
    }
    return items;
}
