/*
 * Finds command numbers that carry two names by keeping the first name met for a number and
 * comparing later ones with it.
 */
#include "platform/CommandIdList.h"

#include <QMap>

QList<QString> SharedCommandIds(std::initializer_list<CommandIdGroup> groups)
{
    QMap<int, QString> named; // number -> first qualified name
    QList<QString> clashes;
    for (const CommandIdGroup& group : groups) {
        for (const CommandIdEntry& entry : group.entries) {
            const QString name =
                QLatin1String(group.space) + QStringLiteral("::") + QLatin1String(entry.name);
            const auto it = named.constFind(entry.id);
            // A third name is reported against the first, not the second; the same qualified name
            // listed again is no clash.
            if (it == named.constEnd())
                named.insert(entry.id, name);
            else if (*it != name)
                clashes.append(QStringLiteral("%1 and %2 share %3").arg(*it, name).arg(entry.id));
        }
    }
    return clashes;
}
