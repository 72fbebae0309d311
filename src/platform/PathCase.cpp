#include "platform/PathCase.h"

#include <QDir>
#include <QFileInfo>

QString ResolvePathCase(const QString& path)
{
    if (path.isEmpty() || QFileInfo::exists(path))
        return path;

    const QStringList parts = path.split(u'/');
    QString resolved;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QString& part = parts[i];
        const QString prefix = i == 0 ? QString() : resolved + u'/';
        if (part.isEmpty() || part == u'.' || part == QStringLiteral("..") ||
            QFileInfo::exists(prefix + part)) {
            resolved = prefix + part;
            continue;
        }
        // Level 0 of a relative path lies in the current folder; an empty
        // resolved text past level 0 is the file system's root.
        const QDir dir(i == 0 ? QStringLiteral(".") : (resolved.isEmpty() ? QStringLiteral("/") : resolved));
        const QStringList entries =
            dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
        QString match;
        for (const QString& entry : entries) {
            if (entry.compare(part, Qt::CaseInsensitive) == 0) {
                match = entry;
                break;
            }
        }
        if (match.isEmpty())
            return prefix + parts.mid(i).join(u'/');
        resolved = prefix + match;
    }
    return resolved;
}
