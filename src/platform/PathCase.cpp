#include "platform/PathCase.h"

#include <QDir>
#include <QFileInfo>

QString ResolvePathCase(const QString& path)
{
    if (path.isEmpty() || QFileInfo::exists(path))
        return path;

    const QStringList parts = path.split(u'/');
    // Windows takes ".." by the name alone: "2025.gzd/../2024.gzd" is a file
    // beside 2025.gzd, where this system would look into 2025.gzd.
    if (parts.contains(QStringLiteral("..")) || parts.contains(QStringLiteral("."))) {
        const QString clean = QDir::cleanPath(path);
        if (clean != path)
            return ResolvePathCase(clean);
    }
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
