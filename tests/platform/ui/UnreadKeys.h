#pragma once

#include "platform/ui/CommandTable.h"
#include "platform/ui/DocumentTemplate.h"
#include "platform/ui/MainFrame.h"

#include <QAction>
#include <QKeySequence>
#include <QStringList>

// The keys of frame's shortcut tables, its own and its document types', that
// Qt does not read back as written ("Ctrl+PgDn" is read as nothing), each as
// "written -> read". Each key of the frame is an action of it named by its
// keys; a type's keys become such actions only once a window of the type is
// active, and are read from the type's table as the frame reads them.
inline QStringList UnreadKeys(const MainFrame& frame, int& nKeys)
{
    QStringList unread;
    nKeys = 0;
    const auto check = [&](const QString& strWritten, const QKeySequence& read) {
        ++nKeys;
        const QString strRead = read.toString(QKeySequence::PortableText);
        if (read.isEmpty() || strRead != strWritten)
            unread.append(strWritten + " -> " + strRead);
    };
    for (QAction* pAction : frame.findChildren<QAction*>(Qt::FindDirectChildrenOnly))
        if (CommandTable::commandId(pAction) != 0)
            check(pAction->text(), pAction->shortcut());
    for (const DocumentTemplate* pTemplate : frame.documentTemplates())
        for (const ShortcutItem& item : pTemplate->shortcuts())
            check(item.keys, QKeySequence::fromString(item.keys, QKeySequence::PortableText));
    return unread;
}
