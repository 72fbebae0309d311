/*
 * Replaces characters one for one, then strips leading dots: "..a/b" becomes "a_b".
 */
#include "platform/FileNameOfTitle.h"

QString FileNameOfTitle(const QString& title)
{
    QString name;
    for (const QChar c : title)
        name += QStringLiteral("/\\:*?\"<>|").contains(c) || c.unicode() < 0x20 ? QChar(u'_') : c;
    while (name.startsWith(u'.'))
        name.remove(0, 1);
    return name;
}
