#pragma once

#include "platform/ui/CommandTable.h"
#include "platform/ui/MainFrame.h"

#include <QAction>
#include <QKeySequence>
#include <QStringList>

// The keys of frame's shortcut tables, its own and its document types', that
// Qt does not read back as written ("Ctrl+PgDn" is read as nothing), each as
// "written -> read". Each key is an action of the frame named by its keys.
inline QStringList UnreadKeys(const MainFrame& frame, int& nKeys)
{
    QStringList unread;
    nKeys = 0;
    for (QAction* pAction : frame.findChildren<QAction*>(Qt::FindDirectChildrenOnly)) {
        if (CommandTable::commandId(pAction) == 0)
            continue;
        ++nKeys;
        const QString strRead = pAction->shortcut().toString(QKeySequence::PortableText);
        if (pAction->shortcut().isEmpty() || strRead != pAction->text())
            unread.append(pAction->text() + " -> " + strRead);
    }
    return unread;
}
